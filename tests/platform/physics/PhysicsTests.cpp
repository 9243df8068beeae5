/*
 * Drives the physics world through small scenes: trigger contacts, ray and box queries, bodies,
 * one-way ledges and a stage switched on in the middle of a step. A test builds objects, changes a
 * transform, collider, body or layer rule, and reads the outcome from recorded names, query hits
 * or positions. Contacts are delivered while the world steps, so their checks come after Step or
 * Run; some queries are made right after a transform write, with no step between. Sixty steps make
 * one second, which the expected heights and distances rest on.
 */
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace pf;

namespace
{

// Writes down every trigger contact it receives and runs an optional reaction.
class Recorder : public Behaviour
{
public:
    // Names in order of arrival. Nothing here clears them, so a name that stands twice means two
    // separate contacts.
    std::vector<std::string> seen;
    std::function<void(Collider&)> react;
    void OnTriggerEnter(Collider& other) override
    {
        // The name is stored before the reaction runs, because a reaction may deactivate or
        // recycle the other object.
        seen.push_back(other.gameObject()->name());
        // Most recorders have no reaction, and calling an empty std::function would throw.
        if (react)
        {
            react(other);
        }
    }
};

// GoogleTest builds a new fixture for each test, so gravity, layer rules and trigger settings
// changed in one test do not reach the next.
class PhysicsTest : public ::testing::Test
{
protected:
    World world;
    // Bound to a part of world, so it has to stay declared after it: members are initialised in
    // the order of declaration.
    PhysicsWorld& physics = world.physics();

    // Layer and position are set before the caller adds a collider, so the shape starts out in its
    // final place and layer.
    GameObject* Object(const char* name, Vec2 position, int layer = 0)
    {
        GameObject* o = world.scene().Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        return o;
    }
    // A static solid box, as the stages' ground.
    GameObject* Ground(const char* name, Vec2 center, Vec2 size, int layer = 0)
    {
        GameObject* o = Object(name, center, layer);
        o->AddComponent<BoxCollider>(size);
        return o;
    }
    // A trigger box with a recorder, moved only by its transform unless given a body.
    GameObject* TriggerBox(const char* name, Vec2 center, Vec2 size, int layer = 0)
    {
        GameObject* o = Object(name, center, layer);
        // The last argument makes the box a trigger; the empty Vec2 before it leaves the box
        // centred on the object.
        o->AddComponent<BoxCollider>(size, Vec2{}, true);
        o->AddComponent<Recorder>();
        return o;
    }
    // Dereferences without a check, so the object must carry a Recorder, either from TriggerBox or
    // added by hand.
    static Recorder& Rec(GameObject* o) { return *o->GetComponent<Recorder>(); }
};

using Strings = std::vector<std::string>;

} // namespace

