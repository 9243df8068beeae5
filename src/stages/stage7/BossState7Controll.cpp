/*
 * Runs a gate that opens periodically to release soldiers and, once out of hit points, falls
 * together with its two guns. OnTick drives the clock and the gate's animation and starts
 * CreatEnemy for each opening. The touch that finishes it is handled in OnTriggerEnter, which
 * removes the guns and starts the fall; Fallen then does the blast, the reward and the switching
 * off. _killedByBullet carries the cause of death from the one to the other.
 */
#include "stages/stage7/BossState7Controll.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "game/Show.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace game
{

void BossState7Controll::OnEnable()
{
    IEnemyBasic::OnEnable();
    Show(Gun1, true);
    Show(Gun2, true);
    PlayGate("Idle");
    _killedByBullet = false;
    MarkBoss();
}

void BossState7Controll::PlayGate(const char* state)
{
    if (CuaMap7 != nullptr)
    {
        CuaMap7->Play(state);
    }
}

void BossState7Controll::OnTick()
{
    if (falling())
    {
        return;
    }
    pf::Vec2 player;
    if (!PlayerPosition(player) || std::fabs(Position().x - player.x) > kRange)
    {
        return; // out of range the clock stands still
    }
    CountTimeAttack += time().deltaTime;
    // One clock serves both phases: at 7 s it returns to 0 and the gate opens, and from 3 s on the
    // gate is shut until 7 s comes round again. Time out of range counts toward neither.
    if (CountTimeAttack >= kPeriod)
    {
        CountTimeAttack = 0.0f;
        PlayGate("Attack");
        StartRoutine(CreatEnemy());
    }
    else if (CountTimeAttack >= kShutAfter)
    {
        PlayGate("Idle");
    }
}

pf::Routine BossState7Controll::CreatEnemy()
{
    // The upper bound is exclusive, giving 1, 2 or 3 soldiers. With 3 they appear 0.5, 1.0 and 1.5
    // s after the opening, well before the gate shuts at 3 s. The routine does not test the range,
    // so a release goes on if the player walks off.
    const int n = random().Range(1, 4);
    for (int i = 0; i < n; ++i)
    {
        co_await pf::Wait(kReleaseGap);
        SpawnAt(EnemyTemplate, Position() + kReleaseAt);
    }
}

void BossState7Controll::OnTriggerEnter(pf::Collider& other)
{
    // Touches during the fall are ignored, so the guns do not explode again and the fall is not
    // restarted.
    if (falling())
    {
        return;
    }
    // Once the hit points are gone, whatever touches the gate next brings it down: its guns at once, the
    // gate after its fall.
    if (HpEnemy <= 0)
    {
        pf::GameObject* bullet = other.gameObject();
        // Noted now because Fallen runs later and has no access to the collider.
        _killedByBullet = IsPlayerBullet(*bullet);
        if (_killedByBullet)
        {
            // This branch returns before the base handler, so the bullet is put back into the pool
            // here.
            pool().Recycle(bullet);
        }
        for (pf::GameObject* gun : {Gun1, Gun2})
        {
            // A gun that is already switched off gets no blast.
            if (gun != nullptr && gun->activeInHierarchy())
            {
                Explode(gun->transform().position());
            }
        }
        Show(Gun1, false);
        Show(Gun2, false);
        PlayGate("Idle");
        StartFall(kFallHalf);
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void BossState7Controll::Fallen()
{
    Explode(Position());
    ScreenShake::Start(ScreenShake::kBlast);
    // The finishing touch bypassed the base handler, so the kill is scored here; a fall set off by
    // something other than a player bullet earns no reward and no death sound.
    if (_killedByBullet)
    {
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        AwardKill();
    }
    gameObject()->SetActive(false);
}

void BossState7Controll::Register(pf::Registry& registry)
{
    RegisterEnemy<BossState7Controll>(registry, "BossState7Controll")
        .Field("Gun1", &BossState7Controll::Gun1)
        .Field("Gun2", &BossState7Controll::Gun2)
        .Field("EnemyTemplate", &BossState7Controll::EnemyTemplate)
        .Field("CuaMap7", &BossState7Controll::CuaMap7)
        .Field("CountTimeAttack", &BossState7Controll::CountTimeAttack);
}

} // namespace game
