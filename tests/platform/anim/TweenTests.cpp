/*
 * Checks the tween system frame by frame. Each test builds its own World, starts tweens in it and
 * advances time with Step or Run, 60 steps to a second, then compares values, callback counts and
 * frame numbers with ones worked out by hand. Small behaviours start tweens on activation, in the
 * first tick and inside completion callbacks, because starting or stopping tweens while others are
 * being updated is where order matters. ActiveCount and Capacity show whether slots are released
 * and reused.
 */
#include "platform/anim/Tween.h"
#include "platform/anim/TweenPlayer.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pf;

namespace
{

// Steps until the predicate holds; returns the number of steps taken, or -1 after limit steps.
int StepsUntil(World& world, const std::function<bool()>& done, int limit = 2000)
{
    // The step comes before the test, so a predicate that already holds gives 1, not 0.
    for (int i = 1; i <= limit; ++i)
    {
        world.Step();
        if (done())
        {
            return i;
        }
    }
    return -1;
}

// A UI text stand-in: what the typewriter writes.
struct FakeText
{
    // The typewriter can be tested with these members alone, without a real text component. The
    // object ties the tween's life to that GameObject.
    explicit FakeText(GameObject* o) : object(o) {}
    GameObject* object = nullptr;
    // Stays at -1 until the first write, so a write of 0 can be told from none.
    int visible = -1;
    std::vector<int> writes;
    GameObject* gameObject() const { return object; }
    int characterCount() const { return 10; }
    void SetVisibleCharacters(int count)
    {
        visible = count;
        writes.push_back(count);
    }
};

// The crawler of the last stage: down, back up, then a long crawl left, then back into the pool.
class Crawler : public Behaviour
{
public:
    int completions = 0;
    void OnEnable() override
    {
        TweenManager& tweens = world().tweens();
        // The object comes back from the pool at whatever position its spawn gave it, so the
        // height is read afresh here, and killing first leaves exactly one tween running.
        tweens.Kill(transform());
        float y = transform().position().y;
        tweens.MoveY(transform(), y - 1.5f, 0.4f)
            .OnComplete(
                [this]
                {
                    completions += 1;
                    // A new tween is started from inside a completion callback. It rises from
                    // where the first one ended, so it comes back to the spawn height.
                    world()
                        .tweens()
                        .MoveY(transform(), transform().position().y + 1.5f, 0.3f)
                        .OnComplete(this, &Crawler::Crawl);
                });
    }
    void Crawl()
    {
        completions += 1;
        world()
            .tweens()
            .MoveX(transform(), transform().position().x - 12.0f, 6.0f)
            .SetEase(Ease::Linear)
            .OnComplete(
                [this]
                {
                    completions += 1;
                    // Recycles the object from inside the callback of its own tween, so the
                    // manager must cope with the target going idle in the middle of an update.
                    pool().Recycle(gameObject());
                });
    }
};

} // namespace

TEST(Tween, ReachesTheEndValueExactlyAtItsDurationInWholeFrames)
{
    struct Case
    {
        float duration;
        Ease ease;
        int frames;
    };
    // The expected frames are the duration times 60, such as 0.3 s giving 18. A zero duration
    // still takes one step and does not complete inside the call.
    const Case cases[] = {
        {1.0f, Ease::Linear, 60},     {0.5f, kDefaultEase, 30},  {0.3f, Ease::InBack, 18},
        {2.5f, Ease::InOutQuad, 150}, {7.0f, Ease::Linear, 420}, {0.0f, kDefaultEase, 1},
    };
    for (const Case& c : cases)
    {
        World world;
        GameObject* o = world.scene().Create("o");
        o->transform().SetPosition({1.0f, 2.0f});
        int completed = 0;
        world.tweens()
            .MoveX(o->transform(), 3.7f, c.duration)
            .SetEase(c.ease)
            .OnComplete([&] { completed += 1; });
        int steps = StepsUntil(world, [&] { return completed > 0; });
        EXPECT_EQ(steps, c.frames) << "duration " << c.duration;
        // Compared exactly, not within a tolerance: the last frame has to land on the end value
        // itself.
        EXPECT_EQ(o->transform().position().x, 3.7f) << "duration " << c.duration;
        EXPECT_EQ(o->transform().position().y, 2.0f);
        world.Run(5);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(world.tweens().ActiveCount(), 0);
    }
}

