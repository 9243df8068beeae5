/*
 * Moves pooled bullets in a straight line and recycles them once they pass a limit. OnEnable
 * records the player's stance, a launch then sets velocity and decides whether the room's height
 * limit applies, and OnTick uses all three each frame.
 */
#include "player/BulletMove.h"

#include "game/MainView.h"
#include "game/StageTable.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

float RoomBulletLimit(bool crouching, bool jumping)
{
    // Crouching wins when both flags are set.
    if (crouching)
    {
        return 0.1f;
    }
    return jumping ? 1.1f : 0.6f;
}

void BulletMove::OnEnable()
{
    // Taken once, so a later change of stance does not move the limit of a bullet in flight.
    // Without a player it counts as standing.
    const IPlayerController* player = IPlayerController::Instance;
    isDown = player != nullptr && player->_isDown;
    isJumping = player != nullptr && player->_isJumping;
}

void BulletMove::OnDisable()
{
    StopAllRoutines();
}

void BulletMove::Launch(pf::Vec2 position, float angle, float speed)
{
    tocdodan = speed;
    transform().SetEulerZ(angle);
    transform().SetPosition(position);
    transform().SetLocalZ(0.0f);
    // Degrees to radians for cos and sin; angle 90 at speed 2 gives a velocity of about (0, 2).
    const float a = angle * 0.017453292f;
    Direct = pf::Vec2{std::cos(a), std::sin(a)} * tocdodan;
    // A room's height limit ends the shots that fly up into the room; a shot started above it (an enemy's,
    // coming out of the room at the player) would otherwise vanish on its first frame.
    _roomLimit = position.y <= RoomBulletLimit(isDown, isJumping);
}

void BulletMove::InitBullet(pf::Vec2 position, float angle)
{
    Launch(position, angle, Speed);
}

void BulletMove::InitMap2(pf::Vec2 position, float angle)
{
    Launch(position, angle, kRoomSpeed);
}

void BulletMove::InitBulletMap2(pf::Vec2 position, float angle)
{
    Launch(position, angle, kRoomSpeed);
}

void BulletMove::InitBullet2(pf::Vec2 position, float angle)
{
    Launch(position, angle, Speed);
}

void BulletMove::OnTick()
{
    pf::Transform& t = transform();
    const pf::Vec2 p = t.position() + Direct * time().deltaTime;
    t.SetPosition(p);

    if (_roomLimit && IsBaseStage() && !InBossSection() && p.y > RoomBulletLimit(isDown, isJumping))
    {
        pool().Recycle(gameObject());
        // Leaves at once so the view check below cannot recycle the same bullet a second time.
        return;
    }

    pf::ViewRect view;
    if (FindMainView(world(), view) && view.Outside(p))
    {
        pool().Recycle(gameObject());
    }
}

void BulletMove::Register(pf::Registry& registry)
{
    RegisterFields(registry.Class<BulletMove>("BulletMove"));
}

} // namespace game
