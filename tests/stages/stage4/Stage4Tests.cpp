// Stage 4's pieces: the boss's volleys, its entrance out of reach and its death; the cracking lens, the
// low target; the riflemen's and runners' entrances and their return to their spot; the wall eye; a
// room's details.
#include "../stage2/Stage2Fixture.h"

#include "platform/anim/TweenPlayer.h"
#include "platform/core/Handle.h"
#include "platform/core/ObjectPool.h"
#include "stages/base/BuletBoss2.h"
#include "stages/stage4/BossState4Control.h"
#include "stages/stage4/MatTronDuoi.h"
#include "stages/stage4/MatTronState4.h"
#include "stages/stage4/MatthanBanDan.h"
#include "stages/stage4/RoomTint.h"
#include "stages/stage4/enemyBossState4Xanh.h"
#include "stages/stage4/enemyState4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using test::SpawnsOf;

// Converts the radians of std::atan2 to the degrees that eulerZ reports, so an expected aim can be
// compared directly.
constexpr float kRadToDeg = 57.29578f;

// Adds stage 4's templates to the stage 2 fixture. Each probed template carries a label ("shell",
// "outro", "shot"), and SpawnsOf(label) gives the time and place of every spawn under it,
// including objects that have since gone.
struct Stage4Fixture : test::Stage2Fixture
{
    // Not owned: it points into templates, which must keep the entry for as long as the fixture
    // spawns bosses.
    pf::CodeTemplate* boss = nullptr;
    // One controller shared by the soldiers and the lens display. Its states have no clip, because
    // the tests only read which state is current.
    pf::AnimatorController looks;

    Stage4Fixture()
    {
        gc->level = 4;
        player->sizemap2 = {16.3f, 10.0f}; // the room's background: he may stand anywhere in it
        gc->BuletBossState4 = Probed("BuletBossState4", "enemy", "shell");
        gc->HoatCanhMap2 = Probed("HoatCanhMap2", "remove", "outro");
        // Built by hand rather than with Probed, since riflemen and the eye fire a bullet that
        // needs a BulletMove next to its probe.
        templates.push_back(
            std::make_unique<pf::CodeTemplate>("Bullet",
                                               [](pf::GameObject& root)
                                               {
                                                   root.SetTag("enemy");
                                                   root.AddComponent<game::BulletMove>();
                                                   root.AddComponent<test::SpawnProbe>()->what = "shot";
                                               }));
        gc->Bullet = templates.back().get();
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "BossStateM4",
            [](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.SetLayer(test::kEnemyLayer);
                // The two circles span x -1.8 to -0.2 and 0.2 to 1.8 around the boss. That leaves
                // a gap at its centre, so a test shot has to be sent up under one of them, not
                // along x 0.
                root.AddComponent<pf::CircleCollider>(0.8f, pf::Vec2{-1.0f, 0.0f}, true);
                root.AddComponent<pf::CircleCollider>(0.8f, pf::Vec2{1.0f, 0.0f}, true);
                auto* b = root.AddComponent<game::BossState4Control>();
                b->MaxHpEnemy = 30;
                // The muzzles hang at x -2 and 2, one unit below the body: a boss at (0, 2) fires
                // its shells from y 1. The sign of x picks both the name and the field to fill.
                for (float x : {-2.0f, 2.0f})
                {
                    pf::GameObject* m = root.scene().Create(x < 0 ? "vt1" : "vt2", &root);
                    m->transform().SetLocalPosition({x, -1.0f});
                    (x < 0 ? b->vt1 : b->vt2) = &m->transform();
                }
            }));
        boss = templates.back().get();
        for (const char* s : {"run", "attack", "Vo1", "Vo2", "MatTron"})
        {
            looks.AddState(s, nullptr);
        }
    }

    // Goes through the pool, as a spawn in the game does, so the boss starts from a pooled
    // activation.
    game::BossState4Control* Boss(pf::Vec2 at = {0.0f, 2.0f})
    {
        return world.pool().Spawn(boss, at)->GetComponent<game::BossState4Control>();
    }

    // The delay goes into Time inside the set-up callback, together with the names of the two
    // states. Those names must exist in looks, or the state checks have nothing to match.
    template <class S> S* Soldier(pf::Vec2 at, float delay, int hp = 1)
    {
        S* s = Enemy<S>(at, hp,
                        [&](S& e)
                        {
                            e.Run = "run";
                            e.Attack = "attack";
                            e.Time = delay;
                        });
        s->gameObject()->template GetComponent<pf::Animator>()->SetController(&looks);
        return s;
    }

    // Read from the scale because a soldier waiting out his delay is already active; Active()
    // would not tell him from one who has stepped in.
    bool Visible(const pf::Behaviour& b) const { return b.transform().localScale().x > 0.5f; }
    float X(const pf::Behaviour& b) const { return b.transform().position().x; }
    float Y(const pf::Behaviour& b) const { return b.transform().position().y; }
};

} // namespace

