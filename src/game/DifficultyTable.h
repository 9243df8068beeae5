#pragma once

#include <string>

namespace pf
{
class Settings;
}

namespace game
{

// How hard the game is played: for a newcomer, as the game was made, or for one who has finished it.
enum class Difficulty
{
    Easy,
    Normal,
    Hard,
};

// What a difficulty changes. NORMAL's row is the game itself: every factor 1, nothing held back.
struct DifficultyInfo
{
    Difficulty difficulty = Difficulty::Normal;
    const char* name = "normal";   // on the command line, in recordings and snapshots
    const char* label = "NORMAL";  // on the buttons
    int lives = 3;                 // lives a game begins with
    int blinkTicks = 35;           // tenths of a second of the blink after a respawn or a stage start
    float enemyBulletSpeed = 1.0f; // the aimed shooters' and turrets' bullets fly this much faster
    int enemyShotSkip = 0;         // every Nth of their shots is held back (0: none)
    bool runnersKnockBack = false; // a running soldier's touch throws the soldier back instead of killing
    bool pitsThrowUp = false; // a fall into a pit throws the soldier back up out of it instead of killing
    int itemSkip = 0;         // every Nth weapon item a box or capsule would release stays inside (0: none)
};

// The settings key of the chosen difficulty (0 easy, 1 normal, 2 hard).
inline constexpr const char* kDifficultyKey = "difficulty";

const DifficultyInfo& DifficultyRow(Difficulty difficulty);
// The difficulty a name spells ("easy", "normal", "hard"); false for anything else.
bool DifficultyFromName(const std::string& name, Difficulty& out);

// The difficulty being played. Set by --difficulty (or a replay's line) at start-up, by the player's
// stored choice when a game of his own begins, and by the options.
Difficulty CurrentDifficulty();
const DifficultyInfo& CurrentDifficultyInfo();
void SetCurrentDifficulty(Difficulty difficulty);
// Plays at a difficulty from now on and stores it as the player's choice.
void StoreDifficulty(pf::Settings& settings, Difficulty difficulty);
// The next one in the order EASY, NORMAL, HARD, then EASY again.
Difficulty NextDifficulty(Difficulty difficulty);

// The counters behind enemyShotSkip and itemSkip, started again with every stage so that a stage plays
// the same however it was reached.
void ResetDifficultyCounters();
// Whether the next enemy shot is fired, and whether the next weapon item is released.
bool DifficultyLetsShotGo();
bool DifficultyLetsItemGo();

} // namespace game
