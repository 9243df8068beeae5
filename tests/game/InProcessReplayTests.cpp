// A replay played in-process (test::InProcessReplay, what the benchmarks and the allocation tests play)
// ends in the same state as `eightfronts --headless --replay FILE`: same score, lives, stage, panels and
// ad, whatever settings lines the recording carries.
#include "InProcessReplay.h"

#include "game/Snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{

// The game's own snapshot line after the given frame of the replay, as the process prints it.
std::string ProcessSnapshot(const std::string& script, std::uint64_t frame)
{
    const std::string command = std::string(EF_EXECUTABLE) + " --headless --assets " + EF_ASSETS_DIR +
                                " --replay " + script + " --snapshot-at " + std::to_string(frame) +
                                " 2>/dev/null";
    std::FILE* out = popen(command.c_str(), "r");
    if (out == nullptr)
    {
        return "";
    }
    std::string line;
    std::string snapshot;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr)
    {
        line += buffer;
        if (line.back() != '\n')
        {
            continue;
        }
        line.pop_back();
        if (line.rfind("{\"frame\":", 0) == 0)
        {
            snapshot = line;
        }
        line.clear();
    }
    pclose(out);
    return snapshot;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(InProcessReplay, EndsWhereTheHeadlessGameEnds)
{
    const std::string replays = std::string(EF_SOURCE_DIR) + "/tests/replays/";
    // The stage-1 loss with its left and right keys swapped: a "key-ACTION" line.
    const std::string swapped = (std::filesystem::temp_directory_path() /
                                 ("ef-inprocess-swapped-" + std::to_string(::getpid()) + ".txt"))
                                    .string();
    {
        std::string text = ReadFile(replays + "stage1-lose.txt");
        const std::size_t at = text.find("ads fill\n");
        ASSERT_NE(at, std::string::npos);
        text.insert(at, "key-right Left\n");
        std::ofstream(swapped) << text;
    }
    struct Case
    {
        std::string script;
        const char* shows;
    };
    const Case cases[] = {
        {replays + "stage1-lose.txt", "\"ad\":\"interstitial\""}, // "ads fill": the loss panel's ad
        {swapped, "\"state\":\"playing\""},                       // walked away from the pits
        {replays + "stage2-lose.txt", "\"level\":2"},             // "level 2"
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        test::InProcessReplay replay;
        replay.checkRules = true;
        std::string error;
        ASSERT_TRUE(replay.Open(c.script, "", error)) << error;
        ASSERT_TRUE(replay.Build(EF_ASSETS_DIR, error)) << error;
        while (replay.Step())
        {
        }
        ASSERT_EQ(replay.broken(), "");
        ASSERT_EQ(replay.frame(), replay.endFrame());
        const std::uint64_t last = replay.endFrame() - 1;
        const std::string inProcess = game::Snapshot(replay.world(), last);
        EXPECT_NE(inProcess.find(c.shows), std::string::npos) << inProcess;
        EXPECT_EQ(inProcess, ProcessSnapshot(c.script, last));
    }
    std::filesystem::remove(swapped);
}

TEST(InProcessReplay, RefusesASettingTheGameDoesNotKnow)
{
    const std::string script =
        (std::filesystem::temp_directory_path() / ("ef-inprocess-bad-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::ofstream(script) << "# eightfronts input 1\nseed 1\nads sometimes\n10 end\n";
    test::InProcessReplay replay;
    std::string error;
    EXPECT_FALSE(replay.Open(script, "", error));
    EXPECT_NE(error.find("\"ads sometimes\" is not a value the game knows"), std::string::npos) << error;
    std::filesystem::remove(script);
}

} // namespace
