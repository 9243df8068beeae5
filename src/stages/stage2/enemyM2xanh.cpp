/*
 * Drives a soldier by two one-second timers, one for hopping and one for shooting, both started on
 * enable. Each tick recycles him once he has left the room, otherwise probes for ground under his
 * feet. That probe picks his animation and decides whether the next attack may fire.
 */
#include "stages/stage2/enemyM2xanh.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

void enemyM2xanh::OnEnable()
{
    IEnemyBasic::OnEnable();
    if (_rigid == nullptr)
    {
        _rigid = gameObject()->GetComponent<pf::Rigidbody>();
    }
    const bool right = Position().x > 0.0f;
    if (sprite != nullptr)
    {
        sprite->flipX = !right;
    }
    // The hop leans away from the starting side and stays so for the whole activation, which
    // carries him across and finally out of the room.
    JumpE = right ? pf::Vec2{-0.5f, 4.0f} : pf::Vec2{0.5f, 4.0f};
    checkdown = false;
    // Clears timers left from an earlier activation, which would otherwise double the hops and
    // shots.
    CancelInvoke();
    InvokeRepeating(&enemyM2xanh::Jump, 0.0f, 1.0f);
    InvokeRepeating(&enemyM2xanh::Attack, 0.0f, 1.0f);
}

void enemyM2xanh::OnDisable()
{
    CancelInvoke();
}

void enemyM2xanh::OnTick()
{
    const float x = Position().x;
    if (x < -kRoomHalfWidth || x > kRoomHalfWidth)
    {
        CancelInvoke();
        pool().Recycle(gameObject());
    }
    const IPlayerController* player = IPlayerController::Instance;
    // Without a player the mask is empty, so the ray finds no ground and he counts as airborne.
    const std::uint32_t mask = player != nullptr ? player->GroundMap2 : 0u;
    const pf::Vec2 from = Boxdung != nullptr ? Boxdung->position() : Position();
    _hit = world().physics().Raycast(from, {0.0f, -1.0f}, 0.01f, mask);
    checkdown = _hit.collider != nullptr;
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play(checkdown ? "ngoi" : "nhay");
    }
}

void enemyM2xanh::Jump()
{
    if (_rigid != nullptr)
    {
        // Sets the velocity instead of adding to it, so hops don't build up speed.
        _rigid->SetVelocity(JumpE);
    }
}

void enemyM2xanh::Attack()
{
    const int r = random().Range(0, 100);
    const float x = Position().x;
    // Rolls above 80 hold fire, so about four beats in five pass. The ground state is the one the
    // last tick found.
    if (r > 80 || !checkdown || x <= -kRoomHalfWidth || x >= kRoomHalfWidth)
    {
        return;
    }
    pf::Vec2 target;
    if (!PlayerPosition(target))
    {
        return;
    }
    FireBullet(Position() + pf::Vec2{0.0f, 0.5f}, AimAngle(target), nullptr, ShotSpeed::Room);
}

void enemyM2xanh::Register(pf::Registry& registry)
{
    RegisterEnemy<enemyM2xanh>(registry, "enemyM2xanh")
        .Field("Boxdung", &enemyM2xanh::Boxdung)
        .Field("ID", &enemyM2xanh::ID);
}

} // namespace game
