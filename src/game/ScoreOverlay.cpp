/*
 * Copies the game controller's score, beaten high score and stage time into the overlay's texts,
 * writing a text only when its value differs from the one last shown. The m_shown fields are that
 * memory, and enabling resets them so that the next refresh writes afresh. Refresh does nothing
 * without a controller.
 */
#include "game/ScoreOverlay.h"

#include "game/IGameController.h"
#include "game/StageRecords.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/UiText.h"

namespace game
{

void ScoreOverlay::OnEnable()
{
    // Nothing shown yet: the first refresh sets the high-score line either way, so the line of the last
    // game's record does not stay on at the start of the next one.
    m_shownScore = -1;
    // -1 would not do here: Refresh uses it for a record not beaten, so it would see no change and
    // leave the old line on.
    m_shownBest = kNothingShown;
    m_shownHundredths = -1;
    Refresh();
}

void ScoreOverlay::RefreshTimer()
{
    const IGameController* gc = IGameController::Instance;
    const bool on = gc != nullptr && settings().GetIntInRange(kTimerKey, 0, 0, 1) != 0;
    if (Timer != nullptr && Timer->activeSelf() != on)
    {
        Timer->SetActive(on);
        m_shownHundredths = -1;
    }
    if (!on || TxtTimer == nullptr)
    {
        return;
    }
    // Widened before the multiplication so that a long count does not overflow. 90 frames give
    // 9000 / 60 = 150 hundredths.
    const int hundredths = static_cast<int>(static_cast<long long>(gc->StageFrames) * 100 / 60);
    if (hundredths == m_shownHundredths)
    {
        return;
    }
    m_shownHundredths = hundredths;
    char text[16];
    StageRecords::FormatTime(gc->StageFrames, text, sizeof text);
    TxtTimer->SetText(text);
}

void ScoreOverlay::Refresh()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    RefreshTimer();
    if (gc->Score != m_shownScore && TxtScore != nullptr)
    {
        TxtScore->SetNumber(gc->Score);
    }
    m_shownScore = gc->Score;
    // Equalling the record does not beat it: from 5000, a score of 5000 gives a best of -1, and
    // 5100 gives 5100.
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
        .Field("HiScore", &ScoreOverlay::HiScore)
        .Field("Timer", &ScoreOverlay::Timer)
        .Field("TxtTimer", &ScoreOverlay::TxtTimer);
}

} // namespace game
