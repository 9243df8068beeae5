// Stage 2's boss room: the lights that bring the boss, the guns' volleys, the boss's aimed shells and
// its death, which hands over to the outro.
#include "Stage2Fixture.h"

#include "platform/anim/Animator.h"
#include "platform/core/ObjectPool.h"
#include "stages/base/BuletBoss2.h"
#include "stages/stage2/BossMap2Control.h"
#include "stages/stage2/Gun_BossMap2.h"
#include "stages/stage2/Lightboss.h"
#include "stages/stage4/LightbossM4.h"

#include <gtest/gtest.h>

namespace
{

using test::SpawnsOf;

// Adds the boss room to the stage 2 fixture. Templates carry a spawn probe with a short label, so
// the tests can ask when and where a shell, boss, bomb or outro appeared without holding on to the
// object.
struct BossRoomFixture : test::Stage2Fixture
{
    pf::CodeTemplate* shell = nullptr;
    pf::CodeTemplate* boss = nullptr;

    BossRoomFixture()
    {
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "BuletBossMap2",
            [](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.AddComponent<pf::CircleCollider>(0.2f, pf::Vec2{}, true);
                // One hit point, so that a single player bullet brings the shell down.
                root.AddComponent<game::BuletBoss2>()->MaxHpEnemy = 1;
                root.AddComponent<test::SpawnProbe>()->what = "shell";
            }));
        // The list keeps ownership; this pointer is for the tests that spawn a shell directly.
        shell = templates.back().get();
        gc->BuletBossMap2 = shell;
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "BossTronMap2",
            [](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.AddComponent<pf::CircleCollider>(1.0f, pf::Vec2{}, true);
                // Forty hit points, the number the death test counts down.
                root.AddComponent<game::BossMap2Control>()->MaxHpEnemy = 40;
                root.AddComponent<test::SpawnProbe>()->what = "boss";
            }));
        boss = templates.back().get();
        gc->BossTronMap2 = boss;
        gc->HoatCanhMap2 = Probed("HoatCanhMap2", "remove", "outro");
        gc->Boss1Bullet = Probed("Boss1Bullet", "enemy", "bomb", true);
        gc->_manboss_bool = true;
        player->sizemap2 = {16.3f, 10.0f}; // the room's background: he may walk to +-8.45 here
        // The boss room's parts; the boss's death hides the fourth and fifth.
        for (int i = 0; i < 5; ++i)
        {
            world.scene().Create("Part" + std::to_string(i), gc->BossMap2);
        }
        // Activated last, when all five parts are already in place.
        gc->BossMap2->SetActive(true);
    }
};

} // namespace

namespace
{

// Five lights shot out one by one; the boss templates spawned after each.
template <class Light> void ShootOutLights(BossRoomFixture& f, int firstToBring, const char* boss)
{
    for (int light = 1; light <= 5; ++light)
    {
        // The lights stand at x -2 to 2 and height 3, each with two hit points, and unlike a room
        // core they go out on the hit that uses up the last point.
        auto* l = f.Enemy<Light>({-3.0f + light, 3.0f}, 2);
        l->OnTriggerEnter(f.Bullet());
        EXPECT_TRUE(f.Active(l->gameObject())) << "light " << light << " takes a hit";
        l->OnTriggerEnter(f.Bullet());
        EXPECT_FALSE(f.Active(l->gameObject())) << "and goes out on the second";
        const std::vector<test::Spawned> blasts = SpawnsOf("explosion");
        ASSERT_EQ(blasts.size(), static_cast<std::size_t>(light));
        EXPECT_NEAR(blasts.back().at.y, 2.5f, 1e-4) << "half a unit under the light";
        // With firstToBring 4 the totals after each light are 0, 0, 0, 1, 2; with 3 they are 0, 0,
        // 1, 2, 3.
        const int bosses = light < firstToBring ? 0 : light - firstToBring + 1;
        EXPECT_EQ(SpawnsOf(boss).size(), static_cast<std::size_t>(bosses))
            << boss << " after light " << light;
        // The counter stops one short of the bringing light. For 4 it reads 1, 2, 3, 3, 3, and
        // staying there is why later lights bring another boss.
        EXPECT_EQ(f.gc->sinhboss, std::min(light, firstToBring - 1));
    }
    EXPECT_EQ(f.gc->Score, 0);
    EXPECT_NEAR(SpawnsOf(boss)[0].at.x, 0.0f, 1e-4) << "the boss comes at the origin";
}

} // namespace

TEST(Stage2Boss, TheFourthLightBringsTheBossAndEveryLaterOneAnotherWithoutScore)
{
    BossRoomFixture f;
    ShootOutLights<game::Lightboss>(f, 4, "boss");
}

