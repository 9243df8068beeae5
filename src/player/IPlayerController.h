#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pf
{
class Animator;
class CircleCollider;
class Registry;
class Rigidbody;
class SpriteRenderer;
class Template;
struct ViewRect;
} // namespace pf

namespace game
{

// The player's soldier: walking, aiming, jumping, shooting, being hit, its lives and its respawn.
class IPlayerController : public pf::Behaviour
{
public:
    static IPlayerController* Instance;
    // Auto fire: holding fire repeats every weapon at its own rate (off: only weapon M repeats).
    static bool AutoFire;
    static constexpr const char* kAutoFireKey = "autoFire";

    std::vector<const pf::Template*> Bullets;
    std::vector<pf::Transform*> AttackPos1; // on land
    std::vector<pf::Transform*> AttackPos2; // in water
    std::vector<pf::Transform*> AttackPos3; // base stage, boss section
    std::vector<pf::Transform*> AttackPos4; // base stage, rooms
    std::vector<pf::Transform*> AttackPos;
    int AttackPosIndex = 1;
    pf::SpriteRenderer* PlayerRender = nullptr;
    pf::GameObject* boxdung = nullptr;
    pf::SpriteRenderer* BackGround2 = nullptr;
    pf::Transform* MangPlayer = nullptr;
    bool checkdie = false;
    bool _baove = false;
    float _moveSpeed = 1.0f;
    std::uint32_t GroundMask = 0;
    std::uint32_t GroundMap2 = 0;
    float _jump = 9.0f;
    bool _isFacingRight = true;
    pf::Rigidbody* _rigid = nullptr;
    pf::Animator* _ani = nullptr;
    int ani = 0;
    pf::RaycastHit _hit;
    float _angle = 0.0f;
    int _bulletIndex = 0;
    bool _attack = false;
    bool _isMoving = false;
    bool _isJumping = false;
    bool _isCheoUp = false;
    bool _isCheoDown = false;
    bool _isUp = false;
    bool _isDown = false;
    bool falling = false;
    float _camW = 0.0f;
    float posGiu_x1 = 0.0f;
    float posGiu_x2 = 0.0f;
    pf::Vec2 sizemap2;
    pf::SpriteRenderer* material = nullptr;
    bool _is = false;
    bool jump_down = false;
    bool _giuban = false;
    bool banlientuc = false;
    int count = 0;
    bool AnItemR = false;

    IPlayerController();

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnStart() override;
    void OnTick() override;
    // The contact rule: pick-ups, deadly contacts, boss-area markers and the stage exit, by the other's tag.
    void OnTriggerEnter(pf::Collider& other) override;

    // The stick's direction in degrees, counter-clockwise from +x, in [-180, 180].
    void JoytickMove(float angle);
    void EndMove();
    void MoveLeft();
    void MoveRight();
    void Jump();
    // One press of the fire control, and its release (the end of weapon M's hold-to-fire).
    void Attack();
    void AttackUp();
    // Spawns the current weapon's bullet and launches it from startPos along the aim of the stage.
    void CreateBullet1(pf::Vec2 startPos);
    // Where a shot starts: the current muzzle point, mirrored to the other side when facing left.
    // False when the muzzle list has no entry at the current index.
    bool AttackStart(pf::Vec2& out) const;

    // A death: one life less, the death pose and fall, then the respawn 3 s later or the loss.
    void Xulymang();
    // The respawn that ends a death (run by the game controller after the delay): plain weapon, placed
    // back in the view, the blink.
    void Revive();
    void ShowMang();
    void PlayerReSet();
    // A run begun anew (from the home screen, the stage select or RETRY): the shooting rhythm as a new
    // game has it (no burst counted, no burst pause, no trigger held), whatever the last game left.
    void ForgetLastRun();
    // The blink after a respawn, a stage start or the "b" item: invulnerable for ticks tenths of a second
    // (3.5 s as the game is made; the difficulty sets the respawn's), tinted red every other tick.
    pf::Routine DoimauGameObj(int ticks = 35);
    // The stance set on the animator: 0 on land, 1 in water, 2 in a base stage.
    int Stance() const;

    static void Register(pf::Registry& registry);

    // The ground collider found under the feet in the last frame, or nullptr in the air.
    pf::Collider* Ground() const;

private:
    pf::Routine boolJump();
    pf::Routine JumpDown();
    pf::Routine Giuban();
    pf::Routine BoolAttack();
    pf::Routine Banlientiep();
    // Where a respawn comes down on land inside the view: at, if land lies under it, else the nearest
    // point over land, searched toward the view's left edge and then toward its right.
    pf::Vec2 SolidRespawnPoint(pf::Vec2 at, const pf::ViewRect& view) const;
    bool SolidGroundBelow(pf::Vec2 from, float depth, float& top) const;
    // No enemy in play runs over x (a boss's lane).
    bool ClearOfEnemyRuns(float x) const;
    int _blinkTicket = 0; // counts the blinks started; the latest one's number
    // Brings in the boss of a stage's boss area after the entry delay, if that stage still runs.
    pf::Routine SinhBoss(int bossLevel);
    int ShootingPose() const;
    void FireFromMuzzle();
    void RestartBoolAttack();
    bool PickUp(pf::GameObject& other, const std::string& tag);
    // Where the difficulty has a running soldier's touch throw the soldier back: true when it did.
    bool KnockBack(const pf::GameObject& other);
    // Where the difficulty spares a fall into a pit, throws the soldier back up out of it: true when it did.
    bool ThrowUpOutOfPit();
    // One press of fire as the weapon takes it; Attack adds auto fire's repeats.
    void PressFire();
    // Auto fire: another press of fire every weapon's period while fire is held.
    pf::Routine HoldFire();
    bool EnterBossArea(pf::GameObject& other, const std::string& tag);
    void GroundTest();
    // The solid circle on boxdung, the one the soldier stands on.
    pf::CircleCollider* SolidCircle() const;
    void SetAnimatorInt(const char* parameter, int value);
    void StartBlinkByName();
    static bool TagIs(const pf::Collider* c, const char* tag);
};

} // namespace game
