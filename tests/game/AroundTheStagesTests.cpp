// What players expect around the stages, on the shipped game: ads that never take the press meant for
// the panel beneath them.
#include "ShippedGame.h"

#include "ads/AdSdk.h"
#include "game/Snapshot.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace
{

// The shipped game with its ads configured before it is built, and a player's keys and fingers.
struct Shell : test::ShippedGame
{
    static bool Configure(ads::AdFill fill)
    {
        ads::AdSdkOptions options;
        options.fill = fill;
        ads::MobileAds::Configure(options);
        return true;
    }

    void Key(pf::Key key)
    {
        world.input().Queue({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
        world.input().Queue({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
    }
    // A finger at a point of the window, as fractions with (0,0) top left.
    void FingerDown(float x, float y, int finger = 1)
    {
        world.input().Queue({pf::InputEvent::Kind::TouchDown, 0, finger, {x, y}});
        world.Step();
    }
    void FingerUp(int finger = 1)
    {
        world.input().Queue({pf::InputEvent::Kind::TouchUp, 0, finger, {}});
        world.Step();
    }
    std::string State() { return game::FlowState(world); }

    // From the home screen into stage 1, then the last life lost: the loss panel, its texts typing.
    void LoseStageOne()
    {
        gc->btnHomeStartGame();
        Seconds(4.5f);
        gc->Mang = 1;
        player()->Xulymang();
        Seconds(2.2f);
    }
};

struct AdsFill
{
    bool configured = Shell::Configure(ads::AdFill::Fill);
    ~AdsFill() { Shell::Configure(ads::AdFill::Fail); }
};

// The loss panel's home button, in window fractions.
constexpr float kLoseHomeX = 0.5f;
constexpr float kLoseHomeY = (270.0f - 75.0f) / 270.0f;

} // namespace

TEST(AroundTheStages, TheKeyOrFingerThatDismissesAnAdIsNotAPressOnThePanelBeneath)
{
    for (int how = 0; how < 3; ++how)
    {
        AdsFill fill;
        Shell g;
        g.LoseStageOne();
        ASSERT_EQ(g.State(), "lost");
        if (how == 2)
        {
            g.FingerDown(kLoseHomeX, kLoseHomeY); // on the home button, a moment before the ad
        }
        g.Seconds(2.0f); // the texts have typed: the interstitial
        ASSERT_TRUE(ads::MobileAds::IsShowingAd()) << how;
        switch (how)
        {
        case 0:
            g.Key(pf::Key::Return); // its close button has the focus
            break;
        case 1:
            g.FingerDown(0.84f, 0.15f); // its close button, over nothing of the loss panel's
            g.FingerUp();
            break;
        case 2:
            g.FingerUp(); // lifted over the ad: it closes nothing and presses nothing
            ads::MobileAds::CloseShownAd();
            break;
        }
        g.Seconds(0.2f);
        EXPECT_FALSE(ads::MobileAds::IsShowingAd()) << how;
        EXPECT_EQ(g.State(), "lost") << how;
        g.Key(pf::Key::Return);
        EXPECT_EQ(g.State(), "home") << how << ": the next Return is the loss panel's";
    }
}

TEST(AroundTheStages, WithoutAnAdNetworkThePanelsShowNoAdvertisement)
{
    Shell g;
    g.LoseStageOne();
    g.Seconds(3.0f);
    EXPECT_EQ(g.State(), "lost");
    EXPECT_FALSE(ads::MobileAds::IsShowingAd());
}
