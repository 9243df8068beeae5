// The soldier: being hit, pick-ups, boss areas, lives and the respawn.
#include "player/IPlayerController.h"

#include "audio/SoundManagerController.h"
#include "enemies/IEnemy2.h"
#include "enemies/IEnemyBasic.h"
#include "enemies/ISpawnEnemy2.h"
#include "game/BossBar.h"
#include "game/CameraMove.h"
#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "game/WeaponBadge.h"
#include "game/WeaponTable.h"
#include "platform/anim/Tween.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr float kRespawnDelay = 3.0f;
constexpr float kBossEntryDelay = 2.0f;
constexpr float kDeathThrow = 8.0f;       // upward speed of the dying body
constexpr float kRespawnFooting = 0.4f;   // a respawn point needs land this far to either side
constexpr float kRespawnScanStep = 0.25f; // how finely the view is searched for it
constexpr float kRoomProbeRise = 0.5f;    // the land ahead is looked for from this far over the ground
constexpr float kKnockBackSpeed = 5.0f;   // where a runner's touch only throws the soldier back
constexpr float kKnockBackRise = 6.0f;
constexpr int kKnockBackBlinkTicks = 15;
constexpr float kPitThrow = 13.0f;    // up out of a pit, where the difficulty spares a fall
constexpr int kShieldBlinkTicks = 35; // the B item's shield

// What ducking in a base room does not dodge: a boss's bomb falling on him.
bool ReachesDucking(const pf::GameObject& o)
{
    const IEnemyBasic* enemy = o.GetComponent<IEnemyBasic>();
    return enemy != nullptr && enemy->ReachesDucking();
}

} // namespace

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
    if (tag == tags::Enemy)
    {
        if ((IsBaseStage() && (_isJumping || (_isDown && !ReachesDucking(o)))) || _baove)
        {
            return; // ducking and jumping dodge what the rooms shoot; the blink protects
        }
        if (BossBar::BossFalling())
        {
            return; // the boss is beaten: what is left of its fight harms no one while it burns
        }
        if (KnockBack(o))
        {
            return;
        }
        Xulymang();
        return;
    }
    if (tag == tags::BoxDie)
    {
        if (ThrowUpOutOfPit())
        {
            return;
        }
        Xulymang();
        return;
    }
    if (EnterBossArea(o, tag))
    {
        return;
    }
    if (tag == tags::NextMap && gc != nullptr)
    {
        gc->CheckWin();
    }
}

bool IPlayerController::KnockBack(const pf::GameObject& other)
{
    if (!CurrentDifficultyInfo().runnersKnockBack || other.GetComponent<IEnemy2>() == nullptr || checkdie)
    {
        return false;
    }
    // Thrown up and away from the runner, with a short blink to get clear of it.
    const float away = other.transform().position().x > transform().position().x ? -1.0f : 1.0f;
    if (_rigid != nullptr)
    {
        _rigid->SetVelocity({away * kKnockBackSpeed, kKnockBackRise});
    }
    StopRoutine("DoimauGameObj");
    StartRoutine("DoimauGameObj", DoimauGameObj(kKnockBackBlinkTicks));
    return true;
}

bool IPlayerController::ThrowUpOutOfPit()
{
    if (!CurrentDifficultyInfo().pitsThrowUp || checkdie)
    {
        return false;
    }
    // Straight up and a little back the way he came, blinking; the rest is his to steer.
    if (_rigid != nullptr)
    {
        _rigid->SetVelocity({_isFacingRight ? -kKnockBackSpeed * 0.5f : kKnockBackSpeed * 0.5f, kPitThrow});
    }
    StopRoutine("DoimauGameObj");
    StartRoutine("DoimauGameObj", DoimauGameObj(kKnockBackBlinkTicks));
    return true;
}

bool IPlayerController::PickUp(pf::GameObject& other, const std::string& tag)
{
    const WeaponInfo* weapon = FindWeaponByPickUp(tag.c_str());
    if (weapon != nullptr)
    {
        _bulletIndex = weapon->kind;
    }
    else if (tag == tags::ItemB)
    {
        StartRoutine(DoimauGameObj(kShieldBlinkTicks));
    }
    else if (tag == tags::ItemR)
    {
        AnItemR = true;
    }
    else if (tag == tags::EndSpawn)
    {
        ISpawnEnemy2::_spawnenemy = false;
        other.SetActive(false);
        return true;
    }
    else
    {
        return false;
    }
    SoundManagerController::Play(&SoundManagerController::Nhatdan);
    WeaponBadge::PickedUp(tag.c_str());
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
    if (gc != nullptr)
    {
        gc->inBossArea = true;
    }
    if (area->bottomKillZone && gc != nullptr && gc->botDie != nullptr)
    {
        gc->botDie->SetActive(false); // the climb is over: the bottom of the view no longer kills
    }
    other.SetActive(false);
    const CameraMove* camera = CameraMove::Ins;
    pf::GameObject* cameraObject = gc != nullptr ? gc->CameraObj : nullptr;
    if (camera != nullptr && cameraObject != nullptr && camera->StopPoint(area->cameraStop) != nullptr)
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

// Takes the level number and looks everything up again after the wait, because the level can
// change meanwhile: a routine started for level 3 spawns nothing if level 4 is running by then.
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
    IGameController* gc = IGameController::Instance;
    if (checkdie || (gc != nullptr && gc->WinBegun()))
    {
        return; // already dying, or the stage is being won: nothing takes the win away
    }
    SoundManagerController::Play(&SoundManagerController::Chet);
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
        gc->StartRespawn(kRespawnDelay);
    }
    else if (gc != nullptr)
    {
        gc->CheckLose();
    }
}

