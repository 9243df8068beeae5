#include "game/StageTable.h"

#include "game/IGameController.h"
#include "game/Tags.h"

#include <cstring>
#include <iterator>

namespace game
{

namespace
{

using Sound = SoundManagerController;
using Gc = IGameController;

// The side stages look for ground ahead and high, with land for 1.2 s of running (4.5 units a second)
// before the soldier; the climb at the centre, landing close above it on whatever ledge is there.
constexpr RespawnProbe kSideRespawn = {2.0f, 4.0f, 6.0f, 5.4f};
constexpr RespawnProbe kClimbRespawn = {0.0f, 5.0f, 0.5f, 0.0f};

// The base stages' rooms after the first one, and the boss room that ends them.
const pf::Template* const Gc::*const kStage2Cores[] = {&Gc::Nencua2, &Gc::Nencua3, &Gc::Nencua4,
                                                       &Gc::Nencua5};
constexpr RoomChain kStage2Rooms = {kStage2Cores, 4, &Gc::BossMap2, true};
const pf::Template* const Gc::*const kStage4Cores[] = {&Gc::Cua2, &Gc::Cua3, &Gc::Cua4, &Gc::Cua5,
                                                       &Gc::Cua6, &Gc::Cua7, &Gc::Cua8};
constexpr RoomChain kStage4Rooms = {kStage4Cores, 7, &Gc::BossState4, false};

// One row per stage, in order.
const StageInfo kStages[] = {
    {1,
     "STAGE 1 JUNGLE",
     StageKind::Side,
     0,
     &Sound::SoundState5,
     false,
     kSideRespawn,
     tags::InBoss1,
     nullptr,
     {},
     nullptr,
     false,
     0},
    {2,
     "STAGE 2 BASE 1",
     StageKind::Rooms,
     -1,
     &Sound::SoundState24,
     false,
     {},
     nullptr,
     nullptr,
     {},
     &kStage2Rooms},
    {3,
     "STAGE 3 WATERFALL",
     StageKind::Vertical,
     1,
     &Sound::SoundState3,
     true,
     kClimbRespawn,
     tags::InBoss3,
     &Gc::BossState3,
     {0.0f, 68.71001f},
     nullptr},
    {4,
     "STAGE 4 BASE 2",
     StageKind::Rooms,
     -1,
     &Sound::SoundState24,
     false,
     {},
     nullptr,
     nullptr,
     {},
     &kStage4Rooms},
    {5,
     "STAGE 5 SNOW FIELD",
     StageKind::Side,
     2,
     &Sound::SoundState5,
     false,
     kSideRespawn,
     tags::InBoss5,
     &Gc::BossState5,
     {138.58f, 2.19f},
     nullptr,
     true,
     1},
    {6,
     "STAGE 6 ENERGY ZONE",
     StageKind::Side,
     3,
     &Sound::SoundState6,
     false,
     kSideRespawn,
     tags::InBoss6,
     nullptr,
     {},
     nullptr,
     false,
     2},
    {7,
     "STAGE 7 FORTRESS",
     StageKind::Side,
     4,
     &Sound::SoundState7,
     false,
     kSideRespawn,
     tags::InBoss7,
     nullptr,
     {},
     nullptr,
     false,
     3},
    {8,
     "STAGE 8 HIVE",
     StageKind::Side,
     5,
     &Sound::SoundState8,
     false,
     kSideRespawn,
     tags::InBoss8,
     nullptr,
     {},
     nullptr,
     false,
     4},
};

} // namespace

const StageInfo* FindStage(int level)
{
    if (level < 1 || level > static_cast<int>(std::size(kStages)))
    {
        return nullptr;
    }
    return &kStages[level - 1];
}

const StageInfo* FindStageByBossMarker(const char* tag)
{
    for (const StageInfo& s : kStages)
    {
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
    return IsBaseStage() && IGameController::Instance->_manboss_bool;
}

bool BossReached()
{
    const IGameController* gc = IGameController::Instance;
    return gc != nullptr && (gc->inBossArea || InBossSection());
}

bool IsVerticalStage()
{
    const StageInfo* s = CurrentStage();
    return s != nullptr && s->kind == StageKind::Vertical;
}

} // namespace game
