#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace pf;

namespace
{

// Remembers where it stood when it was activated.
class Placed : public Behaviour
{
public:
    Vec2 seenAtEnable;
    int enables = 0;
    void OnEnable() override
    {
        seenAtEnable = transform().position();
        enables += 1;
    }
};

CodeTemplate MakeBullet()
{
    return CodeTemplate("Bullet", [](GameObject& root) { root.AddComponent<Placed>(); });
}

} // namespace

TEST(Pool, SpawnPlacesBeforeActivatingAndReusesRecycledInstances)
{
    World world;
    CodeTemplate bullet = MakeBullet();
    world.pool().Prewarm(&bullet, 2);
    EXPECT_EQ(world.pool().IdleCount(&bullet), 2);

    GameObject* a = world.pool().Spawn(&bullet, {3.0f, 4.0f}, 30.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetComponent<Placed>()->seenAtEnable, (Vec2{3.0f, 4.0f}));
    EXPECT_FLOAT_EQ(a->transform().eulerZ(), 30.0f);

    world.pool().Recycle(a);
    EXPECT_FALSE(a->activeSelf());
    GameObject* again = world.pool().Spawn(&bullet, {1.0f, 1.0f});
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->GetComponent<Placed>()->enables, 2);
    EXPECT_EQ(a->GetComponent<Placed>()->seenAtEnable, (Vec2{1.0f, 1.0f}));

    // All instances busy: the pool grows.
    world.pool().Spawn(&bullet);
    world.pool().Spawn(&bullet);
    EXPECT_EQ(world.pool().InstanceCount(&bullet), 3);
}

TEST(Pool, RecyclingTwiceOrRecyclingAStrangerDestroys)
{
    World world;
    CodeTemplate bullet = MakeBullet();
    GameObject* a = world.pool().Spawn(&bullet);
    ObjectHandle ha(a);
    world.pool().Recycle(a);
    world.Step();
    EXPECT_TRUE(ha.IsAlive());
    world.pool().Recycle(a); // a second time
    world.Step();
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_EQ(world.pool().InstanceCount(&bullet), 0);

    GameObject* stranger = world.scene().Create("scene-placed");
    ObjectHandle hs(stranger);
    world.pool().Recycle(stranger);
    world.Step();
    EXPECT_FALSE(hs.IsAlive());

    // A destroyed instance is skipped: the next spawn builds a fresh one.
    GameObject* b = world.pool().Spawn(&bullet);
    EXPECT_TRUE(b->activeInHierarchy());
    world.pool().Recycle(nullptr); // does nothing
}