TEST(Stage4Boss, APairOfAimedShellsEachVolleyTheSecondAThirdOfASecondAfterTheFirst)
{
    constexpr float kPeriod = game::BossState4Control::kVolleyPeriod;
    Stage4Fixture f;
    f.MovePlayer({-3.0f, -3.5f});
    f.Boss();
    // Stops three frames short of the first volley, to show that nothing leaves early.
    f.Seconds(kPeriod - 0.05f);
    EXPECT_TRUE(SpawnsOf("shell").empty());
    // Now 0.35 s past the period: the first shell left after one frame and the second 0.3 s later,
    // at about 0.32 s, so both are recorded.
    f.Seconds(0.4f);
    std::vector<test::Spawned> shells = SpawnsOf("shell");
    ASSERT_EQ(shells.size(), 2u);
    // The moment the boss was spawned, worked back from the clock by the time stepped so far, so
    // the check doesn't depend on the clock starting at zero.
    const double start = f.world.time().time - (kPeriod + 0.35);
    EXPECT_NEAR(shells[0].time - start, kPeriod + 1.0 / 60.0, 0.02)
        << "a frame after the volley starts (no cue)";
    EXPECT_NEAR(shells[1].time - shells[0].time, 0.3, 0.02);
    EXPECT_NEAR(shells[0].at.x, -2.0f, 1e-4) << "first muzzle";
    EXPECT_NEAR(shells[1].at.x, 2.0f, 1e-4) << "second muzzle";
    f.Seconds(kPeriod);
    shells = SpawnsOf("shell");
    ASSERT_EQ(shells.size(), 4u);
    EXPECT_NEAR(shells[2].time - shells[0].time, kPeriod, 0.02);
}

TEST(Stage4Boss, BulletsPassThroughItWhileItsEntranceTweenRunsAndItKeepsFiring)
{
    Stage4Fixture f;
    f.MovePlayer({0.0f, -3.5f});
    game::BossState4Control* b = f.Boss({0.0f, 3.0f});
    auto* entrance = b->gameObject()->AddComponent<pf::TweenPlayer>();
    entrance->kind = pf::TweenPlayer::Kind::LocalMoveY;
    // For LocalMoveY the target height is the first component: the boss goes from y 3 down to y 1,
    // as the check after the tween confirms.
    entrance->to = {1.0f, 0.0f};
    entrance->duration = 3.0f;
    // The tween calls the boss by these names. The circles are off between the two calls and on
    // again after the second.
    entrance->startOperation = "DoStart";
    entrance->completeOperation = "OnCompleteTween";
    // The boss was already active when the tween was added. Switching it off and on gives an
    // activation that finds the tween fully set up.
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);

    // A shot straight up through the body; true when it came out the other side.
    auto shoot = [&]
    {
        // Starts 2 units below the boss at x 1, under the middle of the right circle. Thirty steps
        // of 0.15 carry it 4.5 units, well past the top of the circle, and each step is too short
        // to jump over it.
        pf::Collider* shot = f.Shot("danThuong", {1.0f, b->transform().position().y - 2.0f});
        // A hit can remove the shot during any frame, so it is held by a handle and asked for
        // again at every step; a plain pointer could dangle.
        pf::ObjectHandle alive(shot->gameObject());
        for (int i = 0; i < 30 && alive.Get() != nullptr; ++i)
        {
            alive.Get()->transform().SetPosition(alive.Get()->transform().position() + pf::Vec2{0.0f, 0.15f});
            f.Frames(1);
        }
        return alive.Get() != nullptr;
    };
    f.Seconds(0.5f);
    std::vector<pf::CircleCollider*> circles;
    b->gameObject()->GetComponents(circles);
    for (pf::CircleCollider* c : circles)
    {
        ASSERT_FALSE(c->enabled());
    }
    EXPECT_TRUE(shoot()) << "not consumed";
    EXPECT_EQ(b->HpEnemy, 30);
    f.Seconds(2.2f);
    EXPECT_FALSE(SpawnsOf("shell").empty()) << "it fires on the way in";

    // The first shot took 0.5 s of frames itself, so this is 0.5 + 0.5 + 2.2 + 0.8 = 4 s after
    // activation, one second past the end of the tween.
    f.Seconds(0.8f);
    EXPECT_NEAR(b->transform().position().y, 1.0f, 1e-3);
    EXPECT_FALSE(shoot()) << "consumed";
    EXPECT_EQ(b->HpEnemy, 29) << "in reach once the tween is over";
}

