#include "game/GameOptions.h"

#include "game/ControlsCard.h"
#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "game/MonkeyReferee.h"
#include "platform/app/App.h"
#include "player/IPlayerController.h"

#include "platform/core/Settings.h"

#include <cstdlib>

namespace game
{

void AddGameOptions(pf::AppOptions& options)
{
    // A desktop build has no ad network: the local one answers "no fill" unless asked to fill. Recorded,
    // so a replay sees the ads its player saw.
    options.gameOptions.push_back({"--ads",
                                   {"fail", "fill", "random"},
                                   "how the local ad network answers (default fail: no fill, no ads)",
                                   "fail",
                                   true});
    options.gameOptions.push_back(
        {"--level", {"1", "2", "3", "4", "5", "6", "7", "8"}, "the stage the start button begins", "1", true});
    options.gameOptions.push_back({"--monkey-lives", {"normal", "endless"},
                                   "endless tops random play's lives up, so it reaches the bosses", "normal", true});
    options.gameOptions.push_back({"--difficulty", {"normal", "easy", "hard"},
                                   "how hard the game is (default normal; a player's own game takes his stored choice)",
                                   "normal", true});
    options.gameOptions.push_back({"--auto-fire", {"off", "on"},
                                   "on: holding fire repeats every weapon (default: the stored choice, else off)",
                                   "off", true});
}

void ApplyGameOptions(const pf::AppOptions& options, MonkeyReferee& referee)
{
    ads::AdSdkOptions adOptions;
    ads::AdFillFromName(options.GameOption("--ads"), adOptions.fill);
    ads::MobileAds::Configure(adOptions);
    // One of "1".."8" once parsed; "" (no such option) starts stage 1.
    const int level = std::atoi(options.GameOption("--level").c_str());
    IGameController::StartLevel = level > 0 ? level : 1;
    referee.endlessLives = options.GameOption("--monkey-lives") == "endless";
    // A replay, a recording or random play starts on the home screen like every other run.
    ControlsCard::ShowOnFirstStart =
        !options.headless && options.replayPath.empty() && options.recordPath.empty() && !options.monkey;
    Difficulty difficulty = Difficulty::Normal;
    DifficultyFromName(options.GameOption("--difficulty"), difficulty);
    SetCurrentDifficulty(difficulty);
    IPlayerController::AutoFire = options.GameOption("--auto-fire") == "on";
    // The player's stored choices count in his own games, recorded ones included (the recording keeps
    // them); a replay or random play has only its lines and the command line.
    UseStoredChoices = !options.headless && options.replayPath.empty() && !options.monkey;
}

bool UseStoredChoices = false;

void ApplyStoredChoices(const pf::Settings& settings)
{
    if (!UseStoredChoices)
    {
        return;
    }
    if (CurrentDifficulty() == Difficulty::Normal)
    {
        SetCurrentDifficulty(static_cast<Difficulty>(settings.GetIntInRange(kDifficultyKey, 1, 0, 2)));
    }
    if (!IPlayerController::AutoFire)
    {
        IPlayerController::AutoFire = settings.GetIntInRange(IPlayerController::kAutoFireKey, 0, 0, 1) != 0;
    }
}

void RecordChoices(std::vector<std::pair<std::string, std::string>>& lines)
{
    std::erase_if(lines, [](const auto& line) { return line.first == "difficulty" || line.first == "auto-fire"; });
    if (CurrentDifficulty() != Difficulty::Normal)
    {
        lines.emplace_back("difficulty", CurrentDifficultyInfo().name);
    }
    if (IPlayerController::AutoFire)
    {
        lines.emplace_back("auto-fire", "on");
    }
}

SavedGameOptions::SavedGameOptions()
    : m_ads(ads::MobileAds::options()), m_startLevel(IGameController::StartLevel),
      m_showControls(ControlsCard::ShowOnFirstStart), m_difficulty(CurrentDifficulty()),
      m_autoFire(IPlayerController::AutoFire), m_storedChoices(UseStoredChoices)
{
}

SavedGameOptions::~SavedGameOptions()
{
    ads::MobileAds::Configure(m_ads);
    IGameController::StartLevel = m_startLevel;
    ControlsCard::ShowOnFirstStart = m_showControls;
    SetCurrentDifficulty(m_difficulty);
    IPlayerController::AutoFire = m_autoFire;
    UseStoredChoices = m_storedChoices;
}

} // namespace game
