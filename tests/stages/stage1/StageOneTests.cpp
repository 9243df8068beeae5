// The shipped game: start from the home panel, land in stage 1, ride its platform, start every stage.
#include "ShippedGame.h"

#include "enemies/ItemBay.h"
#include "game/CameraMove.h"
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "game/Snapshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/IPlayerController.h"
#include "stages/stage1/Boss_Gun1.h"
#include "stages/stage1/CayCau.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using test::ShippedGame;

// Finds by tag rather than by name, and callers check the result for null before using it.
pf::GameObject* FindByTag(pf::World& world, const char* tag)
{
    return world.scene().FindWithTag(tag);
}

} // namespace

// Presses the start button as a player would and checks the flow state at each stage: home, then
// title, then playing once the title has run out. The soldier must by then be standing on ground
// tagged LandBottom.
TEST(StageOne, StartButtonShowsTheTitleThenTheSoldierFallsOntoTheGround)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    EXPECT_STREQ(game::FlowState(g.world), "home");
    g.gc->btnHomeStartGame();
    EXPECT_STREQ(game::FlowState(g.world), "title");
    g.Seconds(4.5f); // 3 s of title, then the fall from the top of the view
    EXPECT_STREQ(game::FlowState(g.world), "playing");
    game::IPlayerController* p = g.player();
    // The ASSERT forms end the test at once, so the dereferences below never meet a null pointer.
    // The EXPECT forms record a failure and carry on.
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Ground(), nullptr);
    EXPECT_TRUE(p->Ground()->gameObject()->CompareTag("LandBottom"));
    EXPECT_NEAR(g.gc->Player->transform().position().y, -3.0f, 0.05f);
    EXPECT_EQ(p->AttackPos.size(), 6u);
    for (const auto* list : {&p->AttackPos1, &p->AttackPos2, &p->AttackPos3, &p->AttackPos4})
    {
        EXPECT_EQ(list->size(), 6u);
    }
    ASSERT_EQ(game::CameraMove::Ins->CameraEndMove.size(), 6u);

    // The snapshot must parse as JSON before its keys can be looked at. A missing key is named in
    // the failure message.
    nlohmann::json snap = nlohmann::json::parse(game::Snapshot(g.world, 210));
    for (const char* key : {"frame", "state", "level", "Score", "Mang", "checkwin", "checklose", "player",
                            "camera", "panels", "tags", "MaxScore"})
    {
        EXPECT_TRUE(snap.contains(key)) << key;
    }
    EXPECT_EQ(snap["player"]["active"], true);
    EXPECT_EQ(snap["tags"]["inboss1"], 1);
}

// Riding works by parenting: a soldier who lands on the platform becomes its child and must keep
// the same offset from it while time runs on.
TEST(StageOne, TheMovingPlatformCarriesTheSoldier)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.gc->btnHomeStartGame();
    // The title takes 3 s, so this leaves half a second of play.
    g.Seconds(3.5f);
    pf::GameObject* beda = FindByTag(g.world, "beda");
    ASSERT_NE(beda, nullptr);
    // The test places the camera itself, straight over the platform, so the pause flag goes on
    // before the move.
    g.gc->CameraPause = true;
    g.gc->CameraObj->transform().SetPosition({beda->transform().position().x, 0.0f});
    // He is dropped from half a unit above the platform, so it is the landing that has to attach
    // him.
    g.gc->Player->transform().SetPosition(beda->transform().position() + pf::Vec2{0.0f, 0.5f});
    g.Seconds(0.5f);
    ASSERT_EQ(g.gc->Player->parent(), beda);
    // Only the offset between the two is compared. If he starts 0.2 to the right of the platform,
    // he must still be 0.2 to the right a second later, to within 0.01, wherever the platform has
    // gone.
    const float before = g.gc->Player->transform().position().x - beda->transform().position().x;
    g.Seconds(1.0f);
    EXPECT_EQ(g.gc->Player->parent(), beda);
    EXPECT_NEAR(g.gc->Player->transform().position().x - beda->transform().position().x, before, 0.01f);
}

