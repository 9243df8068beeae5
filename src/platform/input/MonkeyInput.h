#pragma once

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pf
{

// A place on the screen that takes pointers, as fractions of the window ((0,0) top left).
struct MonkeyTarget
{
    Vec2 min;
    Vec2 max;
};

// How the running stage is played, as random play leans to it.
struct MonkeyWay
{
    Key forward = Key::Right; // the way on
    bool crouchFire = false;  // what must be shot stands low now and then
    bool climb = false;       // the way on is up, by jumps from ledge to ledge
    bool pressOn = false;     // pause and lose the focus seldom (a menu's other buttons may end the stage)
};

// Random play: a seeded, restless player. It holds and lets go of the arrows in stretches, leaning
// toward the way the stage goes on, fires in bursts and taps, jumps, pauses and continues, lands
// fingers on the on-screen controls, switches to the gamepad and loses the focus now and then. With a
// menu open it presses the focused button, or now and then another one. The same seed and the same
// game give the same events, so a run recorded with them replays exactly.
class MonkeyInput
{
public:
    static constexpr int kMaxFingers = 2;

    // What the monkey sees of the game before a step.
    struct View
    {
        std::vector<MonkeyTarget> targets; // the elements that take pointers, topmost last
        bool menu = false;                 // a navigable panel is open, its main button focused
        Key forward = Key::Right;          // the way the running stage goes on
        bool crouchFire = false;           // now and then crouch and fire low for a while
        bool climb = false;                // the way on is up, by jumps from ledge to ledge
        bool pressOn = false;              // pause and lose the focus seldom

        void Lean(const MonkeyWay& way)
        {
            forward = way.forward;
            crouchFire = way.crouchFire;
            climb = way.climb;
            pressOn = way.pressOn;
        }
    };

    explicit MonkeyInput(std::uint64_t seed) : m_random(seed) {}

    // The raw input of one step, as the window would have sent it.
    void Step(const View& view, std::vector<InputEvent>& out);

private:
    enum class Device : std::uint8_t
    {
        Keyboard,
        Gamepad,
        Touch,
    };
    struct Finger
    {
        bool down = false;
        int id = 0;
        MonkeyTarget target;
        Vec2 at;
        int framesLeft = 0;
    };

    bool Chance(int oneIn) { return m_random.Range(0, oneIn) == 0; }
    int Frames(int min, int max) { return m_random.Range(min, max + 1); }

    void SetKey(Key key, bool held, std::vector<InputEvent>& out);
    void SetPad(PadButton button, bool held, std::vector<InputEvent>& out);
    void SetStick(Vec2 stick, std::vector<InputEvent>& out);
    void ReleaseAll(std::vector<InputEvent>& out);

    void ChooseMove(const View& view);
    void ChooseClimb();
    void ApplyMove(std::vector<InputEvent>& out);
    void StepActions(const View& view, std::vector<InputEvent>& out);
    void StepMenu(const View& view, std::vector<InputEvent>& out);
    void StepFingers(const View& view, std::vector<InputEvent>& out);
    void LandFinger(Finger& finger, const View& view, std::vector<InputEvent>& out);
    const MonkeyTarget* PickTarget(const View& view);

    Random m_random;
    Device m_device = Device::Keyboard;
    int m_deviceLeft = 0;
    bool m_padStick = false; // the gamepad steers with the stick, else the d-pad
    bool m_menuBefore = false;
    int m_menuWait = 0;

    // The direction held: up to two of Left, Right, Up, Down.
    std::array<bool, 4> m_move{};
    int m_moveLeft = 0;
    bool m_jump = false;
    int m_jumpLeft = 0;
    bool m_fire = false;
    bool m_fireTaps = true; // short taps, else long holds
    int m_fireLeft = 0;

    std::array<bool, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> m_pads{};
    Vec2 m_stick;
    std::array<Finger, kMaxFingers> m_fingers{};
    int m_nextFingerId = 1;
};

} // namespace pf
