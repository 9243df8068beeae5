#pragma once

#include "game/DifficultyTable.h"

#include <cstddef>
#include <string>

namespace pf
{
class Settings;
}

namespace game
{

// The best time and the best score of each stage at each difficulty, as the settings store keeps them
// ("BestTime3", "BestScore3" on NORMAL; "BestTime3Easy", "BestScore3Hard" and so on on the others): the
// time in steps of 1/60 s from the soldier's entry to the win, the score as the points taken in the
// stage itself. Without a difficulty named, the one being played.
class StageRecords
{
public:
    static constexpr int kNoTime = -1;
    // What a won stage beat.
    struct Beaten
    {
        bool time = false;
        bool score = false;
    };

    static std::string TimeKey(int stage, Difficulty difficulty = CurrentDifficulty());
    static std::string ScoreKey(int stage, Difficulty difficulty = CurrentDifficulty());
    // Gives the keys their explanation lines in the file.
    static void Note(pf::Settings& settings);
    // kNoTime when the stage was never won.
    static int BestTime(const pf::Settings& settings, int stage, Difficulty difficulty = CurrentDifficulty());
    static int BestScore(const pf::Settings& settings, int stage,
                         Difficulty difficulty = CurrentDifficulty());
    // Keeps a won stage's time and score where they beat the stored ones of its difficulty.
    static Beaten Offer(pf::Settings& settings, int stage, int frames, int score,
                        Difficulty difficulty = CurrentDifficulty());
    // "1:23.45" (minutes, seconds, hundredths) into out, at most size - 1 characters; "-:--.--" for kNoTime.
    static void FormatTime(int frames, char* out, std::size_t size);
};

} // namespace game
