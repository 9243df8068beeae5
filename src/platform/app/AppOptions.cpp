/*
 * Turns the command line into an AppOptions and can lay a recording's settings over it. The parser
 * walks argv once, trying the fixed options first, then the game's own, then those that take a
 * path, so gameOptions must be filled before parsing. A game option's value goes through the same
 * Accepts check whether it was typed or recorded, and the help text is built from the same list.
 * Parse and recording failures come back as a line in error; nothing here prints them.
 */
#include "platform/app/AppOptions.h"

#include "platform/core/InputText.h"
#include "platform/host/Host.h"
#include "platform/input/InputRecording.h"
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace pf
{

namespace
{

// from_chars takes no sign or leading space and reports overflow, and the r.ptr test refuses
// anything after the digits, so "12x" fails. out may then already hold the 12, so callers have to
// give up on false.
bool ParseUint(const char* text, std::uint64_t& out)
{
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && end != text;
}

bool ParseFrameList(const char* text, std::vector<std::uint64_t>& out)
{
    out.clear();
    std::string s(text);
    std::size_t start = 0;
    // The <= gives an empty tail its own turn: for "60," start becomes 3, the size of the text,
    // and the empty part is refused instead of being passed over.
    while (start <= s.size())
    {
        std::size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::uint64_t f = 0;
        if (!ParseUint(part.c_str(), f))
        {
            return false;
        }
        out.push_back(f);
        if (comma == std::string::npos)
        {
            break;
        }
        start = comma + 1;
    }
    // unique only drops neighbours, so the sort has to come first: "120,60,60" ends as 60, 120.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return !out.empty();
}

// The options that take a file or folder.
AppGameOption* FindGameOption(AppOptions& o, const char* name)
{
    for (AppGameOption& g : o.gameOptions)
    {
        if (g.name == name)
        {
            return &g;
        }
    }
    return nullptr;
}

// Looks the name up in a table of pointers to members and returns that field's address inside o,
// so the parser sets any path through one branch. A new path option needs its field, a row here
// and a help line.
std::string* PathOption(AppOptions& o, const char* name)
{
    struct Entry
    {
        const char* name;
        std::string AppOptions::*field;
    };
    static const Entry kPaths[] = {
        {"--settings", &AppOptions::settingsDir},      {"--assets", &AppOptions::assetsDir},
        {"--screenshot", &AppOptions::screenshotPath}, {"--window-shot", &AppOptions::windowShotPath},
        {"--record", &AppOptions::recordPath},         {"--replay", &AppOptions::replayPath}};
    for (const Entry& e : kPaths)
    {
        if (std::strcmp(name, e.name) == 0)
        {
            return &(o.*e.field);
        }
    }
    return nullptr;
}

} // namespace

// A value from the list passes whatever its length or characters; the word rule is tried only
// after that. The character ranges are spelled out, so the answer does not depend on the locale.
bool AppGameOption::Accepts(std::string_view v) const
{
    if (std::find(values.begin(), values.end(), v) != values.end())
    {
        return true;
    }
    if (!anyWord || v.empty() || v.size() > 64)
    {
        return false;
    }
    for (char c : v)
    {
        const bool word = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          c == '.' || c == '-' || c == '_';
        if (!word)
        {
            return false;
        }
    }
    return true;
}

// The name is compared with its dashes, as in "--ads". The result is a reference, so an unknown
// name needs a string that outlives the call, and a found one is valid only while gameOptions
// keeps its elements in place.
const std::string& AppOptions::GameOption(std::string_view name) const
{
    static const std::string kNone;
    for (const AppGameOption& g : gameOptions)
    {
        if (g.name == name)
        {
            return g.value;
        }
    }
    return kNone;
}

// Recorded names have no dashes, so they are put back for the lookup. An option that exists but is
// not marked recorded is refused like an unknown one.
bool ApplyRecordedOptions(const Recording& recording, AppOptions& options, std::string& error)
{
    for (const auto& [name, value] : recording.settings)
    {
        if (KeyBindings::IsRecordingLine(name) || name == kTouchFirstLine)
        {
            continue; // the bindings' own (ApplyRecordedBindings), and the device's (App::Start)
        }
        AppGameOption* g = FindGameOption(options, ("--" + name).c_str());
        if (g == nullptr || !g->recorded)
        {
            error = "unknown setting " + Quote(name);
            return false;
        }
        if (!g->Accepts(value))
        {
            error = Quote(name + " " + value) + " is not a value the game knows";
            return false;
        }
        g->value = value;
    }
    return true;
}

// Takes the binding lines that ApplyRecordedOptions skips and passes over the others without an
// error, so an unknown name is caught only by that other call.
bool ApplyRecordedBindings(const Recording& recording, KeyBindings& bindings, std::string& error)
{
    for (const auto& [name, value] : recording.settings)
    {
        if (KeyBindings::IsRecordingLine(name) && !bindings.ApplyRecordingLine(name, value, error))
        {
            return false;
        }
    }
    return true;
}

std::string DefaultAssetsFolder(const char* fallback)
{
    std::vector<std::string> candidates;
    const std::string dir = host::ProgramFolder();
    if (!dir.empty())
    {
        // The names are appended directly, so dir has to end in a separator.
        candidates.push_back(dir + "assets");
        candidates.push_back(dir + "../share/eightfronts/assets");
    }
    if (fallback != nullptr && fallback[0] != '\0')
    {
        candidates.push_back(fallback);
    }
    for (const std::string& c : candidates)
    {
        std::error_code ec;
        // With an error_code a folder that cannot be examined counts as absent instead of
        // throwing, and the search goes on. The path is then tidied by its text alone:
        // /opt/bin/../share becomes /opt/share.
        if (std::filesystem::is_directory(c, ec))
        {
            return std::filesystem::path(c).lexically_normal().string();
        }
    }
    return "assets";
}

std::string AppHelpText(const char* titleLine, const AppOptions& options)
{
    std::string s = std::string(titleLine) + "\n\n";
    s += "usage: eightfronts [options]\n\n"
         "  --headless              run without a window or sound, as fast as it goes\n"
         "  --frames N              stop after N frames (headless default: 600)\n"
         "  --seed N                seed of the game's random numbers\n"
         "  --monkey SEED           random play with seeded input (and seed), checking the game after\n"
         "                          every frame; stops with a line naming the seed and frame if it breaks\n"
         "  --settings DIR          keep settings and the high score in DIR (without it, headless runs\n"
         "                          and replays start from fresh settings kept in memory)\n"
         "  --assets DIR            read the game's assets from DIR\n"
         "  --screenshot FILE       write the last frame drawn to FILE (PNG, 480x270)\n"
         "  --window-shot FILE      write the window's last picture to FILE (PNG, the window's size)\n"
         "  --record FILE           write every frame's input to FILE\n"
         "  --replay FILE           play the input of FILE back (with --headless: exit at its end)\n"
         "  --snapshot-at F[,F...]  print the game's state after the given frames, one JSON line each\n"
         "  --check-content         load every asset, report every error and exit\n";
    for (const AppGameOption& g : options.gameOptions)
    {
        std::string left = g.name + " ";
        // A long list of steps is shown by its first two and its last ("keep|0|100|...|2900"), so the
        // line (and the manual page's) still breaks.
        const std::size_t n = g.values.size();
        for (std::size_t k = 0; k < n && !g.anyWord; ++k)
        {
            // Up to 12 values are listed in full. With 13, k from 0 to 2 is written out, 3 leaves
            // the dots, 4 to 11 add nothing and 12 is the last value.
            if (n > 12 && k >= 3 && k + 1 < n)
            {
                left += k == 3 ? "|..." : "";
                continue;
            }
            left += (k > 0 ? "|" : "") + g.values[k];
        }
        if (g.anyWord)
        {
            left += "WORD";
        }
        // Pads to 24 characters so that the help text lines up with the fixed options above; a
        // left part longer than 22 keeps two spaces and pushes its text to the right.
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        s += "  " + left + g.help + "\n";
    }
    s += "  --fullscreen            start in fullscreen (F11 or Alt+Enter toggles it)\n"
         "  --no-vsync              do not wait for the display\n"
         "  --verbose               also log the ad network's requests and answers\n"
         "  --version               print the version and exit\n"
         "  --help                  show this text\n\n"
         "keys:\n"
         "  arrows                  move and aim; on a menu, move between its buttons\n"
         "  X                       jump\n"
         "  Z                       fire\n"
         "  Return                  press the highlighted button\n"
         "  Escape                  pause and continue; close an ad; on the home screen, ask to quit\n"
         "  Alt+Enter, F11          fullscreen or window\n"
         "  F3                      show the colliders\n"
         "gamepad: d-pad or left stick move, A jumps, X fires, Start pauses, B goes back\n\n"
         "files:\n"
         "  settings.txt            the settings, the high score and the furthest stage, in the settings\n"
         "                          folder: ~/.local/share/EightFronts/EightFronts on Linux, or --settings "
         "DIR\n"
         "  gamecontrollerdb.txt    gamepads SDL does not know, a line each in SDL's format, read from the\n"
         "                          settings folder and from the file SDL_GAMECONTROLLERCONFIG_FILE names\n";
    return s;
}

// Options act in the order given and a later one overwrites an earlier one, so a mistake before
// --help still ends in an error, while one after it is not reached. On Error, what was read so far
// stays set in o.
ParseOutcome ParseAppOptions(int argc, char** argv, const char* titleLine, AppOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* a = argv[i];
        const char* v = nullptr;
        // Takes the next argument whatever it looks like, even with leading dashes, and moves i
        // past it so that the loop does not read it as an option.
        auto value = [&]()
        {
            if (i + 1 >= argc)
            {
                error = std::string("eightfronts: ") + a + " needs a value (see --help)";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto bad = [&](const char* what)
        {
            error = std::string("eightfronts: ") + a + " " + what;
            return ParseOutcome::Error;
        };
        std::uint64_t n = 0;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
        {
            std::fputs(AppHelpText(titleLine, o).c_str(), stdout);
            return ParseOutcome::Exit;
        }
        else if (std::strcmp(a, "--version") == 0)
        {
            std::printf("%s\n", titleLine);
            return ParseOutcome::Exit;
        }
        else if (std::strcmp(a, "--verbose") == 0)
        {
            o.verbose = true;
        }
        else if (std::strcmp(a, "--headless") == 0)
        {
            o.headless = true;
        }
        else if (std::strcmp(a, "--check-content") == 0)
        {
            o.checkContent = true;
        }
        else if (std::strcmp(a, "--fullscreen") == 0)
        {
            o.fullscreen = true;
        }
        else if (std::strcmp(a, "--no-vsync") == 0)
        {
            o.vsync = false;
        }
        else if (std::strcmp(a, "--frames") == 0)
        {
            if (!value())
            {
                return ParseOutcome::Error;
            }
            // n has 64 bits and frames is an int, so anything above 2147483647 is refused before
            // the cast. The default of -1 cannot be typed, as ParseUint takes no sign.
            if (!ParseUint(v, n) || n > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            {
                return bad("needs a whole number of frames");
            }
            o.frames = static_cast<int>(n);
        }
        else if (std::strcmp(a, "--seed") == 0)
        {
            if (!value())
            {
                return ParseOutcome::Error;
            }
            if (!ParseUint(v, o.seed))
            {
                return bad("needs a whole number");
            }
            // Needed because a typed seed may equal the default, and only a typed one takes
            // precedence over the monkey's.
            o.seedGiven = true;
        }
        else if (std::strcmp(a, "--monkey") == 0)
        {
            if (!value())
            {
                return ParseOutcome::Error;
            }
            if (!ParseUint(v, o.monkeySeed))
            {
                return bad("needs a whole number");
            }
            o.monkey = true;
        }
        else if (std::strcmp(a, "--snapshot-at") == 0)
        {
            if (!value())
            {
                return ParseOutcome::Error;
            }
            if (!ParseFrameList(v, o.snapshotFrames))
            {
                return bad("needs frame numbers separated by commas, such as 60,120");
            }
        }
        else if (AppGameOption* g = FindGameOption(o, a))
        {
            if (!value())
            {
                return ParseOutcome::Error;
            }
            if (!g->Accepts(v))
            {
                std::string list;
                // Joins the values as a sentence would: three give "a, b or c", two give "a or b".
                // Testing k == 0 first keeps "or" away from a single value.
                for (std::size_t k = 0; k < g->values.size(); ++k)
                {
                    list += (k == 0 ? "" : k + 1 == g->values.size() ? " or " : ", ") + g->values[k];
                }
                return bad(("must be " + list).c_str());
            }
            g->value = v;
        }
        else if (std::string* path = PathOption(o, a))
        {
            if (!value())
            {
                return ParseOutcome::Error;
            }
            // An empty path means "not given", as in the replayPath test below, so it cannot be
            // taken as a value.
            if (*v == '\0')
            {
                return bad("needs a path");
            }
            *path = v;
        }
        else
        {
            error = std::string("eightfronts: unknown option ") + a + " (see --help)";
            return ParseOutcome::Error;
        }
    }
    // Checked after the loop, so it holds whichever of the two came first.
    if (o.monkey && !o.replayPath.empty())
    {
        error = "eightfronts: --monkey and --replay both give the input; choose one";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

} // namespace pf
