/*
 * Moves a crawler by a chain of tweens, each one's completion starting the next: OnEnable rears it
 * out, PullBack returns it, Crawl takes it left and Done recycles it. There is no per-frame code
 * here.
 */
#include "stages/stage8/EnemyBoss8.h"

#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"

namespace game
{

void EnemyBoss8::OnEnable()
{
    IEnemyBasic::OnEnable(); // full hit points again, each time the pool brings it back
    pf::TweenManager& tweens = world().tweens();
    // A pooled object may still have a tween from its last life, whose callback would break into
    // the new chain.
    tweens.Kill(transform());
    const float y = Position().y;
    if (isTop)
    {
        transform().SetEulerZ(180.0f);
        tweens.MoveY(transform(), y - kRear, kOutTime).OnComplete(this, &EnemyBoss8::PullBack);
        return;
    }
    tweens.MoveY(transform(), y + kRear, kOutTime).OnComplete(this, &EnemyBoss8::PullBack);
}

void EnemyBoss8::PullBack()
{
    const float y = Position().y;
    world()
        .tweens()
        .MoveY(transform(), isTop ? y + kRear : y - kRear, kBackTime)
        .OnComplete(this, &EnemyBoss8::Crawl);
}

void EnemyBoss8::Crawl()
{
    // The time follows from the distance, so the speed stays the same: 12 units at 2 a second take
    // 6 seconds.
    world()
        .tweens()
        .MoveX(transform(), Position().x - m_crawl, m_crawl / kCrawlSpeed)
        .SetEase(pf::Ease::Linear)
        .OnComplete(this, &EnemyBoss8::Done);
}

void EnemyBoss8::Done()
{
    if (!gameObject()->activeSelf())
    {
        return; // shot on the way: the base death has already put it back
    }
    pool().Recycle(gameObject());
}

void EnemyBoss8::Register(pf::Registry& registry)
{
    RegisterEnemy<EnemyBoss8>(registry, "EnemyBoss8").Field("isTop", &EnemyBoss8::isTop);
}

} // namespace game
