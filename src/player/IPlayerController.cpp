#include "player/IPlayerController.h"

#include "game/CollisionLayers.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

namespace game
{

IPlayerController* IPlayerController::Instance = nullptr;
bool IPlayerController::AutoFire = false;

bool IPlayerController::TagIs(const pf::Collider* c, const char* tag)
{
    return c != nullptr && c->gameObject()->CompareTag(tag);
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
    RegisterOperation("Xulymang", &IPlayerController::Xulymang);
}

void IPlayerController::OnCreate()
{
    Instance = this;
    SetGameCollisionLayers(world().physics());
    _camW = MainView(world()).halfWidth;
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
    // Shown again while his respawn is still to come (a room transition hid him), he stays dead until it.
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr || !gc->RespawnPending())
    {
        checkdie = false;
        ani = 0;
    }
    AttackPosIndex = 0;
    // Every start faces right, with the aim and the picture agreeing, whatever the last game left: a
    // soldier lost facing left, or a stick still held when the controls were hidden.
    _isFacingRight = true;
    if (PlayerRender != nullptr)
    {
        PlayerRender->flipX = false;
    }
    _angle = 0.0f;
    _is = false;
    _isMoving = false;
    _isCheoUp = false;
    _isCheoDown = false;
    _isUp = false;
    _isDown = false;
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
    // The blink started by the activation hook is already running: its protection stays.
    checkdie = false;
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
    float cx = MainView(world()).centre.x;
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
        else if (TagIs(ground, tags::Land) || TagIs(ground, tags::LandBottom) || TagIs(ground, tags::Beda))
        {
            // A moving platform carries the soldier as its child.
            transform().SetParent(TagIs(ground, tags::Beda) ? &ground->transform() : nullptr);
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

    // 6. Keys. Paused, no key acts; a Z let go during the pause ends the hold-to-fire it was keeping.
    const pf::Input& in = input();
    if (time().timeScale == 0.0f)
    {
        if (!in.GetKey(pf::Key::Z))
        {
            _giuban = false;
        }
        return;
    }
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
