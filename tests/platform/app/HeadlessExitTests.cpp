#include "platform/app/App.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace pf;

// A finished headless run that leaves its memory to the system ends the process from RunApp with the
// run's exit status, and only after the settings changed in its last step are on disk and its recording
// is closed: the quick way out loses nothing the full teardown would have kept.
TEST(HeadlessExit, AQuickExitKeepsTheStatusTheLastSettingsAndTheRecording)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ef_headless_exit";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string recording = (dir / "run.txt").string();

    auto run = [&]
    {
        AppOptions options;
        options.headless = true;
        options.monkey = true;
        options.monkeySeed = 9;
        options.frames = 120;
        options.settingsDir = dir.string();
        options.recordPath = recording;
        options.quickExit = true;
        AppHooks hooks;
        hooks.check = [](World& world, std::uint64_t frame, std::string& what)
        {
            world.settings().SetInt("LastFrame", static_cast<int>(frame)); // no flush: only the exit saves it
            what = "the last frame";
            return frame != 59;
        };
        std::exit(RunApp(options, hooks) + 100); // not reached: RunApp ends the process itself
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(3), "broke at frame 59");

    std::ifstream file(dir / Settings::kFileName);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("LastFrame 59"), std::string::npos) << text.str();
    Recording saved;
    std::string error;
    ASSERT_TRUE(LoadRecording(recording, saved, error)) << error;
    EXPECT_EQ(saved.endFrame, 60u);
    std::filesystem::remove_all(dir);
}
