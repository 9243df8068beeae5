/*
 * Runs the boss's core from its animation's call to the end of the stage. The call shows the cue
 * and fires after its lead, or at once when there is no cue. The killing bullet claims the win and
 * starts a fall, and Fallen then sets off the blasts and hands over to the exit. While it falls,
 * the core neither shoots nor takes hits.
 */
#include "stages/stage3/BanDanBossState3.h"

#include "audio/SoundManagerController.h"
#include "enemies/AttackCue.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "stages/base/BuletBoss2.h"
#include "stages/stage3/Stage3.h"

namespace game
{

namespace
{
constexpr const char* kFan = "Fan";
} // namespace

BanDanBossState3::BanDanBossState3()
{
    // The animation calls the method by this name, so the string must match the one in its data.
    RegisterOperation("BanDan", &BanDanBossState3::BanDan);
}

void BanDanBossState3::OnEnable()
{
    IEnemyBasic::OnEnable();
    MarkBoss();
}

void BanDanBossState3::BanDan()
{
    if (falling())
    {
        return;
    }
    AttackCue* cue = AttackCue::On(Cue);
    if (cue == nullptr)
    {
        Fire();
        return;
    }
    cue->Show();
    // Drops a fan still waiting for its lead, so a repeated call can't leave two pending.
    StopRoutine(kFan);
    StartRoutine(kFan, Fan(cue->Lead));
}

pf::Routine BanDanBossState3::Fan(float lead)
{
    co_await pf::Wait(lead);
    Fire();
}

void BanDanBossState3::Fire()
{
    const IGameController* gc = IGameController::Instance;
    // Checked again because the core may have begun to fall during the lead.
    if (gc == nullptr || gc->BuletBossState3 == nullptr || falling())
    {
        return;
    }
    SoundShot();
    // Straight down, then 30 degrees to either side: -60 heads down and right, -120 down and left.
    for (const float angle : {-90.0f, -60.0f, -120.0f})
    {
        BuletBoss2::Launch(SpawnAt(gc->BuletBossState3, Position() + pf::Vec2{0.0f, -1.8f}), angle);
    }
}

void BanDanBossState3::OnTriggerEnter(pf::Collider& other)
{
    if (falling())
    {
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
    IGameController* gc = IGameController::Instance;
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0 || gc == nullptr)
    {
        return;
    }
    // When the win is refused the core just explodes, with no fall and no exit.
    if (!gc->BeginWin()) // not once the last life is lost
    {
        Explode(Position());
        gameObject()->SetActive(false);
        return;
    }
    gc->checkwin = true;
    StartFall(kFallHalf, {0.0f, -1.5f});
}

void BanDanBossState3::Fallen()
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    static const pf::Vec2 kBlasts[] = {{0.2f, 0.0f},  {-0.2f, 0.0f},  {0.2f, -1.0f}, {-0.2f, -1.0f},
                                       {1.2f, -1.0f}, {-1.2f, -1.0f}, {0.2f, -2.0f}, {-0.2f, -2.0f},
                                       {0.2f, -3.0f}, {-0.2f, -3.0f}};
    const pf::Vec2 at = Position();
    for (const pf::Vec2 offset : kBlasts)
    {
        Explode(at + offset);
    }
    ScreenShake::Start(ScreenShake::kBlast);
    if (gc->Player != nullptr)
    {
        // The exit animation takes the player's place on screen, starting from his position.
        gc->Player->SetActive(false);
    }
    // The exit recycles the whole boss through this root later; the core only switches itself off.
    pf::GameObject* root = gameObject()->parent();
    ChuyenCanhMap3(root);
    gameObject()->SetActive(false);
}

void BanDanBossState3::Register(pf::Registry& registry)
{
    RegisterEnemy<BanDanBossState3>(registry, "BanDanBossState3").Field("Cue", &BanDanBossState3::Cue);
}

} // namespace game
