/*
 * Offers to continue at the furthest stage reached and shows the high score. Enabling reads the
 * progress and redraws; each tick compares the live values with the remembered ones and repeats
 * that when either has changed. The continue button starts a run at the remembered stage.
 */
#include "game/StageSelect.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/UiText.h"

#include <string>

namespace game
{

StageSelect::StageSelect()
{
    RegisterOperation("btnContinueGame", &StageSelect::btnContinueGame);
}

void StageSelect::OnEnable()
{
    IGameController* gc = IGameController::Instance;
    m_reached = gc != nullptr ? gc->StageReached() : 1;
    m_stage = m_reached;
    Refresh();
}

void StageSelect::OnTick()
{
    IGameController* gc = IGameController::Instance;
    // Refresh stores the high score it drew, so the test is false again on the next tick and the
    // texts are rewritten just on a change.
    if (gc != nullptr && (gc->StageReached() != m_reached || settings().GetInt("MaxScore", 0) != m_hiScore))
    {
        OnEnable();
    }
}

void StageSelect::Refresh()
{
    // At stage 1 there is nothing to continue or pick, so both buttons are hidden.
    const bool offered = m_reached > 1;
    if (BtnContinue != nullptr)
    {
        BtnContinue->SetActive(offered);
    }
    if (BtnPickStage != nullptr)
    {
        BtnPickStage->SetActive(offered);
    }
    if (TxtContinue != nullptr)
    {
        TxtContinue->SetText("CONTINUE STAGE " + std::to_string(m_stage));
    }
    m_hiScore = settings().GetInt("MaxScore", 0);
    if (TxtHiScore != nullptr)
    {
        TxtHiScore->SetText("HI-SCORE " + std::to_string(m_hiScore));
    }
}

void StageSelect::btnContinueGame()
{
    if (IGameController* gc = IGameController::Instance)
    {
        gc->StartRun(m_stage);
    }
}

void StageSelect::Register(pf::Registry& registry)
{
    registry.Class<StageSelect>("StageSelect")
        .Field("BtnContinue", &StageSelect::BtnContinue)
        .Field("BtnPickStage", &StageSelect::BtnPickStage)
        .Field("TxtContinue", &StageSelect::TxtContinue)
        .Field("TxtHiScore", &StageSelect::TxtHiScore);
}

} // namespace game
