// The soldier: standing, running, turning, jumping and dropping through ledges.
#include "player/IPlayerController.h"

#include "game/IGameController.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

namespace game
{

namespace
{

constexpr float kFeetOffset = 0.17f; // half the body's width: the ground rays start under either edge
constexpr float kGroundReach = 0.1f; // ground counts this far below the feet
constexpr float kJumpTime = 0.8f;    // how long a jump counts for aiming and the pose
constexpr float kDropTime = 0.1f;    // the solid circle is off this long while dropping through a ledge
constexpr float kDropProbeStart = 0.5f;
constexpr float kDropProbeLength = 20.0f;

} // namespace

void IPlayerController::GroundTest()
{
    pf::PhysicsWorld& physics = world().physics();
    pf::Vec2 p = transform().position();
    _hit = physics.Raycast({p.x - kFeetOffset, p.y}, {0.0f, -1.0f}, kGroundReach, GroundMask);
    if (_hit.collider == nullptr)
    {
        _hit = physics.Raycast({p.x + kFeetOffset, p.y}, {0.0f, -1.0f}, kGroundReach, GroundMask);
    }
}

pf::Collider* IPlayerController::Ground() const
{
    return _hit.collider;
}

void IPlayerController::JoytickMove(float angle)
{
    if (checkdie)
    {
        return;
    }
    _isCheoUp = false;
    _isCheoDown = false;
    _isUp = false;
    _isDown = false;
    _isMoving = false;
    _is = true;

    const float facing = _isFacingRight ? 0.0f : 180.0f;
    const bool busy = _isJumping || _attack; // a jump or a shooting pose keeps its own pose
    const float t = angle;
    if (t >= -22.5f && t < 22.5f)
    {
        _isMoving = true;
        _angle = facing;
        AttackPosIndex = InBossSection() ? 3 : 0;
        if (!busy)
        {
            ani = 1;
        }
        MoveRight();
    }
    else if (t >= 22.5f && t < 67.5f)
    {
        _isCheoUp = true;
        _angle = 40.0f;
        AttackPosIndex = 1;
        if (!_isJumping)
        {
            ani = 4;
        }
        MoveRight();
    }
    else if (t >= 67.5f && t < 112.5f)
    {
        _isUp = true;
        _angle = 90.0f;
        AttackPosIndex = 2;
        if (!busy)
        {
            ani = 8;
        }
    }
    else if (t >= 112.5f && t < 157.5f)
    {
        _isCheoUp = true;
        _angle = 145.0f;
        AttackPosIndex = 1;
        if (!_isJumping)
        {
            ani = 4;
        }
        MoveLeft();
    }
    else if (t >= -65.5f && t < -22.5f)
    {
        _isCheoDown = true;
        _angle = -40.0f;
        AttackPosIndex = 3;
        if (!_isJumping)
        {
            ani = 7;
        }
        MoveRight();
    }
    else if (t >= -112.5f && t < -65.5f)
    {
        _isDown = true;
        if (_isJumping)
        {
            _angle = -90.0f; // shooting straight down from the air
            AttackPosIndex = 5;
        }
        else
        {
            _angle = facing;
            AttackPosIndex = 4;
            if (!falling && !jump_down)
            {
                ani = 6;
            }
        }
    }
    else if (t >= -157.5f && t < -112.5f)
    {
        _isCheoDown = true;
        _angle = -145.0f;
        AttackPosIndex = 3;
        if (!_isJumping)
        {
            ani = 7;
        }
        MoveLeft();
    }
    else
    {
        _isMoving = true;
        _angle = -180.0f;
        AttackPosIndex = InBossSection() ? 3 : 0;
        if (!busy)
        {
            ani = 1;
        }
        MoveLeft();
    }
}

void IPlayerController::EndMove()
{
    if (!_is)
    {
        return;
    }
    _isMoving = false;
    _is = false;
    _isCheoUp = false;
    _isCheoDown = false;
    _isUp = false;
    _isDown = false;
    if (!_isJumping && !checkdie)
    {
        ani = 0;
    }
    AttackPosIndex = 0;
    _angle = _isFacingRight ? 0.0f : 180.0f;
}

void IPlayerController::MoveRight()
{
    if (!_isFacingRight)
    {
        if (PlayerRender != nullptr)
        {
            PlayerRender->flipX = false;
        }
        _isFacingRight = true;
    }
    transform().SetPosition(transform().position() + pf::Vec2{1.0f, 0.0f} * (time().deltaTime * _moveSpeed));
}

void IPlayerController::MoveLeft()
{
    if (_isFacingRight)
    {
        if (PlayerRender != nullptr)
        {
            PlayerRender->flipX = true;
        }
        _isFacingRight = false;
    }
    transform().SetPosition(transform().position() + pf::Vec2{-1.0f, 0.0f} * (time().deltaTime * _moveSpeed));
}

void IPlayerController::Jump()
{
    pf::Collider* ground = Ground();
    if (checkdie || ground == nullptr || TagIs(ground, tags::Water))
    {
        return;
    }
    if (!_isDown)
    {
        _isJumping = true;
        if (IsBaseStage())
        {
            AttackPosIndex = 5;
        }
        if (_rigid != nullptr)
        {
            _rigid->SetVelocity({_rigid->velocity().x, _jump});
        }
        ani = 10;
        StopRoutine("boolJump");
        StartRoutine("boolJump", boolJump());
        return;
    }
    // Drop through the ledge, but only onto more ground below it.
    pf::Vec2 p = transform().position();
    std::vector<pf::RaycastHit> hits;
    world().physics().RaycastAll({p.x, p.y - kDropProbeStart}, {0.0f, -1.0f}, kDropProbeLength, GroundMask,
                                 hits);
    for (const pf::RaycastHit& h : hits)
    {
        if (TagIs(h.collider, tags::LandBottom) || TagIs(h.collider, tags::Water) || TagIs(h.collider, tags::Land))
        {
            StartRoutine(JumpDown());
        }
    }
}

pf::Routine IPlayerController::boolJump()
{
    co_await pf::Wait(kJumpTime);
    AttackPosIndex = 0;
    if (!checkdie)
    {
        ani = 0;
    }
    _isJumping = false;
}

pf::CircleCollider* IPlayerController::SolidCircle() const
{
    return boxdung != nullptr ? boxdung->GetComponent<pf::CircleCollider>() : nullptr;
}

pf::Routine IPlayerController::JumpDown()
{
    pf::CircleCollider* circle = SolidCircle();
    if (circle != nullptr)
    {
        circle->SetEnabled(false);
    }
    ani = 0;
    jump_down = true;
    co_await pf::Wait(kDropTime);
    ani = 0;
    jump_down = false;
    if (circle != nullptr)
    {
        circle->SetEnabled(true);
    }
}

} // namespace game
