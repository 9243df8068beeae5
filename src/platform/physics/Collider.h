#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace pf
{

class PhysicsWorld;
class Rigidbody;

enum class ColliderKind
{
    Box,
    Circle,
};

// An axis-aligned rectangle in world units.
struct Bounds
{
    Vec2 min;
    Vec2 max;

    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A collider's shape in world space: a box (center, full size, angle in degrees) or a circle.
struct ColliderShape
{
    ColliderKind kind = ColliderKind::Box;
    Vec2 center;
    Vec2 size;
    float angle = 0.0f;
    float radius = 0.0f;
    bool isTrigger = false;
    bool oneWay = false;
};

// The shape an object collides or triggers with. It belongs to the nearest physics body on its
// object or above it, and is static when there is none. A trigger collides with nothing and
// reports overlaps through Behaviour::OnTriggerEnter. A disabled collider, or one on an inactive
// object, is out of the world: no contacts, no queries.
class Collider : public Component
{
public:
    ~Collider() override;

    ColliderKind kind() const { return m_kind; }
    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    // Centre of the shape in the object's local space (scaled and rotated with it).
    Vec2 offset() const { return m_offset; }
    void SetOffset(Vec2 offset);
    // One-way ledge: bodies pass up through it and stand on its top.
    bool oneWay() const { return m_oneWay; }
    void SetOneWay(bool oneWay);

    // The body this collider moves with, or nullptr when it is static (or out of the world).
    Rigidbody* attachedRigidbody() const { return m_body; }
    // Whether the collider takes part in contacts and queries now.
    bool isInWorld() const { return m_state == State::Built; }
    // Stable number given when it first enters the world; orders contacts and ties between hits.
    std::uint32_t id() const { return m_id; }
    int slot() const { return m_slot; }

    ColliderShape worldShape() const;
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

protected:
    explicit Collider(ColliderKind kind);
    // A shape parameter changed: rebuild it if it is in the world.
    void ShapeChanged();

    Vec2 m_size = {1.0f, 1.0f};
    float m_radius = 0.5f;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    enum class State
    {
        Out,
        Pending,
        Built,
    };

    ColliderKind m_kind;
    Vec2 m_offset;
    bool m_isTrigger = false;
    bool m_oneWay = false;
    State m_state = State::Out;
    PhysicsWorld* m_physics = nullptr;
    Rigidbody* m_body = nullptr;
    std::uint32_t m_id = 0; // stable, for the order of contacts
    int m_slot = -1;        // shape record in the physics world
    int m_index = -1;       // place in the world's collider or pending list
};

// A rectangle of size (width, height) centred on the offset.
class BoxCollider : public Collider
{
public:
    BoxCollider() : Collider(ColliderKind::Box) {}
    explicit BoxCollider(Vec2 size, Vec2 offset = {}, bool trigger = false);

    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size);
};

// A circle of a radius centred on the offset.
class CircleCollider : public Collider
{
public:
    CircleCollider() : Collider(ColliderKind::Circle) {}
    explicit CircleCollider(float radius, Vec2 offset = {}, bool trigger = false);

    float radius() const { return m_radius; }
    void SetRadius(float radius);
};

} // namespace pf
