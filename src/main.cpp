// Eight Fronts: the command line, then the window or the headless runner (pf::RunApp).
#include "game/GameContent.h"
#include "game/GameInfo.h"
#include "game/GameOptions.h"
#include "game/MonkeyReferee.h"
#include "game/Snapshot.h"
#include "game/StageTable.h"
#include "platform/app/App.h"
#include "platform/core/World.h"

#include <cstdint>
#include <cstdio>
#include <string>

#ifndef EF_DEFAULT_ASSETS
#define EF_DEFAULT_ASSETS "assets"
#endif
#ifndef EF_QUICK_EXIT
#define EF_QUICK_EXIT 0
#endif

int main(int argc, char** argv)
{
    pf::AppOptions options;
    options.assetsDir = pf::DefaultAssetsFolder(EF_DEFAULT_ASSETS);
    game::AddGameOptions(options);
    // A finished headless run or replay leaves its memory to the system (not in sanitized builds).
    options.quickExit = EF_QUICK_EXIT != 0;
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
    hooks.buildGame =
        [&game, &referee](pf::World& world, pf::Assets& assets, const pf::AppOptions& o, std::string& e)
    {
        game::ApplyGameOptions(o, referee); // --ads, --level, --monkey-lives, --tangmang
        return game::CheckRecordedContent(o, e) && game.Build(world, assets, !o.headless, e);
    };
    hooks.checkContent = [](const pf::AppOptions& o) { return game::CheckContent(o.assetsDir); };
    hooks.snapshot = [](pf::World& world, std::uint64_t frame)
    {
        std::printf("%s\n", game::Snapshot(world, frame).c_str());
        std::fflush(stdout);
    };
    hooks.monkeyWay = [&referee](pf::World&) { return referee.Way(); };
    hooks.check = [&referee](pf::World& world, std::uint64_t frame, std::string& what)
    {
        referee.KeepLives();
        return referee.Check(world, frame, what);
    };
    hooks.recordedSettings = [](pf::World&, std::vector<std::pair<std::string, std::string>>& lines)
    { game::RecordChoices(lines); };
    // Random play says how far it got once it is over, so it does not take the quick exit.
    options.quickExit = options.quickExit && !options.monkey;
    const int status = pf::RunApp(options, hooks);
    // How far random play got: one line per stage whose boss it reached (the soak counts them).
    for (int level = 1; options.monkey && game::FindStage(level) != nullptr; ++level)
    {
        if (const std::uint64_t at = referee.BossReachedAt(level))
        {
            std::fprintf(stderr, "eightfronts: monkey %llu reached the boss of stage %d at frame %llu\n",
                         static_cast<unsigned long long>(options.monkeySeed), level,
                         static_cast<unsigned long long>(at));
        }
    }
    return status;
}
