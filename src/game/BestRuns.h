#pragma once

#include "game/DifficultyTable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf
{
class InputTape;
class KeyBindings;
class Settings;
} // namespace pf

namespace game
{

// The best run of each stage, kept beside the settings as a recording ("best-stage3.txt", the format
// of any replay): the home screen's start pressed (with the stage's "level" line) at the frame the
// player began the stage, then the player's input to the win. Only the first stage begun since the game
// started is kept: until then the game is as a replay starts it, after it the pools and the stages
// hold what that stage left. A run names the version of the game's content it was made with
// ("content" line); one made with other content is refused, never played.
class BestRuns
{
public:
    static constexpr const char* kOtherStages = "this run was recorded with other stages";

    // How the kept run's game was begun.
    struct Start
    {
        std::uint64_t seed = 0;
        int stage = 1;
        // The settings its game began with that a recording must give back ("TangMang", the on-screen
        // controls' size and side, the scaling), as option name and value.
        std::vector<std::pair<std::string, std::string>> settings;
        std::uint64_t frame = 0; // the frame its START (or CONTINUE, RETRY, a stage tile) was pressed
    };

    // The folder of the game's assets and the --ads answer, as the game was started with.
    static std::string AssetsDir;
    static std::string Ads;

    // "best-stage3.txt" on NORMAL, "best-stage3-easy.txt" and "best-stage3-hard.txt" on the others.
    static std::string FileName(int stage, Difficulty difficulty = CurrentDifficulty());
    // Where a stage's run at a difficulty is kept; empty when the settings live in memory only (replays,
    // tests).
    static std::string PathOf(const pf::Settings& settings, int stage,
                              Difficulty difficulty = CurrentDifficulty());
    // A short stable name of the game's content (its version, scene, stages and templates).
    static const std::string& ContentVersion();
    // The recording of a won stage: from start to the win at winFrame.
    static std::string Compose(const Start& start, const pf::InputTape& tape, std::uint64_t winFrame,
                               const pf::KeyBindings& bindings);
    // Reads a run (kept or dropped on the window): true with the stage it plays when this game's content
    // made it; false with one short line otherwise.
    static bool Check(const std::string& text, int& stage, std::string& error);
    // The text of a file, at most a few hundred KB; false with one line.
    static bool Read(const std::string& path, std::string& text, std::string& error);
};

} // namespace game
