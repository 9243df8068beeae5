#include "platform/physics/Physics.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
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
// A body whose lowest point is deeper than this below a one-way ledge's top is passing through it.
constexpr float kOneWayDepth = 5.0f * b2_linearSlop;
// A body rising faster than this relative to a one-way ledge passes up through it.
constexpr float kOneWayRise = 0.1f;
constexpr std::size_t kSweepGroups = 33; // the trigger sweep's groups: the 32 layers, and no layer
// Queries asked to reach "forever" stop here: far beyond any stage, and finite for Box2D.
constexpr float kMaxQueryDistance = 10000.0f;

b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

b2Transform FrameOf(const Transform& t)
{
    Vec2 p = t.position();
    return b2Transform(ToB2(p), b2Rot(t.eulerZ() * kDegToRad));
}

bool SameFrame(const b2Transform& a, const b2Transform& b)
{
    constexpr float eps = 1e-6f;
    return std::fabs(a.p.x - b.p.x) < eps && std::fabs(a.p.y - b.p.y) < eps &&
           std::fabs(a.q.s - b.q.s) < eps && std::fabs(a.q.c - b.q.c) < eps;
}

// The same frame to the bit (a frame that only looks the same may give another overlap).
bool SameBits(const b2Transform& a, const b2Transform& b)
{
    return std::memcmp(&a, &b, sizeof(b2Transform)) == 0;
}

Collider* ColliderOf(b2Fixture* f)
{
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

std::uint32_t LayerBit(int layer)
{
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

} // namespace

// The farthest a trigger moves between two updates of the trigger tree that the tree still takes for motion.
constexpr float kMaxPredictedMove = 1.0f;

// One collider's Box2D side: a fixture (solid) or a trigger-tree proxy with its own shape.
struct ShapeRecord
{
    // What the trigger sweep reads of every shape every step comes first, together.
    std::uint32_t id = 0;          // the collider's id (0: a free slot)
    int layer = 0;                 // the object's layer when the shape was built
    std::int32_t proxy = -1;       // trigger tree
    std::int32_t staticProxy = -1; // static tree (solid without a body)
    b2AABB aabb;                   // trigger and static: tight world box
    const GameObject* owner = nullptr;
    const Rigidbody* body = nullptr; // the body the collider moves with, if any
    b2Fixture* fixture = nullptr;
    bool inSweep = false;   // listed in the trigger sweep
    bool circle = false;    // a circle collider (else a box)
    bool treeStale = false; // trigger: moved since its box in the trigger tree was last updated
    Collider* collider = nullptr;
    b2Body* ownBody = nullptr; // the static body of a collider without a physics body
    int movingIndex = -1;      // solid on a physics body: its place in State::moving
    std::uint32_t poses = 0;   // trigger and static: counts the moves of its frame
    b2Transform xf; // trigger: the collider object's world frame; on a body: frame relative to the body
    b2Vec2 treeAt{0.0f, 0.0f}; // trigger: where it was at that update
    Vec2 scale;                // lossy scale the shape was built with
    Vec2 halfExtents;          // box
    b2PolygonShape polygon;    // in the collider object's frame (offset and scale applied)
    b2CircleShape circleShape;

    const b2Shape* shape() const { return circle ? static_cast<const b2Shape*>(&circleShape) : &polygon; }
};

// A collider's box in the trigger sweep, kept from step to step (sorted by its low edge on the sweep axis).
struct SweepEntry
{
    float lo = 0.0f;
    std::int32_t slot = -1;
    std::uint32_t id = 0; // the collider's id, to tell a slot reused by another collider
    b2AABB box;
    int layer = 0;
    bool trigger = false;
    // Whether the shape stands where it stood at the last step (an entry just listed has no last step):
    // then an overlap of two such shapes found at the last step holds without another exact test.
    bool still = false;
    bool listed = false;     // in the sweep at the last step
    std::uint32_t poses = 0; // trigger and static: the record's count of moves then
    b2Transform at;          // on a physics body: the body's frame then
};

// An entry's place in the sweep: its low edge then its id, as one number (a zero edge of either sign
// counts as +0, and the float's bits are turned so that they order as the floats do).
std::uint64_t SweepKey(const SweepEntry& e)
{
    const float lo = e.lo == 0.0f ? 0.0f : e.lo;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &lo, sizeof bits); // the browser's library has no std::bit_cast
    bits ^= (bits & 0x80000000u) != 0 ? 0xffffffffu : 0x80000000u;
    return (static_cast<std::uint64_t>(bits) << 32) | e.id;
}

struct SweepOrder
{
    std::uint64_t key = 0;
    std::uint32_t entry = 0; // index into the sweep before sorting
};

