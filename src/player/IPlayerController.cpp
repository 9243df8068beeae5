#include "player/IPlayerController.h"

#include "audio/SoundManagerController.h"
#include "enemies/ISpawnEnemy2.h"
#include "game/CameraMove.h"
#include "game/CollisionLayers.h"
#include "game/IGameController.h"
#include "game/StageTable.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player/BulletMove.h"

#include <cmath>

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
constexpr float kHoldFirePeriod = 0.25f; // weapon M fires this often while held
constexpr float kPoseHold = 0.3f;        // the shooting pose stays this long after the last shot
constexpr float kBurstPause = 0.2f;      // presses are ignored this long after every third one
constexpr float kRespawnDelay = 3.0f;
constexpr float kBossEntryDelay = 2.0f;
constexpr float kDeathThrow = 8.0f; // upward speed of the dying body

// The weapon kinds, by _bulletIndex.
constexpr int kWeaponM = 1;

// The clip of a press, by weapon kind.
SoundManagerController::Clip WeaponClip(int bulletIndex)
{
    switch (bulletIndex)
    {
    case 1:
        return &SoundManagerController::DanF;
    case 2:
        return &SoundManagerController::DanL;
    case 3:
        return &SoundManagerController::DanF;
    case 4:
        return &SoundManagerController::DanS;
    default:
        return &SoundManagerController::SoundDanP;
    }
}

bool TagIs(const pf::Collider* c, const char* tag)
{
    return c != nullptr && c->gameObject()->CompareTag(tag);
}

} // namespace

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
    RegisterOperation("Xulymang", &IPlayerController::Xulymang);
}

void IPlayerController::OnCreate()
{
    Instance = this;
    SetGameCollisionLayers(world().physics());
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
    // A deactivation stops the routines that would have ended a shooting pose or a drop: end them here, or
    // the pose keeps the run animation away and the soldier, without its solid body, falls through the
    // ground of the next stage.
    _attack = false;
    jump_down = false;
    if (pf::CircleCollider* circle = SolidCircle())
    {
        circle->SetEnabled(true);
    }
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
    SoundManagerController::Play(WeaponClip(_bulletIndex));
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
        StartRoutine(Banlientiep());
    }
    else
    {
        count += 1;
    }
}

void IPlayerController::AttackUp()
{
    StopRoutine("Giuban");
    _giuban = false;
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

pf::Routine IPlayerController::Banlientiep()
{
    co_await pf::Wait(kBurstPause);
    banlientuc = false;
}

void IPlayerController::OnTriggerEnter(pf::Collider& other)
{
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr && gc->checkwin)
    {
        return;
    }
    pf::GameObject& o = *other.gameObject();
    const std::string& tag = o.tag();
    if (PickUp(o, tag))
    {
        return;
    }
    if (tag == "enemy")
    {
        if ((IsBaseStage() && (_isDown || _isJumping)) || _baove)
        {
            return; // ducking and jumping dodge everything in the rooms; the blink protects
        }
        Xulymang();
        return;
    }
    if (tag == "boxdie")
    {
        Xulymang();
        return;
    }
    if (EnterBossArea(o, tag))
    {
        return;
    }
    if (tag == "nextmap" && gc != nullptr)
    {
        gc->CheckWin();
    }
}

bool IPlayerController::PickUp(pf::GameObject& other, const std::string& tag)
{
    int weapon = -1;
    if (tag == "s")
    {
        weapon = 4;
    }
    else if (tag == "l")
    {
        weapon = 2;
    }
    else if (tag == "m")
    {
        weapon = 1;
    }
    else if (tag == "f")
    {
        weapon = 3;
    }
    else if (tag == "b")
    {
        StartRoutine(DoimauGameObj());
    }
    else if (tag == "r")
    {
        AnItemR = true;
    }
    else if (tag == "endspawn")
    {
        ISpawnEnemy2::_spawnenemy = false;
        other.SetActive(false);
        return true;
    }
    else
    {
        return false;
    }
    if (weapon >= 0)
    {
        _bulletIndex = weapon;
    }
    SoundManagerController::Play(&SoundManagerController::Nhatdan);
    pool().Recycle(&other);
    return true;
}

