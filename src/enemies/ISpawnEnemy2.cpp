#include "enemies/ISpawnEnemy2.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace game
{

bool ISpawnEnemy2::_spawnenemy = false;

void ISpawnEnemy2::OnEnable()
{
    _spawnenemy = true;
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
    const pf::Camera* cam = world().mainCamera();
    if (cam == nullptr || EnemyTemplate == nullptr)
    {
        return;
    }
    pf::Vec2 c = cam->position();
    float h = cam->orthographicSize;
    pf::Random& r = random();
    float x = c.x + cam->HalfWidth() + r.Range(2.0f, 3.0f);
    float y = c.y + r.Range(-h, h);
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
