#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A backdrop layer that drifts with the camera by a fraction of its travel, so that it looks far away:
// 0 scrolls like the playfield, 1 stays fixed on the screen.
class Parallax : public pf::Behaviour
{
public:
    float factor = 0.5f;  // across
    float factorY = 0.0f; // up and down, for the climb; 0 (the default) scrolls like the playfield

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    void Follow();

    pf::Vec2 m_home;
    bool m_placed = false;
};

} // namespace game
