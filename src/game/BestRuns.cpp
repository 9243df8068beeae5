/*
 * Builds, names and checks the recordings kept as best runs. Compose turns a start description,
 * the input tape and the key bindings into recording text stamped with ContentVersion, a hash over
 * the game version and asset files. Check parses such text, finds its stage and compares that
 * stamp with the present one, so a run made with different content is refused. PathOf and Read
 * deal with where the text lies on disk. AssetsDir and Ads need their values before the first call
 * that uses them.
 */
#include "game/BestRuns.h"

#include "game/GameInfo.h"
#include "game/StageTable.h"
#include "platform/core/InputText.h"
#include "platform/core/Settings.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputTape.h"
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace game
{

std::string BestRuns::AssetsDir = "assets";
std::string BestRuns::Ads = "fail";

namespace
{
constexpr std::size_t kMaxRunBytes = 512 * 1024;
constexpr std::uint64_t kAfterWin = 150; // the win panel shows for a moment before the run ends

// FNV-1a: each byte is xored in before the multiplication. The state is passed by reference, so
// successive calls continue one stream. The cast to unsigned char matters: a negative char would
// be sign-extended and alter the upper bits too.
void Hash(std::uint64_t& h, const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ULL;
    }
}
} // namespace

std::string BestRuns::FileName(int stage, Difficulty difficulty)
{
    // The difficulty's name becomes part of the file name, so renaming a row in the table leaves
    // its earlier runs unfound.
    const std::string suffix =
        difficulty == Difficulty::Normal ? "" : std::string("-") + DifficultyRow(difficulty).name;
    return "best-stage" + std::to_string(stage) + suffix + ".txt";
}

std::string BestRuns::PathOf(const pf::Settings& settings, int stage, Difficulty difficulty)
{
    // An unknown stage also gives an empty path, so callers have to test for that before opening
    // anything.
    if (settings.path().empty() || FindStage(stage) == nullptr)
    {
        return {};
    }
    return (std::filesystem::path(settings.path()).parent_path() / FileName(stage, difficulty)).string();
}

