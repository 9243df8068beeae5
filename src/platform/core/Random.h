#pragma once

#include <cstdint>

namespace pf
{

// The simulation's one seeded generator (PCG32), the same on every platform.
class Random
{
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();

    // An integer in [min, max); returns min when the range is empty.
    int Range(int min, int max);
    // A float in [min, max].
    float Range(float min, float max);

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

} // namespace pf
