// Running soldiers (ledges, walls, water, the view, bullets) and the two soldier spawners.
#include "EnemyFixture.h"

#include "enemies/IEnemy2.h"
#include "enemies/ISpawnEnemy2.h"
#include "enemies/ISpawnEnemyMap2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using test::EnemyFixture;

namespace
{

// Exercises the running soldier and the two soldier spawners in a small world stepped frame by
// frame. This fixture registers a soldier template built in code, and the soldier tests take him
// from the object pool, fix his temperament so that chance plays no part, lay ground under him and
// read his state and position as frames pass. The tests of bullets and tags skip the physics and
// call his trigger handler directly. The spawner tests use the plain enemy fixture with dummy
// templates, which are simply counted as time runs.
struct SoldierFixture : EnemyFixture
{
    pf::CodeTemplate* soldier = nullptr;

    SoldierFixture()
    {
        // The builder captures this and hands out the address of the fixture's controller, so the
        // fixture must stay where it was made for as long as soldiers are spawned. The trigger box
        // spans 0.05 to 1.25 above the feet, while the narrow solid box on the child spans 0 to
        // 0.6 and is what stands on ground and meets walls.
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "Soldier",
            [this](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.SetLayer(test::kEnemyLayer);
                root.AddComponent<pf::SpriteRenderer>();
                root.AddComponent<pf::Animator>()->SetController(&controller);
                root.AddComponent<pf::Rigidbody>();
                root.AddComponent<pf::BoxCollider>(pf::Vec2{0.5f, 1.2f}, pf::Vec2{0.0f, 0.65f}, true);
                pf::GameObject* body = world.scene().Create("body", &root);
                body->SetLayer(test::kEnemyBodyLayer);
                body->AddComponent<pf::BoxCollider>(pf::Vec2{0.15f, 0.6f}, pf::Vec2{0.0f, 0.3f});
                root.AddComponent<game::IEnemy2>()->EnemyTransform = &root.transform();
            }));
        // The list owns the template through a unique_ptr, so this pointer stays good even if more
        // templates are added later.
        soldier = templates.back().get();
    }

    // The temperament goes in after the pool has activated the soldier, because activation gives
    // him one of its own. The tests use 10 for one who jumps at the first ledge and 40 for one who
    // turns there.
    game::IEnemy2* Spawn(pf::Vec2 at, int temperament)
    {
        pf::GameObject* o = world.pool().Spawn(soldier, at);
        auto* e = o->GetComponent<game::IEnemy2>();
        e->SetTemperament(temperament);
        return e;
    }
    pf::Vec2 At(const game::IEnemy2* e) const { return e->transform().position(); }
    bool Alive(const game::IEnemy2* e) const { return e->gameObject()->activeSelf(); }
};

} // namespace

TEST(Soldier, AJumperLeapsOffTheLedgeToItsFacingSide)
{
    SoldierFixture f;
    f.Ground("Land", -6.0f, 3.0f, 0.0f);
    auto* e = f.Spawn({-4.5f, 0.0f}, 10);
    f.Frames(2);
    EXPECT_EQ(f.State(*e), "Run");
    float highest = 0.0f;
    bool jumping = false;
    // The ledge is 1.5 units away, 0.6 s or 36 frames at 2.5 units a second, so 120 frames leave
    // room for the whole leap. The height is sampled on each frame because the peak is over by the
    // time the loop ends, and the loop stops early if he goes back to the pool.
    for (int i = 0; i < 120 && f.Alive(e); ++i)
    {
        f.Frames(1);
        highest = std::max(highest, f.At(e).y);
        jumping = jumping || f.State(*e) == "Jump";
    }
    EXPECT_GT(highest, 0.4f) << "it jumped";
    EXPECT_TRUE(jumping);
    EXPECT_LT(f.At(e).x, -6.0f) << "forward, to the left";
    EXPECT_FALSE(e->facingRight());
}

