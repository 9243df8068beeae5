/*
 * Stores the bests of each stage in the settings, under keys built from the stage number and the
 * difficulty, and formats times for display. Offer compares a result with what the two readers
 * return and writes just the values that beat it, so a stored time and score can come from
 * different runs.
 */
#include "game/StageRecords.h"

#include "game/StageTable.h"
#include "platform/core/Settings.h"

#include <cstdio>
#include <limits>

namespace game
{

namespace
{
// NORMAL keeps the keys the game always had; the others add their name.
const char* KeySuffix(Difficulty difficulty)
{
    switch (difficulty)
    {
    case Difficulty::Easy:
        return "Easy";
    case Difficulty::Hard:
        return "Hard";
    case Difficulty::Normal:
        break;
    }
    return "";
}
} // namespace

std::string StageRecords::TimeKey(int stage, Difficulty difficulty)
{
    return "BestTime" + std::to_string(stage) + KeySuffix(difficulty);
}

std::string StageRecords::ScoreKey(int stage, Difficulty difficulty)
{
    return "BestScore" + std::to_string(stage) + KeySuffix(difficulty);
}

void StageRecords::Note(pf::Settings& settings)
{
    // Walks the stage table until the first number without an entry; the notes cover all three
    // difficulties, played or not.
    for (int stage = 1; FindStage(stage) != nullptr; ++stage)
    {
        const std::string n = std::to_string(stage);
        for (const Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard})
        {
            const std::string on = std::string(" on ") + DifficultyRow(d).label;
            settings.SetNote(TimeKey(stage, d),
                             TimeKey(stage, d) + ": stage " + n + "'s best time" + on +
                                 ", in 60ths of a second from the soldier's entry to the win");
            settings.SetNote(ScoreKey(stage, d),
                             ScoreKey(stage, d) + ": the most points taken in stage " + n + on);
        }
    }
}

int StageRecords::BestTime(const pf::Settings& settings, int stage, Difficulty difficulty)
{
    const std::string key = TimeKey(stage, difficulty);
    if (!settings.HasKey(key))
    {
        return kNoTime;
    }
    return settings.GetIntInRange(key, kNoTime, 1, std::numeric_limits<int>::max());
}

int StageRecords::BestScore(const pf::Settings& settings, int stage, Difficulty difficulty)
{
    return settings.GetIntInRange(ScoreKey(stage, difficulty), 0, 0, std::numeric_limits<int>::max());
}

StageRecords::Beaten StageRecords::Offer(pf::Settings& settings, int stage, int frames, int score,
                                         Difficulty difficulty)
{
    Beaten beaten;
    if (FindStage(stage) == nullptr)
    {
        return beaten;
    }
    const int time = BestTime(settings, stage, difficulty);
    // A first win has no stored time, so any positive count is kept; an equal time beats nothing.
    // Zero or negative frames are never stored.
    if (frames > 0 && (time == kNoTime || frames < time))
    {
        settings.SetInt(TimeKey(stage, difficulty), frames);
        beaten.time = true;
    }
    // Judged apart from the time, so one win may improve either, both or neither.
    if (score > BestScore(settings, stage, difficulty))
    {
        settings.SetInt(ScoreKey(stage, difficulty), score);
        beaten.score = true;
    }
    return beaten;
}

void StageRecords::FormatTime(int frames, char* out, std::size_t size)
{
    if (size == 0)
    {
        return;
    }
    // Any negative count prints the dashes, not kNoTime alone.
    if (frames < 0)
    {
        std::snprintf(out, size, "-:--.--");
        return;
    }
    // Widened before multiplying, since an int would overflow above 21474836 frames. 5007 frames
    // give 8345 hundredths, which print as 1:23.45; the division drops fractions rather than
    // rounding.
    const long long hundredths = static_cast<long long>(frames) * 100 / 60;
    std::snprintf(out, size, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
}

} // namespace game
