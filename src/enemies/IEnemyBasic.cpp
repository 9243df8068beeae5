/*
 * Carries an enemy from activation to death and gives subclasses the shared tools for aiming,
 * spawning and shooting. A trigger contact is first checked for a player bullet, which is then
 * consumed and costs a hit point or, with none left, brings the death and its reward. Bosses can
 * instead run a timed chain of blasts that ends in their own Fallen(). Effects and bullets come
 * from templates held by the game controller, so without one they are left out.
 */
#include "enemies/IEnemyBasic.h"

#include "audio/SoundManagerController.h"
#include "game/BossBar.h"
#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/RunClocks.h"
#include "game/ScreenShake.h"
#include "game/StageTable.h"
#include "game/WeaponTable.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"

#include <cmath>
#include <iterator>

namespace game
{

namespace
{

constexpr float kRadToDeg = 57.29578f;

} // namespace

void IEnemyBasic::OnCreate()
{
    // Keep and Forget pair up over the object's life, not its activations, so a pooled enemy stays
    // registered while it is switched off.
    if (float* clock = RunClock())
    {
        RunClocks::Keep(*clock);
    }
}

void IEnemyBasic::OnDestroy()
{
    if (float* clock = RunClock())
    {
        RunClocks::Forget(*clock);
    }
}

void IEnemyBasic::OnEnable()
{
    m_falling = false;
    m_fell = false;
    m_shots = 0;
    // A pooled object comes back with what its last life left, so hit points, flags and the shot
    // count start over here.
    HpEnemy = MaxHpEnemy;
    ForgetDeath();
    EnemyAni = gameObject()->GetComponent<pf::Animator>();
    sprite = gameObject()->GetComponent<pf::SpriteRenderer>();
}

bool IEnemyBasic::IsPlayerBullet(const pf::GameObject& object)
{
    return IsPlayerBulletTag(object.tag().c_str());
}

void IEnemyBasic::OnTriggerEnter(pf::Collider& other)
{
    pf::GameObject* bullet = other.gameObject();
    if (!IsPlayerBullet(*bullet))
    {
        return;
    }
    SoundManagerController::PlayOwn(HitClip, &SoundManagerController::EnemyTrungDan);
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnAt(gc->EffectDanban, bullet->transform().position());
    }
    pool().Recycle(bullet);
    XulyMauEnemy();
}

// The killing hit is the one that finds no points left: with MaxHpEnemy 3, three hits bring the
// count to 0 and the fourth kills.
void IEnemyBasic::XulyMauEnemy()
{
    if (HpEnemy > 0)
    {
        HpEnemy -= 1;
        Flash();
        return;
    }
    m_killed = true;
    m_killedFrame = time().frameCount;
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
    if (IGameController::Instance != nullptr)
    {
        Explode(Position());
        AwardKill();
    }
    // One spawned from the pool goes back for reuse; one placed in a stage waits for its stage's return.
    if (gameObject()->poolTemplate() != nullptr)
    {
        pool().Recycle(gameObject());
        return;
    }
    gameObject()->SetActive(false);
}

void IEnemyBasic::Flash()
{
    // An absolute frame number: a hit at frame 100 sets 104, and another at 102 moves the end to
    // 106.
    const std::uint64_t until = time().frameCount + kFlashFrames;
    if (FlashSprite != nullptr)
    {
        FlashSprite->flashUntil = until;
        return;
    }
    if (auto* own = gameObject()->GetComponent<pf::SpriteRenderer>())
    {
        own->flashUntil = until;
        return;
    }
    for (pf::GameObject* child : gameObject()->children())
    {
        if (auto* r = child->GetComponent<pf::SpriteRenderer>())
        {
            r->flashUntil = until;
        }
    }
}

void IEnemyBasic::MarkBoss()
{
    BossBar::Track(*this);
}

void IEnemyBasic::StartFall(pf::Vec2 half, pf::Vec2 centre)
{
    if (m_falling || m_fell)
    {
        return;
    }
    m_falling = true;
    // This must come before the chain is started: the chain is a routine of the same object and
    // would be stopped with the others.
    StopAllRoutines();
    CancelInvoke();
    StartRoutine(FallChain(half, centre));
}

pf::Routine IEnemyBasic::FallChain(pf::Vec2 half, pf::Vec2 centre)
{
    // Spread over the box in a fixed order, so that the fall looks the same every time.
    static constexpr pf::Vec2 kSpots[] = {{0.0f, 0.0f},  {-0.6f, 0.5f},  {0.7f, -0.4f}, {-0.3f, -0.8f},
                                          {0.5f, 0.8f},  {-0.9f, -0.2f}, {0.9f, 0.3f},  {0.1f, -0.5f},
                                          {-0.5f, 0.9f}, {0.3f, 0.1f}};
    SoundManagerController::Play(&SoundManagerController::BossNo);
    for (int i = 0; i < kFallBlasts; ++i)
    {
        // Spots are fractions of the half size: with half {2, 1} the second blast lies 1.2 left of
        // the box's centre and 0.5 above it. Position() is read anew for each blast, so the blasts
        // follow a moving boss.
        const pf::Vec2 spot = kSpots[i % static_cast<int>(std::size(kSpots))];
        Explode(Position() + centre + pf::Vec2{spot.x * half.x, spot.y * half.y});
        Flash();
        // Outlasts the gap by 0.05 s, so that the shaking does not break off between blasts.
        ScreenShake::Start(kFallGap + 0.05f);
        if (i % 3 == 2)
        {
            SoundManagerController::Play(&SoundManagerController::EnemyDie);
        }
        co_await pf::Wait(kFallGap);
    }
    // Both flags change before Fallen(), which therefore sees falling() false and cannot start a
    // second fall.
    m_falling = false;
    m_fell = true;
    Fallen();
}

