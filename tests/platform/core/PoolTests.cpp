/*
 * Exercises a World's pool with a template built in code: a spawn hands out an idle instance or
 * builds one, a recycle switches it off for later use, and the idle and total counts tell which of
 * these happened. A small behaviour notes where it stood when enabled, which makes the order of
 * placing and activating visible. Each test passes the address of one template throughout, since
 * the pool counts instances by it.
 */
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <vector>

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
        // Read inside the callback: a spawn that activated first and moved the object afterwards
        // would leave the old position here.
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
    // Prewarmed instances have not been enabled, so the two enables counted further down come from
    // the two spawns alone.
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
    // One prewarmed instance was still idle, and the spawn before this took it. This one finds
    // none, which makes three.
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
    // A step runs before each look at a handle, so a destruction put off until the step would
    // show.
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

TEST(Pool, SpawnTakesTheEarliestBuiltIdleInstanceAndSkipsDestroyedOnes)
{
    World world;
    CodeTemplate bullet = MakeBullet();
    world.pool().Prewarm(&bullet, 4);
    std::vector<GameObject*> shots;
    for (int i = 0; i < 4; ++i)
    {
        shots.push_back(world.pool().Spawn(&bullet));
    }
    // Given back out of order: the earliest built comes out first, whatever the order they came back in.
    world.pool().Recycle(shots[3]);
    world.pool().Recycle(shots[1]);
    world.pool().Recycle(shots[2]);
    world.scene().Destroy(shots[1]); // gone while idle
    world.Step();
    // Instances 1, 2 and 3 came back and 1 was destroyed, so 2 is next, although 3 was recycled
    // first. Instance 0 is still out.
    EXPECT_EQ(world.pool().Spawn(&bullet), shots[2]);
    EXPECT_EQ(world.pool().Spawn(&bullet), shots[3]);
    GameObject* fresh = world.pool().Spawn(&bullet); // none idle: a new one
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(world.pool().InstanceCount(&bullet), 4);
    // The number is a total, not an addition: four busy instances plus two new idle ones make six.
    world.pool().Reserve(&bullet, 6);
    EXPECT_EQ(world.pool().InstanceCount(&bullet), 6);
    EXPECT_EQ(world.pool().IdleCount(&bullet), 2);
}
