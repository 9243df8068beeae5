// A boss's wounds on its body: the flash at a hit and the throb when nearly dead change only the tint.
#include "EnemyFixture.h"

#include "enemies/BossLooks.h"
#include "enemies/IEnemyBasic.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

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
