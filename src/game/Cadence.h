#pragma once

namespace game
{

// A repeating clock kept in a float of its owner (a behaviour's public field, so that a map or a
// template can give it a head start): advances it by dt and, once it has reached period, sets it back to
// 0 and answers true.
inline bool CadenceDue(float& clock, float dt, float period)
{
    clock += dt;
    if (clock < period)
    {
        return false;
    }
    clock = 0.0f;
    return true;
}

} // namespace game
