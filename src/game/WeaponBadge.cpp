/*
 * Shows the carried weapon by polling the player on each tick and redrawing only when the kind or
 * rapid fire differs from what was last shown. Pick-up names arrive the other way: the static
 * PickedUp() reaches the live badge through Instance, shows the text and sets a frame deadline
 * that OnTick() later clears.
 */
#include "game/WeaponBadge.h"

#include "game/Show.h"
#include "game/Tags.h"
#include "game/WeaponTable.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiText.h"
#include "player/IPlayerController.h"

#include <cstring>

namespace game
{

namespace
{

// Splits 0xRRGGBB into opaque channels from 0 to 1: 0x1c2d74 gives 28, 45 and 116 over 255, about
// 0.11, 0.18 and 0.45.
pf::Color ColourOf(std::uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

} // namespace

WeaponBadge* WeaponBadge::Instance = nullptr;

void WeaponBadge::OnCreate()
{
    Instance = this;
}

void WeaponBadge::OnDestroy()
{
    // A newer badge may already have taken Instance, and destroying an older one must not clear
    // it.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void WeaponBadge::OnEnable()
{
    // No table row has kind -1, so the Refresh() below redraws even if the weapon is unchanged.
    m_shownKind = -1;
    m_nameUntil = 0;
    Show(PickUp, false);
    Refresh();
}

void WeaponBadge::OnTick()
{
    Refresh();
    // A deadline of 0 means no name is showing.
    if (m_nameUntil != 0 && time().frameCount >= m_nameUntil)
    {
        m_nameUntil = 0;
        Show(PickUp, false);
    }
}

void WeaponBadge::Refresh()
{
    const IPlayerController* player = IPlayerController::Instance;
    const int kind = player != nullptr ? player->_bulletIndex : kWeaponPlain;
    const bool rapid = player != nullptr && player->AnItemR;
    if (kind == m_shownKind && rapid == m_shownRapid)
    {
        return;
    }
    m_shownKind = kind;
    m_shownRapid = rapid;
    const WeaponInfo* weapon = FindWeapon(kind);
    // A kind outside the table counts as the plain gun.
    const bool plain = weapon == nullptr || weapon->pickUpTag == nullptr;
    Show(Badge, !plain || rapid);
    if (TxtLetter == nullptr)
    {
        return;
    }
    // The machine gun gives "M", or "MR" with rapid fire; the plain gun gives "R", seen only with
    // rapid fire since the badge is hidden otherwise.
    const char letters[3] = {plain ? 'R' : weapon->letter, !plain && rapid ? 'R' : '\0', '\0'};
    TxtLetter->SetText(letters);
    TxtLetter->color = ColourOf(plain ? kRapidColour : weapon->letterColour);
}

const char* WeaponBadge::PickUpText(const char* itemTag)
{
    if (const WeaponInfo* weapon = FindWeaponByPickUp(itemTag))
    {
        return weapon->pickUpText;
    }
    if (std::strcmp(itemTag, tags::ItemR) == 0)
    {
        return "RAPID FIRE";
    }
    if (std::strcmp(itemTag, tags::ItemB) == 0)
    {
        return "SHIELD";
    }
    return "";
}

void WeaponBadge::PickedUp(const char* itemTag)
{
    WeaponBadge* badge = Instance;
    const char* text = PickUpText(itemTag);
    if (badge == nullptr || text[0] == '\0')
    {
        return;
    }
    if (badge->TxtPickUp != nullptr)
    {
        badge->TxtPickUp->SetText(text);
    }
    Show(badge->PickUp, true);
    // The time is turned into a count of fixed steps; another pick-up during it replaces the text
    // and restarts the count.
    badge->m_nameUntil =
        badge->time().frameCount + static_cast<std::uint64_t>(kNameTime / pf::Time::kFixedStep);
}

void WeaponBadge::Register(pf::Registry& registry)
{
    registry.Class<WeaponBadge>("WeaponBadge")
        .Field("Badge", &WeaponBadge::Badge)
        .Field("TxtLetter", &WeaponBadge::TxtLetter)
        .Field("PickUp", &WeaponBadge::PickUp)
        .Field("TxtPickUp", &WeaponBadge::TxtPickUp);
}

} // namespace game
