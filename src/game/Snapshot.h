#pragma once

#include <cstdint>
#include <string>

namespace pf
{
class World;
}

namespace game
{

// The flow state a player would name: "home", "title", "playing", "paused", "won", "closing", "losing",
// "lost".
const char* FlowState(pf::World& world);

// One line of JSON with the game's state after the given frame (counted from 0), for replays, tests and
// tools.
std::string Snapshot(pf::World& world, std::uint64_t frame);

} // namespace game
