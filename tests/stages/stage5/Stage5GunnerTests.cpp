// Stage 5's cannons and bomb throwers: how near the soldier must be, along the stage's scrolling axis,
// how their counters run, pause and carry over, and what they fire.
#include "Stage5Fixture.h"

#include "stages/stage5/SpawnBoomSt5.h"
#include "stages/stage5/enemyPhaoSt5.h"

#include <gtest/gtest.h>

using stage5test::Near;
using stage5test::Of;
using stage5test::Stage5Fixture;

TEST(Stage5Cannon, FiresLeftTwoSecondsIntoTheRangeOfItsScrollingAxis)
{
    struct Case
    {
        int level;
        pf::Vec2 player; // relative to the cannon
        bool fires;
    };
    const Case cases[] = {
        {5, {-6.0f, 0.0f}, true},  {5, {6.0f, 3.0f}, true},  // either side, whatever the height
        {5, {-8.0f, 0.0f}, false}, {5, {-7.0f, 0.0f}, true}, // the edge is in range
        {3, {3.0f, 10.0f}, false},                           // the climb measures upward
        {3, {12.0f, -6.0f}, true},
    };
    for (const Case& c : cases)
    {
        Stage5Fixture f;
        f.gc->level = c.level;
        const pf::Vec2 at = {20.0f, 1.0f};
        f.Look(at);
        auto* cannon = f.Enemy<game::enemyPhaoSt5>(at, 3);
        f.MovePlayer(at + c.player);
        f.Seconds(1.95f);
        EXPECT_NE(f.State(*cannon), "Ban") << c.level << " " << c.player.x;
        f.Seconds(0.1f);
        EXPECT_EQ(f.State(*cannon) == "Ban", c.fires) << c.level << " " << c.player.x;
        EXPECT_TRUE(Of("BuletDo").empty());
        f.Seconds(0.15f);
        std::vector<pf::GameObject*> shots = f.ActiveOf("BuletDo");
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u) << c.level << " " << c.player.x;
        if (c.fires)
        {
            EXPECT_NEAR(shots[0]->transform().eulerZ(), 180.0f, 1e-3f);
            EXPECT_LT(shots[0]->GetComponent<game::BulletMove>()->Direct.x, 0.0f);
            EXPECT_NEAR(shots[0]->transform().position().y, at.y + 0.9f, 1e-3f);
            EXPECT_NEAR(shots[0]->transform().position().x, at.x - 0.5f, 0.2f);
        }
    }
}

TEST(Stage5Cannon, ItsCounterPausesOutOfRangeAndCarriesOverAnActivation)
{
    Stage5Fixture f;
    const pf::Vec2 at = {20.0f, 1.0f};
    f.Look(at);
    auto* cannon = f.Enemy<game::enemyPhaoSt5>(at, 3);
    f.MovePlayer({15.0f, 1.0f});
    f.Seconds(1.5f);
    f.MovePlayer({5.0f, 1.0f}); // far away for a while
    f.Seconds(5.0f);
    EXPECT_NEAR(cannon->CountTimeAttack, 1.5f, 0.02f);
    cannon->gameObject()->SetActive(false);
    cannon->gameObject()->SetActive(true);
    EXPECT_NEAR(cannon->CountTimeAttack, 1.5f, 0.02f);
    f.MovePlayer({15.0f, 1.0f});
    f.Seconds(0.45f);
    EXPECT_TRUE(Of("BuletDo").empty());
    f.Seconds(0.25f);
    EXPECT_EQ(Of("BuletDo").size(), 1u) << "half a second more in range was enough";

    // Shot dead: its own explosion above it, then the base death with the score.
    for (int hit = 0; hit < 4; ++hit)
    {
        f.Hit(*cannon);
    }
    EXPECT_FALSE(cannon->gameObject()->activeInHierarchy());
    std::vector<stage5test::Spawned> blasts = Of("EffectNoCau");
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_TRUE(Near(blasts[0].at, at + pf::Vec2{0.0f, 0.5f}));
    EXPECT_EQ(f.gc->Score, 100);
}

TEST(Stage5Thrower, LobsABombUpAndRightEveryIntervalWhileTheSoldierIsNear)
{
    Stage5Fixture f;
    const pf::Vec2 at = {20.0f, -2.0f};
    f.Look(at);
    pf::GameObject* o = f.world.scene().Create("thrower", nullptr, false);
    o->transform().SetPosition(at);
    auto* thrower = o->AddComponent<game::SpawnBoomSt5>();
    thrower->TimeSpawn = 1.5f;
    o->SetActive(true);
    f.MovePlayer({24.0f, 3.0f});
    f.Seconds(1.45f);
    EXPECT_TRUE(Of("BoomSt5").empty());
    f.Seconds(0.1f);
    std::vector<stage5test::Spawned> bombs = Of("BoomSt5");
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_TRUE(Near(bombs[0].at, at));
    pf::GameObject* bomb = f.ActiveOf("BoomSt5").at(0);
    const pf::Vec2 v = bomb->GetComponent<pf::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 1.0f, 1e-3f);
    EXPECT_NEAR(v.y, 4.0f, 1e-3f);
    f.Seconds(1.5f);
    EXPECT_EQ(Of("BoomSt5").size(), 2u);

    // Out of range the counter stands still; near again it goes on from where it stood.
    f.Seconds(0.5f);
    f.MovePlayer({26.0f, -2.0f});
    const float kept = thrower->_time;
    f.Seconds(6.0f);
    EXPECT_EQ(thrower->_time, kept);
    EXPECT_EQ(Of("BoomSt5").size(), 2u);
    f.MovePlayer({16.0f, -2.0f});
    f.Seconds(1.5f - kept - 0.05f);
    EXPECT_EQ(Of("BoomSt5").size(), 2u);
    f.Seconds(0.1f);
    EXPECT_EQ(Of("BoomSt5").size(), 3u);

    // With no interval it throws every frame, near or far.
    f.MovePlayer({60.0f, -2.0f});
    thrower->TimeSpawn = 0.0f;
    f.Frames(10);
    EXPECT_EQ(Of("BoomSt5").size(), 13u);
}

TEST(Stage5Thrower, InTheClimbItMeasuresTheSoldierUpward)
{
    Stage5Fixture f;
    f.gc->level = 3;
    const pf::Vec2 at = {0.0f, 20.0f};
    f.Look(at);
    pf::GameObject* o = f.world.scene().Create("thrower", nullptr, false);
    o->transform().SetPosition(at);
    o->AddComponent<game::SpawnBoomSt5>()->TimeSpawn = 1.0f;
    o->SetActive(true);
    f.MovePlayer({3.0f, 10.0f}); // beside it, far below
    f.Seconds(3.0f);
    EXPECT_TRUE(Of("BoomSt5").empty());
    f.MovePlayer({12.0f, 17.0f}); // far to the side, just below
    f.Seconds(1.1f);
    EXPECT_EQ(Of("BoomSt5").size(), 1u);
}