TEST(Tween, EasesShapeTheWayButAllEndExactly)
{
    struct Case
    {
        Ease ease;
        int frame; // of 60
        float expected;
    };
    // From 0 to 10 over one second.
    const Case cases[] = {
        {Ease::Linear, 30, 5.0f},   {kDefaultEase, 30, 7.5f},    {Ease::InQuad, 30, 2.5f},
        {Ease::InBack, 15, -0.64f}, {Ease::InBack, 30, -0.877f}, {Ease::OutBack, 45, 10.64f},
    };
    // Halfway, the default ease gives 1 - 0.5 * 0.5 = 0.75, hence 7.5, and InQuad 0.25, hence 2.5.
    // InBack dips below the start before it rises, and OutBack at frame 45 mirrors InBack at frame
    // 15: 10 + 0.64.
    for (const Case& c : cases)
    {
        World world;
        GameObject* o = world.scene().Create("o");
        world.tweens().LocalMoveY(o->transform(), 10.0f, 1.0f).SetEase(c.ease);
        world.Run(c.frame);
        EXPECT_NEAR(o->transform().localPosition().y, c.expected, 0.01f) << "frame " << c.frame;
        world.Run(60 - c.frame);
        EXPECT_EQ(o->transform().localPosition().y, 10.0f);
    }
}