// ---- Trigger contacts -------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEntersOncePerOverlapStartAndReachesBothObjects)
{
    // The marker covers x from 4.5 to 5.5 and the bullet starts at x from -0.1 to 0.1, so the
    // first step must report nothing.
    GameObject* marker = TriggerBox("marker", {5.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* bullet = TriggerBox("bullet", {0.0f, 0.0f}, {0.2f, 0.2f});
    world.Step();
    EXPECT_TRUE(Rec(marker).seen.empty());

    bullet->transform().SetPosition({5.0f, 0.0f});
    world.Run(5); // stays inside: one contact only
    EXPECT_EQ(Rec(marker).seen, Strings{"bullet"});
    EXPECT_EQ(Rec(bullet).seen, Strings{"marker"});

    // One step has to see the bullet outside. Moved straight from 5.0 to 5.2 it would never have
    // left the marker, and no second contact would be due.
    bullet->transform().SetPosition({8.0f, 0.0f});
    world.Step();
    bullet->transform().SetPosition({5.2f, 0.1f});
    world.Step();
    EXPECT_EQ(Rec(marker).seen, (Strings{"bullet", "bullet"}));
    EXPECT_EQ(Rec(bullet).seen, (Strings{"marker", "marker"}));
}

// An overlap that lasts is not tested again while neither shape moves: every way a shape can stop
// overlapping between two steps ends the contact, and a new overlap enters again. The moves are small,
// so that the two boxes still overlap and only the exact test can tell.
TEST_F(PhysicsTest, AnOverlapThatLastsEndsWhenEitherShapeMovesChangesOrGoes)
{
    // The ways an overlap can end without either object being destroyed. Each is applied and then
    // undone by the same helper.
    enum class Change
    {
        MoveSolid,
        ShrinkSolid,
        SwitchSolidOff,
        OffsetSolid,
        MoveTrigger,
        ScaleTrigger
    };
    struct Case
    {
        const char* name;
        Change change;
        bool body; // the solid rides a body (no gravity)
    };
    const Case cases[] = {
        {"static moved", Change::MoveSolid, false},
        {"static shrunk", Change::ShrinkSolid, false},
        {"static switched off", Change::SwitchSolidOff, false},
        {"body moved", Change::MoveSolid, true},
        {"offset on its body", Change::OffsetSolid, true},
        {"trigger moved", Change::MoveTrigger, false},
        {"trigger scaled", Change::ScaleTrigger, false},
    };
    // away: the circle no longer reaches the box's corner, though the two boxes still overlap.
    auto apply = [](Change change, GameObject* solid, GameObject* trigger, bool away)
    {
        auto* box = solid->GetComponent<BoxCollider>();
        switch (change)
        {
        case Change::MoveSolid:
            // The box's corner goes from (1, 1) to (0.9, 0.9). Its distance to the circle's centre
            // at (1.3, 1.3) grows from about 0.42 to 0.57, past the radius of 0.5, while the
            // circle's own bounding box still begins at 0.8.
            solid->transform().SetPosition(away ? Vec2{-0.1f, -0.1f} : Vec2{});
            break;
        case Change::ShrinkSolid:
            // Half of 1.8 is 0.9, so the corner lands on the same point as in the moved case, this
            // time with the centre left in place.
            box->SetSize(away ? Vec2{1.8f, 1.8f} : Vec2{2.0f, 2.0f});
            break;
        case Change::SwitchSolidOff:
            box->SetEnabled(!away);
            break;
        case Change::OffsetSolid:
            box->SetOffset(away ? Vec2{-0.1f, -0.1f} : Vec2{});
            break;
        case Change::MoveTrigger:
            // The other side moves: at (1.4, 1.4) the circle is about 0.57 from the corner at (1,
            // 1), but its bounding box begins at 0.9 and still overlaps.
            trigger->transform().SetPosition(away ? Vec2{1.4f, 1.4f} : Vec2{1.3f, 1.3f});
            break;
        case Change::ScaleTrigger:
            // Scaling by 0.7 cuts the radius to 0.35, below the distance of 0.42 to the corner,
            // while the bounding box begins at 0.95 and still overlaps the solid.
            trigger->transform().SetLocalScale(away ? Vec2{0.7f, 0.7f} : Vec2{1.0f, 1.0f});
            break;
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        World w;
        // Without gravity the solid on a body stays put, so only the applied change can end the
        // overlap.
        w.physics().SetGravity({0.0f, 0.0f});
        GameObject* solid = w.scene().Create("solid");
        if (c.body)
        {
            solid->AddComponent<Rigidbody>();
        }
        solid->AddComponent<BoxCollider>(Vec2{2.0f, 2.0f});
        GameObject* trigger = w.scene().Create("trigger");
        trigger->transform().SetPosition({1.3f, 1.3f}); // over the solid's corner
        trigger->AddComponent<CircleCollider>(0.5f, Vec2{}, true);
        auto* rec = trigger->AddComponent<Recorder>();
        w.Run(3); // overlapping, untouched: one contact
        EXPECT_EQ(rec->seen, Strings{"solid"});
        apply(c.change, solid, trigger, true);
        // The steps between the two changes let the world see the shapes apart; undone before a
        // step, the change could go unnoticed.
        w.Run(2);
        apply(c.change, solid, trigger, false);
        w.Run(2);
        // The second entry proves both halves: the first contact ended, and the restored overlap
        // counted as a new one.
        EXPECT_EQ(rec->seen, (Strings{"solid", "solid"}));
    }
}

// A bullet moved by its transform meets every kind of target the game uses.
TEST_F(PhysicsTest, TransformMovedBulletMeetsStaticAndKinematicTargets)
{
    // One row for each kind of target. The kinematic flag matters only where body is set.
    struct Case
    {
        const char* name;
        bool trigger;
        bool body;
        bool kinematic;
        bool circle;
    };
    const Case cases[] = {
        {"static trigger", true, false, false, false}, {"kinematic trigger", true, true, true, false},
        {"static solid", false, false, false, false},  {"kinematic solid", false, true, true, true},
        {"dynamic solid", false, true, false, true},   {"dynamic trigger", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        World w;
        // Keeps the dynamic targets at y = 0, in the bullet's path, for the whole flight.
        w.physics().SetGravity({0.0f, 0.0f});
        GameObject* target = w.scene().Create("target");
        target->transform().SetPosition({3.0f, 0.0f});
        if (c.body)
        {
            target->AddComponent<Rigidbody>()->SetKinematic(c.kinematic);
        }
        if (c.circle)
        {
            target->AddComponent<CircleCollider>(0.5f, Vec2{}, c.trigger);
        }
        else
        {
            target->AddComponent<BoxCollider>(Vec2{1.0f, 1.0f}, Vec2{}, c.trigger);
        }
        auto* targetRec = target->AddComponent<Recorder>();

        GameObject* bullet = w.scene().Create("bullet");
        bullet->AddComponent<CircleCollider>(0.1f, Vec2{}, true);
        auto* bulletRec = bullet->AddComponent<Recorder>();
        // The bullet goes from x = 0 to 5.9, and the target is centred at 3. They overlap for
        // about a dozen steps in a row, which must still give a single contact on each side.
        for (int i = 0; i < 60; ++i) // 0.1 per frame: passes through the target
        {
            bullet->transform().SetPosition({0.1f * static_cast<float>(i), 0.0f});
            w.Step();
        }
        EXPECT_EQ(targetRec->seen, Strings{"bullet"});
        EXPECT_EQ(bulletRec->seen, Strings{"target"});
    }
}

// A contact has two names to get right: the listener on the body's object is told, but the other
// side is given the collider's own object, here the child.
TEST_F(PhysicsTest, ContactsReachTheBodyObjectOfAChildColliderButNotTheBodyItself)
{
    physics.SetGravity({0.0f, 0.0f});
    GameObject* player = Object("player", {0.0f, 0.0f});
    player->AddComponent<Rigidbody>();
    player->AddComponent<BoxCollider>(Vec2{0.5f, 1.0f}, Vec2{0.0f, 1.0f}, true);
    auto* rec = player->AddComponent<Recorder>();
    GameObject* feet = world.scene().Create("boxdung", player);
    feet->transform().SetLocalPosition({0.0f, 0.2f});
    // Added to the child, which has no body of its own, so the circle attaches to the parent's
    // Rigidbody.
    auto* circle = feet->AddComponent<CircleCollider>(0.2f);
    world.Run(3);
    EXPECT_TRUE(rec->seen.empty()); // its own trigger and circle make no contact
    EXPECT_EQ(circle->attachedRigidbody(), player->GetComponent<Rigidbody>());

    // A static trigger that only the feet reach: the player's behaviour hears of it.
    GameObject* zone = TriggerBox("boxdie", {3.0f, 0.2f}, {0.3f, 0.1f});
    // The circle now spans y from -0.05 to 0.35 and meets the zone at 0.15 to 0.25. The player's
    // own trigger starts at 0.45, above the zone, so the one contact can only come from the feet.
    player->transform().SetPosition({3.0f, -0.05f});
    world.Step();
    ASSERT_EQ(rec->seen.size(), 1u);
    EXPECT_EQ(Rec(zone).seen, Strings{"boxdung"});
}

// Switching a collider or its whole object off and on counts as leaving and entering, even though
// nothing moves.
TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsMakeNoContacts)
{
    GameObject* marker = TriggerBox("marker", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* bullet = TriggerBox("bullet", {0.0f, 0.0f}, {0.2f, 0.2f});
    auto* collider = bullet->GetComponent<Collider>();
    collider->SetEnabled(false);
    world.Run(3);
    EXPECT_TRUE(Rec(marker).seen.empty());
    EXPECT_FALSE(physics.Raycast({-2.0f, 0.0f}, {1.0f, 0.0f}, 4.0f, kAllLayers).collider == collider);

    collider->SetEnabled(true); // enabled while overlapping: an overlap starts
    world.Step();
    EXPECT_EQ(Rec(marker).seen, Strings{"bullet"});

    marker->SetActive(false);
    world.Run(2);
    // The inactive marker's collider has left the world; only the bullet's is counted.
    EXPECT_EQ(physics.colliderCount(), 1);
    marker->SetActive(true);
    world.Step();
    // The bullet hears of the marker twice: when its own collider was enabled, and when the marker
    // became active again.
    EXPECT_EQ(Rec(bullet).seen, (Strings{"marker", "marker"}));
}

TEST_F(PhysicsTest, EveryCircleOfAnObjectCollectedAndSwitchedOffTogether)
{
    GameObject* boss = Object("boss", {0.0f, 0.0f});
    auto* left = boss->AddComponent<CircleCollider>(0.5f, Vec2{-2.0f, 0.0f}, true);
    boss->AddComponent<BoxCollider>(Vec2{1.0f, 1.0f}, Vec2{0.0f, 3.0f}, true);
    auto* right = boss->AddComponent<CircleCollider>(0.5f, Vec2{2.0f, 0.0f}, true);
    boss->AddComponent<Recorder>();
    std::vector<CircleCollider*> circles = {nullptr}; // what was there before is dropped
    boss->GetComponents(circles);
    // The circles come back in the order they were added, and the box added between them is
    // skipped.
    EXPECT_EQ(circles, (std::vector<CircleCollider*>{left, right}));
    std::vector<Collider*> all;
    // Asking for the base type gathers the two circles and the box alike.
    boss->GetComponents(all);
    EXPECT_EQ(all.size(), 3u);

    for (CircleCollider* c : circles)
    {
        c->SetEnabled(false);
    }
    // One shot sits on each of the three places, so a circle left on would add its shot's name to
    // the boss's list.
    TriggerBox("shot1", {-2.0f, 0.0f}, {0.2f, 0.2f});
    TriggerBox("shot2", {2.0f, 0.0f}, {0.2f, 0.2f});
    TriggerBox("shot3", {0.0f, 3.0f}, {0.2f, 0.2f});
    world.Step();
    EXPECT_EQ(Rec(boss).seen, Strings{"shot3"}) << "only the box is still on";
}

// A contact's reaction can make the other pairs already found in the same step out of date; those
// must not be delivered.
TEST_F(PhysicsTest, AnObjectDeactivatedByOneContactGetsNoMoreThatStep)
{
    // The two enemies are 0.05 apart, with A's top at 0.5 and B's bottom at 0.55. They must not
    // touch each other, or the first step would make them switch each other off.
    GameObject* enemyA = TriggerBox("enemyA", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* enemyB = TriggerBox("enemyB", {0.0f, 0.8f}, {1.0f, 0.5f});
    GameObject* bullet = TriggerBox("bullet", {5.0f, 0.0f}, {0.2f, 0.2f});
    auto hit = [&](Collider& other) { other.gameObject()->SetActive(false); };
    Rec(enemyA).react = hit;
    Rec(enemyB).react = hit;
    world.Step();
    // The bullet covers y from 0.42 to 0.62, which reaches into A below 0.5 and into B above 0.55.
    bullet->transform().SetPosition({0.0f, 0.52f}); // inside both
    world.Step();
    // Which enemy is told first is left open, so the test counts both together.
    std::size_t hits = Rec(enemyA).seen.size() + Rec(enemyB).seen.size();
    EXPECT_EQ(hits, 1u);
    // The bullet may have been told of its contact before or after the enemy switched it off, so
    // no entry and one entry are both accepted.
    EXPECT_TRUE(Rec(bullet).seen.empty() || Rec(bullet).seen.size() == 1u);
    EXPECT_FALSE(bullet->activeSelf());
}

// Changes the set of objects from inside a contact reaction: the other object goes back to the
// pool, a third one is destroyed, and a new one appears on the same spot.
TEST_F(PhysicsTest, RecyclingSpawningAndDestroyingInsideAContactAreSafe)
{
    CodeTemplate bulletTemplate("Bullet",
                                [](GameObject& root)
                                {
                                    root.AddComponent<Rigidbody>()->SetKinematic(true);
                                    root.AddComponent<CircleCollider>(0.1f, Vec2{}, true);
                                    root.AddComponent<Recorder>();
                                });
    world.pool().Prewarm(&bulletTemplate, 4);
    GameObject* enemy = TriggerBox("enemy", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* doomed = TriggerBox("doomed", {0.0f, 0.0f}, {2.0f, 2.0f});
    // Asked for the object's state after it is destroyed, when the raw pointer may no longer be
    // used.
    ObjectHandle doomedHandle(doomed);
    int hits = 0;
    Rec(enemy).react = [&](Collider& other)
    {
        // The doomed box overlaps the enemy too, so this reaction can be called for it and must
        // leave it alone.
        if (other.gameObject()->name() != "Bullet")
        {
            return;
        }
        hits += 1;
        world.pool().Recycle(other.gameObject());
        world.scene().Destroy(doomedHandle.Get());
        // A fresh bullet right where the old one died: a new overlap, found at the next step.
        world.pool().Spawn(&bulletTemplate, {0.1f, 0.0f});
    };
    world.Step();
    EXPECT_TRUE(Rec(enemy).seen.empty() || Rec(enemy).seen == Strings{"doomed"});
    world.pool().Spawn(&bulletTemplate, {0.0f, 0.0f});
    world.Step();
    // The replacement bullet already overlaps the enemy, but it was spawned during the step's
    // contacts and has to wait for the next one. Otherwise the reaction would feed itself without
    // end.
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(doomedHandle.IsAlive());
    world.Run(3);
    // One hit before, and one more in each of the three steps, each from the bullet that the
    // previous hit spawned.
    EXPECT_EQ(hits, 4);
    // Five bullets were spawned in all, one by the test and four by the hits, so staying within
    // four instances means recycled ones were used again.
    EXPECT_LE(world.pool().InstanceCount(&bulletTemplate), 4);
}

TEST_F(PhysicsTest, LayerMatrixStopsContactsAndCollisions)
{
    physics.SetLayersCollide(8, 9, false);
    // Set as 8 and 9 but asked as 9 and 8: the rule holds for the pair, whichever comes first.
    EXPECT_FALSE(physics.LayersCollide(9, 8));
    GameObject* marker = TriggerBox("marker", {0.0f, 0.0f}, {1.0f, 1.0f}, 8);
    GameObject* bullet = TriggerBox("bullet", {0.0f, 0.0f}, {0.2f, 0.2f}, 9);
    Ground("floor", {0.0f, -3.0f}, {10.0f, 1.0f}, 8);
    GameObject* ball = Object("ball", {0.0f, -1.0f}, 9);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<CircleCollider>(0.25f);
    world.Run(60);
    EXPECT_TRUE(Rec(marker).seen.empty());
    EXPECT_TRUE(Rec(bullet).seen.empty());
    // The floor's top is at -2.5, so a ball that collided with it would have come to rest at about
    // -2.25.
    EXPECT_LT(ball->transform().position().y, -4.0f); // fell through the floor
}

// A row of shots whose boxes overlap each other (their layer does not meet itself), targets between them
// and ground under them that meets the shots only: each shot meets the targets and ground its box covers,
// and no other shot.
TEST_F(PhysicsTest, ACrowdOfShotsMeetsOnlyTheLayersItsLayerMeets)
{
    // Shots (9) do not meet shots, targets (10) do not meet targets, and ground (8) does not meet
    // targets. That leaves shots with targets and shots with ground.
    physics.SetLayersCollide(9, 9, false);
    physics.SetLayersCollide(10, 10, false);
    physics.SetLayersCollide(8, 10, false);
    std::vector<GameObject*> shots;
    // The shots are 1 apart and 1.2 wide, so neighbours overlap by 0.2. That overlap must stay
    // silent.
    for (int i = 0; i < 6; ++i)
    {
        std::string name = "shot" + std::to_string(i);
        shots.push_back(TriggerBox(name.c_str(), {static_cast<float>(i), 0.0f}, {1.2f, 0.2f}, 9));
    }
    std::vector<GameObject*> targets;
    // Targets stand at 0.5, 2.5 and 4.5, inside the overlap of two neighbouring shots: target 1
    // covers 2.4 to 2.6, shared by shot 2 (up to 2.6) and shot 3 (from 2.4).
    for (int i = 0; i < 3; ++i)
    {
        std::string name = "target" + std::to_string(i);
        targets.push_back(
            TriggerBox(name.c_str(), {0.5f + 2.0f * static_cast<float>(i), 0.0f}, {0.2f, 0.2f}, 10));
    }
    Ground("ground", {2.5f, 0.0f}, {6.0f, 0.1f}, 8);
    world.Run(2);
    for (int i = 0; i < 6; ++i)
    {
        Strings seen = Rec(shots[static_cast<std::size_t>(i)]).seen;
        // Contacts found in the same step have no promised order, so the names are sorted before
        // they are compared.
        std::sort(seen.begin(), seen.end());
        // Integer division pairs the shots: 0 and 1 meet target 0, 2 and 3 meet target 1, 4 and 5
        // meet target 2.
        EXPECT_EQ(seen, (Strings{"ground", "target" + std::to_string(i / 2)})) << i;
    }
    for (int i = 0; i < 3; ++i)
    {
        Strings seen = Rec(targets[static_cast<std::size_t>(i)]).seen;
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (Strings{"shot" + std::to_string(2 * i), "shot" + std::to_string(2 * i + 1)})) << i;
    }
}

// Shots that jump about every step (the sweep's list far out of order, on both sides of zero) or creep
// (nearly in order), against targets: each step's new contacts are exactly the pairs that overlap now
// and did not at the last step. Centres sit on a 0.25 grid and boxes are 0.3 wide, so no pair touches.
TEST_F(PhysicsTest, ShotsThatJumpOrCreepMeetExactlyTheTargetsTheyNewlyOverlap)
{
    physics.SetLayersCollide(9, 9, false);
    physics.SetLayersCollide(10, 10, false);
    constexpr int kShots = 48;
    constexpr int kTargets = 24;
    // A fixed start value makes each run play the same moves, so a failure can be repeated.
    std::uint32_t seed = 7;
    auto cell = [&](int cells)
    {
        // Unsigned arithmetic wraps by definition. The low 8 bits are dropped below because they
        // repeat after short cycles in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        // Gives a grid position around zero: with 24 cells the index runs from -12 to 11, so the
        // result runs from -3.0 to 2.75.
        return 0.25f * static_cast<float>(static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(cells)) -
                                          cells / 2);
    };
    std::vector<GameObject*> shots;
    std::vector<GameObject*> targets;
    for (int i = 0; i < kShots; ++i)
    {
        shots.push_back(
            TriggerBox(("shot" + std::to_string(i)).c_str(), {cell(24), cell(8)}, {0.3f, 0.3f}, 9));
    }
    for (int i = 0; i < kTargets; ++i)
    {
        targets.push_back(
            TriggerBox(("target" + std::to_string(i)).c_str(), {cell(24), cell(8)}, {0.3f, 0.3f}, 10));
    }
    auto overlaps = [](GameObject* a, GameObject* b)
    {
        Vec2 d = a->transform().position() - b->transform().position();
        // Two boxes 0.3 wide overlap when their centres are less than 0.3 apart on both axes. On
        // the grid that means 0 or 0.25; the next distance, 0.5, is well clear, so rounding cannot
        // change the answer.
        return std::abs(d.x) < 0.3f && std::abs(d.y) < 0.3f;
    };
    // One flag for each pair of shot and target, as of the last step. All start at zero, since no
    // step has run yet. It holds char because a vector of bool could not give out the plain
    // reference taken below.
    std::vector<char> before(kShots * kTargets, 0);
    for (int step = 0; step < 40; ++step)
    {
        for (GameObject* shot : shots)
        {
            Vec2 p = shot->transform().position();
            // Three steps of jumps, then one in which each shot creeps a single cell to the right.
            // The braces fix the order of the two cell calls, x before y, and with it the sequence
            // of positions.
            shot->transform().SetPosition(step % 4 == 3 ? Vec2{p.x + 0.25f, p.y} : Vec2{cell(24), cell(8)});
        }
        for (GameObject* o : shots)
        {
            // Emptied before the step, so that the lists hold this step's contacts and nothing
            // older.
            Rec(o).seen.clear();
        }
        for (GameObject* o : targets)
        {
            Rec(o).seen.clear();
        }
        world.Step();
        for (int t = 0; t < kTargets; ++t)
        {
            Strings expected;
            for (int i = 0; i < kShots; ++i)
            {
                const bool now =
                    overlaps(shots[static_cast<std::size_t>(i)], targets[static_cast<std::size_t>(t)]);
                char& was = before[static_cast<std::size_t>(i * kTargets + t)];
                if (now && was == 0)
                {
                    expected.push_back("shot" + std::to_string(i));
                }
                // Updated for each pair, overlapping or not. A pair that parts must fall back to
                // zero, or its next meeting would not be expected.
                was = now ? 1 : 0;
            }
            Strings seen = Rec(targets[static_cast<std::size_t>(t)]).seen;
            std::sort(seen.begin(), seen.end());
            // Both lists are sorted as text, where shot10 comes before shot2; this is harmless, as
            // the two sides are ordered alike.
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(seen, expected) << "step " << step << ", target " << t;
        }
    }
}

// ---- Queries ----------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastsFindTheNearestAndAllHitsWithMasks)
{
    GameObject* near = Ground("near", {2.0f, 0.0f}, {1.0f, 1.0f}, 3);
    GameObject* far = Ground("far", {6.0f, 0.0f}, {1.0f, 1.0f}, 4);
    GameObject* marker = TriggerBox("marker", {4.0f, 0.0f}, {1.0f, 1.0f}, 3);

    // The direction is 2 long, yet the distance comes back as 1.5, the near box's left face at x =
    // 1.5. Distances are in world units, not multiples of the direction.
    RaycastHit hit = physics.Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 10.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // Masks hold one bit for each layer. Bit 4 alone lets the ray pass the near box and the
    // marker, both on layer 3.
    hit = physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), far);
    // Ends 0.1 short of the near box's face at 1.5.
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 1.4f, kAllLayers));
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f, kAllLayers));

    std::vector<RaycastHit> hits;
    EXPECT_EQ(physics.RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, kAllLayers, hits), 3);
    // The hits are ordered along the ray, and the returned number matches the list.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), near);
    EXPECT_EQ(hits[1].collider->gameObject(), marker); // triggers are seen too
    EXPECT_EQ(hits[2].collider->gameObject(), far);
    // The same list is passed again and the result is 2, the near box and the marker; earlier hits
    // are not added to.
    EXPECT_EQ(physics.RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, 1u << 3, hits), 2);

    physics.SetQueriesHitTriggers(false);
    // With triggers left out, the near and far boxes remain.
    EXPECT_EQ(physics.RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, kAllLayers, hits), 2);
}

