// Eight Fronts: the command line, then the window or the headless runner (pf::RunApp).
#include "ads/AdSdk.h"
#include "game/ControlsCard.h"
#include "game/GameContent.h"
#include "game/GameInfo.h"
#include "game/IGameController.h"
#include "game/MonkeyReferee.h"
#include "game/Snapshot.h"
#include "platform/app/App.h"
#include "platform/core/World.h"

#include <cstdio>
#include <string>

#ifndef EF_DEFAULT_ASSETS
#define EF_DEFAULT_ASSETS "assets"
#endif

int main(int argc, char** argv)
{
    pf::AppOptions options;
    options.assetsDir = pf::DefaultAssetsFolder(EF_DEFAULT_ASSETS);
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
    std::string title = std::string(game::kGameTitle) + " " + game::kGameVersion;
    std::string error;
    switch (pf::ParseAppOptions(argc, argv, title.c_str(), options, error))
    {
    case pf::ParseOutcome::Exit:
        return 0;
    case pf::ParseOutcome::Error:
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    case pf::ParseOutcome::Run:
        break;
    }

    pf::AppHooks hooks;
    // The game scene from assets/scene.json; the game keeps it until the world is gone.
    game::GameStartup game;
    // Random play leans the way the stage goes on, and every frame of it (or of a replay) is refereed.
    game::MonkeyReferee referee;
    hooks.buildGame = [&game, &referee](pf::World& world, pf::Assets& assets, const pf::AppOptions& o, std::string& e)
    {
        ads::AdSdkOptions adOptions; // --ads: how the local advertising SDK answers
        ads::AdFillFromName(o.GameOption("--ads"), adOptions.fill);
        ads::MobileAds::Configure(adOptions);
        game::IGameController::StartLevel = std::stoi(o.GameOption("--level"));
        referee.endlessLives = o.GameOption("--monkey-lives") == "endless";
        // A player's own game: a replay, a recording or random play starts on the home screen like every
        // other run.
        game::ControlsCard::ShowOnFirstStart =
            !o.headless && o.replayPath.empty() && o.recordPath.empty() && !o.monkey;
        return game.Build(world, assets, !o.headless, e);
    };
    hooks.checkContent = [](const pf::AppOptions& o) { return game::CheckContent(o.assetsDir); };
    hooks.snapshot = [](pf::World& world, std::uint64_t frame)
    {
        std::printf("%s\n", game::Snapshot(world, frame).c_str());
        std::fflush(stdout);
    };
    hooks.monkeyForward = [](pf::World&) { return game::MonkeyReferee::Forward(); };
    hooks.check = [&referee](pf::World& world, std::uint64_t frame, std::string& what)
    {
        referee.KeepLives();
        return referee.Check(world, frame, what);
    };
    return pf::RunApp(options, hooks);
}
