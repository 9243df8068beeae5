// What a finger meets on every screen of the shipped scene: each touch target at least a fingertip on
// each side (44 CSS pixels on a phone 390 pixels tall), no two of them sharing a point, and the touches
// in the side bars of a wide screen taken by the nearest on-screen control.
#include "ShippedGame.h"

#include "game/Snapshot.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Ui.h"
#include "player/JoytickControl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

struct Screens : test::ShippedGame
{
    pf::GameObject* Object(const std::string& path) { return world.scene().Find("Canvas/" + path); }
    // Only these panels of the canvas open (and the in-game overlay when asked).
    void Show(const std::vector<std::string>& panels)
    {
        for (pf::GameObject* child : world.scene().Find("Canvas")->children())
        {
            child->SetActive(false);
        }
        for (const std::string& p : panels)
        {
            Object(p)->SetActive(true);
        }
        world.Step();
    }
};

bool Overlap(const pf::UiRect& a, const pf::UiRect& b)
{
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

} // namespace

TEST(TouchTargets, EveryScreenHasFingerSizedTargetsThatDoNotOverlap)
{
    Screens g;
    ASSERT_NE(g.gc, nullptr);
    g.world.settings().SetInt(game::IGameController::kStageReachedKey,
                              4); // the home screen's continue and stage buttons show
    const std::vector<std::vector<std::string>> screens = {
        {"PanelHome"},
        {"PanelHome", "PanelOptions"},
        {"PanelHome", "PanelControls"},
        {"PanelHome", "PanelQuit"},
        {"PanelMenu", "JoyStickControl"},
        {"PanelMenu", "PanelPause"},
        {"PanelWin"},
        {"PanelLose"},
        {"PanelClosing"},
        {"PanelHome", "PanelStages"},
        {"PanelMenu", "PanelPause", "PanelLeave"},
        {"PanelMenu", "JoyStickControl", "PanelBaseCard"},
    };
    for (bool touch : {false, true})
    {
        g.world.input().touchFirst = touch; // the key rows of the options hide on a touch-first device
        for (const auto& screen : screens)
        {
            g.Show(screen);
            std::vector<pf::UiTarget> targets;
            g.world.ui().TouchTargets(targets);
            EXPECT_FALSE(targets.empty()) << screen.back();
            for (std::size_t i = 0; i < targets.size(); ++i)
            {
                const pf::UiTarget& t = targets[i];
                EXPECT_GE(t.rect.w, pf::UiSystem::kMinTouchSize) << screen.back() << " " << t.object->name();
                EXPECT_GE(t.rect.h, pf::UiSystem::kMinTouchSize) << screen.back() << " " << t.object->name();
                for (std::size_t k = i + 1; k < targets.size(); ++k)
                {
                    EXPECT_FALSE(Overlap(t.rect, targets[k].rect))
                        << screen.back() << ": " << t.object->name() << " and " << targets[k].object->name();
                }
            }
        }
    }
}

TEST(TouchTargets, SnapshotListsTheTargetsTopLeftInCanvasPixels)
{
    Screens g;
    ASSERT_NE(g.gc, nullptr);
    g.world.Step();
    const nlohmann::json j = nlohmann::json::parse(game::Snapshot(g.world, 1));
    ASSERT_TRUE(j["ui"].is_array());
    bool start = false;
    for (const auto& t : j["ui"])
    {
        if (t["name"] == "BtnStart")
        {
            start = true;
            // 96 x 28 in the middle of the canvas, grown to 30 tall: top at 135 - 15.
            EXPECT_EQ(t["x"], 192.0);
            EXPECT_EQ(t["y"], 120.0);
            EXPECT_EQ(t["w"], 96.0);
            EXPECT_EQ(t["h"], 30.0);
        }
    }
    EXPECT_TRUE(start) << j["ui"].dump();
}

TEST(TouchTargets, TouchesInTheSideBarsGoToTheNearestOnScreenControl)
{
    Screens g;
    ASSERT_NE(g.gc, nullptr);
    g.world.input().touchFirst = true; // the buttons show before any touch
    g.Show({"PanelMenu", "JoyStickControl"});
    pf::UiSystem& ui = g.world.ui();
    auto nameAt = [&ui](float x, float y)
    {
        pf::GameObject* o = ui.RaycastAt({x, y});
        return o != nullptr ? o->name() : std::string("-");
    };
    const float right = static_cast<float>(pf::kCanvasWidth) + 20.0f;
    struct Case
    {
        float x, y;
        const char* name;
    };
    const Case cases[] = {
        {-20.0f, 40.0f, "JoyArea"},  // beside the stick
        {-20.0f, 260.0f, "JoyArea"}, // at any height: the stick is the only control on that side
        {right, 30.0f, "BtnFire"},   // low: fire is the nearer button
        {right, 100.0f, "BtnJump"},  // higher: jump
        {right, 250.0f, "BtnJump"},  // the pause button is not a side-bar target
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(nameAt(c.x, c.y), c.name) << c.x << "," << c.y;
    }
    // A panel over the controls (the pause panel) covers them: the bars take nothing.
    g.Object("PanelPause")->SetActive(true);
    g.world.Step();
    EXPECT_EQ(nameAt(-20.0f, 40.0f), "-");
}
