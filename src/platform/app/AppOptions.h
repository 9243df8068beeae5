#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf
{

class KeyBindings;
struct Recording;

// A recording's line for a device whose first pointer is a finger ("touch-first 1"), where the build
// does not say so itself.
inline constexpr const char* kTouchFirstLine = "touch-first";

// An option of the game's own, "--name VALUE" with VALUE one of a list; the engine only parses it.
struct AppGameOption
{
    std::string name;                // "--ads"
    std::vector<std::string> values; // what VALUE may be; the first is the default
    std::string help;                // the help line's text
    std::string value;
    // Written into recordings as "name VALUE" (without the dashes) when it is not the default; a
    // replay's own line wins over the command line.
    bool recorded = false;
    // VALUE may be any word of up to 64 letters, digits, '.', '-' and '_', not only one of the list.
    bool anyWord = false;

    bool Accepts(std::string_view v) const;
};

// The game's command line.
struct AppOptions
{
    bool headless = false;      // --headless: no window, no sound, as fast as it goes
    int frames = -1;            // --frames N: stop after N frames (-1: until closed; 600 headless)
    std::uint64_t seed = 12345; // --seed N (a replay's own seed wins)
    bool seedGiven = false;
    bool monkey = false;          // --monkey SEED: random play with seeded input (the game's seed too,
    std::uint64_t monkeySeed = 0; // unless --seed gives one)
    std::string settingsDir;      // --settings DIR ("" = the user's folder; in memory headless or replaying)
    std::string assetsDir;        // --assets DIR ("" = the build's folder, else ./assets)
    std::string screenshotPath;   // --screenshot FILE: the canvas of the last frame, as PNG
    std::string windowShotPath;   // --window-shot FILE: the window's last picture, as PNG
    std::string recordPath;       // --record FILE
    std::string replayPath;       // --replay FILE
    bool checkContent = false;    // --check-content: load every asset, report every error, exit
    std::vector<std::uint64_t> snapshotFrames; // --snapshot-at F[,F...], rising
    bool fullscreen = false;                   // --fullscreen
    bool vsync = true;                         // --no-vsync turns it off
    bool verbose = false;                      // --verbose: also the log's detail lines (pf::LogDetail)
    // Set by the program, not the command line: a headless run that is done saves its settings, closes
    // its recording and ends the process at once, leaving the world, the content and the rest to the
    // system instead of freeing them one by one (RunApp then does not return).
    bool quickExit = false;
    std::vector<AppGameOption> gameOptions; // set by the game before parsing

    // The value of one of the game's options ("" when the game has no such option).
    const std::string& GameOption(std::string_view name) const;
};

enum class ParseOutcome
{
    Run,
    Exit,  // --help or --version was printed
    Error, // error holds the line to print
};

// Parses argv into options; prints the help (with the game's title line, "Eight Fronts 1.0.0") for --help
// and the title line alone for --version.
ParseOutcome ParseAppOptions(int argc, char** argv, const char* titleLine, AppOptions& out,
                             std::string& error);
std::string AppHelpText(const char* titleLine, const AppOptions& options = {});

// A replay's settings lines as the app applies them, for anything that plays a recording the way the game
// does. The game's recorded options take the recording's values (a line wins over the command line); the
// "key-ACTION" and "pad-ACTION" lines set the bindings its input was recorded with. False with the line
// at fault in error (the options may then be half applied).
bool ApplyRecordedOptions(const Recording& recording, AppOptions& options, std::string& error);
bool ApplyRecordedBindings(const Recording& recording, KeyBindings& bindings, std::string& error);

// The folder of the game's assets when --assets names none: "assets" beside the program, else the
// installed "share/eightfronts/assets" above it (SDL's base path), else the source tree's folder the build
// was made from (fallback, may be empty), else "assets" in the working folder.
std::string DefaultAssetsFolder(const char* fallback);

} // namespace pf
