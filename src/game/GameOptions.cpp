#include "game/GameOptions.h"

#include "game/ControlsCard.h"
#include "game/IGameController.h"
#include "game/MonkeyReferee.h"
#include "platform/app/App.h"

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
}

SavedGameOptions::SavedGameOptions()
    : m_ads(ads::MobileAds::options()), m_startLevel(IGameController::StartLevel),
      m_showControls(ControlsCard::ShowOnFirstStart)
{
}

SavedGameOptions::~SavedGameOptions()
{
    ads::MobileAds::Configure(m_ads);
    IGameController::StartLevel = m_startLevel;
    ControlsCard::ShowOnFirstStart = m_showControls;
}

} // namespace game