TEST(Soldier, AStayerTurnsRightAtTheFirstLedgeAndJumpsAtTheNext)
{
    SoldierFixture f;
    f.Ground("Land", -6.0f, -3.0f, 0.0f);
    auto* e = f.Spawn({-4.5f, 0.0f}, 40);
    // He reaches the left edge after about 0.6 s and has run back for about 0.4 s when he is
    // checked, still well short of the right edge at -3.
    f.Seconds(1.0f);
    EXPECT_TRUE(e->facingRight());
    // The sheet is drawn facing left, so facing right means a flipped sprite.
    EXPECT_TRUE(e->sprite->flipX);
    EXPECT_EQ(e->direction(), (pf::Vec2{1.0f, 0.0f}));
    // The turn itself lowers the temperament from 40 to 24, and that is what makes him jump at the
    // next ledge instead of turning again.
    EXPECT_EQ(e->temperament(), 24);
    EXPECT_LT(f.At(e).y, 0.1f) << "no jump at the first ledge";
    float highest = 0.0f;
    for (int i = 0; i < 90 && f.Alive(e); ++i)
    {
        f.Frames(1);
        highest = std::max(highest, f.At(e).y);
    }
    EXPECT_GT(highest, 0.4f);
    EXPECT_GT(f.At(e).x, -3.0f) << "over the right ledge";
}

TEST(Soldier, WaterAheadCountsAsALedge)
{
    SoldierFixture f;
    f.Ground("Land", -6.0f, 3.0f, 0.0f);
    // The water joins the land at the same height, so there is no gap to find: only the tag can
    // make him turn. Had he run on, he would be near -7 after the second below, still facing left.
    f.Ground("Water", -9.0f, -6.0f, 0.0f);
    auto* e = f.Spawn({-4.5f, 0.0f}, 40);
    f.Seconds(1.0f);
    EXPECT_TRUE(e->facingRight());
}

TEST(Soldier, TurnsAtWallsBothWays)
{
    SoldierFixture f;
    f.Ground("Land", -6.0f, 6.0f, 0.0f);
    // The walls' inner faces stand at -2 and 2, and both rise 2 units from the ground.
    f.Ground("Land", -3.0f, -2.0f, 2.0f, false, 2.0f);
    f.Ground("Land", 2.0f, 3.0f, 2.0f, false, 2.0f);
    auto* e = f.Spawn({0.0f, 0.0f}, 40);
    int turns = 0;
    bool right = e->facingRight();
    // The 180 frames are 3 s. A third turn would come about 1.5 s after the second, near 3.9 s, so
    // exactly two fit.
    for (int i = 0; i < 180; ++i)
    {
        f.Frames(1);
        if (e->facingRight() != right)
        {
            right = e->facingRight();
            ++turns;
            // His solid box is 0.15 wide, so his centre stops 0.075 short of a wall, at about
            // 1.925. A turn made early, at the edge of the wider trigger box, would fall outside
            // the tolerance.
            EXPECT_NEAR(f.At(e).x, right ? -1.9f : 1.9f, 0.1f) << "turned at the wall itself";
        }
    }
    EXPECT_EQ(turns, 2); // left wall after 0.8 s, right wall 1.6 s later
    EXPECT_GT(f.At(e).x, -2.0f);
    EXPECT_LT(f.At(e).x, 2.0f);
}

// A pit's kill zone is solid ground to the soldier's body, and his trigger box rides above it: come down
// on it, his body lets go and he falls on out of the view (the camera's, 5 below its centre), then goes
// back to the pool. The pit's walls would otherwise keep him there, standing in it, for good.
TEST(Soldier, InAPitHeFallsOutOfTheViewAndGoesBackToThePool)
{
    // The second floor is the control: the same pit with ordinary ground at its bottom, where he
    // must stay standing.
    for (const char* floor : {"boxdie", "LandBottom"})
    {
        SoldierFixture f;
        f.Ground(floor, -1.5f, 1.5f, -1.0f);
        f.Ground("LandBottom", -6.0f, -1.5f, 1.0f, false, 3.0f); // the pit's walls
        f.Ground("LandBottom", 1.5f, 6.0f, 1.0f, false, 3.0f);
        auto* e = f.Spawn({0.0f, -0.5f}, 40);
        float lowest = 0.0f;
        for (int i = 0; i < 180 && f.Alive(e); ++i)
        {
            // Read before the step, so the last value comes from a frame in which he was still in
            // play.
            lowest = std::min(lowest, f.At(e).y);
            f.Frames(1);
        }
        const bool pit = std::string(floor) == "boxdie";
        EXPECT_EQ(f.Alive(e), !pit) << "on " << floor;
        if (pit)
        {
            // The camera's lower edge is at -5 and he is about 1.2 tall, so his feet must pass
            // -6.2 before he may vanish.
            EXPECT_LT(lowest, -5.0f - 1.2f) << "seen falling until his head is below the view";
            EXPECT_EQ(f.world.pool().IdleCount(f.soldier), 1) << "back in the pool";
            auto* again = f.Spawn({0.0f, 3.0f}, 40); // and out of it whole, his body solid again
            ASSERT_EQ(again, e);
            f.Ground("Land", -1.5f, 1.5f, 2.0f);
            // Half a second of running covers 1.25 units at most, which keeps him on ground that
            // reaches 1.5 to each side.
            f.Seconds(0.5f);
            EXPECT_TRUE(f.Alive(e));
            EXPECT_FALSE(e->inPit());
            EXPECT_NEAR(f.At(e).y, 2.0f, 0.05f) << "stands on ground again";
        }
        else
        {
            EXPECT_NEAR(f.At(e).y, -1.0f, 0.05f);
        }
    }
}

