/*
 * Loads the shipped assets, builds a world from them and checks what a game needs before its first
 * frame. Load has to succeed before Build, and Build leaves the controller in its static Instance,
 * through which both tests reach everything else. One test follows the controller's references to
 * templates, panels, camera, stage lists and pool; the other switches the first stage on by hand,
 * steps once and measures the ground and the exit.
 */
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "game/StageTable.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
    {
        all += l + "\n";
    }
    return all;
}

} // namespace

TEST(ContentScene, ShippedContentLoadsAndBuildsTheWholeCatalogue)
{
    // Declared before the world and so destroyed after it: the controller points at templates that
    // belong to the content, as the comparison of Bullet with FindTemplate shows.
    game::GameContent content;
    ASSERT_TRUE(content.Load(EF_ASSETS_DIR)) << Joined(content.ErrorLines());
    pf::World world;
    ASSERT_TRUE(content.Build(world));

    game::IGameController* gc = game::IGameController::Instance;
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->gameObject()->name(), "GameController");
    EXPECT_EQ(gc->level, 1);
    EXPECT_EQ(gc->Mang, 3);

    // Every template of the catalogue is wired, by its own name.
    EXPECT_EQ(gc->Bullet, content.content().FindTemplate("Bullet"));
    for (const pf::Template* t :
         {gc->EnemyDieEffect, gc->EffectNoCau, gc->ItemDanB, gc->Cua8, gc->buletDragon})
    {
        ASSERT_NE(t, nullptr);
    }
    EXPECT_EQ(gc->EffectNoCau->name(), "EffectNoCau");

    // Scene objects, texts and the stage lists.
    ASSERT_NE(gc->PanelHome, nullptr);
    // The home panel must be visible with all its parents, while the win panel must be switched
    // off itself, not merely hidden by a parent.
    EXPECT_TRUE(gc->PanelHome->activeInHierarchy());
    EXPECT_FALSE(gc->PanelWin->activeSelf());
    ASSERT_NE(gc->TxtNameState, nullptr);
    EXPECT_EQ(gc->TxtNameState->gameObject()->name(), "TxtNameState");
    ASSERT_NE(gc->CameraObj, nullptr);
    EXPECT_EQ(world.mainCamera(), gc->CameraObj->GetComponent<pf::Camera>());
    EXPECT_FLOAT_EQ(gc->CameraObj->transform().localZ(), -10.0f);
    // One scenery root per stage, then the closing screen's; one root of enemies per stage.
    const std::size_t stages = static_cast<std::size_t>(game::StageCount());
    ASSERT_EQ(gc->State.size(), stages + 1);
    ASSERT_EQ(gc->DataState.size(), stages);
    for (std::size_t i = 0; i < gc->State.size(); ++i)
    {
        ASSERT_NE(gc->State[i], nullptr) << i;
        // With eight stages the list has nine entries: index 0 is State1, index 7 is State8 and
        // index 8 is Closing.
        EXPECT_EQ(gc->State[i]->name(), i < stages ? "State" + std::to_string(i + 1) : "Closing");
        EXPECT_FALSE(gc->State[i]->activeInHierarchy()) << "stages wait for the game to start them";
    }
    for (pf::GameObject* o :
         {gc->BossMap2, gc->BossState4, gc->botDie, gc->CuaState5, gc->CuaMap6, gc->Player})
    {
        EXPECT_NE(o, nullptr);
    }
    EXPECT_TRUE(gc->botDie->CompareTag("boxdie"));
    ASSERT_NE(gc->botDie->GetComponent<pf::BoxCollider>(), nullptr);

    // The pool's start-up list.
    EXPECT_EQ(world.pool().IdleCount(gc->Bullet), 20);
}

TEST(ContentScene, AStageStartsWithGroundUnderThePlayer)
{
    game::GameContent content;
    ASSERT_TRUE(content.Load(EF_ASSETS_DIR)) << Joined(content.ErrorLines());
    pf::World world;
    ASSERT_TRUE(content.Build(world));
    game::IGameController* gc = game::IGameController::Instance;
    gc->State[0]->SetActive(true);
    gc->DataState[0]->SetActive(true);
    world.Step();

    std::vector<pf::GameObject*> ground;
    world.scene().FindAllWithTag("LandBottom", ground);
    ASSERT_FALSE(ground.empty());
    // The first strip found is the one measured below, so the ground the stage begins on has to
    // come first in the search.
    pf::BoxCollider* box = ground[0]->GetComponent<pf::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger());
    // The strip lies at the bottom of the starting view (y from -5 to -3) and starts at its left edge.
    pf::Bounds b = box->bounds();
    EXPECT_NEAR(b.min.y, -5.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, -3.0f, 1e-4f);
    // -240 / 27 is about -8.89, the left edge of the starting view.
    EXPECT_NEAR(b.min.x, -240.0f / 27.0f, 1e-4f);
    std::vector<pf::GameObject*> exits;
    world.scene().FindAllWithTag("nextmap", exits);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_TRUE(exits[0]->GetComponent<pf::BoxCollider>()->isTrigger());
}
