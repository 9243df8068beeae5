// What players expect around the stages, on the shipped game: ads that never take the press meant for
// the panel beneath them, progress kept between games, the retry, the score overlay, the quit question.
#include "ShippedGame.h"

#include "ads/AdSdk.h"
#include "game/ScoreOverlay.h"
#include "game/Snapshot.h"
#include "game/StageGrid.h"
#include "game/StageSelect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The shipped game with its ads configured before it is built, and a player's keys and fingers.
struct Shell : test::ShippedGame
{
    // Returns a value only so that AdsFill can call it from a member initializer.
    static bool Configure(ads::AdFill fill)
    {
        ads::AdSdkOptions options;
        options.fill = fill;
        ads::MobileAds::Configure(options);
        return true;
    }

    void Key(pf::Key key)
    {
        // The step between the two events puts press and release in separate steps.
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
    // The event carries no position, only the finger number, which should be the one given to
    // FingerDown.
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
        // With Mang at 1, a single Xulymang call is enough to lose the run.
        gc->Mang = 1;
        player()->Xulymang();
        Seconds(2.2f);
    }
};

// Declare it before the Shell: the ads are then configured before the game is built, and are set
// back to Fail only after the game is destroyed. The options outlive a single Shell, so without
// the reset later tests would also be shown ads.
struct AdsFill
{
    bool configured = Shell::Configure(ads::AdFill::Fill);
    ~AdsFill() { Shell::Configure(ads::AdFill::Fail); }
};

// The loss panel's home button, in window fractions.
constexpr float kLoseHomeX = 0.5f;
// The button sits 75 units above the bottom of a 270-unit-high screen, while touches count from
// the top: 195 / 270 is about 0.72.
constexpr float kLoseHomeY = (270.0f - 75.0f) / 270.0f;

} // namespace

// Each pass loses stage 1 afresh and gets rid of the interstitial in its own way: 0 by key, 1 by a
// tap on the close button, 2 by a finger that was already down when the ad appeared. The panel
// must still be showing afterwards, and must still react to the next key.
TEST(AroundTheStages, TheKeyOrFingerThatDismissesAnAdIsNotAPressOnThePanelBeneath)
{
    for (int how = 0; how < 3; ++how)
    {
        AdsFill fill;
        Shell g;
        g.LoseStageOne();
        ASSERT_EQ(g.State(), "lost");
        // The press has to land before the ad is up, so that only its release falls on the ad.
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
            // Lifting the finger leaves the ad open, so this pass closes it directly to reach the
            // shared checks below.
            ads::MobileAds::CloseShownAd();
            break;
        }
        g.Seconds(0.2f);
        EXPECT_FALSE(ads::MobileAds::IsShowingAd()) << how;
        EXPECT_EQ(g.State(), "lost") << how;
        // Guards against the opposite mistake, a panel that stays deaf after the ad. If the
        // earlier Return had leaked through, the state would already have been "home" above.
        g.Key(pf::Key::Return);
        EXPECT_EQ(g.State(), "home") << how << ": the next Return is the loss panel's";
    }
}

TEST(AroundTheStages, WithoutAnAdNetworkThePanelsShowNoAdvertisement)
{
    Shell g;
    g.LoseStageOne();
    // Longer than the 2 seconds after which the filled case has its ad showing, so the absence is
    // not just a matter of looking too early.
    g.Seconds(3.0f);
    EXPECT_EQ(g.State(), "lost");
    EXPECT_FALSE(ads::MobileAds::IsShowingAd());
}

namespace
{

// Looks at direct children only and returns the first match, or null. The tests dereference the
// result at once, so the name must exist under that parent.
pf::GameObject* Child(pf::GameObject* parent, const char* name)
{
    for (pf::GameObject* c : parent->children())
    {
        if (c->name() == name)
        {
            return c;
        }
    }
    return nullptr;
}

// Gives an empty name when nothing has the focus, so a comparison fails with a readable message
// instead of dereferencing null.
std::string Focused(pf::World& world)
{
    const pf::UiButton* b = world.ui().focusedButton();
    return b != nullptr ? b->gameObject()->name() : "";
}

} // namespace