TEST(Stage4Boss, TheThirtiethHitBlowsBothMusclesHidesThePlayerAndStartsTheOutroWhereHeStood)
{
    Stage4Fixture f;
    f.MovePlayer({2.5f, -3.5f});
    game::BossState4Control* b = f.Boss({0.0f, 2.0f});
    // Twenty-nine hits leave one hit point of the thirty, so the boss must still stand and the
    // next bullet is the fatal one.
    for (int hit = 1; hit < 30; ++hit)
    {
        b->OnTriggerEnter(f.Bullet());
    }
    EXPECT_TRUE(f.Active(b->gameObject()));
    // Taken just before the fatal hit, so the later comparison shows that neither the kill nor the
    // fall adds points.
    const int score = f.gc->Score;
    b->OnTriggerEnter(f.Bullet());
    EXPECT_EQ(f.Plays("BossNo"), 1);
    EXPECT_TRUE(f.gc->checkwin) << "won from the fatal hit on, through the boss's fall";
    const std::vector<test::Spawned> blasts = SpawnsOf("explosion");
    ASSERT_EQ(blasts.size(), 3u) << "both muscles, then the first of the fall";
    EXPECT_NEAR(blasts[0].at.x, -2.0f, 1e-4);
    EXPECT_NEAR(blasts[1].at.x, 2.0f, 1e-4);
    EXPECT_NEAR(blasts[0].at.y, 1.0f, 1e-4);
    // The boss stays active through its fall. The player is hidden and the outro spawned only when
    // the fall ends, which the two checks 0.1 s apart pin down.
    f.Seconds(test::kFall - 0.1f);
    EXPECT_TRUE(f.Active(b->gameObject()));
    EXPECT_TRUE(SpawnsOf("outro").empty());
    f.Seconds(0.1f);
    EXPECT_FALSE(f.Active(b->gameObject()));
    EXPECT_EQ(f.gc->Score, score);
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl));
    const std::vector<test::Spawned> outro = SpawnsOf("outro");
    ASSERT_EQ(outro.size(), 1u);
    EXPECT_NEAR(outro[0].at.x, 2.5f, 1e-4);
    f.Seconds(3.0f);
    EXPECT_TRUE(SpawnsOf("shell").empty()) << "no volley after its death";
}

