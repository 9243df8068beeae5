/*
 * Checks sprite animation frame by frame: event timing, state selection, freezing, pooling and
 * looping. The tests build clips from a small sheet of named sprites, hand them to an animator or
 * a skeleton, and advance a World whose frames last 1/60 s. What happened is then read back as the
 * sprite on the renderer, the current state and its normalized time, or a log of operations
 * stamped with the frame number. Clips and controllers are passed by address, so they are locals
 * declared ahead of the World that plays them. Expected frame numbers are a time in seconds times
 * 60, counted from the frame in which the clip first advances.
 */
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;

namespace
{

// Sprites and clips that live as long as a test.
struct Sheet
{
    // Clips hold pointers into this array, so the Sheet has to outlive them, and Clip can be asked
    // for at most 8 frames.
    Sprite sprites[8];
    Sheet()
    {
        for (int i = 0; i < 8; ++i)
        {
            sprites[i].name = "f" + std::to_string(i);
        }
    }
    // Frame i of every clip is sprites[i], so a test can tell the frame shown by comparing
    // addresses. The clip lasts frames / fps seconds: 4 frames at 10 fps make 0.4 s, or 24 world
    // frames.
    AnimationClip Clip(const char* name, int frames, float fps, bool loop,
                       std::vector<AnimationEvent> events = {})
    {
        AnimationClip clip;
        clip.name = name;
        for (int i = 0; i < frames; ++i)
        {
            clip.frames.push_back(&sprites[i]);
        }
        clip.framesPerSecond = fps;
        clip.loop = loop;
        clip.events = std::move(events);
        return clip;
    }
};

// Logs the frame at which each of its operations is called.
class Listener : public Behaviour
{
public:
    std::vector<std::string> log;
    void OnCreate() override
    {
        // The strings given here are what the clips' events name; an event reaches the method
        // through this registration.
        RegisterOperation("A", &Listener::A);
        RegisterOperation("B", &Listener::B);
    }
    void A() { Add("A"); }
    void B() { Add("B"); }

private:
    // An entry reads like "A@6": the operation, then the world's frame count when it ran. The
    // order of entries is the order of the calls, which the same-time case relies on.
    void Add(const char* what) { log.push_back(std::string(what) + "@" + std::to_string(time().frameCount)); }
};

// An effect that goes back into the pool when its animation says it has ended.
class RemoveEffect : public Behaviour
{
public:
    // Not reset between lives, so in a pooled object it counts the endings of all its lives so
    // far.
    int ended = 0;
    void OnCreate() override { RegisterOperation("EndEffect", &RemoveEffect::EndEffect); }
    void EndEffect()
    {
        ended += 1;
        // Runs from inside the animator's own event, so the object is switched off while its
        // animation is being advanced.
        pool().Recycle(gameObject());
    }
};

// Plain pointers into the World given to MakeRig, usable only while that World exists.
struct Rig
{
    GameObject* object;
    SpriteRenderer* renderer;
    Listener* listener;
    Animator* animator;
};

// The object is active from the start, so setting the controller puts it in the first state added
// and shows that state's first sprite before any frame has run.
Rig MakeRig(World& world, const AnimatorController& controller)
{
    GameObject* o = world.scene().Create("animated");
    Rig rig{o, o->AddComponent<SpriteRenderer>(), o->AddComponent<Listener>(), o->AddComponent<Animator>()};
    rig.animator->SetController(&controller);
    return rig;
}

} // namespace

TEST(Animation, EventsFireAtTheirTimesOncePerLoop)
{
    Sheet sheet;
    struct Case
    {
        const char* what;
        AnimationClip clip;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // 0.4 s loop: A at its start, B at 0.25 s, each once per loop.
        {"looping",
         sheet.Clip("loop", 4, 10.0f, true, {{0.0f, "A"}, {0.25f, "B"}}),
         {"A@1", "B@15", "A@24", "B@39", "A@48", "B@63", "A@72"}},
        // 0.3 s once: an event at the very end, and one past it, fire when the clip ends, and never again.
        {"once",
         sheet.Clip("once", 3, 10.0f, false, {{0.1f, "A"}, {0.3f, "B"}, {5.0f, "A"}}),
         {"A@6", "B@18", "A@18"}},
        // Two events at one time fire in list order.
        {"same time", sheet.Clip("pair", 2, 10.0f, false, {{0.1f, "B"}, {0.1f, "A"}}), {"B@6", "A@6"}},
    };
    for (const Case& c : cases)
    {
        // A new World per case restarts the frame count, so the expected numbers count from 1 each
        // time.
        World world;
        AnimatorController controller;
        controller.AddState("only", &c.clip);
        Rig rig = MakeRig(world, controller);
        // 72 frames are 1.2 s: three full loops of the 24-frame clip, whose third wrap gives the
        // last "A@72". For the two clips that play once it is far past their end, so a repeated
        // event would show up in the log.
        world.Run(72);
        EXPECT_EQ(rig.listener->log, c.expected) << c.what;
    }
}

