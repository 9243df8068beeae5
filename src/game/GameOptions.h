#pragma once

namespace pf
{
struct AppOptions;
}

namespace game
{

class MonkeyReferee;

// The game's own options, on the command line and in recordings: --ads (how the local ad network
// answers), --level (the stage the start button begins) and --monkey-lives (random play's lives).
void AddGameOptions(pf::AppOptions& options);

// What those options set before the scene is built: the ad network's answers, the first stage, the
// referee's endless lives, and whether the controls card shows at the start (a player's own game only).
// The app's buildGame hook and every in-process replay call it, so both play the same game.
void ApplyGameOptions(const pf::AppOptions& options, MonkeyReferee& referee);

} // namespace game