// Sorts by key in passes over the key's bytes, lowest first, skipping the bytes every key shares: time
// in proportion to the count whatever the disorder. spare is the second buffer.
void RadixSort(std::vector<SweepOrder>& items, std::vector<SweepOrder>& spare)
{
    constexpr int kBytes = 8;
    std::array<std::array<std::uint32_t, 256>, kBytes> counts{};
    for (const SweepOrder& o : items)
    {
        for (int b = 0; b < kBytes; ++b)
        {
            counts[static_cast<std::size_t>(b)][(o.key >> (8 * b)) & 0xffu] += 1;
        }
    }
    const std::size_t n = items.size();
    spare.resize(n);
    for (int b = 0; b < kBytes; ++b)
    {
        std::array<std::uint32_t, 256>& c = counts[static_cast<std::size_t>(b)];
        const std::uint64_t first = (items.empty() ? 0 : items[0].key >> (8 * b)) & 0xffu;
        if (c[first] == n)
        {
            continue; // every key has this byte
        }
        std::uint32_t at = 0;
        for (std::uint32_t& slot : c)
        {
            std::uint32_t k = slot;
            slot = at;
            at += k;
        }
        for (const SweepOrder& o : items)
        {
            spare[c[(o.key >> (8 * b)) & 0xffu]++] = o;
        }
        std::swap(items, spare);
    }
}

// The sweep group of a layer: the layer itself, or the last group for a collider on no layer.
int SweepGroup(int layer)
{
    return layer < 0 || layer >= 32 ? 32 : layer;
}

// A pair of colliders that overlap; a has the lower id.
struct TriggerPair
{
    std::uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool bFirst = false; // the exact test took b's shape first
};

struct PhysicsWorld::State : b2ContactFilter, b2ContactListener
{
    explicit State(PhysicsWorld& world_) : owner(world_), world(b2Vec2(0.0f, -9.81f))
    {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        return owner.LayersCollide(LayerOf(ColliderOf(a)), LayerOf(ColliderOf(b)));
    }

    // One-way ledges: a body below the ledge's top, or rising through it, passes.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        (void)oldManifold;
        b2Fixture* ledge = contact->GetFixtureA();
        b2Fixture* other = contact->GetFixtureB();
        if (!ColliderOf(ledge)->oneWay())
        {
            std::swap(ledge, other);
            if (!ColliderOf(ledge)->oneWay())
            {
                return;
            }
        }
        b2Body* ledgeBody = ledge->GetBody();
        b2Body* otherBody = other->GetBody();
        b2AABB ledgeBox;
        b2AABB otherBox;
        ledge->GetShape()->ComputeAABB(&ledgeBox, ledgeBody->GetTransform(), 0);
        other->GetShape()->ComputeAABB(&otherBox, otherBody->GetTransform(), 0);
        float rise = otherBody->GetLinearVelocity().y - ledgeBody->GetLinearVelocity().y;
        if (otherBox.lowerBound.y < ledgeBox.upperBound.y - kOneWayDepth || rise > kOneWayRise)
        {
            contact->SetEnabled(false);
        }
    }

    std::int32_t AllocateSlot()
    {
        if (!freeSlots.empty())
        {
            std::int32_t slot = freeSlots.back();
            freeSlots.pop_back();
            return slot;
        }
        records.emplace_back();
        return static_cast<std::int32_t>(records.size() - 1);
    }

    PhysicsWorld& owner;
    b2World world;
    b2DynamicTree triggers;
    std::vector<ShapeRecord> records;
    std::vector<std::int32_t> freeSlots;
    std::vector<TriggerPair> current;   // overlapping now, sorted by key
    std::vector<TriggerPair> previous;  // overlapping at the last step
    std::vector<TriggerPair> entered;   // started at the last step, waiting for delivery
    std::vector<SweepEntry> sweep;      // sorted by lo along sweepAxis
    std::vector<SweepEntry> spareSweep; // the sweep being put in order
    std::vector<SweepOrder> order;
    std::vector<SweepOrder> spareOrder;
    // Whether the sweep's list may have to change: a collider was built or taken down since the list was
    // last brought up to date, or the layers meeting triggers (sweepMeets, then) are others now.
    bool sweepStale = true;
    std::uint32_t sweepMeets = 0;
    // The sweep's indices grouped by layer (32 for a collider on no layer, which meets every layer),
    // each group in sweep order: all entries, and the triggers alone. A walk visits only the groups that
    // meet its entry's layer.
    std::vector<std::uint32_t> byLayer;
    std::vector<std::uint32_t> triggersByLayer;
    std::array<std::uint32_t, kSweepGroups + 1> layerStart{};
    std::array<std::uint32_t, kSweepGroups + 1> triggerStart{};
    std::array<std::uint64_t, kSweepGroups> groupMeets{}; // the groups with entries each group meets
    // Triggers moved since the trigger tree last saw them. Only queries that look at triggers need the tree,
    // so moves are put into it when such a query comes (or when the list grows long).
    std::vector<std::int32_t> staleTriggers;

    void SyncTriggerTree()
    {
        for (std::int32_t slot : staleTriggers)
        {
            ShapeRecord& r = records[static_cast<std::size_t>(slot)];
            if (!r.treeStale || r.proxy < 0)
            {
                continue; // gone since, or listed twice
            }
            // The tree widens a moving box ahead of its motion; a jump (a pooled shot placed at its gun) is
            // no motion to predict.
            b2Vec2 displacement = r.xf.p - r.treeAt;
            if (displacement.LengthSquared() > kMaxPredictedMove * kMaxPredictedMove)
            {
                displacement.SetZero();
            }
            triggers.MoveProxy(r.proxy, r.aabb, displacement);
            r.treeAt = r.xf.p;
            r.treeStale = false;
        }
        staleTriggers.clear();
    }
    int sweepAxis = 0;
    // Static solids also sit in a tree of their own, so that ground rays skip every moving body; the
    // solids on physics bodies (a handful) are listed, so that queries skip the statics in Box2D's tree.
    b2DynamicTree statics;
    std::vector<std::int32_t> moving;
    int staticsOnLayer[32] = {};
    int movingOnLayer[32] = {};
    int triggersOnLayer[32] = {};
    std::uint32_t staticLayers = 0;
    std::uint32_t movingLayers = 0;
    std::uint32_t triggerLayers = 0;

    int LayerOf(const Collider* c) const { return records[static_cast<std::size_t>(c->slot())].layer; }
};

