// Stage 5's tanks: the marker that the soldier's "checkin" probe sets off, the locked screen, the tank's
// approach and its shells, its death that frees the scroll, and a tank killed before it arrives.
#include "Stage5Fixture.h"

#include "stages/stage5/SpwanTank.h"

#include <gtest/gtest.h>

using stage5test::Near;
using stage5test::Of;
using stage5test::Stage5Fixture;

namespace
{

// A stage with the camera at the origin, the scroll free and one tank marker to its right. The
// marker's trigger box is shifted 9.5 units left, so it is centred at x = 2.5 while the tank still
// appears at x = 12. The tests hand probes straight to the spawner, so no soldier has to walk
// there.
struct TankFixture : Stage5Fixture
{
    pf::GameObject* marker = nullptr;
    game::SpwanTank* spawner = nullptr;

    TankFixture()
    {
        Look({0.0f, 0.0f});
        gc->CameraPause = false;
        marker = world.scene().Create("SpwanTank");
        marker->transform().SetPosition({12.0f, -1.9f});
        marker->AddComponent<pf::BoxCollider>(pf::Vec2{0.5f, 10.0f}, pf::Vec2{-9.5f, 3.0f}, true);
        spawner = marker->AddComponent<game::SpwanTank>();
    }

    // Null unless exactly one tank is active, so callers assert on it before use. The pointer
    // outlives the tank's death, since a dead tank is only deactivated and goes back to the pool.
    game::TankSt5* Tank()
    {
        std::vector<pf::GameObject*> tanks = ActiveOf("TankSt5");
        return tanks.size() == 1 ? tanks[0]->GetComponent<game::TankSt5>() : nullptr;
    }
};

} // namespace

TEST(Stage5Tank, OnlyACheckinProbeSetsTheMarkerOff)
{
    TankFixture f;
    for (const char* tag : {"Player", "enemy", "danThuong", "Untagged"})
    {
        f.spawner->OnTriggerEnter(*f.Shot(tag));
    }
    EXPECT_TRUE(f.marker->activeInHierarchy());
    EXPECT_FALSE(f.gc->CameraPause);
    EXPECT_TRUE(Of("TankSt5").empty());
}

TEST(Stage5Tank, RollsInOverSevenSecondsShellsEveryPointEightSecondsAndItsDeathFreesTheScroll)
{
    TankFixture f;
    f.spawner->OnTriggerEnter(*f.Shot("checkin"));
    EXPECT_FALSE(f.marker->activeInHierarchy()) << "spent";
    EXPECT_TRUE(f.gc->CameraPause);
    std::vector<stage5test::Spawned> tanks = Of("TankSt5");
    ASSERT_EQ(tanks.size(), 1u);
    EXPECT_TRUE(Near(tanks[0].at, {12.0f, -1.9f})) << "at the marker";
    game::TankSt5* tank = f.Tank();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(f.State(*tank), "TankSt5");

    // The screen stays put however the soldier runs.
    f.MovePlayer({6.0f, 3.0f});
    f.Seconds(3.5f);
    EXPECT_EQ(f.cameraObject->transform().position().x, 0.0f);
    // From 12 to -1 is 13 units, so half of the seven seconds leaves it at 12 - 6.5 = 5.5.
    EXPECT_NEAR(tank->transform().position().x, 5.5f, 0.05f) << "at an even pace";
    EXPECT_TRUE(Of("BuletDo").empty()) << "no fire on the way";
    f.Seconds(3.5f);
    EXPECT_NEAR(tank->transform().position().x, -1.0f, 1e-3f) << "one unit left of the camera's centre";
    EXPECT_EQ(f.State(*tank), "Attack");
    const double arrived = f.world.time().time;

    f.Seconds(0.8f);
    std::vector<pf::GameObject*> shots = f.ActiveOf("BuletDo");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->transform().eulerZ(), -150.0f, 1e-3f);
    const pf::Vec2 direction = shots[0]->GetComponent<game::BulletMove>()->Direct;
    EXPECT_LT(direction.x, 0.0f);
    EXPECT_LT(direction.y, 0.0f);
    // -150 degrees points left and 30 degrees below the horizontal; both components are negative,
    // so their ratio is the positive tan 30, about 0.577.
    EXPECT_NEAR(direction.y / direction.x, std::tan(30.0f * 0.0174533f), 1e-3f);
    f.Seconds(2.4f);
    std::vector<stage5test::Spawned> fired = Of("BuletDo");
    ASSERT_EQ(fired.size(), 4u);
    for (std::size_t i = 0; i < fired.size(); ++i)
    {
        // Shells are due 0.8, 1.6, 2.4 and 3.2 s after arrival. Each is measured from the arrival
        // and not from the shell before, so a drift adding up to more than a frame and a half
        // fails here.
        EXPECT_NEAR(fired[i].time - arrived, 0.8 * static_cast<double>(i + 1), 1.5 / 60.0) << i;
    }

    // Two hits taken, the third kills: the scroll is free and the kill counts once.
    f.Hit(*tank);
    f.Hit(*tank);
    EXPECT_TRUE(f.gc->CameraPause);
    // Counted just before the killing hit, so the two blasts expected below belong to that hit
    // alone.
    const std::size_t blasts = Of("EffectNoCau").size();
    f.Hit(*tank, "danF");
    EXPECT_FALSE(tank->gameObject()->activeInHierarchy());
    EXPECT_FALSE(f.gc->CameraPause);
    EXPECT_EQ(f.gc->Score, 100);
    EXPECT_EQ(Of("EffectNoCau").size(), blasts + 2u);
    EXPECT_EQ(f.world.pool().IdleCount(f.gc->TankSt5), 1);
    f.Seconds(2.0f);
    EXPECT_EQ(Of("BuletDo").size(), 4u) << "no more shells";
}

TEST(Stage5Tank, ATankDestroyedOnItsWayInNeverOpensFire)
{
    TankFixture f;
    f.spawner->OnTriggerEnter(*f.Shot("checkin"));
    game::TankSt5* tank = f.Tank();
    ASSERT_NE(tank, nullptr);
    f.Seconds(3.0f);
    for (int hit = 0; hit < 3; ++hit)
    {
        f.Hit(*tank);
    }
    EXPECT_FALSE(tank->gameObject()->activeInHierarchy());
    EXPECT_FALSE(f.gc->CameraPause);
    const float x = tank->transform().position().x;
    // Eleven seconds after the spawn, well past the 7.8 s at which a surviving tank would have
    // fired first.
    f.Seconds(8.0f);
    EXPECT_TRUE(Of("BuletDo").empty());
    EXPECT_EQ(tank->transform().position().x, x) << "its approach stopped with it";

    // The pooled tank comes back for the next marker with a fresh approach, to that camera.
    f.Look({20.0f, 0.0f});
    // Spawned straight from the pool because the marker is spent. The pool hands back the same
    // object, so the old pointer reads the new run: 30 to 19, one unit left of the camera at 20.
    f.world.pool().Spawn(f.gc->TankSt5, {30.0f, -1.9f});
    f.Seconds(7.0f);
    EXPECT_NEAR(tank->transform().position().x, 19.0f, 1e-3f);
    EXPECT_EQ(tank->HpEnemy, 2);
    f.Seconds(0.85f);
    EXPECT_EQ(Of("BuletDo").size(), 1u);
}
