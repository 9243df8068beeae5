// The base stages' room cores as shipped, against the heights the room shots reach: a crouching soldier's
// shot (its centre ends at the crouching limit, the widest bullet round it) never touches a high core, a
// standing one's does, so he must stand up, exposed, to open the room; a low core stays within reach of
// the crouching shots.
#include "ShippedGame.h"

#include "platform/content/Content.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "player/BulletMove.h"
#include "stages/base/NenCua.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

const char* const kRooms[] = {"Nencua1", "Nencua2", "Nencua3", "Nencua4", "Nencua5", "Cua1", "Cua2",
                              "Cua3",    "Cua4",    "Cua5",    "Cua6",    "Cua7",    "Cua8"};
const char* const kShots[] = {"BulletPlayer", "BulletM", "BulletL", "BulletF", "BulletS", "BulletSPellet"};

float WidestShot(const pf::Content& content, pf::World& world)
{
    float widest = 0.0f;
    for (const char* name : kShots)
    {
        pf::GameObject* shot = world.pool().Spawn(content.FindTemplate(name), {0.0f, -50.0f}, 0.0f);
        const auto* circle = shot != nullptr ? shot->GetComponent<pf::CircleCollider>() : nullptr;
        EXPECT_NE(circle, nullptr) << name;
        if (circle != nullptr)
        {
            widest = std::max(widest, circle->radius());
        }
    }
    return widest;
}

TEST(BaseRoomCore, AHighCoreTakesOnlyStandingShotsAndALowOneIsInReachOfCrouchingOnes)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    const pf::Content& content = g.content.content();
    const float widest = WidestShot(content, g.world);
    const float crouchReach = game::RoomBulletLimit(true, false) + widest;
    const float standReach = game::RoomBulletLimit(false, false);
    for (const char* name : kRooms)
    {
        pf::GameObject* room = g.world.pool().Spawn(content.FindTemplate(name), {0.0f, 0.0f}, 0.0f);
        ASSERT_NE(room, nullptr) << name;
        const game::NenCua* core = room->GetComponentInChildren<game::NenCua>();
        ASSERT_NE(core, nullptr) << name;
        const auto* box = core->gameObject()->GetComponent<pf::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        const float bottom = core->transform().position().y + box->offset().y - box->size().y / 2.0f;
        if (core->cuathap)
        {
            EXPECT_LT(bottom, game::RoomBulletLimit(true, false))
                << name << ": a low core out of crouching reach";
        }
        else
        {
            EXPECT_GT(bottom, crouchReach) << name << ": a crouching shot reaches the high core";
            EXPECT_LT(bottom, standReach) << name << ": a standing shot does not reach the high core";
        }
        g.world.pool().Recycle(room);
    }
}

} // namespace
