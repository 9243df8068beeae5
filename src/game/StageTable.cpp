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

// The side stages look for ground ahead and high; the climb at the centre, landing close above it.
constexpr RespawnProbe kSideRespawn = {2.0f, 4.0f, 6.0f};
constexpr RespawnProbe kClimbRespawn = {0.0f, 5.0f, 0.5f};

// One row per stage, in order.
const StageInfo kStages[] = {
    {1, "STAGE 1 JUNGLE", StageKind::Side, 0, &Sound::SoundState5, false, kSideRespawn, tags::InBoss1},
    {2, "STAGE 2 BASE 1", StageKind::Rooms, -1, &Sound::SoundState24, false, {}, nullptr},
    {3, "STAGE 3 WATERFALL", StageKind::Vertical, 1, &Sound::SoundState3, true, kClimbRespawn, tags::InBoss3,
     &Gc::BossState3, {0.0f, 68.71001f}},
    {4, "STAGE 4 BASE 2", StageKind::Rooms, -1, &Sound::SoundState24, false, {}, nullptr},
    {5, "STAGE 5 SNOW FIELD", StageKind::Side, 2, &Sound::SoundState5, false, kSideRespawn, tags::InBoss5,
     &Gc::BossState5, {138.58f, 2.19f}},
    {6, "STAGE 6 ENEGY ZONE", StageKind::Side, 3, &Sound::SoundState5, false, kSideRespawn, tags::InBoss6},
    {7, "STAGE 7 ...", StageKind::Side, 4, &Sound::SoundState5, false, kSideRespawn, tags::InBoss7},
    {8, "STAGE 8 ...", StageKind::Side, 5, &Sound::SoundState5, false, kSideRespawn, tags::InBoss8},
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

bool IsVerticalStage()
{
    const StageInfo* s = CurrentStage();
    return s != nullptr && s->kind == StageKind::Vertical;
}

} // namespace game
