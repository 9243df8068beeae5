// The waterfall's hazards: the water soldier's range along the climb, its surfacing and hittable window,
// its grenade and the burst; the rock source's start and stop; the rock's trembling, fall and bounce.
#include "EnemyFixture.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "stages/stage3/DaLan.h"
#include "stages/stage3/EnemyWater.h"
#include "stages/stage3/SpawnDa.h"

#include <gtest/gtest.h>

#include <cmath>

using test::EnemyFixture;

namespace
{

pf::Sprite g_under{"under"};
pf::Sprite g_up{"up"};

struct WaterFixture : EnemyFixture
{
    WaterFixture()
    {
        gc->BuletEnemyWater = Make("BuletEnemyWater", "enemy");
        gc->Boss1Bullet = Make("Boss1Bullet", "enemy", true);
        gc->EnemyDieEffect = Effect("EnemyDieEffect", true);
        gc->DaLan = templates
                        .emplace_back(std::make_unique<pf::CodeTemplate>(
                            "DaLan",
                            [](pf::GameObject& root)
                            {
                                root.SetTag("enemy");
                                root.SetLayer(test::kEnemyLayer);
                                root.AddComponent<pf::SpriteRenderer>();
                                root.AddComponent<pf::Animator>();
                                root.AddComponent<pf::Rigidbody>();
                                root.AddComponent<pf::CircleCollider>(0.35f, pf::Vec2{}, true);
                                root.AddComponent<game::DaLan>()->MaxHpEnemy = 1;
                            }))
                        .get();
    }

    // A water soldier as the stage places it: its two looks and a circle to be hit by.
    game::EnemyWater* Soldier(pf::Vec2 at, int maxHp = 2, float count = 0.0f)
    {
        pf::GameObject* o = world.scene().Create("water", nullptr, false);
        o->SetTag("enemy");
        o->SetLayer(test::kEnemyLayer);
        o->transform().SetPosition(at);
        o->AddComponent<pf::SpriteRenderer>();
        o->AddComponent<pf::CircleCollider>(0.45f, pf::Vec2{}, true);
        auto* e = o->AddComponent<game::EnemyWater>();
        e->MaxHpEnemy = maxHp;
        e->CountTimeAttack = count;
        e->Sprites = {&g_under, &g_up};
        o->SetActive(true);
        return e;
    }
    // Steps until done() holds (at most 10 s); the frames it took.
    template <class F> int FramesUntil(F done)
    {
        for (int i = 1; i <= 600; ++i)
        {
            Frames(1);
            if (done())
            {
                return i;
            }
        }
        return -1;
    }
    bool Hittable(game::EnemyWater* e)
    {
        return e->gameObject()->GetComponent<pf::CircleCollider>()->enabled();
    }
    const pf::Sprite* Look(game::EnemyWater* e)
    {
        return e->gameObject()->GetComponent<pf::SpriteRenderer>()->sprite;
    }
};

} // namespace

