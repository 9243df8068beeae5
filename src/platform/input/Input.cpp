/*
 * Turns queued input events into the state that holds for one step: held keys and buttons, their
 * down and up edges, the stick and the touches. Queue only stores an event; BeginStep clears the
 * last step's edges, drops lifted fingers, then passes the waiting events in arrival order to
 * Apply, which updates the state. Events queued while a batch is being applied, as ReleaseAll does
 * on a lost focus, wait for the next BeginStep. The name functions translate keys and gamepad
 * buttons to and from text through tables indexed by the enums.
 */
#include "platform/input/Input.h"

namespace pf
{

namespace
{
// The position in the table is the enum's value, so the order must follow Key. The assert below
// compares only the lengths: two swapped names would still compile.
constexpr const char* kKeyNames[] = {
    "Left",  "Right", "Up",         "Down",        "X",         "Z",          "Return",    "Escape",
    "Space", "F3",    "F11",        "Left Alt",    "Right Alt", "AC Back",    "Pause",     "A",
    "B",     "C",     "D",          "E",           "F",         "G",          "H",         "I",
    "J",     "K",     "L",          "M",           "N",         "O",          "P",         "Q",
    "R",     "S",     "T",          "U",           "V",         "W",          "Y",         "0",
    "1",     "2",     "3",          "4",           "5",         "6",          "7",         "8",
    "9",     "Tab",   "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Backspace", ",",
    ".",     "/",     ";",          "'",           "[",         "]",          "-",         "="};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<std::size_t>(Key::Count));

constexpr const char* kPadNames[] = {"a",    "b",      "x",       "y",    "start",
                                     "back", "dpleft", "dpright", "dpup", "dpdown"};
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == static_cast<std::size_t>(PadButton::Count));
} // namespace

const char* KeyName(Key key)
{
    // Key::Count, which stands for no key, lies one past the table's end and must not be passed
    // here.
    return kKeyNames[static_cast<std::size_t>(key)];
}

// The match is exact, case included: "space" does not find "Space". On false, out keeps its former
// value.
bool KeyFromName(std::string_view name, Key& out)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i)
    {
        if (name == kKeyNames[i])
        {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

const char* PadButtonName(PadButton button)
{
    return kPadNames[static_cast<std::size_t>(button)];
}

bool PadButtonFromName(std::string_view name, PadButton& out)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i)
    {
        if (name == kPadNames[i])
        {
            out = static_cast<PadButton>(i);
            return true;
        }
    }
    return false;
}

// Room for a busy step's events in both lists (they swap every step), so that queueing allocates nothing.
Input::Input()
{
    // A starting capacity, not a limit: a 65th event in one step still gets in, at the cost of an
    // allocation.
    constexpr std::size_t kEventsPerStep = 64;
    m_queue.reserve(kEventsPerStep);
    m_stepEvents.reserve(kEventsPerStep);
}

void Input::Queue(const InputEvent& event)
{
    m_queue.push_back(event);
}

void Input::SetScreenSize(int width, int height)
{
    m_screenWidth = width > 0 ? width : 1;
    m_screenHeight = height > 0 ? height : 1;
}

int Input::FindTouch(int fingerId) const
{
    for (int i = 0; i < m_touchCount; ++i)
    {
        if (m_touches[static_cast<std::size_t>(i)].fingerId == fingerId)
        {
            return i;
        }
    }
    return -1;
}

void Input::BeginStep()
{
    m_down.fill(false);
    m_up.fill(false);
    m_padDown.fill(false);
    m_padUp.fill(false);
    m_focusLost = false;
    m_pressedKey = Key::Count;
    m_pressedPad = PadButton::Count;
    m_mouseDown = false;

    // Fingers that lifted last step leave; the others stand still until they move.
    int w = 0;
    for (int i = 0; i < m_touchCount; ++i)
    {
        Touch t = m_touches[static_cast<std::size_t>(i)];
        if (t.phase == TouchPhase::Ended)
        {
            continue;
        }
        t.phase = TouchPhase::Stationary;
        // Compacts in place: w never passes i, so no unread touch is overwritten, and the
        // remaining fingers keep their order.
        m_touches[static_cast<std::size_t>(w++)] = t;
    }
    m_touchCount = w;

    // Swapped before applying, so an event queued from inside Apply lands in the other list and
    // cannot disturb the loop below.
    m_stepEvents.swap(m_queue);
    m_queue.clear();
    for (const InputEvent& e : m_stepEvents)
    {
        Apply(e);
    }
}