TEST(AroundTheStages, TheFurthestStageReachedIsKeptAndTheHomeScreenContinuesFromItOrAPickedOne)
{
    Shell g;
    pf::GameObject* home = g.gc->PanelHome;
    auto* select = home->GetComponent<game::StageSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(Child(home, "BtnContinue")->activeSelf()) << "nothing beyond stage 1 reached yet";

    g.gc->btnHomeStartGame();
    g.Seconds(4.5f);
    g.gc->CheckWin(); // stage 1 won: stage 2 reached
    EXPECT_EQ(g.world.settings().GetInt(game::IGameController::kStageReachedKey, 0), 2);
    g.gc->btnNextLv();
    g.Seconds(1.0f);
    g.gc->CheckWin(); // and stage 3
    g.gc->btnHome();
    g.world.Step();
    ASSERT_TRUE(Child(home, "BtnContinue")->activeSelf());
    EXPECT_TRUE(Child(home, "BtnPickStage")->activeSelf());
    EXPECT_EQ(select->TxtContinue->text(), "CONTINUE STAGE 3");
    EXPECT_EQ(Focused(g.world), "BtnStart") << "the start button keeps the focus";
    EXPECT_EQ(select->stage(), 3);

    // PICK STAGE opens the stage select on the furthest stage reached; the ones beyond are locked.
    Child(home, "BtnPickStage")->GetComponent<pf::UiButton>()->Press();
    g.world.Step();
    pf::GameObject* stages = g.world.scene().Find("Canvas/PanelStages");
    ASSERT_TRUE(stages->activeInHierarchy());
    EXPECT_EQ(Focused(g.world), "Stage3");
    for (int stage = 1; stage <= 8; ++stage)
    {
        pf::GameObject* tile = Child(stages, ("Stage" + std::to_string(stage)).c_str());
        EXPECT_EQ(Child(tile, "Best")->GetComponent<pf::UiText>()->text() == "LOCKED", stage > 3) << stage;
    }
    g.Key(pf::Key::Right);
    ASSERT_EQ(Focused(g.world), "Stage4");
    g.Key(pf::Key::Return);
    EXPECT_TRUE(stages->activeInHierarchy()) << "stage 4 is locked";
    EXPECT_EQ(Child(stages, "TxtStatus")->GetComponent<pf::UiText>()->text(),
              "STAGE 4 IS LOCKED: WIN STAGE 3 FIRST");
    g.Key(pf::Key::Left);
    g.Key(pf::Key::Left);
    EXPECT_EQ(Focused(g.world), "Stage2");
    EXPECT_EQ(Child(Child(stages, "Stage2"), "Name")->GetComponent<pf::UiText>()->text(), "BASE 1");
    g.Key(pf::Key::Return);
    EXPECT_FALSE(stages->activeInHierarchy());
    EXPECT_EQ(g.State(), "title");
    g.Seconds(4.0f);
    EXPECT_EQ(g.State(), "playing");
    EXPECT_EQ(g.gc->level, 2);
    EXPECT_EQ(g.gc->Score, 0);
    EXPECT_EQ(g.world.settings().GetInt(game::IGameController::kStageReachedKey, 0), 3) << "never lowered";
}

// Values outside the stages fall back to 1 rather than being clamped to the nearest stage: 9 and
// 1000 give 1, not the last stage. Each value gets a fresh game, so none inherits state from the
// one before.
TEST(AroundTheStages, AStoredStageThatIsNoStageCountsAsTheFirst)
{
    for (int stored : {0, -4, 9, 1000})
    {
        Shell g;
        g.world.settings().SetInt(game::IGameController::kStageReachedKey, stored);
        EXPECT_EQ(g.gc->StageReached(), 1) << stored;
        g.gc->btnHome();
        g.world.Step();
        EXPECT_FALSE(Child(g.gc->PanelHome, "BtnContinue")->activeSelf()) << stored;
    }
}

TEST(AroundTheStages, TheLossPanelRetriesTheStageFromItsStartWithFreshLives)
{
    Shell g;
    g.gc->StartRun(3);
    g.Seconds(4.0f);
    // A score above zero lets the test tell two things apart after the retry: Score goes back to
    // 0, while the 700 remains stored as MaxScore.
    g.gc->Score = 700;
    g.gc->Mang = 1;
    g.player()->Xulymang();
    g.Seconds(4.5f);
    ASSERT_EQ(g.State(), "lost");
    EXPECT_EQ(Focused(g.world), "BtnHomeLose") << "home keeps the focus; retry comes after it";
    g.Key(pf::Key::Right);
    // An ASSERT, because the Return that follows would press the home button if the focus had not
    // moved.
    ASSERT_EQ(Focused(g.world), "BtnRetryLose");
    g.Key(pf::Key::Return);
    EXPECT_EQ(g.State(), "title");
    g.Seconds(4.0f);
    EXPECT_EQ(g.State(), "playing");
    EXPECT_EQ(g.gc->level, 3);
    EXPECT_EQ(g.gc->Mang, 3);
    EXPECT_EQ(g.gc->Score, 0);
    EXPECT_EQ(g.world.settings().GetInt("MaxScore", 0), 700) << "the high score stays";
    EXPECT_TRUE(g.gc->Player->activeInHierarchy());
}

TEST(AroundTheStages, TheOverlayShowsTheScoreAndTheHighScoreOnceItIsBeaten)
{
    Shell g;
    g.world.settings().SetInt("MaxScore", 500);
    g.gc->btnHomeStartGame();
    g.Seconds(4.5f);
    pf::GameObject* menu = g.gc->PanelMenu;
    auto* overlay = menu->GetComponent<game::ScoreOverlay>();
    ASSERT_NE(overlay, nullptr);
    struct Case
    {
        int score;
        bool hiShown;
    };
    for (const Case c : {Case{0, false}, Case{500, false}, Case{600, true}, Case{1200, true}})
    {
        g.gc->Score = c.score;
        g.world.Step();
        EXPECT_EQ(overlay->TxtScore->text(), std::to_string(c.score));
        EXPECT_EQ(overlay->HiScore->activeInHierarchy(), c.hiShown) << c.score;
        if (c.hiShown)
        {
            EXPECT_EQ(overlay->TxtHiScore->text(), std::to_string(c.score));
        }
    }
    // The next game after the record starts against it: at score 0 the line is off again.
    g.gc->btnHome();
    g.gc->btnHomeStartGame();
    g.Seconds(4.5f);
    EXPECT_EQ(g.gc->Score, 0);
    EXPECT_FALSE(overlay->HiScore->activeInHierarchy());
}