// Solids on bodies are kept apart from the statics for queries: rays find them wherever the bodies have
// moved, as bodies come, go and switch between dynamic and kinematic.
TEST_F(PhysicsTest, RaysSeeTheSolidsOnBodiesAsTheyComeAndGo)
{
    // Gravity would bend the straight climb on which the heights below are worked out.
    physics.SetGravity({0.0f, 0.0f});
    std::vector<GameObject*> crates;
    for (int i = 0; i < 4; ++i)
    {
        GameObject* crate = Object(("crate" + std::to_string(i)).c_str(), {2.0f + 2.0f * i, 0.0f}, 7);
        crate->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
        crate->AddComponent<Rigidbody>()->SetVelocity({0.0f, 6.0f});
        crates.push_back(crate);
    }
    // Made kinematic after its velocity was set; it keeps climbing at 6 like the dynamic ones.
    crates[3]->GetComponent<Rigidbody>()->SetKinematic(true);
    world.Run(30); // half a second: every crate 3 up
    auto namesOnRay = [&](float y)
    {
        std::vector<RaycastHit> hits;
        physics.RaycastAll({0.0f, y}, {1.0f, 0.0f}, 20.0f, 1u << 7, hits);
        Strings names;
        for (const RaycastHit& h : hits)
        {
            names.push_back(h.collider->gameObject()->name());
        }
        return names;
    };
    // The crates now cover y from 2.75 to 3.25, so a ray at their old height must find none of
    // them.
    EXPECT_EQ(namesOnRay(0.0f), Strings{});
    EXPECT_EQ(namesOnRay(3.0f), (Strings{"crate0", "crate1", "crate2", "crate3"}));

    world.scene().Destroy(crates[0]);
    // Without its body the crate stops at y = 3 and has to stay visible to rays there.
    crates[2]->GetComponent<Rigidbody>()->SetEnabled(false); // a static box where it stopped
    crates[3]->GetComponent<Rigidbody>()->SetKinematic(false);
    world.Run(10); // the moving ones 4 up
    EXPECT_EQ(namesOnRay(3.0f), (Strings{"crate2"}));
    EXPECT_EQ(namesOnRay(4.0f), (Strings{"crate1", "crate3"}));
    // Cast straight up the column x = 8, where the last crate now covers y from 3.75 to 4.25.
    RaycastHit hit = physics.BoxCast({8.0f, -1.0f}, {0.2f, 0.2f}, 0.0f, {0.0f, 1.0f}, 10.0f, 1u << 7);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), crates[3]);

    world.scene().Destroy(crates[3]); // listed in the first crate's place since it went
    world.Run(1);
    // One more step lifts crate1 by 0.1 to 4.1. The ray must still find it after two removals, and
    // must find nothing else.
    EXPECT_EQ(namesOnRay(4.1f), (Strings{"crate1"}));
}

