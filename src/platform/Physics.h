#pragma once

namespace pf
{

class World;

// 2D physics on Box2D: solid bodies, trigger overlaps and queries.
class PhysicsWorld
{
public:
    explicit PhysicsWorld(World& world) : m_world(world) {}

    // Advances the solid bodies by dt (nothing at time scale 0).
    void Step(float dt) { (void)dt; }
    // Runs the trigger-contact hooks found by the last step.
    void DeliverContacts() {}

private:
    World& m_world;
};

} // namespace pf
