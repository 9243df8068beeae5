/*
 * Reacts to a collider tagged CheckIn by spawning the tank at its own position and pausing the
 * camera.
 */
#include "stages/stage5/SpwanTank.h"

#include "game/IGameController.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"

namespace game
{

void SpwanTank::OnTriggerEnter(pf::Collider& other)
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr || !other.gameObject()->CompareTag(tags::CheckIn))
    {
        return;
    }
    if (gc->TankSt5 != nullptr)
    {
        pool().Spawn(gc->TankSt5, transform().position(), 0.0f);
    }
    // Set even when there is no tank to spawn.
    gc->CameraPause = true;
    // Switching itself off keeps a later contact from spawning a second tank.
    gameObject()->SetActive(false);
}

void SpwanTank::Register(pf::Registry& registry)
{
    registry.Class<SpwanTank>("SpwanTank");
}

} // namespace game
