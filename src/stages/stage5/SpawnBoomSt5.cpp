/*
 * Adds up the time the player spends near the thrower and lobs a pooled bomb when it reaches
 * TimeSpawn. OnTick owns the clock and calls SinhBoom, which takes the template from the game
 * controller, spawns the bomb, gives it its launch velocity and plays the throw. Nearness is
 * measured along one axis: y on a vertical stage, x otherwise.
 */
#include "stages/stage5/SpawnBoomSt5.h"

#include "game/IGameController.h"
#include "game/StageTable.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

void SpawnBoomSt5::OnTick()
{
    const IPlayerController* player = IPlayerController::Instance;
    if (player != nullptr && player->gameObject()->activeInHierarchy())
    {
        const pf::Vec2 p = player->transform().position();
        const pf::Vec2 own = transform().position();
        const float d = IsVerticalStage() ? std::fabs(p.y - own.y) : std::fabs(p.x - own.x);
        if (d <= kRange)
        {
            // Out of range the clock keeps its value: with TimeSpawn at 2, after 1.5 s near and a
            // long absence, 0.5 s more brings the bomb.
            _time += time().deltaTime;
        }
    }
    if (_time >= TimeSpawn)
    {
        // Zeroed before the throw, so a spawn that fails waits a full interval and is not retried
        // on the next tick.
        _time = 0.0f;
        SinhBoom();
    }
}

void SpawnBoomSt5::SinhBoom()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr || gc->BoomSt5 == nullptr)
    {
        return;
    }
    pf::GameObject* bomb = pool().Spawn(gc->BoomSt5, transform().position(), 0.0f);
    if (bomb == nullptr)
    {
        return;
    }
    if (auto* body = bomb->GetComponent<pf::Rigidbody>())
    {
        body->SetVelocity({1.0f, 4.0f});
    }
    // The thrower's own swing, where its art has one.
    if (auto* ani = gameObject()->GetComponent<pf::Animator>(); ani != nullptr && ani->HasState("Throw"))
    {
        ani->Play("Throw", true);
    }
}

void SpawnBoomSt5::Register(pf::Registry& registry)
{
    registry.Class<SpawnBoomSt5>("SpawnBoomSt5")
        .Field("_time", &SpawnBoomSt5::_time)
        .Field("TimeSpawn", &SpawnBoomSt5::TimeSpawn);
}

} // namespace game
