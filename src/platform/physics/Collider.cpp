/*
 * Holds the shape settings of box and circle colliders and tells the physics world when they
 * change. Enabling a collider only queues it; the world builds the shape later. Once it is built,
 * changes of size, offset or trigger ask for a rebuild through ShapeChanged, and transform changes
 * go to UpdateColliderPose. worldShape and bounds are worked out from the transform at each call.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace pf
{

Collider::Collider(ColliderKind kind) : m_kind(kind)
{
    m_wantsTransformEvents = true;
    m_families |= kFamilyCollider;
}

Collider::~Collider()
{
    // The world's lists hold raw pointers, so a collider still queued or built must be taken out
    // of them. A world destroyed earlier has already cleared m_physics.
    if (m_state != State::Out && m_physics != nullptr)
    {
        m_physics->RemoveCollider(this);
    }
}

void Collider::SetTrigger(bool trigger)
{
    if (m_isTrigger == trigger)
    {
        return;
    }
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetOffset(Vec2 offset)
{
    if (m_offset == offset)
    {
        return;
    }
    m_offset = offset;
    ShapeChanged();
}

void Collider::SetOneWay(bool oneWay)
{
    m_oneWay = oneWay;
}

void Collider::ShapeChanged()
{
    // Only a built shape can be out of date: a pending one reads these values when it is built,
    // and during the derived constructors the state is still Out.
    if (m_state == State::Built)
    {
        m_physics->QueueCollider(this);
    }
}

ColliderShape Collider::worldShape() const
{
    const Transform& t = transform();
    Vec2 s = t.lossyScale();
    float angle = t.eulerZ();
    ColliderShape shape;
    shape.kind = m_kind;
    shape.center = t.position() + Rotate({m_offset.x * s.x, m_offset.y * s.y}, angle);
    shape.angle = angle;
    shape.isTrigger = m_isTrigger;
    shape.oneWay = m_oneWay;
    if (m_kind == ColliderKind::Box)
    {
        shape.size = {std::fabs(m_size.x * s.x), std::fabs(m_size.y * s.y)};
    }
    else
    {
        // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale (2, -3) gives
        // radius 1.5 and size (3, 3).
        shape.radius = m_radius * std::max(std::fabs(s.x), std::fabs(s.y));
        shape.size = {shape.radius * 2.0f, shape.radius * 2.0f};
    }
    return shape;
}

Bounds Collider::bounds() const
{
    ColliderShape shape = worldShape();
    Vec2 half;
    if (shape.kind == ColliderKind::Circle)
    {
        half = {shape.radius, shape.radius};
    }
    else
    {
        Vec2 ax = Rotate({shape.size.x * 0.5f, 0.0f}, shape.angle);
        Vec2 ay = Rotate({0.0f, shape.size.y * 0.5f}, shape.angle);
        // The absolute parts of both turned half axes add up to the upright box: size (4, 2) at 90
        // degrees has ax (0, 2) and ay (-1, 0), so half is (1, 2).
        half = {std::fabs(ax.x) + std::fabs(ay.x), std::fabs(ax.y) + std::fabs(ay.y)};
    }
    return {shape.center - half, shape.center + half};
}

void Collider::OnEnable()
{
    m_physics = &world().physics();
    m_physics->AddCollider(this);
}

void Collider::OnDisable()
{
    if (m_physics != nullptr)
    {
        m_physics->RemoveCollider(this);
    }
}

void Collider::OnDestroy()
{
    OnDisable();
}

void Collider::OnTransformChanged()
{
    if (m_state == State::Built)
    {
        m_physics->UpdateColliderPose(this);
    }
}

BoxCollider::BoxCollider(Vec2 size, Vec2 offset, bool trigger) : Collider(ColliderKind::Box)
{
    m_size = size;
    SetOffset(offset);
    SetTrigger(trigger);
}

void BoxCollider::SetSize(Vec2 size)
{
    if (m_size == size)
    {
        return;
    }
    m_size = size;
    ShapeChanged();
}

CircleCollider::CircleCollider(float radius, Vec2 offset, bool trigger) : Collider(ColliderKind::Circle)
{
    m_radius = radius;
    SetOffset(offset);
    SetTrigger(trigger);
}

void CircleCollider::SetRadius(float radius)
{
    if (m_radius == radius)
    {
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

} // namespace pf