TEST(Tween, MovesScalesAndColoursTheirOwnAxesOnly)
{
    World world;
    GameObject* parent = world.scene().Create("parent");
    parent->transform().SetPosition({10.0f, 0.0f});
    GameObject* o = world.scene().Create("o", parent);
    o->transform().SetLocalPosition({1.0f, 1.0f});
    auto* renderer = o->AddComponent<SpriteRenderer>();
    renderer->material.color = {0.0f, 0.0f, 0.0f, 1.0f};

    TweenManager& tweens = world.tweens();
    tweens.MoveX(o->transform(), 0.0f, 1.0f);      // world x: local x becomes -10
    tweens.LocalMoveY(o->transform(), 4.0f, 0.5f); // another axis at the same time
    tweens.ScaleY(o->transform(), 0.0f, 0.3f);
    tweens.MaterialColorTo(*renderer, Color::White(), 1.0f);
    tweens.ColorTo(*renderer, {1.0f, 0.5f, 0.5f, 1.0f}, 1.0f);
    // The scale ends after 18 of these frames and the local move after 30; both must hold their
    // end values while the one-second tweens run on.
    world.Run(60);

    EXPECT_EQ(o->transform().position().x, 0.0f);
    EXPECT_EQ(o->transform().localPosition(), (Vec2{-10.0f, 4.0f}));
    EXPECT_EQ(o->transform().localScale(), (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(renderer->material.color, Color::White());
    EXPECT_EQ(renderer->color, (Color{1.0f, 0.5f, 0.5f, 1.0f}));

    tweens.Scale(o->transform(), Vec2{1.2f, 1.2f}, 1.0f);
    tweens.Move(o->transform(), {3.0f, -3.0f}, 1.0f);
    world.Run(60);
    EXPECT_EQ(o->transform().localScale(), (Vec2{1.2f, 1.2f}));
    EXPECT_EQ(o->transform().position(), (Vec2{3.0f, -3.0f}));
}

TEST(Tween, KillStopsEveryTweenOfTheTransformWithoutCompletingIt)
{
    World world;
    GameObject* a = world.scene().Create("a");
    GameObject* b = world.scene().Create("b");
    auto* renderer = a->AddComponent<SpriteRenderer>();
    int completedA = 0;
    int completedB = 0;
    world.tweens()
        .LocalMoveX(a->transform(), 6.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { completedA += 1; });
    world.tweens().ScaleY(a->transform(), 0.0f, 1.0f).OnComplete([&] { completedA += 1; });
    world.tweens().ColorTo(*renderer, Color::Clear(), 1.0f);
    TweenHandle other =
        world.tweens().LocalMoveX(b->transform(), 6.0f, 1.0f).OnComplete([&] { completedB += 1; });
    world.Run(30);

    world.tweens().Kill(a->transform());
    EXPECT_FALSE(world.tweens().IsTweening(a->transform()));
    EXPECT_EQ(world.tweens().ActiveCount(), 2); // the colour belongs to the renderer, b's move goes on
    float stoppedAt = a->transform().localPosition().x;
    EXPECT_NEAR(stoppedAt, 3.0f, 1e-4f);
    world.Run(60);
    EXPECT_EQ(a->transform().localPosition().x, stoppedAt);
    // Two of the four tweens went away at the kill; neither may report completion later, while b's
    // reaches its end at frame 60.
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    EXPECT_FALSE(other.IsActive());

    // A handle of a finished tween does nothing, even once its slot serves another tween.
    TweenHandle fresh = world.tweens().LocalMoveX(b->transform(), 0.0f, 1.0f);
    other.SetEase(Ease::InBack).Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST(Tween, StandsStillWhileTheTimeScaleIsZero)
{
    World world;
    GameObject* o = world.scene().Create("o");
    int completed = 0;
    world.tweens().MoveY(o->transform(), 3.0f, 1.0f).OnComplete([&] { completed += 1; });
    world.Run(20);
    float y = o->transform().position().y;

    world.time().timeScale = 0.0f;
    world.Run(200);
    EXPECT_EQ(o->transform().position().y, y);
    EXPECT_EQ(completed, 0);

    world.time().timeScale = 1.0f;
    // 20 steps ran before the stop, so 39 more make 59 and the next one completes the move; the
    // 200 stopped steps count for nothing.
    world.Run(39);
    EXPECT_EQ(completed, 0);
    world.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->transform().position().y, 3.0f);
}

TEST(Tween, CallbacksChainTweensAndRecycleTheObjectSafely)
{
    World world;
    CodeTemplate crawler("Crawler", [](GameObject& root) { root.AddComponent<Crawler>(); });
    GameObject* o = world.pool().Spawn(&crawler, {20.0f, 5.0f});
    auto* c = o->GetComponent<Crawler>();

    // Each tween starts the frame after the callback that started it: 24 + 18 + 360 frames.
    world.Run(24);
    EXPECT_EQ(c->completions, 1);
    EXPECT_NEAR(o->transform().position().y, 3.5f, 1e-5f);
    world.Run(18);
    EXPECT_EQ(c->completions, 2);
    EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-5f);
    // One frame short of the crawl's 360, so the object must still be active; the next step
    // recycles it at x = 20 - 12 = 8.
    world.Run(359);
    EXPECT_TRUE(o->activeSelf());
    world.Step();
    EXPECT_EQ(c->completions, 3);
    EXPECT_NEAR(o->transform().position().x, 8.0f, 1e-5f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(world.pool().IdleCount(&crawler), 1);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);

    // Respawned in the middle of nowhere: the activation hook kills and restarts the sequence.
    GameObject* again = world.pool().Spawn(&crawler, {0.0f, 0.0f});
    EXPECT_EQ(again, o);
    // Ten frames in, the first move is still running when the object is recycled. A count of 1
    // after the respawn means the old move is gone and did not join the new one.
    world.Run(10);
    world.pool().Recycle(o);
    o = world.pool().Spawn(&crawler, {0.0f, 0.0f});
    EXPECT_EQ(world.tweens().ActiveCount(), 1);
    world.Run(24);
    EXPECT_NEAR(o->transform().position().y, -1.5f, 1e-5f);
}

namespace
{

// Starts a one-second move in its first frame tick and records the frame its callbacks run in.
class Starter : public Behaviour
{
public:
    std::vector<std::uint64_t> done;
    void OnStart() override
    {
        world().tweens().LocalMoveX(transform(), 1.0f, 1.0f).OnComplete([this] { Finished(); });
    }
    void Finished()
    {
        done.push_back(time().frameCount);
        // Only the first completion starts more tweens; without this test the chain would not end.
        if (done.size() == 1)
        {
            // Two at once: the second lands in a fresh slot behind the one being completed.
            world().tweens().ScaleY(transform(), 2.0f, 0.5f).OnComplete([this] { Finished(); });
            world().tweens().LocalMoveY(transform(), 2.0f, 0.5f).OnComplete([this] { Finished(); });
        }
    }
};

} // namespace

TEST(Tween, TweensStartedDuringAFrameBeginOnTheNextOne)
{
    World world;
    auto* starter = world.scene().Create("o")->AddComponent<Starter>();
    // A tween started during a frame gets none of that frame's time; if it did, the last two would
    // finish in frame 90 instead of 91.
    world.Run(100);
    // Started in frame 1: done 60 frames later; the next two started in frame 61 take 30 more.
    EXPECT_EQ(starter->done, (std::vector<std::uint64_t>{61, 91, 91}));
}

TEST(Tween, TweensStopWithTheirObjectsDeactivationOrDestructionButOneStartedWhileInactiveRuns)
{
    World world;
    GameObject* hidden = world.scene().Create("hidden");
    GameObject* child = world.scene().Create("child", hidden);
    GameObject* doomed = world.scene().Create("doomed");
    GameObject* asleep = world.scene().Create("asleep", nullptr, false);
    // Each callback adds its own power of ten, so the sum tells which tweens completed: 1 for
    // hidden, 10 for doomed, 100 for child, 1000 for asleep.
    int completed = 0;
    world.tweens().LocalMoveX(hidden->transform(), 2.0f, 0.5f).OnComplete([&] { completed += 1; });
    world.tweens().LocalMoveX(child->transform(), 2.0f, 0.5f).OnComplete([&] { completed += 100; });
    world.tweens().LocalMoveX(doomed->transform(), 2.0f, 0.5f).OnComplete([&] { completed += 10; });
    world.tweens().LocalMoveX(asleep->transform(), 2.0f, 0.5f).OnComplete([&] { completed += 1000; });
    FakeText text{doomed};
    world.tweens().Typewriter(text, 0.5f);
    world.Run(5);
    hidden->SetActive(false); // its child's tween goes with it
    // Five were started, counting the typewriter; hidden's and child's are gone, which leaves
    // doomed's two and asleep's one.
    EXPECT_EQ(world.tweens().ActiveCount(), 3);
    world.scene().Destroy(doomed);
    world.Run(60);
    // The object asleep was not active to begin with, so no deactivation ended its tween and it
    // ran to its end.
    EXPECT_EQ(completed, 1000);
    // Five of 30 frames with the default ease give 2 * (1 - 25/36) = 0.61, and the position stays
    // there.
    EXPECT_LT(hidden->transform().localPosition().x, 1.0f);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
    // Shown again, it tweens afresh.
    hidden->SetActive(true);
    world.tweens().LocalMoveX(hidden->transform(), 3.0f, 0.5f).OnComplete([&] { completed += 1; });
    world.Run(60);
    EXPECT_EQ(completed, 1001);
    EXPECT_EQ(hidden->transform().localPosition().x, 3.0f);
}

TEST(Tween, PathRunsAtConstantSpeedThroughItsPoints)
{
    World world;
    GameObject* shell = world.scene().Create("shell");
    shell->transform().SetPosition({0.0f, 0.0f});
    // The first point is where the shell already stands: a zero-length segment.
    std::vector<Vec2> points = {{0.0f, 0.0f}, {-4.0f, 0.0f}, {-4.0f, -3.5f}, {11.0f, -3.5f}};
    int completed = 0;
    world.tweens()
        .Path(shell->transform(), points, 10.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { completed += 1; });
    // Total length 22.5: 2.25 units per second.
    world.Run(60);
    EXPECT_NEAR(shell->transform().position().x, -2.25f, 1e-4f);
    EXPECT_NEAR(shell->transform().position().y, 0.0f, 1e-4f);
    world.Run(60);
    // After two seconds 4.5 units are covered: 4 to the left and 0.5 down.
    EXPECT_NEAR(shell->transform().position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(shell->transform().position().y, -0.5f, 1e-4f);
    // 60 + 60 + 479 = 599 frames, one short of the ten seconds.
    world.Run(479);
    EXPECT_EQ(completed, 0);
    world.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(shell->transform().position(), (Vec2{11.0f, -3.5f}));
}

TEST(Tween, APathKeepsItsFirstPointsInsideTheTweenAndDropsTheRest)
{
    World world;
    GameObject* shell = world.scene().Create("shell");
    // One unit right per point: the path ends at the last point it keeps.
    std::vector<Vec2> points;
    // Three points more than a tween keeps; dropping them makes the path end at x = kPathPoints.
    for (int k = 1; k <= TweenManager::kPathPoints + 3; ++k)
    {
        points.push_back({static_cast<float>(k), 0.0f});
    }
    world.tweens().Path(shell->transform(), points, 1.0f);
    const int capacity = world.tweens().Capacity();
    // One frame beyond the duration, so the slot is free when the second path asks for one.
    world.Run(61);
    EXPECT_EQ(shell->transform().position(), (Vec2{static_cast<float>(TweenManager::kPathPoints), 0.0f}));
    // A second path reuses the slot.
    world.tweens().Path(shell->transform(), points.data(), 2, 1.0f);
    world.Run(61);
    EXPECT_EQ(shell->transform().position(), (Vec2{2.0f, 0.0f}));
    EXPECT_EQ(world.tweens().Capacity(), capacity);
}

TEST(Tween, TypewriterRevealsTheTextOverItsDuration)
{
    World world;
    GameObject* o = world.scene().Create("title");
    FakeText text{o};
    bool done = false;
    world.tweens().Typewriter(text, 2.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    EXPECT_EQ(text.visible, 0); // hidden at once, not on the next frame
    world.Run(60);
    // Ten characters over 120 frames is one every 12, so five after 60.
    EXPECT_EQ(text.visible, 5);
    world.Run(60);
    EXPECT_TRUE(done);
    EXPECT_EQ(text.visible, 10);
    // One write per change of the count.
    EXPECT_EQ(text.writes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Tween, CallbacksHoldUpToAStdFunctionAndSlotsAreReused)
{
    World world;
    GameObject* o = world.scene().Create("o");
    std::string log;
    std::function<void()> given = [&log] { log += "shown;"; };
    // The callback below holds a copy of given and a reference to log; both have to fit within
    // TweenCallback's capacity.
    static_assert(sizeof(given) + sizeof(void*) <= TweenCallback::kCapacity);
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 8; ++i)
        {
            // All eight move the same axis of the same object, and one does not replace another:
            // three rounds give 24 calls.
            world.tweens().LocalMoveX(o->transform(), 1.0f, 0.1f).OnComplete([given, &log] { given(); });
        }
        // Six frames are the full 0.1 s, so each round's slots are free before the next and the
        // capacity stays at 8 rather than 24.
        world.Run(6);
    }
    EXPECT_EQ(log.size(), std::string("shown;").size() * 24);
    EXPECT_EQ(world.tweens().Capacity(), 8);
}

namespace
{

// A stage-4 boss that is invulnerable between the start and the completion of its scene tween.
class Guarded : public Behaviour
{
public:
    std::vector<std::string> log;
    void OnCreate() override
    {
        // Makes the methods callable by name; the strings must match those set on the TweenPlayer
        // in the test below.
        RegisterOperation("DoStart", &Guarded::DoStart);
        RegisterOperation("OnCompleteTween", &Guarded::OnCompleteTween);
    }
    void DoStart() { log.push_back("start@" + std::to_string(time().frameCount)); }
    void OnCompleteTween() { log.push_back("complete@" + std::to_string(time().frameCount)); }
};

} // namespace

TEST(Tween, SceneTweenPlaysAtEveryActivationAndCallsItsOperations)
{
    World world;
    // Created inactive, because the player acts on activation and its fields must be set by then.
    GameObject* boss = world.scene().Create("boss", nullptr, false);
    auto* guarded = boss->AddComponent<Guarded>();
    auto* player = boss->AddComponent<TweenPlayer>();
    player->kind = TweenPlayer::Kind::LocalMoveY;
    player->to = {-2.0f, 0.0f};
    player->duration = 1.5f;
    player->startOperation = "DoStart";
    player->completeOperation = "OnCompleteTween";

    boss->SetActive(true);
    world.Run(100);
    // SetActive starts the tween before any step has run, hence frame 0; 1.5 s later is frame 90.
    EXPECT_EQ(guarded->log, (std::vector<std::string>{"start@0", "complete@90"}));
    EXPECT_EQ(boss->transform().localPosition().y, -2.0f);

    // Deactivated half-way: killed, no completion; the next activation plays it again.
    guarded->log.clear();
    boss->transform().SetLocalPosition({0.0f, 0.0f});
    // The boss is still active after the first play, so it has to be switched off for
    // SetActive(true) to be a new activation.
    boss->SetActive(false);
    boss->SetActive(true);
    // Half of the 90 frames; the 100 that follow would be enough for a completion if the tween had
    // survived.
    world.Run(45);
    boss->SetActive(false);
    world.Run(100);
    EXPECT_EQ(guarded->log, (std::vector<std::string>{"start@100"}));
    EXPECT_FALSE(player->isPlaying());
}
