// Stage 2's far soldiers and the base stages' outro: the room's item table, the jumper's hops and
// shots, the runner's crossing, their deaths, and the outro's timing.
#include "Stage2Fixture.h"

#include "platform/anim/Tween.h"
#include "platform/core/ObjectPool.h"
#include "stages/base/HoatCanhMap2.h"
#include "stages/stage2/RoomItemDrop.h"
#include "stages/stage2/enemyM2XanhRun.h"
#include "stages/stage2/enemyM2xanh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using test::SpawnsOf;

// The fixture uses this number three times: as the floor's layer, in the collision pair with the
// enemies' body layer, and as bit 14 of the player's ground mask. The three must name the same
// layer, or the floor that holds a soldier up and the floor his ground mask selects would no
// longer be the same.
constexpr int kRoomFloorLayer = 14;

// Adds two soldier templates and the room's far floor to the stage 2 scene. A test builds a fresh
// one per case, so pools, score and spawn log start empty.
struct SoldierFixture : test::Stage2Fixture
{
    // Non-owning: the templates vector holds the objects through unique_ptr, so this pointer stays
    // good when the vector grows.
    pf::CodeTemplate* jumper = nullptr;
    pf::CodeTemplate* runner = nullptr;

    SoldierFixture()
    {
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "Jumper",
            [](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.SetLayer(test::kEnemyLayer);
                root.AddComponent<pf::SpriteRenderer>();
                root.AddComponent<pf::Rigidbody>()->SetFixedRotation(true);
                // Half of the 0.8 height equals the 0.4 offset, so the box starts at the root's
                // origin and rises from the feet. The body box below is built the same way with
                // 0.5 and 0.25.
                root.AddComponent<pf::BoxCollider>(pf::Vec2{0.5f, 0.8f}, pf::Vec2{0.0f, 0.4f}, true);
                pf::GameObject* body = root.scene().Create("body", &root);
                body->SetLayer(test::kEnemyBodyLayer);
                body->AddComponent<pf::BoxCollider>(pf::Vec2{0.3f, 0.5f}, pf::Vec2{0.0f, 0.25f});
                pf::GameObject* feet = root.scene().Create("Boxdung", &root);
                // Just under the body box, whose lower edge lies at height 0.
                feet->transform().SetLocalPosition({0.0f, -0.01f});
                auto* e = root.AddComponent<game::enemyM2xanh>();
                e->Boxdung = &feet->transform();
                // One point of health means two hits: the first is survived, the second kills.
                e->MaxHpEnemy = 1;
            }));
        jumper = templates.back().get();
        // Unlike the jumper, the runner gets no Rigidbody, so gravity doesn't act on him and he
        // needs no floor. At speed 1.5 he covers the 2.15 units from x = 1.0 to -1.15 in about
        // 1.43 s.
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "Runner",
            [](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.AddComponent<pf::SpriteRenderer>();
                root.AddComponent<pf::BoxCollider>(pf::Vec2{0.5f, 0.8f}, pf::Vec2{}, true);
                root.AddComponent<game::enemyM2XanhRun>()->speed = 1.5f;
            }));
        runner = templates.back().get();
        // The far floor, on its own layer, and the soldier's ray mask for it.
        pf::GameObject* floor = world.scene().Create("FarFloor");
        floor->SetLayer(kRoomFloorLayer);
        // With a height of 0.4 the floor's top lies at -0.5 + 0.2 = -0.3, the height at which the
        // tests spawn soldiers. It reaches from x = -3 to 3, well past the exits at 1.15 on either
        // side.
        floor->transform().SetPosition({0.0f, -0.5f});
        floor->AddComponent<pf::BoxCollider>(pf::Vec2{6.0f, 0.4f});
        // The pair names the layer of the jumper's body child, not that of his root, so it is the
        // child's box that rests on the floor.
        world.physics().SetLayersCollide(kRoomFloorLayer, test::kEnemyBodyLayer, true);
        // A bit mask, not a layer index: the shift turns layer 14 into its bit.
        player->GroundMap2 = 1u << kRoomFloorLayer;
        player->sizemap2 = {16.3f, 10.0f};
        // The player stands well below the far floor, so a soldier's shot has to travel downward
        // to reach him.
        MovePlayer({0.0f, -3.5f});
    }
};

} // namespace

