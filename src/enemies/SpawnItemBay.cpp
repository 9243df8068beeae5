/*
 * Turns the player's touch on a marker into one flying capsule, then switches the marker off so it
 * cannot fire twice.
 */
#include "enemies/SpawnItemBay.h"

#include "enemies/ItemBay.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game
{

void SpawnItemBay::OnTriggerEnter(pf::Collider& other)
{
    if (!other.gameObject()->CompareTag(tags::Player))
    {
        return;
    }
    const IGameController* gc = IGameController::Instance;
    const pf::ViewRect view = MainView(world());
    pf::Vec2 at = transform().position();
    if (IsVerticalStage())
    {
        // The start lies half a view back along the scrolling axis: a marker at x 20 with a half
        // width of 5 launches from x 15.
        at.y -= view.halfHeight;
    }
    else
    {
        at.x -= view.halfWidth;
    }
    pf::GameObject* capsule =
        gc != nullptr && gc->ItemBay != nullptr ? pool().Spawn(gc->ItemBay, at, 0.0f) : nullptr;
    if (capsule != nullptr)
    {
        capsule->transform().SetLocalZ(transform().localZ());
        if (auto* bay = capsule->GetComponent<ItemBay>())
        {
            // Set after the spawn, so the marker's code replaces whatever the pooled capsule held;
            // ItemBay reads it only when hit.
            bay->loaiDan = Loaidan;
        }
    }
    // Reached even when no capsule could be spawned, so the marker is spent either way.
    gameObject()->SetActive(false);
}

void SpawnItemBay::Register(pf::Registry& registry)
{
    registry.Class<SpawnItemBay>("SpawnItemBay")
        .Property<int>("Loaidan",
                       [](SpawnItemBay& s, const int& v) { s.Loaidan = static_cast<std::uint8_t>(v); });
}

} // namespace game
