// The physics stress scene: 40 static ground boxes, 100 dynamic circles, 300 bullets flying at
// constant velocity and 1,000 short ground rays a frame, through the engine and through a bare
// Box2D world holding the same bodies (bullets as weightless sensors) doing the same work: the same contacts
// and the same ray hits each frame, which the counters show side by side.
#include "AllocCounter.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{

// Each box is 2 wide, so 40 of them exactly fill the 80 units from -kHalfWidth to kHalfWidth;
// change the count and the half width together.
constexpr int kGroundBoxes = 40;
constexpr int kBodies = 100;
constexpr int kBullets = 300;
constexpr int kRays = 1000;
constexpr float kHalfWidth = 40.0f;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kGroundLayer = 8;
constexpr int kBodyLayer = 9;
constexpr int kBulletLayer = 10;

// Fixed pseudo-random numbers, the same for both worlds.
struct Lcg
{
    std::uint32_t state = 12345;
    float Next(float lo, float hi)
    {
        // Unsigned arithmetic wraps modulo 2^32. Shifting out the low 8 bits leaves 24, which a
        // float holds exactly, and dividing by 16777216 (2^24) gives a share from 0 to just under
        // 1 to scale into lo..hi.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// The starting positions and speeds, drawn once and shared by both scenes, which keep a reference
// to it: it must outlive them. bullets and bulletVelocities run in parallel by index.
struct Layout
{
    std::vector<pf::Vec2> bodies;
    std::vector<pf::Vec2> bullets;
    std::vector<pf::Vec2> bulletVelocities;
    std::vector<pf::Vec2> rays;

    Layout()
    {
        Lcg rng;
        for (int i = 0; i < kBodies; ++i)
        {
            // Braces evaluate left to right, so x is drawn before y; adding or reordering a draw
            // changes everything after it.
            bodies.push_back({rng.Next(-kHalfWidth + 1.0f, kHalfWidth - 1.0f), rng.Next(1.0f, 6.0f)});
        }
        for (int i = 0; i < kBullets; ++i)
        {
            // Bullets with a centre below 0.6 (ground top 0.5 plus radius 0.1) overlap the ground
            // and meet a new box every 2 units, which keeps contacts coming.
            bullets.push_back({rng.Next(-kHalfWidth, kHalfWidth), rng.Next(0.3f, 4.0f)});
            float speed = rng.Next(6.0f, 10.0f);
            bulletVelocities.push_back({i % 2 == 0 ? speed : -speed, 0.0f});
        }
        for (int i = 0; i < kRays; ++i)
        {
            // Rays reach 0.1 down and the ground's top is at 0.5: one from 0.55 ends at 0.45 and
            // hits, one from 0.63 ends at 0.53 and misses, so both outcomes occur.
            rays.push_back({rng.Next(-kHalfWidth, kHalfWidth), rng.Next(0.52f, 0.65f)});
        }
    }
};

// Brings x back in on the other side once it has left the field: 40.1 becomes -39.9. One
// correction is enough because a bullet moves at most 10/60, about 0.17, a frame.
float Wrap(float x)
{
    if (x > kHalfWidth)
    {
        return x - 2.0f * kHalfWidth;
    }
    if (x < -kHalfWidth)
    {
        return x + 2.0f * kHalfWidth;
    }
    return x;
}

// Counts the contacts a bullet receives, as a target's hook would look at them.
class HitCounter : public pf::Behaviour
{
public:
    // Shared by every HitCounter, so a measurement has to reset it or take a difference.
    static inline std::int64_t hits = 0;
    void OnTriggerEnter(pf::Collider& other) override
    {
        (void)other;
        hits += 1;
    }
};

// The stress scene in the engine: bullets are transform-moved triggers.
class EngineScene
{
public:
    explicit EngineScene(const Layout& layout) : m_layout(layout)
    {
        pf::Scene& scene = m_world.scene();
        for (int i = 0; i < kGroundBoxes; ++i)
        {
            pf::GameObject* o = scene.Create("ground");
            o->SetLayer(kGroundLayer);
            o->transform().SetPosition({-kHalfWidth + 1.0f + 2.0f * static_cast<float>(i), 0.0f});
            o->AddComponent<pf::BoxCollider>(pf::Vec2{2.0f, 1.0f});
        }
        for (pf::Vec2 p : layout.bodies)
        {
            pf::GameObject* o = scene.Create("body");
            o->SetLayer(kBodyLayer);
            o->transform().SetPosition(p);
            o->AddComponent<pf::Rigidbody>();
            o->AddComponent<pf::CircleCollider>(0.25f);
        }
        for (pf::Vec2 p : layout.bullets)
        {
            pf::GameObject* o = scene.Create("bullet");
            o->SetLayer(kBulletLayer);
            o->transform().SetPosition(p);
            o->AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
            o->AddComponent<HitCounter>();
            // Kept in layout order, since Frame looks up each velocity by the same index.
            m_bullets.push_back(o);
        }
    }

    void Frame()
    {
        for (std::size_t i = 0; i < m_bullets.size(); ++i)
        {
            pf::Transform& t = m_bullets[i]->transform();
            // Bullets have no Rigidbody, so their velocity is applied here by hand: a speed of 6
            // moves one 0.1 a frame.
            pf::Vec2 p = t.position() + m_layout.bulletVelocities[i] * kDt;
            t.SetPosition({Wrap(p.x), p.y});
        }
        pf::PhysicsWorld& physics = m_world.physics();
        physics.Step(kDt);
        physics.DeliverContacts();
        for (pf::Vec2 origin : m_layout.rays)
        {
            if (physics.Raycast(origin, {0.0f, -1.0f}, 0.1f, 1u << kGroundLayer))
            {
                rayHits += 1;
            }
        }
    }

    std::int64_t rayHits = 0;

private:
    const Layout& m_layout;
    pf::World m_world;
    std::vector<pf::GameObject*> m_bullets;
};

// The same scene in bare Box2D: bullets are weightless sensors moved by their velocity.
class BareScene : public b2ContactListener
{
public:
    // Category bits, each a separate power of two so that they can be tested with &. The mask
    // stays at Box2D's default, so every kind may touch every other.
    static constexpr std::uint16_t kGround = 1;
    static constexpr std::uint16_t kBody = 2;
    static constexpr std::uint16_t kBullet = 4;

    explicit BareScene(const Layout& layout) : m_layout(layout), m_world(b2Vec2(0.0f, -9.81f))
    {
        m_world.SetContactListener(this);
        for (int i = 0; i < kGroundBoxes; ++i)
        {
            b2BodyDef def;
            def.position.Set(-kHalfWidth + 1.0f + 2.0f * static_cast<float>(i), 0.0f);
            b2Body* b = m_world.CreateBody(&def);
            b2PolygonShape box;
            // SetAsBox takes half extents: 1 by 0.5 gives the same 2 by 1 box the engine scene
            // asks for. CreateFixture copies the shape, so the local one may go out of scope.
            box.SetAsBox(1.0f, 0.5f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter.categoryBits = kGround;
            b->CreateFixture(&fd);
        }
        for (pf::Vec2 p : layout.bodies)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.fixedRotation = true;
            b2Body* b = m_world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.25f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.friction = 0.4f;
            fd.filter.categoryBits = kBody;
            b->CreateFixture(&fd);
        }
        for (std::size_t i = 0; i < layout.bullets.size(); ++i)
        {
            // Dynamic without gravity: Box2D makes no contacts between kinematic and static bodies, and the
            // engine's triggers meet the ground too.
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0.0f;
            def.position.Set(layout.bullets[i].x, layout.bullets[i].y);
            def.linearVelocity.Set(layout.bulletVelocities[i].x, layout.bulletVelocities[i].y);
            b2Body* b = m_world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.1f;
            b2FixtureDef fd;
            fd.shape = &circle;
            // A sensor reports contacts but gets no push from them, so with no gravity the bullet
            // keeps its velocity.
            fd.isSensor = true;
            fd.filter.categoryBits = kBullet;
            b->CreateFixture(&fd);
            m_bullets.push_back(b);
        }
    }

    // One per bullet in the pair, as the engine calls the hook of each bullet's behaviour.
    void BeginContact(b2Contact* contact) override
    {
        // A bullet on the ground adds 1, two bullets meeting add 2, a body on the ground adds 0.
        contacts += (contact->GetFixtureA()->GetFilterData().categoryBits == kBullet) ? 1 : 0;
        contacts += (contact->GetFixtureB()->GetFilterData().categoryBits == kBullet) ? 1 : 0;
    }

    // Nearest ground fixture on the ray.
    struct GroundRay : b2RayCastCallback
    {
        bool hit = false;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override
        {
            (void)point;
            (void)normal;
            if ((fixture->GetFilterData().categoryBits & kGround) == 0)
            {
                // -1 tells Box2D to ignore this fixture and carry on along the ray.
                return -1.0f;
            }
            hit = true;
            // Returning the fraction cuts the ray off at this point, so only nearer fixtures can
            // still be reported.
            return fraction;
        }
    };

    void Frame()
    {
        for (b2Body* b : m_bullets)
        {
            b2Vec2 p = b->GetPosition();
            // Only bullets past the edge are moved, as SetTransform also updates the broad-phase.
            // It must stay outside Step, during which the world is locked. The velocity is
            // untouched.
            if (p.x > kHalfWidth || p.x < -kHalfWidth)
            {
                b->SetTransform(b2Vec2(Wrap(p.x), p.y), 0.0f);
            }
        }
        m_world.Step(kDt, 8, 3);
        for (pf::Vec2 origin : m_layout.rays)
        {
            GroundRay ray;
            m_world.RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(origin.x, origin.y - 0.1f));
            if (ray.hit)
            {
                rayHits += 1;
            }
        }
    }

    std::int64_t contacts = 0;
    std::int64_t rayHits = 0;

private:
    const Layout& m_layout;
    b2World m_world;
    std::vector<b2Body*> m_bullets;
};

using Clock = std::chrono::steady_clock;

// Both worlds in one run, frame by frame, each timed on its own.
void BM_PhysicsStress(benchmark::State& state)
{
    // Declared before the scenes, which hold references to it, so that it is destroyed after them.
    Layout layout;
    EngineScene engine(layout);
    BareScene bare(layout);
    for (int i = 0; i < 240; ++i) // settle the bodies, grow every buffer
    {
        engine.Frame();
        bare.Frame();
    }
    double engineSeconds = 0.0;
    double bareSeconds = 0.0;
    std::size_t engineAllocations = 0;
    std::int64_t frames = 0;
    // Leaves the warm-up out: hits restarts from 0, while the other totals are noted here and
    // subtracted at the end.
    HitCounter::hits = 0;
    std::int64_t engineRayHits = engine.rayHits;
    std::int64_t bareRayHits = bare.rayHits;
    std::int64_t bareContacts = bare.contacts;
    for (auto _ : state)
    {
        // AllocationCount covers the whole program, so it is read just around the engine's frame
        // to leave out the bare scene's allocations; both reads fall outside t0 to t1.
        std::size_t before = bench::AllocationCount();
        auto t0 = Clock::now();
        engine.Frame();
        auto t1 = Clock::now();
        engineAllocations += bench::AllocationCount() - before;
        bare.Frame();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        frames += 1;
    }
    double n = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["engine_ms"] = 1000.0 * engineSeconds / n;
    state.counters["bare_ms"] = 1000.0 * bareSeconds / n;
    state.counters["engine_over_bare"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    state.counters["engine_allocs_per_frame"] = static_cast<double>(engineAllocations) / n;
    state.counters["engine_contacts_per_frame"] = static_cast<double>(HitCounter::hits) / n;
    state.counters["bare_contacts_per_frame"] = static_cast<double>(bare.contacts - bareContacts) / n;
    state.counters["engine_ray_hits_per_frame"] = static_cast<double>(engine.rayHits - engineRayHits) / n;
    state.counters["bare_ray_hits_per_frame"] = static_cast<double>(bare.rayHits - bareRayHits) / n;
}
BENCHMARK(BM_PhysicsStress)->Unit(benchmark::kMillisecond);

// The engine scene alone after the same 240 settling frames, so that the time the benchmark
// library itself reports is that of one engine frame; for BM_PhysicsStress it covers both scenes.
void BM_PhysicsEngineFrame(benchmark::State& state)
{
    Layout layout;
    EngineScene engine(layout);
    for (int i = 0; i < 240; ++i)
    {
        engine.Frame();
    }
    for (auto _ : state)
    {
        engine.Frame();
    }
}
BENCHMARK(BM_PhysicsEngineFrame)->Unit(benchmark::kMicrosecond);

// The bare counterpart. Lcg starts from a fixed state, so each Layout holds the same numbers and
// this scene begins exactly as the bare one in BM_PhysicsStress.
void BM_PhysicsBareBox2DFrame(benchmark::State& state)
{
    Layout layout;
    BareScene bare(layout);
    for (int i = 0; i < 240; ++i)
    {
        bare.Frame();
    }
    for (auto _ : state)
    {
        bare.Frame();
    }
}
BENCHMARK(BM_PhysicsBareBox2DFrame)->Unit(benchmark::kMicrosecond);

} // namespace
