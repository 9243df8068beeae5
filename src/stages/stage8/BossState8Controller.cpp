/*
 * Fires fans on a clock and comes down in two steps. OnTick gathers time while the soldier is in
 * range, then starts the blink cue, whose end calls Spit. OnTriggerEnter leaves touches to the
 * base until the hit points are gone; the next touch starts the fall, and Fallen ends it. While it
 * falls, neither shots nor touches count, and _killedByBullet carries the cause from the touch to
 * the reward.
 */
#include "stages/stage8/BossState8Controller.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace game
{

namespace
{

// The cluster the core goes up in, from its position, in order.
constexpr pf::Vec2 kBlasts[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}};

} // namespace

void BossState8Controller::OnEnable()
{
    IEnemyBasic::OnEnable();
    _killedByBullet = false;
    _cue.Stop();
    _clock = 0.0f;
    MarkBoss();
}

void BossState8Controller::OnTick()
{
    if (falling())
    {
        return;
    }
    // Ticked before the range test, so a blink already begun still ends in a fan when the soldier
    // steps out of range.
    if (_cue.Tick(time().frameCount))
    {
        Spit();
    }
    pf::Vec2 player;
    if (!PlayerPosition(player) || std::fabs(Position().x - player.x) > kRange || _cue.running())
    {
        return; // out of range the clock stands still
    }
    _clock += time().deltaTime;
    // The cue starts early by its own lead, and the clock rests while it runs, so wait and blink
    // together make kPeriod.
    if (_clock >= kPeriod - BlinkCue::kLead)
    {
        _clock = 0.0f;
        _cue.Start(CuePart(), time().frameCount);
    }
}

void BossState8Controller::Spit()
{
    pf::Vec2 player;
    if (!PlayerPosition(player))
    {
        return;
    }
    const float aim = AimAngle(player);
    for (int i = -1; i <= 1; ++i)
    {
        // With an aim of 90 degrees the three spores leave at 76, 90 and 104.
        FireBullet(Position(), aim + kFanStep * static_cast<float>(i), &IGameController::buletHoaNhaDan);
    }
}

void BossState8Controller::OnTriggerEnter(pf::Collider& other)
{
    if (falling())
    {
        return;
    }
    // Once the hit points are gone, whatever touches the core next brings it down, after its fall.
    if (HpEnemy <= 0)
    {
        pf::GameObject* bullet = other.gameObject();
        _killedByBullet = IsPlayerBullet(*bullet);
        if (_killedByBullet)
        {
            // The base handler is skipped on this path, so the bullet has to go back to the pool
            // here.
            pool().Recycle(bullet);
        }
        StartFall(kFallHalf, {0.5f, -0.5f});
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void BossState8Controller::Fallen()
{
    if (TimObj != nullptr)
    {
        TimObj->SetActive(false);
    }
    for (pf::Vec2 offset : kBlasts)
    {
        Explode(Position() + offset);
    }
    ScreenShake::Start(ScreenShake::kBlast);
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
    if (_killedByBullet)
    {
        Explode(Position());
        AwardKill();
    }
    gameObject()->SetActive(false);
}

void BossState8Controller::Register(pf::Registry& registry)
{
    RegisterEnemy<BossState8Controller>(registry, "BossState8Controller")
        .Field("TimObj", &BossState8Controller::TimObj);
}

} // namespace game