void IEnemyBasic::AwardKill()
{
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr)
    {
        gc->Score += 100;
        pf::Settings& store = settings();
        if (gc->Score > store.GetInt("MaxScore", 0))
        {
            store.SetInt("MaxScore", gc->Score);
        }
        store.SetInt("TangMang", store.GetInt("TangMang", 0) + 100);
        // At 100 a kill, the thirtieth reaches 3000 and raises up to five lives by one. With six
        // lives the count is not cleared but goes on growing, so the first kill after a life is
        // lost earns one at once.
        if (store.GetInt("TangMang", 0) >= kPointsPerLife && gc->Mang <= kMaxMang - 1)
        {
            gc->Mang += 1;
            if (IPlayerController* player = IPlayerController::Instance)
            {
                player->ShowMang();
            }
            store.SetInt("TangMang", 0);
            SoundManagerController::Play(&SoundManagerController::ThemMang);
        }
    }
}

// A switched-off player counts as none, and out is then left untouched, so callers must check the
// result first.
bool IEnemyBasic::PlayerPosition(pf::Vec2& out)
{
    const IPlayerController* player = IPlayerController::Instance;
    if (player == nullptr || !player->gameObject()->activeInHierarchy())
    {
        return false;
    }
    out = player->transform().position();
    return true;
}

int IEnemyBasic::Level()
{
    const IGameController* gc = IGameController::Instance;
    return gc != nullptr ? gc->level : 1;
}

float IEnemyBasic::HalfView() const
{
    return MainView(world()).halfWidth;
}

pf::Vec2 IEnemyBasic::Position() const
{
    return transform().position();
}

float IEnemyBasic::AxisDistance(pf::Vec2 player) const
{
    pf::Vec2 own = Position();
    return IsVerticalStage() ? player.y - own.y : player.x - own.x;
}

// Runs from -180 to 180, with 0 to the right and 90 straight up: a player 3 left and 3 above gives
// 135.
float IEnemyBasic::AimAngle(pf::Vec2 player) const
{
    pf::Vec2 own = Position();
    return std::atan2(player.y - own.y, player.x - own.x) * kRadToDeg;
}

pf::GameObject* IEnemyBasic::SpawnAt(const pf::Template* source, pf::Vec2 position)
{
    return source != nullptr ? pool().Spawn(source, position, 0.0f) : nullptr;
}

void IEnemyBasic::Explode(pf::Vec2 position)
{
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnAt(gc->EffectNoCau, position);
    }
}

// Must be called before the base rule takes its point. Called after it, the hit that brings
// HpEnemy from 1 to 0 would already blow the gun up, one hit early.
void IEnemyBasic::BlowUpOnFatalHit(const pf::Collider& other)
{
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    Explode(Position());
    gameObject()->SetActive(false);
}

// The field is a pointer to a member, so a table of items can be constant and is looked up in the
// current controller only when asked.
const pf::Template* IEnemyBasic::ItemAt(ItemField field)
{
    const IGameController* gc = IGameController::Instance;
    return gc != nullptr ? gc->*field : nullptr;
}

pf::GameObject* IEnemyBasic::SpawnThrown(const pf::Template* source, pf::Vec2 position, pf::Vec2 velocity)
{
    pf::GameObject* o = SpawnAt(source, position);
    if (o == nullptr)
    {
        return nullptr;
    }
    if (auto* body = o->GetComponent<pf::Rigidbody>())
    {
        body->SetVelocity(velocity);
    }
    return o;
}

void IEnemyBasic::FireBullet(pf::Vec2 position, float angle, BulletField source)
{
    const IGameController* gc = IGameController::Instance;
    const pf::Template* bulletTemplate = gc == nullptr       ? nullptr
                                         : source != nullptr ? gc->*source
                                                             : gc->Bullet;
    if (bulletTemplate == nullptr || !DifficultyLetsShotGo())
    {
        return;
    }
    pf::GameObject* bullet = pool().Spawn(bulletTemplate);
    if (bullet == nullptr)
    {
        return;
    }
    // Reached only once the pool has given a bullet, so a shot that was held back makes no sound
    // and is not counted in shots().
    SoundShot();
    if (auto* move = bullet->GetComponent<BulletMove>())
    {
        move->InitBullet(position, angle);
        const float speed = CurrentDifficultyInfo().enemyBulletSpeed;
        if (speed != 1.0f)
        {
            move->ScaleSpeed(speed);
        }
        return;
    }
    // A bullet template without its mover still starts where and how it was fired.
    bullet->transform().SetEulerZ(angle);
    bullet->transform().SetPosition(position);
}

void IEnemyBasic::SoundShot()
{
    ++m_shots;
    SoundManagerController::PlayOwn(ShotClip, &SoundManagerController::EnemyBan);
}

void IEnemyBasic::Register(pf::Registry& registry)
{
    RegisterEnemy<IEnemyBasic>(registry, "IEnemyBasic");
}

} // namespace game