// Kills one marked runner per room number and looks for what he leaves. The hit is handed over by
// a direct call, so no frame runs between the death and the first look at the item.
TEST(Stage2Items, TheRoomCounterChoosesTheWeaponAMarkedSoldierLeaves)
{
    struct Case
    {
        int room;
        const char* item; // nullptr: none
    };
    // Rooms 0 and 6 lie just outside the table on either side, while room 3 is inside it and still
    // gives nothing.
    for (const Case c : {Case{1, "ItemDanR"}, Case{2, "ItemDanM"}, Case{3, nullptr}, Case{4, "ItemDanM"},
                         Case{5, "ItemDanF"}, Case{0, nullptr}, Case{6, nullptr}})
    {
        SoldierFixture f;
        f.gc->status_map2 = c.room;
        // x = 0.5 keeps clear of the edge at 1.15, where the drop is withheld.
        pf::GameObject* s = f.world.pool().Spawn(f.runner, {0.5f, -0.3f});
        auto* e = s->GetComponent<game::enemyM2XanhRun>();
        e->ID = 1;
        e->OnTriggerEnter(f.Bullet());
        int drops = 0;
        // Names that no row expects are counted too, so an extra item beside the right one would
        // raise the count to 2.
        for (const char* name : {"ItemDanR", "ItemDanM", "ItemDanF", "ItemDanL", "ItemDanS", "ItemDanB"})
        {
            const std::vector<pf::GameObject*> items = f.ActiveOf(name);
            drops += static_cast<int>(items.size());
            if (c.item != nullptr && std::string(name) == c.item && items.size() == 1)
            {
                EXPECT_NEAR(items[0]->transform().localScale().x, 0.6f, 1e-4) << "it grows from 0.6";
                EXPECT_FLOAT_EQ(items[0]->GetComponent<pf::Rigidbody>()->velocity().x, 0.5f);
                EXPECT_FLOAT_EQ(items[0]->GetComponent<pf::Rigidbody>()->velocity().y, 4.0f);
                // The starting scale and launch velocity are read above, before time moves. The
                // growth to full size then needs up to 1.05 s.
                f.Seconds(1.05f);
                EXPECT_NEAR(items[0]->transform().localScale().x, 1.0f, 1e-4);
            }
        }
        EXPECT_EQ(drops, c.item != nullptr ? 1 : 0) << "room " << c.room;
    }
}

// Room 2 gives ItemDanM to a marked soldier killed at x = 0.5. Each row here spoils one of those
// conditions: the mark, the kill or the place.
TEST(Stage2Items, NothingDropsFromAnUnmarkedSoldierANonFatalHitOrTheRoomsEdge)
{
    struct Case
    {
        int ID;
        int hp;
        float x;
        const char* why;
    };
    for (const Case c : {Case{0, 0, 0.5f, "unmarked"}, Case{1, 1, 0.5f, "not killed"},
                         Case{1, 0, 1.15f, "at the edge"}, Case{1, 0, -1.15f, "at the other edge"}})
    {
        SoldierFixture f;
        f.gc->status_map2 = 2;
        pf::GameObject* s = f.world.pool().Spawn(f.runner, {c.x, -0.3f});
        // Calling the drop rule directly lets the test choose the mark and the remaining health
        // without going through a soldier's own hit handling.
        game::DropRoomItem(*s, c.ID, c.hp, f.Bullet(), f.world.pool(), f.world.tweens());
        EXPECT_TRUE(f.ActiveOf("ItemDanM").empty()) << c.why;
    }
}

// The side is chosen by the sign of x: from 0.8 he hops left unflipped, from -0.8 he hops right
// with the sprite flipped. Exactly 0 counts with the left side, so he goes right.
TEST(Stage2Soldiers, AJumperFacesAndHopsTowardTheMiddleFromEitherSide)
{
    struct Case
    {
        float x;
        float vx;
        bool flip;
    };
    for (const Case c : {Case{0.8f, -0.5f, false}, Case{-0.8f, 0.5f, true}, Case{0.0f, 0.5f, true}})
    {
        SoldierFixture f;
        pf::GameObject* s = f.world.pool().Spawn(f.jumper, {c.x, -0.3f});
        auto* e = s->GetComponent<game::enemyM2xanh>();
        // Read before a frame has run, so the hop must be settled by the spawn itself.
        EXPECT_FLOAT_EQ(e->jump().x, c.vx) << c.x;
        EXPECT_FLOAT_EQ(e->jump().y, 4.0f);
        EXPECT_EQ(s->GetComponent<pf::SpriteRenderer>()->flipX, c.flip) << c.x;
        f.Frames(1);
        EXPECT_FLOAT_EQ(s->GetComponent<pf::Rigidbody>()->velocity().x, c.vx)
            << "the first hop comes at once";
    }
}

