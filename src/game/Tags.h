#pragma once

// The tags of the game: every tag string the code compares or sets is named here once.

namespace game::tags
{

// Ground under the soldier's feet, as a map's rectangles are typed.
inline constexpr const char* Land = "Land"; // a ledge: stood on from above, passed through from below
inline constexpr const char* LandBottom = "LandBottom"; // the lowest ground
inline constexpr const char* Beda = "beda";             // a moving platform
inline constexpr const char* Water = "Water";
inline constexpr const char* BoxDie = "boxdie"; // a kill zone: kills even an invulnerable soldier

// The player's bullets, one tag per weapon kind (the weapon table pairs them with their kinds).
inline constexpr const char* DanThuong = "danThuong"; // the plain gun
inline constexpr const char* DanM = "danM";
inline constexpr const char* DanL = "danL"; // the laser: the one bullet that also hits the flying item box
inline constexpr const char* DanF = "danF";
inline constexpr const char* DanS = "danS";
inline constexpr const char* DanB =
    "danB"; // carried by no bullet of the player; the stage-1 wall core takes it

// Pick-ups: the four weapon items, rapid fire and the blink.
inline constexpr const char* ItemM = "m";
inline constexpr const char* ItemL = "l";
inline constexpr const char* ItemF = "f";
inline constexpr const char* ItemS = "s";
inline constexpr const char* ItemR = "r"; // rapid fire
inline constexpr const char* ItemB = "b"; // a spell of invulnerability

// Who is who.
inline constexpr const char* Enemy = "enemy";   // enemy bodies, enemy bullets, hazards: kill the soldier
inline constexpr const char* Remove = "remove"; // effects and other pooled leftovers
inline constexpr const char* Player = "Player"; // the player's soldier

// Markers the soldier runs into.
inline constexpr const char* NextMap = "nextmap";   // the end of a stage: the win check
inline constexpr const char* EndSpawn = "endspawn"; // switches the soldier spawners off
inline constexpr const char* Hold = "hold";         // stops the stage-1 screen until its wave is down
inline constexpr const char* CheckIn = "checkin";   // brings in a stage-5 tank
inline constexpr const char* InBoss1 = "inboss1";   // the boss areas of the scrolling stages
inline constexpr const char* InBoss3 = "inboss3";
inline constexpr const char* InBoss5 = "inboss5";
inline constexpr const char* InBoss6 = "inboss6";
inline constexpr const char* InBoss7 = "inboss7";
inline constexpr const char* InBoss8 = "inboss8";

// What the game controller's reset sweeps back into the pool, in this order.
inline constexpr const char* SweptAtReset[] = {Enemy, Remove, ItemB, ItemF, ItemL, ItemR, ItemM, ItemS};

} // namespace game::tags
