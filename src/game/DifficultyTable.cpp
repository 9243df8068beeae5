/*
 * Holds the table of difficulties, the one being played and the two counters that hold back enemy
 * shots and weapon items. Lookups go through DifficultyRow, so a change of difficulty takes effect
 * at the next question asked. The state is process-wide and starts at Normal.
 */
#include "game/DifficultyTable.h"

#include "platform/core/Settings.h"

namespace game
{

namespace
{

// One row per difficulty, in enum order.
const DifficultyInfo kRows[] = {
    {Difficulty::Easy, "easy", "EASY", 5, 50, 0.7f, 2, true, true, 0},
    {Difficulty::Normal, "normal", "NORMAL", 3, 35, 1.0f, 0, false, false, 0},
    {Difficulty::Hard, "hard", "HARD", 3, 25, 1.3f, 0, false, false, 2},
};

Difficulty g_current = Difficulty::Normal;
int g_shots = 0;
int g_items = 0;

// With skip 2 the first call counts to 1 and passes, the second reaches 2, starts again from 0 and
// is held back. A skip of 0 leaves the counter alone.
bool LetGo(int& counter, int skip)
{
    if (skip <= 0)
    {
        return true;
    }
    counter += 1;
    if (counter < skip)
    {
        return true;
    }
    counter = 0;
    return false;
}

} // namespace

const DifficultyInfo& DifficultyRow(Difficulty difficulty)
{
    const int i = static_cast<int>(difficulty);
    // A value outside the enum gets Normal's row.
    return kRows[i >= 0 && i <= 2 ? i : 1];
}

bool DifficultyFromName(const std::string& name, Difficulty& out)
{
    for (const DifficultyInfo& row : kRows)
    {
        if (name == row.name)
        {
            out = row.difficulty;
            return true;
        }
    }
    return false;
}

Difficulty CurrentDifficulty()
{
    return g_current;
}

const DifficultyInfo& CurrentDifficultyInfo()
{
    return DifficultyRow(g_current);
}

void SetCurrentDifficulty(Difficulty difficulty)
{
    // Takes the value from the row found, so an out-of-range one is kept as Normal.
    g_current = DifficultyRow(difficulty).difficulty;
}

void StoreDifficulty(pf::Settings& settings, Difficulty difficulty)
{
    SetCurrentDifficulty(difficulty);
    settings.SetInt(kDifficultyKey, static_cast<int>(CurrentDifficulty()));
}

Difficulty NextDifficulty(Difficulty difficulty)
{
    switch (difficulty)
    {
    case Difficulty::Easy:
        return Difficulty::Normal;
    case Difficulty::Normal:
        return Difficulty::Hard;
    case Difficulty::Hard:
        return Difficulty::Easy;
    }
    return Difficulty::Normal;
}

void ResetDifficultyCounters()
{
    g_shots = 0;
    g_items = 0;
}

bool DifficultyLetsShotGo()
{
    return LetGo(g_shots, CurrentDifficultyInfo().enemyShotSkip);
}

bool DifficultyLetsItemGo()
{
    return LetGo(g_items, CurrentDifficultyInfo().itemSkip);
}

} // namespace game
