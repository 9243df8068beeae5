/*
 * Keeps the on-screen control hints in step with the kind of input in use. OnStart applies the
 * current kind, and OnTick polls it and calls Apply again only when it has changed, which rewrites
 * both hint texts and toggles the key rows.
 */
#include "game/ControlHints.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"

namespace game
{

const char* ControlHints::HomeText(bool touch)
{
    return touch ? "STICK MOVES AND AIMS   TAP JUMP AND FIRE" : "ARROWS MOVE   X JUMP   Z FIRE   ESC PAUSE";
}

const char* ControlHints::OptionsText(bool touch)
{
    return touch ? "DRAG A SLIDER OR TAP A SETTING TO CHANGE IT."
                 : "PICK A KEY OR BUTTON, THEN PRESS THE NEW ONE.  RETURN GIVES UP.";
}

void ControlHints::OnStart()
{
    Apply(input().speaksTouch());
}

void ControlHints::OnTick()
{
    const bool touch = input().speaksTouch();
    // m_applied is needed because m_touch alone cannot tell "not touch" from "nothing applied
    // yet".
    if (m_applied && touch == m_touch)
    {
        return;
    }
    Apply(touch);
}

void ControlHints::Apply(bool touch)
{
    m_applied = true;
    m_touch = touch;
    if (HomeHint != nullptr)
    {
        HomeHint->SetText(HomeText(touch));
    }
    if (OptionsHint != nullptr)
    {
        OptionsHint->SetText(OptionsText(touch));
    }
    for (pf::GameObject* row : KeyRows)
    {
        if (row != nullptr)
        {
            // Key rows have no use under touch, so they are hidden then and return once keys or a
            // pad are in use.
            row->SetActive(!touch);
        }
    }
}

void ControlHints::Register(pf::Registry& registry)
{
    registry.Class<ControlHints>("ControlHints")
        .Field("HomeHint", &ControlHints::HomeHint)
        .Field("OptionsHint", &ControlHints::OptionsHint)
        .Field("KeyRows", &ControlHints::KeyRows);
}

} // namespace game
