// The standing shooters: the rifleman's range, bursts and muzzles, the turret's sectors, opening and
// closing (stage 3 vertically), the cannon's silent sectors, rising and sinking, the sniper.
#include "EnemyFixture.h"

#include "enemies/EnemyNupBan.h"
#include "enemies/Gun1.h"
#include "enemies/Gun2.h"
#include "enemies/IEnemy1Attack.h"
#include "platform/anim/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using test::EnemyFixture;

namespace
{

// Muzzles stored for the left-facing pose: up, level, down.
const pf::Vec2 kMuzzles[3] = {{-0.3f, 1.2f}, {-0.6f, 0.7f}, {-0.5f, 0.3f}};

// The muzzles are children of the rifleman, so their offsets move with it. They are pushed in the
// order up, level, down, because MuzzleFor's answers are checked by that index.
game::IEnemy1Attack* Rifleman(EnemyFixture& f, pf::Vec2 at)
{
    return f.Enemy<game::IEnemy1Attack>(at, 1,
                                        [&f](game::IEnemy1Attack& e)
                                        {
                                            for (const pf::Vec2& m : kMuzzles)
                                            {
                                                pf::GameObject* c =
                                                    f.world.scene().Create("muzzle", e.gameObject());
                                                c->transform().SetLocalPosition(m);
                                                e.AttackPositions.push_back(&c->transform());
                                            }
                                        });
}

// Steps until an enemy bullet comes out of the pool (at most max frames); nullptr when none does.
pf::GameObject* NextBullet(EnemyFixture& f, int max = 400)
{
    std::vector<pf::GameObject*> before = f.ActiveOf("Bullet");
    for (int i = 0; i < max; ++i)
    {
        f.Frames(1);
        std::vector<pf::GameObject*> now = f.ActiveOf("Bullet");
        for (pf::GameObject* b : now)
        {
            if (std::find(before.begin(), before.end(), b) == before.end())
            {
                return b;
            }
        }
        // The snapshot moves on with each frame: a pooled bullet that goes idle and is handed out
        // again later is the same object, and against the first snapshot it would pass for an old
        // one.
        before = now;
    }
    return nullptr;
}

} // namespace

// Range is the horizontal distance, with 7 itself included: a player at (0, 30) counts and one at
// 7.01 does not. Each row gets a fresh fixture, so no count carries over.
TEST(Rifleman, CountsOnlyWithinSevenUnitsAndFiresBurstsOfThree)
{
    struct Case
    {
        pf::Vec2 player;
        bool counts;
    };
    const Case cases[] = {
        {{7.0f, 0.0f}, true}, {{-7.0f, 3.0f}, true}, {{7.01f, 0.0f}, false}, {{0.0f, 30.0f}, true}};
    for (const Case& c : cases)
    {
        EnemyFixture f;
        f.MovePlayer(c.player);
        auto* e = Rifleman(f, {0.0f, 0.0f});
        f.Seconds(1.0f);
        EXPECT_NEAR(e->CountTimeAttack, c.counts ? 1.0f : 0.0f, 0.02f) << c.player.x;
    }

    EnemyFixture f;
    f.MovePlayer({7.0f, 0.0f});
    Rifleman(f, {0.0f, 0.0f});
    // The first shot falls due at 3 + 0.25 = 3.25 s, so 3.2 s shows none and 3.3 s shows one. The
    // steps to 3.6 and 3.9 s each add one shot of the burst.
    f.Seconds(3.2f);
    EXPECT_EQ(f.Count(f.gc->Bullet), 0);
    f.Seconds(0.1f); // 3 s of counting, then each shot aimed 0.25 s after its start
    EXPECT_EQ(f.Count(f.gc->Bullet), 1);
    f.Seconds(0.3f);
    EXPECT_EQ(f.Count(f.gc->Bullet), 2);
    f.Seconds(0.3f);
    EXPECT_EQ(f.Count(f.gc->Bullet), 3);
    f.Seconds(0.5f);
    EXPECT_EQ(f.Count(f.gc->Bullet), 3);
}

