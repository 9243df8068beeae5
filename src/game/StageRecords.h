#pragma once

#include <cstddef>
#include <string>

namespace pf
{
class Settings;
}

namespace game
{

// The best time and the best score of each stage, as the settings store keeps them ("BestTime3",
// "BestScore3"): the time in steps of 1/60 s from the soldier's entry to the win, the score as the
// points taken in the stage itself.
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

    static std::string TimeKey(int stage);
    static std::string ScoreKey(int stage);
    // Gives the keys their explanation lines in the file.
    static void Note(pf::Settings& settings);
    // kNoTime when the stage was never won.
    static int BestTime(const pf::Settings& settings, int stage);
    static int BestScore(const pf::Settings& settings, int stage);
    // Keeps a won stage's time and score where they beat the stored ones.
    static Beaten Offer(pf::Settings& settings, int stage, int frames, int score);
    // "1:23.45" (minutes, seconds, hundredths) into out, at most size - 1 characters; "-:--.--" for kNoTime.
    static void FormatTime(int frames, char* out, std::size_t size);
};

} // namespace game
