#include "game/ScoreOverlay.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiText.h"

namespace game
{

void ScoreOverlay::OnEnable()
{
    // Nothing shown yet: the first refresh sets the high-score line either way, so the line of the last
    // game's record does not stay on at the start of the next one.
    m_shownScore = -1;
    m_shownBest = kNothingShown;
    Refresh();
}

void ScoreOverlay::Refresh()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    if (gc->Score != m_shownScore && TxtScore != nullptr)
    {
        TxtScore->SetNumber(gc->Score);
    }
    m_shownScore = gc->Score;
    const bool beaten = gc->Score > gc->HiScoreAtStart;
    const int best = beaten ? gc->Score : -1;
    if (best == m_shownBest)
    {
        return;
    }
    m_shownBest = best;
    if (HiScore != nullptr)
    {
        HiScore->SetActive(beaten);
    }
    if (beaten && TxtHiScore != nullptr)
    {
        TxtHiScore->SetNumber(best);
    }
}

void ScoreOverlay::Register(pf::Registry& registry)
{
    registry.Class<ScoreOverlay>("ScoreOverlay")
        .Field("TxtScore", &ScoreOverlay::TxtScore)
        .Field("TxtHiScore", &ScoreOverlay::TxtHiScore)
        .Field("HiScore", &ScoreOverlay::HiScore);
}

} // namespace game
