#pragma once

// The version is the project's (CMakeLists.txt), the one number the package and --version show.
#ifndef EF_GAME_VERSION
#error "EF_GAME_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace game
{

constexpr const char* kGameTitle = "Eight Fronts";
constexpr const char* kGameVersion = EF_GAME_VERSION;

} // namespace game
