// The shipped soldier's weapons, lives icons and deaths in stage 1, on the real scene and templates.
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "game/Snapshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct ShippedStage1
{
    game::GameContent content;
    pf::World world;
    game::IGameController* gc = nullptr;
    game::IPlayerController* player = nullptr;

    ShippedStage1()
    {
        if (content.Load(EF_ASSETS_DIR) && content.Build(world))
        {
            gc = game::IGameController::Instance;
            player = gc->Player->GetComponent<game::IPlayerController>();
            gc->btnHomeStartGame();
            Seconds(7.0f); // the title card, the landing and the first blink
        }
    }
    void Seconds(float s) { world.Run(static_cast<int>(s * 60.0f + 0.5f)); }
    int ActiveWithTag(const char* tag)
    {
        std::vector<pf::GameObject*> found;
        world.scene().FindAllWithTag(tag, found);
        return static_cast<int>(found.size());
    }
    int Icons() const
    {
        int n = 0;
        for (int i = 0; i < player->MangPlayer->childCount(); ++i)
        {
            n += player->MangPlayer->GetChild(i)->gameObject()->activeInHierarchy() ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST(ShippedShooting, FiveWeaponsFromThePoolWithTheirTags)
{
    ShippedStage1 g;
    ASSERT_NE(g.gc, nullptr);
    ASSERT_EQ(g.player->Bullets.size(), 5u);
    const char* tags[] = {"danThuong", "danM", "danL", "danF", "danS"};
    const int shots[] = {1, 1, 1, 1, 5}; // S is a spread of five
    for (int weapon = 0; weapon < 5; ++weapon)
    {
        const pf::Template* bullet = g.player->Bullets[static_cast<std::size_t>(weapon)];
        EXPECT_GT(g.world.pool().IdleCount(bullet), 0) << tags[weapon] << " is in the pool's start-up list";
        const int instances = g.world.pool().InstanceCount(bullet);
        g.player->_bulletIndex = weapon;
        g.player->Attack();
        g.Seconds(weapon == 1 ? 0.3f : 0.05f); // M's first shot leaves after a quarter second
        g.player->AttackUp();
        EXPECT_EQ(g.ActiveWithTag(tags[weapon]), shots[weapon]) << tags[weapon];
        EXPECT_EQ(g.world.pool().InstanceCount(bullet), instances) << tags[weapon] << " came from the pool";
        g.Seconds(1.5f); // out of the view, back in the pool
        EXPECT_EQ(g.ActiveWithTag(tags[weapon]), 0) << tags[weapon];
    }
}

TEST(ShippedShooting, ThreeFallsIntoThePitLoseTheGameAndTheIconsFollow)
{
    ShippedStage1 g;
    ASSERT_NE(g.gc, nullptr);
    ASSERT_GE(g.player->MangPlayer->childCount(), 6);
    EXPECT_EQ(g.Icons(), 3);
    // The first pit of the jungle lies between x 31 and 34. Each respawn comes with a blink that keeps the
    // stage's shooters off, but not the pit.
    for (int death = 1; death <= 3; ++death)
    {
        ASSERT_FALSE(g.player->checkdie) << death;
        g.gc->Player->transform().SetPosition({32.5f, -2.0f});
        g.Seconds(1.0f);
        EXPECT_TRUE(g.player->checkdie) << death;
        EXPECT_EQ(g.gc->Mang, 3 - death);
        EXPECT_EQ(g.Icons(), 3 - death);
        if (death < 3)
        {
            g.Seconds(2.8f); // the respawn, 3 s after the fall ends
        }
    }
    EXPECT_STREQ(game::FlowState(g.world), "losing");
    g.Seconds(2.5f);
    EXPECT_STREQ(game::FlowState(g.world), "lost");
    g.gc->btnHome();
    EXPECT_STREQ(game::FlowState(g.world), "home");
}

TEST(ShippedShooting, ItemsFallOntoTheGroundAndAreTakenByWalkingIntoThem)
{
    ShippedStage1 g;
    ASSERT_NE(g.gc, nullptr);
    g.player->_baove = true; // the stage's shooters stay out of this
    const pf::Vec2 at = g.gc->Player->transform().position();
    pf::GameObject* item = g.world.pool().Spawn(g.gc->ItemDanM, at + pf::Vec2{3.0f, 3.0f});
    ASSERT_NE(item, nullptr);
    g.Seconds(1.5f);
    EXPECT_NEAR(item->transform().position().y, at.y + 0.3f, 0.05f); // resting on the ground
    EXPECT_EQ(g.player->_bulletIndex, 0);
    for (int i = 0; i < 60 && g.player->_bulletIndex == 0; ++i)
    {
        g.player->MoveRight();
        g.Seconds(1.0f / 60.0f);
    }
    EXPECT_EQ(g.player->_bulletIndex, 1);
    EXPECT_TRUE(item->isPooledIdle());
    EXPECT_NEAR(g.gc->Player->transform().position().y, at.y, 0.05f); // walked through it, not over it
}