namespace
{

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

// An unturned box: four corners on axis-parallel edges, in a frame without rotation.
bool UprightBox(const b2PolygonShape& p, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi)
{
    if (p.m_count != 4 || xf.q.s != 0.0f || xf.q.c != 1.0f)
    {
        return false;
    }
    const b2Vec2* v = p.m_vertices;
    if (v[0].y != v[1].y || v[1].x != v[2].x || v[2].y != v[3].y || v[3].x != v[0].x)
    {
        return false;
    }
    lo = b2Vec2(std::min(v[0].x, v[1].x), std::min(v[0].y, v[2].y)) + xf.p;
    hi = b2Vec2(std::max(v[0].x, v[1].x), std::max(v[0].y, v[2].y)) + xf.p;
    return true;
}

// Two unturned boxes (most triggers and ground pieces) in closed form: the gap between the rectangles
// against their rounding radii, with the same tolerance b2TestOverlap allows. False when either is not
// such a box, and the general test must answer.
bool UprightBoxesOverlap(const b2PolygonShape& a, const b2Transform& xa, const b2PolygonShape& b,
                         const b2Transform& xb, bool& overlap)
{
    b2Vec2 alo, ahi, blo, bhi;
    if (!UprightBox(a, xa, alo, ahi) || !UprightBox(b, xb, blo, bhi))
    {
        return false;
    }
    float dx = std::max(0.0f, std::max(alo.x - bhi.x, blo.x - ahi.x));
    float dy = std::max(0.0f, std::max(alo.y - bhi.y, blo.y - ahi.y));
    float gap = std::sqrt(dx * dx + dy * dy);
    overlap = gap - (a.m_radius + b.m_radius) < 10.0f * b2_epsilon;
    return true;
}

// Exact overlap of two shapes, at least one of them a trigger.
bool ShapesOverlap(const ShapeRecord& a, const ShapeRecord& b)
{
    const b2Shape* sa = a.proxy >= 0 ? a.shape() : a.fixture->GetShape();
    const b2Shape* sb = b.proxy >= 0 ? b.shape() : b.fixture->GetShape();
    const b2Transform& xa = a.proxy >= 0 ? a.xf : a.fixture->GetBody()->GetTransform();
    const b2Transform& xb = b.proxy >= 0 ? b.xf : b.fixture->GetBody()->GetTransform();
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon)
    {
        bool overlap = false;
        if (UprightBoxesOverlap(*static_cast<const b2PolygonShape*>(sa), xa,
                                *static_cast<const b2PolygonShape*>(sb), xb, overlap))
        {
            return overlap;
        }
    }
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle)
    {
        const auto* ca = static_cast<const b2CircleShape*>(sa);
        const auto* cb = static_cast<const b2CircleShape*>(sb);
        b2Vec2 d = b2Mul(xb, cb->m_p) - b2Mul(xa, ca->m_p);
        float r = ca->m_radius + cb->m_radius;
        return b2Dot(d, d) < r * r;
    }
    return b2TestOverlap(sa, 0, sb, 0, xa, xb);
}

std::uint64_t PairKey(const Collider* a, const Collider* b)
{
    return (static_cast<std::uint64_t>(a->id()) << 32) | b->id();
}

