// The advertising facade, its SDK wrapper and the local ad network under them.
#include "ads/API.h"
#include "ads/AdSdk.h"
#include "ads/AdmobManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Sixty steps make that second, and one more leaves room for the answer.
constexpr int kLoadFrames = 61; // a load takes a second of real time

// A world with the facade in it, on a local ad network set up for the test. The options and the
// log sink are in place before the facade is added, so its first requests already use the one and
// are heard by the other.
struct AdsFixture
{
    pf::World world;
    pf::GameObject* apiObject = nullptr;
    game::API* api = nullptr;
    std::vector<std::string> log;

    // The wrapper's lines are --verbose ones; the fixture hears them.
    explicit AdsFixture(ads::AdFill fill = ads::AdFill::Fill, bool verbose = true)
    {
        pf::SetVerboseLog(verbose);
        ads::AdSdkOptions options;
        options.fill = fill;
        options.loadSeconds = 1.0f;
        options.videoSeconds = 3.0f;
        ads::MobileAds::Configure(options);
        pf::SetLogSink(
            [](const char* line, void* user) { static_cast<AdsFixture*>(user)->log.push_back(line); }, this);
        apiObject = world.scene().Create("API");
        api = apiObject->AddComponent<game::API>();
    }
    // The sink holds a bare pointer to this fixture, and log is destroyed before world, so the
    // sink must be gone before either of them is torn down.
    ~AdsFixture()
    {
        pf::SetLogSink(nullptr, nullptr);
        pf::SetVerboseLog(false);
    }