TEST(Rifleman, MuzzleAndStanceByAngle)
{
    struct Case
    {
        float angle;
        int muzzle;
        bool rightSide;
        const char* stance;
    };
    // Each limit has a row on it and most have one just beside it. The upper muzzle serves angles
    // above 30 up to and including 150, the lower one above -150 up to and including -30, the
    // level one the rest; the right side is above -90 up to and including 90. Muzzle and stance
    // part company at two exact values: 150 pairs the upper muzzle with stance 1, and -30 pairs
    // the lower muzzle with stance 1.
    const Case cases[] = {
        {90.0f, 0, true, "2"},     {90.01f, 0, false, "2"}, {150.0f, 0, false, "1"},
        {150.01f, 1, false, "1"},  {30.0f, 1, true, "1"},   {30.01f, 0, true, "2"},
        {0.0f, 1, true, "1"},      {-30.0f, 2, true, "1"},  {-29.99f, 1, true, "1"},
        {-90.0f, 2, false, "3"},   {-89.99f, 2, true, "3"}, {-150.0f, 1, false, "1"},
        {-149.99f, 2, false, "3"}, {180.0f, 1, false, "1"}, {-180.0f, 1, false, "1"},
    };
    EnemyFixture f;
    auto* e = Rifleman(f, {2.0f, 1.0f});
    for (const Case& c : cases)
    {
        pf::Vec2 m = kMuzzles[c.muzzle];
        // Muzzles are stored for facing left, with negative x, so the right side mirrors x about
        // the rifleman. At 90 degrees the upper one gives 2 + 0.3 and 1 + 1.2, that is (2.3, 2.2).
        pf::Vec2 expected = {2.0f + (c.rightSide ? std::fabs(m.x) : m.x), 1.0f + m.y};
        EXPECT_EQ(e->MuzzleFor(c.angle), expected) << c.angle;
        EXPECT_STREQ(game::IEnemy1Attack::Stance(c.angle), c.stance) << c.angle;
    }
}

TEST(Rifleman, TurnsToThePlayerAndFiresFromTheChosenMuzzle)
{
    EnemyFixture f;
    f.MovePlayer({2.0f, 6.0f}); // straight above: 90 degrees
    auto* e = Rifleman(f, {2.0f, 1.0f});
    // Starts the count just short of 3 s, so the first shot comes after about 0.1 + 0.25 s.
    e->CountTimeAttack = 2.9f;
    pf::GameObject* b = NextBullet(f);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(e->Angle, 90.0f);
    EXPECT_EQ(b->transform().position(), (pf::Vec2{2.3f, 2.2f}));
    EXPECT_NEAR(b->transform().eulerZ(), 90.0f, 1e-4f);
    EXPECT_EQ(f.State(*e), "2");
    EXPECT_TRUE(e->IsFacingRight);

    f.MovePlayer({-3.0f, 1.0f}); // level, to the left
    // Thirty frames are half a second, too short for a new count of 3 s, so this bullet belongs to
    // the same burst: side, stance and muzzle are chosen anew within a burst.
    b = NextBullet(f, 30);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(e->IsFacingRight);
    EXPECT_FALSE(e->sprite->flipX);
    EXPECT_EQ(f.State(*e), "1");
    EXPECT_EQ(b->transform().position(), (pf::Vec2{1.4f, 1.7f}));
    // Direct is the player's position minus the rifleman's, not normalised: -3 - 2 = -5 and 1 - 1
    // = 0.
    EXPECT_EQ(e->Direct, (pf::Vec2{-5.0f, 0.0f}));

    f.MovePlayer({4.0f, 1.0f});
    ASSERT_NE(NextBullet(f, 30), nullptr);
    EXPECT_TRUE(e->IsFacingRight);
    EXPECT_TRUE(e->sprite->flipX) << "facing right shows the sprite flipped";
}

// The bullet that brings the hit points from 1 to 0 leaves the rifleman standing; it is the next
// contact that removes it, here one with the player.
TEST(Rifleman, WithNoHitPointsLeftAnyContactThrowsItsBody)
{
    EnemyFixture f;
    auto* e = Rifleman(f, {2.0f, 1.0f});
    e->OnTriggerEnter(*f.Shot("danThuong")); // 1 -> 0
    EXPECT_TRUE(e->gameObject()->activeSelf());
    e->OnTriggerEnter(*f.Shot("Player"));
    EXPECT_FALSE(e->gameObject()->activeSelf());
    auto bodies = f.ActiveOf("EffectEnemy2Die");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->GetComponent<pf::Rigidbody>()->velocity(), (pf::Vec2{1.0f, 4.0f}));
    EXPECT_EQ(f.gc->Score, 0) << "only a player bullet scores";
}

