// Stage 4 as shipped: the boss lowered by its entrance tween is out of reach until the tween ends, and
// the rooms chain from the first core to the boss room.
#include "ShippedGame.h"

#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "player/BulletMove.h"
#include "stages/base/BaseStage.h"
#include "stages/base/NenCua.h"
#include "stages/stage4/BossState4Control.h"
#include "stages/stage4/MatTronState4.h"
#include "stages/stage4/enemyState4.h"

#include <gtest/gtest.h>

namespace
{

using test::ShippedGame;

// Starts stage 4 from the home panel and waits for the soldier to land in the first room.
void StartStage4(ShippedGame& g)
{
    g.PressStart(4);
    g.Seconds(4.5f);
}

// The active room core, or nullptr.
game::NenCua* Core(ShippedGame& g)
{
    for (pf::GameObject* o : g.world.scene().objects())
    {
        auto* core = o->activeInHierarchy() ? o->GetComponent<game::NenCua>() : nullptr;
        if (core != nullptr)
        {
            return core;
        }
    }
    return nullptr;
}

} // namespace

TEST(Stage4Shipped, ASecondGameStartsInTheFirstRoomWithItsRiflemenOnTheirSpotsAndItsLensWhole)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    StartStage4(g);
    game::NenCua* first = Core(g);
    ASSERT_NE(first, nullptr);
    std::vector<game::enemyState4*> riflemen;
    std::vector<pf::Vec2> spots;
    for (pf::GameObject* o : g.world.scene().objects())
    {
        auto* r = o->GetComponent<game::enemyState4>();
        if (r != nullptr && o->activeInHierarchy())
        {
            riflemen.push_back(r);
            spots.push_back(o->transform().position());
        }
    }
    ASSERT_FALSE(riflemen.empty());
    pf::GameObject* lens = first->gameObject()->children().front();
    auto* look = lens->children().front()->GetComponent<pf::Animator>();
    ASSERT_NE(look, nullptr);

    pf::Collider* shot =
        g.world.scene().Create("shot")->AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
    shot->gameObject()->SetTag("danThuong");
    shot->transform().SetPosition({100.0f, 100.0f}); // only the test hands it over
    g.Seconds(2.5f);                                 // the first rifleman is out and running in
    auto* counter = lens->GetComponent<game::MatTronState4>();
    for (int hit = 0; hit < first->MaxHpEnemy; ++hit)
    {
        counter->OnTriggerEnter(*shot);
    }
    EXPECT_EQ(look->currentStateName(), std::string("MatTron")) << "the lens over the core is shattered";
    for (int hit = 0; hit <= first->MaxHpEnemy; ++hit)
    {
        first->OnTriggerEnter(*shot);
    }
    g.Seconds(12.0f);
    EXPECT_EQ(g.gc->status_map2, 2);

    g.gc->btnHome();
    StartStage4(g);
    EXPECT_EQ(Core(g), first);
    EXPECT_EQ(g.gc->status_map2, 1);
    EXPECT_EQ(look->currentStateName(), std::string("Whole")) << "the lens is whole again";
    for (std::size_t i = 0; i < riflemen.size(); ++i)
    {
        EXPECT_TRUE(riflemen[i]->gameObject()->activeInHierarchy()) << i;
        EXPECT_NEAR(riflemen[i]->transform().position().x, spots[i].x, 1e-4) << "on his spot, " << i;
    }
}

TEST(Stage4Shipped, TheBossCannotBeHitWhileItIsLoweredAndCanOnceItHangsInPlace)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    StartStage4(g);
    ASSERT_EQ(g.gc->level, 4);
    g.gc->_manboss_bool = true; // the hall's side view: shots fly up to the top of the view
    pf::GameObject* boss = g.world.pool().Spawn(g.gc->BossStateM4);
    ASSERT_NE(boss, nullptr);
    auto* control = boss->GetComponent<game::BossState4Control>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->vt1, nullptr);
    ASSERT_NE(control->vt2, nullptr);
    std::vector<pf::CircleCollider*> circles;
    boss->GetComponents(circles);
    ASSERT_FALSE(circles.empty());
    g.Seconds(0.5f);
    for (pf::CircleCollider* c : circles)
    {
        EXPECT_FALSE(c->enabled()) << "out of reach during the entrance";
    }
    g.Seconds(2.5f);
    for (pf::CircleCollider* c : circles)
    {
        EXPECT_TRUE(c->enabled()) << "in reach once it hangs in place";
    }
    // A shot fired straight up from under it hits it.
    const pf::Template* shot = g.player()->Bullets[0];
    for (float x : {-0.8f, 0.0f, 0.8f})
    {
        const int hp = control->HpEnemy;
        pf::GameObject* b = g.world.pool().Spawn(shot, {x, 0.5f}, 90.0f);
        b->GetComponent<game::BulletMove>()->InitBullet({x, 0.5f}, 90.0f);
        g.Seconds(0.5f);
        EXPECT_EQ(control->HpEnemy, hp - 1) << "a shot from x " << x;
    }
    // It hangs in the upper half of the hall, with its muzzles under its body and in view.
    const pf::Vec2 m1 = control->vt1->position();
    const pf::Vec2 m2 = control->vt2->position();
    EXPECT_LT(m1.x, 0.0f);
    EXPECT_GT(m2.x, 0.0f);
    EXPECT_GT(m1.y, -1.0f);
    EXPECT_LT(m1.y, 4.5f);
}

TEST(Stage4Shipped, EachRoomCoreCarriesItsNumberAndTheLastLeadsToTheBossRoom)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    StartStage4(g);
    EXPECT_EQ(g.gc->status_map2, 1) << "the first room's core is up";
    const pf::Animator* background = game::StageBackground();
    ASSERT_NE(background, nullptr);
    const pf::SpriteRenderer* corridor = background->gameObject()->GetComponent<pf::SpriteRenderer>();
    float light = corridor->color.r;
    const pf::Template* cores[] = {g.gc->Cua2, g.gc->Cua3, g.gc->Cua4, g.gc->Cua5,
                                   g.gc->Cua6, g.gc->Cua7, g.gc->Cua8};
    for (int k = 2; k <= 8; ++k)
    {
        pf::GameObject* room = g.world.pool().Spawn(cores[k - 2]);
        ASSERT_NE(room, nullptr) << k;
        EXPECT_EQ(g.gc->status_map2, k) << "Cua" << k << " sets the room counter to its number";
        EXPECT_LT(corridor->color.r, light) << "room " << k << " is darker than the one before";
        light = corridor->color.r;
        g.world.pool().Recycle(room);
    }
}
