/*
 * Takes a room's core from its first hit to the start of the run into the next room.
 * OnTriggerEnter wears HpEnemy down and then starts XuLyBoss once, guarded by checkdie. That
 * routine blows the gates, sweeps the room and plays the background's "Background2" state. The
 * room number goes into the controller's status_map2, where HoatCanh::NextRoom reads it.
 */
#include "stages/base/NenCua.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"
#include "stages/base/BaseStage.h"

namespace game
{

namespace
{
// Scratch for the sweeps at a core's death, shared by every core: the first room's core sizes it as the
// stage starts, so the rooms that come in later find it big enough.
std::vector<pf::GameObject*> s_found;
} // namespace

void NenCua::OnEnable()
{
    checkdie = false;
    IEnemyBasic::OnEnable();
    // Sized as Scene::FindAllWithTag would size it at the sweep.
    const pf::Scene& all = scene();
    // With 400 objects and 100 spare, a capacity of 300 grows to 500, while one of 450 is left
    // alone.
    if (s_found.capacity() < all.objects().size())
    {
        s_found.reserve(all.objects().size() + all.spareObjectCount());
    }
    if (IGameController* gc = IGameController::Instance)
    {
        gc->status_map2 = status_map;
    }
}

void NenCua::OnDisable()
{
    checkdie = false;
}

void NenCua::OnTick()
{
    IEnemyBasic::OnTick();
}

void NenCua::OnTriggerEnter(pf::Collider& other)
{
    if (checkdie)
    {
        return;
    }
    const IPlayerController* player = IPlayerController::Instance;
    // With no player to ask, a low core counts him as standing and ignores the hit.
    if (cuathap && (player == nullptr || !player->_isDown))
    {
        return;
    }
    if (!IsPlayerBullet(*other.gameObject()))
    {
        return;
    }
    SoundManagerController::Play(&SoundManagerController::EnemyTrungDan);
    // Tested before the subtraction, so a core with 2 hit points takes two hits to reach 0 and
    // dies on the third.
    if (HpEnemy <= 0)
    {
        // Set before the routine starts, so bullets arriving during the blasts cannot start it
        // again.
        checkdie = true;
        StopRoutine("XuLyBoss");
        StartRoutine("XuLyBoss", XuLyBoss());
        return;
    }
    // The core never consumes the bullet: it flies on until the room's height takes it.
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnAt(gc->EffectDanban, other.gameObject()->transform().position());
    }
    HpEnemy -= 1;
    Flash();
}

pf::Routine NenCua::XuLyBoss()
{
    for (pf::GameObject* child : gameObject()->children())
    {
        child->SetActive(false);
    }
    SoundManagerController::Play(&SoundManagerController::CuaNo);
    ScreenShake::Start(ScreenShake::kBlast);
    if (IGameController* gc = IGameController::Instance)
    {
        gc->checkwin = true;
    }
    for (pf::GameObject* gate : CuaMap)
    {
        // The wait comes before the null test, so an empty entry still uses its turn: four entries
        // take 0.2 seconds, and the pause after the sweep adds another second.
        co_await pf::Wait(kGateInterval);
        if (gate == nullptr)
        {
            continue;
        }
        gate->SetActive(false);
        Explode(gate->transform().position() + pf::Vec2{0.0f, -0.5f});
    }
    RecycleAllWithTag(scene(), pool(), tags::Enemy, s_found);
    co_await pf::Wait(kClearedPause);
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr)
    {
        // Outside a base stage, or without a background animator, no run is started from here.
        pf::Animator* background = IsBaseStage() ? StageBackground() : nullptr;
        if (background != nullptr)
        {
            background->Play("Background2", true);
        }
        // Written again because another core enabled since OnEnable would have put its own number
        // there.
        gc->status_map2 = status_map;
    }
    RecycleAllWithTag(scene(), pool(), tags::Remove, s_found);
    gameObject()->SetActive(false);
}

void NenCua::Register(pf::Registry& registry)
{
    RegisterEnemy<NenCua>(registry, "NenCua")
        .Field("cuathap", &NenCua::cuathap)
        .Field("CuaMap", &NenCua::CuaMap)
        .Field("status_map", &NenCua::status_map);
}

} // namespace game
