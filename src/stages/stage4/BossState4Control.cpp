/*
 * Times the boss's attacks and turns its last hit into either a fall or a plain removal. OnTick
 * counts CountTime up and starts CreateBulet as a routine, which waits out the glow, fires vt1
 * then vt2 through FireFrom and drops the bomb. Hits go through the base rule first, and the win
 * is claimed from the game controller before the boss goes. Once falling() is true, neither ticks
 * nor hits do anything more here.
 */
#include "stages/stage4/BossState4Control.h"

#include "audio/SoundManagerController.h"
#include "enemies/AttackCue.h"
#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "stages/base/BossBomb.h"
#include "stages/base/BuletBoss2.h"
#include "stages/base/HoatCanhMap2.h"

namespace game
{

BossState4Control::BossState4Control()
{
    // Nothing in this class calls these two; they are reached by name, so the strings must stay as
    // they are.
    RegisterOperation("DoStart", &BossState4Control::DoStart);
    RegisterOperation("OnCompleteTween", &BossState4Control::OnCompleteTween);
}

void BossState4Control::OnEnable()
{
    IEnemyBasic::OnEnable();
    MarkBoss();
}

void BossState4Control::DoStart()
{
    SetCollidersEnabled(false);
}

void BossState4Control::OnCompleteTween()
{
    SetCollidersEnabled(true);
}

void BossState4Control::SetCollidersEnabled(bool enabled)
{
    // Walked in place rather than collected: the boss comes in from the pool mid-fight.
    for (const auto& c : gameObject()->components())
    {
        if (auto* circle = dynamic_cast<pf::CircleCollider*>(c.get()))
        {
            circle->SetEnabled(enabled);
        }
    }
}

void BossState4Control::OnTick()
{
    if (falling())
    {
        return;
    }
    CountTime += time().deltaTime;
    if (CountTime < kVolleyPeriod)
    {
        return;
    }
    CountTime = 0.0f;
    StartRoutine("CreateBulet", CreateBulet());
}

// If the cue's lead is L, the shells leave at L and L + 0.3 s and the bomb drops at L + 1.1 s,
// counted from the start of the volley.
pf::Routine BossState4Control::CreateBulet()
{
    AttackCue* cue = AttackCue::On(Cue);
    if (cue != nullptr)
    {
        cue->Show();
    }
    co_await pf::Wait(AttackCue::LeadOf(cue));
    SoundShot();
    FireFrom(vt1);
    co_await pf::Wait(kSecondShell);
    FireFrom(vt2);
    co_await pf::Wait(kBombAfter);
    BossBomb::DropOver(world(), Bomb);
}

void BossState4Control::FireFrom(const pf::Transform* muzzle)
{
    const IGameController* gc = IGameController::Instance;
    // A missing controller or an unset muzzle skips this shell only; the rest of the volley goes
    // on.
    if (gc == nullptr || muzzle == nullptr)
    {
        return;
    }
    BuletBoss2::Aim(SpawnAt(gc->BuletBossState4, muzzle->position()));
}

void BossState4Control::OnTriggerEnter(pf::Collider& other)
{
    // Bullets that land during the fall must not claim the win or start the fall a second time.
    if (falling())
    {
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    const bool wins = gc->BeginWin(); // not once the last life is lost
    for (const pf::Transform* muzzle : {vt1, vt2})
    {
        if (muzzle != nullptr)
        {
            Explode(muzzle->position());
        }
    }
    if (!wins)
    {
        pool().Recycle(gameObject()); // the last life is already lost: no outro
        return;
    }
    gc->checkwin = true;
    StartFall(kFallHalf);
}

void BossState4Control::Fallen()
{
    HoatCanhMap2::Begin(*gameObject());
}

void BossState4Control::Register(pf::Registry& registry)
{
    RegisterEnemy<BossState4Control>(registry, "BossState4Control")
        .Field("vt1", &BossState4Control::vt1)
        .Field("vt2", &BossState4Control::vt2)
        .Field("Cue", &BossState4Control::Cue)
        .Field("Bomb", &BossState4Control::Bomb);
}

} // namespace game