TEST(Stage4Targets, ALensShowsItsDamageInThreeStepsAndOneThatOnlyCountsNeverBreaks)
{
    Stage4Fixture f;
    pf::GameObject* display = f.world.scene().Create("display");
    display->AddComponent<pf::Animator>()->SetController(&f.looks);
    auto* lens =
        f.Enemy<game::MatTronState4>({0.0f, 0.3f}, 20, [&](game::MatTronState4& m) { m.MatTron = display; });
    auto look = [&] { return std::string(display->GetComponent<pf::Animator>()->currentStateName()); };
    // Whatever state the display shows before any hit; the first four hits must leave it there.
    const std::string first = look();
    for (int hit = 1; hit <= 20; ++hit)
    {
        pf::Collider& bullet = f.Bullet();
        lens->OnTriggerEnter(bullet);
        // With 20 hit points the look changes at each quarter: hit 5 gives Vo1, hit 10 Vo2 and hit
        // 15 MatTron, which then stays through hit 20.
        const char* expected = hit < 5 ? nullptr : hit < 10 ? "Vo1" : hit < 15 ? "Vo2" : "MatTron";
        EXPECT_EQ(look(), expected != nullptr ? std::string(expected) : first) << "hit " << hit;
        EXPECT_TRUE(f.Active(bullet.gameObject())) << "the bullet flies on";
    }
    EXPECT_TRUE(f.Active(lens->gameObject())) << "it never dies";
    EXPECT_EQ(f.gc->Score, 0);

    // One that also takes the base rule loses two points a bullet and breaks on the eleventh.
    auto* gun = f.Enemy<game::MatTronState4>({1.0f, 0.3f}, 20,
                                             [&](game::MatTronState4& m)
                                             {
                                                 m.MatTron = display;
                                                 m.checkAn = true;
                                             });
    // Its own count and the base rule each take a point, so ten bullets bring 20 down to 0.
    // Reaching 0 doesn't break it; the bullet that finds it there does, and scores 100.
    for (int hit = 1; hit <= 10; ++hit)
    {
        gun->OnTriggerEnter(f.Bullet());
        EXPECT_EQ(gun->HpEnemy, 20 - 2 * hit) << "two points a bullet";
    }
    EXPECT_EQ(gun->HpEnemy, 0);
    EXPECT_TRUE(f.Active(gun->gameObject()));
    gun->OnTriggerEnter(f.Bullet());
    EXPECT_FALSE(f.Active(gun->gameObject()));
    EXPECT_EQ(f.gc->Score, 100);
}

TEST(Stage4Targets, ALowTargetIsHurtOnlyWhileThePlayerCrouches)
{
    Stage4Fixture f;
    auto* mine = f.Enemy<game::MatTronDuoi>({0.0f, -0.4f}, 3, [](game::MatTronDuoi& m) { m.cuathap = true; });
    f.player->_isDown = false;
    // Kept in a variable so that the test can see it still flying after the miss.
    pf::Collider& passing = f.Bullet();
    mine->OnTriggerEnter(passing);
    EXPECT_EQ(mine->HpEnemy, 3);
    EXPECT_TRUE(f.Active(passing.gameObject()));
    f.player->_isDown = true;
    mine->OnTriggerEnter(f.Bullet());
    EXPECT_EQ(mine->HpEnemy, 2);
    EXPECT_EQ(f.Plays("EnemyTrungDan"), 1) << "the base rule's hit clip";

    auto* plain = f.Enemy<game::MatTronDuoi>({1.0f, 0.0f}, 3);
    f.player->_isDown = false;
    plain->OnTriggerEnter(f.Bullet());
    EXPECT_EQ(plain->HpEnemy, 2) << "one not marked low takes every bullet";
}

