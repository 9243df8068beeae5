// The waterfall's boss: its timeline (fade, core, arms, their animations and first shots), the core's fan
// and death, the arms' eleven hits and the bullets they let through, the aimed arm shells, the exit.
#include "EnemyFixture.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "stages/base/BuletBoss2.h"
#include "stages/stage3/BanDanBossState3.h"
#include "stages/stage3/BossState3.h"
#include "stages/stage3/TayQuai.h"

#include <gtest/gtest.h>

#include <cmath>

using test::EnemyFixture;

namespace
{

// The core hangs 0.67 below this, at 68.04, and the arms 0.1 above it. The player stands at 61, so
// shells must travel down to him.
const pf::Vec2 kBossAt = {0.0f, 68.71001f};
// One sprite serves as every frame of both clips, since the tests look at animation names and
// looping, not pictures. Skeletons keep pointers to the clips, hence file scope.
pf::Sprite g_frame{"frame"};
// Five frames at 6 a second last about 0.83 s, yet the arm is expected to keep this animation for
// more than 3.8 s. The change to the sway therefore isn't tied to the clip's end.
pf::AnimationClip g_open{"open", {&g_frame, &g_frame, &g_frame, &g_frame, &g_frame}, 6.0f, false, {}};
pf::AnimationClip g_sway{"sway", {&g_frame, &g_frame, &g_frame, &g_frame}, 5.0f, true, {}};

// The boss as its template builds it: the root, the core first, the body, two arms (hidden).
void BuildBoss(pf::GameObject& root)
{
    pf::Scene& s = root.scene();
    root.SetTag("enemy");
    auto* boss = root.AddComponent<game::BossState3>();
    // The order of creation matters: core, body, left arm, right arm become children 0 to 3, and
    // the fixture finds the arms by index. The renderers join the material list in the same order.
    pf::GameObject* core = s.Create("Core", &root, false);
    core->transform().SetLocalPosition({0.0f, -0.67f});
    boss->material.push_back(core->AddComponent<pf::SpriteRenderer>());
    core->AddComponent<pf::CircleCollider>(0.55f, pf::Vec2{}, true);
    core->AddComponent<game::BanDanBossState3>()->MaxHpEnemy = 60;
    pf::GameObject* body = s.Create("Body", &root);
    boss->material.push_back(body->AddComponent<pf::SpriteRenderer>());
    pf::GameObject* arms[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Created inactive, so that showing the arms is left to the boss's timeline.
        arms[i] = s.Create(i == 0 ? "ArmLeft" : "ArmRight", &root, false);
        arms[i]->transform().SetLocalPosition({i == 0 ? -2.7f : 2.7f, 0.1f});
        boss->material.push_back(arms[i]->AddComponent<pf::SpriteRenderer>());
        auto* skeleton = arms[i]->AddComponent<pf::SkeletonAnimation>();
        skeleton->AddAnimation(&g_open);
        skeleton->AddAnimation(&g_sway);
        arms[i]->AddComponent<pf::BoxCollider>(pf::Vec2{2.0f, 1.0f}, pf::Vec2{}, true);
        auto* arm = arms[i]->AddComponent<game::TayQuai>();
        arm->Mo = "open";
        arm->Luon = "sway";
        // Sideways offset of the muzzle from the arm. With the arm at 2.7 from the middle, shells
        // start 2.7 + 2.1 = 4.8 out on its side.
        arm->x = i == 0 ? -2.1f : 2.1f;
    }
    boss->TayBoss1 = arms[0];
    boss->TayBoss2 = arms[1];
}

// Prepares the waterfall scene without the boss. Spawn is a separate step, so a test can first
// place the player; root, core and arms are null until it has run.
struct BossFixture : EnemyFixture
{
    // A plain member whose address the game controller keeps, unlike the exit's template, which
    // the templates vector owns.
    pf::CodeTemplate bossTemplate{"BossState3", BuildBoss};
    pf::GameObject* root = nullptr;
    game::BanDanBossState3* core = nullptr;
    game::TayQuai* arms[2] = {};

    BossFixture()
    {
        gc->BuletBossState3 = Make<game::BuletBoss2>("BuletBossState3", "enemy");
        gc->HoatCanhMap3 = templates
                               .emplace_back(std::make_unique<pf::CodeTemplate>(
                                   "HoatCanhMap3",
                                   [](pf::GameObject& o)
                                   {
                                       o.SetTag("remove");
                                       // Kinematic, so gravity doesn't pull the figure down; its
                                       // movement has to come from what the game sets.
                                       o.AddComponent<pf::Rigidbody>()->SetKinematic(true);
                                   }))
                               .get();
        gc->BossState3 = &bossTemplate;
        gc->level = 3;
        cameraObject->transform().SetPosition({0.0f, 65.5f});
        MovePlayer({1.0f, 61.0f});
    }

