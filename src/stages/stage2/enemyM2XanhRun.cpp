/*
 * Sends a soldier across the room at constant speed. Enabling picks the direction from the side he
 * stands on, and each tick moves him until he is outside the room and goes back to the pool.
 */
#include "stages/stage2/enemyM2XanhRun.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

namespace game
{

void enemyM2XanhRun::OnEnable()
{
    IEnemyBasic::OnEnable();
    if (_rigid == nullptr)
    {
        _rigid = gameObject()->GetComponent<pf::Rigidbody>();
    }
    // Decided anew on each activation, as pooled soldiers return on either side; x = 0 counts as
    // left and runs right.
    const bool right = Position().x > 0.0f;
    if (sprite != nullptr)
    {
        sprite->flipX = !right;
    }
    Direct = right ? pf::Vec2{-1.0f, 0.0f} : pf::Vec2{1.0f, 0.0f};
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("run");
    }
}

void enemyM2XanhRun::OnTick()
{
    const float x = Position().x;
    if (x < -kRoomHalfWidth || x > kRoomHalfWidth)
    {
        pool().Recycle(gameObject());
    }
    // Scaled by the frame time: at speed 1.5 a 0.02 s tick moves him 0.03 units.
    transform().SetPosition(Position() + Direct * (time().deltaTime * speed));
}

void enemyM2XanhRun::Register(pf::Registry& registry)
{
    RegisterEnemy<enemyM2XanhRun>(registry, "enemyM2XanhRun")
        .Field("speed", &enemyM2XanhRun::speed)
        .Field("ID", &enemyM2XanhRun::ID);
}

} // namespace game
