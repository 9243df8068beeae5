/*
 * Checks in what order hooks run as objects are switched, stepped and destroyed, and whether what
 * the scene and the transforms keep between calls matches a full walk or a fresh calculation.
 * Tests put small behaviours on the objects of their own World, which write to a shared log or act
 * from inside a hook, then drive them with SetActive, Destroy and Step. The log is compared as a
 * whole list, so a hook too many fails as surely as one missing or out of order. Tables of changes
 * run in sequence on one world, each case starting from the state the last one left; the misuse
 * test builds a new world per case instead.
 */
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace pf;

namespace
{

// Records every hook it receives, with its object's name.
class Recorder : public Behaviour
{
public:
    // The log is borrowed and must outlive the component, whose destroy hook still writes to it.
    // Hooks push without a null check, so a null log only suits a component that gets no hook.
    explicit Recorder(std::vector<std::string>* log) : m_log(log) {}
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void OnStart() override { Add("start"); }
    void OnTick() override { Add("tick"); }
    void OnDestroy() override { Add("destroy"); }

private:
    // The name is read when the hook runs, so the object must still be reachable then. A tick on
    // object "a" is logged as "a:tick".
    void Add(const char* what) { m_log->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* m_log;
};

} // namespace

TEST(Lifecycle, ActivatingAParentRunsCreationThenActivationOfActiveDescendants)
{
    std::vector<std::string> log; // outlives the world, whose teardown still runs hooks
    World world;
    // Three different states: root is off itself, a is on but sits under an inactive parent, and b
    // is off both by its own flag and through root.
    GameObject* root = world.scene().Create("root", nullptr, false);
    GameObject* a = world.scene().Create("a", root);
    GameObject* b = world.scene().Create("b", root, false);
    root->AddComponent<Recorder>(&log);
    a->AddComponent<Recorder>(&log);
    b->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty()); // nothing runs on an inactive hierarchy

    // Creation covers the whole active branch before the first enable, so root's enable hook can
    // count on a having been created. b's own flag is off, so it gets neither hook.
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "a:create", "root:enable", "a:enable"}));
    EXPECT_FALSE(b->activeInHierarchy());

    log.clear();
    // Switching root off takes a out of play but leaves a's own flag on, which is why switching
    // root on again brings a back without a call on a.
    root->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"root:disable", "a:disable"}));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(a->activeInHierarchy());

    log.clear();
    root->SetActive(true);
    b->SetActive(true);
    // root and a are not created a second time; b gets its creation here because this is the first
    // time it comes into play.
    EXPECT_EQ(log, (std::vector<std::string>{"root:enable", "a:enable", "b:create", "b:enable"}));
}

TEST(Lifecycle, FirstFrameHookRunsOnceBeforeTheFirstTick)
{
    std::vector<std::string> log; // outlives the world, whose teardown still runs hooks
    World world;
    GameObject* o = world.scene().Create("o");
    o->AddComponent<Recorder>(&log);
    // o was active when the component was added, so its create and enable are already in the log;
    // dropping them leaves just what the frames add.
    log.clear();
    world.Step();
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"o:start", "o:tick", "o:tick"}));

    log.clear();
    o->SetActive(false);
    // A frame spent switched off adds nothing to the log. Coming back gives enable and then tick,
    // with no second start.
    world.Step();
    o->SetActive(true);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"o:disable", "o:enable", "o:tick"}));
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndHandlesSeeIt)
{
    std::vector<std::string> log; // outlives the world, whose teardown still runs hooks
    World world;
    GameObject* parent = world.scene().Create("p");
    GameObject* child = world.scene().Create("c", parent);
    child->AddComponent<Recorder>(&log);
    // The handles are taken while both objects live; after the frame the raw pointers may no
    // longer be followed, and only the handles can tell that the objects are gone.
    ObjectHandle hp(parent);
    ObjectHandle hc(child);
    log.clear();

    world.scene().Destroy(parent);
    EXPECT_TRUE(hp.IsAlive());
    EXPECT_TRUE(log.empty());
    world.Step(); // the child still ticks in the frame of the request
    EXPECT_FALSE(hp.IsAlive());
    EXPECT_FALSE(hc.IsAlive());
    // The child goes with its parent although only the parent was named. It gets its disable
    // before its destroy, and both come after the frame's tick.
    EXPECT_EQ(log, (std::vector<std::string>{"c:start", "c:tick", "c:disable", "c:destroy"}));

    // A new object may reuse the memory; the old handle still reads as gone.
    GameObject* reused = world.scene().Create("r");
    (void)reused;
    EXPECT_FALSE(hp.IsAlive());
    EXPECT_FALSE(hc.IsAlive());
}

