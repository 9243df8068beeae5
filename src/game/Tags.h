#pragma once

// The tags of the game: every tag string the code compares or sets is named here once.

namespace game::tags
{

// Ground under the soldier's feet, as a map's rectangles are typed.
inline constexpr const char* Land = "Land";             // a ledge: stood on from above, passed through from below
inline constexpr const char* LandBottom = "LandBottom"; // the lowest ground
inline constexpr const char* Beda = "beda";             // a moving platform
inline constexpr const char* Water = "Water";
inline constexpr const char* BoxDie = "boxdie"; // a kill zone: kills even an invulnerable soldier

} // namespace game::tags
