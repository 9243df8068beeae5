#include "game/CollisionLayers.h"

#include "platform/physics/Physics.h"

namespace game
{

void SetGameCollisionLayers(pf::PhysicsWorld& physics)
{
    for (int layer = 0; layer < 32; ++layer)
    {
        if (layer != kLayerGround)
        {
            physics.SetLayersCollide(kLayerItem, layer, false);
            physics.SetLayersCollide(kLayerEnemyBody, layer, false);
        }
    }
    physics.SetLayersCollide(kLayerBullet, kLayerGround, false);
    physics.SetLayersCollide(kLayerBullet, kLayerBullet, false);
    physics.SetLayersCollide(kLayerBullet, kLayerPlayer, false);
    // Enemies never touch each other: their own bullets start inside them.
    physics.SetLayersCollide(kLayerEnemy, kLayerEnemy, false);
    // The far floor of a base room carries the soldiers over there and lets everything else through.
    for (int layer = 0; layer < 32; ++layer)
    {
        physics.SetLayersCollide(kLayerRoomFloor, layer, layer == kLayerEnemyBody);
    }
}

} // namespace game
