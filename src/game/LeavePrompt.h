#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class GameObject;
class Registry;
class UiButton;
} // namespace pf

namespace game
{

// Asks before a stage in progress is thrown away: HOME on the pause panel opens "LEAVE THE STAGE?",
// whose stay button has the focus (and is what Escape, Back and the gamepad's east button press);
// leave goes home as HOME did.
class LeavePrompt : public pf::Behaviour
{
public:
    pf::GameObject* PanelLeave = nullptr;
    pf::UiButton* StayButton = nullptr;

    LeavePrompt();
    void OnTick() override;
    static void Register(pf::Registry& registry);

    void btnLeaveAsk();
    void btnLeaveStay();
    void btnLeaveStage();
};

} // namespace game
