#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace pf
{
class KeyBindings;
class Registry;
class UiText;
} // namespace pf

namespace game
{

// The short card that teaches the controls: shown by itself on a player's first start and again from
// the options. It names the keys as they are bound (or the on-screen controls once a finger has touched
// the screen, and from the start on a touch-first device), lying down and dropping through a ledge, the capsules and their letters, and the extra
// life every 3,000 points. Its button closes it for good.
class ControlsCard : public pf::Behaviour
{
public:
    static constexpr const char* kSeenKey = "controlsSeen";
    // Only a player's own game shows the card by itself: the game's start sets this for a window that
    // neither replays nor records, so headless runs, tests and replays never meet it.
    static bool ShowOnFirstStart;

    pf::UiText* TxtControls = nullptr; // the keys' or the on-screen controls' lines
    pf::UiText* TxtRules = nullptr;    // what holds for both

    ControlsCard();
    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;

    // The card's button.
    void BtnGotIt();

    static std::string KeysText(const pf::KeyBindings& bindings);
    static std::string TouchText();
    static const char* RulesText();

    static void Register(pf::Registry& registry);

private:
    void Fill(bool touch);
    bool m_touch = false;
};

} // namespace game
