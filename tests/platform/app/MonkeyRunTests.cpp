#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/input/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace pf;

namespace
{

ParseOutcome Parse(std::vector<const char*> args, AppOptions& options, std::string& error)
{
    args.insert(args.begin(), "eightfronts");
    return ParseAppOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), "t", options,
                           error);
}

// A check that breaks at a given frame, and remembers what the world's random numbers were there.
struct BreakingCheck
{
    std::uint64_t breakAt = 0;
    std::vector<std::uint32_t> draws;
    AppHooks Hooks()
    {
        AppHooks hooks;
        hooks.check = [this](World& world, std::uint64_t frame, std::string& what)
        {
            draws.push_back(world.random().NextU32());
            what = "a rule broke";
            return frame != breakAt;
        };
        return hooks;
    }
};

} // namespace

TEST(MonkeyRun, TheCommandLineTakesASeedAndNoReplayBeside)
{
    AppOptions options;
    std::string error;
    EXPECT_EQ(Parse({"--headless", "--monkey", "42", "--frames", "60"}, options, error), ParseOutcome::Run);
    EXPECT_TRUE(options.monkey);
    EXPECT_EQ(options.monkeySeed, 42u);
    EXPECT_FALSE(options.seedGiven);

    for (std::vector<const char*> bad :
         {std::vector<const char*>{"--monkey"}, {"--monkey", "x1"}, {"--monkey", "1", "--replay", "run.txt"}})
    {
        AppOptions o;
        EXPECT_EQ(Parse(bad, o, error), ParseOutcome::Error) << bad.back();
        EXPECT_NE(error.find("--monkey"), std::string::npos) << error;
    }
}

// A broken rule stops the monkey at that frame with exit status 3 and one line naming the seed and the
// frame; its recording ends there and, replayed, breaks at the same frame of the same game.
TEST(MonkeyRun, ABrokenRuleStopsTheRunAndItsRecordingReplaysIt)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ef_monkey_run";
    std::filesystem::create_directories(dir);
    const std::string recording = (dir / "run.txt").string();

    AppOptions options;
    options.headless = true;
    options.monkey = true;
    options.monkeySeed = 77;
    options.frames = 1000;
    options.recordPath = recording;
    BreakingCheck first;
    first.breakAt = 400;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp(options, first.Hooks()), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "eightfronts: monkey 77 broke at frame 400: a rule broke\n");
    EXPECT_EQ(first.draws.size(), 401u);

    Recording saved;
    std::string error;
    ASSERT_TRUE(LoadRecording(recording, saved, error)) << error;
    EXPECT_EQ(saved.seed, 77u); // the monkey's seed is the game's too
    EXPECT_EQ(saved.endFrame, 401u);
    EXPECT_GT(saved.events.size(), 10u);

    AppOptions replay;
    replay.headless = true;
    replay.replayPath = recording;
    BreakingCheck second;
    second.breakAt = 400;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp(replay, second.Hooks()), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "eightfronts: replay " + recording + " broke at frame 400: a rule broke\n");
    EXPECT_EQ(second.draws, first.draws);
    std::filesystem::remove_all(dir);
}

// Random play presses QUIT like any other button: the run still plays every frame it was asked for.
TEST(MonkeyRun, AQuitDuringRandomPlayDoesNotEndTheRun)
{
    AppOptions options;
    options.headless = true;
    options.monkey = true;
    options.monkeySeed = 5;
    options.frames = 300;
    std::uint64_t frames = 0;
    AppHooks hooks;
    hooks.check = [&frames](World& world, std::uint64_t frame, std::string&)
    {
        frames = frame + 1;
        if (frame == 100)
        {
            world.RequestQuit();
        }
        return true;
    };
    EXPECT_EQ(RunApp(options, hooks), 0);
    EXPECT_EQ(frames, 300u);
}
