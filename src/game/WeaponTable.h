#pragma once

#include "audio/SoundManagerController.h"

#include <cstdint>

namespace game
{

// One weapon kind of the soldier: what picks it up, what its bullets are tagged, which template
// they come from (the player's Bullets list in the scene holds them in this order) and its sound.
struct WeaponInfo
{
    int kind = 0;                    // the soldier's _bulletIndex
    const char* pickUpTag = nullptr; // the item that grants it; nullptr: the plain gun, no item
    const char* bulletTag = "";
    const char* bulletTemplate = "";
    SoundManagerController::Clip sound = nullptr; // played at every press of fire
    float holdPeriod = 0.25f;                     // auto fire presses again this often while fire is held
    char letter = 'P';                            // the letter the overlay shows while it is carried
    std::uint32_t letterColour = 0;               // and its colour, as on the item (0xRRGGBB)
    const char* pickUpText = "";                  // what a pick-up of it says
};

// The colour of the rapid-fire item's letter.
inline constexpr std::uint32_t kRapidColour = 0x4e5a26;

// The weapon kinds, by _bulletIndex.
inline constexpr int kWeaponPlain = 0;
inline constexpr int kWeaponM = 1;
inline constexpr int kWeaponL = 2;
inline constexpr int kWeaponF = 3;
inline constexpr int kWeaponS = 4;

// The row of a kind, or nullptr outside 0 to 4.
const WeaponInfo* FindWeapon(int kind);
// The row whose item carries this tag, or nullptr (also for the rapid-fire and blink items).
const WeaponInfo* FindWeaponByPickUp(const char* tag);
// Whether a tag is one of the player's bullet tags.
bool IsPlayerBulletTag(const char* tag);
// The sound of a press of fire: the kind's, the plain gun's outside the table.
SoundManagerController::Clip WeaponSound(int kind);

} // namespace game