// Each pass sets the level to the one before the wanted stage, wins it and presses next. Going
// home at the end of a pass lets the following one begin again from the start button.
TEST(StageOne, EveryStageCanBeStartedAndLeftAndTheLastLeadsToTheClosingScreen)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    for (int level = 2; level <= 9; ++level)
    {
        g.gc->btnHomeStartGame();
        g.Seconds(3.5f);
        // For stage 2 the level is set to 1, so that winning and pressing next has to lead to
        // stage 2.
        g.gc->level = level - 1;
        g.gc->CheckWin();
        EXPECT_STREQ(game::FlowState(g.world), "won");
        g.gc->btnNextLv();
        g.Seconds(1.0f);
        const char* expected = level == 9 ? "closing" : "playing";
        EXPECT_STREQ(game::FlowState(g.world), expected) << level;
        // State counts from zero while levels count from one, so stage 2 is State[1] and the
        // closing screen's level 9 is State[8].
        EXPECT_TRUE(g.gc->State[static_cast<std::size_t>(level - 1)]->activeInHierarchy()) << level;
        // Level 9 is the closing screen, not a playable stage, so the player and the way home are
        // checked up to level 8 only.
        if (level <= 8)
        {
            EXPECT_TRUE(g.gc->Player->activeInHierarchy()) << level;
            g.gc->btnHome();
            EXPECT_STREQ(game::FlowState(g.world), "home");
        }
    }
}

// Drops the soldier into the middle of each pool twice, once to walk right and once to walk left,
// and expects him to end on land beyond the edge without dying.
TEST(StageOne, ASoldierInAnyPoolWalksOutOntoEitherBank)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.gc->btnHomeStartGame();
    g.Seconds(3.5f);
    std::vector<pf::GameObject*> pools;
    g.world.scene().FindAllWithTag("Water", pools);
    ASSERT_GE(pools.size(), 3u);
    for (pf::GameObject* o : g.world.scene().objects())
    {
        if (o->GetComponent<game::CayCau>() != nullptr)
        {
            o->SetActive(false); // every bridge has fallen
        }
    }
    game::IPlayerController* p = g.player();
    // The soldier is moved from pool to pool by hand, so the camera is paused here and placed over
    // each pool in turn.
    g.gc->CameraPause = true;
    for (pf::GameObject* pool : pools)
    {
        const pf::Bounds b = pool->GetComponent<pf::BoxCollider>()->bounds();
        for (float direction : {1.0f, -1.0f})
        {
            const float middle = (b.min.x + b.max.x) / 2.0f;
            g.gc->CameraObj->transform().SetPosition({middle, 0.0f});
            // Starts him half a unit above the pool's upper edge, so he drops in, and the water
            // check below proves that he did.
            g.gc->Player->transform().SetPosition({middle, b.max.y + 0.5f});
            g.Seconds(0.5f);
            ASSERT_NE(p->Ground(), nullptr);
            ASSERT_TRUE(p->Ground()->gameObject()->CompareTag("Water")) << middle;
            p->Jump();
            g.Seconds(0.2f);
            EXPECT_FALSE(p->_isJumping) << "no jumping out of the water";
            // Four seconds at 60 frames a second, stepped singly because the protection flag and
            // the stick direction are given again before each frame.
            for (int frame = 0; frame < 4 * 60; ++frame)
            {
                p->_baove = true; // the stage's enemies are not what this is about
                // The stick takes an angle in degrees: 0 walks right and 180 walks left.
                p->JoytickMove(direction > 0.0f ? 0.0f : 180.0f);
                g.world.Run(1);
            }
            // The stick is let go and he gets a moment to settle before his position and footing
            // are read.
            p->EndMove();
            g.Seconds(0.2f);
            ASSERT_FALSE(p->checkdie) << middle << " " << direction;
            const float x = g.gc->Player->transform().position().x;
            // He must be more than half a unit past the edge he walked towards. For a pool from 10
            // to 14 that means beyond 14.5 going right, or below 9.5 going left.
            EXPECT_TRUE(direction > 0.0f ? x > b.max.x + 0.5f : x < b.min.x - 0.5f)
                << middle << " " << direction;
            ASSERT_NE(p->Ground(), nullptr) << middle << " " << direction;
            EXPECT_TRUE(p->Ground()->gameObject()->CompareTag("LandBottom")) << middle << " " << direction;
        }
    }
}

