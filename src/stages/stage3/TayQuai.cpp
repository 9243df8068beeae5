/*
 * Runs one of the boss's arms: it plays its opening animation once, then sways in a loop, while a
 * clock fires a shell at the player every period. The cue comes on ahead of each shot by its own
 * lead. Player bullets wear the arm down until one finds no points left and switches it off.
 */
#include "stages/stage3/TayQuai.h"

#include "enemies/AttackCue.h"
#include "enemies/IEnemyBasic.h"
#include "game/IGameController.h"
#include "game/RunClocks.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "stages/base/BuletBoss2.h"

namespace game
{

void TayQuai::OnCreate()
{
    // The clock is handed to RunClocks for the arm's lifetime, so OnDestroy must take it back
    // before the member is gone.
    RunClocks::Keep(CountTime);
}

void TayQuai::OnDestroy()
{
    RunClocks::Forget(CountTime);
}

void TayQuai::OnEnable()
{
    // Restores the hit points on every activation; the clock isn't reset here and goes on from its
    // last value.
    hp = kHp;
    skeleton = gameObject()->GetComponent<pf::SkeletonAnimation>();
    if (skeleton != nullptr)
    {
        skeleton->SetLoop(false);
        skeleton->SetAnimationName(Mo);
    }
    StartRoutine(Ani2());
}

pf::Routine TayQuai::Ani2()
{
    co_await pf::Wait(kSwayAfter);
    if (skeleton != nullptr)
    {
        skeleton->SetLoop(true);
        skeleton->SetAnimationName(Luon);
    }
}

void TayQuai::OnTick()
{
    CountTime += time().deltaTime;
    AttackCue* cue = AttackCue::On(Cue);
    // True only in the last Lead seconds of the period: with a lead of 0.5, from kPeriod - 0.5 on.
    // The showing test keeps later ticks in that window from restarting the cue.
    if (cue != nullptr && !cue->showing() && CountTime < kPeriod && CountTime + cue->Lead >= kPeriod)
    {
        cue->Show();
    }
    if (CountTime >= kPeriod)
    {
        CountTime = 0.0f;
        CreateBulet();
    }
}

void TayQuai::CreateBulet()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr || gc->BuletBossState3 == nullptr)
    {
        return;
    }
    // Varies the starting height by up to one unit either way, while x stays as set in the scene.
    const float r = random().Range(-1.0f, 1.0f);
    BuletBoss2::Aim(pool().Spawn(gc->BuletBossState3, transform().position() + pf::Vec2{x, r}, 0.0f));
}

void TayQuai::OnTriggerEnter(pf::Collider& other)
{
    if (!IEnemyBasic::IsPlayerBullet(*other.gameObject()))
    {
        return;
    }
    const IGameController* gc = IGameController::Instance;
    if (gc != nullptr && gc->EffectDanban != nullptr)
    {
        pool().Spawn(gc->EffectDanban, other.transform().position(), 0.0f);
    }
    // The arm takes one bullet more than kHp: the hit that brings hp to 0 still returns here, and
    // the next one destroys it.
    if (hp > 0)
    {
        hp -= 1;
        return;
    }
    if (gc != nullptr && gc->EffectNoCau != nullptr)
    {
        pool().Spawn(gc->EffectNoCau, transform().position(), 0.0f);
    }
    gameObject()->SetActive(false);
}

void TayQuai::Register(pf::Registry& registry)
{
    registry.Class<TayQuai>("TayQuai")
        .Field("Mo", &TayQuai::Mo)
        .Field("Luon", &TayQuai::Luon)
        .Field("x", &TayQuai::x)
        .Field("Cue", &TayQuai::Cue);
}

} // namespace game
