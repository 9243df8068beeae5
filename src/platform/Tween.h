#pragma once

namespace pf
{

class World;

// Moves, scales and recolours over time.
class TweenManager
{
public:
    explicit TweenManager(World& world) : m_world(world) {}
    void Update(float dt) { (void)dt; }

private:
    World& m_world;
};

} // namespace pf