// Sectors are open at the lower limit and closed at the upper one: 15 still belongs to Gun1_6 and
// 15.01 to Gun1_5. Gun1_11, from -160 to -135, passes the aim through unchanged; the other sectors
// fire at one fixed angle each.
TEST(Turret, TwelveSectorsWithTheirSnaps)
{
    struct Case
    {
        float aim;
        const char* state;
        float fired;
    };
    // The sectors are tested in this order and their table is the rule: an aim of -100 lies in (-105, -75]
    // and fires at -90, not at -110.
    const Case cases[] = {
        {0.0f, "Gun1_6", 0.0f},        {15.0f, "Gun1_6", 0.0f},       {-15.0f, "Gun1_7", -30.0f},
        {15.01f, "Gun1_5", 30.0f},     {45.0f, "Gun1_5", 30.0f},      {60.0f, "Gun1_4", 60.0f},
        {90.0f, "Gun1_3", 90.0f},      {120.0f, "Gun1_2", 115.0f},    {135.0f, "Gun1_2", 115.0f},
        {150.0f, "Gun1_1", 145.0f},    {160.0f, "Gun1_1", 145.0f},    {160.01f, "Gun1_0", -180.0f},
        {180.0f, "Gun1_0", -180.0f},   {-160.0f, "Gun1_0", -180.0f},  {-159.99f, "Gun1_11", -159.99f},
        {-140.0f, "Gun1_11", -140.0f}, {-135.0f, "Gun1_11", -135.0f}, {-134.99f, "Gun1_10", -110.0f},
        {-100.0f, "Gun1_9", -90.0f},   {-105.0f, "Gun1_10", -110.0f}, {-90.0f, "Gun1_9", -90.0f},
        {-75.0f, "Gun1_9", -90.0f},    {-60.0f, "Gun1_8", -60.0f},    {-45.0f, "Gun1_8", -60.0f},
        {-30.0f, "Gun1_7", -30.0f},
    };
    for (const Case& c : cases)
    {
        // A value that no row expects, so a row expecting 0 fails if Sector leaves the output
        // untouched.
        float fired = 999.0f;
        EXPECT_STREQ(game::Gun1::Sector(c.aim, fired), c.state) << c.aim;
        EXPECT_FLOAT_EQ(fired, c.fired) << c.aim;
    }
}

TEST(Turret, OpensWithinHalfAViewFiresAndClosesForGoodOncePassed)
{
    // The player keeps within the view; the turret is placed around it.
    EnemyFixture f;
    const float half = f.camera->HalfWidth();
    f.MovePlayer({0.0f, 0.0f});
    auto* g = f.Enemy<game::Gun1>({half + 0.5f, 0.0f}, 2, [](game::Gun1& t) { t.time = 1.0f; });
    f.Frames(5);
    EXPECT_FALSE(g->isActive);
    EXPECT_EQ(f.State(*g), "Gun1_Close");

    g->transform().SetPosition({4.0f, 6.0f}); // aim about -124: snapped to -110
    f.Frames(1);
    EXPECT_TRUE(g->isActive);
    EXPECT_EQ(f.State(*g), "Gun1_Open");
    pf::GameObject* b = NextBullet(f, 90);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->transform().eulerZ(), -110.0f, 1e-3f);
    EXPECT_EQ(b->transform().position(), (pf::Vec2{4.0f, 6.0f + 1.0f / 2.1f}));
    EXPECT_EQ(f.State(*g), "Gun1_10");

    g->transform().SetPosition({3.0f, 2.52f}); // about -140: the sector that does not snap
    b = NextBullet(f, 90);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->transform().eulerZ(), std::atan2(-2.52f, -3.0f) * 57.29578f, 1e-3f) << "fired as aimed";
    EXPECT_EQ(f.State(*g), "Gun1_11");

    g->transform().SetPosition({-half - 0.1f, 0.0f}); // the player is more than half a view past it
    f.Frames(1);
    EXPECT_TRUE(g->isClose);
    EXPECT_EQ(f.State(*g), "Gun1_Close");
    // Two units from the player is well within the opening distance, and 150 frames exceed the 90
    // allowed for each earlier shot, so the silence comes from isClose and not from range or
    // timing.
    g->transform().SetPosition({2.0f, 0.0f});
    EXPECT_EQ(NextBullet(f, 150), nullptr) << "closed for good";
    EXPECT_EQ(f.State(*g), "Gun1_Close");

    g->gameObject()->SetActive(false);
    g->gameObject()->SetActive(true);
    EXPECT_FALSE(g->isClose) << "a new activation closes and resets it";
}

