#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace pf;
namespace fs = std::filesystem;

namespace
{

// A settings folder of the test's own, and every log line said while it runs.
struct SettingsFaultFixture : ::testing::Test
{
    std::string dir;
    std::vector<std::string> lines;

    void SetUp() override
    {
        dir = (fs::temp_directory_path() /
               ("ef-settings-fault-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        fs::remove_all(dir);
        SetLogSink([](const char* line, void* user)
                   { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                   &lines);
    }
    void TearDown() override
    {
        SetLogSink(nullptr, nullptr);
        fs::remove_all(dir);
    }
    // Three writes that each reach the disk, as a game saving its high score three times would.
    static void WriteThreeTimes(Settings& s)
    {
        for (int score : {100, 200, 300})
        {
            s.SetInt("MaxScore", score);
            s.Sync();
        }
    }
};

} // namespace

// Whatever stands in the way of the file, the player hears of it once and the game plays on with its
// values in memory; nothing half-written is left beside it.
TEST_F(SettingsFaultFixture, AnUnusableFolderOrFileIsSaidOnceAndTheValuesStayInMemory)
{
    struct Case
    {
        const char* what;
        const char* said; // part of the one line
        void (*make)(const std::string& dir);
    };
    const Case cases[] = {
        {"a file where the folder should be", "cannot make the settings folder",
         [](const std::string& d) { std::ofstream(d) << "not a folder"; }},
        {"settings.txt is a folder", "settings.txt: is a folder, not a file",
         [](const std::string& d) { fs::create_directories(fs::path(d) / Settings::kFileName / "inside"); }},
    };
    for (const Case& c : cases)
    {
        fs::remove_all(dir);
        lines.clear();
        c.make(dir);
        {
            Settings s;
            s.Open(dir);
            WriteThreeTimes(s);
            EXPECT_EQ(s.GetInt("MaxScore", 0), 300) << c.what;
        }
        ASSERT_EQ(lines.size(), 1u) << c.what << ": " << (lines.empty() ? "" : lines[1]);
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(fs::path(dir) / "settings.txt.tmp")) << c.what;
    }
}

// A full disk: the write of the temporary file fails part-way (the file-size limit stands in for the
// disk running out). One line, the old file untouched, no partial temporary file; once writes succeed
// again the store saves as before.
TEST_F(SettingsFaultFixture, AFullDiskIsSaidOnceAndLeavesTheOldFileAndNoTemporaryFile)
{
    {
        Settings s;
        s.Open(dir);
        s.SetInt("MaxScore", 50);
        s.Sync();
    }
    ASSERT_TRUE(lines.empty());

    Settings s;
    s.Open(dir);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 16; // the header alone is longer
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    WriteThreeTimes(s);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(s.path() + ".tmp"));
    EXPECT_EQ(s.GetInt("MaxScore", 0), 300);
    {
        Settings before;
        before.Open(dir);
        EXPECT_EQ(before.GetInt("MaxScore", 0), 50);
    }

    s.SetInt("MaxScore", 400);
    s.Sync();
    {
        Settings after;
        after.Open(dir);
        EXPECT_EQ(after.GetInt("MaxScore", 0), 400);
    }
    EXPECT_EQ(lines.size(), 1u);
}

// A file far larger than any settings file is not read whole: the defaults, one line, and the next save
// replaces it.
TEST_F(SettingsFaultFixture, AHugeFileIsRefusedBeforeItIsReadAndThenReplaced)
{
    fs::create_directories(dir);
    {
        std::ofstream out(fs::path(dir) / Settings::kFileName, std::ios::binary);
        out << "# eightfronts settings 1\n" << std::string(4 << 20, '9');
    }
    Settings s;
    s.Open(dir);
    EXPECT_EQ(s.GetInt("MaxScore", 7), 7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("larger than the 65536 bytes allowed; using the defaults"), std::string::npos)
        << lines[0];
    s.SetInt("MaxScore", 10);
    s.Sync();
    EXPECT_LT(fs::file_size(s.path()), 100u);
    EXPECT_EQ(lines.size(), 1u);
}
