// Stage 5's boss: its show-and-hide timeline between two hatches, the hooked paths of its shells, its
// death that blows up the gate, and the side of its next move that it keeps from one life to the next.
#include "Stage5Fixture.h"

#include <gtest/gtest.h>

using stage5test::Near;
using stage5test::Of;
using stage5test::Stage5Fixture;

TEST(Stage5Boss, VolleysOfFiveShellsAndNineSecondsShownThreeHiddenAtAlternateHatches)
{
    Stage5Fixture f;
    f.Look({100.0f, 0.0f}, 20.0f);
    const double t0 = f.world.time().time;
    game::Boss_St5* boss = f.SpawnBoss({100.0f, 2.0f});
    pf::Transform& t = boss->transform();

    f.Seconds(4.1f);
    std::vector<stage5test::Spawned> shells = Of("Bulet_BossSt5");
    ASSERT_EQ(shells.size(), 5u);
    for (std::size_t i = 0; i < shells.size(); ++i)
    {
        EXPECT_NEAR(shells[i].time - t0, 0.8 * static_cast<double>(i + 1), 1.5 / 60.0) << i;
        EXPECT_TRUE(Near(shells[i].at, {100.0f, 2.0f})) << i;
    }
    f.Seconds(4.8f); // 8.9 s: still shown, no sixth shell
    EXPECT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(Of("Bulet_BossSt5").size(), 5u);
    f.Seconds(0.2f); // 9.1 s: hidden where it stood
    EXPECT_EQ(t.localScale().x, 0.0f);
    EXPECT_TRUE(Near(t.position(), {100.0f, 2.0f}));

    f.Seconds(2.8f); // 11.9 s
    EXPECT_EQ(t.localScale().x, 0.0f);
    f.Seconds(0.2f); // 12.1 s: open again, 2.5 units to the right
    EXPECT_EQ(t.localScale().x, 1.0f);
    EXPECT_TRUE(Near(t.position(), {102.5f, 2.0f}));
    EXPECT_EQ(f.State(*boss), "Open");
    f.Seconds(0.6f); // 12.7 s
    EXPECT_EQ(Of("Bulet_BossSt5").size(), 5u);
    f.Seconds(0.2f);
    shells = Of("Bulet_BossSt5");
    ASSERT_EQ(shells.size(), 6u);
    EXPECT_NEAR(shells[5].time - t0, 12.8, 1.5 / 60.0);
    EXPECT_TRUE(Near(shells[5].at, {102.5f, 2.0f}));

    // The next turn brings it back to its spawn spot, the one after to the right again.
    f.Seconds(12.0f); // 24.9 s
    EXPECT_TRUE(Near(t.position(), {100.0f, 2.0f}));
    f.Seconds(12.0f); // 36.9 s
    EXPECT_TRUE(Near(t.position(), {102.5f, 2.0f}));
}

namespace
{

// Follows a shell for 10.2 s and reports how close it came to each corner of its path and where it ended.
struct Track
{
    float closest[3] = {1e9f, 1e9f, 1e9f};
    pf::Vec2 end;
    bool active = false;
};

Track Follow(Stage5Fixture& f, pf::GameObject* shell, const pf::Vec2 (&corners)[3])
{
    Track out;
    for (int frame = 0; frame < 612; ++frame)
    {
        f.Frames(1);
        const pf::Vec2 p = shell->transform().position();
        for (int k = 0; k < 3; ++k)
        {
            const float d = std::hypot(p.x - corners[k].x, p.y - corners[k].y);
            out.closest[k] = std::min(out.closest[k], d);
        }
    }
    out.end = shell->transform().position();
    out.active = shell->activeInHierarchy();
    return out;
}

pf::GameObject* ActiveShell(Stage5Fixture& f, std::size_t index)
{
    std::vector<pf::GameObject*> shells = f.ActiveOf("Bulet_BossSt5");
    return index < shells.size() ? shells[index] : nullptr;
}

} // namespace

