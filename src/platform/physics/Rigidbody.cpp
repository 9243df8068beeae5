/*
 * Keeps an object's motion settings and passes them on to a Box2D body while one exists. Enabling
 * the component hands it to the physics world and disabling it takes it out again. Setters store
 * their value before touching the body, so they work in either state, while the velocity getters
 * prefer the live body. Transform writes from outside the physics step are pushed into the body
 * and wake it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

namespace pf
{

Rigidbody::Rigidbody()
{
    m_wantsTransformEvents = true;
    m_families |= kFamilyRigidbody;
    m_colliders.reserve(4); // now, while the object is built, not at its first activation in play
}

Rigidbody::~Rigidbody()
{
    if (m_body != nullptr && m_physics != nullptr)
    {
        m_physics->RemoveBody(this);
    }
}

Vec2 Rigidbody::velocity() const
{
    if (m_body == nullptr)
    {
        return m_velocity;
    }
    b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 velocity)
{
    m_velocity = velocity;
    if (m_body != nullptr)
    {
        m_body->SetLinearVelocity({velocity.x, velocity.y});
        m_body->SetAwake(true);
    }
}

void Rigidbody::SetKinematic(bool kinematic)
{
    if (m_kinematic == kinematic)
    {
        return;
    }
    m_kinematic = kinematic;
    if (m_body != nullptr)
    {
        // Changing the type or the mass can move the centre of mass, and Box2D then adjusts the
        // linear velocity of a turning body, so it is saved and put back.
        b2Vec2 v = m_body->GetLinearVelocity();
        m_body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
        EnsureMass();
        m_body->SetLinearVelocity(v);
        m_body->SetAwake(true);
    }
}

void Rigidbody::SetGravityScale(float scale)
{
    m_gravityScale = scale;
    if (m_body != nullptr)
    {
        m_body->SetGravityScale(scale);
        m_body->SetAwake(true);
    }
}

void Rigidbody::SetFixedRotation(bool fixed)
{
    m_fixedRotation = fixed;
    if (m_body != nullptr)
    {
        m_body->SetFixedRotation(fixed);
    }
}

float Rigidbody::angularVelocity() const
{
    if (m_body == nullptr)
    {
        return m_angularVelocity;
    }
    return m_body->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond)
{
    m_angularVelocity = degreesPerSecond;
    if (m_body != nullptr)
    {
        m_body->SetAngularVelocity(degreesPerSecond * kDegToRad);
        m_body->SetAwake(true);
    }
}

void Rigidbody::OnEnable()
{
    m_physics = &world().physics();
    m_physics->AddBody(this);
}

void Rigidbody::OnDisable()
{
    if (m_body != nullptr)
    {
        m_physics->RemoveBody(this);
    }
}

void Rigidbody::OnDestroy()
{
    OnDisable();
}

void Rigidbody::OnTransformChanged()
{
    // The world sets m_syncing while it writes body motion to transforms; answering those writes
    // would push the same pose back and wake the body and its neighbours each time.
    if (m_body == nullptr || m_physics->m_syncing)
    {
        return;
    }
    Vec2 p = transform().position();
    float angle = transform().eulerZ();
    m_syncedPosition = p;
    m_syncedAngle = angle;
    m_body->SetTransform({p.x, p.y}, angle * kDegToRad);
    m_body->SetAwake(true);
    // Box2D does not wake neighbours on a teleport, so a sleeping body resting on this one would
    // stay hanging in the air.
    for (b2ContactEdge* e = m_body->GetContactList(); e != nullptr; e = e->next)
    {
        e->other->SetAwake(true);
    }
}

// A dynamic body without solid colliders (a lobbed bullet with only a trigger) still falls:
// Box2D would give it no mass and so no gravity.
void Rigidbody::EnsureMass()
{
    if (m_body->GetType() != b2_dynamicBody || m_body->GetMass() > 0.0f)
    {
        return;
    }
    b2MassData mass;
    mass.mass = 1.0f;
    mass.center = b2Vec2_zero;
    mass.I = 0.0f;
    m_body->SetMassData(&mass);
}

void Rigidbody::DetachColliders()
{
    // QueueCollider has to take the collider off m_colliders, as the loop ends only when the list
    // is empty.
    while (!m_colliders.empty())
    {
        m_physics->QueueCollider(m_colliders.back());
    }
}

} // namespace pf
