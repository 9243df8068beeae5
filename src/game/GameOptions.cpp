/*
 * Declares the game's own options and turns their parsed values into the process-wide state that
 * the scene and the controllers start from. AddGameOptions lists the accepted values,
 * ApplyGameOptions sets the statics, and ApplyStoredChoices may then replace the difficulty and
 * auto fire, so it has to run after it. RecordChoices goes the other way and writes what is being
 * played into a recording's lines. SavedGameOptions takes and restores the same statics around a
 * run.
 */
#include "game/GameOptions.h"

#include "game/BestRuns.h"
#include "game/ControlsCard.h"
#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "game/MonkeyReferee.h"
#include "game/StageTable.h"
#include "platform/app/App.h"
#include "player/IPlayerController.h"

#include "platform/core/Settings.h"
#include "platform/render/Viewport.h"
#include "player/TouchLayout.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace game
{

// ApplyGameOptions walks this table to fill StartSettings. A new row needs an option of the same
// name in AddGameOptions, and whole-number values, since they go through atoi.
const RecordedSetting kRecordedSettings[4] = {{"--tangmang", "TangMang"},
                                              {"--touch-size", TouchLayout::kSizeKey},
                                              {"--left-handed", TouchLayout::kLeftHandedKey},
                                              {"--scaling", pf::kScalingKey}};

void AddGameOptions(pf::AppOptions& options)
{
    // A desktop build has no ad network: the local one answers "no fill" unless asked to fill. Recorded,
    // so a replay sees the ads its player saw.
    options.gameOptions.push_back({"--ads",
                                   {"fail", "fill", "random"},
                                   "how the local ad network answers (default fail: no fill, no ads)",
                                   "fail",
                                   true});
    std::vector<std::string> stages;
    // Built from the stage table, so --level takes a new stage as soon as the table has its row.
    for (int n = 1; n <= StageCount(); ++n)
    {
        stages.push_back(std::to_string(n));
    }
    options.gameOptions.push_back(
        {"--level", std::move(stages), "the stage the start button begins", "1", true});
    options.gameOptions.push_back({"--monkey-lives",
                                   {"normal", "endless"},
                                   "endless tops random play's lives up, so it reaches the bosses",
                                   "normal",
                                   true});
    options.gameOptions.push_back(
        {"--difficulty",
         {"normal", "easy", "hard"},
         "how hard the game is (default normal; a player's own game takes his stored choice)",
         "normal",
         true});
    options.gameOptions.push_back(
        {"--auto-fire",
         {"off", "on"},
         "on: holding fire repeats every weapon (default: the stored choice, else off)",
         "off",
         true});
    // A kept run's: the points toward the next extra life its game began with, and the content it was
    // made with (a run made with other content is refused).
    std::vector<std::string> points = {"keep"};
    // Gives 0, 100 and so on up to 2900. 3,000 is left out because the extra life comes there and
    // the count toward the next begins.
    for (int p = 0; p < 3000; p += 100)
    {
        points.push_back(std::to_string(p));
    }
    options.gameOptions.push_back({"--tangmang", points,
                                   "the points toward the next extra life to begin with (keep: as stored)",
                                   "keep", true});
    // And the settings that decide where a finger lands: the on-screen controls' size and side, the scaling.
    std::vector<std::string> sizes = {"keep"};
    // Both ends count: 50, 60 and so on up to 150.
    for (int size = 50; size <= 150; size += 10)
    {
        sizes.push_back(std::to_string(size));
    }
    options.gameOptions.push_back({"--touch-size", sizes,
                                   "the on-screen controls' size to begin with, percent (keep: as stored)",
                                   "keep", true});
    options.gameOptions.push_back({"--left-handed",
                                   {"keep", "0", "1"},
                                   "the on-screen controls' side to begin with (keep: as stored)",
                                   "keep",
                                   true});
    options.gameOptions.push_back({"--scaling",
                                   {"keep", "0", "1"},
                                   "the scaling to begin with, 1 pixel-perfect (keep: as stored)",
                                   "keep",
                                   true});
    pf::AppGameOption content = {
        "--content", {"any"}, "the content a recording was made with (any: none named)", "any", true};
    // A content version can't be listed ahead as the other options' values are, so this option
    // takes a free word.
    content.anyWord = true;
    options.gameOptions.push_back(content);
}

bool OptionAccepts(std::string_view option, const std::string& value)
{
    // Builds the option list afresh and asks the matching entry, so this answer and the command
    // line's rest on the same lists. An unknown option name gives false.
    pf::AppOptions options;
    AddGameOptions(options);
    for (const pf::AppGameOption& g : options.gameOptions)
    {
        if (g.name == option)
        {
            return g.Accepts(value);
        }
    }
    return false;
}

bool CheckRecordedContent(const pf::AppOptions& options, std::string& error)
{
    const std::string& content = options.GameOption("--content");
    // An empty value or "any" names no content, so there is nothing to compare and the run is
    // accepted.
    if (content.empty() || content == "any" || content == BestRuns::ContentVersion())
    {
        return true;
    }
    error = BestRuns::kOtherStages;
    return false;
}

void ApplyGameOptions(const pf::AppOptions& options, MonkeyReferee& referee)
{
    ads::AdSdkOptions adOptions;
    ads::AdFillFromName(options.GameOption("--ads"), adOptions.fill);
    ads::MobileAds::Configure(adOptions);
    // One of the stages once parsed; "" (no such option) starts stage 1.
    const int level = std::atoi(options.GameOption("--level").c_str());
    // Text that isn't a number gives 0 as an empty one does, and both start stage 1.
    IGameController::StartLevel = level > 0 ? level : 1;
    referee.endlessLives = options.GameOption("--monkey-lives") == "endless";
    // Cleared first because a process may apply options more than once, as in-process replays do.
    // Otherwise an earlier run's settings would carry over into the next.
    IGameController::StartSettings.clear();
    for (const RecordedSetting& r : kRecordedSettings)
    {
        const std::string& value = options.GameOption(r.option);
        // "keep" has to be caught before atoi, which would turn it into 0 and overwrite the stored
        // setting.
        if (!value.empty() && value != "keep")
        {
            IGameController::StartSettings.emplace_back(r.key, std::atoi(value.c_str()));
        }
    }
    BestRuns::AssetsDir = options.assetsDir;
    BestRuns::Ads = options.GameOption("--ads").empty() ? "fail" : options.GameOption("--ads");
    // A replay, a recording or random play starts on the home screen like every other run.
    ControlsCard::ShowOnFirstStart =
        !options.headless && options.replayPath.empty() && options.recordPath.empty() && !options.monkey;
    Difficulty difficulty = Difficulty::Normal;
    // The result can be ignored: DifficultyFromName writes only on a match, so an empty or unknown
    // name leaves Normal.
    DifficultyFromName(options.GameOption("--difficulty"), difficulty);
    SetCurrentDifficulty(difficulty);
    IPlayerController::AutoFire = options.GameOption("--auto-fire") == "on";
    // The player's stored choices count in his own games, recorded ones included (the recording keeps
    // them); a replay or random play has only its lines and the command line.
    UseStoredChoices = !options.headless && options.replayPath.empty() && !options.monkey;
}

// Stays false until ApplyGameOptions runs, so without it the stored choices have no effect.
bool UseStoredChoices = false;

void ApplyStoredChoices(const pf::Settings& settings)
{
    if (!UseStoredChoices)
    {
        return;
    }
    // Normal counts as no choice made: an easy or hard from the options stands, while Normal gives
    // way to the stored value. Nothing is written back to the settings here.
    if (CurrentDifficulty() == Difficulty::Normal)
    {
        // The default is 1, Normal, and the range 0 to 2 follows the enum's order, which makes the
        // cast valid. Reordering the enum would change what stored numbers mean.
        SetCurrentDifficulty(static_cast<Difficulty>(settings.GetIntInRange(kDifficultyKey, 1, 0, 2)));
    }
    if (!IPlayerController::AutoFire)
    {
        IPlayerController::AutoFire = settings.GetIntInRange(IPlayerController::kAutoFireKey, 0, 0, 1) != 0;
    }
}

void RecordChoices(std::vector<std::pair<std::string, std::string>>& lines)
{
    // Old lines go first, so a second call adds no duplicates and a difficulty since set back to
    // Normal leaves no stale line. Normal and auto fire off are not written, being the options'
    // defaults on replay.
    std::erase_if(lines,
                  [](const auto& line) { return line.first == "difficulty" || line.first == "auto-fire"; });
    if (CurrentDifficulty() != Difficulty::Normal)
    {
        lines.emplace_back("difficulty", CurrentDifficultyInfo().name);
    }
    if (IPlayerController::AutoFire)
    {
        lines.emplace_back("auto-fire", "on");
    }
}

// Copies each static that ApplyGameOptions sets. One added there needs a member here, a copy in
// this list and a line in the destructor, or it leaks into the next run.
SavedGameOptions::SavedGameOptions()
    : m_ads(ads::MobileAds::options()), m_startLevel(IGameController::StartLevel),
      m_showControls(ControlsCard::ShowOnFirstStart), m_difficulty(CurrentDifficulty()),
      m_autoFire(IPlayerController::AutoFire), m_storedChoices(UseStoredChoices),
      m_startSettings(IGameController::StartSettings), m_assetsDir(BestRuns::AssetsDir),
      m_adsName(BestRuns::Ads)
{
}

SavedGameOptions::~SavedGameOptions()
{
    ads::MobileAds::Configure(m_ads);
    IGameController::StartLevel = m_startLevel;
    ControlsCard::ShowOnFirstStart = m_showControls;
    // SetCurrentDifficulty rather than StoreDifficulty, so that putting the state back doesn't
    // touch the player's stored choice.
    SetCurrentDifficulty(m_difficulty);
    IPlayerController::AutoFire = m_autoFire;
    UseStoredChoices = m_storedChoices;
    IGameController::StartSettings = m_startSettings;
    BestRuns::AssetsDir = m_assetsDir;
    BestRuns::Ads = m_adsName;
}

} // namespace game
