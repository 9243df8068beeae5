/*
 * Fills in the two score texts and shows the panel when enabled, and hides the panel again when
 * disabled.
 */
#include "game/ClosingScreen.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/UiText.h"

namespace game
{

void ClosingScreen::OnEnable()
{
    const IGameController* gc = IGameController::Instance;
    if (TxtScoreEnd != nullptr)
    {
        // The score is read once, at enabling; without a controller it shows 0.
        TxtScoreEnd->SetNumber(gc != nullptr ? gc->Score : 0);
    }
    if (TxtHiScoreEnd != nullptr)
    {
        // The same settings key that IEnemyBasic::AwardKill raises during play, so a record set in
        // this game already shows here.
        TxtHiScoreEnd->SetNumber(settings().GetInt("MaxScore", 0));
    }
    if (PanelClosing != nullptr)
    {
        PanelClosing->SetActive(true);
    }
}

void ClosingScreen::OnDisable()
{
    if (PanelClosing != nullptr)
    {
        PanelClosing->SetActive(false);
    }
}

void ClosingScreen::Register(pf::Registry& registry)
{
    registry.Class<ClosingScreen>("ClosingScreen")
        .Field("PanelClosing", &ClosingScreen::PanelClosing)
        .Field("TxtScoreEnd", &ClosingScreen::TxtScoreEnd)
        .Field("TxtHiScoreEnd", &ClosingScreen::TxtHiScoreEnd);
}

} // namespace game
