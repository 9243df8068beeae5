/*
 * Lobs one bullet for each second the gun is enabled. OnEnable sets up the repeating call to
 * Attack, which starts a BanDan routine; that one plays the animation, shows the cue, waits and
 * then spawns the bullet with a random velocity.
 */
#include "stages/stage1/Boss_Gun1.h"

#include "enemies/AttackCue.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game
{

void Boss_Gun1::OnEnable()
{
    IEnemyBasic::OnEnable();
    InvokeRepeating(&Boss_Gun1::Attack, 0.0f, 1.0f);
}

void Boss_Gun1::OnStart()
{
    IEnemyBasic::OnStart();
}

void Boss_Gun1::OnDisable()
{
    // OnEnable adds a repeating call each time, so one left running here would double the rate of
    // fire.
    CancelInvoke();
}

void Boss_Gun1::Attack()
{
    // Each shot is its own routine: with `time` above a second several are in
    // flight at once.
    StartRoutine(BanDan());
}

pf::Routine Boss_Gun1::BanDan()
{
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Boss1_Gun1", true);
    }
    if (AttackCue* cue = AttackCue::On(Cue))
    {
        cue->Show();
    }
    // At the default 0.5 a shot leaves before the next routine starts; at 1.5 the second routine
    // starts while the first still waits.
    co_await pf::Wait(time);
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr || gc->Boss1Bullet == nullptr)
    {
        co_return;
    }
    pf::GameObject* bullet = pool().Spawn(gc->Boss1Bullet, transform().position() + _post);
    if (bullet == nullptr)
    {
        co_return;
    }
    SoundShot();
    // The two axes are drawn separately, so flat and steep throws mix; the default ranges keep
    // every shot going left and up.
    const float vx = random().Range(speedX.x, speedX.y);
    const float vy = random().Range(speedY.x, speedY.y);
    if (auto* body = bullet->GetComponent<pf::Rigidbody>())
    {
        body->SetVelocity({vx, vy});
    }
}

void Boss_Gun1::OnTriggerEnter(pf::Collider& other)
{
    BlowUpOnFatalHit(other);
    IEnemyBasic::OnTriggerEnter(other);
}

void Boss_Gun1::Register(pf::Registry& registry)
{
    RegisterEnemy<Boss_Gun1>(registry, "Boss_Gun1")
        .Field("time", &Boss_Gun1::time)
        .Field("_post", &Boss_Gun1::_post)
        .Field("speedX", &Boss_Gun1::speedX)
        .Field("speedY", &Boss_Gun1::speedY)
        .Field("Cue", &Boss_Gun1::Cue);
}

} // namespace game
