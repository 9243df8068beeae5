// What the home screen's share and video buttons do: share the best score (a share sheet, or a copy
// the button then says "COPIED" to), and say "NO VIDEO" when the ad network has none to show.
#include "ShippedGame.h"

#include "platform/core/Settings.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <string>

TEST(HomeButtons, ShareHandsOverTheBestScoreAndSaysCopiedOnlyForACopy)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    ASSERT_NE(g.gc->TxtShare, nullptr);
    g.world.settings().SetInt("MaxScore", 4200);
    std::string shared;
    bool sheet = true;
    g.world.shareText = [&](const std::string& text)
    {
        shared = text;
        return sheet;
    };
    g.world.Step();

    g.gc->BtnShare();
    EXPECT_EQ(shared, "MY BEST IN EIGHT FRONTS: 4200");
    EXPECT_EQ(g.gc->TxtShare->text(), "SHARE") << "a share sheet says what happened itself";

    sheet = false;
    g.gc->BtnShare();
    EXPECT_EQ(g.gc->TxtShare->text(), "COPIED");
    g.Seconds(2.5f);
    EXPECT_EQ(g.gc->TxtShare->text(), "SHARE") << "the label comes back";

    // A run without a window (no way to share): the same words, so every run plays the same.
    g.world.shareText = nullptr;
    g.gc->BtnShare();
    EXPECT_EQ(g.gc->TxtShare->text(), "COPIED");
}

TEST(HomeButtons, VideoSaysSoWhenThereIsNone)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    ASSERT_NE(g.gc->TxtVideo, nullptr);
    g.world.Step();
    g.gc->ShowVideoAds(); // the local ad network fills nothing unless asked to
    EXPECT_EQ(g.gc->TxtVideo->text(), "NO VIDEO");
    g.Seconds(2.5f);
    EXPECT_EQ(g.gc->TxtVideo->text(), "VIDEO");
}
