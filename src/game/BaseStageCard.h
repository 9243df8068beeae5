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

// The card that explains the base stages, the first time a player comes into one: shoot the core at
// the back of the room, lie down for a low one, the lights of the boss room. The game waits under it
// until the player closes it, and it does not come back.
class BaseStageCard : public pf::Behaviour
{
public:
    static constexpr const char* kSeenKey = "baseCardSeen";

    pf::GameObject* Card = nullptr; // the card's panel
    pf::UiText* TxtCard = nullptr;

    BaseStageCard();
    void OnTick() override;

    // The card's button.
    void BtnBaseCardGotIt();

    static const char* Text();
    static void Register(pf::Registry& registry);

private:
    bool Due() const;
    bool Paused() const;
    bool m_showing = false;
};

} // namespace game