// A ground check starts slightly inside the floor once a body has sunk in a little, so a start
// inside a shape has to count as a hit.
TEST_F(PhysicsTest, ARayStartingInsideAColliderHitsItAtDistanceZero)
{
    // Feet sunk 0.02 into the ground: the 0.1 ground ray still finds it.
    GameObject* ground = Ground("ground", {0.0f, -0.5f}, {4.0f, 1.0f}, 5);
    RaycastHit hit = physics.Raycast({0.3f, -0.02f}, {0.0f, -1.0f}, 0.1f, 1u << 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), ground);
    EXPECT_EQ(hit.distance, 0.0f);
    // With no distance travelled, the hit point is the ray's own start and not a point on the
    // surface.
    EXPECT_EQ(hit.point, (Vec2{0.3f, -0.02f}));

    std::vector<RaycastHit> hits;
    Ground("below", {0.0f, -3.0f}, {4.0f, 1.0f}, 5);
    EXPECT_EQ(physics.RaycastAll({0.0f, -0.02f}, {0.0f, -1.0f}, 20.0f, 1u << 5, hits), 2);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // The lower box has its top at -2.5, and the ray starts at -0.02: 2.48 between them.
    EXPECT_NEAR(hits[1].distance, 2.48f, 1e-4f);
}