TEST(Turret, StageThreeMeasuresUpward)
{
    EnemyFixture f;
    f.gc->level = 3;
    const float half = f.camera->HalfWidth();
    // Straight below the turret the horizontal distance is 0, which would open it by the sideways
    // rule; at level 3 the vertical distance counts. The limit is still taken from the half width
    // of the view.
    f.MovePlayer({0.0f, -half - 0.5f});
    auto* g = f.Enemy<game::Gun1>({0.0f, 0.0f}, 2);
    f.Frames(2);
    EXPECT_FALSE(g->isActive);
    f.MovePlayer({9.5f, -half + 0.5f}); // far to the side, but within half a view vertically
    f.Frames(1);
    EXPECT_TRUE(g->isActive);
    f.MovePlayer({0.0f, half + 0.1f});
    f.Frames(1);
    EXPECT_TRUE(g->isClose);
}

TEST(Turret, KillingItExplodesTwiceAndScoresOnce)
{
    EnemyFixture f;
    auto* g = f.Enemy<game::Gun1>({1.0f, 0.0f}, 0);
    g->OnTriggerEnter(*f.Shot("danF"));
    EXPECT_FALSE(g->gameObject()->activeSelf());
    EXPECT_EQ(f.Count(f.gc->EffectNoCau), 2);
    EXPECT_EQ(f.gc->Score, 100);

    auto* armoured = f.Enemy<game::Gun1>({1.0f, 0.0f}, 1);
    // With 1 hit point, a contact that cost a point would leave 0 and let the next bullet kill.
    // The turret outlives both, so the contact tagged enemy took nothing.
    armoured->OnTriggerEnter(*f.Shot("enemy"));
    armoured->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_TRUE(armoured->gameObject()->activeSelf());
    EXPECT_EQ(f.Count(f.gc->EffectNoCau), 2);
}

