#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>

namespace pf
{
class GameObject;
class Registry;
class UiText;
} // namespace pf

namespace game
{

// The weapon carried, beside the lives: the item's letter in its colour (with R once rapid fire is
// taken), and for a moment after a pick-up the name of what it gave.
class WeaponBadge : public pf::Behaviour
{
public:
    static WeaponBadge* Instance;
    static constexpr float kNameTime = 2.0f; // a pick-up's name stays this long

    pf::GameObject* Badge = nullptr; // shown while a weapon other than the plain gun is carried
    pf::UiText* TxtLetter = nullptr;
    pf::GameObject* PickUp = nullptr; // the pick-up's name
    pf::UiText* TxtPickUp = nullptr;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnTick() override;

    // A pick-up of the item with this tag: its name shows for a moment.
    static void PickedUp(const char* itemTag);
    // What a pick-up of an item says ("SPREAD GUN", "RAPID FIRE", "SHIELD"), "" for anything else.
    static const char* PickUpText(const char* itemTag);

    static void Register(pf::Registry& registry);

private:
    void Refresh();
    int m_shownKind = -1;
    bool m_shownRapid = false;
    std::uint64_t m_nameUntil = 0;
};

} // namespace game