void Input::Apply(const InputEvent& e)
{
    // Touch positions arrive as fractions of the screen: x 0.5 on a width of 1280 gives pixel 640.
    // PadAxis uses the raw value instead.
    Vec2 pixels = {e.value.x * static_cast<float>(m_screenWidth),
                   e.value.y * static_cast<float>(m_screenHeight)};
    switch (e.kind)
    {
    case InputEvent::Kind::KeyDown:
        if (e.code < m_held.size())
        {
            // Only a change from released to held counts as down, so a repeated KeyDown in a later
            // step gives no new edge. The second term keeps an edge already found in this step
            // when a repeat follows it.
            m_down[e.code] = !m_held[e.code] || m_down[e.code];
            m_held[e.code] = true;
            m_lastDevice = InputDevice::Keyboard;
            m_keysUsed = true;
        }
        break;
    case InputEvent::Kind::KeyUp:
        if (e.code < m_held.size())
        {
            // A key pressed and released within one step ends up not held, with both its down and
            // up edges set.
            m_up[e.code] = m_held[e.code] || m_up[e.code];
            m_held[e.code] = false;
        }
        break;
    case InputEvent::Kind::Pressed:
        if (e.code < m_held.size() && m_pressedKey == Key::Count)
        {
            m_pressedKey = static_cast<Key>(e.code);
        }
        break;
    case InputEvent::Kind::PadDown:
        // Must come before m_padHeld is set below, or no button would ever look newly pressed. The
        // first new button of the step wins.
        if (e.code < m_padHeld.size() && m_pressedPad == PadButton::Count && !m_padHeld[e.code])
        {
            m_pressedPad = static_cast<PadButton>(e.code);
        }
        if (e.code < m_padHeld.size())
        {
            m_padDown[e.code] = !m_padHeld[e.code] || m_padDown[e.code];
            m_padHeld[e.code] = true;
            m_lastDevice = InputDevice::Gamepad;
            m_keysUsed = true;
        }
        break;
    case InputEvent::Kind::PadUp:
        if (e.code < m_padHeld.size())
        {
            m_padUp[e.code] = m_padHeld[e.code] || m_padUp[e.code];
            m_padHeld[e.code] = false;
        }
        break;
    case InputEvent::Kind::FocusLost:
        m_focusLost = true;
        ReleaseAll();
        break;
    case InputEvent::Kind::PadAxis:
        m_stick = e.value;
        // Compares squares, so the stick must be pushed beyond 0.5: (0.3, 0.3) gives 0.18 and
        // leaves the device alone, (0.4, 0.4) gives 0.32 and switches it.
        if (m_stick.LengthSquared() > 0.25f)
        {
            m_lastDevice = InputDevice::Gamepad;
        }
        break;
    case InputEvent::Kind::TouchDown:
    {
        m_lastDevice = e.fingerId == kMouseFinger ? InputDevice::Mouse : InputDevice::Touch;
        // Kept apart from the touch's phase, which a release in the same step turns to Ended.
        m_mouseDown = m_mouseDown || e.fingerId == kMouseFinger;
        int i = FindTouch(e.fingerId);
        // A finger still listed restarts in its own slot, so no id is listed twice. With the list
        // full the touch is dropped, and its later moves and release find nothing.
        if (i < 0)
        {
            if (m_touchCount >= kMaxTouches)
            {
                break;
            }
            i = m_touchCount++;
        }
        m_touches[static_cast<std::size_t>(i)] = {e.fingerId, pixels, TouchPhase::Began};
        break;
    }
    case InputEvent::Kind::TouchMove:
    {
        int i = FindTouch(e.fingerId);
        if (i < 0)
        {
            break;
        }
        Touch& t = m_touches[static_cast<std::size_t>(i)];
        t.position = pixels;
        // A finger that began or ended in this step keeps that phase, though its position still
        // follows the move.
        if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended)
        {
            t.phase = TouchPhase::Moved;
        }
        break;
    }
    case InputEvent::Kind::TouchUp:
    {
        int i = FindTouch(e.fingerId);
        if (i >= 0)
        {
            m_touches[static_cast<std::size_t>(i)].phase = TouchPhase::Ended;
        }
        break;
    }
    }
}

void Input::ReleaseAll()
{
    for (std::size_t i = 0; i < m_held.size(); ++i)
    {
        if (m_held[i])
        {
            // Queued rather than cleared here, so that the release passes through Apply and sets
            // the up edge; until then the key still reads as held.
            Queue({InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(i), 0, {}});
        }
    }
    for (std::size_t i = 0; i < m_padHeld.size(); ++i)
    {
        if (m_padHeld[i])
        {
            Queue({InputEvent::Kind::PadUp, static_cast<std::uint8_t>(i), 0, {}});
        }
    }
    for (int i = 0; i < m_touchCount; ++i)
    {
        Queue({InputEvent::Kind::TouchUp, 0, m_touches[static_cast<std::size_t>(i)].fingerId, {}});
    }
}

} // namespace pf