TEST(Transform, WorldAndLocalFollowTheParent)
{
    World world;
    GameObject* p = world.scene().Create("p");
    GameObject* c = world.scene().Create("c", p);
    p->transform().SetPosition({10.0f, 0.0f});
    p->transform().SetLocalEulerZ(90.0f);
    // The parent stands at (10, 0), turned by 90 degrees, which turns the child's local (1, 0)
    // into (0, 1); the sum is the world position (10, 1).
    c->transform().SetLocalPosition({1.0f, 0.0f});
    EXPECT_NEAR(c->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(c->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(c->transform().eulerZ(), 90.0f, 1e-5f);

    // The way back: world (10, 3) is (0, 3) from the parent, and undoing the 90 degree turn gives
    // local (3, 0).
    c->transform().SetPosition({10.0f, 3.0f});
    EXPECT_NEAR(c->transform().localPosition().x, 3.0f, 1e-5f);

    // Detaching to the root keeps the world position.
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().position().y, 3.0f, 1e-5f);
    EXPECT_EQ(p->transform().childCount(), 0);
    EXPECT_EQ(world.scene().roots().size(), 2u);
}

// The world position is kept between reads: every change above an object must reach it, read just before
// and just after, exactly as the parents' transforms give it.
TEST(Transform, AKeptWorldPositionFollowsEveryChangeAbove)
{
    World world;
    GameObject* a = world.scene().Create("a");
    GameObject* b = world.scene().Create("b", a);
    GameObject* leaf = world.scene().Create("leaf", b);
    GameObject* other = world.scene().Create("other");
    other->transform().SetPosition({-4.0f, 2.0f});
    leaf->transform().SetLocalPosition({1.0f, 2.0f});
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // The order matters: b hangs under a, then under other, then at the root, so a change to a or
    // other reaches the leaf only while b is below it. The not-a-number case comes last because it
    // spoils b's position for whatever follows.
    const Case cases[] = {
        {"root moved",
         [&] {
             a->transform().SetPosition({3.0f, -1.0f});
         }},
        {"middle turned", [&] { b->transform().SetLocalEulerZ(30.0f); }},
        {"middle scaled",
         [&] {
             b->transform().SetLocalScale({2.0f, -0.5f});
         }},
        {"root turned in world", [&] { a->transform().SetEulerZ(-45.0f); }},
        {"leaf moved in world",
         [&] {
             leaf->transform().SetPosition({7.0f, 7.0f});
         }},
        {"middle to another parent, kept in place", [&] { b->transform().SetParent(&other->transform()); }},
        {"other moved",
         [&] {
             other->transform().SetLocalPosition({0.5f, 9.0f});
         }},
        {"middle to the root, not kept", [&] { b->transform().SetParent(nullptr, false); }},
        {"not a number",
         [&] {
             b->transform().SetLocalPosition({NAN, 0.0f});
         }},
    };
    for (const Case& c : cases)
    {
        (void)leaf->transform().position();
        // The read above gives the leaf a position to keep. Without it, a change that failed to
        // reach the leaf could go unnoticed, since the next read might work the position out for
        // the first time.
        c.change();
        const Vec2 kept = leaf->transform().position();
        // The leaf itself is not moved to another parent by any case, so this is b throughout and
        // not null.
        const Transform* up = leaf->transform().parent();
        const Vec2 worked = up->TransformPoint(leaf->transform().localPosition());
        // Bytes are compared, not values: a not-a-number is unequal even to itself, so == would
        // fail the last case although both sides agree. It also lets no rounding difference
        // through.
        EXPECT_EQ(std::memcmp(&kept, &worked, sizeof kept), 0)
            << c.name << ": (" << kept.x << ", " << kept.y << ") against (" << worked.x << ", " << worked.y
            << ")";
    }
}

// The list of active objects is kept as objects come and go: after every change it holds exactly the
// live objects active in the hierarchy.
TEST(Scene, TheActiveListFollowsEveryWayInAndOutOfPlay)
{
    World world;
    Scene& scene = world.scene();
    GameObject* stage = scene.Create("stage", nullptr, false);
    GameObject* a = scene.Create("a", stage);
    GameObject* b = scene.Create("b", a);
    GameObject* c = scene.Create("c");
    GameObject* hidden = scene.Create("hidden", c, false);
    GameObject* spare = scene.Create("spare", nullptr, false);
    scene.Create("spare child", spare);
    scene.SetAside(spare);
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // Each case needs the ones before it. Moving b to the root first is what spares it when a is
    // destroyed, while c and hidden, by then under a, go with it. After the last case b, new,
    // spare and spare child are the active ones.
    const Case cases[] = {
        {"a parent switched on", [&] { stage->SetActive(true); }},
        {"a middle one switched off", [&] { a->SetActive(false); }},
        {"moved under an inactive parent", [&] { c->transform().SetParent(&a->transform()); }},
        {"the inactive parent switched on", [&] { a->SetActive(true); }},
        {"an inactive child switched on", [&] { hidden->SetActive(true); }},
        {"moved to the root", [&] { b->transform().SetParent(nullptr); }},
        {"created in play", [&] { scene.Create("new", b); }},
        {"destroyed",
         [&]
         {
             // Destroy only queues the object; the flush carries it out at once, without running a
             // frame, so the comparison below sees the finished removal.
             scene.Destroy(a);
             scene.FlushDestroyed();
         }},
        {"a spare taken back and switched on",
         [&]
         {
             scene.TakeBack(spare);
             spare->SetActive(true);
         }},
        {"the stage switched off", [&] { stage->SetActive(false); }},
    };
    for (const Case& k : cases)
    {
        k.change();
        std::vector<GameObject*> expected;
        for (GameObject* o : scene.objects())
        {
            if (o->activeInHierarchy())
            {
                expected.push_back(o);
            }
        }
        std::vector<GameObject*> listed = scene.activeObjects();
        // The order of the list is not under test, so both sides are sorted by address. Sorting
        // keeps duplicates, so an object listed twice still fails.
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected) << k.name;
    }
}