TEST(Soldier, FromThePoolItRunsLeftWhateverItsLastLife)
{
    SoldierFixture f;
    f.Ground("Land", -6.0f, -3.0f, 0.0f);
    auto* e = f.Spawn({-4.5f, 0.0f}, 40);
    f.Seconds(1.0f);
    ASSERT_TRUE(e->facingRight());
    f.world.pool().Recycle(e->gameObject());
    // Spawned straight from the pool and not through the fixture's helper, so the temperament
    // checked below is the one activation gave him, somewhere from 0 to 49.
    pf::GameObject* again = f.world.pool().Spawn(f.soldier, {-4.5f, 0.0f});
    ASSERT_EQ(again, e->gameObject());
    EXPECT_FALSE(e->facingRight());
    EXPECT_FALSE(e->sprite->flipX);
    EXPECT_EQ(e->direction(), (pf::Vec2{-1.0f, 0.0f}));
    EXPECT_GE(e->temperament(), 0);
    EXPECT_LT(e->temperament(), 50);
}

TEST(Soldier, OneBulletKillsWithoutScoreAndOnlyTheLBulletFliesOn)
{
    for (const char* tag : {"danL", "danThuong", "danF"})
    {
        SoldierFixture f;
        auto* a = f.Spawn({1.0f, 0.0f}, 10);
        auto* b = f.Spawn({1.5f, 0.0f}, 10);
        pf::Collider* bullet = f.Shot(tag, {1.2f, 0.5f});
        // The handler is called by hand and no frame runs, so neither movement nor a second
        // contact can blur which bullet hit whom.
        a->OnTriggerEnter(*bullet);
        // A spent bullet may be switched off or destroyed, and either counts as gone.
        const bool flies = bullet->gameObject()->activeSelf() && !bullet->gameObject()->IsDestroyed();
        EXPECT_EQ(flies, std::string(tag) == "danL") << tag;
        if (flies)
        {
            b->OnTriggerEnter(*bullet);
        }
        EXPECT_FALSE(f.Alive(a)) << tag;
        EXPECT_EQ(f.Alive(b), !flies) << tag;
        auto bodies = f.ActiveOf("EffectEnemy1Die");
        ASSERT_EQ(bodies.size(), flies ? 2u : 1u) << tag;
        // The first body belongs to the first soldier killed, and it starts where he stood. The
        // bullet's own effect appears at the bullet instead.
        EXPECT_EQ(bodies[0]->transform().position(), (pf::Vec2{1.0f, 0.0f}));
        EXPECT_EQ(bodies[0]->GetComponent<pf::Rigidbody>()->velocity(), (pf::Vec2{1.0f, 4.0f}));
        EXPECT_EQ(f.ActiveOf("EffectDanban")[0]->transform().position(), (pf::Vec2{1.2f, 0.5f}));
        EXPECT_EQ(f.gc->Score, 0);
        EXPECT_EQ(f.Stored("TangMang"), 0);
        EXPECT_EQ(f.world.pool().IdleCount(f.soldier), flies ? 2 : 1) << "back in the pool";
    }
}

