/*
 * Makes a soldier surface, lob a grenade and dive again whenever his clock comes due with the
 * player in range. Attack is a routine that switches sprite and hit collider together, so he can
 * be hit only while up. The grenade climbs on a tween of its own, and the tween's end bursts it
 * into shells, whatever the soldier is doing by then.
 */
#include "stages/stage3/EnemyWater.h"

#include "game/Cadence.h"
#include "game/IGameController.h"
#include "game/StageTable.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace game
{

namespace
{

// The grenade's end: it bursts where its climb stops, throwing three shells left, up and right.
void Burst(pf::GameObject& grenade, pf::ObjectPool& pool)
{
    const IGameController* gc = IGameController::Instance;
    // Read before the grenade goes back to the pool, since the effect and the shells all start
    // here.
    const pf::Vec2 at = grenade.transform().position();
    pool.Recycle(&grenade);
    if (gc == nullptr)
    {
        return;
    }
    if (gc->EffectNoCau != nullptr)
    {
        pool.Spawn(gc->EffectNoCau, at, 0.0f);
    }
    if (gc->Boss1Bullet == nullptr)
    {
        return;
    }
    for (const pf::Vec2 v : {pf::Vec2{-3.2f, 1.0f}, pf::Vec2{0.0f, 1.0f}, pf::Vec2{3.2f, 1.0f}})
    {
        pf::GameObject* shell = pool.Spawn(gc->Boss1Bullet, at, 0.0f);
        if (auto* body = shell != nullptr ? shell->GetComponent<pf::Rigidbody>() : nullptr)
        {
            body->SetVelocity(v);
        }
    }
}

} // namespace

void EnemyWater::OnEnable()
{
    IEnemyBasic::OnEnable();
    _spriteRenderer = gameObject()->GetComponent<pf::SpriteRenderer>();
    // Every activation begins submerged and out of reach, even if the last one ended in
    // mid-attack.
    Show(0);
    HitCollider = gameObject()->GetComponent<pf::CircleCollider>();
    if (HitCollider != nullptr)
    {
        HitCollider->SetEnabled(false);
    }
}

void EnemyWater::Show(int look)
{
    // A look without a sprite in the list leaves the current one in place.
    if (_spriteRenderer != nullptr && look < static_cast<int>(Sprites.size()))
    {
        _spriteRenderer->sprite = Sprites[static_cast<std::size_t>(look)];
    }
}

void EnemyWater::OnTick()
{
    pf::Vec2 player;
    if (!PlayerPosition(player))
    {
        return;
    }
    const pf::Vec2 own = Position();
    // Distance is measured along the stage's direction of travel only: height on a vertical stage,
    // x elsewhere.
    const float d = IsVerticalStage() ? player.y - own.y : player.x - own.x;
    if (std::fabs(d) > kRange)
    {
        return;
    }
    // Reached only in range, so the clock stands still while the player is away. An attack lasts
    // 2.5 s, well inside the 5 s period, so two don't overlap.
    if (CadenceDue(CountTimeAttack, time().deltaTime, kPeriod))
    {
        StartRoutine(Attack());
    }
}

pf::Routine EnemyWater::Attack()
{
    Show(1);
    if (HitCollider != nullptr)
    {
        HitCollider->SetEnabled(true);
    }
    co_await pf::Wait(0.5f);
    const IGameController* gc = IGameController::Instance;
    pf::GameObject* grenade =
        gc != nullptr ? SpawnAt(gc->BuletEnemyWater, Position() + pf::Vec2{0.0f, 1.0f}) : nullptr;
    if (grenade != nullptr)
    {
        SoundShot();
        // The callback gets the pool and a handle instead of the soldier, who may be shot before
        // the climb ends.
        pf::ObjectPool* pool = &this->pool();
        pf::ObjectHandle handle(grenade);
        // Climbs 3 units in one second: thrown by a soldier at y = 2, the grenade starts at 3 and
        // bursts at 6.
        world()
            .tweens()
            .MoveY(grenade->transform(), grenade->transform().position().y + 3.0f, 1.0f)
            .OnComplete(
                [handle, pool]
                {
                    pf::GameObject* g = handle.Get();
                    // A grenade swept away by a reset meanwhile stays in its pool.
                    if (g != nullptr && g->activeInHierarchy())
                    {
                        Burst(*g, *pool);
                    }
                });
    }
    // Stays up and exposed for 2 s after the throw, one second longer than the grenade climbs.
    co_await pf::Wait(2.0f);
    Show(0);
    if (HitCollider != nullptr)
    {
        HitCollider->SetEnabled(false);
    }
}

void EnemyWater::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
    if (HpEnemy > 0)
    {
        return;
    }
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnThrown(gc->EnemyDieEffect, Position(), {1.0f, 4.0f});
    }
    gameObject()->SetActive(false);
}

void EnemyWater::Register(pf::Registry& registry)
{
    RegisterEnemy<EnemyWater>(registry, "EnemyWater")
        .Field("Sprites", &EnemyWater::Sprites)
        .Field("CountTimeAttack", &EnemyWater::CountTimeAttack);
}

} // namespace game
