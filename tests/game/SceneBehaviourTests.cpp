// The small behaviours of scene objects: timed recycle, end of an effect, stage roots, the backdrop.
#include "game/LoadMapControll.h"
#include "game/Parallax.h"
#include "game/ReCycleObj.h"
#include "game/RemoveEffect.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

using namespace pf;

namespace
{

void StepSeconds(World& world, float seconds)
{
    world.Run(static_cast<int>(seconds * 60.0f + 0.5f));
}

} // namespace

TEST(ReCycleObj, LivesFiveSecondsFromItsLatestSpawn)
{
    World world;
    CodeTemplate effect("Effect", [](GameObject& root) { root.AddComponent<game::ReCycleObj>(); });
    GameObject* a = world.pool().Spawn(&effect);
    StepSeconds(world, 3.0f);
    world.pool().Recycle(a); // recycled by other means: its routine stops
    GameObject* again = world.pool().Spawn(&effect);
    // The pool hands out the same object again. Only then could a routine left from its first life
    // end the second one early.
    ASSERT_EQ(again, a);

    StepSeconds(world, 4.9f); // 7.9 s after the first spawn: the old routine would have fired
    EXPECT_TRUE(a->activeSelf());
    // Now 5.1 s after the second spawn, just past the five seconds.
    StepSeconds(world, 0.2f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(world.pool().IdleCount(&effect), 1);
}

TEST(RemoveEffect, EndEffectRecyclesPooledAndDestroysScenePlaced)
{
    World world;
    CodeTemplate effect("Effect", [](GameObject& root) { root.AddComponent<game::RemoveEffect>(); });
    GameObject* pooled = world.pool().Spawn(&effect);
    // Called by its name here and directly below, so both ways to end an effect are covered.
    EXPECT_TRUE(pooled->GetComponent<game::RemoveEffect>()->CallOperation("EndEffect"));
    EXPECT_EQ(world.pool().IdleCount(&effect), 1);

    GameObject* placed = world.scene().Create("placed");
    placed->AddComponent<game::RemoveEffect>()->EndEffect();
    // The destroyed object is still there until the world steps, so a handle can be taken now.
    // Afterwards the handle can be asked about it, while the plain pointer must not be used.
    ObjectHandle handle(placed);
    world.Step();
    EXPECT_FALSE(handle.IsAlive());
}

TEST(LoadMapControll, ReactivatingTheRootBringsBackKilledChildrenButNotGrandchildren)
{
    World world;
    // Made inactive, so its first activation comes when all the children exist.
    GameObject* root = world.scene().Create("State1", nullptr, false);
    root->AddComponent<game::LoadMapControll>();
    GameObject* kids[3] = {world.scene().Create("a", root), world.scene().Create("b", root),
                           world.scene().Create("c", root)};
    GameObject* grandchild = world.scene().Create("gun", kids[0]);
    root->SetActive(true);

    kids[1]->SetActive(false); // killed during play
    grandchild->SetActive(false);
    root->SetActive(false);
    root->SetActive(true);
    for (GameObject* kid : kids)
    {
        EXPECT_TRUE(kid->activeInHierarchy()) << kid->name();
    }
    // Asks for the object's own flag: its parent is active again, but the root restores only its
    // direct children.
    EXPECT_FALSE(grandchild->activeSelf());
}

TEST(Parallax, DriftsAcrossAlwaysAndUpOnlyWhenAskedTo)
{
    struct Case
    {
        bool followY;
        // The move is the camera's way times the factor: x is 1 + 10 * 0.5 = 6, and y is 2 + 40 *
        // 0.5 = 22 when followed, otherwise it stays 2.
        Vec2 expected; // home (1, 2), camera at (10, 40), factor 0.5
    };
    const Case cases[] = {{false, {6.0f, 2.0f}}, {true, {6.0f, 22.0f}}};
    for (const Case& c : cases)
    {
        World world;
        GameObject* cam = world.scene().Create("Camera");
        world.SetMainCamera(cam->AddComponent<Camera>());
        // Inactive until its position and followY are set, so it takes (1, 2) as its home while
        // the camera is still at the origin.
        GameObject* backdrop = world.scene().Create("Backdrop", nullptr, false);
        backdrop->transform().SetLocalPosition({1.0f, 2.0f});
        backdrop->AddComponent<game::Parallax>()->followY = c.followY;
        backdrop->SetActive(true);
        cam->transform().SetPosition({10.0f, 40.0f});
        world.Step();
        EXPECT_NEAR(backdrop->transform().localPosition().x, c.expected.x, 1e-4f) << c.followY;
        EXPECT_NEAR(backdrop->transform().localPosition().y, c.expected.y, 1e-4f) << c.followY;
    }
}