// Whether the last step's overlaps (sorted by key) hold the pair, tested with its shapes in the same order
// (the general test may differ in its last bits when they swap).
bool OverlappedBefore(const std::vector<TriggerPair>& previous, std::uint64_t key, bool bFirst)
{
    auto at = std::lower_bound(previous.begin(), previous.end(), key,
                               [](const TriggerPair& p, std::uint64_t k) { return p.key < k; });
    return at != previous.end() && at->key == key && at->bFirst == bFirst;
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
    if (c->m_id == 0)
    {
        c->m_id = m_nextColliderId++;
    }
    c->m_state = Collider::State::Pending;
    c->m_index = static_cast<int>(m_pending.size());
    m_pending.push_back(c);
}

void PhysicsWorld::Unqueue(Collider* c)
{
    auto i = static_cast<std::size_t>(c->m_index);
    m_pending[i] = m_pending.back();
    m_pending[i]->m_index = static_cast<int>(i);
    m_pending.pop_back();
    c->m_index = -1;
}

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
        c->m_state = Collider::State::Built;
        c->m_index = static_cast<int>(m_colliders.size());
        m_colliders.push_back(c);
        BuildCollider(c);
    }
    m_pending.clear();
}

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
        m_pending[i]->m_index = static_cast<int>(i);
    }
}

void PhysicsWorld::BuildCollider(Collider* c)
{
    State& s = *m_state;
    std::int32_t slot = s.AllocateSlot();
    c->m_slot = slot;
    ShapeRecord& r = s.records[static_cast<std::size_t>(slot)];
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
        s.records[static_cast<std::size_t>(s.moving[i])].movingIndex = static_cast<int>(i);
        s.moving.pop_back();
    }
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

void PhysicsWorld::UpdateColliderPose(Collider* c)
{
    State& s = *m_state;
    ShapeRecord& r = s.records[static_cast<std::size_t>(c->m_slot)];
    Transform& t = c->transform();
    if (!(t.lossyScale() == r.scale))
    {
        QueueCollider(c);
        return;
    }
    if (r.proxy >= 0)
    {
        b2Transform frame = FrameOf(t);
        r.xf = frame;
        r.shape()->ComputeAABB(&r.aabb, r.xf, 0);
        ++r.poses;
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
        b2Vec2 displacement = frame.p - r.ownBody->GetPosition();
        r.ownBody->SetTransform(frame.p, frame.q.GetAngle());
        WakeTouching(r.ownBody);
        r.shape()->ComputeAABB(&r.aabb, r.ownBody->GetTransform(), 0);
        ++r.poses;
        s.statics.MoveProxy(r.staticProxy, r.aabb, displacement);
        return;
    }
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
    def.linearVelocity = ToB2(body->m_velocity);
    def.angularVelocity = body->m_angularVelocity * kDegToRad;
    def.gravityScale = body->m_gravityScale;
    def.fixedRotation = body->m_fixedRotation;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(body);
    body->m_body = m_state->world.CreateBody(&def);
    body->EnsureMass();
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
    Walk::Visit(*this, body->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* body)
{
    if (body->m_body == nullptr)
    {
        return;
    }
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
        if (!b->IsAwake())
        {
            continue;
        }
        Vec2 p = FromB2(b->GetPosition());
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

    FindTriggerContacts();
}

// Overlaps of every trigger with the colliders whose layers meet a trigger's: sweep and prune along the
// axis on which the colliders spread the most (stages scroll sideways or upward), then exact shape
// tests. The sweep list lives from step to step: colliders move little between steps, so an insertion
// sort puts it back in order in about one pass. Solids on layers that no trigger meets are left out.
void PhysicsWorld::FindTriggerContacts()
{
    State& s = *m_state;
    s.current.clear();
    if (s.staleTriggers.size() > 2 * s.records.size() + 64)
    {
        s.SyncTriggerTree(); // no query has looked at triggers for a long while
    }
    if (s.triggerLayers == 0)
    {
        for (SweepEntry& e : s.sweep)
        {
            ShapeRecord& r = s.records[static_cast<std::size_t>(e.slot)];
            if (r.id == e.id)
            {
                r.inSweep = false;
            }
        }
        s.sweep.clear();
        s.sweepStale = true;
        s.previous.clear();
        s.entered.clear();
        return;
    }
    std::uint32_t meetTriggers = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((s.triggerLayers & (1u << layer)) != 0)
        {
            meetTriggers |= m_layerMasks[layer];
        }
    }
    ListSweep(meetTriggers);
    if (s.sweep.empty())
    {
        s.previous.clear();
        s.entered.clear();
        return;
    }
    SortSweep(MeasureSweep());
    GroupSweep();
    FindEntered(WalkSweep());
}

