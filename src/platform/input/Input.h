#pragma once

#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pf
{

// The keys the game knows. Names are SDL's key names, used in input recordings. Left to Z and Pause
// are also what the player's actions come through as (see KeyBindings): the game reads them, not the
// physical keys they are bound to.
enum class Key : std::uint8_t
{
    Left,
    Right,
    Up,
    Down,
    X,
    Z,
    Return,
    Escape,
    Space,
    F3,
    F11,
    LeftAlt,
    RightAlt,
    Back,  // a phone's Back key
    Pause, // the pause action (and the keyboard's Pause key)
    // Further keys a player may bind an action to.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    Y,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    Backspace,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Minus,
    Equals,
    Count
};

const char* KeyName(Key key);
// False for a name that is not one of ours.
bool KeyFromName(std::string_view name, Key& out);

// Gamepad buttons, by SDL's game controller names.
enum class PadButton : std::uint8_t
{
    A,
    B,
    X,
    Y,
    Start,
    Back,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown,
    Count
};

const char* PadButtonName(PadButton button);
bool PadButtonFromName(std::string_view name, PadButton& out);

enum class TouchPhase : std::uint8_t
{
    Began,
    Moved,
    Stationary,
    Ended
};

// The kind of device that gave the last press (a key, a pad button or stick, a finger, the mouse).
enum class InputDevice : std::uint8_t
{
    None, // nothing pressed since start-up
    Keyboard,
    Gamepad,
    Touch,
    Mouse,
};

// A build for phones and tablets, where a finger is the player's first device.
#if defined(__ANDROID__) || defined(EF_TOUCH_FIRST)
constexpr bool kTouchFirstBuild = true;
#else
constexpr bool kTouchFirstBuild = false;
#endif

// One finger on the screen (the mouse counts as finger -1), in window pixels with (0,0) top left.
struct Touch
{
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

// What happened at the edge of the simulation: filled by the window, a replay or a test.
struct InputEvent
{
    enum class Kind : std::uint8_t
    {
        KeyDown,
        KeyUp,
        TouchDown,
        TouchMove,
        TouchUp,
        PadDown,
        PadUp,
        PadAxis,   // left stick, x and y in [-1, 1]
        FocusLost, // the window lost the focus: everything held is released next step
        Pressed,   // a physical key went down (code: the Key), whatever it is bound to; never recorded
    };
    Kind kind = Kind::KeyDown;
    std::uint8_t code = 0; // a Key or a PadButton
    int fingerId = 0;
    Vec2 value; // touch position as a fraction of the window (0,0 top left), or stick axes
};

// The input state the game reads during one fixed step.
class Input
{
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseFinger = -1;

    Input();

    // Events are queued between steps and applied at the start of the next one, so every
    // event belongs to exactly one step.
    void Queue(const InputEvent& event);
    void BeginStep();
    const std::vector<InputEvent>& stepEvents() const { return m_stepEvents; }

    bool GetKey(Key key) const { return m_held[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_down[Index(key)]; }
    bool GetKeyUp(Key key) const { return m_up[Index(key)]; }

    bool GetPadButton(PadButton b) const { return m_padHeld[PadIndex(b)]; }
    bool GetPadButtonDown(PadButton b) const { return m_padDown[PadIndex(b)]; }
    bool GetPadButtonUp(PadButton b) const { return m_padUp[PadIndex(b)]; }
    Vec2 padStick() const { return m_stick; }
    // The first physical key and gamepad button that went down this step (Key::Count, PadButton::Count
    // when none): what the options panel binds an action to.
    Key pressedKey() const { return m_pressedKey; }
    PadButton pressedPadButton() const { return m_pressedPad; }
    // The last device that was used: the on-screen controls hide while it is a key or a gamepad.
    InputDevice lastDevice() const { return m_lastDevice; }
    bool lastUsedGamepad() const { return m_lastDevice == InputDevice::Gamepad; }
    // Fingers are the first device here (a phone build, or a touchscreen the window reports): the
    // on-screen controls show before any press.
    bool touchFirst = kTouchFirstBuild;
    // A key or a gamepad button went down at some time since start-up.
    bool keysUsed() const { return m_keysUsed; }
    // What the game's hints speak of: the on-screen controls on a touch-first device until a key or a
    // gamepad button is used, the keys otherwise.
    bool speaksTouch() const { return touchFirst && !m_keysUsed; }
    // The mouse (finger -1) went down this step.
    bool mouseDown() const { return m_mouseDown; }

    int touchCount() const { return m_touchCount; }
    const Touch& GetTouch(int index) const { return m_touches[static_cast<std::size_t>(index)]; }

    // The window's size in pixels; touch fractions are converted with it.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

    // Drops everything held (focus lost).
    void ReleaseAll();
    // The window lost the focus this step: the game pauses where it may.
    bool focusLost() const { return m_focusLost; }

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static std::size_t PadIndex(PadButton b) { return static_cast<std::size_t>(b); }
    void Apply(const InputEvent& e);
    int FindTouch(int fingerId) const;

    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_stepEvents;
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_down{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_up{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> m_padHeld{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> m_padDown{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> m_padUp{};
    Vec2 m_stick;
    InputDevice m_lastDevice = InputDevice::None;
    bool m_keysUsed = false;
    bool m_focusLost = false;
    Key m_pressedKey = Key::Count;
    PadButton m_pressedPad = PadButton::Count;
    bool m_mouseDown = false;
    std::array<Touch, kMaxTouches> m_touches{};
    int m_touchCount = 0;
    int m_screenWidth = 960;
    int m_screenHeight = 540;
};

} // namespace pf