// The same sequence with stage 4's light and its own boss template. Stage 2's template is still
// set, so the last check can tell if the wrong one was used.
TEST(Stage2Boss, StageFoursLightsBringTheirBossFromTheThird)
{
    BossRoomFixture f;
    f.gc->level = 4;
    f.gc->BossStateM4 = f.Probed("BossStateM4", "enemy", "boss4");
    ShootOutLights<game::LightbossM4>(f, 3, "boss4");
    EXPECT_TRUE(SpawnsOf("boss").empty()) << "never stage 2's boss";
}

// Steps the clock to just before and just after each change, so the opening, closing and second
// volley are each pinned to a narrow window, then shoots the gun down and checks that it stays
// quiet.
TEST(Stage2Boss, AGunDropsThreeBombsFourSecondsInAndEveryThreeSecondsOpenForOnePointEight)
{
    BossRoomFixture f;
    pf::AnimatorController looks;
    looks.AddState("closed", nullptr);
    looks.AddState("open", nullptr);
    // The names of the two looks are set through the callback; the animator receives the states
    // themselves only afterwards.
    auto* gun = f.Enemy<game::Gun_BossMap2>({4.0f, 4.0f}, 2,
                                            [&](game::Gun_BossMap2& g)
                                            {
                                                g.GunBossClose = "closed";
                                                g.GunBossOpen = "open";
                                            });
    gun->gameObject()->GetComponent<pf::Animator>()->SetController(&looks);
    // Switching the gun off and on runs its activation again, now with the controller in place.
    // The times below count from here.
    gun->gameObject()->SetActive(false);
    gun->gameObject()->SetActive(true);
    EXPECT_EQ(f.State(*gun), "closed");
    f.Seconds(3.95f);
    EXPECT_TRUE(SpawnsOf("bomb").empty());
    // Nothing at 3.95 s and three bombs at 4.05 s place the first volley at 4 s.
    f.Seconds(0.1f);
    std::vector<pf::GameObject*> bombs = f.ActiveOf("Boss1Bullet");
    ASSERT_EQ(bombs.size(), 3u);
    float vx[3];
    for (int i = 0; i < 3; ++i)
    {
        vx[i] = bombs[static_cast<std::size_t>(i)]->GetComponent<pf::Rigidbody>()->velocity().x;
    }
    // Sorted so that the check does not depend on the order in which the bombs are listed: one
    // goes left, one straight and one right.
    std::sort(vx, vx + 3);
    EXPECT_FLOAT_EQ(vx[0], -3.2f);
    EXPECT_FLOAT_EQ(vx[1], 0.0f);
    EXPECT_FLOAT_EQ(vx[2], 3.2f);
    EXPECT_NEAR(SpawnsOf("bomb")[0].at.x, 4.0f, 1e-4);
    EXPECT_EQ(f.State(*gun), "open");
    // Now at 5.75 s and still open; 0.1 s later, at 5.85 s, it is closed. Opened at 4 s, it
    // therefore closes at about 5.8 s.
    f.Seconds(1.7f);
    EXPECT_EQ(f.State(*gun), "open");
    f.Seconds(0.1f);
    EXPECT_EQ(f.State(*gun), "closed");
    f.Seconds(1.15f);
    EXPECT_EQ(SpawnsOf("bomb").size(), 6u) << "the next volley 3 s after the first";

    gun->OnTriggerEnter(f.Bullet());
    EXPECT_TRUE(f.Active(gun->gameObject()));
    gun->OnTriggerEnter(f.Bullet());
    EXPECT_FALSE(f.Active(gun->gameObject())) << "the second bullet of a two-point gun blows it";
    EXPECT_NEAR(SpawnsOf("explosion").back().at.y, 3.5f, 1e-4);
    // Long enough for another volley to have come due, so an unchanged count shows that the firing
    // stopped with the gun.
    f.Seconds(3.0f);
    EXPECT_EQ(SpawnsOf("bomb").size(), 6u);
    EXPECT_EQ(f.gc->Score, 0);
}