TEST_F(PhysicsTest, BoxCastsSweepOrTestOverlapWithAZeroDirection)
{
    GameObject* ground = Ground("ground", {0.0f, -0.5f}, {4.0f, 1.0f}, 5);
    Ground("wall", {3.0f, 2.0f}, {1.0f, 4.0f}, 6);

    // Turned by 3 degrees, the probe reaches about 0.06 below its centre at 0.02, so its lowest
    // corner is near -0.04, under the ground's top at 0.
    RaycastHit hit = physics.BoxCast({0.0f, 0.02f}, {0.4f, 0.1f}, 3.0f, {0.0f, 0.0f}, 0.5f, 1u << 5);
    ASSERT_TRUE(hit); // the rotated probe dips into the ground
    EXPECT_EQ(hit.collider->gameObject(), ground);
    EXPECT_EQ(hit.distance, 0.0f);
    // The probe's bottom is at 0.25, nearer to the ground than the given distance of 0.5. It still
    // misses, because with a zero direction nothing is swept.
    EXPECT_FALSE(physics.BoxCast({0.0f, 0.3f}, {0.4f, 0.1f}, 0.0f, {0.0f, 0.0f}, 0.5f, 1u << 5));

    hit = physics.BoxCast({0.0f, 2.0f}, {0.4f, 0.4f}, 0.0f, {0.0f, -1.0f}, 5.0f, 1u << 5);
    ASSERT_TRUE(hit);
    // The distance is the box's travel, not that of its centre to the surface: 2.0 less half its
    // height of 0.4 leaves 1.8.
    EXPECT_NEAR(hit.distance, 1.8f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);

    // The mask picks the wall only.
    hit = physics.BoxCast({0.0f, 2.0f}, {0.4f, 0.4f}, 0.0f, {1.0f, 0.0f}, 5.0f, (1u << 5) | (1u << 6));
    ASSERT_TRUE(hit);
    // The wall's face is at x = 2.5 and the box's leading side starts at 0.2, so it travels 2.3.
    EXPECT_NEAR(hit.distance, 2.3f, 0.02f);
    EXPECT_FALSE(physics.BoxCast({0.0f, 2.0f}, {0.4f, 0.4f}, 0.0f, {1.0f, 0.0f}, 5.0f, 1u << 5));
}

