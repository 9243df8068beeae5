#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace pf
{
class GameObject;
class Registry;
class UiText;
} // namespace pf

namespace game
{

// The home screen's hint, the options' hint and the options' key and gamepad rows: on a touch-first
// device they speak of the on-screen controls, and the rows stay hidden, until a key or a gamepad
// button is used.
class ControlHints : public pf::Behaviour
{
public:
    pf::UiText* HomeHint = nullptr;
    pf::UiText* OptionsHint = nullptr;
    std::vector<pf::GameObject*> KeyRows; // shown once a key or a gamepad button is used

    static const char* HomeText(bool touch);
    static const char* OptionsText(bool touch);

    void OnStart() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    void Apply(bool touch);

    bool m_applied = false;
    bool m_touch = false;
};

} // namespace game
