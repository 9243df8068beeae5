#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A moving platform ("beda"): glides from where it was placed by an offset and back, over and over.
class BedaMove : public pf::Behaviour
{
public:
    pf::Vec2 distance = {4.0f, 0.0f}; // the far end, from the start
    float duration = 2.0f;            // seconds for one way

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    pf::Vec2 m_start;
    float m_time = 0.0f;
    bool m_placed = false;
};

} // namespace game