TEST(Stage4Soldiers, ARiflemanStepsInFiresTwiceTenDegreesOffRunsOutAndComesBackToHisSpot)
{
    Stage4Fixture f;
    f.MovePlayer({-2.0f, -3.5f});
    // His timeline: hidden until 1 s, runs from x 3 to 2 by 2 s, fires at 4 s and 5 s, and from 6
    // s runs to x -3, where he goes at 12 s.
    auto* r = f.Soldier<game::enemyState4>({3.0f, 0.0f}, 1.0f);
    f.Seconds(0.95f);
    EXPECT_FALSE(f.Visible(*r));
    f.Seconds(0.1f);
    EXPECT_TRUE(f.Visible(*r));
    EXPECT_EQ(f.State(*r), "run");
    f.Seconds(0.95f);
    EXPECT_NEAR(f.X(*r), 2.0f, 0.01f);
    EXPECT_EQ(f.State(*r), "attack");
    EXPECT_FALSE(r->gameObject()->GetComponent<pf::SpriteRenderer>()->flipX) << "faces left";
    EXPECT_TRUE(SpawnsOf("shot").empty());
    f.Seconds(2.1f); // 4.1 s
    std::vector<pf::GameObject*> shots = f.ActiveOf("Bullet");
    ASSERT_EQ(shots.size(), 1u);
    // From x 2, y 0 to the player is (-4, -3.5), an angle of about -138.8 degrees. The shot leaves
    // ten degrees off that, at about -128.8.
    const float line = std::atan2(-3.5f, -4.0f) * kRadToDeg;
    EXPECT_NEAR(shots[0]->transform().eulerZ(), line + 10.0f, 0.05f);
    EXPECT_NEAR(SpawnsOf("shot")[0].time, 4.0, 0.05);
    f.Seconds(1.0f);
    ASSERT_EQ(SpawnsOf("shot").size(), 2u);
    EXPECT_NEAR(SpawnsOf("shot")[1].time, 5.0, 0.05);
    f.Seconds(1.0f); // 6.1 s: running out
    EXPECT_EQ(f.State(*r), "run");
    f.Seconds(5.0f);
    // At 11.1 s he has run for 5.1 of the 6 s: 2 - 4.25 = -2.25.
    EXPECT_NEAR(f.X(*r), 2.0f - 5.0f * 5.1f / 6.0f, 0.05f) << "five units in six seconds";
    EXPECT_TRUE(f.Active(r->gameObject()));
    f.Seconds(1.0f);
    EXPECT_FALSE(f.Active(r->gameObject())) << "gone at x -3";
    EXPECT_NEAR(f.X(*r), 3.0f, 1e-4) << "back on his spot";
    // His position was put back on leaving, so a new activation starts the whole entrance again
    // from the same spot, hidden first.
    r->gameObject()->SetActive(true);
    EXPECT_FALSE(f.Visible(*r)) << "invisible again until his delay";
    EXPECT_EQ(SpawnsOf("shot").size(), 2u);
}

TEST(Stage4Soldiers, ARunnerFromTheLeftRunsInFlippedThenLeapsDownWithADrawBack)
{
    Stage4Fixture f;
    // He starts left of the middle and so runs right: 2.5 units from x -4 to -1.5, reached by
    // about 3 s, and only then leaps.
    auto* r = f.Soldier<game::enemyBossState4Xanh>({-4.0f, 0.0f}, 0.5f);
    f.Seconds(0.55f);
    EXPECT_TRUE(f.Visible(*r));
    EXPECT_TRUE(r->gameObject()->GetComponent<pf::SpriteRenderer>()->flipX);
    f.Seconds(2.5f);
    EXPECT_NEAR(f.X(*r), -1.5f, 0.01f);
    EXPECT_EQ(f.State(*r), "attack");
    f.Seconds(0.4f);
    // The leap's easing first moves against its direction, so y rises above the start before it
    // drops below -4.
    EXPECT_GT(f.Y(*r), 0.0f) << "it draws back up first";
    f.Seconds(2.5f);
    EXPECT_LT(f.Y(*r), -4.0f);
    f.Seconds(0.2f);
    EXPECT_FALSE(f.Active(r->gameObject()));
    EXPECT_NEAR(f.X(*r), -4.0f, 1e-4);
    EXPECT_NEAR(f.Y(*r), 0.0f, 1e-4);
}

TEST(Stage4Soldiers, ASoldierAtTheMiddleStaysWhereHeIsAndARiflemanThereStillFires)
{
    Stage4Fixture f;
    f.MovePlayer({-2.0f, -3.5f});
    auto* rifle = f.Soldier<game::enemyState4>({0.0f, 0.0f}, 0.5f);
    auto* runner = f.Soldier<game::enemyBossState4Xanh>({0.0f, 0.5f}, 0.5f);
    // Long enough for either soldier to have finished and gone had he started off the middle: the
    // rifleman's routine would end at 11.5 s with this delay. At x 0 there is no side to run to,
    // so neither moves nor leaves.
    f.Seconds(12.0f);
    // The casts give both pointers their common base type, which the braced list needs to hold
    // them together.
    for (game::RoomTweenSoldier* s :
         {static_cast<game::RoomTweenSoldier*>(rifle), static_cast<game::RoomTweenSoldier*>(runner)})
    {
        EXPECT_TRUE(f.Active(s->gameObject()));
        EXPECT_TRUE(f.Visible(*s));
        EXPECT_EQ(f.State(*s), "run");
        EXPECT_FLOAT_EQ(f.X(*s), 0.0f);
    }
    EXPECT_EQ(SpawnsOf("shot").size(), 2u);
}

