#pragma once

#include "ads/AdSdk.h"
#include "game/DifficultyTable.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf
{
struct AppOptions;
class Settings;
} // namespace pf

namespace game
{

class MonkeyReferee;

// A recorded option that sets a settings key when the game begins (--tangmang sets "TangMang").
struct RecordedSetting
{
    const char* option;
    const char* key;
};
extern const RecordedSetting kRecordedSettings[4];

// The game's own options, on the command line and in recordings: --ads (how the local ad network
// answers), --level (the stage the start button begins), --monkey-lives (random play's lives),
// --difficulty and --auto-fire, and a kept run's --tangmang (the points toward an extra life it began
// with) and --content (what made it).
void AddGameOptions(pf::AppOptions& options);

// Whether one of the game's options takes that value (so a recording may name it).
bool OptionAccepts(std::string_view option, const std::string& value);

// False with "this run was recorded with other stages" when --content (a recording's "content" line)
// names content other than this game's.
bool CheckRecordedContent(const pf::AppOptions& options, std::string& error);

// What those options set before the scene is built: the ad network's answers, the first stage, the
// referee's endless lives, and whether the controls card shows at the start (a player's own game only).
// The app's buildGame hook and every in-process replay call it, so both play the same game.
void ApplyGameOptions(const pf::AppOptions& options, MonkeyReferee& referee);

// Whether the player's stored difficulty and auto fire count (his own game in the window, not a replay
// or random play); set by ApplyGameOptions.
extern bool UseStoredChoices;
// When they count, the stored choices take the place of the defaults the command line left.
void ApplyStoredChoices(const pf::Settings& settings);
// A recording's lines for the difficulty and auto fire played, in place of what the command line wrote.
void RecordChoices(std::vector<std::pair<std::string, std::string>>& lines);

// The process-wide state ApplyGameOptions sets (the referee aside), taken when made and put back when
// destroyed: a run played inside a test program leaves the next test the game it found.
class SavedGameOptions
{
public:
    SavedGameOptions();
    ~SavedGameOptions();
    SavedGameOptions(const SavedGameOptions&) = delete;
    SavedGameOptions& operator=(const SavedGameOptions&) = delete;

private:
    ads::AdSdkOptions m_ads;
    int m_startLevel = 1;
    bool m_showControls = false;
    Difficulty m_difficulty = Difficulty::Normal;
    bool m_autoFire = false;
    bool m_storedChoices = false;
    std::vector<std::pair<std::string, int>> m_startSettings;
    std::string m_assetsDir;
    std::string m_adsName;
};

} // namespace game
