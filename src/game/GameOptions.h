#pragma once

#include "ads/AdSdk.h"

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
};

} // namespace game
