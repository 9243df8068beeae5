#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "platform/core/InputText.h"
#include "platform/input/InputRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace pf;
namespace fs = std::filesystem;

TEST(InputText, QuoteKeepsWhatItReadShortAndPrintable)
{
    struct Case
    {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"Retrun", "\"Retrun\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("tab\there\nnul\0bell\x07", 18), "\"tab\\there\\nnul\\x00bell\\x07\""},
        {"\x1b[2Jclear", "\"\\x1b[2Jclear\""},
        {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
        {std::string(100, 'a'), "\"" + std::string(80, 'a') + "...\" (100 bytes)"},
        // An escape is never cut in half.
        {std::string(79, 'a') + "\n", "\"" + std::string(79, 'a') + "...\" (80 bytes)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Quote(c.text), c.quoted);
    }
    EXPECT_EQ(Excerpt("C:\\line\nbreak"), "C:\\line\\nbreak");
}

TEST(InputText, ReadWholeFileRefusesFoldersPipesDevicesAndFilesPastTheLimit)
{
    fs::path dir = fs::temp_directory_path() / "ef-inputtext-read";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "big") << std::string(2000, 'x');
    std::ofstream(dir / "small") << "hello";
    std::string out;
    std::string error;

    EXPECT_EQ(ReadWholeFile((dir / "small").string(), 1000, out, error), ReadResult::Ok);
    EXPECT_EQ(out, "hello");
    EXPECT_EQ(ReadWholeFile((dir / "none").string(), 1000, out, error), ReadResult::Missing);
    EXPECT_EQ(ReadWholeFile((dir / "folder").string(), 1000, out, error), ReadResult::Failed);
    EXPECT_EQ(error, "is a folder, not a file");
    EXPECT_EQ(ReadWholeFile((dir / "big").string(), 1000, out, error), ReadResult::Failed);
    EXPECT_EQ(error, "is 2000 bytes, larger than the 1000 bytes allowed");
    EXPECT_TRUE(out.empty());
    // A file whose size is not known before it is read (Linux says 0 for these) is read whole, and held
    // to the limit as it is read.
    EXPECT_EQ(ReadWholeFile("/proc/self/maps", 1u << 24, out, error), ReadResult::Ok);
    EXPECT_GT(out.size(), 1000u);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(ReadWholeFile("/proc/self/maps", 100, out, error), ReadResult::Failed);
    EXPECT_EQ(error, "is larger than the 100 bytes allowed");
    EXPECT_TRUE(out.empty());
    // A pipe (no writer will ever come) and a device are refused at once, not waited on or read forever.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    for (const std::string& path : {(dir / "pipe").string(), std::string("/dev/zero")})
    {
        EXPECT_EQ(ReadWholeFile(path, 1000, out, error), ReadResult::Failed) << path;
        EXPECT_EQ(error, "is not a plain file (a pipe, a device or a socket)") << path;
    }
    fs::remove_all(dir);
}

// A recording is read a line at a time: a line of megabytes is refused at its first kilobyte, and what the
// error line repeats of a bad name is a short excerpt.
TEST(InputText, ARecordingsErrorLinesStayShort)
{
    fs::path path = fs::temp_directory_path() / "ef-inputtext-replay.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << kRecordingHeader << "\nseed 1\n10 down " << std::string(8 << 20, 'K') << "\n20 end\n";
    }
    Recording r;
    std::string error;
    EXPECT_FALSE(LoadRecording(path.string(), r, error));
    EXPECT_EQ(error, path.string() + ":3: the line is longer than 1024 characters");

    std::string text = std::string(kRecordingHeader) + "\n10 down " + std::string(900, 'K') + "\x1b\n";
    EXPECT_FALSE(ParseRecording(std::string_view(text), "r.txt", r, error));
    EXPECT_EQ(error, "r.txt:2: \"" + std::string(80, 'K') + "...\" (901 bytes) is not a key the game knows");
    fs::remove(path);
}

// nlohmann's message repeats the whole token it was reading: a string that never ends is the rest of
// the file. The line keeps its start.
TEST(InputText, AJsonSyntaxErrorQuotesAShortExcerpt)
{
    fs::path dir = fs::temp_directory_path() / "ef-inputtext-json";
    fs::remove_all(dir);
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "sounds");
    std::ofstream(dir / "templates" / "Long.json") << "{\"name\": \"" << std::string(28000, 'x') << "\n}";
    Registry registry;
    RegisterEngineComponents(registry);
    Content content(registry);
    EXPECT_FALSE(content.LoadTemplates(dir.string()));
    ASSERT_EQ(content.ErrorLines().size(), 1u);
    const std::string line = content.ErrorLines()[0];
    EXPECT_LE(line.size(), ContentError::kMaxLine) << line;
    EXPECT_EQ(
        line.rfind("templates/Long.json: malformed JSON: parse error at line 2, column 0: invalid string: ",
                   0),
        0u)
        << line;
    fs::remove_all(dir);
}

// A file names others (the scene its maps, a map its tilesets and templates): a name of any length makes
// a short line.
TEST(InputText, AMissingFileWithALongNameGivesAShortLine)
{
    fs::path dir = fs::temp_directory_path() / "ef-inputtext-names";
    fs::remove_all(dir);
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "sounds");
    std::ofstream(dir / "scene.json") << "{\"stages\": [\"" << std::string(3000, 'm') << ".tmj\"]}";
    Registry registry;
    RegisterEngineComponents(registry);
    Content content(registry);
    EXPECT_FALSE(content.Load(dir.string()));
    ASSERT_EQ(content.ErrorLines().size(), 1u);
    const std::string line = content.ErrorLines()[0];
    EXPECT_LE(line.size(), ContentError::kMaxLine) << line;
    EXPECT_EQ(line.rfind("stages/mmmm", 0), 0u) << line;
    EXPECT_NE(line.find(": file not found ("), std::string::npos) << line;
    fs::remove_all(dir);
}
