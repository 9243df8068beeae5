/*
 * Keeps one shared list of clock addresses with their starting values, and writes the values back
 * through those addresses on a restart.
 */
#include "game/RunClocks.h"

#include <algorithm>

namespace game
{

std::vector<std::pair<float*, float>> RunClocks::s_clocks;

void RunClocks::Keep(float& clock)
{
    s_clocks.emplace_back(&clock, clock);
}

// Must run before the clock's memory goes, or Restart would write through a dangling pointer.
void RunClocks::Forget(float& clock)
{
    s_clocks.erase(std::remove_if(s_clocks.begin(), s_clocks.end(),
                                  [&clock](const std::pair<float*, float>& c) { return c.first == &clock; }),
                   s_clocks.end());
}

void RunClocks::Restart()
{
    for (const auto& [clock, start] : s_clocks)
    {
        *clock = start;
    }
}

} // namespace game
