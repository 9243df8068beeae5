/*
 * Holds the weapon table and its lookups: by kind, which is an index into the rows, and by pick-up
 * or bullet tag, which scan them. Rows must therefore stay in the order of the kWeapon constants.
 */
#include "game/WeaponTable.h"

#include "game/Tags.h"

#include <cstring>
#include <iterator>

namespace game
{

namespace
{

using Sound = SoundManagerController;

// One row per weapon kind, in _bulletIndex order.
const WeaponInfo kWeapons[] = {
    {kWeaponPlain, nullptr, tags::DanThuong, "BulletPlayer", &Sound::SoundDanP, 0.2f, 'P', 0xe2e7ee, ""},
    {kWeaponM, tags::ItemM, tags::DanM, "BulletM", &Sound::DanM, 0.25f, 'M', 0x1c2d74, "MACHINE GUN"},
    {kWeaponL, tags::ItemL, tags::DanL, "BulletL", &Sound::DanL, 0.4f, 'L', 0x1c2d74, "LASER"},
    {kWeaponF, tags::ItemF, tags::DanF, "BulletF", &Sound::DanF, 0.3f, 'F', 0xa01c2c, "FIRE GUN"},
    {kWeaponS, tags::ItemS, tags::DanS, "BulletS", &Sound::DanS, 0.3f, 'S', 0xa01c2c, "SPREAD GUN"},
};

} // namespace

const WeaponInfo* FindWeapon(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kWeapons)))
    {
        return nullptr;
    }
    return &kWeapons[kind];
}

const WeaponInfo* FindWeaponByPickUp(const char* tag)
{
    for (const WeaponInfo& w : kWeapons)
    {
        // The plain gun has no item, so its null tag is skipped before strcmp can read it.
        if (w.pickUpTag != nullptr && std::strcmp(w.pickUpTag, tag) == 0)
        {
            return &w;
        }
    }
    return nullptr;
}

// Only tags present in a row count, so tags::DanB gives false.
bool IsPlayerBulletTag(const char* tag)
{
    for (const WeaponInfo& w : kWeapons)
    {
        if (std::strcmp(w.bulletTag, tag) == 0)
        {
            return true;
        }
    }
    return false;
}

SoundManagerController::Clip WeaponSound(int kind)
{
    const WeaponInfo* w = FindWeapon(kind);
    // An unknown kind, such as 7, still gets a sound: the plain gun's.
    return w != nullptr ? w->sound : kWeapons[kWeaponPlain].sound;
}

} // namespace game
