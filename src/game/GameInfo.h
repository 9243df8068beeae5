/*
 * Holds the game's title and version text as compile-time constants.
 */
#pragma once

namespace game
{

constexpr const char* kGameTitle = "Eight Fronts";
constexpr const char* kGameVersion = "0.1.0";

} // namespace game
