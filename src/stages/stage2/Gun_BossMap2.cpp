/*
 * Runs a boss-room gun on a repeating timer that starts when it is enabled and is cancelled when
 * it is disabled. Each beat opens the hatch, shows the cue and starts a routine that waits out the
 * cue's lead, throws the shots and closes the hatch. A player bullet that finds or leaves no hit
 * points blows the gun up and switches it off.
 */
#include "stages/stage2/Gun_BossMap2.h"

#include "enemies/AttackCue.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game
{

void Gun_BossMap2::OnEnable()
{
    IEnemyBasic::OnEnable();
    Look(GunBossClose);
    InvokeRepeating(&Gun_BossMap2::BanDan, kFirstVolley, kPeriod);
}

void Gun_BossMap2::OnDisable()
{
    CancelInvoke();
}

void Gun_BossMap2::Look(const std::string& state)
{
    if (EnemyAni != nullptr && !state.empty())
    {
        EnemyAni->Play(state, true);
    }
}

void Gun_BossMap2::BanDan()
{
    Look(GunBossOpen);
    if (AttackCue* cue = AttackCue::On(Cue))
    {
        cue->Show();
    }
    StartRoutine(Volley());
}

pf::Routine Gun_BossMap2::Volley()
{
    const float lead = AttackCue::LeadOf(AttackCue::On(Cue));
    if (lead > 0.0f)
    {
        co_await pf::Wait(lead);
    }
    if (const IGameController* gc = IGameController::Instance)
    {
        for (float vx : {-3.2f, 0.0f, 3.2f})
        {
            SpawnThrown(gc->Boss1Bullet, Position(), {vx, 0.0f});
        }
    }
    // The lead comes out of the open time, so for a lead up to 1.8 s the hatch closes 1.8 s after
    // opening: 0.5 s of warning leaves 1.3 s here.
    co_await pf::Wait(kOpenTime - lead);
    Look(GunBossClose);
}

void Gun_BossMap2::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    Explode(Position() + pf::Vec2{0.0f, -0.5f});
    gameObject()->SetActive(false);
}

void Gun_BossMap2::Register(pf::Registry& registry)
{
    RegisterEnemy<Gun_BossMap2>(registry, "Gun_BossMap2")
        .Field("GunBossClose", &Gun_BossMap2::GunBossClose)
        .Field("GunBossOpen", &Gun_BossMap2::GunBossOpen)
        .Field("Cue", &Gun_BossMap2::Cue);
}

} // namespace game
