// The shipped waterfall: started by the start button at stage 3, the soldier falls onto the first ledge,
// the bottom kill zone and the backdrop follow the climbing view, the fall scrolls, and the boss marker
// brings the boss to the top of the climb.
#include "ShippedGame.h"

#include "audio/SoundManagerController.h"
#include "game/CameraMove.h"
#include "game/Snapshot.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "stages/stage3/BanDanBossState3.h"
#include "stages/stage3/BossState3.h"
#include "stages/stage3/ScollBgWater.h"

#include <gtest/gtest.h>

namespace
{

using test::ShippedGame;

pf::GameObject* Find(pf::GameObject* root, const char* name)
{
    for (pf::GameObject* c : root->children())
    {
        if (c->name() == name)
        {
            return c;
        }
        if (pf::GameObject* deeper = Find(c, name))
        {
            return deeper;
        }
    }
    return nullptr;
}

// A game begun at stage 3 from the home panel, played until the soldier stands.
struct Waterfall : ShippedGame
{
    Waterfall()
    {
        if (gc != nullptr)
        {
            PressStart(3);
            Seconds(4.0f);
        }
    }
    pf::Vec2 Camera() const { return world.mainCamera()->position(); }
};

} // namespace

TEST(StageThree, TheStartButtonBeginsTheClimbAndTheFallCannotKill)
{
    Waterfall g;
    ASSERT_NE(g.gc, nullptr);
    EXPECT_STREQ(game::FlowState(g.world), "playing");
    EXPECT_EQ(g.gc->level, 3);
    EXPECT_TRUE(g.gc->State[2]->activeSelf());
    EXPECT_TRUE(g.gc->DataState[2]->activeSelf());
    EXPECT_FALSE(g.gc->State[0]->activeSelf());
    EXPECT_TRUE(g.gc->botDie->activeInHierarchy());
    const auto* sound = game::SoundManagerController::Instance;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->BackgroundSound->clip(), sound->SoundState3);
    game::IPlayerController* p = g.player();
    ASSERT_NE(p->Ground(), nullptr);
    EXPECT_TRUE(p->Ground()->gameObject()->CompareTag("Land"));
    EXPECT_FALSE(p->checkdie);
    EXPECT_EQ(g.gc->Mang, 3);
}

TEST(StageThree, KillZoneBackdropAndWaterfallFollowTheClimb)
{
    Waterfall g;
    ASSERT_NE(g.gc, nullptr);
    pf::GameObject* far = Find(g.gc->State[2], "Far");
    pf::GameObject* fall = Find(g.gc->State[2], "waterfall");
    ASSERT_NE(far, nullptr);
    ASSERT_NE(fall, nullptr);
    const float killY = g.gc->botDie->transform().position().y;
    const float farY = far->transform().position().y;
    EXPECT_LT(killY, g.Camera().y - 5.0f);
    auto* water = fall->GetComponent<game::ScollBgWater>();
    const float offset = water->material->material.textureOffset.y;
    g.Seconds(0.25f);
    EXPECT_NE(water->material->material.textureOffset.y, offset);

    // Carried up 20 units (the camera follows within a frame), the view takes everything with it.
    g.gc->Player->transform().SetPosition({-3.0f, 21.0f});
    g.Seconds(0.1f);
    const float climbed = g.Camera().y;
    EXPECT_GT(climbed, 20.0f);
    EXPECT_NEAR(g.gc->botDie->transform().position().y - killY, climbed, 1e-3f);
    EXPECT_NEAR(far->transform().position().y - farY, climbed * 0.8f, 1e-3f);
    EXPECT_NEAR(fall->transform().position().y, climbed, 1e-3f);
    EXPECT_FALSE(g.player()->checkdie); // it landed on the ledge at 21
}

TEST(StageThree, TheBossMarkerEndsTheKillZoneMovesTheViewAndBringsTheBoss)
{
    Waterfall g;
    ASSERT_NE(g.gc, nullptr);
    g.gc->Player->transform().SetPosition({0.0f, 61.5f}); // on the boss's floor, inside the marker
    g.Seconds(0.1f);
    EXPECT_FALSE(g.gc->botDie->activeInHierarchy());
    g.Seconds(1.0f);
    EXPECT_NEAR(g.Camera().y, game::CameraMove::Ins->CameraEndMove[1]->position().y, 1e-3f);
    g.Seconds(1.0f); // 2 s after the touch
    std::vector<pf::GameObject*> found;
    g.world.scene().FindAllWithTag("enemy", found);
    const game::BossState3* root = nullptr;
    for (pf::GameObject* o : found)
    {
        if (o->activeInHierarchy() && o->GetComponent<game::BossState3>() != nullptr)
        {
            root = o->GetComponent<game::BossState3>();
        }
    }
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(root->transform().position().y, 68.71001f, 1e-4f);
    // The core is the first child and shows at once; the view frames the boss and the floor under it.
    pf::GameObject* core = root->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(core->activeSelf());
    EXPECT_NE(core->GetComponent<game::BanDanBossState3>(), nullptr);
    EXPECT_FALSE(g.player()->checkdie);
    EXPECT_GT(g.gc->Player->transform().position().y, g.Camera().y - 5.0f);
}
