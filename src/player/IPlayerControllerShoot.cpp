// The soldier: aiming, firing the weapon kinds and the shooting poses.
#include "player/IPlayerController.h"

#include "audio/SoundManagerController.h"
#include "game/StageTable.h"
#include "game/WeaponTable.h"
#include "platform/anim/Animator.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "player/BulletMove.h"

#include <cmath>

namespace game
{

namespace
{

constexpr float kHoldFirePeriod = 0.25f; // weapon M fires this often while held
constexpr float kPoseHold = 0.3f;        // the shooting pose stays this long after the last shot
constexpr float kBurstPause = 0.2f;      // presses are ignored this long after every third one

} // namespace

int IPlayerController::Stance() const
{
    return _ani != nullptr ? _ani->GetInteger("status") : 0;
}

int IPlayerController::ShootingPose() const
{
    if (_isMoving)
    {
        return 3;
    }
    if (_isCheoUp)
    {
        return 4;
    }
    if (_isCheoDown)
    {
        return 7;
    }
    if (_isUp)
    {
        return 5;
    }
    return _isDown ? 9 : 2;
}

void IPlayerController::Attack()
{
    // Weapon M repeats by itself while held.
    if (AutoFire && !checkdie && _bulletIndex != kWeaponM)
    {
        StopRoutine("HoldFire");
        StartRoutine("HoldFire", HoldFire());
    }
    PressFire();
}

void IPlayerController::PressFire()
{
    if (banlientuc || checkdie)
    {
        return;
    }
    if (IsBaseStage() && !InBossSection() && _isUp)
    {
        return; // the rooms are shot into, never upward
    }
    if (Stance() == 1 && (_isDown || _isCheoDown))
    {
        return; // no shooting down from the water
    }
    SoundManagerController::Play(WeaponSound(_bulletIndex));
    _attack = true;
    if (!_isJumping)
    {
        ani = ShootingPose();
    }
    if (_bulletIndex == kWeaponM)
    {
        StopRoutine("Giuban");
        StartRoutine("Giuban", Giuban());
    }
    else
    {
        FireFromMuzzle();
    }
    if (AnItemR)
    {
        banlientuc = false;
    }
    else if (count > 1)
    {
        count = 0;
        banlientuc = true;
        StartRoutine("Banlientiep", Banlientiep());
    }
    else
    {
        count += 1;
    }
}

void IPlayerController::AttackUp()
{
    StopRoutine("Giuban");
    StopRoutine("HoldFire");
    _giuban = false;
}

pf::Routine IPlayerController::HoldFire()
{
    _giuban = true;
    for (;;)
    {
        const WeaponInfo* weapon = FindWeapon(_bulletIndex);
        co_await pf::Wait(weapon != nullptr ? weapon->holdPeriod : kHoldFirePeriod);
        if (!_giuban || checkdie)
        {
            co_return;
        }
        PressFire();
        if (_bulletIndex == kWeaponM)
        {
            co_return; // weapon M's own hold-to-fire goes on from this press
        }
    }
}

void IPlayerController::FireFromMuzzle()
{
    pf::Vec2 start;
    if (!AttackStart(start))
    {
        return;
    }
    CreateBullet1(start);
    RestartBoolAttack();
}

void IPlayerController::RestartBoolAttack()
{
    StopRoutine("BoolAttack");
    StartRoutine("BoolAttack", BoolAttack());
}

bool IPlayerController::AttackStart(pf::Vec2& out) const
{
    if (AttackPosIndex < 0 || AttackPosIndex >= static_cast<int>(AttackPos.size()) ||
        AttackPos[static_cast<std::size_t>(AttackPosIndex)] == nullptr)
    {
        return false;
    }
    const pf::Transform& m = *AttackPos[static_cast<std::size_t>(AttackPosIndex)];
    const pf::Vec2 p = m.position();
    if (_isFacingRight)
    {
        out = p;
        return true;
    }
    // The sprite is mirrored by flipping, so the muzzle points keep their right-facing places.
    out = {p.x - 2.0f * m.localPosition().x, p.y + 0.1f};
    return true;
}

void IPlayerController::CreateBullet1(pf::Vec2 startPos)
{
    if (_bulletIndex < 0 || _bulletIndex >= static_cast<int>(Bullets.size()))
    {
        return;
    }
    pf::GameObject* bullet =
        pool().Spawn(Bullets[static_cast<std::size_t>(_bulletIndex)], {0.0f, 0.0f}, 0.0f);
    BulletMove* move = bullet != nullptr ? bullet->GetComponent<BulletMove>() : nullptr;
    if (move == nullptr)
    {
        return;
    }
    if (!IsBaseStage())
    {
        move->InitBullet(startPos, _angle);
        return;
    }
    if (InBossSection())
    {
        // The aim of the boss section's side view; the index serves the next shot.
        if (_isCheoUp)
        {
            AttackPosIndex = 1;
            _angle = _isFacingRight ? 50.0f : 130.0f;
        }
        else if (_isMoving || _isCheoDown)
        {
            AttackPosIndex = 3;
            _angle = _isFacingRight ? 0.0f : 180.0f;
        }
        else
        {
            AttackPosIndex = 2;
            _angle = 90.0f;
        }
        move->InitBullet(startPos, _angle);
        return;
    }
    // Into the room: toward its centre line and up into the screen.
    _angle = std::atan2(2.27f, -transform().position().x) * 57.29578f;
    move->InitMap2(startPos, _angle);
}

pf::Routine IPlayerController::Giuban()
{
    _giuban = true;
    for (;;)
    {
        if (!_giuban || (Stance() == 1 && (_isDown || _isCheoDown)) || checkdie || _bulletIndex != kWeaponM)
        {
            co_return;
        }
        if (!_isJumping)
        {
            ani = ShootingPose();
        }
        co_await pf::Wait(kHoldFirePeriod);
        FireFromMuzzle();
    }
}

pf::Routine IPlayerController::BoolAttack()
{
    co_await pf::Wait(kPoseHold);
    if (!_isJumping && !checkdie && !_isDown)
    {
        ani = 0;
    }
    _attack = false;
}

void IPlayerController::ForgetLastRun()
{
    StopRoutine("Giuban");
    StopRoutine("HoldFire");
    StopRoutine("Banlientiep");
    StopRoutine("BoolAttack");
    count = 0;
    banlientuc = false;
    _giuban = false;
    _attack = false;
}

pf::Routine IPlayerController::Banlientiep()
{
    co_await pf::Wait(kBurstPause);
    banlientuc = false;
}

} // namespace game
