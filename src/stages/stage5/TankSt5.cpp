/*
 * Takes a tank through a timed slide to its firing spot, a firing loop and destruction by a player
 * bullet. OnEnable starts the slide, whose completion calls Arrived, which starts the BanDan
 * routine; that loop has no end of its own and is stopped by name. The fatal hit also releases the
 * camera.
 */
#include "stages/stage5/TankSt5.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game
{

void TankSt5::OnEnable()
{
    IEnemyBasic::OnEnable();
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("TankSt5", true);
    }
    // A loop left over from an earlier activation would otherwise fire during the slide.
    StopRoutine("BanDan");
    pf::ViewRect view;
    // With the view centred on x = 40 the tank stops at 39; without a main view it stops one unit
    // left of where it stands.
    const float to = (FindMainView(world(), view) ? view.centre.x : Position().x) - 1.0f;
    world()
        .tweens()
        .MoveX(transform(), to, kApproach)
        .SetEase(pf::Ease::Linear)
        .OnComplete(this, &TankSt5::Arrived);
}

void TankSt5::OnDisable()
{
    // A tank destroyed on its way in never arrives, so it never opens fire.
    world().tweens().Kill(transform());
}

void TankSt5::Arrived()
{
    if (!gameObject()->activeInHierarchy())
    {
        return;
    }
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Attack", true);
    }
    StartRoutine("BanDan", BanDan());
}

pf::Routine TankSt5::BanDan()
{
    for (;;)
    {
        // Waiting first puts the first shell 0.8 s after arrival. The angle of -150 degrees points
        // left and 30 degrees below the horizontal.
        co_await pf::Wait(kFireInterval);
        FireBullet(Position() + pf::Vec2{-1.2f, 0.6f}, kFireAngle, &IGameController::BuletDo);
    }
}

void TankSt5::OnTriggerEnter(pf::Collider& other)
{
    // Settled before the base handler runs, so both blocks below act on the same verdict whatever
    // the base does to the bullet or the hit points.
    const bool fatal = IsPlayerBullet(*other.gameObject()) && HpEnemy <= 0;
    if (fatal)
    {
        Explode(Position() + pf::Vec2{0.0f, 0.5f});
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        if (IGameController* gc = IGameController::Instance)
        {
            gc->CameraPause = false;
        }
        StopRoutine("BanDan");
    }
    // On the fatal hit the base rule's death scores the kill and puts the tank back into its pool.
    IEnemyBasic::OnTriggerEnter(other);
    // Still being active means the base did not put the tank back; the test keeps it from being
    // recycled twice.
    if (fatal && gameObject()->activeInHierarchy())
    {
        pool().Recycle(gameObject());
    }
}

void TankSt5::Register(pf::Registry& registry)
{
    RegisterEnemy<TankSt5>(registry, "TankSt5");
}

} // namespace game
