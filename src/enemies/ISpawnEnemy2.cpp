/*
 * Sends enemies in from beyond the right edge of the main view on a repeating clock. Each tick
 * advances CountTime through CadenceDue and calls CreateEnemy once RepeatTime is reached. The
 * static _spawnenemy flag is shared, so clearing it once makes each spawner switch its own object
 * off at its next tick. OnCreate notes the starting clock and joins s_all, the list RestartClocks
 * walks to rewind them.
 */
#include "enemies/ISpawnEnemy2.h"

#include "game/Cadence.h"
#include "game/MainView.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

namespace game
{

bool ISpawnEnemy2::_spawnenemy = false;

std::vector<ISpawnEnemy2*> ISpawnEnemy2::s_all;

void ISpawnEnemy2::OnCreate()
{
    m_startTime = CountTime; // the map's head start (or delay) for the first soldier
    s_all.push_back(this);
}

void ISpawnEnemy2::OnDestroy()
{
    s_all.erase(std::remove(s_all.begin(), s_all.end(), this), s_all.end());
}

void ISpawnEnemy2::RestartClocks()
{
    for (ISpawnEnemy2* spawner : s_all)
    {
        spawner->CountTime = spawner->m_startTime;
    }
}

void ISpawnEnemy2::OnEnable()
{
    // The flag is static, so enabling any one spawner lifts the stop for all of them.
    _spawnenemy = true;
}

void ISpawnEnemy2::OnTick()
{
    if (!_spawnenemy)
    {
        gameObject()->SetActive(false);
        return;
    }
    // CountTime may start below zero: at -2 with a RepeatTime of 1 the first soldier comes after 3
    // s, the later ones 1 s apart.
    if (CadenceDue(CountTime, time().deltaTime, RepeatTime))
    {
        CreateEnemy();
    }
}

void ISpawnEnemy2::CreateEnemy()
{
    pf::ViewRect view;
    // The clock is already back at 0 here, so a missing view or template loses this turn instead
    // of postponing it.
    if (!FindMainView(world(), view) || EnemyTemplate == nullptr)
    {
        return;
    }
    pf::Random& r = random();
    float x = view.right() + r.Range(2.0f, 3.0f);
    float y = view.centre.y + r.Range(-view.halfHeight, view.halfHeight);
    pool().Spawn(EnemyTemplate, {x, y}, 0.0f);
}

void ISpawnEnemy2::Register(pf::Registry& registry)
{
    registry.Class<ISpawnEnemy2>("ISpawnEnemy2")
        .Field("EnemyTemplate", &ISpawnEnemy2::EnemyTemplate)
        .Field("CountTime", &ISpawnEnemy2::CountTime)
        .Field("RepeatTime", &ISpawnEnemy2::RepeatTime);
}

} // namespace game