bool IPlayerController::EnterBossArea(pf::GameObject& other, const std::string& tag)
{
    const StageInfo* area = FindStageByBossMarker(tag.c_str());
    if (area == nullptr)
    {
        return false;
    }
    IGameController* gc = IGameController::Instance;
    if (area->bottomKillZone && gc != nullptr && gc->botDie != nullptr)
    {
        gc->botDie->SetActive(false); // the climb is over: the bottom of the view no longer kills
    }
    other.SetActive(false);
    const CameraMove* camera = CameraMove::Ins;
    pf::GameObject* cameraObject = gc != nullptr ? gc->CameraObj : nullptr;
    if (camera != nullptr && cameraObject != nullptr &&
        camera->StopPoint(area->cameraStop) != nullptr)
    {
        const pf::Vec2 stop = camera->StopPoint(area->cameraStop)->position();
        if (area->kind == StageKind::Vertical)
        {
            world().tweens().MoveY(cameraObject->transform(), stop.y, 1.0f);
        }
        else
        {
            world().tweens().MoveX(cameraObject->transform(), stop.x, 2.0f);
        }
    }
    if (area->boss != nullptr)
    {
        StartRoutine(SinhBoss(area->level));
    }
    return true;
}

pf::Routine IPlayerController::SinhBoss(int bossLevel)
{
    co_await pf::Wait(kBossEntryDelay);
    const IGameController* gc = IGameController::Instance;
    const StageInfo* stage = FindStage(bossLevel);
    if (gc != nullptr && gc->level == bossLevel && stage != nullptr)
    {
        pool().Spawn(gc->*(stage->boss), stage->bossSpawn);
    }
}

void IPlayerController::Xulymang()
{
    if (checkdie)
    {
        return;
    }
    SoundManagerController::Play(&SoundManagerController::Chet);
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr)
    {
        gc->Mang -= 1;
        gc->checklose = true; // no pause until the respawn
    }
    ShowMang();
    ani = 11;
    if (Stance() == 1 && boxdung != nullptr)
    {
        boxdung->SetActive(false); // in water the body sinks through whatever it stood on
    }
    checkdie = true;
    if (_rigid != nullptr)
    {
        _rigid->SetVelocity({0.0f, kDeathThrow});
    }
    if (gc != nullptr && gc->Mang > 0)
    {
        StopRoutine("HoiSinh");
        StartRoutine("HoiSinh", HoiSinh());
    }
    else if (gc != nullptr)
    {
        gc->CheckLose();
    }
}

pf::Routine IPlayerController::HoiSinh()
{
    co_await pf::Wait(kRespawnDelay);
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr)
    {
        gc->checklose = false;
    }
    AnItemR = false;
    _bulletIndex = 0;
    if (_rigid != nullptr)
    {
        _rigid->SetVelocity({0.0f, 0.0f});
    }
    if (boxdung != nullptr)
    {
        boxdung->SetActive(true);
    }

    const pf::Camera* cam = world().mainCamera();
    const pf::Camera fallback;
    const float h = cam != nullptr ? cam->orthographicSize : fallback.orthographicSize;
    const float a = cam != nullptr ? cam->aspect : fallback.aspect;
    const pf::Vec2 c = cam != nullptr ? cam->position() : pf::Vec2{};
    transform().SetParent(nullptr);
    if (IsBaseStage())
    {
        transform().SetPosition({c.x, c.y + a * h}); // above the room, to fall into it
    }
    else
    {
        transform().SetPosition({c.x, c.y + 1.0f});
        // The first ground up from just above the bottom of the view, where the stage looks for it.
        const StageInfo* stage = FindStage(gc != nullptr ? gc->level : 1);
        const RespawnProbe probe = stage != nullptr ? stage->respawn : RespawnProbe{};
        const float l = probe.probeLeft;
        const float w = probe.probeWidth;
        const float k = probe.rise;
        const pf::RaycastHit hit = world().physics().BoxCast({c.x - l, c.y + 1.0f - (h + 0.3f)}, {w, 1.0f},
                                                             0.0f, {0.0f, 1.0f}, 10.0f, GroundMask);
        if (hit.collider != nullptr)
        {
            transform().SetPosition({hit.point.x, hit.point.y + k});
        }
    }
    checkdie = false;
    ani = 0;
    StartBlinkByName();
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
