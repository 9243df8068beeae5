// Stage 7's fortress gate: the gate's clock, range and released soldiers, the guns' aimed shots, the order
// in which gate and guns fall, and the shipped stage's boss as the map places it.
#include "EnemyFixture.h"
#include "ShippedGame.h"

#include "platform/core/Behaviour.h"
#include "stages/stage7/BossState7Controll.h"
#include "stages/stage7/BoxBoss7Attk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Every activation of a probed template, with its time and place.
struct Seen
{
    double time = 0.0;
    pf::Vec2 at;
};
std::vector<Seen> g_soldiers;
std::vector<Seen> g_explosions;
std::vector<Seen> g_shots;

class Probe : public pf::Behaviour
{
public:
    std::vector<Seen>* into = nullptr;
    void OnEnable() override { into->push_back({time().time, transform().position()}); }
};

struct Stage7Fixture : test::EnemyFixture
{
    pf::CodeTemplate soldier{"Enemy2", [](pf::GameObject& root)
                             {
                                 root.SetTag("enemy");
                                 root.AddComponent<Probe>()->into = &g_soldiers;
                             }};
    pf::CodeTemplate explosion{"EffectNoCau", [](pf::GameObject& root)
                               {
                                   root.SetTag("remove");
                                   root.AddComponent<Probe>()->into = &g_explosions;
                               }};
    pf::CodeTemplate shot{"Boss2bullet", [](pf::GameObject& root)
                          {
                              root.SetTag("enemy");
                              root.AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
                              root.AddComponent<game::BulletMove>()->Speed = 4.0f;
                              root.AddComponent<Probe>()->into = &g_shots;
                          }};

    Stage7Fixture()
    {
        // The soldier only marks a place: the shots these tests provoke pass through him.
        playerObject->GetComponent<pf::Collider>()->SetEnabled(false);
        player->boxdung->GetComponent<pf::Collider>()->SetEnabled(false);
        cameraObject->transform().SetPosition({10.0f, 0.0f}); // the view spans x 1.1 to 18.9
        g_soldiers.clear();
        g_explosions.clear();
        g_shots.clear();
        gc->EffectNoCau = &explosion;
        gc->Boss2bullet = &shot;
        controller.AddState("Idle", nullptr);
        controller.AddState("Attack", nullptr);
    }

    // The gate at (10, 0) with its two guns above it, as the fortress carries them.
    game::BossState7Controll* Gate(int hp = 30, int gunHp = 3)
    {
        game::BoxBoss7Attk* guns[2];
        for (int i = 0; i < 2; ++i)
        {
            guns[i] = Enemy<game::BoxBoss7Attk>({8.5f, 2.0f + 2.0f * i}, gunHp);
            guns[i]->gameObject()->SetActive(false);
        }
        return Enemy<game::BossState7Controll>({10.0f, 0.0f}, hp,
                                               [&](game::BossState7Controll& g)
                                               {
                                                   g.Gun1 = guns[0]->gameObject();
                                                   g.Gun2 = guns[1]->gameObject();
                                                   g.EnemyTemplate = &soldier;
                                                   g.CuaMap7 = g.gameObject()->GetComponent<pf::Animator>();
                                               });
    }
};

} // namespace