const std::string& BestRuns::ContentVersion()
{
    static std::string version;
    static std::string madeFrom;
    // The result is kept for as long as AssetsDir stays the same, so assets edited while the game
    // runs do not change the version.
    if (!version.empty() && madeFrom == AssetsDir)
    {
        return version;
    }
    // Everything that decides how a stage plays: the scene, the maps, the templates, and the game's version.
    std::vector<std::filesystem::path> files = {std::filesystem::path(AssetsDir) / "scene.json"};
    for (const char* folder : {"stages", "templates"})
    {
        std::error_code ec;
        // The error_code forms do not throw for a missing or unreadable folder; the walk simply
        // ends and adds no more files.
        for (auto it =
                 std::filesystem::recursive_directory_iterator(std::filesystem::path(AssetsDir) / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        {
            if (it->is_regular_file(ec))
            {
                files.push_back(it->path());
            }
        }
    }
    // Directory order is unspecified and differs between systems; without the sort the same assets
    // could hash differently.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ULL;
    Hash(h, kGameVersion, std::char_traits<char>::length(kGameVersion));
    std::vector<char> buffer(1 << 16);
    for (const std::filesystem::path& f : files)
    {
        // The name is taken relative to the assets folder with forward slashes, so neither the
        // install location nor the platform's separator affects the hash.
        const std::string name = std::filesystem::relative(f, AssetsDir).generic_string();
        // The extra byte is the string's terminating zero, which keeps a file's name apart from
        // the contents that follow.
        Hash(h, name.data(), name.size() + 1);
        std::ifstream in(f, std::ios::binary);
        while (in)
        {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read is usually short, and gcount limits the hash to the bytes really read
            // instead of stale buffer contents.
            Hash(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    version = text;
    madeFrom = AssetsDir;
    return version;
}

std::string BestRuns::Compose(const Start& start, const pf::InputTape& tape, std::uint64_t winFrame,
                              const pf::KeyBindings& bindings)
{
    pf::Recording r;
    r.hasSeed = true;
    r.seed = start.seed;
    // "fail" is the default answer, so only a different one needs a line.
    if (Ads != "fail")
    {
        r.settings.emplace_back("ads", Ads);
    }
    // Stage 1 is left implicit; Check starts from stage 1 for the same reason, and the two must
    // agree.
    if (start.stage != 1)
    {
        r.settings.emplace_back("level", std::to_string(start.stage));
    }
    for (const auto& line : start.settings)
    {
        r.settings.push_back(line);
    }
    r.settings.emplace_back("content", ContentVersion());
    for (const auto& line : bindings.RecordingLines())
    {
        r.settings.push_back(line);
    }
    // START on the home screen where the player pressed what began the stage, then the player's input.
    pf::InputEvent down;
    down.kind = pf::InputEvent::Kind::KeyDown;
    down.code = static_cast<std::uint8_t>(pf::Key::Return);
    pf::InputEvent up = down;
    up.kind = pf::InputEvent::Kind::KeyUp;
    // At the very frame it was pressed: the game before it (the home screen's moments) plays the same.
    r.events.push_back({start.frame, down});
    r.events.push_back({start.frame + 1, up});
    for (const pf::RecordedEvent& e : tape.events())
    {
        // The release of Return is already added above, so a matching one on that frame of the
        // tape would be a duplicate. With a start at frame 100 and a win at 5000, the tape gives
        // events from 101 to 5000 and the recording ends at 5150.
        const bool sameUp = e.frame == start.frame + 1 && e.event.kind == up.kind && e.event.code == up.code;
        if (e.frame > start.frame && e.frame <= winFrame && !sameUp)
        {
            r.events.push_back(e);
        }
    }
    // Stability keeps events of one frame in the order they were added, so a press and release
    // within the same frame are not swapped, and the Return release precedes the tape's events on
    // its frame.
    std::stable_sort(r.events.begin(), r.events.end(),
                     [](const pf::RecordedEvent& a, const pf::RecordedEvent& b)
                     { return a.frame < b.frame; });
    r.hasEnd = true;
    r.endFrame = winFrame + kAfterWin;
    std::string text = pf::FormatRecording(r);
    const std::size_t firstLine = text.find('\n') + 1;
    // Placed after the first line, so the heading written by FormatRecording stays at the top.
    text.insert(firstLine, "# the best run of stage " + std::to_string(start.stage) + "\n");
    return text;
}

bool BestRuns::Check(const std::string& text, int& stage, std::string& error)
{
    pf::Recording r;
    std::string why;
    if (!pf::ParseRecording(text, "run", r, why))
    {
        // The parser's own reason in why is dropped in favour of one short line.
        error = "this file is not a run of this game";
        return false;
    }
    stage = 1;
    const std::string* content = nullptr;
    for (const auto& [name, value] : r.settings)
    {
        if (name == "level")
        {
            // A repeated "level" line overrides the earlier one. The number is not trusted yet: it
            // has to pass FindStage below.
            stage = std::atoi(value.c_str());
        }
        if (name == "content")
        {
            // Points into r.settings, which stays unchanged until the comparison below.
            content = &value;
        }
    }
    if (content == nullptr || FindStage(stage) == nullptr)
    {
        error = "this file is not a run of this game";
        return false;
    }
    // Checked last, so kOtherStages is reported only for a well-formed run of a known stage. The
    // caller's stage is already set even though the answer is false.
    if (*content != ContentVersion())
    {
        error = kOtherStages;
        return false;
    }
    return true;
}

bool BestRuns::Read(const std::string& path, std::string& text, std::string& error)
{
    std::string why;
    // The size limit keeps a huge file from being loaded whole.
    if (pf::ReadWholeFile(path, kMaxRunBytes, text, why) != pf::ReadResult::Ok)
    {
        error = "this file cannot be read";
        return false;
    }
    return true;
}

} // namespace game