// Brings the sweep's list up to date after colliders came or went: drops what left (or no longer meets a
// trigger), then adds what came.
void PhysicsWorld::ListSweep(std::uint32_t meetTriggers)
{
    State& s = *m_state;
    if (!s.sweepStale && meetTriggers == s.sweepMeets)
    {
        return;
    }
    auto wanted = [&](const ShapeRecord& r)
    { return r.proxy >= 0 || r.layer < 0 || r.layer >= 32 || (meetTriggers & (1u << r.layer)) != 0; };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.sweep.size(); ++i)
    {
        SweepEntry e = s.sweep[i];
        ShapeRecord& r = s.records[static_cast<std::size_t>(e.slot)];
        if (r.id != e.id || !r.inSweep)
        {
            continue;
        }
        if (!wanted(r))
        {
            r.inSweep = false;
            continue;
        }
        s.sweep[kept++] = e;
    }
    s.sweep.resize(kept);
    for (Collider* c : m_colliders)
    {
        ShapeRecord& r = s.records[static_cast<std::size_t>(c->m_slot)];
        if (!r.inSweep && wanted(r))
        {
            r.inSweep = true;
            SweepEntry e;
            e.slot = c->m_slot;
            e.id = c->id();
            s.sweep.push_back(e);
        }
    }
    s.sweepStale = false;
    s.sweepMeets = meetTriggers;
}

// Reads every entry's box, layer and whether it stood still since the last step; returns the axis on which
// the boxes spread the most, with each entry's low edge on it.
int PhysicsWorld::MeasureSweep()
{
    State& s = *m_state;
    float sum[2] = {0.0f, 0.0f};
    float sumSq[2] = {0.0f, 0.0f};
    for (SweepEntry& e : s.sweep)
    {
        const ShapeRecord& r = s.records[static_cast<std::size_t>(e.slot)];
        // A static's fixture has the box worked out for the static tree: the same shape at the same
        // transform (it moves only by SetTransform, which synchronizes it at once).
        e.box = r.proxy >= 0 || r.staticProxy >= 0 ? r.aabb : r.fixture->GetAABB(0);
        e.layer = r.layer;
        e.trigger = r.proxy >= 0;
        if (r.movingIndex >= 0)
        {
            const b2Transform& x = r.fixture->GetBody()->GetTransform();
            e.still = e.listed && SameBits(x, e.at);
            e.at = x;
        }
        else
        {
            e.still = e.listed && r.poses == e.poses;
            e.poses = r.poses;
        }
        e.listed = true;
        for (int axis = 0; axis < 2; ++axis)
        {
            float center = 0.5f * ((&e.box.lowerBound.x)[axis] + (&e.box.upperBound.x)[axis]);
            sum[axis] += center;
            sumSq[axis] += center * center;
        }
    }
    auto n = static_cast<float>(s.sweep.size());
    float spreadX = sumSq[0] - sum[0] * sum[0] / n;
    float spreadY = sumSq[1] - sum[1] * sum[1] / n;
    int axis = spreadX >= spreadY ? 0 : 1;
    for (SweepEntry& e : s.sweep)
    {
        e.lo = axis == 0 ? e.box.lowerBound.x : e.box.lowerBound.y;
    }
    return axis;
}

// Puts the sweep in order along the axis.
void PhysicsWorld::SortSweep(int axis)
{
    State& s = *m_state;
    // The order is (lo, id), compared as one number per entry. Insertion sort while the list is nearly in
    // order; a crowd of fast shots (or many new entries at the end) would make it quadratic, so past a
    // budget of moves the keys are sorted outright. Keys are unique (ids are): both give the same order.
    const std::size_t count = s.sweep.size();
    s.order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        s.order[i] = {SweepKey(s.sweep[i]), static_cast<std::uint32_t>(i)};
    }
    bool sorted = axis == s.sweepAxis;
    bool moved = !sorted;
    s.sweepAxis = axis;
    const std::size_t moveBudget = 4 * count + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; sorted && i < count; ++i)
    {
        if (s.order[i - 1].key < s.order[i].key)
        {
            continue;
        }
        SweepOrder o = s.order[i];
        std::size_t k = i;
        for (; k > 0 && o.key < s.order[k - 1].key; --k)
        {
            s.order[k] = s.order[k - 1];
        }
        s.order[k] = o;
        moves += i - k;
        moved = true;
        sorted = moves <= moveBudget;
    }
    if (!sorted)
    {
        RadixSort(s.order, s.spareOrder);
    }
    if (moved)
    {
        s.spareSweep.resize(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            s.spareSweep[i] = s.sweep[s.order[i].entry];
        }
        std::swap(s.sweep, s.spareSweep);
    }
}