    // Null until the first step, when the facade makes its wrapper.
    game::AdmobManager* admob() const { return api->_admobManager.Get(); }
    int LogCount(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : log)
        {
            n += l == line ? 1 : 0;
        }
        return n;
    }
    // Press and release go in separate steps, so one call moves the world on by two frames.
    void Key(pf::Key key)
    {
        world.input().Queue({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
        world.input().Queue({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
    }
};

// Asks for an interstitial when Escape goes down, as the pause key does.
struct ShowOnEscape : pf::Behaviour
{
    void OnTick() override
    {
        if (input().GetKeyDown(pf::Key::Escape))
        {
            game::API::ShowFull();
        }
    }
};

} // namespace

TEST(Ads, TheWrapperStartsAtTheFirstFrameAndLogsItsRequests)
{
    AdsFixture f;
    EXPECT_EQ(game::API::Instance, f.api);
    EXPECT_EQ(f.admob(), nullptr);
    f.world.Step();
    ASSERT_NE(f.admob(), nullptr);
    EXPECT_EQ(f.admob()->gameObject()->name(), "Admob");
    EXPECT_EQ(f.admob()->gameObject()->parent(), f.apiObject);
    const std::vector<std::string> expected = {
        "Init admob", std::string("Admob full request id: ") + EF_AD_INTERSTITIAL_ID,
        std::string("Admob video request id: ") + EF_AD_REWARDED_ID, "Init admob completed"};
    // The whole log is compared, so a line too many or out of order fails as well.
    EXPECT_EQ(f.log, expected);
    EXPECT_TRUE(f.admob()->IsFullRequesting);
    EXPECT_TRUE(f.admob()->IsVideoRequesting);
    f.world.Run(kLoadFrames);
    EXPECT_FALSE(f.admob()->IsFullRequesting);
    EXPECT_FALSE(f.admob()->IsVideoRequesting);
    EXPECT_TRUE(game::API::CheckHasVideo());
}

TEST(Ads, TheWrapperIsSilentWithoutVerbose)
{
    // Failed loads are the harder case, since with verbose on each video failure writes a line of
    // its own.
    AdsFixture f(ads::AdFill::Fail, false);
    f.world.Run(kLoadFrames + 1);
    ASSERT_NE(f.admob(), nullptr);
    EXPECT_TRUE(f.log.empty()) << f.log.front();
    EXPECT_FALSE(f.admob()->IsFullRequesting) << "it still asked, and heard the answer";
}

TEST(Ads, ShowFullHonoursOnlyARemoveAdsFlagOfExactlyOne)
{
    struct Case
    {
        int stored;
        bool shows;
    };
    // Only the stored 1 blocks the ad, and then the callback runs at once. With 0 or 2 the ad is
    // up and its callback is still waiting, so the count is 0.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, true}})
    {
        AdsFixture f;
        f.world.settings().SetInt("IsRemoveAds", c.stored);
        f.world.Run(1 + kLoadFrames);
        int calls = 0;
        game::API::ShowFull([&calls] { calls += 1; });
        EXPECT_EQ(ads::MobileAds::IsShowingAd(), c.shows) << c.stored;
        EXPECT_EQ(calls, c.shows ? 0 : 1) << c.stored;
    }
}

TEST(Ads, ShowFullWhileLoadingRunsEachCallbackAtOnceWithOneLoadInFlight)
{
    AdsFixture f;
    // One step starts the first load but cannot finish it, so both calls below find nothing ready.
    f.world.Step();
    int calls = 0;
    game::API::ShowFull([&calls] { calls += 1; });
    game::API::ShowFull([&calls] { calls += 1; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ads::MobileAds::IsShowingAd());
    // The single line is the wrapper's own first request; neither call added another.
    EXPECT_EQ(f.LogCount(std::string("Admob full request id: ") + EF_AD_INTERSTITIAL_ID), 1);
}

TEST(Ads, ClosingAnInterstitialCallsBackOneFrameLaterAndLoadsTheNext)
{
    for (pf::Key closeWith : {pf::Key::Return, pf::Key::Escape, pf::Key::Back})
    {
        AdsFixture f;
        f.world.Run(1 + kLoadFrames);
        int calls = 0;
        game::API::ShowFull([&calls] { calls += 1; });
        ASSERT_TRUE(ads::MobileAds::IsShowingAd());
        // Half a second with the ad open shows that the callback waits for the closing, not for
        // the showing.
        f.world.Run(30);
        EXPECT_EQ(calls, 0);

        f.world.input().Queue({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(closeWith), 0, {}});
        f.world.Step(); // the close button (Return) or the back keys close it; the SDK reports it
        EXPECT_FALSE(ads::MobileAds::IsShowingAd()) << pf::KeyName(closeWith);
        EXPECT_EQ(calls, 0) << pf::KeyName(closeWith);
        EXPECT_TRUE(f.admob()->IsFullRequesting) << "the next one loads";
        // The closing step only reports the close; the callback is run in this one.
        f.world.Step();
        EXPECT_EQ(calls, 1) << pf::KeyName(closeWith);
        // One request at the start and one after the closing.
        EXPECT_EQ(f.LogCount(std::string("Admob full request id: ") + EF_AD_INTERSTITIAL_ID), 2);
    }
}

TEST(Ads, ARewardedVideoCallsBackOnlyWhenItRanToItsEnd)
{
    for (bool watchToTheEnd : {false, true})
    {
        AdsFixture f;
        f.world.Run(1 + kLoadFrames);
        int rewards = 0;
        game::API::ShowVideo([&rewards] { rewards += 1; });
        ASSERT_TRUE(ads::MobileAds::IsShowingAd());
        // The video lasts 3 seconds, or 180 steps, and two more let its end register. The other
        // case stops after 60 steps, with two thirds still to run.
        f.world.Run(watchToTheEnd ? 3 * 60 + 2 : 60);
        // The key's second step is also the frame in which a callback held over from the closing
        // can run.
        f.Key(pf::Key::Escape);
        EXPECT_FALSE(ads::MobileAds::IsShowingAd());
        EXPECT_EQ(rewards, watchToTheEnd ? 1 : 0);
        EXPECT_TRUE(f.admob()->IsVideoRequesting) << "the next video loads either way";
        EXPECT_FALSE(f.admob()->IsVideoLoaded());
    }
}

TEST(Ads, AVideoThatIsNotReadyDropsItsCallbackAndFailedLoadsAreLogged)
{
    AdsFixture f(ads::AdFill::Fail);
    f.world.Run(1 + kLoadFrames);
    EXPECT_EQ(f.LogCount("Admob video FailedToLoad: No fill"), 1);
    EXPECT_FALSE(f.admob()->IsVideoRequesting);
    EXPECT_FALSE(f.admob()->IsFullRequesting);

    int rewards = 0;
    game::API::ShowVideo([&rewards] { rewards += 1; });
    EXPECT_FALSE(ads::MobileAds::IsShowingAd());
    // The first load has already failed, so this flag can only come from a new request made by
    // ShowVideo.
    EXPECT_TRUE(f.admob()->IsVideoRequesting) << "asked again";
    int calls = 0;
    game::API::ShowFull([&calls] { calls += 1; });
    EXPECT_EQ(calls, 1) << "a caller waiting for the interstitial never hangs";
    EXPECT_TRUE(f.admob()->IsFullRequesting);
    // Ten seconds is time enough for the new load to be answered, so a callback kept for later
    // would have had its chance to run.
    f.world.Run(10 * 60);
    EXPECT_EQ(rewards, 0);
}

TEST(Ads, ASecondFacadeDestroysItselfAndTheFirstKeepsItsWrapper)
{
    AdsFixture f;
    f.world.Step();
    game::AdmobManager* first = f.admob();
    pf::GameObject* later = f.world.scene().Create("API (later scene)");
    // The object is expected to be destroyed, so the test asks a handle instead of touching the
    // raw pointer afterwards.
    pf::ObjectHandle laterHandle(later);
    later->AddComponent<game::API>();
    f.world.Run(2);
    EXPECT_FALSE(laterHandle.IsAlive());
    EXPECT_EQ(game::API::Instance, f.api);
    EXPECT_EQ(f.admob(), first);
    // A count of one proves that the second facade never got as far as making a wrapper.
    EXPECT_EQ(f.LogCount("Init admob"), 1);
}

TEST(Ads, WithoutAFacadeEveryCallIsANoOpButShowFullStillCallsBack)
{
    pf::World world;
    // The instance is static, so one left behind by an earlier test's world would spoil this
    // check.
    ASSERT_EQ(game::API::Instance, nullptr);
    int calls = 0;
    game::API::ShowFull([&calls] { calls += 1; });
    // Adding 10 tells the two callbacks apart: a reward run by mistake would make the total 11
    // instead of 1.
    game::API::ShowVideo([&calls] { calls += 10; });
    game::API::ShowBanner();
    game::API::HideBanner();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(game::API::CheckHasVideo());
}

TEST(Ads, AnAdShownDuringPauseStillLoadsCountsDownAndCloses)
{
    AdsFixture f;
    // A time scale of zero stops scaled time, so the load and the countdown below can only move on
    // real time.
    f.world.time().timeScale = 0.0f;
    f.world.Run(1 + kLoadFrames);
    int rewards = 0;
    game::API::ShowVideo([&rewards] { rewards += 1; });
    ASSERT_TRUE(ads::MobileAds::IsShowingAd());
    f.world.Run(3 * 60 + 2);
    // Closed by a direct call after the full 3 seconds; the two steps that follow deliver the
    // reward.
    EXPECT_TRUE(ads::MobileAds::CloseShownAd());
    f.world.Run(2);
    EXPECT_EQ(rewards, 1);
}

TEST(Ads, RandomFillsAreSeededAndRepeatWithTheSameSeed)
{
    // Works without the facade: the network is configured and started on a world with the given
    // seed, then its first 40 draws are returned.
    auto draws = [](std::uint64_t worldSeed)
    {
        ads::AdSdkOptions options;
        options.fill = ads::AdFill::Random;
        ads::MobileAds::Configure(options);
        pf::World world(worldSeed);
        ads::MobileAds::Initialize(world);
        std::vector<bool> fills;
        for (int i = 0; i < 40; ++i)
        {
            fills.push_back(ads::MobileAds::DrawFill());
        }
        return fills;
    };
    const std::vector<bool> a = draws(5);
    EXPECT_EQ(a, draws(5));
    EXPECT_NE(a, draws(6));
    // Both outcomes must occur, or the equal lists above could simply be constant ones.
    EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
    // Starts as Fill, so that reading "fail" has to change it.
    ads::AdFill fill = ads::AdFill::Fill;
    EXPECT_TRUE(ads::AdFillFromName("fail", fill));
    EXPECT_EQ(fill, ads::AdFill::Fail);
    EXPECT_FALSE(ads::AdFillFromName("sometimes", fill));
}

TEST(Ads, TheKeyThatOpenedAnAdDoesNotCloseItAndTheNextOneDoes)
{
    AdsFixture f;
    f.world.Run(1 + kLoadFrames);
    f.world.scene().Create("PauseKey")->AddComponent<ShowOnEscape>();
    // The press opens the ad in its first step; the ad must outlive that step and the release
    // after it.
    f.Key(pf::Key::Escape);
    EXPECT_TRUE(ads::MobileAds::IsShowingAd());
    f.Key(pf::Key::Escape);
    EXPECT_FALSE(ads::MobileAds::IsShowingAd()) << "closed, and not shown again by the same key";
}

TEST(Ads, TheNetworkAnswersNoFillUnlessAskedToFill)
{
    EXPECT_EQ(ads::AdSdkOptions{}.fill, ads::AdFill::Fail);
    // Passes the network's own default, because the fixture's default is to fill.
    AdsFixture f(ads::AdSdkOptions{}.fill);
    f.world.Run(1 + kLoadFrames);
    int calls = 0;
    game::API::ShowFull([&calls] { calls += 1; });
    game::API::ShowVideo();
    EXPECT_FALSE(ads::MobileAds::IsShowingAd());
    // The interstitial's caller still goes on at once, although no ad came.
    EXPECT_EQ(calls, 1);
}

TEST(Ads, AnInterstitialFillsAtMostOnceInNinetySecondsExceptWhenEveryLoadFills)
{
    // Asks for an interstitial every 5 s for 400 s, closing each one at once: the times it was shown.
    auto shows = [](ads::AdFill fill)
    {
        AdsFixture f(fill);
        std::vector<int> seconds;
        // From 0 to 395 in steps of 5 makes 80 requests.
        for (int s = 0; s < 400; s += 5)
        {
            f.world.Run(5 * 60);
            game::API::ShowFull();
            if (ads::MobileAds::IsShowingAd())
            {
                // The five seconds have already run when the ad is asked for, so the first request
                // counts as second 5.
                seconds.push_back(s + 5);
                ads::MobileAds::CloseShownAd();
                f.world.Run(2);
            }
        }
        return seconds;
    };
    const std::vector<int> capped = shows(ads::AdFill::Random);
    // At least two shows are needed, or the loop below would have no gap to check.
    ASSERT_GE(capped.size(), 2u);
    for (std::size_t i = 1; i < capped.size(); ++i)
    {
        EXPECT_GE(capped[i] - capped[i - 1], 90)
            << "shown at " << capped[i - 1] << " s and " << capped[i] << " s";
    }
    // A new load takes one second and the requests are five apart, so with every load filled all
    // 80 requests show an ad.
    EXPECT_EQ(shows(ads::AdFill::Fill).size(), 80u) << "tests ask for every load to fill";
}
