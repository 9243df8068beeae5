#pragma once

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf
{

class World;
class Rigidbody;

// Every layer, for queries that test all colliders.
constexpr std::uint32_t kAllLayers = 0xffffffffu;

// What a query found. collider is nullptr when nothing was hit.
struct RaycastHit
{
    Collider* collider = nullptr;
    Vec2 point;
    float distance = 0.0f;
    Vec2 normal;

    explicit operator bool() const { return collider != nullptr; }
};

// 2D physics on Box2D: solid bodies, trigger overlaps and queries.
//
// Solid colliders live in a Box2D world; trigger colliders do not (two transform-moved bodies make
// no Box2D contact, and hundreds of sensors slow the step and every ray cast). Triggers sit in a
// tree of their own and are tested against each other and against the solid fixtures once per step.
// Queries (ray casts, box casts) see solid and trigger colliders alike, filtered by the layer mask.
class PhysicsWorld
{
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the solid bodies by dt, writes their motion back to the transforms and finds
    // the trigger overlaps that started. World::Step calls it only when dt > 0.
    void Step(float dt);
    // Runs the trigger-contact hooks found by the last step, one pair at a time in a stable order.
    void DeliverContacts();

    Vec2 gravity() const { return m_gravity; }
    void SetGravity(Vec2 gravity);

    // Collision matrix: whether colliders on two layers (0..31) collide and make trigger contacts.
    // Every pair collides at first.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Whether ray casts and box casts report trigger colliders (on by default).
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

    // The nearest collider on the ray from origin along direction, up to distance. A ray that
    // starts inside a collider hits it at distance 0 (point = origin, normal = -direction).
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask);
    // Every collider on the ray, nearest first, into out (cleared first). Returns the count.
    int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                   std::vector<RaycastHit>& out);
    // Sweeps a box (size, rotated by angle degrees) from center along direction up to distance; the
    // nearest hit. A zero direction or distance is an overlap test at the start (distance 0, point =
    // center). A box that starts overlapping a collider hits it at distance 0.
    RaycastHit BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                       std::uint32_t layerMask);

    // Sizes the world's lists for that many colliders and bodies in play at once, so that building and
    // moving them allocates nothing (the Box2D world keeps its own block allocator).
    void Reserve(std::size_t colliders, std::size_t bodies);

    // Every collider currently in the world (enabled, on an active object), with its shape in
    // world space: the designers' debug view.
    template <class F> void ForEachCollider(F&& callback)
    {
        FlushPending();
        for (Collider* c : m_colliders)
        {
            callback(*c, c->worldShape());
        }
    }
    int colliderCount() const { return static_cast<int>(m_colliders.size()); }
    int bodyCount() const { return static_cast<int>(m_bodies.size()); }

    // Time spent inside Box2D's own step while timing is on (benches: what the library itself costs of
    // the frames). Off by default, so that a step reads no clock.
    void SetTimingSolver(bool on) { m_timingSolver = on; }
    double solverSeconds() const { return m_solverSeconds; }

    // Builds the colliders enabled since the last step or query; steps and queries call it.
    void FlushPending();
    // The end of a step whose next step runs physics: when a great many colliders wait (a stage came
    // into play), builds the first half of them now, in the order FlushPending would, so that their cost
    // is shared between the step that enabled them and the next. Nothing runs in between, so the world is
    // the same as if the next step had built them all.
    void BuildAhead();

    struct State; // Box2D and trigger-tree internals (Physics.cpp)

private:
    friend class Collider;
    friend class Rigidbody;

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void Unbuild(Collider* collider);
    void ForgetContacts(Collider* collider);
    void QueueCollider(Collider* collider);
    void Unqueue(Collider* collider);
    void BuildCollider(Collider* collider);
    void DestroyShape(Collider* collider);
    void UpdateColliderPose(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void FindTriggerContacts();
    void ListSweep(std::uint32_t meetTriggers);
    int MeasureSweep();
    void SortSweep(int axis);
    void GroupSweep();
    std::size_t WalkSweep();
    void FindEntered(std::size_t kept);
    void RefilterAll();

    World& m_world;
    std::unique_ptr<State> m_state;
    std::vector<Collider*> m_colliders; // in the world, built
    std::vector<Collider*> m_pending;   // enabled, waiting to be built
    std::vector<Rigidbody*> m_bodies;
    std::uint32_t m_layerMasks[32];
    Vec2 m_gravity = {0.0f, -9.81f};
    std::uint32_t m_nextColliderId = 1;
    bool m_queriesHitTriggers = true;
    bool m_syncing = false; // writing body motion back to transforms
    bool m_timingSolver = false;
    double m_solverSeconds = 0.0;
};

} // namespace pf