// Keeps the player above the boss first and then moves him below, so the same boss is seen both
// holding its fire and firing. The shell is then followed to the spot he stood on when it was
// fired.
TEST(Stage2Boss, FiresOnlyAtAPlayerBelowWithShellsThatArriveInTwoSeconds)
{
    BossRoomFixture f;
    f.MovePlayer({0.0f, 3.0f});
    f.world.pool().Spawn(f.boss, {1.0f, 1.0f});
    f.Seconds(4.1f);
    EXPECT_TRUE(SpawnsOf("shell").empty()) << "a player above is never fired at";

    f.MovePlayer({-3.0f, -3.0f});
    // One firing period contains exactly one shot, which leaves a single shell to follow.
    f.Seconds(game::BossMap2Control::kFirePeriod);
    std::vector<pf::GameObject*> shells = f.ActiveOf("BuletBossMap2");
    ASSERT_EQ(shells.size(), 1u);
    pf::GameObject* s = shells[0];
    const double fired = SpawnsOf("shell")[0].time;
    f.MovePlayer({0.0f, 50.0f}); // out of the way: the shell flies on to where he stood
    // Steps from the recorded spawn time, not from now, since the shell may have been fired
    // partway through the period. The small margin keeps rounding from adding a frame.
    while (f.world.time().time < fired + 2.0 - 1e-6)
    {
        f.Frames(1);
    }
    EXPECT_NEAR(s->transform().position().x, -3.0f, 0.03f);
    EXPECT_NEAR(s->transform().position().y, -3.0f, 0.03f);

    // A one-point shell is shot down by its first bullet, without score.
    game::BuletBoss2* b = s->GetComponent<game::BuletBoss2>();
    // An enemy's shot does not count, so the shell survives it.
    b->OnTriggerEnter(*f.Shot("enemy"));
    EXPECT_TRUE(f.Active(s));
    b->OnTriggerEnter(f.Bullet());
    EXPECT_FALSE(f.Active(s));
    EXPECT_EQ(SpawnsOf("explosion").size(), 1u);
    EXPECT_EQ(f.gc->Score, 0);
}

TEST(Stage2Boss, AShellStartedStraightDownFallsAtTwoUnitsASecondTurnedWithIt)
{
    BossRoomFixture f;
    pf::GameObject* s = f.world.pool().Spawn(f.shell, {0.0f, 3.0f});
    game::BuletBoss2* b = s->GetComponent<game::BuletBoss2>();
    // The angle is in degrees and sets both flight and rotation; -90 points straight down. From
    // height 3 at two units a second it is at 1 after one second.
    b->Init(-90.0f);
    EXPECT_NEAR(s->transform().eulerZ(), -90.0f, 1e-3);
    f.Seconds(1.0f);
    EXPECT_NEAR(s->transform().position().y, 1.0f, 0.01f);
    EXPECT_NEAR(s->transform().position().x, 0.0f, 1e-3);
}

// Takes the boss to its last point, then separates what the fortieth hit does at once from what
// waits for the burning fall to end: the recycling, the hiding of the player and the outro.
TEST(Stage2Boss, TheFortiethHitKillsItHidesThePlayerAndStartsTheOutroWhereHeStood)
{
    BossRoomFixture f;
    f.MovePlayer({-2.0f, -3.5f});
    pf::GameObject* o = f.world.pool().Spawn(f.boss, {0.0f, 0.0f});
    auto* boss = o->GetComponent<game::BossMap2Control>();
    for (int hit = 1; hit < 40; ++hit)
    {
        boss->OnTriggerEnter(f.Bullet());
    }
    EXPECT_TRUE(f.Active(o));
    EXPECT_TRUE(SpawnsOf("outro").empty());
    // Read after the first 39 hits, so the later comparison is about the killing hit alone.
    const int score = f.gc->Score;
    boss->OnTriggerEnter(f.Bullet());
    EXPECT_EQ(f.Plays("BossNo"), 1);
    EXPECT_TRUE(f.gc->checkwin);
    const auto& parts = f.gc->BossMap2->children();
    for (int i = 0; i < 5; ++i)
    {
        // Indices 3 and 4 are the fourth and fifth parts; the other three must stay visible.
        EXPECT_EQ(f.Active(parts[static_cast<std::size_t>(i)]), i != 3 && i != 4) << "part " << i;
    }
    // It burns through its fall before the outro.
    f.Seconds(test::kFall - 0.1f);
    EXPECT_TRUE(f.Active(o));
    EXPECT_TRUE(f.Active(f.playerObject));
    EXPECT_TRUE(SpawnsOf("outro").empty());
    f.Seconds(0.1f);
    EXPECT_FALSE(f.Active(o)) << "recycled";
    EXPECT_EQ(f.gc->Score, score) << "the killing hit gives nothing";
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl));
    const std::vector<test::Spawned> outro = SpawnsOf("outro");
    ASSERT_EQ(outro.size(), 1u);
    // The outro takes the player's place, not the boss's, which was spawned at the origin.
    EXPECT_NEAR(outro[0].at.x, -2.0f, 1e-4);
    EXPECT_NEAR(outro[0].at.y, -3.5f, 1e-4);
    // The blast is half a unit under the boss, 0 - 0.5 = -0.5.
    EXPECT_NEAR(SpawnsOf("explosion").back().at.y, -0.5f, 1e-4);
}
