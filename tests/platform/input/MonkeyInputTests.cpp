/*
 * Runs a seeded source of random input for thousands of steps and checks what it sends and how it
 * plays. In each step a test hands the source a view of the screen and takes the events back in a
 * vector. Two tests judge the events themselves, as recording lines or against a mirror of what is
 * held; the others feed them through an InputMapper into an Input and read the keys after
 * BeginStep. Seeds and step counts are fixed, so the thresholds rest on a seed giving the same
 * play each time, which the first test checks.
 */
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"
#include "platform/input/MonkeyInput.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace pf;

namespace
{

// A screen like the game's overlay: a big joystick area, two buttons and a small pause button.
MonkeyInput::View Overlay(Key forward = Key::Right)
{
    MonkeyInput::View view;
    // Each target is a min corner and a max corner in fractions of the screen, so the joystick
    // area spans x 0 to 0.4 and y 0.5 to 1.
    view.targets = {{{0.0f, 0.5f}, {0.4f, 1.0f}},
                    {{0.75f, 0.7f}, {0.85f, 0.9f}},
                    {{0.88f, 0.55f}, {0.98f, 0.75f}},
                    {{0.9f, 0.02f}, {0.96f, 0.1f}}};
    view.forward = forward;
    return view;
}

// A menu now and then, as when the soldier dies and the game starts again.
bool MenuAt(int step)
{
    // The last 300 steps of each 3000 are a menu: step 2699 is still play, 2700 to 2999 are menu,
    // and 3000 is play again. A run of 20000 steps meets six menus.
    return step % 3000 >= 2700;
}

// Plays a fresh monkey and gives its events as recording lines. The step number goes into each
// line, so two equal lists mean the same events at the same steps, not just the same events in
// order.
std::vector<std::string> Play(std::uint64_t seed, int steps)
{
    MonkeyInput monkey(seed);
    std::vector<std::string> lines;
    std::vector<InputEvent> events;
    for (int i = 0; i < steps; ++i)
    {
        MonkeyInput::View view = Overlay();
        view.menu = MenuAt(i);
        events.clear();
        monkey.Step(view, events);
        for (const InputEvent& e : events)
        {
            lines.push_back(FormatRecordedEvent(static_cast<std::uint64_t>(i), e));
        }
    }
    return lines;
}

// The edges count as inside, so a touch rounded exactly onto a target's border still passes.
bool Inside(const MonkeyInput::View& view, Vec2 at)
{
    for (const MonkeyTarget& t : view.targets)
    {
        if (at.x >= t.min.x && at.x <= t.max.x && at.y >= t.min.y && at.y <= t.max.y)
        {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(MonkeyInput, TheSameSeedPlaysTheSameGame)
{
    const std::vector<std::string> a = Play(7, 20000);
    EXPECT_EQ(a, Play(7, 20000));
    EXPECT_NE(a, Play(8, 20000));
    // More than one event per ten steps on average, so the comparisons above are not made on
    // nearly silent runs.
    EXPECT_GT(a.size(), 2000u);
}

// Everything it sends is something a window could have sent: ups only for what is held, fingers that
// land on a control and stay on the screen, quantized as recordings keep them; and over a long game
// it uses every way in.
TEST(MonkeyInput, EventsAreWellFormedAndUseEveryDevice)
{
    MonkeyInput monkey(3);
    // These three mirror what is held down after the events so far; each new event is checked
    // against them before it changes them.
    std::vector<bool> keys(static_cast<std::size_t>(Key::Count));
    std::vector<bool> pads(static_cast<std::size_t>(PadButton::Count));
    std::set<int> fingers;
    std::set<std::string> seen;
    std::vector<InputEvent> events;
    for (int i = 0; i < 100000; ++i)
    {
        MonkeyInput::View view = Overlay();
        view.menu = MenuAt(i);
        events.clear();
        monkey.Step(view, events);
        for (const InputEvent& e : events)
        {
            const std::string line = FormatRecordedEvent(static_cast<std::uint64_t>(i), e);
            // Keeps the line's second word, the kind of event. In "12 touch-down 0" the spaces are
            // at 2 and 13, so 10 characters are taken from position 3. If no second space follows,
            // find gives npos, the length becomes huge and substr stops at the line's end.
            seen.insert(
                line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1));
            switch (e.kind)
            {
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp:
                // The held state must differ from the new one: a down for a key already held
                // compares true with true and fails, and an up for a released key compares false
                // with false.
                ASSERT_NE(keys[e.code], e.kind == InputEvent::Kind::KeyDown) << line;
                keys[e.code] = e.kind == InputEvent::Kind::KeyDown;
                // Key and button names share one set with the event kinds. Case keeps them apart:
                // "X" is the key, "x" the gamepad button.
                seen.insert(KeyName(static_cast<Key>(e.code)));
                break;
            case InputEvent::Kind::PadDown:
            case InputEvent::Kind::PadUp:
                ASSERT_NE(pads[e.code], e.kind == InputEvent::Kind::PadDown) << line;
                pads[e.code] = e.kind == InputEvent::Kind::PadDown;
                seen.insert(PadButtonName(static_cast<PadButton>(e.code)));
                break;
            case InputEvent::Kind::PadAxis:
                // A value that quantizing leaves unchanged loses nothing when a recording keeps it
                // quantized.
                ASSERT_EQ(e.value.x, QuantizeAxis(e.value.x)) << line;
                ASSERT_EQ(e.value.y, QuantizeAxis(e.value.y)) << line;
                // A stick pushed fully along both axes has length of about 1.41, which this bound
                // still allows.
                ASSERT_LE(e.value.Length(), 1.5f) << line;
                break;
            case InputEvent::Kind::TouchDown:
                // insert reports false for an id already in the set, so a finger cannot land twice
                // without lifting in between.
                ASSERT_TRUE(fingers.insert(e.fingerId).second) << line;
                ASSERT_LE(fingers.size(), static_cast<std::size_t>(MonkeyInput::kMaxFingers)) << line;
                ASSERT_TRUE(Inside(view, e.value)) << line;
                ASSERT_EQ(e.value.x, QuantizeTouch(e.value.x)) << line;
                break;
            case InputEvent::Kind::TouchMove:
                // Only a finger that is down may move. It may slide off the control it landed on,
                // but not off the screen.
                ASSERT_EQ(fingers.count(e.fingerId), 1u) << line;
                ASSERT_GE(e.value.x, 0.0f) << line;
                ASSERT_LE(e.value.x, 1.0f) << line;
                ASSERT_GE(e.value.y, 0.0f) << line;
                ASSERT_LE(e.value.y, 1.0f) << line;
                break;
            case InputEvent::Kind::TouchUp:
                ASSERT_EQ(fingers.erase(e.fingerId), 1u) << line;
                break;
            // No ups follow for what was held, so the mirror is emptied here; otherwise the next
            // press of such a key would fail as a second down.
            case InputEvent::Kind::FocusLost:
                // The game lets go of everything itself.
                std::fill(keys.begin(), keys.end(), false);
                std::fill(pads.begin(), pads.end(), false);
                fingers.clear();
                break;
            case InputEvent::Kind::Pressed:
                ADD_FAILURE() << "random play records a key's raw press: " << line;
                break;
            }
        }
    }
    for (const char* way :
         {"Left", "Right", "Up", "Down", "X", "Z", "Return", "Escape", "AC Back", "a", "x", "start", "dpleft",
          "dpright", "pad-axis", "touch-down", "touch-move", "focus-lost"})
    {
        EXPECT_EQ(seen.count(way), 1u) << way;
    }
}

TEST(MonkeyInput, LeansTheWayTheStageGoesOn)
{
    struct Case
    {
        Key forward;
        Key back;
    };
    // The second case shows that the lean follows the view's forward key and is not a fixed liking
    // for Right.
    for (const Case c : {Case{Key::Right, Key::Left}, Case{Key::Up, Key::Down}})
    {
        MonkeyInput monkey(11);
        Input input;
        InputMapper mapper;
        std::vector<InputEvent> events;
        int forward = 0;
        int back = 0;
        for (int i = 0; i < 36000; ++i)
        {
            events.clear();
            monkey.Step(Overlay(c.forward), events);
            for (const InputEvent& e : events)
            {
                mapper.Feed(e, input);
            }
            input.BeginStep();
            // Counts steps with the key held, not presses, so one hold of 50 steps adds 50.
            forward += input.GetKey(c.forward) ? 1 : 0;
            back += input.GetKey(c.back) ? 1 : 0;
        }
        EXPECT_GT(forward, 4 * back) << KeyName(c.forward);
        EXPECT_GT(forward, 36000 / 3) << KeyName(c.forward);
    }
}

// Taught a stage's kind, it plays it that way: crouching to fire in the rooms, sideways with jumps on the
// climb, and pressing on with few pauses and lost focuses.
TEST(MonkeyInput, PlaysAsTheStagesKindAsks)
{
    struct Tally
    {
        int down = 0;     // frames with Down held alone
        int sideways = 0; // frames with Left or Right held
        int pauses = 0;   // pause presses and lost focuses
    };
    // Each view is played with the same seed and length, so differences between tallies come from
    // the view.
    auto play = [](const MonkeyInput::View& view)
    {
        MonkeyInput monkey(23);
        Input input;
        InputMapper mapper;
        std::vector<InputEvent> events;
        Tally t;
        for (int i = 0; i < 36000; ++i)
        {
            events.clear();
            monkey.Step(view, events);
            for (const InputEvent& e : events)
            {
                mapper.Feed(e, input);
                // Only downs count, so a press and its release add one. A finger on the overlay's
                // pause button is not counted.
                const bool pause = (e.kind == InputEvent::Kind::KeyDown &&
                                    (e.code == static_cast<std::uint8_t>(Key::Escape) ||
                                     e.code == static_cast<std::uint8_t>(Key::Back))) ||
                                   (e.kind == InputEvent::Kind::PadDown &&
                                    e.code == static_cast<std::uint8_t>(PadButton::Start)) ||
                                   e.kind == InputEvent::Kind::FocusLost;
                t.pauses += pause ? 1 : 0;
            }
            input.BeginStep();
            const bool side = input.GetKey(Key::Left) || input.GetKey(Key::Right);
            t.down += input.GetKey(Key::Down) && !side && !input.GetKey(Key::Up) ? 1 : 0;
            t.sideways += side ? 1 : 0;
        }
        return t;
    };
    // Forward is Up in all four views, so Left and Right are never the forward way and the
    // sideways counts can be compared.
    const Tally plain = play(Overlay(Key::Up));
    MonkeyInput::View rooms = Overlay(Key::Up);
    rooms.crouchFire = true;
    MonkeyInput::View climb = Overlay(Key::Up);
    climb.climb = true;
    MonkeyInput::View pressing = Overlay(Key::Up);
    pressing.pressOn = true;
    // The added 1800 steps keep the bar meaningful when plain play hardly crouches: with 500 such
    // steps in plain play, the rooms need more than 2800.
    EXPECT_GT(play(rooms).down, 2 * plain.down + 36000 / 20) << "crouches in the rooms";
    EXPECT_GT(play(climb).sideways, 2 * plain.sideways) << "moves sideways on the climb";
    // Less than half as many pauses: against 10 in plain play, 4 pass and 5 do not.
    EXPECT_LT(2 * play(pressing).pauses, plain.pauses) << "pauses seldom pressing on";
    EXPECT_GT(plain.pauses, 0);
}

// The menus are passed quickly, so a long run keeps playing: what the game held is let go at once, and
// the focused button (or another) is pressed within a few seconds.
TEST(MonkeyInput, AMenuIsLetGoOfAndAnsweredWithinSeconds)
{
    // One monkey and one Input last through all rounds, so each menu meets whatever the play
    // before it left held.
    MonkeyInput monkey(5);
    Input input;
    InputMapper mapper;
    std::vector<InputEvent> events;
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 400; ++i)
        {
            events.clear();
            monkey.Step(Overlay(), events);
            for (const InputEvent& e : events)
            {
                mapper.Feed(e, input);
            }
            input.BeginStep();
        }
        MonkeyInput::View menu = Overlay();
        menu.menu = true;
        bool answered = false;
        for (int i = 0; i < 240 && !answered; ++i)
        {
            events.clear();
            monkey.Step(menu, events);
            for (const InputEvent& e : events)
            {
                mapper.Feed(e, input);
            }
            input.BeginStep();
            // Checked after the menu's very first step, so the releases must come with that step
            // and not trickle in later.
            if (i == 0)
            {
                for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::X, Key::Z})
                {
                    EXPECT_FALSE(input.GetKey(k)) << "round " << round << ": " << KeyName(k) << " still held";
                }
            }
            // A touch counts only in the step it begins, wherever it lands. The count is tested
            // first so that GetTouch(0) is asked only when there is a touch.
            answered = input.GetKeyDown(Key::Return) || input.GetPadButtonDown(PadButton::A) ||
                       (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began);
        }
        EXPECT_TRUE(answered) << "round " << round;
    }
}
