#include "enemies/ISpawnEnemy2.h"

#include "game/MainView.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game
{

bool ISpawnEnemy2::_spawnenemy = false;

void ISpawnEnemy2::OnCreate()
{
    m_startTime = CountTime; // the map's head start (or delay) for the first soldier
}

void ISpawnEnemy2::OnEnable()
{
    _spawnenemy = true;
    CountTime = m_startTime; // a stage begun again times its soldiers from its start, as the first time
}

void ISpawnEnemy2::OnTick()
{
    if (!_spawnenemy)
    {
        gameObject()->SetActive(false);
        return;
    }
    CountTime += time().deltaTime;
    if (CountTime >= RepeatTime)
    {
        CountTime = 0.0f;
        CreateEnemy();
    }
}

void ISpawnEnemy2::CreateEnemy()
{
    pf::ViewRect view;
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
