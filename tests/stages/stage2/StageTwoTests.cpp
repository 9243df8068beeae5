// The shipped stage 2: begun from the home screen, the soldier walks the room's width, his shots reach
// the first core, and the far soldiers' shots reach him even when he crouches.
#include "ShippedGame.h"

#include "game/IGameController.h"
#include "game/Snapshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"
#include "stages/base/NenCua.h"

#include <gtest/gtest.h>

namespace
{

using test::ShippedGame;

// The shipped game on stage 2, begun by the home screen's start button.
struct StageTwo : ShippedGame
{
    StageTwo()
    {
        PressStart(2);
        Seconds(4.5f);
    }
    void Key(pf::Key key, bool down)
    {
        world.input().Queue({down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                             static_cast<std::uint8_t>(key),
                             0,
                             {}});
    }
    game::NenCua* Core()
    {
        for (pf::GameObject* o : world.scene().objects())
        {
            if (auto* c = o->activeInHierarchy() ? o->GetComponent<game::NenCua>() : nullptr)
            {
                return c;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST(StageTwo, TheStartButtonBeginsTheFirstRoomWhereTheSoldierWalksTheRoomsWidth)
{
    StageTwo g;
    ASSERT_NE(g.gc, nullptr);
    EXPECT_STREQ(game::FlowState(g.world), "playing");
    EXPECT_EQ(g.gc->level, 2);
    EXPECT_TRUE(g.gc->State[1]->activeInHierarchy());
    EXPECT_FALSE(g.gc->State[0]->activeInHierarchy());
    EXPECT_EQ(g.gc->status_map2, 1);
    ASSERT_NE(g.Core(), nullptr);
    EXPECT_FALSE(g.gc->BossMap2->activeInHierarchy());
    game::IPlayerController* p = g.player();
    ASSERT_NE(p->Ground(), nullptr);
    EXPECT_TRUE(p->Ground()->gameObject()->CompareTag("LandBottom"));
    // The room's background is 440 pixels (16.3 units) wide: the soldier walks to 0.8 inside it.
    EXPECT_NEAR(p->posGiu_x1, -7.348f, 0.01f);
    EXPECT_NEAR(p->posGiu_x2, 7.348f, 0.01f);

    // Before the first soldiers come through the doors, his shot into the room reaches the core.
    const int hp = g.Core()->HpEnemy;
    g.Key(pf::Key::Z, true);
    g.Seconds(0.1f);
    g.Key(pf::Key::Z, false);
    g.Seconds(1.2f);
    EXPECT_EQ(g.Core()->HpEnemy, hp - 1);

    // He walks to the room's edge (a step's overshoot aside) and no further.
    g.Key(pf::Key::Left, true);
    g.Seconds(2.5f);
    EXPECT_NEAR(g.gc->Player->transform().position().x, -7.348f, 0.08f);
    g.Key(pf::Key::Left, false);
}

TEST(StageTwo, AFarSoldiersShotReachesACrouchingPlayer)
{
    // The shot starts above the crouching player's height limit (0.1), coming out of the room at him:
    // it must not be removed by the limit that ends his own shots into the room.
    StageTwo g;
    g.Key(pf::Key::Down, true);
    g.Seconds(0.2f);
    ASSERT_TRUE(g.player()->_isDown);
    pf::GameObject* shot = g.world.pool().Spawn(g.gc->Bullet);
    auto* move = shot->GetComponent<game::BulletMove>();
    ASSERT_TRUE(move->firedCrouching());
    move->InitBulletMap2({0.8f, 0.2f}, -90.0f);
    g.Seconds(0.5f);
    EXPECT_TRUE(shot->activeInHierarchy());
    EXPECT_LT(shot->transform().position().y, 0.0f);

    // His own crouching shot into the room still ends at the limit.
    pf::GameObject* own = g.world.pool().Spawn(g.gc->Bullet);
    own->GetComponent<game::BulletMove>()->InitMap2({-3.0f, -2.9f}, 37.0f);
    g.Seconds(1.5f);
    EXPECT_TRUE(own->activeInHierarchy());
    g.Seconds(1.0f);
    EXPECT_FALSE(own->activeInHierarchy()) << "gone above 0.1";
}

TEST(StageTwo, ASecondGameStartsAgainInTheFirstRoomWithItsGatesAndNoLeftoverCore)
{
    StageTwo g;
    game::NenCua* first = g.Core();
    ASSERT_NE(first, nullptr);
    pf::GameObject* gates = first->CuaMap.front()->transform().parent()->gameObject();
    pf::Collider* shot =
        g.world.scene().Create("shot")->AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
    shot->gameObject()->SetTag("danThuong");
    shot->transform().SetPosition({100.0f, 100.0f}); // only the test hands it over
    for (int hit = 0; hit <= first->MaxHpEnemy; ++hit)
    {
        first->OnTriggerEnter(*shot);
    }
    g.Seconds(12.0f); // the gates blow, the run to room 2, its core comes in
    EXPECT_EQ(g.gc->status_map2, 2);
    game::NenCua* second = g.Core();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    g.gc->btnHome();
    g.PressStart(2);
    g.Seconds(3.5f);
    EXPECT_EQ(g.Core(), first) << "room 1's core again, and no core of room 2 left over";
    EXPECT_EQ(g.gc->status_map2, 1);
    EXPECT_EQ(first->HpEnemy, first->MaxHpEnemy);
    for (pf::GameObject* gate : first->CuaMap)
    {
        EXPECT_TRUE(gate->activeInHierarchy()) << gate->name();
    }
    EXPECT_TRUE(gates->activeInHierarchy());
    EXPECT_FALSE(second->gameObject()->activeInHierarchy());
}