TEST(Soldier, WaterSplashesKillZonesDropOtherTagsDoNothing)
{
    struct Case
    {
        const char* tag;
        bool gone;
        bool splash;
        bool inPit; // falling on down, out of the view
    };
    // A kill zone leaves the soldier in play but marks him as falling, since he returns to the
    // pool only once below the view. Water removes him at once with a splash, and neither leaves a
    // thrown body.
    for (const Case& c : {Case{"Water", true, true, false}, Case{"boxdie", false, false, true},
                          Case{"Land", false, false, false}, Case{"danB", false, false, false},
                          Case{"Player", false, false, false}})
    {
        SoldierFixture f;
        auto* e = f.Spawn({1.0f, 0.0f}, 10);
        e->OnTriggerEnter(*f.Shot(c.tag));
        EXPECT_EQ(!f.Alive(e), c.gone) << c.tag;
        EXPECT_EQ(e->inPit(), c.inPit) << c.tag;
        EXPECT_EQ(f.Count(f.gc->EnemyDieWater), c.splash ? 1 : 0) << c.tag;
        EXPECT_EQ(f.Count(f.gc->EffectEnemy1Die), 0) << c.tag;
    }
}

TEST(Soldier, LeavesThePoolWellOutsideTheView)
{
    struct Case
    {
        pf::Vec2 at;
        bool gone;
    };
    SoldierFixture f;
    const float w = f.camera->HalfWidth();
    // Each side is tried 0.1 within and 0.1 beyond a limit of 3 units outside the view. Downwards
    // the pair is looser: 5.5 below the centre is kept, half the view's width plus 1.1 is not.
    const Case cases[] = {{{w + 2.9f, 2.0f}, false},  {{w + 3.1f, 2.0f}, true},  {{-w - 3.1f, 2.0f}, true},
                          {{-w - 2.9f, 2.0f}, false}, {{0.0f, -w - 1.1f}, true}, {{0.0f, -5.5f}, false}};
    for (const Case& c : cases)
    {
        auto* e = f.Spawn(c.at, 10);
        // Without this gravity would act on him during the frame. One frame of running is about
        // 0.04 units, too little to cross a limit 0.1 away.
        e->gameObject()->GetComponent<pf::Rigidbody>()->SetKinematic(true);
        f.Frames(1);
        EXPECT_EQ(!f.Alive(e), c.gone) << c.at.x << " " << c.at.y;
        f.world.pool().Recycle(e->gameObject());
        // The pool can hand out the same object for the next case, so the setting must not stay on
        // it.
        e->gameObject()->GetComponent<pf::Rigidbody>()->SetKinematic(false);
    }
}

TEST(SoldierSpawner, SendsOnePerPeriodBeyondTheRightEdgeAtAnyHeight)
{
    EnemyFixture f;
    pf::CodeTemplate* dummy = f.Make("Dummy", "enemy");
    // Created inactive so that the template is in place before the spawner first wakes.
    pf::GameObject* s = f.world.scene().Create("spawner", nullptr, false);
    auto* spawner = s->AddComponent<game::ISpawnEnemy2>();
    spawner->EnemyTemplate = dummy;
    s->SetActive(true);
    // With a period of 1 s, two have come by 2.95 s and the third follows by 3.05 s.
    f.Seconds(2.95f);
    EXPECT_EQ(f.Count(dummy), 2);
    f.Seconds(0.1f);
    ASSERT_EQ(f.Count(dummy), 3);
    const pf::Vec2 c = f.camera->position();
    const float w = f.camera->HalfWidth();
    const float h = f.camera->orthographicSize;
    std::vector<float> heights;
    for (pf::GameObject* o : f.ActiveOf("Dummy"))
    {
        pf::Vec2 p = o->transform().position();
        EXPECT_GE(p.x, c.x + w + 2.0f);
        EXPECT_LE(p.x, c.x + w + 3.0f);
        EXPECT_GE(p.y, c.y - h);
        EXPECT_LE(p.y, c.y + h);
        heights.push_back(p.y);
    }
    // Neighbours in the list must differ in height, which a fixed spawn height would fail.
    EXPECT_NE(heights[0], heights[1]);
    EXPECT_NE(heights[1], heights[2]);
}

