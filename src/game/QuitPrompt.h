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

// Asks before the game ends: Escape (or a phone's Back key) on the home screen opens the quit
// question, whose stay button (or Escape again) closes it. The home screen's own quit button is for
// desktop builds only; phones leave a game their own way, and a browser page, which cannot close
// itself, has neither the button nor the question.
class QuitPrompt : public pf::Behaviour
{
public:
    pf::GameObject* PanelHome = nullptr;
    pf::GameObject* PanelQuit = nullptr;
    pf::UiButton* StayButton = nullptr;
    pf::GameObject* BtnQuitHome = nullptr; // shown on desktop builds only

    QuitPrompt();
    void OnTick() override;
    static void Register(pf::Registry& registry);

    void btnQuitAsk();
    void btnQuitStay();
    void btnQuitGame();
};

} // namespace game
