/*
 * Drives a boss that waits for the player, then alternates runs and throws until it is shot down.
 * OnTick wakes and moves it, while the routines BossRun and NemDan start each other in turn;
 * BossRun sets Sts, which tells OnTick whether to move. The balls come from EventNemdan, called by
 * the attack animation. When the hit points run out OnTriggerEnter starts a fall, and Fallen leads
 * to Die, which blasts the boss and flattens the gate.
 */
#include "stages/stage6/BossState6Controll.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace game
{

namespace
{

constexpr const char* kBossRun = "BossRun";
constexpr const char* kNemDan = "NemDan";

} // namespace

BossState6Controll::BossState6Controll()
{
    RegisterOperation("EventNemdan", &BossState6Controll::EventNemdan);
}

void BossState6Controll::OnCreate()
{
    IEnemyBasic::OnCreate();
    // The starting scale becomes the facing state: BossRun flips this copy and writes it back to
    // the transform.
    localScale = transform().localScale();
}

void BossState6Controll::OnEnable()
{
    IEnemyBasic::OnEnable();
    Sts = Status::Idle;
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Idle");
    }
    transform().SetLocalPosition(kIdlePosition);
    MarkBoss();
}

void BossState6Controll::OnTick()
{
    if (falling())
    {
        return;
    }
    if (Sts == Status::Idle)
    {
        pf::Vec2 player;
        if (PlayerPosition(player) && std::fabs(Position().x - player.x) <= kWakeDistance)
        {
            StartRoutine(kBossRun, BossRun());
        }
        return;
    }
    if (Sts != Status::Run)
    {
        return; // the boss stands while throwing
    }
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Run");
    }
    // With a scale of 1 and a speed of 2, dir is -1 and a tick of 0.02 s moves the boss 0.04 units
    // left.
    const float dir = localScale.x > 0.0f ? -1.0f : 1.0f;
    transform().SetPosition(Position() + pf::Vec2{dir, 0.0f} * (time().deltaTime * speed));
}

// World minus local x gives the parent's offset, so the lane stays put while the boss moves along
// it. With the parent at x = 0 and a speed of 2, the lane runs from 80.97 to 90.97, and the margin
// widens it to 78.97 to 92.97.
bool BossState6Controll::SweepsGround(float x) const
{
    // The lane in the world: the idle point as placed under the boss's parent.
    const float right = kIdlePosition.x + (Position().x - transform().localPosition().x);
    const float left = right - speed * kRunTime;
    return x >= left - kLaneMargin && x <= right + kLaneMargin;
}

pf::Routine BossState6Controll::BossRun()
{
    Sts = Status::Run;
    co_await pf::Wait(kRunTime);
    // Turning before the throws makes the balls fly the way the next run will go.
    localScale = {-localScale.x, localScale.y};
    transform().SetLocalScale(localScale);
    Sts = Status::Attk;
    StartRoutine(kNemDan, NemDan());
}

pf::Routine BossState6Controll::NemDan()
{
    // The three waits place the attacks at 0.3 s and 0.6 s and the next run at 0.9 s, so the
    // second attack has its own gap before the boss moves off.
    co_await pf::Wait(kThrowGap);
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Attack", true);
    }
    co_await pf::Wait(kThrowGap);
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Attack", true);
    }
    co_await pf::Wait(kThrowGap);
    StartRoutine(kBossRun, BossRun());
}

void BossState6Controll::EventNemdan()
{
    if (falling())
    {
        return;
    }
    // After a run to the left the scale is negative, so s is 1: the ball starts one unit to the
    // right and flies right at 5 units per second.
    const float s = localScale.x < 0.0f ? 1.0f : -1.0f;
    // One unit ahead, two up and one nearer in z.
    pf::GameObject* ball = SpawnThrown(DanBoss6, Position() + pf::Vec2{s, 2.0f}, {kThrowSpeed * s, 0.0f});
    if (ball != nullptr)
    {
        SoundShot();
        ball->transform().SetLocalZ(transform().localZ() + 1.0f);
    }
}

void BossState6Controll::OnTriggerEnter(pf::Collider& other)
{
    // A touch during the fall must not start a second one.
    if (falling())
    {
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
    // The hit points are read after the base handler, so whatever it takes off counts for this
    // same touch.
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Idle");
    }
    StartFall(kFallHalf, {0.0f, 1.5f});
}

void BossState6Controll::Fallen()
{
    Die();
}

void BossState6Controll::Die()
{
    ScreenShake::Start(ScreenShake::kBlast);
    Explode(Position() + pf::Vec2{0.0f, 1.0f});
    Explode(Position() + pf::Vec2{0.0f, 2.0f});
    const IGameController* gc = IGameController::Instance;
    if (gc != nullptr && gc->CuaMap6 != nullptr)
    {
        // The tween works on the gate's transform, not on the boss's, which is switched off just
        // below. ResetStage6 gives the gate its height back.
        world().tweens().ScaleY(gc->CuaMap6->transform(), 0.0f, kGateFlattenTime);
    }
    gameObject()->SetActive(false);
}

void BossState6Controll::Register(pf::Registry& registry)
{
    RegisterEnemy<BossState6Controll>(registry, "BossState6Controll")
        .Field("DanBoss6", &BossState6Controll::DanBoss6)
        .Field("speed", &BossState6Controll::speed);
}

} // namespace game