TEST(Animation, EventsReachEveryBehaviourOfTheObjectThatHasTheOperation)
{
    Sheet sheet;
    AnimationClip clip = sheet.Clip("attack", 2, 10.0f, false, {{0.1f, "A"}});
    AnimatorController controller;
    controller.AddState("Attack", &clip);
    World world;
    Rig rig = MakeRig(world, controller);
    auto* second = rig.object->AddComponent<Listener>();
    second->SetEnabled(false);                // disabled behaviours still hear their operations
    rig.object->AddComponent<RemoveEffect>(); // has no "A"
    // Has the same operations but sits on another object, which shows that events stay with the
    // animator's own object.
    GameObject* bystander = world.scene().Create("bystander");
    auto* other = bystander->AddComponent<Listener>();
    world.Run(10);
    EXPECT_EQ(rig.listener->log, (std::vector<std::string>{"A@6"}));
    EXPECT_EQ(second->log, (std::vector<std::string>{"A@6"}));
    EXPECT_TRUE(other->log.empty());
}

// The clip is started inside frame 1, so frame 2 is the first to advance it. Its event at 0.1 s
// needs 6 frames and so comes at frame 7, where a clip already playing before the first step would
// fire at frame 6.
TEST(Animation, AClipStartedDuringAFrameCountsFromTheNextOne)
{
    // Plays "Attack" in its first frame tick, as the bosses do from their routines.
    class Trigger : public Behaviour
    {
    public:
        void OnStart() override { gameObject()->GetComponent<Animator>()->Play("Attack"); }
    };
    Sheet sheet;
    AnimationClip idle = sheet.Clip("idle", 2, 10.0f, true);
    AnimationClip attack = sheet.Clip("attack", 3, 10.0f, false, {{0.1f, "A"}});
    AnimatorController controller;
    controller.AddState("Idle", &idle);
    controller.AddState("Attack", &attack);
    World world;
    Rig rig = MakeRig(world, controller);
    rig.object->AddComponent<Trigger>();
    world.Run(10);
    EXPECT_EQ(rig.listener->log, (std::vector<std::string>{"A@7"}));
}

TEST(Animation, PlayShowsTheStateFramesAndRestartsOnlyWhenAsked)
{
    Sheet sheet;
    AnimationClip idle = sheet.Clip("idle", 2, 10.0f, true);
    AnimationClip run = sheet.Clip("run", 6, 10.0f, true);
    AnimatorController controller;
    controller.AddState("Idle", &idle);
    controller.AddState("Run", &run);
    World world;
    Rig rig = MakeRig(world, controller);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
    EXPECT_EQ(rig.renderer->sprite, &sheet.sprites[0]); // shown at once

    rig.animator->Play("Run");
    EXPECT_TRUE(rig.animator->IsPlaying("Run"));
    world.Run(25); // 25/60 s at 10 fps: frame 4
    EXPECT_EQ(rig.renderer->sprite, &sheet.sprites[4]);
    world.Run(15); // 40/60 s: wrapped to frame 0 of the second loop
    EXPECT_EQ(rig.renderer->sprite, &sheet.sprites[0]);
    // Normalized time keeps counting across loops instead of wrapping: 40/60 s of a 0.6 s clip is
    // about 1.11.
    EXPECT_NEAR(rig.animator->normalizedTime(), 40.0f / 60.0f / 0.6f, 1e-4f);

    rig.animator->Play("Run"); // already playing: goes on
    // A name without a state is ignored: Run stays current and its time moves on by just the one
    // frame stepped below.
    rig.animator->Play("Missing");
    world.Step();
    EXPECT_NEAR(rig.animator->normalizedTime(), 41.0f / 60.0f / 0.6f, 1e-4f);
    EXPECT_EQ(rig.animator->currentStateName(), "Run");

    rig.animator->Play("Run", true);
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.0f, 1e-5f);
    rig.animator->SetSpeed(2.0f);
    world.Run(6); // 0.1 s at twice the speed: frame 2
    EXPECT_EQ(rig.renderer->sprite, &sheet.sprites[2]);
}

