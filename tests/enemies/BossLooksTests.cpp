// A boss's wounds on its body (the flash at a hit, the throb when nearly dead change only the tint), its
// firing look at a shot and its dying look through its fall.
#include "EnemyFixture.h"
#include "ShippedGame.h"

#include "enemies/BossLooks.h"
#include "enemies/IEnemyBasic.h"
#include "platform/anim/Animator.h"
#include "platform/content/Template.h"
#include "platform/core/ObjectPool.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using test::EnemyFixture;

namespace
{

game::IEnemyBasic* Boss(EnemyFixture& f, int hp)
{
    return f.Enemy<game::IEnemyBasic>(
        {3.0f, 0.0f}, hp, [](game::IEnemyBasic& e) { e.gameObject()->AddComponent<game::BossLooks>(); });
}

pf::Color Tint(const game::IEnemyBasic* e)
{
    return e->gameObject()->GetComponent<pf::SpriteRenderer>()->color;
}

} // namespace

TEST(BossLooks, AHitFlashesTheBodyForAMomentAndNothingElseChanges)
{
    EnemyFixture f;
    game::IEnemyBasic* boss = Boss(f, 20);
    f.Frames(2);
    EXPECT_EQ(Tint(boss), pf::Color::White());

    boss->HpEnemy -= 1;
    f.Frames(1);
    EXPECT_EQ(Tint(boss), game::BossLooks{}.Hurt);
    EXPECT_EQ(boss->HpEnemy, 19);

    f.Frames(30); // well past the flash, still far from dying
    EXPECT_EQ(Tint(boss), pf::Color::White());

    // A hit every frame flickers the body instead of holding it red.
    int red = 0;
    for (int i = 0; i < 60; ++i)
    {
        boss->HpEnemy = 1000 - i; // a hit each frame, never near dying
        f.Frames(1);
        red += Tint(boss) == game::BossLooks{}.Hurt ? 1 : 0;
    }
    EXPECT_GT(red, 15);
    EXPECT_LT(red, 45);
}

TEST(BossLooks, UnderAQuarterOfItsHitPointsTheBodyThrobsBetweenItsColourAndRed)
{
    EnemyFixture f;
    game::IEnemyBasic* boss = Boss(f, 20);
    f.Frames(2);
    boss->HpEnemy = 6; // above a quarter: no throb once the flash is over
    f.Frames(30);
    EXPECT_EQ(Tint(boss), pf::Color::White());

    boss->HpEnemy = 5;
    f.Frames(30);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) // a second: two and a half throbs
    {
        f.Frames(1);
        lowest = std::min(lowest, Tint(boss).g);
        highest = std::max(highest, Tint(boss).g);
    }
    EXPECT_LT(lowest, 0.75f);
    EXPECT_GT(highest, 0.95f);
    EXPECT_EQ(Tint(boss).r, 1.0f);
}

namespace
{

// A boss that shoots and falls when the test says.
struct FallingBoss : game::IEnemyBasic
{
    void Shoot() { SoundShot(); }
    void Fall() { StartFall({1.0f, 1.0f}); }
};

} // namespace

TEST(BossLooks, AShotShowsTheFiringLookForAMomentAndTheFallTheDyingLookToItsEnd)
{
    EnemyFixture f;
    f.controller.AddState("Fire", nullptr);
    f.controller.AddState("Dying", nullptr);
    FallingBoss* boss = f.Enemy<FallingBoss>(
        {3.0f, 0.0f}, 20, [](FallingBoss& e) { e.gameObject()->AddComponent<game::BossLooks>(); });
    f.Frames(2);
    const std::string rest = f.State(*boss);
    ASSERT_NE(rest, "Fire");

    boss->Shoot();
    f.Frames(1);
    EXPECT_EQ(f.State(*boss), "Fire");
    f.Frames(30); // past the firing look's 0.3 s
    EXPECT_EQ(f.State(*boss), rest);

    boss->HpEnemy = 2; // low: the body throbs until the fall begins
    boss->Fall();
    for (int i = 0; i < static_cast<int>(test::kFall * 60.0f) - 6; ++i)
    {
        boss->Shoot(); // nothing takes the dying look away while it falls
        f.Frames(1);
        ASSERT_EQ(f.State(*boss), "Dying") << i;
        ASSERT_EQ(Tint(boss), pf::Color::White()) << i;
    }
}

TEST(BossLooks, EveryStagesBossHasADyingLookOfItsOwn)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    for (const char* name : {"BossWall1", "BossTronMap2", "BossState3", "BossStateM4", "BossState5",
                             "BossState6", "BossState7", "BossState8"})
    {
        SCOPED_TRACE(name);
        const pf::Template* source = g.content.content().FindTemplate(name);
        ASSERT_NE(source, nullptr);
        pf::GameObject* boss = g.world.pool().Spawn(source, {0.0f, -200.0f});
        const game::BossLooks* looks = boss->GetComponentInChildren<game::BossLooks>(true);
        ASSERT_NE(looks, nullptr);
        EXPECT_NE(looks->gameObject()->GetComponent<game::IEnemyBasic>(), nullptr) << "on the boss itself";
        const pf::Animator* look = looks->LookAnimator();
        ASSERT_NE(look, nullptr);
        const pf::AnimatorController* c = look->controller();
        ASSERT_TRUE(look->HasState(looks->DyingState));
        const auto& states = c->states();
        EXPECT_NE(states[static_cast<std::size_t>(c->FindState(looks->DyingState))].clip,
                  states[static_cast<std::size_t>(c->defaultState)].clip);
    }
}
