/*
 * Releases rocks from its own position on a repeating timer, started when an active player comes
 * within kStartRange and cancelled at kStopRange or on disabling.
 */
#include "stages/stage3/SpawnDa.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

void SpawnDa::OnEnable()
{
    chek = false;
}

void SpawnDa::OnTick()
{
    const IPlayerController* player = IPlayerController::Instance;
    if (player == nullptr || !player->gameObject()->activeInHierarchy())
    {
        // Skips the distance checks only; a timer already running goes on releasing rocks.
        return;
    }
    const pf::Vec2 d = player->transform().position() - transform().position();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance <= kStartRange && !chek)
    {
        // Allows one start per activation: cancelling the timer leaves chek set, and only OnEnable
        // clears it.
        chek = true;
        InvokeRepeating(&SpawnDa::SinhDa, 0.0f, kPeriod);
    }
    else if (distance >= kStopRange)
    {
        CancelInvoke();
    }
}

void SpawnDa::OnDisable()
{
    CancelInvoke();
}

void SpawnDa::SinhDa()
{
    const IGameController* gc = IGameController::Instance;
    if (gc != nullptr && gc->DaLan != nullptr)
    {
        pool().Spawn(gc->DaLan, transform().position(), 0.0f);
    }
}

void SpawnDa::Register(pf::Registry& registry)
{
    registry.Class<SpawnDa>("SpawnDa");
}

} // namespace game
