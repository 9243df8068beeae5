/*
 * Sends waves of enemies from the spawner's own position until a running total reaches kLimit.
 * OnTick keeps the clock and rolls for one of two routines, CreateEnemy1 or CreateEnemy2, which
 * wait, spawn their group and then add its size to _countEnemy. Enabling the object starts both
 * the clock and the total again.
 */
#include "enemies/ISpawnEnemyMap2.h"

#include "game/Cadence.h"
#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game
{

void ISpawnEnemyMap2::OnEnable()
{
    _countEnemy = 0;
    _countTime = 0.0f;
}

void ISpawnEnemyMap2::OnTick()
{
    // Tested only before a wave begins, so the last group may pass the limit: a total of 29
    // followed by a group of 4 ends at 33.
    if (_countEnemy >= kLimit)
    {
        return;
    }
    if (!CadenceDue(_countTime, time().deltaTime, kWavePeriod))
    {
        return;
    }
    if (random().Range(0, 100) > 30)
    {
        StartRoutine("CreateEnemy2", CreateEnemy2());
    }
    else
    {
        StartRoutine("CreateEnemy1", CreateEnemy1());
    }
}

void ISpawnEnemyMap2::Spawn(const pf::Template* source)
{
    if (source != nullptr)
    {
        pool().Spawn(source, transform().position(), 0.0f);
    }
}

pf::Routine ISpawnEnemyMap2::CreateEnemy1()
{
    int r = random().Range(0, 100);
    co_await pf::Wait(0.3f);
    // Fetched after the wait, so the pointer is not held across a suspension during which the
    // controller could change.
    const IGameController* gc = IGameController::Instance;
    if (r <= 50)
    {
        Spawn(EnemyTemplate);
        _countEnemy += 1;
    }
    else if (r <= 55)
    {
        Spawn(gc != nullptr ? gc->EnemyDoMap2Nhay : nullptr);
        _countEnemy += 1;
    }
    else if (r <= 60)
    {
        Spawn(gc != nullptr ? gc->EnemyDoMap2Run : nullptr);
        _countEnemy += 1;
    }
    else
    {
        Spawn(EnemyTemplate);
        co_await pf::Wait(0.3f);
        Spawn(EnemyTemplate);
        // The total grows by the group's planned size even if Spawn was given no template, so the
        // waves still come to an end.
        _countEnemy += 2;
    }
}

pf::Routine ISpawnEnemyMap2::CreateEnemy2()
{
    int r = random().Range(0, 100);
    co_await pf::Wait(0.3f);
    // A roll of 40 gives 4 soldiers, at 0.3, 0.6, 0.9 and 1.2 s after the routine starts, well
    // inside the 3 s wave period.
    int count = r <= 30 ? 1 : r <= 50 ? 4 : 2;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            co_await pf::Wait(0.3f);
        }
        Spawn(EnemyTemplate2);
    }
    _countEnemy += count;
}

void ISpawnEnemyMap2::Register(pf::Registry& registry)
{
    registry.Class<ISpawnEnemyMap2>("ISpawnEnemyMap2")
        .Field("EnemyTemplate", &ISpawnEnemyMap2::EnemyTemplate)
        .Field("EnemyTemplate2", &ISpawnEnemyMap2::EnemyTemplate2);
}

} // namespace game
