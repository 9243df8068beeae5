// Each stage's best time and score: how they are kept, shown and read back, the overlay's stage timer,
// and the question before a stage in progress is left.
#include "ShippedGame.h"

#include "game/BestRuns.h"
#include "game/DifficultyTable.h"
#include "game/ScoreOverlay.h"
#include "game/Snapshot.h"
#include "game/StageGrid.h"
#include "game/StageRecords.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

namespace
{

struct Player : test::ShippedGame
{
    // Press and release are queued a step apart, so the game sees the key go down in one frame and
    // up in the next, and a second call with the same key is a new press. Each call advances the
    // world by two frames.
    void Key(pf::Key key)
    {
        world.input().Queue({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
        world.input().Queue({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
    }
    bool Shown(const char* path)
    {
        const pf::GameObject* o = world.scene().Find(path);
        // A path that finds nothing and an object hidden by itself or by a parent both give false;
        // Text below needs the path to exist.
        return o != nullptr && o->activeInHierarchy();
    }
    std::string Text(const char* path)
    {
        return world.scene().Find(path)->GetComponent<pf::UiText>()->text();
    }
    std::string Focused()
    {
        const pf::UiButton* b = world.ui().focusedButton();
        return b != nullptr ? b->gameObject()->name() : "";
    }
    nlohmann::json Snap() { return nlohmann::json::parse(game::Snapshot(world, world.time().frameCount)); }
    // Stage 1 from the home screen, played for some steps (with a pause in the middle), then won.
    void WinStageOne(int frames, int points)
    {
        gc->StartRun(1);
        Seconds(3.1f); // the title card
        ASSERT_EQ(std::string(game::FlowState(world)), "playing");
        world.Run(frames / 2);
        gc->btnPause();
        world.Run(100); // paused steps do not count
        gc->btnContinues();
        world.Run(frames - frames / 2);
        gc->Score += points;
        gc->CheckWin();
        world.Step();
    }
};

} // namespace

// Times are counted in frames, 60 to a second, and the hundredths are cut off, not rounded: 5423
// is 90 seconds and 23 frames, and 23/60 = 0.383 shows as 38. The single odd frame in 72001 is
// 0.0167 s and shows as 01.
TEST(StageRecords, TimesShowAsMinutesSecondsAndHundredths)
{
    struct Case
    {
        int frames;
        const char* text;
    };
    for (const Case c : {Case{0, "0:00.00"}, Case{59, "0:00.98"}, Case{60, "0:01.00"}, Case{5423, "1:30.38"},
                         Case{36000 * 2 + 1, "20:00.01"}, Case{game::StageRecords::kNoTime, "-:--.--"}})
    {
        char text[16];
        game::StageRecords::FormatTime(c.frames, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.frames;
    }
}

TEST(StageRecords, AWinKeepsTheStagesTimeAndScoreOnlyWhereBeatenAndSaysNewBest)
{
    Player g;
    g.WinStageOne(600, 700);
    // The exact count depends on when the soldier enters during the wait in WinStageOne, so it is
    // read from the game and only bounded. The 100 paused steps would push it to 700 or more if
    // they counted.
    const int first = g.gc->StageFrames;
    EXPECT_GE(first, 600);
    EXPECT_LT(first, 610) << "counted from the soldier's entry, without the pause";
    EXPECT_EQ(game::StageRecords::BestTime(g.world.settings(), 1), first);
    EXPECT_EQ(game::StageRecords::BestScore(g.world.settings(), 1), 700);
    EXPECT_TRUE(g.Shown("Canvas/PanelWin/NewBestWin"));
    char text[16];
    game::StageRecords::FormatTime(first, text, sizeof text);
    EXPECT_EQ(g.Text("Canvas/PanelWin/TimeWin/TxtTimeWin"), text);
    nlohmann::json s = g.Snap();
    EXPECT_EQ(s["records"]["1"]["time"], first);
    EXPECT_EQ(s["records"]["1"]["score"], 700);
    // A stage without a win has a null time, since 0 would read as a time, but a plain 0 for its
    // score.
    EXPECT_TRUE(s["records"]["2"]["time"].is_null());
    EXPECT_EQ(s["records"]["2"]["score"], 0);

    // Slower and with fewer points: nothing beaten, the time still shows.
    g.gc->btnHome();
    // Both values are worse than the first run's, 900 frames against about 600 and 300 points
    // against 700, so each record must stay and the badge must be hidden.
    g.WinStageOne(900, 300);
    EXPECT_EQ(game::StageRecords::BestTime(g.world.settings(), 1), first);
    EXPECT_EQ(game::StageRecords::BestScore(g.world.settings(), 1), 700);
    EXPECT_FALSE(g.Shown("Canvas/PanelWin/NewBestWin"));
    EXPECT_TRUE(g.Shown("Canvas/PanelWin/TimeWin"));

    // Stage 2 begun from the win panel counts the points taken in it only.
    g.gc->btnNextLv();
    g.world.Run(300);
    // Adding to Score rather than setting it keeps any total carried from stage 1; a record above
    // 50 would mean that carried points leaked in.
    g.gc->Score += 50;
    g.gc->CheckWin();
    EXPECT_EQ(game::StageRecords::BestScore(g.world.settings(), 2), 50);
    EXPECT_GE(game::StageRecords::BestTime(g.world.settings(), 2), 300);

    // The title card of the next game shows no time.
    g.gc->btnHome();
    g.gc->StartRun(1);
    g.world.Step();
    EXPECT_FALSE(g.Shown("Canvas/PanelWin/TimeWin"));
    EXPECT_FALSE(g.Shown("Canvas/PanelWin/NewBestWin"));
}

TEST(StageRecords, AFileWithoutRecordsReadsAsBeforeAndOneWithThemSurvivesAReopen)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ef-records-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The name repeats whenever the seed does, so leftovers of an earlier run are removed before
    // the directory is made.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the file is written out
    // before Open reads it.
    std::ofstream(dir / pf::Settings::kFileName)
        << "# eightfronts settings 1\nMaxScore 4200\nStageReached 3\nend 2\n";
    std::vector<std::string> lines;
    // What is logged from here lands in lines. The lambda captures nothing and gets the vector
    // through user.
    pf::SetLogSink([](const char* line, void* user)
                   { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                   &lines);
    {
        // The two Settings objects live in separate scopes, so the second can know the new records
        // only from the file.
        pf::Settings s;
        s.Open(dir.string());
        EXPECT_EQ(s.GetInt("MaxScore", 0), 4200);
        for (int stage = 1; stage <= 8; ++stage)
        {
            EXPECT_EQ(game::StageRecords::BestTime(s, stage), game::StageRecords::kNoTime);
            EXPECT_EQ(game::StageRecords::BestScore(s, stage), 0);
        }
        // The message is built only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(lines.empty()) << lines.front();
        game::StageRecords::Note(s);
        // With no earlier record both values win: 4000 beats kNoTime and 900 beats 0.
        const game::StageRecords::Beaten b = game::StageRecords::Offer(s, 3, 4000, 900);
        EXPECT_TRUE(b.time && b.score);
        // Stages run from 1 to 8; the offer for 9 must be refused and, as checked after the
        // reopen, must leave no key behind.
        EXPECT_FALSE(game::StageRecords::Offer(s, 9, 10, 10).time) << "no such stage";
        s.Sync();
    }
    {
        pf::Settings s;
        s.Open(dir.string());
        EXPECT_EQ(game::StageRecords::BestTime(s, 3), 4000);
        EXPECT_EQ(game::StageRecords::BestScore(s, 3), 900);
        EXPECT_EQ(s.GetInt("MaxScore", 0), 4200);
        EXPECT_FALSE(s.HasKey("BestTime9"));
    }
    // The sink holds a pointer to the local vector, so it has to be detached before the test
    // returns.
    pf::SetLogSink(nullptr, nullptr);
    std::filesystem::remove_all(dir);
}

TEST(StageRecords, TheOverlayTimerShowsOnlyWhenTurnedOnAndFollowsTheStage)
{
    Player g;
    g.gc->StartRun(1);
    g.Seconds(3.5f);
    EXPECT_FALSE(g.Shown("Canvas/PanelMenu/Timer")) << "off by default";
    // The setting is changed while the stage runs, so the overlay has to pick it up without a
    // restart.
    g.world.settings().SetInt(game::ScoreOverlay::kTimerKey, 1);
    g.world.Run(60);
    ASSERT_TRUE(g.Shown("Canvas/PanelMenu/Timer"));
    char text[16];
    game::StageRecords::FormatTime(g.gc->StageFrames, text, sizeof text);
    EXPECT_EQ(g.Text("Canvas/PanelMenu/Timer/TxtTimerPlay"), text);
    g.world.settings().SetInt(game::ScoreOverlay::kTimerKey, 0);
    g.world.Step();
    EXPECT_FALSE(g.Shown("Canvas/PanelMenu/Timer"));
}

TEST(LeavePrompt, HomeOnThePausePanelAsksWithStayFocusedAndOnlyLeaveGoesHome)
{
    Player g;
    g.gc->StartRun(1);
    g.Seconds(3.5f);
    g.gc->btnPause();
    g.world.Step();
    auto home = [&g]
    {
        g.world.scene().Find("Canvas/PanelPause/BtnHomePause")->GetComponent<pf::UiButton>()->Press();
        g.world.Step();
    };
    // Escape, Return on the focused STAY and the gamepad's east button all stay.
    for (int how = 0; how < 3; ++how)
    {
        // The prompt is reopened on every round, so the focus must start on STAY each time and not
        // only the first.
        home();
        ASSERT_TRUE(g.Shown("Canvas/PanelLeave")) << how;
        EXPECT_EQ(g.Focused(), "BtnStayStage");
        EXPECT_EQ(g.Snap()["panels"].back(), "PanelLeave");
        if (how == 0)
        {
            g.Key(pf::Key::Escape);
        }
        else if (how == 1)
        {
            g.Key(pf::Key::Return);
        }
        else
        {
            g.world.input().Queue(
                {pf::InputEvent::Kind::PadDown, static_cast<std::uint8_t>(pf::PadButton::B), 0, {}});
            g.world.Step();
            g.world.input().Queue(
                {pf::InputEvent::Kind::PadUp, static_cast<std::uint8_t>(pf::PadButton::B), 0, {}});
            g.world.Step();
        }
        EXPECT_FALSE(g.Shown("Canvas/PanelLeave")) << how;
        EXPECT_EQ(std::string(game::FlowState(g.world)), "paused") << "still paused, the stage kept";
    }
    // The fourth opening takes the other way out: Right moves the focus from STAY to LEAVE, and
    // the same Return that stayed before now goes home.
    home();
    g.Key(pf::Key::Right);
    EXPECT_EQ(g.Focused(), "BtnLeaveStage");
    g.Key(pf::Key::Return);
    EXPECT_EQ(std::string(game::FlowState(g.world)), "home");
    EXPECT_FALSE(g.Shown("Canvas/PanelLeave"));
    EXPECT_FALSE(g.Shown("Canvas/PanelPause"));
}

// NORMAL uses the names without a suffix, so values saved under them, such as BestScore3, still
// count as NORMAL's; EASY and HARD add their own suffix.
TEST(StageRecords, EachDifficultyKeepsItsOwnRecordsAndRunAndNormalKeepsTheOldNames)
{
    struct Case
    {
        game::Difficulty difficulty;
        const char* time;
        const char* score;
        const char* run;
    };
    for (const Case c :
         {Case{game::Difficulty::Normal, "BestTime3", "BestScore3", "best-stage3.txt"},
          Case{game::Difficulty::Easy, "BestTime3Easy", "BestScore3Easy", "best-stage3-easy.txt"},
          Case{game::Difficulty::Hard, "BestTime3Hard", "BestScore3Hard", "best-stage3-hard.txt"}})
    {
        EXPECT_EQ(game::StageRecords::TimeKey(3, c.difficulty), c.time);
        EXPECT_EQ(game::StageRecords::ScoreKey(3, c.difficulty), c.score);
        EXPECT_EQ(game::BestRuns::FileName(3, c.difficulty), c.run);
    }

    // A win on HARD beats nothing of NORMAL's, and the stage select shows the records of the difficulty
    // being played.
    test::ShippedGame g;
    g.world.settings().SetInt(game::IGameController::kStageReachedKey, 3);
    g.world.settings().SetInt("BestScore3", 500); // as an older game wrote it
    // 900 would beat the stored 500 if the difficulties shared a record, so NORMAL still reading
    // 500 shows that the keys are separate.
    EXPECT_TRUE(game::StageRecords::Offer(g.world.settings(), 3, 4000, 900, game::Difficulty::Hard).score);
    EXPECT_EQ(game::StageRecords::BestScore(g.world.settings(), 3, game::Difficulty::Normal), 500);
    EXPECT_EQ(game::StageRecords::BestTime(g.world.settings(), 3, game::Difficulty::Normal),
              game::StageRecords::kNoTime);
    EXPECT_EQ(game::StageRecords::BestTime(g.world.settings(), 3, game::Difficulty::Easy),
              game::StageRecords::kNoTime);
    game::StageGrid* grid = game::StageGrid::Instance;
    ASSERT_NE(grid, nullptr);
    // HARD's 4000 frames are 66 seconds and 40 frames, shown as 1:06.66. NORMAL has a score but no
    // time, so the two texts are filled independently. Index 2 is stage 3's tile.
    for (const auto& [difficulty, best, time] : {std::tuple{game::Difficulty::Hard, "BEST 900", "1:06.66"},
                                                 std::tuple{game::Difficulty::Normal, "BEST 500", "-:--.--"},
                                                 std::tuple{game::Difficulty::Easy, "BEST 0", "-:--.--"}})
    {
        game::SetCurrentDifficulty(difficulty);
        grid->Open();
        g.world.Step();
        grid->Back();
        g.world.Step();
        EXPECT_EQ(grid->TileBests[2]->text(), best);
        EXPECT_EQ(grid->TileTimes[2]->text(), time);
    }
    // The current difficulty is set by a free function, outside the game object g, so it is put
    // back for tests that run later in the same process.
    game::SetCurrentDifficulty(game::Difficulty::Normal);
}