// Steps one jumper through his whole visit and sorts new bullets by whether he stood when they
// appeared, while following the first one to see that it stays alive.
TEST(Stage2Soldiers, AJumperFiresOnlyFromTheFloorAndItsShotsReachAPlayerInAnyStance)
{
    SoldierFixture f;
    pf::GameObject* s = f.world.pool().Spawn(f.jumper, {0.6f, -0.3f});
    auto* e = s->GetComponent<game::enemyM2xanh>();
    int standingShots = 0;
    int airShots = 0;
    pf::GameObject* firstShot = nullptr;
    float bornAt = 0.0f;
    int firstShotFrames = 0; // frames the first shot has flown
    // 600 frames are ten seconds, a cap in case he doesn't leave. Normally the loop ends when he
    // goes inactive, which is checked afterwards.
    for (int frame = 0; frame < 600 && f.Active(s); ++frame)
    {
        // Counts up to 30 frames, half a second of flight. If the bullet is removed early the
        // count stops short, and the check after the loop fails.
        if (firstShot != nullptr && f.Active(firstShot) && firstShotFrames < 30)
        {
            firstShotFrames += 1;
        }
        const std::vector<pf::GameObject*> before = f.ActiveOf("Bullet");
        // Set again before each frame, so a change made to the flag during one frame doesn't carry
        // over into the next.
        f.player->_isDown = true; // crouching: the lowest of the room's height limits
        f.Frames(1);
        const bool standing = e->standing(); // as the frame's shot saw it
        for (pf::GameObject* shot : f.ActiveOf("Bullet"))
        {
            // A bullet already listed before the frame is an old one; what remains was fired in
            // this frame.
            if (std::find(before.begin(), before.end(), shot) != before.end())
            {
                continue;
            }
            (standing ? standingShots : airShots) += 1;
            if (firstShot == nullptr)
            {
                firstShot = shot;
                bornAt = shot->transform().position().y;
            }
        }
    }
    EXPECT_GT(standingShots, 0);
    EXPECT_EQ(airShots, 0) << "in the air Attack does nothing";
    EXPECT_FALSE(f.Active(s)) << "he leaves the room at its far side";

    // His shots start at his chest, above the crouching player's height limit, and still fly down at him.
    ASSERT_NE(firstShot, nullptr);
    EXPECT_TRUE(firstShot->GetComponent<game::BulletMove>()->firedCrouching());
    // 0.1 is the height limit for a crouching player, so the shot begins on the far side of it.
    EXPECT_GT(bornAt, 0.1f);
    EXPECT_EQ(firstShotFrames, 30) << "not removed by the room's height limit";
}

// Hands over two bullets and compares what becomes of them: the first is used up by a hit he
// survives, the second kills him and stays active.
TEST(Stage2Soldiers, AJumperTakesOneHitThenDiesForAHundredAndTheBulletFliesOn)
{
    SoldierFixture f;
    pf::GameObject* s = f.world.pool().Spawn(f.jumper, {0.5f, -0.3f});
    auto* e = s->GetComponent<game::enemyM2xanh>();
    pf::Collider& first = f.Bullet();
    e->OnTriggerEnter(first);
    EXPECT_TRUE(first.gameObject()->IsDestroyed()) << "the base rule consumes it";
    EXPECT_EQ(SpawnsOf("spark").size(), 1u);
    EXPECT_EQ(f.Plays("EnemyTrungDan"), 1);
    pf::Collider& second = f.Bullet();
    e->OnTriggerEnter(second);
    EXPECT_FALSE(f.Active(s));
    EXPECT_TRUE(f.Active(second.gameObject()));
    EXPECT_EQ(SpawnsOf("body").size(), 1u);
    EXPECT_EQ(f.Plays("EnemyDie"), 1);
    // Still 1 after two hits: the fatal one plays the death clip instead of the hit clip.
    EXPECT_EQ(f.Plays("EnemyTrungDan"), 1);
    EXPECT_EQ(f.gc->Score, 100);
    EXPECT_EQ(f.Stored("TangMang"), 100);
}

