/*
 * Drives stage 1's boss wall from its core: a repeating low shot while it stands, then a staged
 * destruction. OnTick advances _lowClock, shows the cue and fires. OnTriggerEnter counts hits, and
 * the one that finds no hit points left sets _falling, removes the guns and calls StartFall.
 * Fallen then runs XuLyBoss, which takes the parts away in order. While _falling is set, shots and
 * hits are both ignored; OnEnable clears it and shows the wall whole again.
 */
#include "stages/stage1/Boss1Controll.h"

#include "audio/SoundManagerController.h"
#include "enemies/AttackCue.h"
#include "game/BossBar.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/RunClocks.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

#include <string_view>

namespace game
{

namespace
{

constexpr const char* kXuLyBoss = "XuLyBoss";
constexpr pf::Vec2 kFallHalf = {1.2f, 1.6f}; // the blasts of the fall cover the core and the plates

// The core is the one enemy that also takes "danB".
bool IsCoreBullet(const pf::GameObject& o)
{
    return IEnemyBasic::IsPlayerBullet(o) || o.CompareTag(tags::DanB);
}

} // namespace

void Boss1Controll::SetBackgroundOrder(int order)
{
    if (BOSS_BG == nullptr)
    {
        return;
    }
    if (auto* render = BOSS_BG->GetComponent<pf::SpriteRenderer>())
    {
        render->sortingOrder = order;
    }
}

void Boss1Controll::OnEnable()
{
    SetBackgroundOrder(0);
    Show(EndMap, true);
    // Brings back the parts that XuLyBoss hid, so a wall enabled again after its fall is complete.
    for (pf::GameObject* part : Boss_1)
    {
        Show(part, true);
    }
    Show(Boss_Gun1, true);
    Show(Boss_Gun2, true);
    _falling = false;
    IEnemyBasic::OnEnable();
    MarkBoss();
}

void Boss1Controll::OnCreate()
{
    IEnemyBasic::OnCreate();
    // Starts the clock partway: with a period of 3 and a first shot at 2 it begins at 1, so the
    // shot itself leaves after 2 seconds in view and its cue comes earlier by the lead.
    _lowClock = LowShotPeriod - kFirstLowShot;
    RunClocks::Keep(_lowClock);
}

void Boss1Controll::OnDestroy()
{
    // Pairs with the Keep in OnCreate and must run before the field goes away with the object.
    RunClocks::Forget(_lowClock);
    IEnemyBasic::OnDestroy();
}

void Boss1Controll::OnTick()
{
    IEnemyBasic::OnTick();
    if (_falling || BossBar::Shown(world()) != this)
    {
        return; // the low shots keep time only while the wall's health bar shows
    }
    AttackCue* cue = AttackCue::On(Cue);
    const float lead = AttackCue::LeadOf(cue);
    const float before = _lowClock;
    _lowClock += time().deltaTime;
    // Comparing the clock before and after the step shows the cue on one tick per shot. With a
    // period of 3 and a lead of 0.5, the tick from 2.49 to 2.51 shows it and the next one does
    // not.
    if (cue != nullptr && before < LowShotPeriod - lead && _lowClock >= LowShotPeriod - lead)
    {
        cue->Show();
    }
    if (_lowClock < LowShotPeriod)
    {
        return;
    }
    // Any overshoot is dropped, so the next shot comes a full period later or slightly more.
    _lowClock = 0.0f;
    SoundShot();
    FireBullet(Position() + LowMuzzle, 180.0f);
}

void Boss1Controll::OnTriggerEnter(pf::Collider& other)
{
    pf::GameObject* bullet = other.gameObject();
    if (_falling || !IsCoreBullet(*bullet))
    {
        return; // a core whose destruction has started lets bullets fly on
    }
    // The hit that brings HpEnemy to 0 still lands here; the following one starts the fall.
    if (HpEnemy > 0)
    {
        SoundManagerController::Play(&SoundManagerController::EnemyTrungDan);
        HpEnemy -= 1;
        Flash();
        pool().Recycle(bullet);
        return;
    }
    _falling = true;
    // The guns go at once; the wall burns for a while before it opens.
    for (pf::GameObject* gun : {Boss_Gun1, Boss_Gun2})
    {
        // A gun that is already gone gets no second blast.
        if (gun != nullptr && gun->activeInHierarchy())
        {
            Explode(gun->transform().position());
        }
    }
    Show(Boss_Gun1, false);
    Show(Boss_Gun2, false);
    StartFall(kFallHalf);
}

void Boss1Controll::Fallen()
{
    StopRoutine(kXuLyBoss);
    StartRoutine(kXuLyBoss, XuLyBoss());
}

pf::Routine Boss1Controll::XuLyBoss()
{
    Show(EndMap, false);
    // The first part goes at once and without blasts. With four parts, the other three follow at
    // 0.3, 0.6 and 0.9 seconds.
    if (!Boss_1.empty())
    {
        Show(Boss_1[0], false);
    }
    for (std::size_t i = 1; i < Boss_1.size(); ++i)
    {
        co_await pf::Wait(0.3f);
        pf::GameObject* part = Boss_1[i];
        if (part == nullptr)
        {
            // An empty entry has already used its 0.3 seconds, so the rhythm of the others is
            // unchanged.
            continue;
        }
        part->SetActive(false);
        const pf::Vec2 p = part->transform().position();
        Explode(p + pf::Vec2{-0.5f, -0.5f});
        Explode(p + pf::Vec2{0.5f, -0.5f});
        Explode(p + pf::Vec2{0.0f, -1.0f});
    }
    // Raised only after the last part is gone, because a higher sorting order draws the background
    // over what stands in front of it.
    SetBackgroundOrder(21);
}

void Boss1Controll::Register(pf::Registry& registry)
{
    RegisterEnemy<Boss1Controll>(registry, "Boss1Controll")
        .Field("Boss_Gun1", &Boss1Controll::Boss_Gun1)
        .Field("Boss_Gun2", &Boss1Controll::Boss_Gun2)
        .Field("BOSS_BG", &Boss1Controll::BOSS_BG)
        .Field("Boss_1", &Boss1Controll::Boss_1)
        .Field("EndMap", &Boss1Controll::EndMap)
        .Field("Cue", &Boss1Controll::Cue)
        .Field("LowMuzzle", &Boss1Controll::LowMuzzle)
        .Field("LowShotPeriod", &Boss1Controll::LowShotPeriod);
}

} // namespace game