// The counts a stage's start sizes the engine's lists by are kept as components come and go: after every
// change they are what a walk over the live objects and the spares, casting each component, finds.
TEST(Scene, TheComponentCountsFollowEveryWayInAndOutOfTheScene)
{
    World world;
    Scene& scene = world.scene();
    std::vector<std::string> log;
    // Puts components of several kinds on one object, so that one object coming or going shifts
    // several counts together. They are added after creation, so on an active object each arrives
    // while it is in play.
    auto dressed = [&](const char* name, GameObject* parent, bool active)
    {
        GameObject* o = scene.Create(name, parent, active);
        o->AddComponent<Recorder>(&log);
        o->AddComponent<BoxCollider>(Vec2{1.0f, 1.0f});
        o->AddComponent<Rigidbody>();
        o->AddComponent<SpriteRenderer>();
        o->AddComponent<Animator>();
        o->AddComponent<UiText>();
        return o;
    };
    GameObject* a = dressed("a", nullptr, true);
    // Filled in by the case that sets it aside. The lambdas capture it by reference, so the later
    // cases see that object rather than null, provided the order is kept.
    GameObject* spare = nullptr;
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // Followed through the colliders, the cases give 1, 2, 3, 5, 5, 5, 2 and 0: a holds a box and
    // a circle and its child one box, so the flush takes away three, and the spare with its child
    // the last two.
    const Case cases[] = {
        {"built", [] {}},
        {"a child built under an active one", [&] { dressed("child", a, true); }},
        {"a component added to a live object", [&] { a->AddComponent<CircleCollider>(0.5f); }},
        {"a spare set aside",
         [&]
         {
             spare = dressed("spare", nullptr, false);
             dressed("spare child", spare, true);
             scene.SetAside(spare);
         }},
        {"the spare taken back",
         [&]
         {
             scene.TakeBack(spare);
             spare->SetActive(true);
         }},
        {"destruction asked for, not yet done", [&] { scene.Destroy(a); }},
        {"destroyed with its child at the end of the frame", [&] { scene.FlushDestroyed(); }},
        {"destroyed in play",
         [&]
         {
             scene.Destroy(spare);
             // Here the removal happens at the end of a whole frame, where the case before called
             // the flush directly.
             world.Step();
         }},
    };
    for (const Case& k : cases)
    {
        k.change();
        ComponentCounts walked;
        scene.ForEachComponent(
            [&](const Component& c)
            {
                // The tests are separate rather than an else chain, so a component that fits
                // several kinds is counted under each of them.
                walked.behaviours += c.isBehaviour() ? 1 : 0;
                walked.colliders += dynamic_cast<const Collider*>(&c) != nullptr ? 1 : 0;
                walked.bodies += dynamic_cast<const Rigidbody*>(&c) != nullptr ? 1 : 0;
                walked.animations += dynamic_cast<const AnimationComponent*>(&c) != nullptr ? 1 : 0;
                walked.drawables += dynamic_cast<const Drawable*>(&c) != nullptr ? 1 : 0;
                walked.uiParts += dynamic_cast<const UiText*>(&c) != nullptr ? 1 : 0;
            });
        const ComponentCounts& kept = scene.componentCounts();
        EXPECT_EQ(kept.behaviours, walked.behaviours) << k.name;
        EXPECT_EQ(kept.colliders, walked.colliders) << k.name;
        EXPECT_EQ(kept.bodies, walked.bodies) << k.name;
        EXPECT_EQ(kept.animations, walked.animations) << k.name;
        EXPECT_EQ(kept.drawables, walked.drawables) << k.name;
        EXPECT_EQ(kept.uiParts, walked.uiParts) << k.name;
    }
    EXPECT_EQ(scene.componentCounts().colliders, 0u); // everything is gone at the end
}

