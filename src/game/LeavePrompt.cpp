/*
 * Puts a question between a request to go home and the controller's btnHome. Buttons reach the
 * three handlers by the names registered in the constructor: asking either goes home at once or
 * shows PanelLeave, and both answers hide it, one of them going home afterwards. While the panel
 * is up, OnTick turns the back keys into a press of StayButton.
 */
#include "game/LeavePrompt.h"

#include "ads/AdSdk.h"
#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"

namespace game
{

namespace
{
bool Active(const pf::GameObject* object)
{
    return object != nullptr && object->activeInHierarchy();
}
} // namespace

LeavePrompt::LeavePrompt()
{
    RegisterOperation("btnLeaveAsk", &LeavePrompt::btnLeaveAsk);
    RegisterOperation("btnLeaveStay", &LeavePrompt::btnLeaveStay);
    RegisterOperation("btnLeaveStage", &LeavePrompt::btnLeaveStage);
}

void LeavePrompt::OnTick()
{
    if (!Active(PanelLeave) || ads::MobileAds::IsShowingAd() || ads::MobileAds::BackKeyTaken())
    {
        return;
    }
    const pf::UiPanel* top = world().ui().focusedPanel();
    // With no focused panel the keys still count; a different panel in focus keeps them, so one
    // key press does not answer a question that lies underneath.
    if (top != nullptr && PanelLeave->GetComponent<pf::UiPanel>() != top)
    {
        return;
    }
    const pf::Input& in = input();
    const bool back = in.GetKeyDown(pf::Key::Escape) || in.GetKeyDown(pf::Key::Pause) ||
                      in.GetKeyDown(pf::Key::Back) || in.GetPadButtonDown(pf::PadButton::B);
    // The keys go through the button instead of hiding the panel here, so they do nothing while it
    // is missing or disabled.
    if (back && StayButton != nullptr && StayButton->isActiveAndEnabled())
    {
        StayButton->Press();
    }
}

void LeavePrompt::btnLeaveAsk()
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    // Only a stage being played has something to lose; otherwise HOME goes home at once.
    const bool inStage = Active(gc->PanelPause) && !gc->checkwin && !gc->checklose;
    // Without a PanelLeave there is nothing to ask with, so the request goes home directly.
    if (!inStage || PanelLeave == nullptr)
    {
        gc->btnHome();
        return;
    }
    PanelLeave->SetActive(true);
}

void LeavePrompt::btnLeaveStay()
{
    if (PanelLeave != nullptr)
    {
        PanelLeave->SetActive(false);
    }
}

void LeavePrompt::btnLeaveStage()
{
    btnLeaveStay();
    if (IGameController* gc = IGameController::Instance)
    {
        gc->btnHome();
    }
}

void LeavePrompt::Register(pf::Registry& registry)
{
    registry.Class<LeavePrompt>("LeavePrompt")
        .Field("PanelLeave", &LeavePrompt::PanelLeave)
        .Field("StayButton", &LeavePrompt::StayButton);
}

} // namespace game
