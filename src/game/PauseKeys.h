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

class ButtonControl;

// The keys players expect around the pause button: Escape, a phone's Back key and the gamepad's Start
// press the pause button while a stage is played and the continue button while paused; the window
// losing the focus presses the pause button too. A shown ad takes Escape and Back first.
class PauseKeys : public pf::Behaviour
{
public:
    ButtonControl* PauseButton = nullptr;
    pf::UiButton* ContinueButton = nullptr;

    void OnTick() override;
    static void Register(pf::Registry& registry);
};

} // namespace game
