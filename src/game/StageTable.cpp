/*
 * Holds the constant table that says how each stage plays, and the lookups that read it. A level
 * number, counted from 1, picks a row by position, while a boss marker is found by scanning the
 * rows for its tag. The questions about the running stage read the level from the game controller
 * on each call, so nothing is cached and they answer false while there is no controller. Rows
 * refer to templates and clips by pointer to member, so the table needs neither the controller nor
 * the sound manager to exist.
 */
#include "game/StageTable.h"

#include "game/IGameController.h"
#include "game/Tags.h"
#include "stages/stage1/Stage1.h"
#include "stages/stage2/Stage2.h"
#include "stages/stage3/Stage3.h"
#include "stages/stage4/Stage4.h"
#include "stages/stage5/Stage5.h"
#include "stages/stage6/Stage6.h"
#include "stages/stage7/Stage7.h"
#include "stages/stage8/Stage8.h"

#include <cstring>
#include <iterator>

namespace game
{

namespace
{

using Sound = SoundManagerController;
using Gc = IGameController;

// The side stages look for ground ahead and high; the climb at the centre, landing close above it.
constexpr RespawnProbe kSideRespawn = {2.0f, 4.0f, 6.0f};
constexpr RespawnProbe kClimbRespawn = {0.0f, 5.0f, 0.5f};

// The base stages' rooms after the first one, and the boss room that ends them.
const pf::Template* const Gc::*const kStage2Cores[] = {&Gc::Nencua2, &Gc::Nencua3, &Gc::Nencua4,
                                                       &Gc::Nencua5};
// The chain keeps a bare pointer, so coreCount must be kept equal to the array's length by hand:
// four cores here are rooms 2 to 5, and the boss room follows room 5.
constexpr RoomChain kStage2Rooms = {
    .cores = kStage2Cores, .coreCount = 4, .bossRoom = &Gc::BossMap2, .bossMusicLoops = true};
const pf::Template* const Gc::*const kStage4Cores[] = {&Gc::Cua2, &Gc::Cua3, &Gc::Cua4, &Gc::Cua5,
                                                       &Gc::Cua6, &Gc::Cua7, &Gc::Cua8};
// Seven cores make rooms 2 to 8; bossMusicLoops stays at its default, false.
constexpr RoomChain kStage4Rooms = {.cores = kStage4Cores, .coreCount = 7, .bossRoom = &Gc::BossState4};

// One row per stage, in order.
const StageInfo kStages[] = {
    {.level = 1,
     .title = "STAGE 1 JUNGLE",
     .kind = StageKind::Side,
     .cameraStop = 0,
     .music = &Sound::SoundState5,
     .respawn = kSideRespawn,
     .bossMarker = tags::InBoss1,
     .registerStage = RegisterStage1},
    {.level = 2,
     .title = "STAGE 2 BASE 1",
     .kind = StageKind::Rooms,
     .music = &Sound::SoundState24,
     .rooms = &kStage2Rooms,
     .registerStage = RegisterStage2,
     .reset = ResetStage2},
    {.level = 3,
     .title = "STAGE 3 WATERFALL",
     .kind = StageKind::Vertical,
     .cameraStop = 1,
     .music = &Sound::SoundState3,
     .bottomKillZone = true,
     .respawn = kClimbRespawn,
     .bossMarker = tags::InBoss3,
     .boss = &Gc::BossState3,
     .bossSpawn = {0.0f, 68.71001f},
     .registerStage = RegisterStage3},
    {.level = 4,
     .title = "STAGE 4 BASE 2",
     .kind = StageKind::Rooms,
     .music = &Sound::SoundState24,
     .rooms = &kStage4Rooms,
     .registerStage = RegisterStage4,
     .reset = ResetStage4},
    {.level = 5,
     .title = "STAGE 5 SNOW FIELD",
     .kind = StageKind::Side,
     .cameraStop = 2,
     .music = &Sound::SoundState5,
     .respawn = kSideRespawn,
     .bossMarker = tags::InBoss5,
     .boss = &Gc::BossState5,
     .bossSpawn = {138.58f, 2.19f},
     .holdIsBehind = true,
     .registerStage = RegisterStage5},
    {.level = 6,
     .title = "STAGE 6 ENERGY ZONE",
     .kind = StageKind::Side,
     .cameraStop = 3,
     .music = &Sound::SoundState6,
     .respawn = kSideRespawn,
     .bossMarker = tags::InBoss6,
     .registerStage = RegisterStage6,
     .reset = ResetStage6},
    {.level = 7,
     .title = "STAGE 7 FORTRESS",
     .kind = StageKind::Side,
     .cameraStop = 4,
     .music = &Sound::SoundState7,
     .respawn = kSideRespawn,
     .bossMarker = tags::InBoss7,
     .registerStage = RegisterStage7},
    {.level = 8,
     .title = "STAGE 8 HIVE",
     .kind = StageKind::Side,
     .cameraStop = 5,
     .music = &Sound::SoundState8,
     .respawn = kSideRespawn,
     .bossMarker = tags::InBoss8,
     .registerStage = RegisterStage8},
};

} // namespace

int StageCount()
{
    return static_cast<int>(std::size(kStages));
}

// The row is taken by position and its level field is not consulted, so the table must stay in
// level order without gaps: level 8 reads kStages[7], and levels 0 and 9 give nullptr.
const StageInfo* FindStage(int level)
{
    if (level < 1 || level > StageCount())
    {
        return nullptr;
    }
    return &kStages[level - 1];
}

const StageInfo* FindStageByBossMarker(const char* tag)
{
    for (const StageInfo& s : kStages)
    {
        // Rows without a marker, such as the base stages, hold nullptr, which must be ruled out
        // before strcmp; the tag passed in must not be null either.
        if (s.bossMarker != nullptr && std::strcmp(s.bossMarker, tag) == 0)
        {
            return &s;
        }
    }
    return nullptr;
}

const StageInfo* CurrentStage()
{
    const IGameController* gc = IGameController::Instance;
    return gc != nullptr ? FindStage(gc->level) : nullptr;
}

bool IsBaseStage()
{
    const StageInfo* s = CurrentStage();
    return s != nullptr && s->kind == StageKind::Rooms;
}

bool InBossSection()
{
    // IsBaseStage() is true only when a controller exists, so it has to stay the left operand: it
    // guards the dereference on its right.
    return IsBaseStage() && IGameController::Instance->_manboss_bool;
}

bool BossReached()
{
    const IGameController* gc = IGameController::Instance;
    // The two flags cover the two ways to a boss: inBossArea counts in any stage, _manboss_bool
    // only in a stage played in rooms.
    return gc != nullptr && (gc->inBossArea || InBossSection());
}

bool IsVerticalStage()
{
    const StageInfo* s = CurrentStage();
    return s != nullptr && s->kind == StageKind::Vertical;
}

} // namespace game