    void Spawn()
    {
        root = world.pool().Spawn(&bossTemplate, kBossAt);
        // The argument makes the search include inactive children, as the template creates the
        // core hidden.
        core = root->GetComponentInChildren<game::BanDanBossState3>(true);
        for (int i = 0; i < 2; ++i)
        {
            // Children 2 and 3 are the arms, after the core and the body.
            arms[i] = root->transform().GetChild(2 + i)->gameObject()->GetComponent<game::TayQuai>();
        }
    }
    // Counts shells in flight; those back in the pool are left out.
    int Shells() { return static_cast<int>(ActiveOf("BuletBossState3").size()); }
    // The red channel stands for the fade, from 0 for black to 1 for full colour. The index
    // follows the build order: 0 core, 1 body, 2 and 3 the arms.
    float Red(int renderer)
    {
        return root->GetComponent<game::BossState3>()->material[renderer]->material.color.r;
    }
};

} // namespace

// Follows one boss along its timeline, stopping shortly before and after each change. The steps
// add up, so altering one wait shifts the checks after it.
TEST(BossState3, FadesInShowsTheCoreAtOnceAndBringsInTheArmsAfterFiveSeconds)
{
    BossFixture f;
    f.Spawn();
    EXPECT_TRUE(f.core->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(f.Red(0), 0.0f);
    f.Seconds(2.5f);
    // Wide bounds: halfway through, the body must be visibly between dark and full, without fixing
    // the fade's exact curve.
    EXPECT_GT(f.Red(1), 0.2f);
    EXPECT_LT(f.Red(1), 0.95f);
    EXPECT_FALSE(f.arms[0]->gameObject()->activeSelf());
    f.Seconds(2.45f);
    EXPECT_FALSE(f.arms[1]->gameObject()->activeSelf());
    f.Seconds(0.1f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(f.Red(i), 1.0f) << i; // the arms faded with the rest while hidden
    }
    auto* skeleton = f.arms[0]->gameObject()->GetComponent<pf::SkeletonAnimation>();
    ASSERT_TRUE(f.arms[0]->gameObject()->activeSelf());
    EXPECT_EQ(skeleton->animationName(), "open");
    EXPECT_FALSE(skeleton->loop());
    EXPECT_EQ(f.Shells(), 0);

    f.Seconds(2.85f); // 7.95 s: the arms have counted 2.95 s
    EXPECT_EQ(f.Shells(), 0);
    f.Seconds(0.15f); // their first shots, a frame after 8 s
    EXPECT_EQ(f.Shells(), 2);
    f.Seconds(0.85f); // 8.95 s: still opening
    EXPECT_EQ(skeleton->animationName(), "open");
    f.Seconds(0.1f);
    EXPECT_EQ(skeleton->animationName(), "sway");
    EXPECT_TRUE(skeleton->loop());
    f.Seconds(1.95f); // 11 s: the first pair has passed the player and left the view
    EXPECT_EQ(f.Shells(), 0);
    f.Seconds(0.1f);
    // The waits since the first pair was counted add up to 0.85 + 0.1 + 1.95 + 0.1 = 3 s, the
    // interval between an arm's shots. The count was 0 just before, so these two are new.
    EXPECT_EQ(f.Shells(), 2);
}

// Fires the core by a direct call and reads the shells before a frame runs, so their places and
// directions are still those of the launch.
TEST(BossState3, TheCoreDropsAFanOfThreeFromBelowIt)
{
    BossFixture f;
    f.Spawn();
    f.core->BanDan();
    std::vector<pf::GameObject*> shells = f.ActiveOf("BuletBossState3");
    ASSERT_EQ(shells.size(), 3u);
    // In firing order: straight down, then 30 degrees to either side. At -60 the direction is (2,
    // -3.46), at -120 it is (-2, -3.46).
    const float angles[3] = {-90.0f, -60.0f, -120.0f};
    const pf::Vec2 from = f.core->transform().position() + pf::Vec2{0.0f, -1.8f};
    for (std::size_t i = 0; i < 3; ++i)
    {
        // The factor is pi / 180, degrees to radians.
        const float a = angles[i] * 0.017453292f;
        EXPECT_NEAR(shells[i]->transform().position().y, from.y, 1e-4f) << i;
        EXPECT_NEAR(shells[i]->transform().eulerZ(), angles[i], 1e-4f) << i;
        const pf::Vec2 d = shells[i]->GetComponent<game::BuletBoss2>()->direction();
        EXPECT_NEAR(d.x, std::cos(a) * 4.0f, 1e-4f) << i;
        EXPECT_NEAR(d.y, std::sin(a) * 4.0f, 1e-4f) << i;
    }
    f.Seconds(1.0f); // 2 units a second
    // The direction has length 4 but the shell covers 2 units in a second: it moves by half its
    // direction vector per second.
    EXPECT_NEAR(shells[0]->transform().position().y, from.y - 2.0f, 0.05f);
}

TEST(BossState3, AnArmShrugsOffTenHitsLetsThemThroughAndDiesOnTheEleventh)
{
    BossFixture f;
    f.Spawn();
    // The arms come in at five seconds; before that there is no active arm to hit.
    f.Seconds(5.1f);
    game::TayQuai* arm = f.arms[0];
    for (int hit = 1; hit <= 10; ++hit)
    {
        pf::Collider* bullet = f.Shot("danS");
        arm->OnTriggerEnter(*bullet);
        EXPECT_TRUE(bullet->gameObject()->activeSelf()) << hit; // not consumed
        EXPECT_TRUE(arm->gameObject()->activeSelf()) << hit;
        if (hit == 10)
        {
            // The same bullet goes on to the core behind the arm.
            f.core->OnTriggerEnter(*bullet);
            EXPECT_TRUE(bullet->gameObject()->IsDestroyed()); // consumed there
            EXPECT_EQ(f.core->HpEnemy, 59);
        }
    }
    // No frame has run since the first hit, so the sparks are still active and can be counted
    // together.
    EXPECT_EQ(f.ActiveOf("EffectDanban").size(), 11u); // ten sparks on the arm, one on the core
    EXPECT_TRUE(f.ActiveOf("EffectNoCau").empty());
    arm->OnTriggerEnter(*f.Shot("enemy")); // not a player bullet: nothing
    // The eleventh hit that counts, as the bullet tagged enemy before it was ignored.
    arm->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_FALSE(arm->gameObject()->activeSelf());
    EXPECT_EQ(f.ActiveOf("EffectNoCau").size(), 1u);
    EXPECT_EQ(f.gc->Score, 0);

    // Its shells stop; the other arm and the core fight on.
    f.Seconds(3.0f);
    // About 8.1 s after the spawn both arms would have fired once, making two instances. One means
    // the dead arm stayed silent; the core's fan of three then brings the shells to 4.
    EXPECT_EQ(f.world.pool().InstanceCount(f.gc->BuletBossState3), 1);
    f.core->BanDan();
    EXPECT_EQ(f.Shells(), 4);
}

// Works back from a shell's position after its first frame to its launch point, then checks that
// launch point plus direction gives the player's position.
TEST(BossState3, ArmShellsStartBesideTheArmAndAimAtWhereThePlayerStood)
{
    BossFixture f;
    f.MovePlayer({-3.0f, 61.0f});
    f.Spawn();
    // Five seconds until the arms appear, three until they fire, and two frames of margin.
    f.Seconds(5.0f + 3.0f + 2.0f / 60.0f);
    std::vector<pf::GameObject*> shells = f.ActiveOf("BuletBossState3");
    ASSERT_EQ(shells.size(), 2u);
    for (pf::GameObject* shell : shells)
    {
        // Shells start at x = -4.8 or 4.8, and one frame's flight is far too short to cross the
        // middle, so the sign tells which arm fired.
        const bool left = shell->transform().position().x < 0.0f;
        const game::TayQuai* arm = f.arms[left ? 0 : 1];
        const pf::Vec2 base = arm->transform().position() + pf::Vec2{arm->x, 0.0f};
        const pf::Vec2 p = shell->transform().position();
        const pf::Vec2 d = shell->GetComponent<game::BuletBoss2>()->direction();
        // Fired one frame ago, at a random height within a unit of the arm.
        const pf::Vec2 start = p - d * (0.5f / 60.0f);
        EXPECT_NEAR(start.x, base.x, 1e-3f);
        EXPECT_LE(std::fabs(start.y - base.y), 1.0f + 1e-3f);
        // The direction is the whole way to the player, not a unit vector: 1.8 across for the left
        // shell, -7.8 for the right. At half of it per second, both need two seconds to reach him.
        EXPECT_NEAR(start.x + d.x, -3.0f, 1e-3f);
        EXPECT_NEAR(start.y + d.y, 61.0f, 1e-3f);
    }
}

// Follows the win from the last hit through the core's fall and the exit run to the next level,
// checking at each stage what has changed and what must still wait.
TEST(BossState3, TheCoresSixtiethHitWinsTheStageThroughTheExit)
{
    BossFixture f;
    // The place sets the length of the exit run: 8 units to the centre at 2 a second make the four
    // seconds timed below.
    f.MovePlayer({-8.0f, 61.0f});
    // Switched on so that its hiding at the very end can be seen.
    f.gc->JoyStickControl->SetActive(true);
    f.Spawn();
    for (int hit = 1; hit < 60; ++hit)
    {
        f.core->OnTriggerEnter(*f.Shot("danThuong"));
    }
    EXPECT_TRUE(f.core->gameObject()->activeSelf());
    EXPECT_EQ(f.core->HpEnemy, 1);
    // Taken before the fatal hit, as the last ten blasts are measured from this place.
    const pf::Vec2 at = f.core->transform().position();
    f.core->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_TRUE(f.gc->checkwin) << "won from the fatal hit on, through the core's fall";
    f.Seconds(test::kFall - 0.1f);
    EXPECT_TRUE(f.core->gameObject()->activeSelf());
    EXPECT_TRUE(f.playerObject->activeSelf());
    for (pf::GameObject* blast : f.ActiveOf("EffectNoCau"))
    {
        f.world.pool().Recycle(blast); // the fall's own, to count the last ten below
    }
    f.Seconds(0.1f);
    EXPECT_FALSE(f.core->gameObject()->activeSelf());
    EXPECT_EQ(f.gc->Score, 0);
    EXPECT_TRUE(f.gc->checkwin);
    EXPECT_FALSE(f.playerObject->activeSelf());
    EXPECT_TRUE(f.gc->JoyStickControl->activeSelf()); // hidden only by the win check

    std::vector<pf::GameObject*> blasts = f.ActiveOf("EffectNoCau");
    ASSERT_EQ(blasts.size(), 10u);
    // Mirrored pairs around the core: 0.2 to either side at depths 0, 1, 2 and 3, and a wider pair
    // at 1.2 on depth 1. The comparison goes by index, so the firing order counts as well.
    const pf::Vec2 offsets[10] = {{0.2f, 0.0f},  {-0.2f, 0.0f},  {0.2f, -1.0f}, {-0.2f, -1.0f},
                                  {1.2f, -1.0f}, {-1.2f, -1.0f}, {0.2f, -2.0f}, {-0.2f, -2.0f},
                                  {0.2f, -3.0f}, {-0.2f, -3.0f}};
    for (std::size_t i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(blasts[i]->transform().position().x, at.x + offsets[i].x, 1e-4f) << i;
        EXPECT_NEAR(blasts[i]->transform().position().y, at.y + offsets[i].y, 1e-4f) << i;
    }

    // The exit figure runs from x = -8 to the centre in 4 s, jumps away, and 0.8 s later the stage is won.
    std::vector<pf::GameObject*> exits = f.ActiveOf("HoatCanhMap3");
    ASSERT_EQ(exits.size(), 1u);
    f.Seconds(3.9f);
    // After 3.9 s the figure is at about -0.2, just short of the centre.
    EXPECT_LT(exits[0]->transform().position().x, 0.0f);
    EXPECT_EQ(f.gc->level, 3);
    f.Seconds(0.15f);
    EXPECT_NEAR(exits[0]->transform().position().x, 0.0f, 1e-4f);
    EXPECT_GT(exits[0]->GetComponent<pf::Rigidbody>()->velocity().y, 5.9f);
    // Brings the clock to 4.75 s after the exit began, just under the 4.8 s at which the stage is
    // won; the next 0.1 s passes it.
    f.Seconds(0.7f);
    EXPECT_EQ(f.gc->level, 3);
    f.Seconds(0.1f);
    EXPECT_EQ(f.gc->level, 4);
    EXPECT_FALSE(f.root->activeSelf()); // the whole boss back in its pool
    EXPECT_FALSE(exits[0]->activeSelf());
    EXPECT_FALSE(f.gc->JoyStickControl->activeSelf());
}