TEST(Scene, FindAllWithTagSeesOnlyActiveObjects)
{
    World world;
    GameObject* stage = world.scene().Create("stage", nullptr, false);
    GameObject* a = world.scene().Create("a", stage);
    GameObject* b = world.scene().Create("b");
    a->SetTag("enemy");
    b->SetTag("enemy");
    std::vector<GameObject*> found;
    world.scene().FindAllWithTag("enemy", found);
    EXPECT_EQ(found, std::vector<GameObject*>{b});
    // a carries its tag and its own active flag from the start; only its parent kept it out of the
    // first search.
    stage->SetActive(true);
    world.scene().FindAllWithTag("enemy", found);
    // The same vector is passed again and holds two entries, not three, so a search replaces what
    // was there. a comes first although b was in play earlier.
    EXPECT_EQ(found, (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(world.scene().Find("stage/a"), a);
}

namespace
{

// Leaves a spark behind when its object is destroyed.
class SparkOnDestroy : public Behaviour
{
public:
    explicit SparkOnDestroy(GameObject** spark) : m_spark(spark) {}
    // Creates an object while the scene is in the middle of removing others, and hands it out
    // through the borrowed pointer, which must still be valid when the hook runs.
    void OnDestroy() override { *m_spark = scene().Create("spark"); }

private:
    GameObject** m_spark;
};

} // namespace

TEST(Scene, ObjectsCreatedWhileDestroyingAreListedOnceAndLive)
{
    // The child's memory is freed before the parent's destruction hook creates the spark; the child
    // is also queued after its parent. Neither may make the spark appear twice or destroy it.
    World world;
    GameObject* parent = world.scene().Create("p");
    GameObject* child = world.scene().Create("c", parent);
    GameObject* spark = nullptr;
    parent->AddComponent<SparkOnDestroy>(&spark);
    world.scene().Destroy(parent);
    world.scene().Destroy(child);
    world.Step();

    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(spark->IsDestroyed());
    EXPECT_EQ(world.scene().ObjectCount(), 1);
    const auto& all = world.scene().objects();
    // The count catches a spark listed twice; the size check after it catches a destroyed object
    // left in the list.
    EXPECT_EQ(std::count(all.begin(), all.end(), spark), 1);
    EXPECT_EQ(all.size(), 1u);
}

namespace
{

// Ticks, and on one frame switches other objects on and off from inside its tick.
class Switcher : public Recorder
{
public:
    using Recorder::Recorder;
    // Filled by the test between frames and used up by the next tick.
    std::vector<GameObject*> turnOn;
    std::vector<GameObject*> turnOff;
    void OnTick() override
    {
        // Logged before any switching, so the switcher's own tick stands ahead of the hooks it
        // sets off in others.
        Recorder::OnTick();
        for (GameObject* o : turnOff)
        {
            o->SetActive(false);
        }
        for (GameObject* o : turnOn)
        {
            o->SetActive(true);
        }
        // Emptied so that the orders hold for one tick; otherwise the next frame would switch the
        // same objects again and add entries to the log.
        turnOn.clear();
        turnOff.clear();
    }
};

} // namespace

TEST(Lifecycle, TheFrameWalksOnlyActiveBehavioursInCreationOrderWhileTicksSwitchThemOnAndOff)
{
    std::vector<std::string> log;
    World world;
    std::vector<Switcher*> s;
    std::vector<GameObject*> o;
    for (const char* name : {"a", "b", "c", "d", "e"})
    {
        o.push_back(world.scene().Create(name));
        s.push_back(o.back()->AddComponent<Switcher>(&log));
    }
    for (int i = 0; i < 200; ++i) // idle pooled objects: nothing of them is walked
    {
        world.scene().Create("idle", nullptr, false)->AddComponent<Recorder>(&log);
    }
    // Gets the start hooks of all five out of the way, so the later lists show ticks and switches
    // alone.
    world.Step();
    o[3]->SetActive(false);
    // a, b, c and e remain; neither d nor the 200 idle objects count.
    EXPECT_EQ(world.scene().ActiveBehaviourCount(), 4);
    log.clear();

    // c switches off a (already ticked) and e (not yet), and back on d (started before).
    s[2]->turnOff = {o[0], o[4]};
    s[2]->turnOn = {o[3]};
    // e stands after c in creation order, so it loses its tick for this frame; d also stands after
    // c, so it is enabled and still ticks, with no second start.
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:tick", "b:tick", "c:tick", "a:disable", "e:disable",
                                             "d:enable", "d:tick"}));
    log.clear();
    // A behaviour switched on behind the walk waits for the next frame; one added now starts next frame.
    s[3]->turnOn = {o[0]};
    o.push_back(world.scene().Create("f"));
    o.back()->AddComponent<Recorder>(&log);
    world.Step();
    // f's start runs ahead of the frame's first tick, but f ticks last because it was created
    // last. a stands before d in the walk, so it shows an enable and no tick. e is still off and
    // leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"f:create", "f:enable", "f:start", "b:tick", "c:tick", "d:tick",
                                             "a:enable", "f:tick"}));
}

