#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class GameObject;
class Registry;
class UiText;
} // namespace pf

namespace game
{

// The closing screen after the last stage: while its root is up it shows the credits panel with the
// game's final score and the high score; the panel's home button leads back to the home screen.
class ClosingScreen : public pf::Behaviour
{
public:
    pf::GameObject* PanelClosing = nullptr;
    pf::UiText* TxtScoreEnd = nullptr;
    pf::UiText* TxtHiScoreEnd = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(pf::Registry& registry);
};

} // namespace game
