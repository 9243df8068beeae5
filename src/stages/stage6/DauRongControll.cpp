/*
 * Cycles a stationary shooter between idle and attack and ties a barrier to its life. OnTick picks
 * the animation from the clock and the player's distance; the attack animation calls SinhDan,
 * which spawns the fireball and passes it to BuletBoss2 for aiming. OnEnable raises the barrier,
 * and the death in OnTriggerEnter removes it.
 */
#include "stages/stage6/DauRongControll.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "stages/base/BuletBoss2.h"

#include <cmath>

namespace game
{

DauRongControll::DauRongControll()
{
    RegisterOperation("SinhDan", &DauRongControll::SinhDan);
}

void DauRongControll::OnEnable()
{
    IEnemyBasic::OnEnable();
    if (TuongChan != nullptr)
    {
        TuongChan->SetActive(true);
    }
}

void DauRongControll::OnTick()
{
    // The clock runs ahead of the range test, so the cycle also advances while the player is away.
    CountTimeAtk += time().deltaTime;
    // Without an animator there is no attack either, since SinhDan is called from the animation.
    if (EnemyAni == nullptr)
    {
        return;
    }
    pf::Vec2 player;
    const bool near = PlayerPosition(player) && std::fabs(Position().x - player.x) <= kRange;
    if (near && CountTimeAtk >= kIdleTime)
    {
        // Between 2 and 3 s the attack is simply kept playing. A near tick at 3.01 s sets the
        // clock to 0, and the ticks after it play Idle until 2 s is reached again. With the player
        // away nothing resets the clock, so it can grow past 3.
        if (CountTimeAtk >= kCycleTime)
        {
            CountTimeAtk = 0.0f;
        }
        EnemyAni->Play("Attack");
        return;
    }
    EnemyAni->Play("Idle");
}

void DauRongControll::SinhDan()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    SoundShot();
    BuletBoss2::Aim(SpawnAt(gc->buletDragon, Position() + kMouth));
}

void DauRongControll::OnTriggerEnter(pf::Collider& other)
{
    // Out of hit points, the head goes at the next touch of anything, the player's body included.
    if (HpEnemy <= 0)
    {
        // A head with no barrier assigned still dies in the normal way below.
        if (TuongChan != nullptr)
        {
            TuongChan->SetActive(false);
            const pf::Vec2 p = TuongChan->transform().position();
            // Three blasts in a column cover the barrier: with its centre at y = 3 they go off at
            // 3, 4 and 2.
            Explode(p);
            Explode(p + pf::Vec2{0.0f, 1.0f});
            Explode(p + pf::Vec2{0.0f, -1.0f});
        }
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        gameObject()->SetActive(false);
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void DauRongControll::Register(pf::Registry& registry)
{
    RegisterEnemy<DauRongControll>(registry, "DauRongControll")
        .Field("TuongChan", &DauRongControll::TuongChan);
}

} // namespace game
