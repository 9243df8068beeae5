/*
 * Runs stage 2's boss as a cycle of warning, shell and bomb until its hit points are gone.
 * OnEnable starts the Attacks loop, and OnTriggerEnter watches for the fatal hit. BeginWin then
 * decides the ending: if it refuses, the boss explodes and is recycled at once, otherwise
 * StartFall runs and Fallen hands over to HoatCanhMap2::Begin, which recycles the boss.
 */
#include "stages/stage2/BossMap2Control.h"

#include "audio/SoundManagerController.h"
#include "enemies/AttackCue.h"
#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"
#include "stages/base/BossBomb.h"
#include "stages/base/BuletBoss2.h"
#include "stages/base/HoatCanhMap2.h"

namespace game
{

void BossMap2Control::OnEnable()
{
    IEnemyBasic::OnEnable();
    MarkBoss();
    StartRoutine(Attacks());
}

pf::Routine BossMap2Control::Attacks()
{
    co_await pf::Wait(kFirstAttack);
    for (;;)
    {
        AttackCue* cue = AttackCue::On(Cue);
        if (cue != nullptr)
        {
            cue->Show();
        }
        const float lead = AttackCue::LeadOf(cue);
        co_await pf::Wait(lead);
        BanDan();
        co_await pf::Wait(kBombAfter);
        BossBomb::DropOver(world(), Bomb);
        // Waits out the rest of the period: a lead of 0.5 leaves 2.6 - 0.5 - 0.8 = 1.3 seconds.
        // The lead has to stay below 1.8 for anything to remain.
        co_await pf::Wait(kFirePeriod - lead - kBombAfter);
    }
}

void BossMap2Control::OnDisable()
{
    CancelInvoke();
}

void BossMap2Control::BanDan()
{
    const IGameController* gc = IGameController::Instance;
    const IPlayerController* player = IPlayerController::Instance;
    // The shell is skipped when the player is level with the boss or higher; the bomb still
    // follows in Attacks.
    if (gc == nullptr || player == nullptr || player->transform().position().y >= Position().y)
    {
        return;
    }
    SoundShot();
    BuletBoss2::Aim(SpawnAt(gc->BuletBossMap2, Position()));
}

void BossMap2Control::OnTriggerEnter(pf::Collider& other)
{
    // Hits during the fall stop here, so BeginWin is not asked a second time.
    if (falling())
    {
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
    // HpEnemy is read after the base handler has dealt with this hit, so the order of the two
    // matters.
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    if (!gc->BeginWin())
    {
        Explode(Position() + pf::Vec2{0.0f, -0.5f});
        pool().Recycle(gameObject()); // the last life is already lost: no outro
        return;
    }
    gc->checkwin = true;
    if (gc->BossMap2 != nullptr)
    {
        // Its guns go at once; the reactor burns for a while before the outro.
        const auto& parts = gc->BossMap2->children();
        // The guns are found by their place among the children of BossMap2, so reordering those
        // would hide other parts; a missing index is skipped.
        for (std::size_t i : {std::size_t{3}, std::size_t{4}})
        {
            if (i < parts.size())
            {
                parts[i]->SetActive(false);
            }
        }
    }
    StartFall(kFallHalf);
}

void BossMap2Control::Fallen()
{
    if (IGameController::Instance == nullptr)
    {
        return;
    }
    Explode(Position() + pf::Vec2{0.0f, -0.5f});
    HoatCanhMap2::Begin(*gameObject());
}

void BossMap2Control::Register(pf::Registry& registry)
{
    RegisterEnemy<BossMap2Control>(registry, "BossMap2Control")
        .Field("Cue", &BossMap2Control::Cue)
        .Field("Bomb", &BossMap2Control::Bomb);
}

} // namespace game
