/*
 * Polls the last input device each tick and switches the listed visuals on or off when the answer
 * changes. A remembered mouse press decides whether the mouse counts as a finger.
 */
#include "player/TouchControls.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace game
{

void TouchControls::OnEnable()
{
    Apply(ShouldHide());
}

void TouchControls::OnTick()
{
    if (input().mouseDown())
    {
        // Set before ShouldHide runs, so a click can bring the controls back in the same tick.
        m_mousePlays = true;
    }
    const bool hide = ShouldHide();
    // Acting on changes alone spares the objects a SetActive call each frame.
    if (hide != m_hidden)
    {
        Apply(hide);
    }
}

bool TouchControls::ShouldHide()
{
    switch (input().lastDevice())
    {
    case pf::InputDevice::Keyboard:
    case pf::InputDevice::Gamepad:
        // After a key or pad press the mouse must click again to show the controls.
        m_mousePlays = false;
        return true;
    case pf::InputDevice::Touch:
        return false;
    case pf::InputDevice::Mouse:
        return !m_mousePlays; // a click on the home screen's buttons is not a finger playing
    case pf::InputDevice::None:
        break;
    }
    return !input().touchFirst;
}

void TouchControls::Apply(bool hide)
{
    m_hidden = hide;
    for (pf::GameObject* o : Visuals)
    {
        if (o != nullptr)
        {
            o->SetActive(!hide);
        }
    }
}

void TouchControls::Register(pf::Registry& registry)
{
    registry.Class<TouchControls>("TouchControls").Field("Visuals", &TouchControls::Visuals);
}

} // namespace game