TEST(Stage7Gate, OpensEveryEightSecondsNearAndReleasesOneToThreeSoldiersHalfASecondApart)
{
    Stage7Fixture f;
    game::BossState7Controll* gate = f.Gate();
    EXPECT_TRUE(f.Active(gate->Gun1));
    EXPECT_TRUE(f.Active(gate->Gun2));
    f.MovePlayer({4.5f, 0.0f}); // 5.5 units away
    const double start = f.world.time().time;
    f.Seconds(2.9f);
    EXPECT_EQ(f.State(*gate), "Idle");
    f.Seconds(5.0f); // 7.9 s
    EXPECT_EQ(f.State(*gate), "Idle");
    EXPECT_TRUE(g_soldiers.empty());
    f.Seconds(0.2f); // 8.1 s: open
    EXPECT_EQ(f.State(*gate), "Attack");
    f.Seconds(1.6f);
    ASSERT_GE(g_soldiers.size(), 1u);
    ASSERT_LE(g_soldiers.size(), 3u);
    for (std::size_t i = 0; i < g_soldiers.size(); ++i)
    {
        EXPECT_NEAR(g_soldiers[i].time - start, 8.0 + 0.5 * static_cast<double>(i + 1), 0.05) << i;
        EXPECT_NEAR(g_soldiers[i].at.x, 9.5f, 1e-4f);
        EXPECT_NEAR(g_soldiers[i].at.y, -1.0f, 1e-4f);
    }
    f.Seconds(1.5f); // 11.2 s: shut again from 3 s after the opening
    EXPECT_EQ(f.State(*gate), "Idle");
    const std::size_t first = g_soldiers.size();
    f.Seconds(4.7f); // 15.9 s
    EXPECT_EQ(g_soldiers.size(), first);
    f.Seconds(0.2f); // 16.1 s: the next opening
    EXPECT_EQ(f.State(*gate), "Attack");
}

TEST(Stage7Gate, FarSoldierStopsTheClockWhereItIs)
{
    Stage7Fixture f;
    game::BossState7Controll* gate = f.Gate();
    f.MovePlayer({3.0f, 0.0f}); // 7 units away
    f.Seconds(20.0f);
    EXPECT_FLOAT_EQ(gate->CountTimeAttack, 0.0f);
    EXPECT_TRUE(g_soldiers.empty());
    f.MovePlayer({16.0f, 0.0f}); // 6 units beyond it: in range on either side
    f.Seconds(5.0f);
    f.MovePlayer({3.0f, 0.0f});
    f.Seconds(10.0f);
    EXPECT_NEAR(gate->CountTimeAttack, 5.0f, 0.02f);
    f.MovePlayer({5.0f, 0.0f});
    f.Seconds(3.1f);
    EXPECT_EQ(f.State(*gate), "Attack");
}

TEST(Stage7Gun, FiresAimedFromAboveItsCentreEveryFourSecondsWithinFiveUnits)
{
    Stage7Fixture f;
    game::BoxBoss7Attk* gun = f.Enemy<game::BoxBoss7Attk>({10.0f, 2.0f}, 3);
    f.MovePlayer({6.0f, -1.0f}); // 4 across, 3 down
    f.Seconds(3.9f);
    EXPECT_EQ(f.Count(&f.shot), 0);
    f.Seconds(0.2f);
    ASSERT_EQ(f.Count(&f.shot), 1);
    std::vector<pf::GameObject*> shots = f.ActiveOf("Boss2bullet");
    ASSERT_EQ(shots.size(), 1u);
    const pf::Vec2 v = shots[0]->GetComponent<game::BulletMove>()->Direct;
    EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(-3.0f, -4.0f), 1e-3f);
    EXPECT_NEAR(gun->Angle, std::atan2(-3.0f, -4.0f) * 57.29578f, 1e-2f);
    // It left from half a unit above the gun's centre, 0.2 s of flight ago.
    const pf::Vec2 p = shots[0]->transform().position();
    const float back = 4.0f * 0.1f;
    EXPECT_NEAR(p.x - v.x / 4.0f * back, 10.0f, 0.15f);
    EXPECT_NEAR(p.y - v.y / 4.0f * back, 2.5f, 0.15f);
    f.Seconds(4.0f);
    EXPECT_EQ(g_shots.size(), 2u);

    f.MovePlayer({4.0f, 2.0f}); // 6 units away
    const float clock = gun->CountTimeAttack;
    f.Seconds(10.0f);
    EXPECT_FLOAT_EQ(gun->CountTimeAttack, clock);
}