// Rules are tried in the order they were added, so the narrower ones must come before the broader.
// With ani 0, status 2 and boss 1, the rules for boss_stand, base_stand and stand all hold, and
// boss_stand wins by being first.
TEST(Animation, SelectionTablePicksTheFirstStateWhoseConditionsHold)
{
    Sheet sheet;
    AnimationClip clip = sheet.Clip("any", 2, 10.0f, true);
    AnimatorController controller;
    for (const char* state : {"stand", "run", "water_stand", "base_stand", "boss_stand", "die"})
    {
        controller.AddState(state, &clip);
    }
    controller.AddParameter("ani", AnimatorParameterKind::Integer);
    controller.AddParameter("status", AnimatorParameterKind::Float);
    controller.AddParameter("boss", AnimatorParameterKind::Float);
    using C = AnimatorCompare;
    ASSERT_TRUE(controller.AddRule("die", {{"ani", C::Equals, 11}}));
    ASSERT_TRUE(controller.AddRule(
        "boss_stand", {{"status", C::Equals, 2}, {"boss", C::Greater, 0.5f}, {"ani", C::Equals, 0}}));
    ASSERT_TRUE(controller.AddRule("base_stand", {{"status", C::Equals, 2}, {"ani", C::Equals, 0}}));
    ASSERT_TRUE(controller.AddRule("water_stand", {{"status", C::Equals, 1}, {"ani", C::Equals, 0}}));
    ASSERT_TRUE(controller.AddRule("stand", {{"ani", C::Equals, 0}}));
    ASSERT_TRUE(controller.AddRule("run", {{"ani", C::Equals, 1}}));
    // A rule is refused when its state does not exist, and the next one because its condition
    // names a parameter that was never added.
    EXPECT_FALSE(controller.AddRule("fly", {}));
    EXPECT_FALSE(controller.AddRule("run", {{"speed", C::Greater, 0}}));

    struct Case
    {
        int ani;
        float status;
        float boss;
        const char* expected;
    };
    // The rows run on one animator, so their order matters: the last row expects "die" only
    // because the row before it left the animator there.
    const Case cases[] = {
        {0, 0, 0, "stand"}, {1, 0, 0, "run"},        {0, 1, 0, "water_stand"},
        {1, 1, 0, "run"},   {0, 2, 0, "base_stand"}, {0, 2, 1, "boss_stand"},
        {11, 2, 1, "die"},  {5, 0, 0, "die"}, // no rule holds: the state stays
    };
    World world;
    Rig rig = MakeRig(world, controller);
    for (const Case& c : cases)
    {
        rig.animator->SetInteger("ani", c.ani);
        rig.animator->SetFloat("status", c.status);
        rig.animator->SetFloat("boss", c.boss);
        world.Step();
        EXPECT_EQ(rig.animator->currentStateName(), c.expected) << c.ani << " " << c.status << " " << c.boss;
    }
    EXPECT_EQ(rig.animator->GetInteger("ani"), 5);
    EXPECT_EQ(rig.animator->GetFloat("status"), 0.0f);
    // Writing an unknown parameter does not create it, and reading it gives 0.
    rig.animator->SetInteger("unknown", 3);
    EXPECT_EQ(rig.animator->GetInteger("unknown"), 0);
}

// Only enabled frames count towards the clip. The event at 0.5 s needs 30 of them: 12 before the
// pause and 18 after it, which with the 60 frozen frames puts it at frame 90.
TEST(Animation, DisabledAnimatorFreezesAndResumesWhereItWas)
{
    Sheet sheet;
    AnimationClip clip = sheet.Clip("roll", 8, 10.0f, false, {{0.5f, "A"}});
    AnimatorController controller;
    controller.AddState("Roll", &clip);
    World world;
    Rig rig = MakeRig(world, controller);
    world.Run(12); // 0.2 s: frame 2
    rig.animator->SetEnabled(false);
    world.Run(60);
    EXPECT_EQ(rig.renderer->sprite, &sheet.sprites[2]);
    EXPECT_TRUE(rig.listener->log.empty());
    // A disabled animator also leaves the world's list of running animations.
    EXPECT_EQ(world.animations().ActiveCount(), 0);

    rig.animator->SetEnabled(true);
    world.Run(17); // 0.3 s more reaches the event
    EXPECT_TRUE(rig.listener->log.empty());
    world.Step();
    EXPECT_EQ(rig.listener->log, (std::vector<std::string>{"A@90"}));
}