// Groups the sweep by layer (a counting sort, so each group keeps sweep order), and notes the groups each
// group meets.
void PhysicsWorld::GroupSweep()
{
    State& s = *m_state;
    const std::size_t count = s.sweep.size();
    s.layerStart.fill(0);
    s.triggerStart.fill(0);
    for (const SweepEntry& e : s.sweep)
    {
        s.layerStart[static_cast<std::size_t>(SweepGroup(e.layer)) + 1] += 1;
        s.triggerStart[static_cast<std::size_t>(SweepGroup(e.layer)) + 1] += e.trigger ? 1 : 0;
    }
    for (std::size_t g = 1; g <= kSweepGroups; ++g)
    {
        s.layerStart[g] += s.layerStart[g - 1];
        s.triggerStart[g] += s.triggerStart[g - 1];
    }
    s.byLayer.resize(count);
    s.triggersByLayer.resize(s.triggerStart[kSweepGroups]);
    std::array<std::uint32_t, kSweepGroups> place{};
    std::array<std::uint32_t, kSweepGroups> placeTrigger{};
    for (std::size_t g = 0; g < kSweepGroups; ++g)
    {
        place[g] = s.layerStart[g];
        placeTrigger[g] = s.triggerStart[g];
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto g = static_cast<std::size_t>(SweepGroup(s.sweep[i].layer));
        s.byLayer[place[g]++] = static_cast<std::uint32_t>(i);
        if (s.sweep[i].trigger)
        {
            s.triggersByLayer[placeTrigger[g]++] = static_cast<std::uint32_t>(i);
        }
    }
    // The groups each group meets, of those that have entries: the layers its mask names, and no layer.
    std::uint64_t filled = 0;
    for (std::size_t g = 0; g < kSweepGroups; ++g)
    {
        filled |= s.layerStart[g + 1] != s.layerStart[g] ? std::uint64_t{1} << g : 0;
    }
    for (std::size_t g = 0; g < 32; ++g)
    {
        s.groupMeets[g] = (static_cast<std::uint64_t>(m_layerMasks[g]) | (std::uint64_t{1} << 32)) & filled;
    }
    s.groupMeets[32] = filled;
}

// Finds the overlapping pairs into current; returns how many of them the last step found too.
std::size_t PhysicsWorld::WalkSweep()
{
    State& s = *m_state;
    // Each entry walks, in every group it meets, the entries after it in sweep order while they start
    // within its box along the axis: a trigger all of them, a solid (which meets only triggers) the
    // triggers. Cursors keep each group's first entry after the walking one, as the walker moves on.
    std::array<std::uint32_t, kSweepGroups> cursor{};
    std::array<std::uint32_t, kSweepGroups> triggerCursor{};
    for (std::size_t g = 0; g < kSweepGroups; ++g)
    {
        cursor[g] = s.layerStart[g];
        triggerCursor[g] = s.triggerStart[g];
    }
    std::size_t kept = 0; // overlaps found that the last step found too
    const std::size_t count = s.sweep.size();
    const int axis = s.sweepAxis;
    for (std::size_t i = 0; i < count; ++i)
    {
        const SweepEntry& a = s.sweep[i];
        float hi = axis == 0 ? a.box.upperBound.x : a.box.upperBound.y;
        float lo2 = axis == 0 ? a.box.lowerBound.y : a.box.lowerBound.x;
        float hi2 = axis == 0 ? a.box.upperBound.y : a.box.upperBound.x;
        const std::vector<std::uint32_t>& members = a.trigger ? s.byLayer : s.triggersByLayer;
        const auto& starts = a.trigger ? s.layerStart : s.triggerStart;
        auto& cursors = a.trigger ? cursor : triggerCursor;
        for (std::uint64_t m = s.groupMeets[static_cast<std::size_t>(SweepGroup(a.layer))]; m != 0;
             m &= m - 1)
        {
            const auto g = static_cast<std::size_t>(std::countr_zero(m));
            std::uint32_t k = cursors[g];
            while (k < starts[g + 1] && members[k] <= i)
            {
                k += 1;
            }
            cursors[g] = k;
            for (; k < starts[g + 1] && s.sweep[members[k]].lo <= hi; ++k)
            {
                const SweepEntry& b = s.sweep[members[k]];
                float blo2 = axis == 0 ? b.box.lowerBound.y : b.box.lowerBound.x;
                float bhi2 = axis == 0 ? b.box.upperBound.y : b.box.upperBound.x;
                if (blo2 > hi2 || bhi2 < lo2)
                {
                    continue;
                }
                const ShapeRecord& ra = s.records[static_cast<std::size_t>(a.slot)];
                const ShapeRecord& rb = s.records[static_cast<std::size_t>(b.slot)];
                const bool sameOwner = ra.owner == rb.owner || (ra.body != nullptr && ra.body == rb.body);
                if (sameOwner)
                {
                    continue;
                }
                Collider* ca = ra.collider;
                Collider* cb = rb.collider;
                const bool bFirst = cb->id() < ca->id();
                if (bFirst)
                {
                    std::swap(ca, cb);
                }
                const std::uint64_t key = PairKey(ca, cb);
                const bool held = OverlappedBefore(s.previous, key, bFirst);
                if (!(held && a.still && b.still) && !ShapesOverlap(ra, rb))
                {
                    continue;
                }
                s.current.push_back({key, ca, cb, bFirst});
                kept += held ? 1 : 0;
            }
        }
    }

    return kept;
}

