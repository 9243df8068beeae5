/*
 * Keeps two numbers, the furthest stage reached and the stage now offered, and shows the second on
 * the continue button. Activation loads both from the controller, the pick button moves only the
 * offered one, and the continue button starts a run with it.
 */
#include "game/StageSelect.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiText.h"

#include <string>

namespace game
{

StageSelect::StageSelect()
{
    RegisterOperation("btnContinueGame", &StageSelect::btnContinueGame);
    RegisterOperation("btnPickStage", &StageSelect::btnPickStage);
}

void StageSelect::OnEnable()
{
    IGameController* gc = IGameController::Instance;
    // Without a controller this falls back to 1, which makes Refresh hide both buttons.
    m_reached = gc != nullptr ? gc->StageReached() : 1;
    m_stage = m_reached;
    Refresh();
}

void StageSelect::OnTick()
{
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr && gc->StageReached() != m_reached)
    {
        // Progress changed while the screen was up, so everything reloads; a stage picked by hand
        // is replaced by the new furthest one.
        OnEnable();
    }
}

void StageSelect::Refresh()
{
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
}

void StageSelect::btnContinueGame()
{
    if (IGameController* gc = IGameController::Instance)
    {
        gc->StartRun(m_stage);
    }
}

void StageSelect::btnPickStage()
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    // With 3 reached, presses go 3, 2, 1 and back to 3.
    m_stage = m_stage > 1 ? m_stage - 1 : m_reached;
    Refresh();
}

void StageSelect::Register(pf::Registry& registry)
{
    registry.Class<StageSelect>("StageSelect")
        .Field("BtnContinue", &StageSelect::BtnContinue)
        .Field("BtnPickStage", &StageSelect::BtnPickStage)
        .Field("TxtContinue", &StageSelect::TxtContinue);
}

} // namespace game
