// The stage select's WATCH and EXPORT, and runs dropped on the window: what is played, what is refused
// (with one line, changing nothing), on the shipped game with a settings folder of its own.
#include "ShippedGame.h"

#include "game/BestRuns.h"
#include "game/StageGrid.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// The shipped game with its settings in a folder of the test's own, standing on the stage select
// with stage 1 picked. KeepOne writes the run that WATCH and EXPORT look for, and Status reads the
// one line the panel answers with.
struct Kept : test::ShippedGame
{
    std::filesystem::path dir;

    Kept()
    {
        // The test's name keeps the tests out of each other's folders. The folder is emptied
        // first, since files left by a run that broke off would upset the check that no run is
        // kept yet.
        dir = std::filesystem::temp_directory_path() /
              ("ef-runs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        world.settings().Open(dir.string());
        // With stage 2 reached, the stage select opens on 2 and one Left moves the pick to 1. The
        // setting is stored before btnHome, so that the home screen is shown with it.
        world.settings().SetInt(game::IGameController::kStageReachedKey, 2);
        gc->btnHome();
        world.Step();
        Press("Canvas/PanelHome/BtnPickStage");
        Key(pf::Key::Left); // stage 1
    }
    ~Kept() { std::filesystem::remove_all(dir); }

    void Key(pf::Key key)
    {
        world.input().Queue({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
        world.input().Queue({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
    }
    void Press(const char* path)
    {
        world.scene().Find(path)->GetComponent<pf::UiButton>()->Press();
        world.Step();
    }
    std::string Status()
    {
        return world.scene().Find("Canvas/PanelStages/TxtStatus")->GetComponent<pf::UiText>()->text();
    }
    static std::string Read(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A small kept run of stage 1, as a won game writes it.
    std::string KeepOne()
    {
        // Only the Right key is added to the tape, at 200 and 300. The text expected in the first
        // test also has Return down at 10 and up at 11, from the start at frame 10, and the 400
        // given to Compose becomes an end at 550.
        pf::InputTape tape;
        tape.Enable();
        tape.Mark(10);
        tape.Add(200, {pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(pf::Key::Right), 0, {}});
        tape.Add(300, {pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(pf::Key::Right), 0, {}});
        game::BestRuns::Start start;
        start.seed = 1;
        start.frame = 10;
        const std::string text = game::BestRuns::Compose(start, tape, 400, world.bindings());
        std::ofstream(game::BestRuns::PathOf(world.settings(), 1), std::ios::binary) << text;
        return text;
    }
};

} // namespace

TEST(BestRuns, WatchPlaysTheKeptRunOfThePickedStageAndRefusesOneOfOtherContent)
{
    Kept g;
    ASSERT_EQ(game::StageGrid::Instance->selected(), 1);
    g.Press("Canvas/PanelStages/BtnWatch");
    EXPECT_EQ(g.Status(), "NO RUN OF STAGE 1 IS KEPT YET");
    EXPECT_EQ(g.world.TakeWatchRequest(), "");

    const std::string text = g.KeepOne();
    EXPECT_NE(text.find("\ncontent " + game::BestRuns::ContentVersion() + "\n"), std::string::npos);
    EXPECT_NE(text.find("\n10 down Return\n11 up Return\n200 down Right\n300 up Right\n550 end\n"),
              std::string::npos)
        << text;
    g.Press("Canvas/PanelStages/BtnWatch");
    EXPECT_EQ(g.world.TakeWatchRequest(), game::BestRuns::PathOf(g.world.settings(), 1));

    std::string other = text;
    // Skips the 8 characters of "content " and overwrites the 16 after them, so the run differs
    // from a good one in its content version alone.
    other.replace(other.find("content ") + 8, 16, "0123456789abcdef");
    std::ofstream(game::BestRuns::PathOf(g.world.settings(), 1), std::ios::binary) << other;
    g.Press("Canvas/PanelStages/BtnWatch");
    EXPECT_EQ(g.Status(), game::BestRuns::kOtherStages);
    // The earlier request was handed over by the take above, so an empty answer here means that
    // the refused press asked for nothing.
    EXPECT_EQ(g.world.TakeWatchRequest(), "");
}

TEST(BestRuns, ExportWritesTheRunUnderItsNameAndADroppedFileIsWatchedOrRefusedInOneLine)
{
    Kept g;
    const std::string text = g.KeepOne();
    const std::string home = (g.dir / "home").string();
    std::filesystem::create_directories(home);
    const char* was = std::getenv("HOME");
    // Copied at once, because setenv may invalidate what getenv returned. HOME points into the
    // test's folder only for the press, which keeps the exported file out of the real home folder.
    const std::string oldHome = was != nullptr ? was : "";
    ::setenv("HOME", home.c_str(), 1);
    g.Press("Canvas/PanelStages/BtnExport");
    ::setenv("HOME", oldHome.c_str(), 1);
    const std::filesystem::path exported = std::filesystem::path(home) / "eightfronts-stage1-best.txt";
    EXPECT_EQ(Kept::Read(exported), text);
    EXPECT_EQ(g.Status(), "SAVED TO " + exported.string());

    // Files that are no run of this game: one line each, nothing played, the kept run untouched.
    const std::filesystem::path bad = g.dir / "bad.txt";
    struct Case
    {
        std::string contents;
        const char* line;
    };
    // The second case has a header, a seed and keys but no content line. The third is 600 * 1024 =
    // 614400 bytes and is answered like the missing file below, not like one with the wrong
    // contents.
    for (const Case& c : {Case{"hello\n", "this file is not a run of this game"},
                          Case{"# eightfronts input 1\nseed 1\n10 down Return\n20 end\n",
                               "this file is not a run of this game"},
                          Case{std::string(600 * 1024, 'x'), "this file cannot be read"}})
    {
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.contents;
        g.world.DropFile(bad.string());
        g.world.Step();
        EXPECT_EQ(g.Status(), c.line);
        EXPECT_EQ(g.world.TakeWatchRequest(), "");
    }
    g.world.DropFile((g.dir / "missing.txt").string());
    g.world.Step();
    EXPECT_EQ(g.Status(), "this file cannot be read");
    EXPECT_EQ(Kept::Read(game::BestRuns::PathOf(g.world.settings(), 1)), text);

    // A good one is watched; during a stage a dropped run waits for nobody.
    g.world.DropFile(exported.string());
    g.world.Step();
    EXPECT_EQ(g.world.TakeWatchRequest(), exported.string());
    g.gc->StartRun(1);
    g.Seconds(3.5f);
    g.world.DropFile(exported.string());
    g.world.Step();
    EXPECT_EQ(g.world.TakeWatchRequest(), "");
    // The step took the dropped path and let it go, so the run does not start playing once the
    // stage is over.
    EXPECT_EQ(std::string(g.world.TakeDroppedFile()), "");
}

TEST(BestRuns, TheGameBuiltAgainAfterAWatchedRunOpensOnTheStageSelectAtTheStageWatched)
{
    // Not Kept, whose constructor opens the stage select by itself: here the first steps have to
    // do it.
    test::ShippedGame g;
    g.world.settings().SetInt(game::IGameController::kStageReachedKey, 3);
    g.world.watching().returned = true; // as the window builds the game after a kept run ends
    // Static, so it carries the stage from the game that was watching to the one built next. It
    // differs from the furthest stage, 3, so a pick of 2 can only come from here.
    game::StageGrid::Watched = 2;
    g.world.Step();
    g.world.Step();
    pf::GameObject* stages = g.world.scene().Find("Canvas/PanelStages");
    ASSERT_TRUE(stages->activeInHierarchy());
    EXPECT_EQ(stages->GetComponent<game::StageGrid>()->selected(), 2);
    EXPECT_EQ(g.world.ui().focusedButton()->gameObject()->name(), "Stage2");
    // Opened again later, it begins on the furthest stage as ever.
    stages->GetComponent<game::StageGrid>()->Back();
    g.world.Step();
    stages->GetComponent<game::StageGrid>()->Open();
    g.world.Step();
    EXPECT_EQ(stages->GetComponent<game::StageGrid>()->selected(), 3);
}
