#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class b2Body;

namespace pf
{

class Collider;
class PhysicsWorld;

// A physics body: the object moves under gravity and collisions (dynamic), or only by its velocity
// and by transform writes (kinematic). Colliders on the object and its children move with it.
class Rigidbody : public Component
{
public:
    Rigidbody();
    ~Rigidbody() override;

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    bool isKinematic() const { return m_kinematic; }
    void SetKinematic(bool kinematic);
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    // Rotation locked (the default: soldiers and items stay upright).
    bool fixedRotation() const { return m_fixedRotation; }
    void SetFixedRotation(bool fixed);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Whether the body is in the world now (enabled, on an active object).
    bool isInWorld() const { return m_body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    void DetachColliders();
    void EnsureMass();

    b2Body* m_body = nullptr;
    PhysicsWorld* m_physics = nullptr;
    std::vector<Collider*> m_colliders; // built colliders on this body
    Vec2 m_velocity;                    // kept while the body is out of the world
    float m_angularVelocity = 0.0f;
    float m_gravityScale = 1.0f;
    Vec2 m_syncedPosition; // what the last write-back wrote
    float m_syncedAngle = 0.0f;
    int m_index = -1; // place in the world's body list
    bool m_kinematic = false;
    bool m_fixedRotation = true;
};

} // namespace pf
