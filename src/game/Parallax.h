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
    float factor = 0.5f;
    // Drift in y by the same factor too (the climb); off for the side stages.
    bool followY = false;

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    void Follow();

    pf::Vec2 m_home;
    bool m_placed = false;
};

} // namespace game