TEST(Cannon, FiresOnlyLeftAndUpperLeft)
{
    struct Case
    {
        float aim;
        const char* state; // nullptr: no shot
        float fired;
    };
    // The cannon covers aims above 105 up to 180 and on round to -160 inclusive; the rows just
    // outside, 105 and -159.99, are silent. An upper limit belongs to its sector: 160 still fires
    // at 150, while 160.01 fires at -180.
    const Case cases[] = {
        {105.0f, nullptr, 0.0f},     {105.01f, "Gun2_2", 120.0f}, {135.0f, "Gun2_2", 120.0f},
        {135.01f, "Gun2_1", 150.0f}, {160.0f, "Gun2_1", 150.0f},  {160.01f, "Gun2", -180.0f},
        {-160.0f, "Gun2", -180.0f},  {-159.99f, nullptr, 0.0f},   {0.0f, nullptr, 0.0f},
        {-90.0f, nullptr, 0.0f},     {90.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases)
    {
        float fired = 0.0f;
        const char* state = game::Gun2::Sector(c.aim, fired);
        EXPECT_STREQ(state == nullptr ? "none" : state, c.state == nullptr ? "none" : c.state) << c.aim;
        EXPECT_FLOAT_EQ(fired, c.fired) << c.aim;
    }
}

TEST(Cannon, RisesFiresBurstsAndSinksAwayOncePassed)
{
    EnemyFixture f;
    f.MovePlayer({-5.0f, 0.0f});
    auto* g = f.Enemy<game::Gun2>({0.0f, 0.0f}, 3);
    EXPECT_FLOAT_EQ(g->transform().localScale().y, 0.0f);
    f.Seconds(0.6f);
    EXPECT_TRUE(g->isActive);
    EXPECT_FLOAT_EQ(g->transform().localScale().y, 1.0f);
    f.Seconds(2.1f); // counting from the start of the rise: 2.2 s, then 0.2 s and 0.2 s to the first shot
    EXPECT_EQ(f.Count(f.gc->Bullet), 1);
    // The shots of a burst are 0.2 s apart: due at about 2.6, 2.8 and 3.0 s, and looked for at
    // 2.7, 2.9 and 3.1 s.
    f.Seconds(0.2f);
    EXPECT_EQ(f.Count(f.gc->Bullet), 2);
    f.Seconds(0.2f);
    ASSERT_EQ(f.Count(f.gc->Bullet), 3);
    for (pf::GameObject* b : f.ActiveOf("Bullet"))
    {
        EXPECT_NEAR(std::fabs(b->transform().eulerZ()), 180.0f, 1e-3f); // fired at -180
    }
    EXPECT_EQ(f.State(*g), "Gun2");

    f.MovePlayer({f.camera->HalfWidth() - 1.0f, 0.0f});
    f.Frames(1);
    EXPECT_TRUE(g->isClose);
    // The sinking takes about half a second, and the cannon is switched off only at its end: still
    // active here, gone 0.1 s later.
    f.Seconds(0.45f);
    EXPECT_TRUE(g->gameObject()->activeSelf());
    f.Seconds(0.1f);
    EXPECT_FALSE(g->gameObject()->activeSelf());
}

TEST(Cannon, StaysSilentWhenThePlayerIsToItsRightOrBelow)
{
    // Seen from the cannon's position these players stand at about 6, -158 and 96 degrees; the
    // last two lie a few degrees outside the firing limits of -160 and 105.
    for (pf::Vec2 player : {pf::Vec2{5.0f, 0.5f}, pf::Vec2{-5.0f, -2.0f}, pf::Vec2{-0.5f, 5.0f}})
    {
        EnemyFixture f;
        f.MovePlayer(player);
        auto* g = f.Enemy<game::Gun2>({0.0f, 0.0f}, 3);
        f.Seconds(6.0f);
        // The cannon has risen, and 6 s is well past the first shot at 2.6 s, so the silence comes
        // from the angle.
        EXPECT_TRUE(g->isActive);
        EXPECT_EQ(f.Count(f.gc->Bullet), 0) << player.x << " " << player.y;
    }
}

TEST(Sniper, PopsUpAndFiresSingleLevelShotsWithinEightUnits)
{
    EnemyFixture f;
    // Eight units is the far edge of the range, measured horizontally: the full distance to (-8,
    // 3) is about 8.5. The shot still leaves at 180 degrees, ignoring the 3 units of height.
    f.MovePlayer({-8.0f, 3.0f});
    auto* s = f.Enemy<game::EnemyNupBan>({0.0f, 0.0f}, 0);
    f.Seconds(2.0f + 0.3f + 0.2f);
    EXPECT_EQ(f.Count(f.gc->Bullet), 0);
    pf::GameObject* b = NextBullet(f, 10);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform().position(), (pf::Vec2{0.0f, 0.4f}));
    EXPECT_NEAR(b->transform().eulerZ(), 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->angle(), 180.0f);
    EXPECT_FALSE(s->IsFacingRight);
    EXPECT_EQ(f.State(*s), "StatusDungBan");

    f.MovePlayer({-8.01f, 3.0f});
    EXPECT_EQ(NextBullet(f, 300), nullptr);
}

TEST(Sniper, KilledOnlyWithNoHitPointsByAnyContactAndWithoutScore)
{
    EnemyFixture f;
    auto* s = f.Enemy<game::EnemyNupBan>({1.0f, 0.0f}, 3);
    pf::Collider* bullet = f.Shot("danThuong");
    s->OnTriggerEnter(*bullet);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    EXPECT_EQ(s->HpEnemy, 3) << "it cannot be worn down";
    EXPECT_TRUE(bullet->gameObject()->activeSelf());

    auto* weak = f.Enemy<game::EnemyNupBan>({1.0f, 0.0f}, 0);
    pf::Collider* land = f.Shot("Land");
    // At 0 hit points even ground kills it. Beyond the thrown body nothing follows: no impact
    // effect, no score, no stored TangMang, and the other collider stays active.
    weak->OnTriggerEnter(*land);
    EXPECT_FALSE(weak->gameObject()->activeSelf());
    auto bodies = f.ActiveOf("EffectEnemy2Die");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->GetComponent<pf::Rigidbody>()->velocity(), (pf::Vec2{1.0f, 4.0f}));
    EXPECT_EQ(f.Count(f.gc->EffectDanban), 0);
    EXPECT_EQ(f.gc->Score, 0);
    EXPECT_EQ(f.Stored("TangMang"), 0);
    EXPECT_TRUE(land->gameObject()->activeSelf());
}
