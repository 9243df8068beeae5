#pragma once

#include <cstdint>

namespace pf
{
class PhysicsWorld;
}

namespace game
{

// Layers of the collision matrix and the ray casts, as content names them.
constexpr int kLayerDefault = 0;
constexpr int kLayerUi = 5;
constexpr int kLayerGround = 8;
constexpr int kLayerPlayer = 9;
constexpr int kLayerEnemy = 10;
constexpr int kLayerItem = 11; // the solid body of a dropped item: it rests on the ground and nothing else
constexpr int kLayerBullet =
    12; // the player's bullets: they meet enemies and markers, never ground or the player
constexpr int kLayerEnemyBody = 13; // a running soldier's solid body: it stands on the ground alone
constexpr int kLayerRoomFloor = 14; // the far floor of a base room: only the soldiers' bodies stand on it

// Which layers meet: an item's solid body stands on the ground without pushing the soldier, and the
// player's bullets fly through the ground, each other and the soldier.
void SetGameCollisionLayers(pf::PhysicsWorld& physics);

} // namespace game
