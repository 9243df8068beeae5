/*
 * Keeps a Box2D world in step with the game's colliders and bodies. Colliders wait in a pending
 * list and are built at the start of a step; each becomes a trigger proxy, a fixture on the
 * nearest body above it, or a static body of its own, described by a record in a numbered slot. A
 * step flushes the queue, runs the solver, writes the motion back to the transforms and then looks
 * for trigger contacts. Lists are mostly unordered and use swap removal, so the index stored in
 * each element has to follow every move.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pf
{

namespace
{

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;

// Keeps a count per layer and a bit mask whose bit is set while that count is above zero. When the
// last shape on layer 5 goes, the count falls from 1 to 0 and bit 5 is cleared. Layers outside 0
// to 31 are not counted, which also keeps the shift valid.
void CountLayer(int (&counts)[32], std::uint32_t& bits, int layer, int delta)
{
    if (layer < 0 || layer >= 32)
    {
        return;
    }
    counts[layer] += delta;
    if (counts[layer] > 0)
    {
        bits |= 1u << layer;
    }
    else
    {
        bits &= ~(1u << layer);
    }
}

// Shape of a collider in its object's frame: the offset and the object's scale applied.
void MakeLocalShape(const Collider& c, Vec2 scale, ShapeRecord& r)
{
    Vec2 center = {c.offset().x * scale.x, c.offset().y * scale.y};
    if (c.kind() == ColliderKind::Circle)
    {
        const auto& circle = static_cast<const CircleCollider&>(c);
        r.circleShape.m_p = ToB2(center);
        r.circleShape.m_radius = circle.radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return;
    }
    const auto& box = static_cast<const BoxCollider&>(c);
    // The extents drop the sign of a mirrored scale, while the centre above keeps it. The lower
    // bound stops a box scaled to zero from becoming a polygon without area, which Box2D cannot
    // use.
    r.halfExtents = {std::max(std::fabs(box.size().x * scale.x) * 0.5f, b2_linearSlop),
                     std::max(std::fabs(box.size().y * scale.y) * 0.5f, b2_linearSlop)};
    r.polygon.SetAsBox(r.halfExtents.x, r.halfExtents.y, ToB2(center), 0.0f);
}

// The same shape moved into another frame (a body's), for a fixture.
void MakeFixtureShape(const Collider& c, const ShapeRecord& r, const b2Transform& rel,
                      b2PolygonShape& polygon, b2CircleShape& circle)
{
    if (c.kind() == ColliderKind::Circle)
    {
        circle.m_p = b2Mul(rel, r.circleShape.m_p);
        circle.m_radius = r.circleShape.m_radius;
        return;
    }
    // SetAsBox stored the box's centre as the polygon's centroid, so the centroid carries the
    // scaled offset into the body's frame.
    polygon.SetAsBox(r.halfExtents.x, r.halfExtents.y, b2Mul(rel, r.polygon.m_centroid), rel.q.GetAngle());
}

// Bodies resting on a shape that goes away must not sleep on in the air.
void WakeTouching(b2Body* body)
{
    body->SetAwake(true);
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next)
    {
        e->other->SetAwake(true);
    }
}

// Searches the collider's own object first and then its parents, so the nearest body wins. A body
// that is not in the world is passed over and the search goes on upward; nullptr makes the
// collider static. The family bit is tested first because it is what makes the static_cast valid.
Rigidbody* FindBody(const Collider& c)
{
    for (GameObject* o = c.gameObject(); o != nullptr; o = o->parent())
    {
        for (const auto& component : o->components())
        {
            if ((component->families() & kFamilyRigidbody) == 0)
            {
                continue;
            }
            auto* body = static_cast<Rigidbody*>(component.get());
            if (body->isInWorld())
            {
                return body;
            }
        }
    }
    return nullptr;
}

} // namespace

// ---- World ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : m_world(world), m_state(std::make_unique<State>(*this))
{
    for (std::uint32_t& mask : m_layerMasks)
    {
        mask = kAllLayers;
    }
}

PhysicsWorld::~PhysicsWorld()
{
    // Objects outliving the world (they should not) forget it rather than reach a dead one.
    for (Collider* c : m_colliders)
    {
        // State Out and a null world pointer make the collider's destructor and OnDisable do
        // nothing later on.
        c->m_state = Collider::State::Out;
        c->m_physics = nullptr;
    }
    for (Collider* c : m_pending)
    {
        c->m_state = Collider::State::Out;
        c->m_physics = nullptr;
    }
    for (Rigidbody* b : m_bodies)
    {
        b->m_body = nullptr;
        b->m_physics = nullptr;
    }
}

// Sets capacity only, so that lists need not reallocate during play up to these counts. Going past
// them is allowed and merely costs a growth.
void PhysicsWorld::Reserve(std::size_t colliders, std::size_t bodies)
{
    State& s = *m_state;
    m_bodies.reserve(bodies);
    m_colliders.reserve(colliders);
    m_pending.reserve(colliders);
    s.records.reserve(colliders);
    s.freeSlots.reserve(colliders);
    s.sweep.reserve(colliders);
    s.spareSweep.reserve(colliders);
    s.order.reserve(colliders);
    s.spareOrder.reserve(colliders);
    s.byLayer.reserve(colliders);
    s.triggersByLayer.reserve(colliders);
    s.staleTriggers.reserve(colliders); // a slot at most once
    s.moving.reserve(colliders);
    s.current.reserve(colliders);
    s.previous.reserve(colliders);
    s.entered.reserve(colliders);
}

void PhysicsWorld::SetGravity(Vec2 gravity)
{
    m_gravity = gravity;
    m_state->world.SetGravity(ToB2(gravity));
}

// Writes both directions so the masks stay symmetric: for layers 3 and 5, mask 3 changes bit 5 and
// mask 5 changes bit 3. Layers out of range are ignored here, and LayersCollide answers true for
// them.
void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide)
{
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32)
    {
        return;
    }
    if (collide)
    {
        m_layerMasks[layerA] |= 1u << layerB;
        m_layerMasks[layerB] |= 1u << layerA;
    }
    else
    {
        m_layerMasks[layerA] &= ~(1u << layerB);
        m_layerMasks[layerB] &= ~(1u << layerA);
    }
    RefilterAll();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32)
    {
        return true;
    }
    return (m_layerMasks[layerA] & (1u << layerB)) != 0;
}

void PhysicsWorld::RefilterAll()
{
    for (Collider* c : m_colliders)
    {
        // Refilter makes Box2D ask again about contacts that already exist. Triggers have no
        // fixture and are skipped.
        b2Fixture* f = m_state->records[static_cast<std::size_t>(c->m_slot)].fixture;
        if (f != nullptr)
        {
            f->Refilter();
        }
    }
}

// ---- Colliders --------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c)
{
    if (c->m_state != Collider::State::Out)
    {
        return;
    }
    // Zero marks a collider not numbered yet. The number survives rebuilding and disabling, so the
    // order of contacts does not depend on how often a shape was rebuilt.
    if (c->m_id == 0)
    {
        c->m_id = m_nextColliderId++;
    }
    c->m_state = Collider::State::Pending;
    c->m_index = static_cast<int>(m_pending.size());
    m_pending.push_back(c);
}

// Swaps the last entry into the gap: removing B from A, B, C, D leaves A, D, C. When c is itself
// the last entry, its index is written back first, so the reset to -1 has to come at the end.
void PhysicsWorld::Unqueue(Collider* c)
{
    auto i = static_cast<std::size_t>(c->m_index);
    m_pending[i] = m_pending.back();
    m_pending[i]->m_index = static_cast<int>(i);
    m_pending.pop_back();
    c->m_index = -1;
}

// Takes the collider out together with its overlaps, unlike QueueCollider, which keeps them. It
// may be called in any state; on one already out it changes nothing in the collider lists.
void PhysicsWorld::RemoveCollider(Collider* c)
{
    Unbuild(c);
    ForgetContacts(c);
}

void PhysicsWorld::Unbuild(Collider* c)
{
    if (c->m_state == Collider::State::Pending)
    {
        Unqueue(c);
    }
    else if (c->m_state == Collider::State::Built)
    {
        DestroyShape(c);
        // m_index is a place in m_colliders for a built collider and in m_pending for a pending
        // one, so the state has to be read before the index is used.
        auto i = static_cast<std::size_t>(c->m_index);
        m_colliders[i] = m_colliders.back();
        m_colliders[i]->m_index = static_cast<int>(i);
        m_colliders.pop_back();
        c->m_index = -1;
    }
    c->m_state = Collider::State::Out;
}

void PhysicsWorld::ForgetContacts(Collider* c)
{
    State& s = *m_state;
    // Contacts waiting for delivery forget it, and its overlaps start afresh when it returns.
    for (TriggerPair& p : s.entered)
    {
        if (p.a == c || p.b == c)
        {
            p.a = nullptr;
            p.b = nullptr;
        }
    }
    auto gone = [c](const TriggerPair& p) { return p.a == c || p.b == c; };
    s.previous.erase(std::remove_if(s.previous.begin(), s.previous.end(), gone), s.previous.end());
}

// Rebuilt at the next step or query; its overlaps carry on.
void PhysicsWorld::QueueCollider(Collider* c)
{
    if (c->m_state != Collider::State::Built)
    {
        return;
    }
    // Unbuild sets the state to Out, without which AddCollider would return at once.
    // ForgetContacts is left out on purpose, or a mere resize would make a lasting overlap look
    // new.
    Unbuild(c);
    AddCollider(c);
}

void PhysicsWorld::FlushPending()
{
    if (m_pending.empty())
    {
        return;
    }
    // Building never queues more, but keep to indices in case a vector grows.
    for (std::size_t i = 0; i < m_pending.size(); ++i)
    {
        Collider* c = m_pending[i];
        // State and index already describe m_colliders while the pointer still stands in
        // m_pending; the clear after the loop ends that overlap.
        c->m_state = Collider::State::Built;
        c->m_index = static_cast<int>(m_colliders.size());
        m_colliders.push_back(c);
        BuildCollider(c);
    }
    m_pending.clear();
}

// Builds the first half of a long queue early, so that the next flush has less to do at once. With
// 33 pending, 16 are built and 17 stay; with 31 nothing happens.
void PhysicsWorld::BuildAhead()
{
    // Below this, building waits as it always does: bullets and effects come a few at a time.
    constexpr std::size_t kBuildAheadFrom = 32;
    if (m_pending.size() < kBuildAheadFrom)
    {
        return;
    }
    const std::size_t half = m_pending.size() / 2;
    for (std::size_t i = 0; i < half; ++i)
    {
        Collider* c = m_pending[i];
        c->m_state = Collider::State::Built;
        c->m_index = static_cast<int>(m_colliders.size());
        m_colliders.push_back(c);
        BuildCollider(c);
    }
    // The rest keep their order.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(half));
    for (std::size_t i = 0; i < m_pending.size(); ++i)
    {
        // Erasing the front shifted every remaining entry, and Unqueue relies on m_index being its
        // exact place.
        m_pending[i]->m_index = static_cast<int>(i);
    }
}

// Fills a fresh record and takes one of three ways: a trigger gets a proxy in the trigger tree, a
// collider under a body gets a fixture there, and one without a body gets its own static body and
// a proxy in the static tree. Only one of proxy, movingIndex and staticProxy is set, and
// DestroyShape tells the cases apart by that.
void PhysicsWorld::BuildCollider(Collider* c)
{
    State& s = *m_state;
    std::int32_t slot = s.AllocateSlot();
    c->m_slot = slot;
    ShapeRecord& r = s.records[static_cast<std::size_t>(slot)];
    // A slot may be a reused one, so the record is reset before it is filled. The reference is
    // taken after the allocation, which may have to grow the records.
    r = ShapeRecord();
    s.sweepStale = true;
    r.collider = c;
    r.owner = c->gameObject();
    r.id = c->id();
    r.circle = c->kind() == ColliderKind::Circle;
    r.layer = c->gameObject()->layer();
    Transform& t = c->transform();
    r.scale = t.lossyScale();
    MakeLocalShape(*c, r.scale, r);
    b2Transform frame = FrameOf(t);
    Rigidbody* body = FindBody(*c);
    c->m_body = body;
    r.body = body;
    if (body != nullptr)
    {
        body->m_colliders.push_back(c);
    }

    if (c->m_isTrigger)
    {
        r.polygon.m_radius = 0.0f; // exact overlaps, no skin
        // For a trigger xf is the world frame, even when it belongs to a body. For a fixture on a
        // body it is relative to that body, and for a static shape it is the identity.
        r.xf = frame;
        r.shape()->ComputeAABB(&r.aabb, r.xf, 0);
        r.proxy = s.triggers.CreateProxy(r.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)));
        r.treeAt = r.xf.p;
        CountLayer(s.triggersOnLayer, s.triggerLayers, r.layer, +1);
        return;
    }

    b2FixtureDef def;
    def.friction = kFriction;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
    if (body != nullptr)
    {
        // The frame of the collider as seen from the body: with the body at (10, 0) turned by 90
        // degrees, a collider at (10, 2) gets position (2, 0).
        r.xf = b2MulT(FrameOf(body->transform()), frame);
        b2PolygonShape polygon;
        b2CircleShape circle;
        MakeFixtureShape(*c, r, r.xf, polygon, circle);
        def.shape = c->kind() == ColliderKind::Circle ? static_cast<const b2Shape*>(&circle) : &polygon;
        r.fixture = body->m_body->CreateFixture(&def);
        r.movingIndex = static_cast<int>(s.moving.size());
        s.moving.push_back(slot);
        body->m_body->SetAwake(true);
        body->EnsureMass();
        CountLayer(s.movingOnLayer, s.movingLayers, r.layer, +1);
        return;
    }
    else
    {
        b2BodyDef bodyDef;
        bodyDef.type = b2_staticBody;
        bodyDef.position = frame.p;
        bodyDef.angle = frame.q.GetAngle();
        r.ownBody = s.world.CreateBody(&bodyDef);
        // The static body itself stands at the collider's frame, so the local shape can be used
        // without moving it.
        r.xf.SetIdentity();
        def.shape = r.shape();
        r.fixture = r.ownBody->CreateFixture(&def);
        r.shape()->ComputeAABB(&r.aabb, r.ownBody->GetTransform(), 0);
        r.staticProxy =
            s.statics.CreateProxy(r.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)));
        CountLayer(s.staticsOnLayer, s.staticLayers, r.layer, +1);
    }
}

void PhysicsWorld::DestroyShape(Collider* c)
{
    State& s = *m_state;
    ShapeRecord& r = s.records[static_cast<std::size_t>(c->m_slot)];
    if (r.proxy >= 0)
    {
        s.triggers.DestroyProxy(r.proxy);
        // The count goes down on the layer kept in the record, so it matches the one counted up
        // even if the object's layer has changed since.
        CountLayer(s.triggersOnLayer, s.triggerLayers, r.layer, -1);
    }
    else if (r.staticProxy >= 0)
    {
        s.statics.DestroyProxy(r.staticProxy);
        CountLayer(s.staticsOnLayer, s.staticLayers, r.layer, -1);
    }
    else if (r.movingIndex >= 0)
    {
        CountLayer(s.movingOnLayer, s.movingLayers, r.layer, -1);
        auto i = static_cast<std::size_t>(r.movingIndex);
        s.moving[i] = s.moving.back();
        // The slot moved into the gap learns its new place. If it is this very record, the value
        // is wiped by the reset further down.
        s.records[static_cast<std::size_t>(s.moving[i])].movingIndex = static_cast<int>(i);
        s.moving.pop_back();
    }
    // A static shape has both an own body and a fixture. The body is tested first, as destroying
    // it destroys the fixture too. Touching bodies are woken beforehand, while the contact list
    // still exists.
    if (r.ownBody != nullptr)
    {
        WakeTouching(r.ownBody);
        s.world.DestroyBody(r.ownBody);
    }
    else if (r.fixture != nullptr)
    {
        WakeTouching(r.fixture->GetBody());
        r.fixture->GetBody()->DestroyFixture(r.fixture);
        if (c->m_body != nullptr)
        {
            c->m_body->EnsureMass();
        }
    }
    // Comes after the fixture is gone, because EnsureMass above still needs the link to the body.
    // Triggers under a body have no fixture but are in its list as well.
    if (c->m_body != nullptr)
    {
        auto& list = c->m_body->m_colliders;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        c->m_body = nullptr;
    }
    r = ShapeRecord();
    s.sweepStale = true;
    s.freeSlots.push_back(c->m_slot);
    c->m_slot = -1;
}

// Brings a built collider's shape after its transform, with the least work its kind allows. It
// needs a valid slot, so callers check for the Built state.
void PhysicsWorld::UpdateColliderPose(Collider* c)
{
    State& s = *m_state;
    ShapeRecord& r = s.records[static_cast<std::size_t>(c->m_slot)];
    Transform& t = c->transform();
    // Scale is baked into the shape's size and offset, so a change of scale cannot be met by
    // moving it.
    if (!(t.lossyScale() == r.scale))
    {
        QueueCollider(c);
        return;
    }
    // Stands before the m_syncing test because no body carries a trigger: it must follow the
    // transform during the write-back too.
    if (r.proxy >= 0)
    {
        b2Transform frame = FrameOf(t);
        r.xf = frame;
        r.shape()->ComputeAABB(&r.aabb, r.xf, 0);
        ++r.poses;
        // Only the record moves now; the tree catches up later. The flag keeps each slot in the
        // list once, so ten moves in a row still leave one entry.
        if (!r.treeStale)
        {
            r.treeStale = true;
            s.staleTriggers.push_back(c->m_slot);
        }
        return;
    }
    if (m_syncing)
    {
        return; // the body carries its fixtures
    }
    b2Transform frame = FrameOf(t);
    if (r.ownBody != nullptr)
    {
        // Taken before SetTransform, or it would be zero. The tree uses it to stretch the proxy's
        // box in the direction of motion.
        b2Vec2 displacement = frame.p - r.ownBody->GetPosition();
        r.ownBody->SetTransform(frame.p, frame.q.GetAngle());
        WakeTouching(r.ownBody);
        r.shape()->ComputeAABB(&r.aabb, r.ownBody->GetTransform(), 0);
        ++r.poses;
        s.statics.MoveProxy(r.staticProxy, r.aabb, displacement);
        return;
    }
    // Moving the whole body leaves this frame unchanged and costs nothing more. Only a collider
    // shifted relative to its body, say from 1 to 2 units beside it, needs a new fixture.
    b2Transform rel = b2MulT(FrameOf(c->m_body->transform()), frame);
    if (!SameFrame(rel, r.xf))
    {
        QueueCollider(c); // moved on its body: rebuilt at the next step or query
    }
}

// ---- Bodies -----------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* body)
{
    if (body->m_body != nullptr)
    {
        return;
    }
    Transform& t = body->transform();
    b2BodyDef def;
    def.type = body->m_kinematic ? b2_kinematicBody : b2_dynamicBody;
    Vec2 p = t.position();
    def.position = ToB2(p);
    def.angle = t.eulerZ() * kDegToRad;
    // Velocities come from the component, where RemoveBody saved them, so motion carries on after
    // a body leaves and returns. Angular speed is in degrees there and in radians in Box2D.
    def.linearVelocity = ToB2(body->m_velocity);
    def.angularVelocity = body->m_angularVelocity * kDegToRad;
    def.gravityScale = body->m_gravityScale;
    def.fixedRotation = body->m_fixedRotation;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(body);
    body->m_body = m_state->world.CreateBody(&def);
    body->EnsureMass();
    // Starting from the present pose lets Step write back only what the solver has moved.
    body->m_syncedPosition = p;
    body->m_syncedAngle = t.eulerZ();
    body->m_index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(body);

    // Colliders already in the world below this body (static until now) move onto it.
    struct Walk
    {
        static void Visit(PhysicsWorld& physics, GameObject* o)
        {
            for (const auto& component : o->components())
            {
                auto* c = dynamic_cast<Collider*>(component.get());
                // Pending colliders are left alone, since they look for their body when they are
                // built.
                if (c != nullptr && c->m_state == Collider::State::Built)
                {
                    physics.QueueCollider(c);
                }
            }
            for (GameObject* child : o->children())
            {
                Visit(physics, child);
            }
        }
    };
    // The walk also requeues colliders under a nested body. FindBody picks the nearest one at the
    // rebuild, so they go back to that body and not to this one.
    Walk::Visit(*this, body->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* body)
{
    if (body->m_body == nullptr)
    {
        return;
    }
    // Velocities have to be read while the Box2D body exists. Colliders are detached before
    // DestroyBody as well, because it frees the fixtures their records point to.
    b2Vec2 v = body->m_body->GetLinearVelocity();
    body->m_velocity = FromB2(v);
    body->m_angularVelocity = body->m_body->GetAngularVelocity() * kRadToDeg;
    body->DetachColliders();
    m_state->world.DestroyBody(body->m_body);
    body->m_body = nullptr;
    auto i = static_cast<std::size_t>(body->m_index);
    m_bodies[i] = m_bodies.back();
    m_bodies[i]->m_index = static_cast<int>(i);
    m_bodies.pop_back();
    body->m_index = -1;
}

// ---- Step -------------------------------------------------------------------------

void PhysicsWorld::Step(float dt)
{
    if (dt <= 0.0f)
    {
        return;
    }
    // Shapes queued since the last step must exist before the solver runs, or bodies would pass
    // through them for one step. With dt at zero or below, the queue is left waiting.
    FlushPending();
    if (m_timingSolver)
    {
        auto t0 = std::chrono::steady_clock::now();
        m_state->world.Step(dt, kVelocityIterations, kPositionIterations);
        m_solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    else
    {
        m_state->world.Step(dt, kVelocityIterations, kPositionIterations);
    }

    // Motion back to the transforms; the bodies ignore these writes.
    m_syncing = true;
    for (std::size_t i = 0; i < m_bodies.size(); ++i)
    {
        Rigidbody* body = m_bodies[i];
        b2Body* b = body->m_body;
        // A sleeping body has not been moved by the solver, so its transform is still right.
        if (!b->IsAwake())
        {
            continue;
        }
        Vec2 p = FromB2(b->GetPosition());
        // Comparing with the last written value avoids transform events for a body that is awake
        // but still.
        if (!(p == body->m_syncedPosition))
        {
            body->m_syncedPosition = p;
            body->transform().SetPosition(p);
        }
        if (!body->m_fixedRotation)
        {
            float angle = b->GetAngle() * kRadToDeg;
            if (angle != body->m_syncedAngle)
            {
                body->m_syncedAngle = angle;
                body->transform().SetEulerZ(angle);
            }
        }
    }
    m_syncing = false;

    // Runs after the write-back, which has moved the records of triggers carried by bodies to
    // their new frames.
    FindTriggerContacts();
}

} // namespace pf

// Box2D's profiling timer, stood in for. The library times every step, island and solver pass for a
// profile the game never reads, and on Linux each of those reads the clock (gettimeofday), a dozen and
// more reads a step. The shared library reaches b2Timer through its symbol table, so these definitions
// come first; they read nothing. (The browser's build of Box2D reads no clock and keeps its own.)
#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0)
{
}
void b2Timer::Reset()
{
}
float b2Timer::GetMilliseconds() const
{
    // With a constant zero, the times in Box2D's own profile stay at zero here; the solver time
    // kept in Step uses steady_clock and is not affected.
    return 0.0f;
}
#endif
