#include "player/IPlayerController.h"

#include "game/IGameController.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Rigidbody.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace game
{

IPlayerController* IPlayerController::Instance = nullptr;

namespace
{

constexpr float kFeetOffset = 0.17f; // half the body's width: the ground rays start under either edge
constexpr float kGroundReach = 0.1f; // ground counts this far below the feet
constexpr float kJumpTime = 0.8f;    // how long a jump counts for aiming and the pose
constexpr float kDropTime = 0.1f;    // the solid circle is off this long while dropping through a ledge
constexpr float kDropProbeStart = 0.5f;
constexpr float kDropProbeLength = 20.0f;

bool TagIs(const pf::Collider* c, const char* tag)
{
    return c != nullptr && c->gameObject()->CompareTag(tag);
}

} // namespace

bool IsBaseStage()
{
    const IGameController* gc = IGameController::Instance;
    return gc != nullptr && (gc->level == 2 || gc->level == 4);
}

bool InBossSection()
{
    return IsBaseStage() && IGameController::Instance->_manboss_bool;
}

IPlayerController::IPlayerController()
{
    RegisterOperation("EndMove", &IPlayerController::EndMove);
    RegisterOperation("MoveLeft", &IPlayerController::MoveLeft);
    RegisterOperation("MoveRight", &IPlayerController::MoveRight);
    RegisterOperation("Jump", &IPlayerController::Jump);
    RegisterOperation("Attack", &IPlayerController::Attack);
    RegisterOperation("AttackUp", &IPlayerController::AttackUp);
    RegisterOperation("ShowMang", &IPlayerController::ShowMang);
    RegisterOperation("PlayerReSet", &IPlayerController::PlayerReSet);
}

void IPlayerController::OnCreate()
{
    Instance = this;
    const pf::Camera* cam = world().mainCamera();
    _camW = cam != nullptr ? cam->HalfWidth() : pf::Camera().HalfWidth();
    material = gameObject()->GetComponent<pf::SpriteRenderer>();
    _rigid = gameObject()->GetComponent<pf::Rigidbody>();
    _ani = gameObject()->GetComponent<pf::Animator>();
}

void IPlayerController::OnDestroy()
{
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void IPlayerController::OnEnable()
{
    _isJumping = false;
    if (boxdung != nullptr)
    {
        boxdung->SetActive(true);
    }
    if (_rigid != nullptr)
    {
        _rigid->SetVelocity({0.0f, 0.0f});
    }
    checkdie = false;
    ani = 0;
    AttackPosIndex = 0;
    _angle = 0.0f;
    banlientuc = false;
    AttackPos = AttackPos1;
    ShowMang();
    StartRoutine(DoimauGameObj());
}

void IPlayerController::OnStart()
{
    checkdie = false;
    _baove = false;
    if (BackGround2 != nullptr)
    {
        pf::Vec2 min;
        pf::Vec2 max;
        BackGround2->GetBounds(min, max);
        sizemap2 = max - min;
    }
}

void IPlayerController::OnTick()
{
    // 1. Walking limits: the view in side stages, the room's background in base stages.
    const pf::Camera* cam = world().mainCamera();
    float cx = cam != nullptr ? cam->position().x : 0.0f;
    if (InBossSection())
    {
        posGiu_x1 = cx - sizemap2.x / 2.0f - 0.3f;
        posGiu_x2 = cx + sizemap2.x / 2.0f + 0.3f;
    }
    else if (IsBaseStage())
    {
        posGiu_x1 = cx - sizemap2.x / 2.0f + 0.8f;
        posGiu_x2 = cx + sizemap2.x / 2.0f - 0.8f;
    }
    else
    {
        posGiu_x1 = cx - _camW + 0.5f;
        posGiu_x2 = cx + _camW - 0.5f;
    }
    pf::Vec2 p = transform().position();
    if (p.x < posGiu_x1)
    {
        transform().SetPosition({posGiu_x1, p.y});
    }
    else if (p.x > posGiu_x2)
    {
        transform().SetPosition({posGiu_x2, p.y});
    }

    // 2.
    SetAnimatorInt("ani", ani);

    // 3. and 4.
    GroundTest();
    pf::Collider* ground = Ground();
    if (ground != nullptr)
    {
        if (IsBaseStage())
        {
            bool boss = InBossSection();
            SetAnimatorInt("boss", boss ? 1 : 0);
            AttackPos = boss ? AttackPos3 : AttackPos4;
            SetAnimatorInt("status", 2);
        }
        else if (TagIs(ground, "Land") || TagIs(ground, "LandBottom") || TagIs(ground, "beda"))
        {
            // A moving platform carries the soldier as its child.
            transform().SetParent(TagIs(ground, "beda") ? &ground->transform() : nullptr);
            SetAnimatorInt("status", 0);
            AttackPos = AttackPos1;
        }
        else
        {
            SetAnimatorInt("status", 1);
            AttackPos = AttackPos2;
        }
    }

    // 5.
    falling = _rigid != nullptr && _rigid->velocity().y < 0.0f && ground == nullptr;

    // 6. Keys.
    const pf::Input& in = input();
    if (in.GetKeyDown(pf::Key::X))
    {
        Jump();
    }
    if (in.GetKeyDown(pf::Key::Z))
    {
        Attack();
        return;
    }
    if (in.GetKeyUp(pf::Key::Z))
    {
        _giuban = false;
    }
}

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
    if (checkdie || ground == nullptr || TagIs(ground, "Water"))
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
        if (TagIs(h.collider, "LandBottom") || TagIs(h.collider, "Water") || TagIs(h.collider, "Land"))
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

pf::Routine IPlayerController::JumpDown()
{
    pf::CircleCollider* circle = boxdung != nullptr ? boxdung->GetComponent<pf::CircleCollider>() : nullptr;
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

void IPlayerController::Attack()
{
    // Firing comes with the weapons; a press changes nothing yet.
}

void IPlayerController::AttackUp()
{
    _giuban = false;
}

void IPlayerController::ShowMang()
{
    if (MangPlayer == nullptr)
    {
        return;
    }
    for (int i = 0; i < MangPlayer->childCount(); ++i)
    {
        MangPlayer->GetChild(i)->gameObject()->SetActive(false);
    }
    const IGameController* gc = IGameController::Instance;
    int lives = gc != nullptr ? gc->Mang : 0;
    if (lives > 6)
    {
        return;
    }
    for (int i = 0; i < lives && i < MangPlayer->childCount(); ++i)
    {
        MangPlayer->GetChild(i)->gameObject()->SetActive(true);
    }
}

void IPlayerController::PlayerReSet()
{
    _isJumping = false;
    if (_rigid != nullptr)
    {
        _rigid->SetVelocity({0.0f, 0.0f});
    }
    if (boxdung != nullptr)
    {
        boxdung->SetActive(true);
    }
    checkdie = false;
    ani = 0;
    EndMove();
    StartBlinkByName();
}

void IPlayerController::StartBlinkByName()
{
    StopRoutine("DoimauGameObj");
    StartRoutine("DoimauGameObj", DoimauGameObj());
}

pf::Routine IPlayerController::DoimauGameObj()
{
    _baove = true;
    for (int tick = 1; tick <= 35; ++tick)
    {
        if (material != nullptr)
        {
            material->color = (tick % 2 == 1) ? pf::Color{1.0f, 0.5f, 0.5f, 1.0f} : pf::Color::White();
        }
        co_await pf::Wait(0.1f);
    }
    if (material != nullptr)
    {
        material->color = pf::Color::White();
    }
    _baove = false;
}

void IPlayerController::Register(pf::Registry& registry)
{
    auto mask = [](std::uint32_t& m, int v) { m = static_cast<std::uint32_t>(v); };
    registry.Class<IPlayerController>("IPlayerController")
        .Field("Bullets", &IPlayerController::Bullets)
        .Field("AttackPos1", &IPlayerController::AttackPos1)
        .Field("AttackPos2", &IPlayerController::AttackPos2)
        .Field("AttackPos3", &IPlayerController::AttackPos3)
        .Field("AttackPos4", &IPlayerController::AttackPos4)
        .Field("PlayerRender", &IPlayerController::PlayerRender)
        .Field("boxdung", &IPlayerController::boxdung)
        .Field("BackGround2", &IPlayerController::BackGround2)
        .Field("MangPlayer", &IPlayerController::MangPlayer)
        .Field("_moveSpeed", &IPlayerController::_moveSpeed)
        // Layer masks are written as numbers: bit n is layer n.
        .Property<int>("GroundMask", [mask](IPlayerController& c, const int& v) { mask(c.GroundMask, v); })
        .Property<int>("GroundMap2", [mask](IPlayerController& c, const int& v) { mask(c.GroundMap2, v); })
        .Field("_jump", &IPlayerController::_jump);
}

void IPlayerController::SetAnimatorInt(const char* parameter, int value)
{
    if (_ani != nullptr)
    {
        _ani->SetInteger(parameter, value);
    }
}

} // namespace game
