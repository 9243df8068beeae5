/*
 * Plays one sound when the menu highlight moves and another when a button is clicked. OnStart
 * hooks the scene's buttons to the operation the constructor registers as Confirm, while OnTick
 * compares the focused button and panel with those of the previous tick.
 */
#include "game/MenuSounds.h"

#include "audio/SoundManagerController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"

namespace game
{

MenuSounds::MenuSounds()
{
    RegisterOperation("Confirm", &MenuSounds::Confirm);
}

void MenuSounds::OnStart()
{
    // The menus are built once with the scene: listening to each of their buttons here is enough.
    for (pf::GameObject* o : world().scene().objects())
    {
        if (auto* button = o->GetComponent<pf::UiButton>())
        {
            button->AddListener(pf::UiButtonEvent::Click, this, "Confirm");
        }
    }
}

void MenuSounds::OnTick()
{
    const pf::UiSystem& ui = world().ui();
    const pf::UiButton* focused = ui.focusedButton();
    const pf::UiPanel* panel = ui.focusedPanel();
    // Both buttons must exist and the panel must be unchanged, so the first focus and the focus
    // that comes with another screen stay silent.
    if (focused != nullptr && m_focused != nullptr && focused != m_focused && panel == m_panel)
    {
        SoundManagerController::Play(&SoundManagerController::MenuMove);
    }
    // Stored on silent ticks too, so a change is judged once. These pointers are compared, not
    // dereferenced.
    m_focused = focused;
    m_panel = panel;
}

void MenuSounds::Confirm()
{
    SoundManagerController::Play(&SoundManagerController::MenuConfirm);
}

void MenuSounds::Register(pf::Registry& registry)
{
    registry.Class<MenuSounds>("MenuSounds");
}

} // namespace game
