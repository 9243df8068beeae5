// How a stage ends on the shipped game: lost and won never both, in either order, on stage 3's core and on
// a base stage's boss (the stage-2 reactor and its outro).
#include "ShippedGame.h"

#include "enemies/IEnemyBasic.h"
#include "game/StageTable.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace
{

bool Shown(const pf::GameObject* o)
{
    return o != nullptr && o->activeInHierarchy();
}

// The shipped game on a stage's boss: stage 3's core or stage 2's reactor in its hall, on 1 hit point,
// the soldier on his last life.
struct BossOnLastHit : test::ShippedGame
{
    pf::GameObject* shot = nullptr;
    game::IEnemyBasic* boss = nullptr;

    explicit BossOnLastHit(int stage)
    {
        gc->level = stage;
        gc->btnNextLv();
        Seconds(0.5f);
        gc->Mang = 1;
        const game::StageInfo* info = game::FindStage(stage);
        pf::GameObject* root = nullptr;
        if (stage == 2)
        {
            gc->_manboss_bool = true;
            gc->BossMap2->SetActive(true);
            root = world.pool().Spawn(gc->BossTronMap2);
        }
        else
        {
            root = world.pool().Spawn(gc->*(info->boss), info->bossSpawn);
        }
        boss = root != nullptr ? root->GetComponentInChildren<game::IEnemyBasic>() : nullptr;
        if (stage == 3)
        {
            // The core, not the gunners around it.
            for (pf::GameObject* child : root->children())
            {
                if (auto* core = child->GetComponent<game::IEnemyBasic>();
                    core != nullptr && core->MaxHpEnemy == 150)
                {
                    boss = core;
                }
            }
        }
        shot = world.scene().Create("shot");
        shot->SetTag("danThuong");
        shot->AddComponent<pf::CircleCollider>();
    }
    // The bullet in flight arrives: the boss falls.
    void Hit()
    {
        boss->HpEnemy = 1;
        boss->OnTriggerEnter(*shot->GetComponent<pf::Collider>());
    }
};

} // namespace

TEST(StageEnd, TheLastLifeLostBeforeTheBossFallsLosesTheStage)
{
    for (int stage : {3, 2})
    {
        BossOnLastHit g(stage);
        ASSERT_NE(g.boss, nullptr) << "stage " << stage;
        g.player()->Xulymang();
        g.Hit(); // the shot fired before the death brings the boss down
        g.Seconds(8.0f);
        EXPECT_TRUE(Shown(g.gc->PanelLose)) << "stage " << stage;
        EXPECT_FALSE(Shown(g.gc->PanelWin)) << "stage " << stage;
        EXPECT_EQ(g.gc->level, stage);
        EXPECT_LT(g.gc->StageReached(), stage + 1) << "the next stage is not reached";
        const pf::Template* figure = stage == 3 ? g.gc->HoatCanhMap3 : g.gc->HoatCanhMap2;
        EXPECT_EQ(g.world.pool().InstanceCount(figure), g.world.pool().IdleCount(figure))
            << "stage " << stage << ": no exit figure";
        g.gc->btnRetry();
        g.Seconds(4.0f);
        EXPECT_EQ(g.gc->level, stage) << "RETRY plays the lost stage again";
    }
}

TEST(StageEnd, ADeathAfterTheBossFallsNeitherCostsALifeNorLosesTheStage)
{
    for (int stage : {3, 2})
    {
        BossOnLastHit g(stage);
        ASSERT_NE(g.boss, nullptr) << "stage " << stage;
        g.Hit();
        g.player()->Xulymang(); // a shot already on its way, a fall: the exit is running
        EXPECT_EQ(g.gc->Mang, 1) << "stage " << stage;
        g.Seconds(12.0f);
        EXPECT_TRUE(Shown(g.gc->PanelWin)) << "stage " << stage;
        EXPECT_FALSE(Shown(g.gc->PanelLose)) << "stage " << stage;
        EXPECT_EQ(g.gc->level, stage + 1);
        EXPECT_EQ(g.gc->Mang, 1);
    }
}