#ifndef NDEBUG
// Misuse the engine would let pass in silence stops a build with assertions (the test build), saying what.
TEST(LifecycleDeathTest, AnObjectMisusedStopsTheTestBuildSayingHow)
{
    // In this style the child process runs the test program afresh up to the death statement
    // instead of going on from a bare fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        // Used as a regular expression that must match what the dying process writes to its error
        // output, so stopping for another reason does not pass.
        const char* says;
        std::function<void(World&, GameObject* gone, GameObject* live)> misuse;
    };
    const Case cases[] = {
        {"a second Rigidbody added to an object",
         [](World&, GameObject*, GameObject* live)
         {
             // The first one is allowed; it is the second that must stop the build.
             live->AddComponent<Rigidbody>();
             live->AddComponent<Rigidbody>();
         }},
        {"a component added to a destroyed object",
         [](World&, GameObject* gone, GameObject*) { gone->AddComponent<Recorder>(nullptr); }},
        {"a destroyed object activated or deactivated",
         [](World&, GameObject* gone, GameObject*) { gone->SetActive(false); }},
        {"a destroyed object given a parent or made one", [](World&, GameObject* gone, GameObject* live)
         { live->transform().SetParent(&gone->transform(), false); }},
        {"an object destroyed after it was destroyed",
         [](World& world, GameObject* gone, GameObject*) { world.scene().Destroy(gone); }},
    };
    for (const Case& c : cases)
    {
        // The cases share one check, so the trace names the case that failed.
        SCOPED_TRACE(c.says);
        // The block runs in a child process, which is why the world is built inside it: the misuse
        // ends that process and the loop goes on to the next case.
        EXPECT_DEATH(
            {
                World world;
                GameObject* gone = world.scene().Create("gone");
                GameObject* live = world.scene().Create("live");
                world.scene().Destroy(gone);
                world.scene().Destroy(gone); // twice before it goes is no misuse
                world.Step();
                c.misuse(world, gone, live);
            },
            c.says);
    }
}
#endif
