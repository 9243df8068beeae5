/*
 * Stops the camera at a marker until a wave is beaten or time runs out. The player's contact sets
 * CameraPause, OnTick then spawns the soldiers and watches them, and Release lets the camera go
 * and switches the marker off.
 */
#include "stages/stage1/HoldScreen.h"

#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace game
{

void HoldScreen::OnEnable()
{
    active = false;
    elapsed = 0.0f;
    wave.clear();
    // A negative Wave is clamped first, as the cast would turn it into a huge size.
    wave.reserve(static_cast<std::size_t>(std::max(Wave, 0))); // no growth once the wave runs
}

void HoldScreen::OnTriggerEnter(pf::Collider& other)
{
    IGameController* gc = IGameController::Instance;
    if (active || gc == nullptr || !other.gameObject()->CompareTag(tags::Player))
    {
        return;
    }
    active = true;
    elapsed = 0.0f;
    wave.clear();
    gc->CameraPause = true;
}

void HoldScreen::OnTick()
{
    IGameController* gc = IGameController::Instance;
    if (!active || gc == nullptr)
    {
        return;
    }
    elapsed += time().deltaTime;
    pf::ViewRect view;
    const int sent = static_cast<int>(wave.size());
    // With Wave 6 and Interval 1.5, soldiers are due at 0, 1.5 and so on up to 7.5 seconds. At
    // most one comes per tick, so a long frame is caught up over the next ticks.
    if (sent < Wave && elapsed >= static_cast<float>(sent) * Interval && EnemyTemplate != nullptr &&
        FindMainView(world(), view))
    {
        // A failed spawn is stored as null: it counts as sent and, below, as down, so it cannot
        // hold up the release.
        wave.push_back(pool().Spawn(EnemyTemplate, {view.right() + 1.0f, SpawnY}, 0.0f));
    }
    // Killing the soldiers sent so far is not enough while others are still due.
    bool down = static_cast<int>(wave.size()) >= Wave;
    for (const pf::GameObject* soldier : wave)
    {
        down = down && (soldier == nullptr || !soldier->activeInHierarchy());
    }
    if (down || elapsed >= MaxTime)
    {
        Release();
    }
}

void HoldScreen::Release()
{
    active = false;
    wave.clear();
    if (IGameController* gc = IGameController::Instance)
    {
        gc->CameraPause = false;
    }
    gameObject()->SetActive(false);
}

void HoldScreen::Register(pf::Registry& registry)
{
    registry.Class<HoldScreen>("HoldScreen")
        .Field("EnemyTemplate", &HoldScreen::EnemyTemplate)
        .Field("Wave", &HoldScreen::Wave)
        .Field("Interval", &HoldScreen::Interval)
        .Field("SpawnY", &HoldScreen::SpawnY)
        .Field("MaxTime", &HoldScreen::MaxTime);
}

} // namespace game
