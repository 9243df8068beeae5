/*
 * Runs the boss on three named routines: Boss times the open and shut spells, AttackBoss sends the
 * hooked volley and Aim fires the straight shots. OnEnable starts all three, and Boss restarts the
 * other two at each reopening so that their timing counts from that moment. They share _cue, which
 * the routines start and OnTick blinks. The last hit starts the fall; Fallen leads to Die, which
 * wrecks the gate and sends the boss back to the pool.
 */
#include "stages/stage5/Boss_St5.h"

#include "stages/stage5/BuletBossSt5.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game
{

void Boss_St5::OnEnable()
{
    IEnemyBasic::OnEnable();
    // A boss swept away while it hid must not come back hidden in the next game.
    transform().SetLocalScale({1.0f, 1.0f});
    _cue.Stop();
    MarkBoss();
    StartRoutine("AttackBoss", AttackBoss());
    StartRoutine("Aim", Aim());
    StartRoutine("Boss", Boss());
}

void Boss_St5::OnTick()
{
    if (!falling())
    {
        _cue.Tick(time().frameCount); // the routines keep the time; the cue only blinks
    }
}

pf::Routine Boss_St5::Boss()
{
    co_await pf::Wait(kShown);
    for (;;)
    {
        // Only Aim needs stopping: the volley is over 4 s after opening (5 x 0.8), well inside the
        // 9 s.
        StopRoutine("Aim");
        _cue.Stop();
        // Zero scale is also what BuletBossSt5 reads as hidden, and resting shells go when they
        // see it.
        transform().SetLocalScale({0.0f, 0.0f});
        co_await pf::Wait(kHidden);
        if (EnemyAni != nullptr)
        {
            EnemyAni->Play("Open", true);
        }
        transform().SetLocalScale({1.0f, 1.0f});
        // check alternates the move: from x = 1 the boss goes to 3.5, then back to 1.
        transform().SetPosition(Position() + pf::Vec2{check ? -kStep : kStep, 0.0f});
        StartRoutine("AttackBoss", AttackBoss());
        StartRoutine("Aim", Aim());
        check = !check;
        co_await pf::Wait(kShown);
    }
}

pf::Routine Boss_St5::Aim()
{
    // The volley's cue comes first.
    co_await pf::Wait(kShellInterval);
    // The first shot comes 2.3 s after opening, then one every 1.5 s up to 8.3; the one due at 9.8
    // is lost to the shutting.
    for (;;)
    {
        co_await pf::Wait(kAimPeriod - BlinkCue::kLead);
        _cue.Start(CuePart(), time().frameCount);
        co_await pf::Wait(BlinkCue::kLead);
        pf::Vec2 player;
        if (PlayerPosition(player))
        {
            FireBullet(Position(), AimAngle(player));
        }
    }
}

pf::Routine Boss_St5::AttackBoss()
{
    _cue.Start(CuePart(), time().frameCount, kShellInterval);
    SoundShot();
    for (int i = 0; i < kVolley; ++i)
    {
        co_await pf::Wait(kShellInterval);
        const IGameController* gc = IGameController::Instance;
        pf::GameObject* shell = gc != nullptr ? SpawnAt(gc->Bulet_BossSt5, Position()) : nullptr;
        if (shell == nullptr)
        {
            // A failed spawn costs one shell, and the others keep their beat.
            continue;
        }
        if (BuletBossSt5* b = shell->GetComponent<BuletBossSt5>())
        {
            b->SetShooter(gameObject());
        }
        // Out to one side, down, then a long sweep back across the boss's front.
        const float out = i % 2 == 0 ? -4.0f : 4.0f;
        // With the boss at (0, 0) the first shell goes by (-4, 0) and (-4, -3.5) to (11, -3.5);
        // the next one mirrors it.
        const pf::Vec2 p0 = Position();
        const pf::Vec2 p1 = p0 + pf::Vec2{out, 0.0f};
        const pf::Vec2 p2 = p1 + pf::Vec2{0.0f, -3.5f};
        const pf::Vec2 p3 = p2 + pf::Vec2{out < 0.0f ? 15.0f : -15.0f, 0.0f};
        const pf::Vec2 path[] = {p0, p1, p2, p3};
        world().tweens().Path(shell->transform(), path, 4, kShellTime);
    }
}

void Boss_St5::OnTriggerEnter(pf::Collider& other)
{
    if (falling())
    {
        return;
    }
    // Asked first, as the base rule may consume the bullet; HpEnemy is read after it, with this
    // hit counted.
    const bool playerBullet = IsPlayerBullet(*other.gameObject());
    IEnemyBasic::OnTriggerEnter(other);
    if (!playerBullet || HpEnemy > 0)
    {
        return;
    }
    // It burns where it stands, out of its hole, before the gate goes.
    transform().SetLocalScale({1.0f, 1.0f});
    StartFall(kFallHalf);
}

void Boss_St5::Fallen()
{
    Die();
}

void Boss_St5::Die()
{
    IGameController* gc = IGameController::Instance;
    pf::GameObject* gate = gc != nullptr ? gc->CuaState5 : nullptr;
    // No gate skips only the gate's part; the boss still blows up and is recycled.
    if (gate != nullptr)
    {
        Explode(gate->transform().position());
    }
    const pf::Vec2 p = Position();
    Explode(p + pf::Vec2{0.2f, 0.5f});
    Explode(p + pf::Vec2{0.2f, -0.5f});
    Explode(p + pf::Vec2{-0.2f, 0.5f});
    Explode(p + pf::Vec2{-0.2f, -0.5f});
    ScreenShake::Start(ScreenShake::kBlast);
    if (gate != nullptr)
    {
        gate->SetActive(false);
    }
    pool().Recycle(gameObject());
}

void Boss_St5::Register(pf::Registry& registry)
{
    RegisterEnemy<Boss_St5>(registry, "Boss_St5");
}

} // namespace game
