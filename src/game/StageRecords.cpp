#include "game/StageRecords.h"

#include "game/StageTable.h"
#include "platform/core/Settings.h"

#include <cstdio>
#include <limits>

namespace game
{

std::string StageRecords::TimeKey(int stage)
{
    return "BestTime" + std::to_string(stage);
}

std::string StageRecords::ScoreKey(int stage)
{
    return "BestScore" + std::to_string(stage);
}

void StageRecords::Note(pf::Settings& settings)
{
    for (int stage = 1; FindStage(stage) != nullptr; ++stage)
    {
        const std::string n = std::to_string(stage);
        settings.SetNote(TimeKey(stage),
                         TimeKey(stage) + ": stage " + n +
                             "'s best time, in 60ths of a second from the soldier's entry to the win");
        settings.SetNote(ScoreKey(stage), ScoreKey(stage) + ": the most points taken in stage " + n);
    }
}

int StageRecords::BestTime(const pf::Settings& settings, int stage)
{
    const std::string key = TimeKey(stage);
    if (!settings.HasKey(key))
    {
        return kNoTime;
    }
    return settings.GetIntInRange(key, kNoTime, 1, std::numeric_limits<int>::max());
}

int StageRecords::BestScore(const pf::Settings& settings, int stage)
{
    return settings.GetIntInRange(ScoreKey(stage), 0, 0, std::numeric_limits<int>::max());
}

StageRecords::Beaten StageRecords::Offer(pf::Settings& settings, int stage, int frames, int score)
{
    Beaten beaten;
    if (FindStage(stage) == nullptr)
    {
        return beaten;
    }
    const int time = BestTime(settings, stage);
    if (frames > 0 && (time == kNoTime || frames < time))
    {
        settings.SetInt(TimeKey(stage), frames);
        beaten.time = true;
    }
    if (score > BestScore(settings, stage))
    {
        settings.SetInt(ScoreKey(stage), score);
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
    if (frames < 0)
    {
        std::snprintf(out, size, "-:--.--");
        return;
    }
    const long long hundredths = static_cast<long long>(frames) * 100 / 60;
    std::snprintf(out, size, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
}

} // namespace game