TEST(WaterSoldier, CountsWithinSevenUnitsAlongTheClimbAndAlongXElsewhere)
{
    struct Case
    {
        int level;
        pf::Vec2 player;
        bool counts;
    };
    const Case cases[] = {
        {3, {0.0f, 7.0f}, true},  {3, {0.0f, -7.0f}, true}, {3, {0.0f, 7.01f}, false},
        {3, {30.0f, 2.0f}, true}, {1, {7.0f, 30.0f}, true}, {1, {7.01f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        WaterFixture f;
        f.gc->level = c.level;
        f.MovePlayer(c.player);
        auto* e = f.Soldier({0.0f, 0.0f}, 2, 1.5f);
        f.Seconds(1.0f);
        // Out of range the timer keeps the value it had reached.
        EXPECT_NEAR(e->CountTimeAttack, c.counts ? 2.5f : 1.5f, 0.02f) << c.level << " " << c.player.y;
    }
}

TEST(WaterSoldier, SurfacesEveryFiveSecondsHittableForTwoAndAHalf)
{
    WaterFixture f;
    f.gc->level = 3;
    f.MovePlayer({3.0f, 4.0f});
    auto* e = f.Soldier({0.0f, 0.0f});
    f.Seconds(4.95f);
    EXPECT_FALSE(f.Hittable(e));
    EXPECT_EQ(f.Look(e), &g_under);
    // A bullet on the submerged soldier passes: no contact, no hit point taken, not consumed.
    pf::Collider* early = f.Shot("danThuong", {0.0f, 0.0f});
    f.Frames(2);
    EXPECT_EQ(e->HpEnemy, 2);
    EXPECT_TRUE(early->gameObject()->activeSelf());
    early->gameObject()->SetActive(false);

    f.Seconds(0.1f);
    EXPECT_TRUE(f.Hittable(e));
    EXPECT_EQ(f.Look(e), &g_up);
    f.Seconds(2.35f); // 2.45 s up
    EXPECT_TRUE(f.Hittable(e));
    f.Seconds(0.1f);
    EXPECT_FALSE(f.Hittable(e));
    EXPECT_EQ(f.Look(e), &g_under);
    f.Seconds(2.5f); // the next attack, 5 s after the first
    EXPECT_TRUE(f.Hittable(e));
}

TEST(WaterSoldier, GrenadeRisesThreeUnitsAndBurstsIntoThreeShells)
{
    WaterFixture f;
    f.gc->level = 3;
    f.MovePlayer({3.0f, 4.0f});
    f.Soldier({1.0f, 2.0f}, 2, 4.99f); // the attack starts in its first frame
    const int thrown = f.FramesUntil([&f] { return !f.ActiveOf("BuletEnemyWater").empty(); });
    EXPECT_NEAR(thrown / 60.0f, 0.5f, 0.04f);
    pf::GameObject* grenade = f.ActiveOf("BuletEnemyWater")[0];
    EXPECT_NEAR(grenade->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(grenade->transform().position().y, 3.0f, 1e-4f);
    const int burst = f.FramesUntil([&f] { return !f.ActiveOf("Boss1Bullet").empty(); });
    EXPECT_NEAR(burst / 60.0f, 1.0f, 0.04f);
    EXPECT_FALSE(grenade->activeSelf());
    std::vector<pf::GameObject*> shells = f.ActiveOf("Boss1Bullet");
    ASSERT_EQ(shells.size(), 3u);
    const pf::Vec2 expected[3] = {{-3.2f, 1.0f}, {0.0f, 1.0f}, {3.2f, 1.0f}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(shells[i]->GetComponent<pf::Rigidbody>()->velocity(), expected[i]) << i;
        EXPECT_NEAR(shells[i]->transform().position().y, 6.0f, 1e-4f) << i;
    }
    EXPECT_EQ(f.ActiveOf("EffectNoCau").size(), 1u);
}

TEST(WaterSoldier, SecondBulletKillsWithoutScoreAndThrowsTheBody)
{
    WaterFixture f;
    f.gc->level = 3;
    f.MovePlayer({3.0f, 4.0f});
    auto* e = f.Soldier({0.0f, 0.0f}, 2, 5.0f);
    f.Frames(2);
    ASSERT_TRUE(f.Hittable(e));
    e->OnTriggerEnter(*f.Shot("danM"));
    EXPECT_TRUE(e->gameObject()->activeSelf());
    e->OnTriggerEnter(*f.Shot("danM"));
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(f.gc->Score, 0);
    std::vector<pf::GameObject*> bodies = f.ActiveOf("EnemyDieEffect");
    ASSERT_EQ(bodies.size(), 1u);
    pf::Vec2 v = bodies[0]->GetComponent<pf::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 4.0f, 1e-4f);
}

TEST(RockSource, StartsAtFourUnitsStopsAtEightAndNeverRestarts)
{
    WaterFixture f;
    f.MovePlayer({0.0f, 10.0f});
    pf::GameObject* o = f.world.scene().Create("source");
    o->transform().SetPosition({0.0f, 5.0f});
    o->AddComponent<game::SpawnDa>();
    f.Seconds(1.0f);
    EXPECT_EQ(f.Count(f.gc->DaLan), 0);
    f.MovePlayer({0.0f, 9.0f}); // the distance drops to 4: the first rock with the next calls
    f.Frames(2);
    EXPECT_EQ(f.Count(f.gc->DaLan), 1);
    f.MovePlayer({0.0f, 12.0f}); // 7 units away: still releasing
    f.Seconds(2.9f);
    EXPECT_EQ(f.Count(f.gc->DaLan), 1);
    f.Seconds(0.2f);
    EXPECT_EQ(f.Count(f.gc->DaLan), 2);
    f.MovePlayer({0.0f, 13.0f}); // 8 units: stopped for good
    f.Frames(1);
    f.MovePlayer({0.0f, 6.0f});
    f.Seconds(7.0f);
    EXPECT_EQ(f.world.pool().InstanceCount(f.gc->DaLan), 2);
    EXPECT_EQ(f.Count(f.gc->DaLan), 0); // both fell out of the view

    // Entering the stage again (a new activation) arms it once more.
    o->SetActive(false);
    o->SetActive(true);
    f.Frames(2);
    EXPECT_EQ(f.Count(f.gc->DaLan), 1);
}

TEST(RollingRock, TremblesStillAndUntouchableThenFallsAndBouncesOffLedges)
{
    WaterFixture f;
    f.camera->orthographicSize = 50.0f; // the rock stays in view for the whole test
    pf::GameObject* rock = f.world.pool().Spawn(f.gc->DaLan, {2.0f, 10.0f});
    auto* collider = rock->GetComponent<pf::CircleCollider>();
    auto* body = rock->GetComponent<pf::Rigidbody>();
    auto* ani = rock->GetComponent<pf::Animator>();
    float maxJitter = 0.0f;
    for (int i = 0; i < 100; ++i) // within the 0.2 s pause and the 1.5 s of trembling
    {
        f.Frames(1);
        EXPECT_FALSE(collider->enabled()) << i;
        EXPECT_FALSE(ani->enabled()) << i;
        EXPECT_NEAR(rock->transform().position().y, 10.0f, 1e-5f) << i;
        maxJitter = std::max(maxJitter, std::fabs(rock->transform().position().x - 2.0f));
    }
    EXPECT_GT(maxJitter, 0.005f);
    EXPECT_LE(maxJitter, 0.02f + 1e-5f);
    // A bullet before this moment found no collider; now the rock is live and falls.
    f.Frames(4);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(ani->enabled());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_LT(rock->transform().position().y, 10.0f);

    pf::GameObject* ledge = f.Ground("Land", -5.0f, 5.0f, 8.0f, true, 0.37f);
    ledge->SetTag("Land");
    rock->GetComponent<game::DaLan>()->OnTriggerEnter(*ledge->GetComponent<pf::Collider>());
    EXPECT_NEAR(body->velocity().y, 3.0f, 1e-4f);
    EXPECT_FALSE(collider->enabled());
    f.Seconds(0.75f);
    EXPECT_FALSE(collider->enabled());
    f.Seconds(0.1f);
    EXPECT_TRUE(collider->enabled());
}

TEST(RollingRock, ShotDownByTheFirstBulletWithoutScoreAndGoneBelowTheView)
{
    WaterFixture f;
    pf::GameObject* rock = f.world.pool().Spawn(f.gc->DaLan, {0.0f, 0.0f});
    auto* r = rock->GetComponent<game::DaLan>();
    f.Seconds(1.8f);
    r->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_FALSE(rock->activeSelf());
    EXPECT_EQ(f.gc->Score, 0);
    EXPECT_EQ(f.world.pool().IdleCount(f.gc->DaLan), 1);

    pf::GameObject* next = f.world.pool().Spawn(f.gc->DaLan, {0.0f, 4.0f});
    ASSERT_EQ(next, rock); // out of the pool again: trembling anew, still, body at rest
    EXPECT_TRUE(rock->GetComponent<pf::Rigidbody>()->isKinematic());
    f.Seconds(1.0f);
    EXPECT_NEAR(rock->transform().position().y, 4.0f, 1e-5f);
    f.Seconds(3.0f); // falls out of the bottom of the view (y -5) and back into its pool
    EXPECT_FALSE(rock->activeSelf());
    EXPECT_EQ(f.world.pool().IdleCount(f.gc->DaLan), 1);
}