void IPlayerController::Revive()
{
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

    const pf::ViewRect view = MainView(world());
    const pf::Vec2 c = view.centre;
    const float h = view.halfHeight;
    transform().SetParent(nullptr);
    if (IsBaseStage())
    {
        transform().SetPosition({c.x, c.y + view.halfWidth}); // above the room, to fall into it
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
        pf::Vec2 at = {c.x, c.y + 1.0f};
        if (hit.collider != nullptr)
        {
            at = {hit.point.x, hit.point.y + k};
        }
        transform().SetPosition(SolidRespawnPoint(at, view, probe.roomAhead));
    }
    checkdie = false;
    ani = 0;
    // Hidden (a room transition), he blinks once he is shown again: the activation hook starts it.
    if (gameObject()->activeInHierarchy())
    {
        StartBlinkByName();
    }
}

// On success top is the lower of the two ground heights: hits at 2.0 and 1.5 give 1.5. On failure
// it may hold only the first ray's result, so use it only after true.
bool IPlayerController::SolidGroundBelow(pf::Vec2 from, float depth, float& top) const
{
    // Both edges of the body must find land first: not water, not a pit, not half over a lip.
    top = from.y;
    for (float dx : {-kRespawnFooting, kRespawnFooting})
    {
        const pf::RaycastHit hit =
            world().physics().Raycast({from.x + dx, from.y}, {0.0f, -1.0f}, depth, GroundMask);
        if (!TagIs(hit.collider, tags::Land) && !TagIs(hit.collider, tags::LandBottom))
        {
            return false;
        }
        top = std::min(top, hit.point.y);
    }
    return true;
}

bool IPlayerController::ClearOfEnemyRuns(float x) const
{
    for (const pf::GameObject* o : scene().activeObjects())
    {
        const IEnemyBasic* enemy = o->CompareTag(tags::Enemy) ? o->GetComponent<IEnemyBasic>() : nullptr;
        if (enemy != nullptr && enemy->SweepsGround(x))
        {
            return false;
        }
    }
    return true;
}

bool IPlayerController::RoomAhead(float x, float top, float bottom, float room) const
{
    const float way = _isFacingRight ? 1.0f : -1.0f;
    const float from = top + kRoomProbeRise;
    for (float d = kRespawnScanStep; d <= room; d += kRespawnScanStep)
    {
        const pf::RaycastHit hit =
            world().physics().Raycast({x + way * d, from}, {0.0f, -1.0f}, from - bottom, GroundMask);
        // A pool is waded through; a pit's kill zone, a moving stone or nothing at all is a drop.
        if (!TagIs(hit.collider, tags::Land) && !TagIs(hit.collider, tags::LandBottom) &&
            !TagIs(hit.collider, tags::Water))
        {
            return false;
        }
    }
    return true;
}

pf::Vec2 IPlayerController::SolidRespawnPoint(pf::Vec2 at, const pf::ViewRect& view, float room) const
{
    const float bottom = view.bottom();
    const float top = view.top();
    float ground = 0.0f;
    const bool landAt = SolidGroundBelow(at, at.y - bottom, ground);
    const float groundAt = ground;
    // What a point must offer, best first: room ahead and clear of every enemy's run, room ahead, clear,
    // then any land at all.
    struct Need
    {
        bool room;
        bool clear;
    };
    const bool wantsRoom = room > 0.0f;
    const float height = std::min(at.y, top - 1.0f);
    const float left = view.left() + 0.5f + kRespawnFooting; // inside the walking limits
    const float right = view.right() - 0.5f - kRespawnFooting;
    for (const Need need : {Need{true, true}, Need{true, false}, Need{false, true}, Need{false, false}})
    {
        if (need.room && !wantsRoom)
        {
            continue;
        }
        const auto fits = [&](float x, float groundTop) {
            return (!need.room || RoomAhead(x, groundTop, bottom, room)) &&
                   (!need.clear || ClearOfEnemyRuns(x));
        };
        if (landAt && fits(at.x, groundAt))
        {
            return at;
        }
        // The nearest such ground under the view: toward its left edge first, then toward its right.
        for (int side = 0; side < 2; ++side)
        {
            const float step = side == 0 ? -kRespawnScanStep : kRespawnScanStep;
            for (float x = at.x + step; side == 0 ? x >= left : x <= right; x += step)
            {
                if (SolidGroundBelow({x, height}, height - bottom, ground) && fits(x, ground))
                {
                    return {x, std::max(height, ground + 1.0f)};
                }
            }
        }
    }
    return at;
}

// Hides all the icons and then shows the first ones: 3 lives light children 0 to 2. Above 6 lives
// none are shown, and the child count limits the rest.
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
    if (checkdie)
    {
        // Still dying when the stage ended: the death costs the weapon as a respawn would.
        _bulletIndex = 0;
        AnItemR = false;
    }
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
    StartRoutine("DoimauGameObj", DoimauGameObj(CurrentDifficultyInfo().blinkTicks));
}

pf::Routine IPlayerController::DoimauGameObj(int ticks)
{
    // Only the blink started last ends the protection.
    const int ticket = ++_blinkTicket;
    _baove = true;
    for (int tick = 1; tick <= ticks; ++tick)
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
    if (ticket == _blinkTicket)
    {
        _baove = false;
    }
}

} // namespace game
