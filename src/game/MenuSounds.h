#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>

namespace pf
{
class Registry;
class UiButton;
class UiPanel;
} // namespace pf

namespace game
{

// The menus' sounds: a blip when the keys or the pad move the highlight to another button of the same
// screen, and a confirm when any button of the menus is pressed.
class MenuSounds : public pf::Behaviour
{
public:
    MenuSounds();

    void OnStart() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    void Confirm();

    const pf::UiButton* m_focused = nullptr;
    const pf::UiPanel* m_panel = nullptr;
};

} // namespace game