TEST(Stage2Soldiers, ARunnerCrossesTheRoomAndDiesForNothing)
{
    SoldierFixture f;
    pf::GameObject* s = f.world.pool().Spawn(f.runner, {1.0f, -0.3f});
    EXPECT_FLOAT_EQ(s->GetComponent<game::enemyM2XanhRun>()->direction().x, -1.0f);
    // After 1.40 s he is at 1.0 - 2.1 = -1.10, still inside. The next 0.07 s takes him beyond
    // -1.15, so the two checks close in on the exit.
    f.Seconds(1.40f);
    EXPECT_TRUE(f.Active(s));
    f.Seconds(0.07f);
    EXPECT_FALSE(f.Active(s)) << "gone once past -1.15, about 1.43 s in";

    // The pool may hand back the runner that just left, so his direction has to be chosen anew at
    // each spawn.
    pf::GameObject* r = f.world.pool().Spawn(f.runner, {-0.5f, -0.3f});
    EXPECT_FLOAT_EQ(r->GetComponent<game::enemyM2XanhRun>()->direction().x, 1.0f);
    pf::Collider& b = f.Bullet();
    r->GetComponent<game::enemyM2XanhRun>()->OnTriggerEnter(b);
    EXPECT_FALSE(f.Active(r));
    EXPECT_TRUE(f.Active(b.gameObject()));
    // The log covers both runners, so a count of 1 also shows that the first left without a death
    // effect.
    EXPECT_EQ(SpawnsOf("body").size(), 1u);
    EXPECT_EQ(f.gc->Score, 0);
    EXPECT_EQ(f.Stored("TangMang"), 0);
}

TEST(BaseOutro, WalksLeftShowsTheLadderRisesAndWinsEightSecondsAfterItsSpawn)
{
    test::Stage2Fixture f;
    // The template's builder captures this by reference and gives its address to the Animator, so
    // it must stay alive while the test steps the world.
    pf::AnimatorController looks;
    looks.AddState("HoatCanhMap2", nullptr);
    looks.AddState("HoatCanhMap2_2", nullptr);
    f.templates.push_back(std::make_unique<pf::CodeTemplate>(
        "HoatCanhMap2",
        [&looks](pf::GameObject& root)
        {
            root.SetTag("remove");
            root.AddComponent<pf::SpriteRenderer>();
            root.AddComponent<pf::Animator>()->SetController(&looks);
            // The ladder isn't created hidden; the outro component has to hide it, as the first
            // check after the spawn expects.
            pf::GameObject* ladder = root.scene().Create("ThanhDung", &root);
            root.AddComponent<game::HoatCanhMap2>()->ThanhDung = ladder;
        }));
    // Set by hand, as no boss has been beaten in this test.
    f.gc->checkwin = true;
    pf::GameObject* o = f.world.pool().Spawn(f.templates.back().get(), {0.43f, -3.5f});
    pf::GameObject* ladder = o->children()[0];
    const double t0 = f.world.time().time;
    EXPECT_FALSE(f.Active(ladder));
    EXPECT_TRUE(o->GetComponent<pf::SpriteRenderer>()->flipX) << "facing left";
    f.Seconds(3.9f);
    EXPECT_FALSE(f.Active(ladder));
    // He walks one unit a second, from 0.43 to about -3.47. The 0.2 s that follow carry the clock
    // over the change at four seconds.
    EXPECT_NEAR(o->transform().position().x, 0.43f - 3.9f, 0.02f);
    f.Seconds(0.2f);
    EXPECT_TRUE(f.Active(ladder));
    EXPECT_EQ(f.State(*o->GetComponent<game::HoatCanhMap2>()), "HoatCanhMap2_2");
    EXPECT_FALSE(o->GetComponent<pf::SpriteRenderer>()->flipX);
    const int level = f.gc->level;
    // Steps frame by frame to catch the moment the level changes; the limit of nine seconds ends
    // the loop if it doesn't.
    while (f.gc->level == level && f.world.time().time < t0 + 9.0)
    {
        f.Frames(1);
    }
    EXPECT_NEAR(f.world.time().time - t0, 8.0, 2.5 / 60.0) << "the win check, give or take a frame";
    EXPECT_EQ(f.gc->level, level + 1);
    EXPECT_FALSE(f.Active(o));
    // The position can still be read, because going back to the pool deactivates the object
    // without destroying it.
    EXPECT_NEAR(o->transform().position().y, -3.5f + 10.0f, 1e-3) << "risen 10 units";
}
