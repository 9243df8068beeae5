#pragma once

namespace pf
{

class World;

// Advances every sprite animation controller and fires its events.
class AnimationSystem
{
public:
    explicit AnimationSystem(World& world) : m_world(world) {}
    void Update(float dt) { (void)dt; }

private:
    World& m_world;
};

} // namespace pf
