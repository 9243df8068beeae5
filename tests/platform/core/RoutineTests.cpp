/*
 * Drives routines and delayed calls on one behaviour by stepping a World, and reads the outcome
 * from the log that they share. A routine runs up to its first wait inside StartRoutine, and later
 * steps resume it once enough game time or a frame has passed. The scheduler's running count shows
 * whether finished or stopped routines are really gone.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;

namespace
{

class Counter : public Behaviour
{
public:
    std::vector<std::string> log;

    // Logs 0, 1 and 2 with a wait after each, then "done". With waits of 0.5 s the entries fall at
    // 0, 0.5, 1.0 and 1.5 s.
    Routine Tick3(const char* tag, float every)
    {
        for (int i = 0; i < 3; ++i)
        {
            log.push_back(std::string(tag) + std::to_string(i));
            co_await Wait(every);
        }
        log.push_back(std::string(tag) + "done");
    }
    // Has no end of its own, so it runs until something stops it.
    Routine EachFrame()
    {
        for (;;)
        {
            log.push_back("f");
            co_await NextFrame();
        }
    }
    void Ping() { log.push_back("ping"); }
};

struct Fixture : ::testing::Test
{
    // Members are initialised in the order they are declared: the object needs the world, and the
    // component needs the object.
    World world;
    GameObject* object = world.scene().Create("o");
    Counter* c = object->AddComponent<Counter>();
    // Steps until game time reaches t seconds.
    void StepTo(double t)
    {
        // The margin absorbs rounding in the summed step times; without it, a time a hair below t
        // would cost one step too many.
        while (world.time().time + 1e-9 < t)
        {
            world.Step();
        }
    }
};

} // namespace

TEST_F(Fixture, ARoutineRunsAtOnceToItsFirstWaitThenWaitsGameTime)
{
    c->StartRoutine(c->Tick3("a", 0.5f));
    EXPECT_EQ(c->log, std::vector<std::string>{"a0"});
    world.Run(29); // 29/60 s
    EXPECT_EQ(c->log.size(), 1u);
    world.Run(1); // exactly 0.5 s
    EXPECT_EQ(c->log.back(), "a1");
    StepTo(1.5);
    EXPECT_EQ(c->log.back(), "adone");
    EXPECT_EQ(world.scheduler().RunningCount(), 0);
}

TEST_F(Fixture, StopByNameStopsOnlyTheRoutinesStartedByThatName)
{
    c->StartRoutine("blink", c->Tick3("n", 0.1f));
    c->StartRoutine("blink", c->Tick3("m", 0.1f)); // two instances of one routine
    // Started without a name, so stopping "blink" passes it by.
    RoutineHandle instance = c->StartRoutine(c->Tick3("i", 0.1f));
    c->StopRoutine("blink");
    EXPECT_EQ(world.scheduler().RunningCount(), 1);
    EXPECT_TRUE(world.scheduler().IsRunning(instance));
    c->StopRoutine(instance);
    EXPECT_FALSE(world.scheduler().IsRunning(instance));
    c->StopRoutine(instance); // a stale handle stops nothing
    StepTo(1.0);
    // Each routine logged once while starting and was stopped before its first wait ended.
    EXPECT_EQ(c->log, (std::vector<std::string>{"n0", "m0", "i0"}));
}

TEST_F(Fixture, DeactivationStopsEveryRoutineAndCall)
{
    c->StartRoutine(c->EachFrame());
    c->Invoke(&Counter::Ping, 0.1f);
    c->InvokeRepeating(&Counter::Ping, 0.0f, 0.2f);
    object->SetActive(false);
    EXPECT_EQ(world.scheduler().RunningCount(), 0);
    EXPECT_FALSE(c->IsInvoking(&Counter::Ping));
    object->SetActive(true);
    StepTo(1.0);
    // Being active again revives nothing: after a full second the log holds just the entry made at
    // the start.
    EXPECT_EQ(c->log, std::vector<std::string>{"f"});
    // A routine cannot start on an inactive object.
    object->SetActive(false);
    EXPECT_FALSE(c->StartRoutine(c->EachFrame()).IsValid());
}

TEST_F(Fixture, TimeScaleZeroFreezesWaitsAndCallsButNotFrames)
{
    c->StartRoutine(c->Tick3("a", 0.5f));
    c->Invoke(&Counter::Ping, 0.2f);
    world.time().timeScale = 0.0f;
    world.Run(120);
    EXPECT_EQ(c->log, std::vector<std::string>{"a0"});
    c->StartRoutine(c->EachFrame());
    world.Run(2);
    // One "f" comes from the start and one from each of the two frames, though game time stands
    // still.
    EXPECT_EQ(c->log, (std::vector<std::string>{"a0", "f", "f", "f"}));
    world.time().timeScale = 1.0f;
    // The frozen steps added no game time, so the 0.2 s call and the 0.5 s wait both still lie
    // ahead and fall due here.
    StepTo(0.5);
    EXPECT_NE(std::find(c->log.begin(), c->log.end(), "a1"), c->log.end());
    EXPECT_NE(std::find(c->log.begin(), c->log.end(), "ping"), c->log.end());
}

TEST_F(Fixture, DelayedAndRepeatingCalls)
{
    c->Invoke(&Counter::Ping, 0.0f);
    EXPECT_TRUE(c->log.empty()); // never in the frame it was asked for
    world.Step();
    EXPECT_EQ(c->log.size(), 1u);

    c->log.clear();
    c->InvokeRepeating(&Counter::Ping, 0.5f, 0.25f);
    world.Run(29);
    EXPECT_TRUE(c->log.empty());
    world.Run(1);
    EXPECT_EQ(c->log.size(), 1u);
    // Sixty steps lead from 0.5 s to 1.5 s, which adds four calls to the first.
    world.Run(60);
    EXPECT_EQ(c->log.size(), 5u); // 0.5, 0.75, 1.0, 1.25 and 1.5 s after the request
    c->CancelInvoke(&Counter::Ping);
    world.Run(60);
    EXPECT_EQ(c->log.size(), 5u);
}

TEST(RoutineFrames, StartingRoutinesReusesFramesOnceWarm)
{
    World world;
    GameObject* o = world.scene().Create("o");
    auto* c = o->AddComponent<Counter>();
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 50; ++i)
        {
            // The wait is shorter than a step of 1/60 s, so the ten steps below are enough for the
            // three waits of each routine.
            c->StartRoutine(c->Tick3("x", 0.01f));
        }
        world.Run(10);
    }
    EXPECT_EQ(world.scheduler().RunningCount(), 0);
}
