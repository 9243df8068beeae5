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

// Which way the stick leans the soldier: each sets one of the aiming flags.
enum class Lean
{
    Run, // ahead, left or right: _isMoving
    CheoUp,
    Up,
    CheoDown,
    Down,
};

// What keeps the pose a direction would show.
enum class KeepPose
{
    WhileJumping,
    WhileBusy,    // jumping or in a shooting pose
    WhileFalling, // falling or dropping through a ledge
};

constexpr float kAimAhead = 1000.0f; // the bullets fly the way the soldier faces
constexpr int kMuzzleAhead = -1;     // the muzzle ahead: 0, or 3 in a base stage's boss section

// How a joystick direction steers the soldier: one row per sector of the stick's angle,
// searched in order; a direction in none of them (the left, around 180) takes kSteerLeft.
// Ducking in the air aims straight down instead (JoytickMove).
struct SteerRow
{
    float from; // the sector starts at this angle ...
    float to;   // ... and ends before this one
    Lean lean;
    float aim;  // the bullets' angle (_angle), or kAimAhead
    int muzzle; // AttackPosIndex, or kMuzzleAhead
    int pose;   // ani
    KeepPose keep;
    int step; // +1 runs right, -1 left, 0 stands
};

const SteerRow kSteerRows[] = {
    {-22.5f, 22.5f, Lean::Run, kAimAhead, kMuzzleAhead, 1, KeepPose::WhileBusy, +1},
    {22.5f, 67.5f, Lean::CheoUp, 40.0f, 1, 4, KeepPose::WhileJumping, +1},
    {67.5f, 112.5f, Lean::Up, 90.0f, 2, 8, KeepPose::WhileBusy, 0},
    {112.5f, 157.5f, Lean::CheoUp, 145.0f, 1, 4, KeepPose::WhileJumping, -1},
    {-65.5f, -22.5f, Lean::CheoDown, -40.0f, 3, 7, KeepPose::WhileJumping, +1},
    {-112.5f, -65.5f, Lean::Down, kAimAhead, 4, 6, KeepPose::WhileFalling, 0},
    {-157.5f, -112.5f, Lean::CheoDown, -145.0f, 3, 7, KeepPose::WhileJumping, -1},
};
const SteerRow kSteerLeft = {157.5f, -157.5f, Lean::Run, -180.0f, kMuzzleAhead, 1, KeepPose::WhileBusy, -1};

const SteerRow& FindSteerRow(float angle)
{
    for (const SteerRow& row : kSteerRows)
    {
        if (angle >= row.from && angle < row.to)
        {
            return row;
        }
    }
    return kSteerLeft;
}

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
    _is = true;
    const SteerRow& row = FindSteerRow(angle);
    _isMoving = row.lean == Lean::Run;
    _isCheoUp = row.lean == Lean::CheoUp;
    _isUp = row.lean == Lean::Up;
    _isCheoDown = row.lean == Lean::CheoDown;
    _isDown = row.lean == Lean::Down;
    if (row.lean == Lean::Down && _isJumping)
    {
        _angle = -90.0f; // shooting straight down from the air
        AttackPosIndex = 5;
        return;
    }
    _angle = row.aim == kAimAhead ? (_isFacingRight ? 0.0f : 180.0f) : row.aim;
    AttackPosIndex = row.muzzle == kMuzzleAhead ? (InBossSection() ? 3 : 0) : row.muzzle;
    bool keepPose = false; // a jump, and for some rows a shooting pose or a fall, keeps its own pose
    switch (row.keep)
    {
    case KeepPose::WhileJumping:
        keepPose = _isJumping;
        break;
    case KeepPose::WhileBusy:
        keepPose = _isJumping || _attack;
        break;
    case KeepPose::WhileFalling:
        keepPose = falling || jump_down;
        break;
    }
    if (!keepPose)
    {
        ani = row.pose;
    }
    if (row.step > 0)
    {
        MoveRight();
    }
    else if (row.step < 0)
    {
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
    // Drop through the ledge, but only onto more ground below it. Only a ledge lets him through: the
    // lowest ground, a moving platform or a kill zone never does. The ledge he stands on (or is landing
    // on, still a little above it) is no ground below.
    if (!TagIs(ground, tags::Land))
    {
        return;
    }
    pf::Vec2 p = transform().position();
    std::vector<pf::RaycastHit> hits;
    world().physics().RaycastAll({p.x, p.y - kDropProbeStart}, {0.0f, -1.0f}, kDropProbeLength, GroundMask,
                                 hits);
    for (const pf::RaycastHit& h : hits)
    {
        if (h.collider == ground)
        {
            continue;
        }
        if (TagIs(h.collider, tags::LandBottom) || TagIs(h.collider, tags::Water) ||
            TagIs(h.collider, tags::Land))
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