TEST(Stage5Boss, ShellsHookOutFourDownThreeAndAHalfAndAcrossFifteenAlternatingSides)
{
    struct Case
    {
        float wait; // from the spawn to this shell
        pf::Vec2 corners[3];
    };
    const Case cases[] = {
        {0.8f, {{96.0f, 2.0f}, {96.0f, -1.5f}, {111.0f, -1.5f}}},  // the first goes left, then sweeps right
        {1.6f, {{104.0f, 2.0f}, {104.0f, -1.5f}, {89.0f, -1.5f}}}, // the second mirrors it
    };
    for (std::size_t i = 0; i < 2; ++i)
    {
        Stage5Fixture f;
        f.Look({100.0f, 0.0f}, 20.0f);
        f.SpawnBoss({100.0f, 2.0f});
        f.Seconds(cases[i].wait);
        pf::GameObject* shell = ActiveShell(f, i);
        ASSERT_NE(shell, nullptr) << i;
        Track track = Follow(f, shell, cases[i].corners);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_LT(track.closest[k], 0.05f) << "shell " << i + 1 << " corner " << k;
        }
        EXPECT_TRUE(Near(track.end, cases[i].corners[2])) << "stays at the end of its path";
        EXPECT_TRUE(track.active);
    }
}

TEST(Stage5Boss, AShellLeavingTheViewIsRecycledAndCanBeShotDown)
{
    Stage5Fixture f;
    f.Look({100.0f, 0.0f}); // 8.9 units each side: the first shell's sweep leaves on the right
    f.SpawnBoss({100.0f, 2.0f});
    f.Seconds(0.8f);
    pf::GameObject* first = ActiveShell(f, 0);
    ASSERT_NE(first, nullptr);
    f.Seconds(10.0f);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_LT(first->transform().position().x, 111.0f) << "gone before the end of its path";

    // Shot down: one hit, an explosion half a unit under it, the score of a kill.
    pf::GameObject* shell = f.world.pool().Spawn(f.gc->Bulet_BossSt5, {101.0f, 0.0f});
    const std::size_t before = Of("EffectNoCau").size();
    f.Hit(*shell->GetComponent<game::BuletBossSt5>(), "danM");
    EXPECT_FALSE(shell->activeInHierarchy());
    std::vector<stage5test::Spawned> blasts = Of("EffectNoCau");
    ASSERT_EQ(blasts.size(), before + 2u);
    EXPECT_TRUE(Near(blasts.back().at, {101.0f, -0.5f}));
    EXPECT_EQ(f.gc->Score, 100);
    // Back in the pool with its old path gone: a new shell from it stands still where it is put.
    pf::GameObject* again = f.world.pool().Spawn(f.gc->Bulet_BossSt5, {99.0f, 1.0f});
    EXPECT_EQ(again, shell);
    f.Seconds(0.5f);
    EXPECT_TRUE(Near(again->transform().position(), {99.0f, 1.0f}));
}

// Shells whose paths end in the view rest there as a hazard, but never pile up: those at rest when the
// boss hides are swept (the volley before last), and once the boss is gone every resting one goes.
TEST(Stage5Boss, RestingShellsAreSweptWhenTheBossHidesOrDies)
{
    Stage5Fixture f;
    f.Look({100.0f, 0.0f}, 20.0f); // wide enough for every path to end in the view
    game::Boss_St5* boss = f.SpawnBoss({100.0f, 2.0f});
    f.Seconds(20.9f); // the first volley rests since 14 s, the second still flies
    EXPECT_EQ(f.ActiveOf("Bulet_BossSt5").size(), 10u);
    f.Seconds(0.3f); // hidden at 21 s
    EXPECT_EQ(f.ActiveOf("Bulet_BossSt5").size(), 5u);
    std::size_t most = 0;
    for (int second = 0; second < 120; ++second)
    {
        f.Seconds(1.0f);
        most = std::max(most, f.ActiveOf("Bulet_BossSt5").size());
    }
    EXPECT_LE(most, 10u) << "two volleys at most";

    for (int hit = 0; hit <= boss->MaxHpEnemy; ++hit)
    {
        f.Hit(*boss);
    }
    f.Seconds(test::kFall + 0.1f); // the boss's fall
    ASSERT_FALSE(boss->gameObject()->activeInHierarchy());
    f.Seconds(11.0f);
    EXPECT_TRUE(f.ActiveOf("Bulet_BossSt5").empty()) << "nothing rests after the boss";
}