TEST(Animation, DeactivationResetsSoAPooledEffectReplaysAndRecyclesItselfEachTime)
{
    Sheet sheet;
    // 6 frames at 12 fps last 0.5 s, so the event falls on the very end of the clip, at frame 30
    // of each life.
    AnimationClip blast = sheet.Clip("blast", 6, 12.0f, false, {{0.5f, "EndEffect"}});
    AnimationClip smoke = sheet.Clip("smoke", 2, 12.0f, true);
    AnimatorController controller;
    controller.AddState("Blast", &blast);
    controller.AddState("Smoke", &smoke);
    // The default value, which each new life must show again after the previous one has set the
    // parameter to 3.
    controller.AddParameter("size", AnimatorParameterKind::Float, 1.5f);
    CodeTemplate effect("Effect",
                        [&](GameObject& root)
                        {
                            root.AddComponent<SpriteRenderer>();
                            root.AddComponent<RemoveEffect>();
                            root.AddComponent<Animator>()->SetController(&controller);
                        });
    World world;
    for (int life = 1; life <= 3; ++life)
    {
        GameObject* o = world.pool().Spawn(&effect, {0.0f, 0.0f});
        auto* animator = o->GetComponent<Animator>();
        EXPECT_EQ(animator->currentStateName(), "Blast");
        EXPECT_EQ(animator->GetFloat("size"), 1.5f);
        animator->SetFloat("size", 3.0f);
        world.Run(29);
        EXPECT_TRUE(o->activeSelf()) << "life " << life;
        world.Step();
        EXPECT_FALSE(o->activeSelf()) << "life " << life;
        EXPECT_EQ(o->GetComponent<RemoveEffect>()->ended, life);
        // Still one instance after every life: the recycled object is reused, which is also why
        // its ended count grows with the lives.
        EXPECT_EQ(world.pool().InstanceCount(&effect), 1);
    }
    EXPECT_EQ(world.animations().ActiveCount(), 0);

    // Recycled by other means in the middle of another state: the next life starts afresh too.
    GameObject* o = world.pool().Spawn(&effect);
    auto* animator = o->GetComponent<Animator>();
    // Smoke loops and has no event, so the effect does not recycle itself during the 40 frames and
    // is still in this state when the test recycles it.
    animator->Play("Smoke");
    animator->SetFloat("size", 3.0f);
    world.Run(40);
    world.pool().Recycle(o);
    // The pool hands back the same object, so the animator pointer taken earlier is still the
    // right one for the checks below.
    EXPECT_EQ(world.pool().Spawn(&effect), o);
    EXPECT_EQ(animator->currentStateName(), "Blast");
    EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-5f);
    EXPECT_EQ(animator->GetFloat("size"), 1.5f);
    EXPECT_EQ(world.animations().ActiveCount(), 1);
}

TEST(Animation, SkeletonPlaysByNameWithItsLoopFlag)
{
    Sheet sheet;
    AnimationClip open = sheet.Clip("Mo", 4, 10.0f, true); // the clip's own flag is not used
    AnimationClip sway = sheet.Clip("Luon", 2, 10.0f, false);
    World world;
    // Created inactive so that the animations and the starting name are in place before the first
    // activation uses them.
    GameObject* arm = world.scene().Create("arm", nullptr, false);
    auto* renderer = arm->AddComponent<SpriteRenderer>();
    auto* skeleton = arm->AddComponent<SkeletonAnimation>();
    skeleton->AddAnimation(&open);
    skeleton->AddAnimation(&sway);
    skeleton->startingAnimation = "Luon";
    arm->SetActive(true);
    EXPECT_EQ(skeleton->animationName(), "Luon");

    // The flag is set ahead of the name so that Mo starts with it. Mo lasts 0.4 s, so 60 frames
    // run well past its end and leave sprite 3 showing.
    skeleton->SetLoop(false);
    skeleton->SetAnimationName("Mo");
    world.Run(60); // plays once and holds its last frame
    EXPECT_EQ(renderer->sprite, &sheet.sprites[3]);
    EXPECT_TRUE(skeleton->isFinished());
    skeleton->SetAnimationName("Mo"); // same name, same flag: no restart
    EXPECT_TRUE(skeleton->isFinished());
    // An unknown name leaves the current animation in place.
    skeleton->SetAnimationName("Nothing");
    EXPECT_EQ(skeleton->animationName(), "Mo");

    skeleton->SetLoop(true);
    skeleton->SetAnimationName("Luon");
    // 0.25 s is 0.05 s into the second loop, hence sprite 0. Luon's own flag says not to loop, so
    // this also shows that the skeleton's flag decides.
    world.Run(15); // 0.25 s of a 0.2 s loop
    EXPECT_EQ(renderer->sprite, &sheet.sprites[0]);
    EXPECT_FALSE(skeleton->isFinished());

    arm->SetActive(false); // back to the starting animation for the next activation
    arm->SetActive(true);
    EXPECT_EQ(skeleton->animationName(), "Luon");
    // Luon was already playing, so the name alone would not prove a reset; the time going back
    // from 1.25 loops to 0 does.
    EXPECT_NEAR(skeleton->normalizedTime(), 0.0f, 1e-4f);
}