TEST(Stage4Soldiers, ARiflemanKilledBeforeHeFiresNeverFires)
{
    Stage4Fixture f;
    f.MovePlayer({-2.0f, -3.5f});
    // With 0 hit points the first bullet kills. It comes at 1 s, half a second into his run,
    // before either shot.
    auto* r = f.Soldier<game::enemyState4>({2.0f, 0.0f}, 0.5f, 0);
    f.Seconds(1.0f);
    r->OnTriggerEnter(f.Bullet());
    EXPECT_FALSE(f.Active(r->gameObject()));
    EXPECT_EQ(f.gc->Score, 100);
    EXPECT_NEAR(f.X(*r), 2.0f, 1e-4) << "back on his spot";
    // His shots would have been due at 3.5 s and 4.5 s; this runs to 7 s, so a shot that outlived
    // him would be recorded.
    f.Seconds(6.0f);
    EXPECT_TRUE(SpawnsOf("shot").empty());
}

TEST(Stage4Eye, FiresEveryTwoPointTwoSecondsFromAboveItsCentreStraightAtThePlayer)
{
    Stage4Fixture f;
    f.MovePlayer({-3.0f, -3.5f});
    auto* eye = f.Enemy<game::MatthanBanDan>({1.0f, 0.5f}, 4);
    f.Seconds(2.15f);
    EXPECT_TRUE(SpawnsOf("shot").empty());
    f.Seconds(0.1f);
    std::vector<pf::GameObject*> shots = f.ActiveOf("Bullet");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(SpawnsOf("shot")[0].time, 2.2, 0.04);
    // Aimed along the line from its centre to the player's feet, leaving a quarter above the centre.
    EXPECT_NEAR(shots[0]->transform().eulerZ(), -135.0f, 0.05f);
    const pf::Vec2 p = shots[0]->transform().position();
    EXPECT_NEAR(p.y - 0.75f, p.x - 1.0f, 1e-3) << "on the 45-degree line through (1, 0.75)";
    // Now at 6.65 s, just after the third shot: they fall at 2.2, 4.4 and 6.6 s.
    f.Seconds(4.4f);
    const std::vector<test::Spawned> all = SpawnsOf("shot");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[2].time - all[1].time, 2.2, 0.04);
    eye->OnTriggerEnter(f.Bullet());
    EXPECT_EQ(eye->HpEnemy, 3) << "the base hit rule";
}

TEST(RoomLook, ARoomsDetailsStayWhileItsCoreStandsAndGoWithItTillTheRoomComesAgain)
{
    Stage4Fixture f;
    // Created inactive so that Core and Decor are set before the room's first activation.
    pf::GameObject* room = f.world.scene().Create("Room", nullptr, false);
    pf::GameObject* core = f.world.scene().Create("Core", room);
    pf::GameObject* decor = f.world.scene().Create("Decor", room);
    auto* look = room->AddComponent<game::RoomTint>();
    look->Core = core;
    look->Decor = decor;
    room->SetActive(true);
    f.Frames(3);
    EXPECT_TRUE(decor->activeInHierarchy());

    core->SetActive(false); // the core's blast is over and the corridor moves on
    f.Frames(1);
    // The decor's own flag is checked, not its state in the hierarchy: the room is still active,
    // so the decor itself must have been switched off.
    EXPECT_FALSE(decor->activeSelf());

    // The core is switched on before the room. A room that came up with its core still off would
    // count as finished and drop its decor again.
    room->SetActive(false); // a pooled room comes back whole
    core->SetActive(true);
    room->SetActive(true);
    f.Frames(1);
    EXPECT_TRUE(decor->activeInHierarchy());
}
