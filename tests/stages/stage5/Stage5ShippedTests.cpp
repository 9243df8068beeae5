// The shipped snow field: started from the start button, its tank markers set off by the soldier's
// "checkin" probe, and its boss area: the boss in view, its sweeping shells over a standing soldier's
// head, the gate that holds him until the boss dies, and the exit behind it; the throwers' bombs.
#include "ShippedGame.h"

#include "game/Snapshot.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "stages/stage5/Boss_St5.h"
#include "stages/stage5/SpawnBoomSt5.h"
#include "stages/stage5/SpwanTank.h"
#include "stages/stage5/TankSt5.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace
{

// The shipped game begun at stage 5 by the start button, playing it once the title has gone.
struct SnowField : test::ShippedGame
{
    SnowField()
    {
        if (gc != nullptr)
        {
            PressStart(5);
            Seconds(4.5f);
        }
    }

    pf::Vec2 Camera() const { return gc->CameraObj->transform().position(); }
    pf::Vec2 PlayerAt() const { return gc->Player->transform().position(); }
    // Puts the soldier on the ground at x with the view centred on him.
    void Place(float x)
    {
        gc->CameraObj->transform().SetPosition({x, 0.0f});
        gc->Player->transform().SetPosition({x, -2.9f});
        Seconds(0.3f);
    }
    void HoldRight(bool held)
    {
        world.input().Queue({held ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                             static_cast<std::uint8_t>(pf::Key::Right),
                             0,
                             {}});
    }
    void Protect() { player()->_baove = true; }
    template <class B> std::vector<B*> Active()
    {
        std::vector<B*> out;
        for (pf::GameObject* o : world.scene().objects())
        {
            if (B* b = o->GetComponent<B>(); b != nullptr && o->activeInHierarchy())
            {
                out.push_back(b);
            }
        }
        return out;
    }
    // A bullet of the player handed to an enemy's trigger.
    void Shoot(game::IEnemyBasic& enemy)
    {
        pf::GameObject* b = world.scene().Create("shot");
        b->SetTag("danThuong");
        b->transform().SetPosition({-500.0f, -500.0f});
        enemy.OnTriggerEnter(*b->AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true));
    }
};

} // namespace

TEST(Stage5Shipped, TheStartButtonBeginsTheSnowFieldWithItsMusic)
{
    SnowField g;
    ASSERT_NE(g.gc, nullptr);
    EXPECT_EQ(g.gc->level, 5);
    EXPECT_TRUE(g.gc->State[4]->activeInHierarchy());
    EXPECT_TRUE(g.gc->DataState[4]->activeInHierarchy());
    EXPECT_FALSE(g.gc->State[0]->activeInHierarchy());
    ASSERT_NE(g.player()->Ground(), nullptr);
    EXPECT_TRUE(g.player()->Ground()->gameObject()->CompareTag("LandBottom"));
    nlohmann::json snap = nlohmann::json::parse(game::Snapshot(g.world, 0));
    EXPECT_EQ(snap["music"]["clip"], "SoundState5");
    EXPECT_EQ(snap["tags"]["inboss5"], 1);
    EXPECT_EQ(g.Active<game::SpwanTank>().size(), 2u);
}

TEST(Stage5Shipped, EveryTankMarkerLocksTheScreenAndItsTankRollsInOnTheGround)
{
    SnowField g;
    ASSERT_NE(g.gc, nullptr);
    std::vector<game::SpwanTank*> markers = g.Active<game::SpwanTank>();
    ASSERT_EQ(markers.size(), 2u);
    for (game::SpwanTank* marker : markers)
    {
        const pf::Vec2 m = marker->transform().position();
        g.Protect();
        g.Place(m.x - 12.0f);
        g.HoldRight(true);
        for (int i = 0; i < 600 && !g.gc->CameraPause; ++i)
        {
            g.world.Run(1);
        }
        g.HoldRight(false);
        ASSERT_TRUE(g.gc->CameraPause) << "the soldier's probe set the marker at " << m.x << " off";
        EXPECT_FALSE(marker->gameObject()->activeInHierarchy());
        std::vector<game::TankSt5*> tanks = g.Active<game::TankSt5>();
        ASSERT_EQ(tanks.size(), 1u);
        const float halfView = g.world.mainCamera()->HalfWidth();
        const pf::Vec2 lockedAt = g.Camera();
        EXPECT_GT(tanks[0]->transform().position().x - 1.85f, lockedAt.x + halfView)
            << "comes from off the view";

        g.Seconds(7.1f);
        EXPECT_EQ(g.Camera().x, lockedAt.x);
        const pf::Vec2 t = tanks[0]->transform().position();
        EXPECT_NEAR(t.x, lockedAt.x - 1.0f, 1e-3f);
        EXPECT_NEAR(t.y, -1.9f, 0.01f) << "its tracks on the snow";
        EXPECT_STREQ(tanks[0]->EnemyAni->currentStateName().c_str(), "Attack");

        for (int hit = 0; hit <= tanks[0]->MaxHpEnemy; ++hit)
        {
            g.Shoot(*tanks[0]);
        }
        EXPECT_FALSE(tanks[0]->gameObject()->activeInHierarchy());
        EXPECT_FALSE(g.gc->CameraPause) << "the scroll is free again";
    }
}