// Sorts current by key and lists the pairs the last step did not have as entered; current becomes the
// last step's list.
void PhysicsWorld::FindEntered(std::size_t kept)
{
    State& s = *m_state;
    if (kept == s.previous.size() && kept == s.current.size())
    {
        s.entered.clear(); // the same overlaps as at the last step, already in order there
        return;
    }
    std::sort(s.current.begin(), s.current.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    // Every pair is met once in the sweep, so keys are unique. Pairs not overlapping at the last
    // step have started now.
    s.entered.clear();
    std::size_t j = 0;
    for (const TriggerPair& p : s.current)
    {
        while (j < s.previous.size() && s.previous[j].key < p.key)
        {
            ++j;
        }
        if (j < s.previous.size() && s.previous[j].key == p.key)
        {
            continue;
        }
        s.entered.push_back(p);
    }
    std::swap(s.current, s.previous);
}

void PhysicsWorld::DeliverContacts()
{
    State& s = *m_state;
    if (s.entered.empty())
    {
        return;
    }
    // Hooks may deactivate, recycle or destroy either side: removing a collider clears its
    // entries in this list, and every call checks its entry again.
    auto live = [&](std::size_t i)
    {
        const TriggerPair& p = s.entered[i];
        return p.a != nullptr && p.b != nullptr && !p.a->gameObject()->IsDestroyed() &&
               !p.b->gameObject()->IsDestroyed();
    };
    auto deliverTo = [&](std::size_t i, GameObject* o, bool sideA)
    {
        for (std::size_t k = 0; k < o->components().size(); ++k)
        {
            if (!live(i))
            {
                return;
            }
            auto* b = dynamic_cast<Behaviour*>(o->components()[k].get());
            if (b == nullptr || !b->isActiveAndEnabled())
            {
                continue;
            }
            const TriggerPair& p = s.entered[i];
            b->OnTriggerEnter(sideA ? *p.b : *p.a);
        }
    };
    auto deliverSide = [&](std::size_t i, bool sideA)
    {
        if (!live(i))
        {
            return;
        }
        Collider* self = sideA ? s.entered[i].a : s.entered[i].b;
        GameObject* own = self->gameObject();
        Rigidbody* body = self->attachedRigidbody();
        GameObject* bodyObject = body != nullptr ? body->gameObject() : nullptr;
        deliverTo(i, own, sideA);
        if (bodyObject != nullptr && bodyObject != own)
        {
            deliverTo(i, bodyObject, sideA);
        }
    };
    for (std::size_t i = 0; i < s.entered.size(); ++i)
    {
        deliverSide(i, true);
        deliverSide(i, false);
    }
    s.entered.clear();
}

// ---- Queries ----------------------------------------------------------------------

namespace
{

// Calls f(collider, shape, transform) for every collider of a tree (the statics' or the triggers') whose
// box overlaps aabb.
template <class F> struct CandidateVisitor
{
    const b2DynamicTree* tree = nullptr;
    const std::vector<ShapeRecord>* records = nullptr;
    std::uint32_t mask = 0;
    b2AABB aabb;
    bool statics = false;
    F* f = nullptr;

    bool QueryCallback(std::int32_t proxyId)
    {
        auto slot = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(tree->GetUserData(proxyId)));
        const ShapeRecord& r = (*records)[slot];
        if ((LayerBit(r.layer) & mask) == 0 || !b2TestOverlap(r.aabb, aabb))
        {
            return true;
        }
        (*f)(r.collider, r.shape(), statics ? r.ownBody->GetTransform() : r.xf);
        return true;
    }
};

bool Nearer(const RaycastHit& a, const RaycastHit& b)
{
    if (a.distance != b.distance)
    {
        return a.distance < b.distance;
    }
    return a.collider->id() < b.collider->id();
}

} // namespace

template <class F>
static void VisitCandidates(PhysicsWorld::State& s, bool triggers, std::uint32_t mask, const b2AABB& aabb,
                            F& f)
{
    CandidateVisitor<F> v;
    v.records = &s.records;
    v.mask = mask;
    v.aabb = aabb;
    v.f = &f;
    if ((mask & s.staticLayers) != 0)
    {
        v.statics = true;
        v.tree = &s.statics;
        s.statics.Query(&v, aabb);
    }
    // The solids on bodies: a short list, where Box2D's tree would also walk every static.
    if ((mask & s.movingLayers) != 0)
    {
        for (std::int32_t slot : s.moving)
        {
            const ShapeRecord& r = s.records[static_cast<std::size_t>(slot)];
            if ((LayerBit(r.layer) & mask) != 0 && b2TestOverlap(r.fixture->GetAABB(0), aabb))
            {
                f(r.collider, r.fixture->GetShape(), r.fixture->GetBody()->GetTransform());
            }
        }
    }
    if (triggers && (mask & s.triggerLayers) != 0)
    {
        s.SyncTriggerTree();
        v.statics = false;
        v.tree = &s.triggers;
        s.triggers.Query(&v, aabb);
    }
}