TEST(AroundTheStages, EscapeOnTheHomeScreenAsksToQuitAndTheArrowsGoByTheLayout)
{
    Shell g;
    g.world.settings().SetInt(game::IGameController::kStageReachedKey, 4);
    g.gc->btnHome();
    g.world.Step();
    std::vector<std::string> order;
    for (pf::Key k : {pf::Key::Down, pf::Key::Down, pf::Key::Down, pf::Key::Right, pf::Key::Right,
                      pf::Key::Up, pf::Key::Up, pf::Key::Left})
    {
        g.Key(k);
        order.push_back(Focused(g.world));
    }
    // Down from START to the sound icon under it and on to the bottom row, where Down stays; Up from
    // QUIT in the lower right corner to OPTIONS in the upper one, where Up stays.
    const std::vector<std::string> expected = {"BtnSoundHome", "BtnContinue", "BtnContinue", "BtnPickStage",
                                               "BtnQuit",      "BtnOptions",  "BtnOptions",  "BtnStart"};
    EXPECT_EQ(order, expected);
    g.gc->btnHome();
    g.world.Step();

    pf::GameObject* quit = g.world.scene().Find("Canvas/PanelQuit");
    ASSERT_NE(quit, nullptr);
    g.Key(pf::Key::Escape);
    ASSERT_TRUE(quit->activeInHierarchy());
    EXPECT_NE(game::Snapshot(g.world, 0).find(R"("panels":["PanelHome","PanelQuit"])"), std::string::npos)
        << "the snapshot names the question";
    EXPECT_EQ(Focused(g.world), "BtnStay");
    g.Key(pf::Key::Escape);
    EXPECT_FALSE(quit->activeInHierarchy()) << "Escape again stays";
    g.Key(pf::Key::Escape);
    g.Key(pf::Key::Return);
    EXPECT_FALSE(quit->activeInHierarchy()) << "Return presses stay, which has the focus";
    EXPECT_FALSE(g.world.quitRequested());
    g.Key(pf::Key::Escape);
    g.Key(pf::Key::Right);
    g.Key(pf::Key::Return);
    EXPECT_TRUE(g.world.quitRequested());

    quit->SetActive(false);
    g.world.input().touchFirst = true; // a desktop with a touchscreen keeps its quit button
    g.world.Step();
    EXPECT_TRUE(Child(g.gc->PanelHome, "BtnQuit")->activeSelf());
    g.world.canQuit = false; // a page: no quit button and no question
    g.world.Step();
    EXPECT_FALSE(Child(g.gc->PanelHome, "BtnQuit")->activeSelf());
    g.Key(pf::Key::Escape);
    EXPECT_FALSE(quit->activeInHierarchy());
}

TEST(AroundTheStages, OnTheStageSelectAFirstTapPicksAStageAndASecondBeginsIt)
{
    Shell g;
    g.world.settings().SetInt(game::IGameController::kStageReachedKey, 3);
    g.gc->btnHome();
    g.world.Step();
    Child(g.gc->PanelHome, "BtnPickStage")->GetComponent<pf::UiButton>()->Press();
    g.world.Step();
    pf::GameObject* stages = g.world.scene().Find("Canvas/PanelStages");
    auto* grid = stages->GetComponent<game::StageGrid>();
    ASSERT_EQ(grid->selected(), 3);
    // Stage 1's tile is the grid's upper left one, stage 6's the second of the lower row (locked).
    const float x1 = (240.0f - 171.0f) / 480.0f;
    const float x6 = (240.0f - 57.0f) / 480.0f;
    const float yTop = (135.0f - 55.0f) / 270.0f;
    const float yLow = (135.0f + 21.0f) / 270.0f;
    g.FingerDown(x6, yLow);
    g.FingerUp();
    EXPECT_EQ(grid->selected(), 3) << "a locked stage is not picked";
    EXPECT_EQ(Child(stages, "TxtStatus")->GetComponent<pf::UiText>()->text(),
              "STAGE 6 IS LOCKED: WIN STAGE 5 FIRST");
    g.FingerDown(x1, yTop);
    g.FingerUp();
    EXPECT_EQ(grid->selected(), 1);
    EXPECT_TRUE(stages->activeInHierarchy()) << "the first tap only picks";
    g.FingerDown(x1, yTop);
    g.FingerUp();
    EXPECT_FALSE(stages->activeInHierarchy());
    EXPECT_EQ(g.State(), "title");
    EXPECT_EQ(g.gc->level, 1);
}
