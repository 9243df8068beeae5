#pragma once

// The Box2D side of the physics world, shared by Physics.cpp, TriggerSweep.cpp and Queries.cpp; not for
// game code.

#ifndef EF_PLATFORM_INTERNAL
#error "PhysicsState.h is internal to the engine layer"
#endif

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pf
{

// A body whose lowest point is deeper than this below a one-way ledge's top is passing through it.
inline constexpr float kOneWayDepth = 5.0f * b2_linearSlop;
// A body rising faster than this relative to a one-way ledge passes up through it.
inline constexpr float kOneWayRise = 0.1f;
inline constexpr std::size_t kSweepGroups = 33; // the trigger sweep's groups: the 32 layers, and no layer
// The farthest a trigger moves between two updates of the trigger tree that the tree still takes for motion.
inline constexpr float kMaxPredictedMove = 1.0f;

inline b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

inline b2Transform FrameOf(const Transform& t)
{
    Vec2 p = t.position();
    return b2Transform(ToB2(p), b2Rot(t.eulerZ() * kDegToRad));
}

inline bool SameFrame(const b2Transform& a, const b2Transform& b)
{
    constexpr float eps = 1e-6f;
    return std::fabs(a.p.x - b.p.x) < eps && std::fabs(a.p.y - b.p.y) < eps &&
           std::fabs(a.q.s - b.q.s) < eps && std::fabs(a.q.c - b.q.c) < eps;
}

// The same frame to the bit (a frame that only looks the same may give another overlap).
inline bool SameBits(const b2Transform& a, const b2Transform& b)
{
    return std::memcmp(&a, &b, sizeof(b2Transform)) == 0;
}

inline Collider* ColliderOf(b2Fixture* f)
{
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

inline std::uint32_t LayerBit(int layer)
{
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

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

struct SweepOrder
{
    std::uint64_t key = 0;
    std::uint32_t entry = 0; // index into the sweep before sorting
};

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

} // namespace pf