// Fires a shell at each end of the guns' horizontal speed range and checks that the landing points
// span the view in which the camera stops for the wall.
TEST(StageOne, TheWallsShellsReachTheWholeLockedArena)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.gc->btnHomeStartGame();
    g.Seconds(3.5f);
    g.gc->CameraPause = true;
    const pf::Transform* stop = game::CameraMove::Ins->StopPoint(0);
    ASSERT_NE(stop, nullptr);
    g.gc->CameraObj->transform().SetPosition({stop->position().x, 0.0f});
    g.gc->Player->SetActive(false); // nothing for the shells to burst on but the ground
    // The left edge of the view when the camera is centred on the stop point.
    const float left = stop->position().x - g.world.mainCamera()->HalfWidth();

    std::vector<game::Boss_Gun1*> guns;
    for (pf::GameObject* o : g.world.scene().objects())
    {
        if (auto* gun = o->GetComponent<game::Boss_Gun1>(); gun != nullptr && o->activeInHierarchy())
        {
            guns.push_back(gun);
        }
    }
    ASSERT_EQ(guns.size(), 2u);
    // Where a shell launched at (vx, vy) from a gun's muzzle comes down.
    auto landing = [&](const game::Boss_Gun1& gun, pf::Vec2 v)
    {
        pf::GameObject* shell =
            g.world.pool().Spawn(g.gc->Boss1Bullet, gun.transform().position() + gun._post, 0.0f);
        shell->GetComponent<pf::Rigidbody>()->SetVelocity(v);
        float x = shell->transform().position().x;
        for (int frame = 0; frame < 600 && shell->activeSelf(); ++frame)
        {
            x = shell->transform().position().x;
            g.world.Run(1);
        }
        return x;
    };
    // Farthest is the smallest x and nearest the largest, measured from the wall on the right. The
    // huge starting values make the first landing replace them.
    float farthest = 1e9f;
    float nearest = -1e9f;
    for (const game::Boss_Gun1* gun : guns)
    {
        // Both shots use speedY.x as the upward speed, so only the horizontal speed differs
        // between them.
        farthest = std::min(farthest, landing(*gun, {gun->speedX.x, gun->speedY.x}));
        nearest = std::max(nearest, landing(*gun, {gun->speedX.y, gun->speedY.x}));
    }
    // With the left edge at 90, some shell must come down at 92 or less and some other at 101 or
    // more.
    EXPECT_LE(farthest, left + 2.0f) << "the left of the locked view is reached";
    EXPECT_GE(nearest, left + 11.0f) << "and so is the foot of the wall";
}

TEST(StageOne, AFlyingCapsuleOvertakesTheRunningSoldierInsideTheView)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.gc->btnHomeStartGame();
    g.Seconds(3.5f);
    game::IPlayerController* p = g.player();
    bool overtaken = false;
    bool leftBehind = false;
    // Eight seconds of running right, looked at after every frame, since the overtaking may be
    // visible for only part of that time.
    for (int frame = 0; frame < 8 * 60; ++frame)
    {
        p->_baove = true; // only the capsule is watched
        p->JoytickMove(0.0f);
        g.world.Run(1);
        // Gathered afresh each frame, because capsules can appear or be switched off while he
        // runs.
        std::vector<pf::GameObject*> capsules;
        for (pf::GameObject* o : g.world.scene().objects())
        {
            if (o->activeInHierarchy() && o->GetComponent<game::ItemBay>() != nullptr)
            {
                capsules.push_back(o);
            }
        }
        const float cx = g.gc->CameraObj->transform().position().x;
        const float half = g.world.mainCamera()->HalfWidth();
        for (const pf::GameObject* c : capsules)
        {
            const float x = c->transform().position().x;
            // Both flags stay set once raised. With the camera at 20 and a half width of 8, a
            // capsule counts as overtaking when it is over a unit ahead of the soldier and left of
            // 28, and as left behind when it is below 11.
            overtaken = overtaken || (x > g.gc->Player->transform().position().x + 1.0f && x < cx + half);
            leftBehind = leftBehind || x < cx - half - 1.0f;
        }
    }
    EXPECT_TRUE(overtaken) << "the first capsule passes him and flies on ahead in view";
    EXPECT_FALSE(leftBehind);
}