TEST(SoldierSpawner, EndspawnSwitchesEverySpawnerOffUntilOneIsActivatedAgain)
{
    EnemyFixture f;
    pf::CodeTemplate* dummy = f.Make("Dummy", "enemy");
    game::ISpawnEnemy2* spawners[2] = {};
    for (auto*& sp : spawners)
    {
        pf::GameObject* s = f.world.scene().Create("spawner");
        sp = s->AddComponent<game::ISpawnEnemy2>();
        sp->EnemyTemplate = dummy;
    }
    f.Seconds(1.5f);
    EXPECT_EQ(f.Count(dummy), 2);

    f.MovePlayer({0.0f, 0.0f});
    // The marker lies on the player, so the frames that follow bring the contact which clears the
    // flag shared by all spawners.
    pf::Collider* marker = f.Shot("endspawn", {0.0f, 0.5f}, 0);
    f.Frames(2);
    EXPECT_FALSE(game::ISpawnEnemy2::_spawnenemy);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(spawners[0]->gameObject()->activeSelf());
    EXPECT_FALSE(spawners[1]->gameObject()->activeSelf());
    f.Seconds(2.0f);
    EXPECT_EQ(f.Count(dummy), 2);

    // An activation switches spawning on but keeps the clock: half a period was left over, so the next
    // soldier comes half a period later, not a whole one.
    spawners[1]->gameObject()->SetActive(true);
    // Activating one spawner sets the shared flag again, yet the other object stays inactive, so
    // just one soldier arrives in the second that follows.
    EXPECT_TRUE(game::ISpawnEnemy2::_spawnenemy);
    EXPECT_GT(spawners[1]->CountTime, 0.4f);
    f.Seconds(0.6f);
    EXPECT_EQ(f.Count(dummy), 3);
    f.Seconds(0.4f);
    EXPECT_EQ(f.Count(dummy), 3);
    EXPECT_FALSE(spawners[0]->gameObject()->activeSelf());
}

TEST(WaveSpawner, FirstWaveAfterThreeSecondsAndNoWaveAfterThirty)
{
    EnemyFixture f;
    std::vector<pf::CodeTemplate*> kinds = {f.Make("Soldier1", "enemy"), f.Make("Soldier2", "enemy"),
                                            f.Make("RedRun", "enemy"), f.Make("RedJump", "enemy")};
    f.gc->EnemyDoMap2Run = kinds[2];
    f.gc->EnemyDoMap2Nhay = kinds[3];
    // A wave may send any of the four kinds, so the sum is checked and not the count of one
    // template.
    auto total = [&]
    {
        int n = 0;
        for (auto* k : kinds)
        {
            n += f.Count(k);
        }
        return n;
    };
    pf::GameObject* s = f.world.scene().Create("spawner", nullptr, false);
    s->transform().SetPosition({4.0f, 1.0f});
    auto* spawner = s->AddComponent<game::ISpawnEnemyMap2>();
    spawner->EnemyTemplate = kinds[0];
    spawner->EnemyTemplate2 = kinds[1];
    s->SetActive(true);
    f.Seconds(3.25f);
    EXPECT_EQ(total(), 0);
    f.Seconds(0.1f); // the wave starts at 3 s, its first soldier 0.3 s later
    EXPECT_EQ(total(), 1);
    for (const char* name : {"Soldier1", "Soldier2", "RedRun", "RedJump"})
    {
        for (pf::GameObject* o : f.ActiveOf(name))
        {
            EXPECT_EQ(o->transform().position(), (pf::Vec2{4.0f, 1.0f})) << "from the spawner's position";
        }
    }

    f.Seconds(95.0f); // thirty waves of one soldier at most
    EXPECT_GE(spawner->sent(), 30);
    EXPECT_LE(spawner->sent(), 33);
    // The dummies stay where they appear, so those in play must equal those the spawner says it
    // sent.
    EXPECT_EQ(total(), spawner->sent());
    const int sent = spawner->sent();
    f.Seconds(10.0f);
    EXPECT_EQ(total(), sent);

    // A new activation counts afresh; the timer carries over.
    s->SetActive(false);
    f.Seconds(1.0f);
    s->SetActive(true);
    EXPECT_EQ(spawner->sent(), 0);
    // Long enough for a full 3 s wait and the 0.3 s before the first soldier, whatever the timer
    // still held.
    f.Seconds(3.4f);
    EXPECT_GT(total(), sent);
}