// There is no step in this test: a query or bounds read straight after a transform write must
// already see the new place.
TEST_F(PhysicsTest, TransformWritesMoveCollidersAndBodiesAtOnce)
{
    GameObject* box = Ground("box", {0.0f, 0.0f}, {1.0f, 1.0f});
    box->transform().SetPosition({5.0f, 0.0f});
    RaycastHit hit = physics.Raycast({5.0f, 3.0f}, {0.0f, -1.0f}, 5.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    // A body with its collider on a child, moved through the body's transform.
    GameObject* platform = Object("beda", {0.0f, 0.0f});
    platform->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* deck = world.scene().Create("deck", platform);
    deck->AddComponent<BoxCollider>(Vec2{2.0f, 0.2f});
    platform->transform().SetPosition({-4.0f, 1.0f});
    hit = physics.Raycast({-4.0f, 3.0f}, {0.0f, -1.0f}, 5.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), deck);
    // The deck has no offset from the platform, so its top is at 1.1, and the ray starts at 3.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    EXPECT_EQ(deck->GetComponent<Collider>()->bounds().center(), (Vec2{-4.0f, 1.0f}));
}

TEST_F(PhysicsTest, CollidersFollowTheObjectsScaleAndAMirroredOneFlipsItsOffset)
{
    GameObject* enemy = Object("enemy", {0.0f, 0.0f});
    enemy->AddComponent<BoxCollider>(Vec2{1.0f, 2.0f}, Vec2{1.0f, 0.0f});
    // Written after the collider was added, so an existing shape has to be rebuilt. The offset
    // becomes 1 times -2, while the width takes the size of the scale only and becomes 2.
    enemy->transform().SetLocalScale({-2.0f, 1.0f}); // faces left, twice as wide
    RaycastHit hit = physics.Raycast({-6.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -3.0f, 1e-4f); // box centred at -2, 2 wide

    int seen = 0;
    physics.ForEachCollider(
        [&](const Collider& c, const ColliderShape& shape)
        {
            seen += 1;
            EXPECT_EQ(&c, enemy->GetComponent<Collider>());
            EXPECT_EQ(shape.center, (Vec2{-2.0f, 0.0f}));
            EXPECT_EQ(shape.size, (Vec2{2.0f, 2.0f}));
        });
    // The checks inside the callback would pass unnoticed if it never ran; the count makes sure
    // that it ran once.
    EXPECT_EQ(seen, 1);
    Bounds b = enemy->GetComponent<Collider>()->bounds();
    EXPECT_EQ(b.min, (Vec2{-3.0f, -1.0f}));
    EXPECT_EQ(b.max, (Vec2{-1.0f, 1.0f}));
}

// Follows one collider through three states: static, carried by a body, and static again when that
// body is switched off.
TEST_F(PhysicsTest, AColliderMovesOntoABodyAddedLaterAndIsStaticWithoutIt)
{
    Ground("ground", {0.0f, -0.5f}, {10.0f, 1.0f});
    GameObject* crate = Object("crate", {0.0f, 3.0f});
    auto* box = crate->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    world.Run(10);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Exact equality is right here: without a body nothing may write to the transform.
    EXPECT_EQ(crate->transform().position().y, 3.0f);

    auto* body = crate->AddComponent<Rigidbody>();
    world.Run(60);
    EXPECT_EQ(box->attachedRigidbody(), body);
    // At rest, the centre is half the crate's height of 0.5 above the ground's top at 0.
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);

    body->SetEnabled(false);
    crate->transform().SetPosition({0.0f, 3.0f});
    world.Run(10);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate->transform().position().y, 3.0f);
    // The ray runs from y = 4 down to 3, and the box's top is at 3.25. The collider has left its
    // body but not the world.
    EXPECT_TRUE(physics.Raycast({0.0f, 4.0f}, {0.0f, -1.0f}, 1.0f, kAllLayers));
}

