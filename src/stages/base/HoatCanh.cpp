/*
 * Plays the run between two rooms with a spawned figure standing in for the hidden player.
 * StartAni spawns the figure and keeps its handle in obj, EndAni turns it into a physics jump and
 * starts RecyCleObj, and that routine pools the figure, brings the player back and calls NextRoom.
 * StartAni has to come first, since the later steps reach the figure through obj. NextRoom chooses
 * what follows from the controller's status_map2, which the room cores write.
 */
#include "stages/base/HoatCanh.h"

#include "ads/API.h"
#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/Show.h"
#include "game/StageTable.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace game
{

namespace
{

// Accepts a null object or one without an Animator; nothing plays then.
void PlayOn(pf::GameObject* o, const char* state)
{
    if (auto* ani = o != nullptr ? o->GetComponent<pf::Animator>() : nullptr)
    {
        ani->Play(state, true);
    }
}

} // namespace

HoatCanh::HoatCanh()
{
    RegisterOperation("StartAni", &HoatCanh::StartAni);
    RegisterOperation("EndAni", &HoatCanh::EndAni);
}

void HoatCanh::StartAni()
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr || gc->PlayerEffecrRun == nullptr || gc->Player == nullptr)
    {
        return;
    }
    const pf::Vec2 p = gc->Player->transform().position();
    pf::GameObject* figure = pool().Spawn(gc->PlayerEffecrRun, {p.x, kFigureY}, 0.0f);
    // Stored before the null test, so a failed spawn also replaces any handle left from an earlier
    // run.
    obj = pf::ObjectHandle(figure);
    if (figure == nullptr)
    {
        return;
    }
    figure->transform().SetLocalZ(gc->Player->transform().localZ());
    PlayOn(figure, "PlayerEffectRun");
    Show(gc->Player, false);
    Show(gc->JoyStickControl, false);
    // The camera's x is read once as the tween's target; a camera that moves later is not
    // followed.
    const pf::Camera* cam = world().mainCamera();
    const float cx = cam != nullptr ? cam->position().x : 0.0f;
    world().tweens().MoveX(figure->transform(), cx, kRunTime);
    world().tweens().Scale(figure->transform(), pf::Vec2{1.2f, 1.2f}, kRunTime);
}

void HoatCanh::EndAni()
{
    pf::GameObject* figure = obj.Get();
    if (figure == nullptr)
    {
        return;
    }
    PlayOn(figure, "PlayerEffectJump");
    if (auto* body = figure->GetComponent<pf::Rigidbody>())
    {
        // The body has to leave kinematic mode for physics to carry the jump; RecyCleObj reverses
        // this.
        body->SetKinematic(false);
        body->SetVelocity({0.0f, 6.0f});
    }
    StartRoutine("RecyCleObj", RecyCleObj());
}

pf::Routine HoatCanh::RecyCleObj()
{
    co_await pf::Wait(kJumpTime);
    if (pf::GameObject* figure = obj.Get())
    {
        // The run's tweens would go on moving the figure in the pool.
        world().tweens().Kill(figure->transform());
        // Undoes the run's growth to 1.2, and below it the jump's velocity and dynamic body, so
        // the next user of the pooled figure gets it in its resting state.
        figure->transform().SetLocalScale({1.0f, 1.0f});
        if (auto* body = figure->GetComponent<pf::Rigidbody>())
        {
            body->SetVelocity({0.0f, 0.0f});
            body->SetKinematic(true);
        }
        pool().Recycle(figure);
    }
    obj = pf::ObjectHandle();
    if (auto* ani = gameObject()->GetComponent<pf::Animator>())
    {
        ani->Play("Background2Stand", true);
    }
    IGameController* gc = IGameController::Instance;
    if (gc != nullptr)
    {
        Show(gc->Player, true);
        Show(gc->JoyStickControl, true);
        // Lowers the flag that NenCua raised at the core's death, before the next room comes in.
        gc->checkwin = false;
        NextRoom();
    }
    API::HideBanner();
}

// Needs a live controller, which RecyCleObj checks before calling. With a coreCount of 3, status 1
// to 3 spawns cores[0] to cores[2], 4 opens the boss section, and 0 or less goes to CheckWin.
void HoatCanh::NextRoom()
{
    IGameController* gc = IGameController::Instance;
    const StageInfo* stage = FindStage(gc->level);
    if (stage == nullptr || stage->rooms == nullptr)
    {
        return;
    }
    const RoomChain& rooms = *stage->rooms;
    const int s = gc->status_map2;
    if (s <= 0)
    {
        gc->CheckWin();
        return;
    }
    if (s <= rooms.coreCount)
    {
        const pf::Template* core = gc->*rooms.cores[s - 1];
        if (core != nullptr)
        {
            pool().Spawn(core);
        }
        return;
    }
    // The boss section: the last room's scenery goes, this background with it.
    SoundManagerController::PlayMusic(&SoundManagerController::SoundBoss2, rooms.bossMusicLoops);
    gc->_manboss_bool = true;
    // Levels count from 1 and State from 0, so level 2 hides State[1]; a level outside the list
    // hides nothing.
    if (gc->level >= 1 && gc->level <= static_cast<int>(gc->State.size()))
    {
        Show(gc->State[static_cast<std::size_t>(gc->level - 1)], false);
    }
    Show(rooms.bossRoom != nullptr ? gc->*rooms.bossRoom : nullptr, true);
}

void HoatCanh::Register(pf::Registry& registry)
{
    registry.Class<HoatCanh>("HoatCanh");
}

} // namespace game
