// The main camera's view rectangle that recycling, spawning and the respawn measure against.
#include "game/MainView.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

TEST(MainView, EdgesOfTheCameraAndWhatLiesOutside)
{
    pf::World world;
    pf::GameObject* object = world.scene().Create("Camera");
    pf::Camera* cam = object->AddComponent<pf::Camera>();
    // The size is half the view's height, so the half width is 5 * 2 = 10. Around (10, 4) that
    // gives x from 0 to 20 and y from -1 to 9, the edges expected below.
    cam->orthographicSize = 5.0f;
    cam->aspect = 2.0f;
    object->transform().SetPosition({10.0f, 4.0f});
    world.SetMainCamera(cam);

    pf::ViewRect view;
    ASSERT_TRUE(game::FindMainView(world, view));
    EXPECT_FLOAT_EQ(view.left(), 0.0f);
    EXPECT_FLOAT_EQ(view.right(), 20.0f);
    EXPECT_FLOAT_EQ(view.bottom(), -1.0f);
    EXPECT_FLOAT_EQ(view.top(), 9.0f);
    struct Case
    {
        pf::Vec2 p;
        bool outside;
    };
    const Case cases[] = {
        {{10.0f, 4.0f}, false}, {{0.0f, -1.0f}, false}, {{20.0f, 9.0f}, false}, // the edges are in view
        {{-0.01f, 4.0f}, true}, {{20.01f, 4.0f}, true}, {{10.0f, -1.01f}, true}, {{10.0f, 9.01f}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(view.Outside(c.p), c.outside) << c.p.x << ", " << c.p.y;
    }
}

TEST(MainView, WithoutACameraADefaultViewAroundTheOrigin)
{
    pf::World world;
    pf::ViewRect view;
    // A marker value. With no main camera the lookup returns false and must not write to the
    // caller's rectangle.
    view.halfWidth = 7.0f;
    EXPECT_FALSE(game::FindMainView(world, view));
    EXPECT_FLOAT_EQ(view.halfWidth, 7.0f) << "left as it was";
    const pf::ViewRect fallback = game::MainView(world);
    // The expected size is read from a default-constructed camera instead of being written as
    // numbers, so this test keeps holding when the camera's defaults change.
    const pf::Camera defaults;
    EXPECT_FLOAT_EQ(fallback.centre.x, 0.0f);
    EXPECT_FLOAT_EQ(fallback.centre.y, 0.0f);
    EXPECT_FLOAT_EQ(fallback.halfWidth, defaults.HalfWidth());
    EXPECT_FLOAT_EQ(fallback.halfHeight, defaults.orthographicSize);
}
