// The camera's scroll: forward only with the player, to the stop point; still in base stages and on hold.
#include "GameFixture.h"

#include "game/ShowName.h"

#include <gtest/gtest.h>

using test::GameFixture;

// The steps share one fixture and depend on their order, because the camera keeps the x it reached
// in the step before.
TEST(Camera, FollowsForwardNeverBackAndStopsBeyondItsStopPoint)
{
    GameFixture f;
    f.PlacePlayer({0.0f, 0.0f}, 1);
    // Without gravity the body does not fall during the frames, as there is no ground in this
    // scene.
    f.playerObject->GetComponent<pf::Rigidbody>()->SetGravityScale(0.0f);
    auto at = [&](float x)
    {
        f.playerObject->transform().SetPosition({x, 0.0f});
        f.Frames(1);
        return f.cameraObject->transform().position().x;
    };
    EXPECT_FLOAT_EQ(at(3.0f), 3.0f);
    EXPECT_FLOAT_EQ(at(1.0f), 3.0f);
    // The player's left limit moves with the camera: camera x 3 less half the view width, plus a
    // margin of 0.5.
    EXPECT_NEAR(f.player->posGiu_x1, 3.0f - f.camera->HalfWidth() + 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(at(100.0f), 100.0f); // exactly on the stop point: one more frame of follow
    // The stop point for stage 1 is x 100. A camera at exactly 100 is not yet past it, so it still
    // follows to 100.5; from there it is past the point and ignores 104.
    EXPECT_FLOAT_EQ(at(100.5f), 100.5f);
    EXPECT_FLOAT_EQ(at(104.0f), 100.5f);
    EXPECT_EQ(f.cameraObject->transform().localZ(), -10.0f);
}

TEST(Camera, StaysInBaseStagesOnHoldAndWithoutAnActivePlayer)
{
    struct Case
    {
        int level;
        bool pause;
        bool playerActive;
    };
    const Case cases[] = {
        {2, false, true}, {4, false, true}, {5, true, true}, {1, false, false}, {9, false, true}};
    for (const Case& c : cases)
    {
        GameFixture f;
        f.PlacePlayer({6.0f, 6.0f}, c.level);
        f.playerObject->GetComponent<pf::Rigidbody>()->SetGravityScale(0.0f);
        f.playerObject->SetActive(c.playerActive);
        f.gc->CameraPause = c.pause;
        f.Frames(10);
        EXPECT_EQ(f.cameraObject->transform().position(), (pf::Vec2{0.0f, 0.0f})) << c.level;
        if (c.pause)
        {
            // Lifting the hold in the same scene shows that the hold alone kept the camera still:
            // the player already waits at x 6.
            f.gc->CameraPause = false;
            f.Frames(1);
            EXPECT_GT(f.cameraObject->transform().position().x, 0.0f);
        }
    }
}

TEST(Camera, StageThreeClimbsNeverDescendsAndStopsAtItsHeight)
{
    GameFixture f;
    f.PlacePlayer({0.0f, 0.0f}, 3);
    f.playerObject->GetComponent<pf::Rigidbody>()->SetGravityScale(0.0f);
    auto at = [&](float y)
    {
        f.playerObject->transform().SetPosition({0.0f, y});
        f.Frames(1);
        return f.cameraObject->transform().position().y;
    };
    EXPECT_FLOAT_EQ(at(5.0f), 5.0f);
    EXPECT_FLOAT_EQ(at(2.0f), 5.0f);
    // The stop height is 60. The camera stands at 5, still below it, so one frame may carry it to
    // 61; after that 70 no longer moves it.
    EXPECT_FLOAT_EQ(at(61.0f), 61.0f);
    EXPECT_FLOAT_EQ(at(70.0f), 61.0f);
    EXPECT_EQ(f.cameraObject->transform().position().x, 0.0f);
}

TEST(ShowName, SwitchesOffBelowTheBottomEdgeOnlyInStageThree)
{
    struct Case
    {
        int level;
        float y;
        bool staysOn;
    };
    // With the camera at y 40 the limit is 5 below it: 34.9 is switched off, exactly 35.0 stays.
    // In stage 1 even 20.0 stays.
    const Case cases[] = {{3, 34.9f, false}, {3, 35.0f, true}, {1, 20.0f, true}};
    for (const Case& c : cases)
    {
        GameFixture f;
        f.gc->level = c.level;
        f.gc->CameraPause = true;
        f.cameraObject->transform().SetPosition({0.0f, 40.0f});
        pf::GameObject* rock = f.world.scene().Create("rock");
        rock->AddComponent<game::ShowName>();
        rock->transform().SetPosition({0.0f, c.y});
        f.Frames(1);
        EXPECT_EQ(rock->activeSelf(), c.staysOn) << c.y;
    }
}