// ---- Bodies -----------------------------------------------------------------------

TEST_F(PhysicsTest, BodiesFallOnGroundKinematicOnesFollowTheirVelocity)
{
    Ground("ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    GameObject* ball = Object("ball", {0.0f, 3.0f});
    auto* body = ball->AddComponent<Rigidbody>();
    ball->AddComponent<CircleCollider>(0.25f);
    GameObject* mover = Object("mover", {5.0f, 3.0f});
    auto* kinematic = mover->AddComponent<Rigidbody>();
    kinematic->SetKinematic(true);
    mover->AddComponent<BoxCollider>(Vec2{1.0f, 0.2f});
    kinematic->SetVelocity({1.0f, 0.0f});
    // A lobbed shell: a body with only a trigger still falls, and meets the ground it passes.
    GameObject* shell = Object("shell", {-5.0f, 1.0f});
    shell->AddComponent<Rigidbody>()->SetVelocity({1.0f, 2.0f});
    shell->AddComponent<CircleCollider>(0.1f, Vec2{}, true);
    auto* shellRec = shell->AddComponent<Recorder>();

    // Two seconds: the kinematic mover at speed 1 goes from x = 5 to 7, and gravity leaves its
    // height untouched.
    world.Run(120);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(shell->transform().position().y, -5.0f);
    EXPECT_EQ(shellRec->seen, Strings{"ground"});
    EXPECT_NEAR(mover->transform().position().x, 7.0f, 0.01f);
    EXPECT_EQ(mover->transform().position().y, 3.0f);

    // Switched at run time: the kinematic one starts to fall, the ball stops falling.
    kinematic->SetKinematic(false);
    // The velocity of 1 to the right would otherwise carry on once the body is dynamic.
    kinematic->SetVelocity({0.0f, 0.0f});
    // Made kinematic before it is lifted, so that it hangs at y = 5 instead of falling again.
    body->SetKinematic(true);
    ball->transform().SetPosition({0.0f, 5.0f});
    world.Run(30);
    EXPECT_LT(mover->transform().position().y, 2.0f);
    EXPECT_EQ(ball->transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, BodiesStandStillAtTimeScaleZero)
{
    GameObject* ball = Object("ball", {0.0f, 3.0f});
    auto* body = ball->AddComponent<Rigidbody>();
    ball->AddComponent<CircleCollider>(0.25f);
    body->SetVelocity({2.0f, 4.0f});
    world.time().timeScale = 0.0f;
    world.Run(30);
    // Compared exactly: steps at time scale zero must not move the body or add gravity to its
    // velocity, not even by a rounding error.
    EXPECT_EQ(ball->transform().position(), (Vec2{0.0f, 3.0f}));
    EXPECT_EQ(body->velocity(), (Vec2{2.0f, 4.0f}));
    world.time().timeScale = 1.0f;
    world.Step();
    EXPECT_GT(ball->transform().position().x, 0.0f);
}

// ---- One-way ledges ---------------------------------------------------------------

class LedgeTest : public PhysicsTest
{
protected:
    // These point at objects made in SetUp, which runs before each test's body.
    GameObject* soldier = nullptr;
    Rigidbody* body = nullptr;
    CircleCollider* feet = nullptr;

    void SetUp() override
    {
        Ground("LandBottom", {0.0f, -0.5f}, {20.0f, 1.0f});
        GameObject* ledge = Ground("Land", {0.0f, 2.0f}, {4.0f, 0.3f}); // top at 2.15
        // The one flag that sets the ledge apart from the ground below, which is solid from both
        // sides.
        ledge->GetComponent<Collider>()->SetOneWay(true);
        soldier = Object("soldier", {0.0f, 0.0f});
        body = soldier->AddComponent<Rigidbody>();
        body->SetGravityScale(2.0f);
        GameObject* boxdung = world.scene().Create("boxdung", soldier);
        boxdung->transform().SetLocalPosition({0.0f, 0.3f});
        // The circle's centre is 0.3 above the soldier's origin and its radius is 0.3, so the
        // origin is at the soles. Y() therefore reads 0 on the ground and 2.15 on the ledge.
        feet = boxdung->AddComponent<CircleCollider>(0.3f);
    }
    float Y() const { return soldier->transform().position().y; }
};

TEST_F(LedgeTest, JumpsUpThroughAndStandsOnTop)
{
    world.Run(30);
    EXPECT_NEAR(Y(), 0.0f, 0.02f);
    // At the fixture's scale of 2 the same jump would rise only half as far, about 2.06, and stay
    // below the ledge's top at 2.15.
    body->SetGravityScale(1.0f);
    body->SetVelocity({0.0f, 9.0f}); // rises about 4.1, through the ledge
    world.Run(120);
    EXPECT_NEAR(Y(), 2.15f, 0.03f); // landed on the ledge, not back on the ground
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

TEST_F(LedgeTest, DropThroughFallsOntoTheGroundBelow)
{
    soldier->transform().SetPosition({0.0f, 3.0f});
    world.Run(60);
    ASSERT_NEAR(Y(), 2.15f, 0.03f); // stands on the ledge

    feet->SetEnabled(false); // the drop: 0.1 s without the solid circle
    // In six steps at doubled gravity the soldier sinks about 0.1, not clear of a ledge 0.3 thick.
    // When the circle comes back it still overlaps the ledge, and must not be lifted onto it
    // again.
    world.Run(6);
    feet->SetEnabled(true);
    world.Run(60);
    EXPECT_NEAR(Y(), 0.0f, 0.03f);
}

// ---- A stage coming into play -----------------------------------------------------

namespace
{

// Switches an object on from inside a step, as a stage's start does.
class Switcher : public Behaviour
{
public:
    GameObject* target = nullptr;
    void OnTick() override
    {
        if (target != nullptr)
        {
            target->SetActive(true);
            // Cleared so that the switch works once; later ticks find nothing to do.
            target = nullptr;
        }
    }
};

// A stage's worth of ground boxes under one inactive root, and balls that fall and roll onto them.
struct FallingStage
{
    World world;
    GameObject* root = nullptr;
    std::vector<GameObject*> balls;
    FallingStage()
    {
        // The last argument creates the root inactive, so the colliders added below stay out of
        // the physics world until it is switched on.
        root = world.scene().Create("stage", nullptr, false);
        for (int i = 0; i < 48; ++i)
        {
            GameObject* box = world.scene().Create("box", root);
            // Places and tilts depend on the index alone, so two stages built separately start out
            // identical.
            box->transform().SetPosition({0.5f * static_cast<float>(i), 0.1f * static_cast<float>(i % 3)});
            box->transform().SetEulerZ(static_cast<float>(i % 5) * 4.0f);
            box->AddComponent<BoxCollider>(Vec2{0.7f, 0.4f});
        }
        for (int i = 0; i < 6; ++i)
        {
            GameObject* ball = world.scene().Create("ball", root);
            ball->transform().SetPosition(
                {1.0f + 3.7f * static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i)});
            ball->AddComponent<Rigidbody>()->SetVelocity({1.5f, 0.0f});
            ball->AddComponent<CircleCollider>(0.3f);
            balls.push_back(ball);
        }
    }
};

} // namespace

// Switched on inside a step, a great many colliders are built half at that step's end and the rest at
// the next step's start; switched on between steps, all at the next step's start. The Box2D world sees the
// same building in the same order either way, so the balls roll to the same bits.
TEST(PhysicsStageStart, CollidersBuiltAheadGiveTheSameWorldAsBuiltAtTheNextStep)
{
    FallingStage inside;
    // Both worlds get a switch object, so that they hold the same objects in the same order. Only
    // this one has a target.
    inside.world.scene().Create("switch")->AddComponent<Switcher>()->target = inside.root;
    FallingStage between;
    between.world.scene().Create("switch")->AddComponent<Switcher>();

    inside.world.Step();
    between.world.Step();
    // Done after the step, so this world meets its colliders for the first time in the next one.
    between.root->SetActive(true);
    EXPECT_EQ(inside.world.physics().colliderCount(), 27); // half of the 54, built ahead
    EXPECT_EQ(between.world.physics().colliderCount(), 0);

    // Both worlds take the same number of steps, so any difference at the end comes from how the
    // colliders were built.
    for (int frame = 0; frame < 400; ++frame)
    {
        inside.world.Step();
        between.world.Step();
    }
    EXPECT_EQ(inside.world.physics().colliderCount(), 54);
    for (std::size_t i = 0; i < inside.balls.size(); ++i)
    {
        const Vec2 a = inside.balls[i]->transform().position();
        const Vec2 b = between.balls[i]->transform().position();
        // Exact comparison is the point: contacts solved in another order would give slightly
        // different rounding, which a tolerance would hide.
        EXPECT_EQ(a.x, b.x) << i;
        EXPECT_EQ(a.y, b.y) << i;
        EXPECT_NE(a.x, 1.0f + 3.7f * static_cast<float>(i)) << i; // they did roll
    }
}
