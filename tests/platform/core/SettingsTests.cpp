#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace pf;

namespace
{

struct SettingsFixture : ::testing::Test
{
    std::string dir;
    std::vector<std::string> lines;

    void SetUp() override
    {
        dir = (std::filesystem::temp_directory_path() /
               ("ef-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        std::filesystem::remove_all(dir);
        SetLogSink([](const char* line, void* user)
                   { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                   &lines);
    }
    void TearDown() override
    {
        SetLogSink(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
    void WriteRaw(const std::string& text)
    {
        std::filesystem::create_directories(dir);
        std::ofstream(std::filesystem::path(dir) / Settings::kFileName, std::ios::binary) << text;
    }
};

// Waits (up to ten seconds, for a busy machine) until the writer has saved once more.
void WaitForSave(Settings& s, std::uint64_t before, bool pump)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running out of time is not reported here; callers compare the count afterwards. They must
    // read the old count before they set a value, or a quick save would be missed and the wait
    // would last the full ten seconds.
    while (s.saveCount() == before && std::chrono::steady_clock::now() < deadline)
    {
        if (pump)
        {
            s.Pump();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

TEST_F(SettingsFixture, ValuesSurviveAReopenAndMissingKeysGiveTheDefault)
{
    Settings s;
    s.Open(dir);
    EXPECT_TRUE(lines.empty()); // a first run is not an error
    EXPECT_EQ(s.GetInt("MaxScore", 0), 0);
    s.SetInt("MaxScore", 4200);
    s.SetInt("sound", 1);
    s.Sync();

    // The first store is still open, so what this one reads got to the disk through Sync and not
    // through the first one's end.
    Settings again;
    again.Open(dir);
    EXPECT_EQ(again.GetInt("MaxScore", 0), 4200);
    EXPECT_EQ(again.GetInt("sound", 0), 1);
    EXPECT_EQ(again.GetInt("TangMang", 7), 7);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsFixture, ACrashBetweenWritingAndRenamingKeepsTheOldValues)
{
    Settings s;
    s.Open(dir);
    s.SetInt("MaxScore", 100);
    s.SetInt("sound", 1);
    s.Sync();
    // The game died while writing the next values: the temporary file is cut off and was never renamed.
    std::ofstream(s.path() + ".tmp", std::ios::binary) << "# eightfronts settings 1\nMaxScore 99";

    Settings after;
    after.Open(dir);
    // The 99 in the temporary file is not picked up, and the leftover causes no log line.
    EXPECT_EQ(after.GetInt("MaxScore", 0), 100);
    EXPECT_EQ(after.GetInt("sound", 0), 1);
    EXPECT_TRUE(lines.empty());

    // The next write replaces the stale temporary file.
    after.SetInt("MaxScore", 150);
    after.Sync();
    Settings last;
    last.Open(dir);
    EXPECT_EQ(last.GetInt("MaxScore", 0), 150);
    EXPECT_FALSE(std::filesystem::exists(s.path() + ".tmp"));
}

TEST_F(SettingsFixture, BadFilesGiveTheDefaultsAndOneLineNamingTheFile)
{
    const char* cases[] = {
        "",                                                        // empty
        "# eightfronts settings 1\nMaxScore 12",                   // truncated before the end line
        "# eightfronts settings 1\nMaxScore 12\nsound 1\nend 1\n", // count does not match
        "# eightfronts settings 1\nMaxScore twelve\nend 1\n",      // garbled value
        "\x89PNG\r\n\x1a\n binary junk",                           // not a settings file at all
    };
    for (const char* text : cases)
    {
        lines.clear();
        WriteRaw(text);
        Settings s;
        s.Open(dir);
        EXPECT_EQ(s.GetInt("MaxScore", 0), 0) << text;
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find(Settings::kFileName), std::string::npos) << lines[0];
        // The store still works and repairs the file.
        s.SetInt("MaxScore", 5);
        s.Sync();
        Settings again;
        again.Open(dir);
        EXPECT_EQ(again.GetInt("MaxScore", 0), 5);
    }
}

// A pipe in the file's place is not waited on (nothing would ever write to it): one line, the defaults,
// and the first save puts a plain file there.
TEST_F(SettingsFixture, APipeInTheFilesPlaceGivesTheDefaultsWithoutWaiting)
{
    std::filesystem::create_directories(dir);
    const std::string path = (std::filesystem::path(dir) / Settings::kFileName).string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    Settings s;
    s.Open(dir);
    EXPECT_EQ(s.GetInt("MaxScore", 7), 7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path + ": is not a plain file"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("using the defaults"), std::string::npos) << lines[0];
    s.SetInt("MaxScore", 5);
    s.Sync();
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    Settings again;
    again.Open(dir);
    EXPECT_EQ(again.GetInt("MaxScore", 0), 5);
}

TEST_F(SettingsFixture, WriteTemporaryLeavesTheFileInPlaceUntouched)
{
    Settings s;
    s.Open(dir);
    s.SetInt("MaxScore", 1);
    s.Sync();
    Settings other;
    other.Open(dir);
    // This does the first half of a save and stops before the rename, which is why the temporary
    // file is still there afterwards.
    ASSERT_TRUE(other.WriteTemporary());
    EXPECT_TRUE(std::filesystem::exists(s.path() + ".tmp"));
    Settings reread;
    reread.Open(dir);
    EXPECT_EQ(reread.GetInt("MaxScore", 0), 1);
}

TEST_F(SettingsFixture, TheWriterSavesTheLatestValuesAndCoalescesABurstOfWrites)
{
    {
        Settings s;
        s.Open(dir);
        for (int score = 1; score <= 200; ++score)
        {
            s.SetInt("MaxScore", score); // a kill each: none of them waits for the disk
            s.Pump();
        }
        s.SetInt("TangMang", 2);
        s.Sync();
        EXPECT_GE(s.saveCount(), 1u);
        // Two hundred sets with fewer than two hundred saves means that several values went out in
        // one write.
        EXPECT_LT(s.saveCount(), 200u);
        Settings reread;
        reread.Open(dir);
        EXPECT_EQ(reread.GetInt("MaxScore", 0), 200);
        EXPECT_EQ(reread.GetInt("TangMang", 0), 2);

        // Without a sync the writer still saves on its own shortly after, and at once when flushed. The
        // count is read before each write: the writer may save before the test looks again.
        std::uint64_t before = s.saveCount();
        s.SetInt("MaxScore", 201);
        // Pump is called during this wait, as a running game would do. The wait after Flush goes
        // without it, so there the flush alone has to bring the save about.
        WaitForSave(s, before, true);
        EXPECT_GT(s.saveCount(), before);
        before = s.saveCount();
        s.SetInt("MaxScore", 202);
        s.Flush();
        WaitForSave(s, before, false);
        EXPECT_GT(s.saveCount(), before);
        s.SetInt("MaxScore", 203); // the store's end saves what is left
    }
    Settings last;
    last.Open(dir);
    EXPECT_EQ(last.GetInt("MaxScore", 0), 203);
    EXPECT_FALSE(std::filesystem::exists(last.path() + ".tmp"));
}

TEST_F(SettingsFixture, AStoreInMemoryWritesNothing)
{
    Settings s;
    s.Open("");
    s.SetInt("MaxScore", 7);
    s.Sync();
    EXPECT_EQ(s.GetInt("MaxScore", 0), 7);
    // With no folder to write to, Sync completes without counting a save.
    EXPECT_EQ(s.saveCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir));
    // Reopening a store on a folder saves what was in it before and starts over.
    s.Open(dir);
    // The 7 set in memory is not carried over into the folder's values.
    EXPECT_EQ(s.GetInt("MaxScore", 0), 0);
    s.Open("");
    // Nothing was set while the store was on the folder, so leaving it creates no file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / Settings::kFileName));
}

TEST_F(SettingsFixture, AValueOutOfItsRangeGivesTheDefaultAndOneLineNamingTheFile)
{
    // The end line matches the two values, so the file itself is well formed and just the range
    // check can object to the 250.
    WriteRaw("# eightfronts settings 1\nmusicVolume 250\nscaling 1\nend 2\n");
    Settings s;
    s.Open(dir);
    // The last two arguments are the limits, and both belong to the range: 1 passes for 0 to 1.
    EXPECT_EQ(s.GetIntInRange("scaling", 0, 0, 1), 1);
    EXPECT_EQ(s.GetIntInRange("musicVolume", 100, 0, 100), 100);
    EXPECT_EQ(s.GetIntInRange("musicVolume", 100, 0, 100), 100);
    ASSERT_EQ(lines.size(), 1u) << "one line, however often the value is read";
    EXPECT_NE(lines[0].find(s.path()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("musicVolume is 250, not from 0 to 100"), std::string::npos) << lines[0];
    // A new value within the range takes the place of the refused one.
    s.SetInt("musicVolume", 40);
    EXPECT_EQ(s.GetIntInRange("musicVolume", 100, 0, 100), 40);
}

TEST_F(SettingsFixture, TheFileExplainsItsKeysAndOlderFilesWithoutNotesReadTheSame)
{
    WriteRaw("# eightfronts settings 1\nMaxScore 1800\nsound 1\nend 2\n"); // as older builds wrote it
    {
        Settings s;
        // Notes are given before the file is opened and still appear in the next save.
        s.SetNote("sound", "sound 0: music and effects play; sound 1: muted");
        s.SetNote("bad", "two\nlines"); // not a note a line can hold: ignored
        s.Open(dir);
        EXPECT_EQ(s.GetInt("MaxScore", 0), 1800);
        EXPECT_EQ(s.GetInt("sound", 0), 1);
        // This change makes the store save when the block ends, and that save rewrites the old
        // file with the note in it. The key works although its note was refused.
        s.SetInt("bad", 3);
    }
    std::ifstream in(std::filesystem::path(dir) / Settings::kFileName);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new key stands between the two old ones, capitals sorting before small letters. The end
    // line counts values, not notes: three here.
    EXPECT_EQ(text, "# eightfronts settings 1\nMaxScore 1800\nbad 3\n"
                    "# sound 0: music and effects play; sound 1: muted\nsound 1\nend 3\n");
    Settings again;
    again.Open(dir);
    EXPECT_EQ(again.GetInt("sound", 0), 1);
    EXPECT_EQ(again.GetInt("bad", 0), 3);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SettingsFixture, ANotedKeyStaysAbsentUntilItIsSetThenSavesLikeAnyOther)
{
    {
        Settings s;
        s.Open(dir);
        s.SetNote("MaxScore", "MaxScore: the high score");
        s.SetNote("TangMang", "TangMang: points toward the next extra life");
        EXPECT_FALSE(s.HasKey("MaxScore"));
        // A note gives the key no value, so the caller's default still applies.
        EXPECT_EQ(s.GetInt("MaxScore", 7), 7);
        s.SetInt("MaxScore", 300);
        s.SetInt("MaxScore", 400);
        EXPECT_EQ(s.GetInt("MaxScore", 0), 400);
        // Deleting takes the value but leaves the note, which is written again with the 500 set
        // below.
        s.DeleteKey("MaxScore");
        EXPECT_FALSE(s.HasKey("MaxScore"));
        s.SetInt("MaxScore", 500);
    }
    std::ifstream in(std::filesystem::path(dir) / Settings::kFileName);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // TangMang has a note but no value, so neither is written and the count is 1.
    EXPECT_EQ(text, "# eightfronts settings 1\n# MaxScore: the high score\nMaxScore 500\nend 1\n");
}
