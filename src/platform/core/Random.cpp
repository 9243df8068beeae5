/*
 * Advances a 64-bit state by a multiply and an add, and scrambles the previous state into 32 bits.
 * A Range call draws one number, or none when its range is empty.
 */
#include "platform/core/Random.h"

namespace pf
{

void Random::Seed(std::uint64_t seed)
{
    m_state = 0;
    // Forced odd, which gives the state its full period of 2^64.
    m_inc = (seed << 1u) | 1u;
    NextU32();
    m_state += seed;
    NextU32();
}

std::uint32_t Random::NextU32()
{
    std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    std::uint32_t xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    std::uint32_t rot = static_cast<std::uint32_t>(old >> 59u);
    // With rot at 0 the mask yields a shift of 0 in place of an undefined 32.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max)
{
    if (max <= min)
    {
        return min;
    }
    std::uint32_t span = static_cast<std::uint32_t>(max - min);
    return min + static_cast<int>(NextU32() % span);
}

float Random::Range(float min, float max)
{
    if (max <= min)
    {
        return min;
    }
    // 24 bits give every float step in [0, 1] and include both ends.
    float t = static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
    return min + (max - min) * t;
}

} // namespace pf
