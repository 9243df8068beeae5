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
// the screen, and from the start on a touch-first device), lying down and dropping through a ledge, auto
// fire, the capsules and their letters, and the extra life every 3,000 points, and offers the difficulty.
// Its button closes it for good.
class ControlsCard : public pf::Behaviour
{
public:
    static constexpr const char* kSeenKey = "controlsSeen";
    // Only a player's own game shows the card by itself: the game's start sets this for a window that
    // neither replays nor records, so headless runs, tests and replays never meet it.
    static bool ShowOnFirstStart;

    pf::UiText* TxtControls = nullptr;   // the keys' or the on-screen controls' lines
    pf::UiText* TxtRules = nullptr;      // what holds for both
    pf::UiText* TxtDifficulty = nullptr; // the difficulty's button, chosen here on the first start

    ControlsCard();
    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;

    // The card's buttons.
    void BtnGotIt();
    void BtnDifficulty();

    static std::string KeysText(const pf::KeyBindings& bindings);
    static std::string TouchText();
    static const char* RulesText();

    static void Register(pf::Registry& registry);

private:
    void Fill(bool touch);
    bool m_touch = false;
};

} // namespace game