namespace
{

// Tests one shape against the ray; reports hits at distance 0 for rays starting inside.
struct RayTester
{
    b2RayCastInput input;
    Vec2 origin;
    Vec2 direction;
    float distance = 0.0f;

    bool Test(Collider* c, const b2Shape* shape, const b2Transform& xf, RaycastHit& hit) const
    {
        if (shape->TestPoint(xf, input.p1))
        {
            hit = {c, origin, 0.0f, -direction};
            return true;
        }
        if (distance <= 0.0f)
        {
            return false;
        }
        b2RayCastOutput out;
        if (!shape->RayCast(&out, input, xf, 0))
        {
            return false;
        }
        float d = out.fraction * distance;
        hit = {c, origin + direction * d, d, FromB2(out.normal)};
        return true;
    }
};

RayTester MakeRay(Vec2 origin, Vec2 direction, float distance, b2AABB& aabb)
{
    RayTester ray;
    ray.origin = origin;
    ray.direction = direction.Normalized();
    ray.distance = ray.direction == Vec2{} ? 0.0f : Clamp(distance, 0.0f, kMaxQueryDistance);
    Vec2 end = origin + ray.direction * ray.distance;
    ray.input.p1 = ToB2(origin);
    ray.input.p2 = ToB2(end);
    ray.input.maxFraction = 1.0f;
    aabb.lowerBound = b2Min(ray.input.p1, ray.input.p2);
    aabb.upperBound = b2Max(ray.input.p1, ray.input.p2);
    return ray;
}

} // namespace

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask)
{
    FlushPending();
    b2AABB aabb;
    RayTester ray = MakeRay(origin, direction, distance, aabb);
    RaycastHit best;
    auto visit = [&](Collider* c, const b2Shape* shape, const b2Transform& xf)
    {
        RaycastHit hit;
        if (ray.Test(c, shape, xf, hit) && (best.collider == nullptr || Nearer(hit, best)))
        {
            best = hit;
        }
    };
    VisitCandidates(*m_state, m_queriesHitTriggers, layerMask, aabb, visit);
    return best;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                             std::vector<RaycastHit>& out)
{
    out.clear();
    FlushPending();
    b2AABB aabb;
    RayTester ray = MakeRay(origin, direction, distance, aabb);
    auto visit = [&](Collider* c, const b2Shape* shape, const b2Transform& xf)
    {
        RaycastHit hit;
        if (ray.Test(c, shape, xf, hit))
        {
            out.push_back(hit);
        }
    };
    VisitCandidates(*m_state, m_queriesHitTriggers, layerMask, aabb, visit);
    std::sort(out.begin(), out.end(), Nearer);
    return static_cast<int>(out.size());
}

RaycastHit PhysicsWorld::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                                 std::uint32_t layerMask)
{
    FlushPending();
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    box.m_radius = 0.0f;
    b2Transform start(ToB2(center), b2Rot(angle * kDegToRad));
    Vec2 dir = direction.Normalized();
    float reach = dir == Vec2{} ? 0.0f : Clamp(distance, 0.0f, kMaxQueryDistance);
    b2Vec2 translation = ToB2(dir * reach);

    b2AABB aabb;
    box.ComputeAABB(&aabb, start, 0);
    b2AABB endBox = aabb;
    endBox.lowerBound += translation;
    endBox.upperBound += translation;
    aabb.Combine(endBox);

    RaycastHit best;
    auto visit = [&](Collider* c, const b2Shape* shape, const b2Transform& xf)
    {
        RaycastHit hit;
        if (b2TestOverlap(&box, 0, shape, 0, start, xf))
        {
            hit = {c, center, 0.0f, -dir};
        }
        else
        {
            if (reach <= 0.0f)
            {
                return;
            }
            b2ShapeCastInput input;
            input.proxyA.Set(shape, 0);
            input.proxyB.Set(&box, 0);
            input.transformA = xf;
            input.transformB = start;
            input.translationB = translation;
            b2ShapeCastOutput output;
            if (!b2ShapeCast(&output, &input) || output.lambda > 1.0f)
            {
                return;
            }
            Vec2 normal = FromB2(output.normal);
            if (Dot(normal, dir) > 0.0f)
            {
                normal = -normal;
            }
            hit = {c, FromB2(output.point), output.lambda * reach, normal};
        }
        if (best.collider == nullptr || Nearer(hit, best))
        {
            best = hit;
        }
    };
    VisitCandidates(*m_state, m_queriesHitTriggers, layerMask, aabb, visit);
    return best;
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
    return 0.0f;
}
#endif