TEST(Stage7Gate, AGunShotDownFirstScoresAndOnlyTheOtherBlowsUpWithTheGate)
{
    Stage7Fixture f;
    game::BossState7Controll* gate = f.Gate(1, 0);
    pf::GameObject* gun1 = gate->Gun1;
    pf::GameObject* gun2 = gate->Gun2;
    gun1->GetComponent<game::BoxBoss7Attk>()->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_FALSE(f.Active(gun1));
    EXPECT_EQ(f.gc->Score, 100);
    ASSERT_EQ(g_explosions.size(), 1u);

    gate->OnTriggerEnter(*f.Shot("danThuong")); // the last hit point
    EXPECT_TRUE(f.Active(gate->gameObject()));
    gate->OnTriggerEnter(*f.Shot("danThuong")); // the fatal one
    EXPECT_FALSE(f.Active(gun1));
    EXPECT_FALSE(f.Active(gun2));
    // The second gun at once and the first blast of the gate's fall; the gate goes when its fall ends.
    ASSERT_EQ(g_explosions.size(), 3u);
    EXPECT_NEAR(g_explosions[1].at.y, 4.0f, 1e-4f);
    f.Seconds(test::kFall - 0.1f);
    EXPECT_TRUE(f.Active(gate->gameObject()));
    EXPECT_EQ(f.gc->Score, 100);
    f.Seconds(0.1f);
    EXPECT_FALSE(f.Active(gate->gameObject()));
    ASSERT_EQ(g_explosions.size(), 2u + test::kFallBlasts + 1u);
    EXPECT_NEAR(g_explosions.back().at.x, 10.0f, 1e-4f);
    EXPECT_EQ(f.gc->Score, 200);
}

TEST(Stage7Gate, WithNoHitPointsLeftAnyContactBringsItDown)
{
    Stage7Fixture f;
    game::BossState7Controll* gate = f.Gate(0);
    gate->OnTriggerEnter(*f.Shot("enemy")); // not even a player bullet: an enemy shot passing
    f.Seconds(test::kFall);
    EXPECT_FALSE(f.Active(gate->gameObject()));
    EXPECT_EQ(g_explosions.size(), 2u + test::kFallBlasts + 1u); // both guns, the fall, the gate
    EXPECT_EQ(f.gc->Score, 0);

    Stage7Fixture g;
    game::BossState7Controll* other = g.Gate(0);
    other->OnTriggerEnter(*g.playerObject->GetComponent<pf::Collider>()); // the soldier's own body
    g.Seconds(test::kFall);
    EXPECT_FALSE(g.Active(other->gameObject()));
}

TEST(Stage7Shipped, TheFortressGateStandsAtTheEndWithItsGunsAndTheExitBehindIt)
{
    test::ShippedGame game;
    ASSERT_NE(game.gc, nullptr);
    game.PressStart(7);
    game.Seconds(3.5f);
    ASSERT_EQ(game.gc->level, 7);
    game::BossState7Controll* gate = nullptr;
    for (pf::GameObject* o : game.world.scene().objects())
    {
        if (auto* g = o->GetComponent<game::BossState7Controll>(); g != nullptr && o->activeInHierarchy())
        {
            gate = g;
        }
    }
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->Gun1 != nullptr && gate->Gun2 != nullptr);
    EXPECT_TRUE(gate->Gun1->activeInHierarchy());
    EXPECT_TRUE(gate->Gun2->activeInHierarchy());
    EXPECT_NE(gate->EnemyTemplate, nullptr);
    EXPECT_NE(gate->CuaMap7, nullptr);
    // The soldiers come out on the fortress floor, in front of the gate's solid part.
    const pf::Vec2 release = gate->transform().position() + game::BossState7Controll::kReleaseAt;
    EXPECT_NEAR(release.y, -2.0f, 0.6f);
    // The camera's stop shows the gate and the exit marker past it.
    const float stop = game.gc->CameraObj->GetComponent<game::CameraMove>()->CameraEndMove[4]->position().x;
    EXPECT_LT(stop + 8.0f, gate->transform().position().x + 4.0f);
    EXPECT_GT(stop + 8.8f, gate->transform().position().x + 2.0f);
}
