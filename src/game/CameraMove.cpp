/*
 * Moves the camera up or sideways to the player's position while he is ahead of it, by the kind of
 * stage that FindStage reports. The stage also names the index of its stop point in CameraEndMove,
 * and without a valid one the camera stays put.
 */
#include "game/CameraMove.h"

#include "game/IGameController.h"
#include "game/StageTable.h"
#include "platform/content/Registry.h"
#include "player/IPlayerController.h"

namespace game
{

CameraMove* CameraMove::Ins = nullptr;

void CameraMove::OnCreate()
{
    Ins = this;
}

void CameraMove::OnDestroy()
{
    // Cleared only by its current holder, so destroying an old camera does not wipe out a newer
    // one.
    if (Ins == this)
    {
        Ins = nullptr;
    }
}

void CameraMove::Register(pf::Registry& registry)
{
    registry.Class<CameraMove>("CameraMove").Field("CameraEndMove", &CameraMove::CameraEndMove);
}

int CameraMove::StopPointOfLevel(int level)
{
    const StageInfo* stage = FindStage(level);
    return stage != nullptr ? stage->cameraStop : -1;
}

pf::Transform* CameraMove::StopPoint(int index) const
{
    if (index < 0 || index >= static_cast<int>(CameraEndMove.size()))
    {
        return nullptr;
    }
    return CameraEndMove[static_cast<std::size_t>(index)];
}

void CameraMove::OnTick()
{
    // Refreshed before the early returns, so camerapost is current even while the camera is
    // paused.
    camerapost = transform().position();

    const IGameController* gc = IGameController::Instance;
    const IPlayerController* player = IPlayerController::Instance;
    if (gc == nullptr || gc->CameraPause || player == nullptr || !player->gameObject()->activeInHierarchy())
    {
        return;
    }
    const StageInfo* stage = FindStage(gc->level);
    if (stage == nullptr || stage->kind == StageKind::Rooms)
    {
        return;
    }
    const pf::Vec2 p = player->transform().position();
    const pf::Transform* stop = StopPoint(stage->cameraStop);
    if (stage->kind == StageKind::Vertical)
    {
        if (stop == nullptr || camerapost.y >= stop->position().y)
        {
            return;
        }
        if (camerapost.y < p.y)
        {
            transform().SetPosition({camerapost.x, p.y});
        }
        return;
    }
    if (stop == nullptr || camerapost.x > stop->position().x)
    {
        return;
    }
    // The camera never moves back. The stop is tested before the step, not applied to it: with the
    // stop at 50, a camera at 49.9 and a player at 50.2, it lands on 50.2 and then halts.
    if (camerapost.x < p.x)
    {
        transform().SetPosition({p.x, camerapost.y});
    }
}

} // namespace game