TEST(Stage5Shipped, TheBossAreaHoldsTheSoldierAtTheGateUntilTheBossDies)
{
    SnowField g;
    ASSERT_NE(g.gc, nullptr);
    g.Place(123.0f);
    const int lives = g.gc->Mang;
    g.HoldRight(true);
    g.Seconds(1.0f);
    g.HoldRight(false); // he stands between the shells' drops
    g.Seconds(2.5f);
    EXPECT_NEAR(g.Camera().x, 134.0f, 1e-3f);
    std::vector<game::Boss_St5*> bosses = g.Active<game::Boss_St5>();
    ASSERT_EQ(bosses.size(), 1u);
    game::Boss_St5* boss = bosses[0];
    EXPECT_NEAR(boss->transform().position().x, 138.58f, 1e-3f);
    const float right = g.Camera().x + g.world.mainCamera()->HalfWidth();
    EXPECT_LT(138.58f + 2.5f + 1.0f, right) << "both hatches in view";

    // A full turn at both hatches: the sweeps pass over the head of a soldier standing clear of the drops.
    ASSERT_LT(g.PlayerAt().x, 134.0f);
    g.Seconds(24.0f);
    EXPECT_EQ(g.gc->Mang, lives);
    EXPECT_FALSE(g.player()->checkdie);

    // The gate holds him.
    g.Protect();
    g.HoldRight(true);
    g.Seconds(4.0f);
    EXPECT_STREQ(game::FlowState(g.world), "playing");
    EXPECT_LT(g.PlayerAt().x, 140.2f);
    ASSERT_TRUE(g.gc->CuaState5->activeInHierarchy());

    // The boss's death takes the gate with it, and the way out is open.
    for (int hit = 0; hit < boss->MaxHpEnemy; ++hit)
    {
        g.Shoot(*boss);
    }
    EXPECT_TRUE(g.gc->CuaState5->activeInHierarchy()) << "not before the boss's fall";
    g.Seconds(game::IEnemyBasic::kFallBlasts * game::IEnemyBasic::kFallGap);
    EXPECT_FALSE(boss->gameObject()->activeInHierarchy());
    EXPECT_FALSE(g.gc->CuaState5->activeInHierarchy());
    g.Seconds(2.0f);
    EXPECT_STREQ(game::FlowState(g.world), "won");
    EXPECT_EQ(g.gc->level, 6);
}

TEST(Stage5Shipped, EveryThrowersBombClearsTheSnowBeforeItFalls)
{
    SnowField g;
    ASSERT_NE(g.gc, nullptr);
    std::vector<game::SpawnBoomSt5*> throwers = g.Active<game::SpawnBoomSt5>();
    ASSERT_EQ(throwers.size(), 4u);
    for (game::SpawnBoomSt5* thrower : throwers)
    {
        const pf::Vec2 from = thrower->transform().position();
        g.gc->CameraObj->transform().SetPosition({from.x, 0.0f});
        thrower->SinhBoom();
        std::vector<pf::GameObject*> bombs;
        for (pf::GameObject* o : g.world.scene().objects())
        {
            if (o->activeInHierarchy() && o->poolTemplate() == g.gc->BoomSt5)
            {
                bombs.push_back(o);
            }
        }
        ASSERT_EQ(bombs.size(), 1u) << from.x;
        g.Seconds(0.4f);
        EXPECT_TRUE(bombs[0]->activeInHierarchy())
            << "the bomb from " << from.x << " burst in the thrower's hands";
        EXPECT_GT(bombs[0]->transform().position().y, from.y + 1.0f);
        EXPECT_GT(bombs[0]->transform().position().x, from.x);
        g.Seconds(2.5f);
        EXPECT_FALSE(bombs[0]->activeInHierarchy()) << "it bursts on the snow";
    }
}
