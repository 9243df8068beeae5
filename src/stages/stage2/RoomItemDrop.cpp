/*
 * Decides whether a soldier's death leaves a weapon, picks it by the controller's status_map2 and
 * launches it from where he stands. Soldiers call DropRoomItem from their trigger handlers, and it
 * leaves the soldier himself unchanged.
 */
#include "stages/stage2/RoomItemDrop.h"

#include "enemies/IEnemyBasic.h"
#include "game/IGameController.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game
{

namespace
{

constexpr float kRoomHalfWidth = 1.15f;

} // namespace

const pf::Template* RoomItem(int room)
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return nullptr;
    }
    // Rooms 2 and 4 share an item; a number without a case, such as 0 or 3, gives none.
    switch (room)
    {
    case 1:
        return gc->ItemDanR;
    case 2:
    case 4:
        return gc->ItemDanM;
    case 5:
        return gc->ItemDanF;
    default:
        return nullptr;
    }
}

void DropRoomItem(pf::GameObject& soldier, int ID, int hp, const pf::Collider& other, pf::ObjectPool& pool,
                  pf::TweenManager& tweens)
{
    const pf::Vec2 at = soldier.transform().position();
    if (ID != 1 || !IEnemyBasic::IsPlayerBullet(*other.gameObject()) || hp > 0 || at.x <= -kRoomHalfWidth ||
        at.x >= kRoomHalfWidth)
    {
        return;
    }
    const IGameController* gc = IGameController::Instance;
    const pf::Template* item = RoomItem(gc != nullptr ? gc->status_map2 : 0);
    pf::GameObject* o = item != nullptr ? pool.Spawn(item, at, 0.0f) : nullptr;
    if (o == nullptr)
    {
        return;
    }
    o->transform().SetLocalScale({0.6f, 0.6f});
    tweens.Scale(o->transform(), pf::Vec2{1.0f, 1.0f}, 1.0f);
    if (auto* body = o->GetComponent<pf::Rigidbody>())
    {
        // The soldier's x doubles as the sideways speed: a death at x = 0.5 sends the item right
        // at 0.5, and one at 0 sends it straight up.
        body->SetVelocity({at.x, 4.0f});
    }
}

} // namespace game