TEST(Stage5Boss, DiesOnTheFortiethHitBlowingUpTheGateWithoutScore)
{
    Stage5Fixture f;
    f.Look({100.0f, 0.0f});
    game::Boss_St5* boss = f.SpawnBoss({100.0f, 2.0f});
    for (int hit = 1; hit <= 39; ++hit)
    {
        f.Hit(*boss);
    }
    EXPECT_TRUE(boss->gameObject()->activeInHierarchy());
    EXPECT_EQ(boss->HpEnemy, 1);
    f.Hit(*boss, "enemy"); // nothing but the player's bullets counts
    EXPECT_EQ(boss->HpEnemy, 1);
    EXPECT_TRUE(Of("EffectNoCau").empty());

    f.Hit(*boss, "danS");
    f.Seconds(test::kFall - 0.1f);
    EXPECT_TRUE(boss->gameObject()->activeInHierarchy()) << "it burns through its fall first";
    EXPECT_TRUE(f.gc->CuaState5->activeInHierarchy());
    EXPECT_EQ(Of("EffectNoCau").size(), test::kFallBlasts);
    f.Seconds(0.1f);
    EXPECT_FALSE(boss->gameObject()->activeInHierarchy());
    EXPECT_EQ(f.world.pool().IdleCount(f.gc->BossState5), 1) << "recycled into the pool";
    EXPECT_FALSE(f.gc->CuaState5->activeInHierarchy());
    std::vector<stage5test::Spawned> blasts = Of("EffectNoCau");
    ASSERT_EQ(blasts.size(), test::kFallBlasts + 5u);
    EXPECT_TRUE(Near(blasts[test::kFallBlasts].at, {110.0f, -2.0f})) << "the gate first";
    const pf::Vec2 around[] = {{100.2f, 2.5f}, {100.2f, 1.5f}, {99.8f, 2.5f}, {99.8f, 1.5f}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(Near(blasts[test::kFallBlasts + static_cast<std::size_t>(k) + 1].at, around[k])) << k;
    }
    EXPECT_EQ(f.gc->Score, 0);

    // Its routines went with it: no volley, no move.
    const std::size_t shells = Of("Bulet_BossSt5").size();
    f.Seconds(13.0f);
    EXPECT_EQ(Of("Bulet_BossSt5").size(), shells);
}

TEST(Stage5Boss, ABossFromThePoolKeepsTheSideOfItsNextMoveAndComesBackShown)
{
    Stage5Fixture f;
    f.Look({100.0f, 0.0f}, 20.0f);
    game::Boss_St5* boss = f.SpawnBoss({100.0f, 2.0f});
    f.Seconds(12.1f); // moved right
    EXPECT_TRUE(boss->NextMoveLeft());
    f.Seconds(9.0f); // 21.1 s: hidden again, swept away by a reset
    EXPECT_EQ(boss->transform().localScale().x, 0.0f);
    f.world.pool().Recycle(boss->gameObject());

    game::Boss_St5* again = f.SpawnBoss({100.0f, 2.0f});
    ASSERT_EQ(again, boss) << "the same instance";
    EXPECT_EQ(again->transform().localScale().x, 1.0f) << "shown from its spawn";
    EXPECT_EQ(again->HpEnemy, 40);
    f.Seconds(12.1f);
    EXPECT_TRUE(Near(again->transform().position(), {97.5f, 2.0f})) << "its first move is to the left";
    EXPECT_FALSE(again->NextMoveLeft());
}
