/*
 * Plays at random by producing input events, one Step per frame. In a menu, Step presses and taps
 * its way on; in play it may change device and direction, then sends movement, actions and fingers
 * in that order. What the player wants (m_move, m_jump, m_fire) is kept apart from what is held
 * down, and SetKey, SetPad and SetStick turn the difference into events. The choices draw on the
 * shared m_random, so adding, dropping or reordering a draw changes the play that follows.
 */
#include "platform/input/MonkeyInput.h"

#include "platform/input/InputRecording.h"

namespace pf
{

namespace
{

// Indices into the held direction.
constexpr int kLeft = 0;
// The numbering carries meaning: Opposite flips the lowest bit, Across compares with kUp, and the
// two tables below are indexed by it.
constexpr int kRight = 1;
constexpr int kUp = 2;
constexpr int kDown = 3;
constexpr Key kDirectionKeys[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
constexpr PadButton kDirectionPads[4] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp,
                                         PadButton::DpadDown};

// A key that is no direction counts as Right.
int DirectionOf(Key key)
{
    switch (key)
    {
    case Key::Left:
        return kLeft;
    case Key::Up:
        return kUp;
    case Key::Down:
        return kDown;
    default:
        return kRight;
    }
}

int Opposite(int d)
{
    return d ^ 1; // Left and Right, Up and Down
}

// The two directions across the forward one.
int Across(int d, int which)
{
    // For Right (1) this gives 2 or 3, Up or Down; for Up (2) it gives 0 or 1, Left or Right. The
    // argument which must be 0 or 1.
    return d < kUp ? kUp + which : kLeft + which;
}

InputEvent KeyEvent(bool down, std::uint8_t code)
{
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.code = code;
    return e;
}

InputEvent PadEvent(bool down, std::uint8_t code)
{
    InputEvent e;
    e.kind = down ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
    e.code = code;
    return e;
}

float Area(const MonkeyTarget& t)
{
    return (t.max.x - t.min.x) * (t.max.y - t.min.y);
}

} // namespace

// Sends an event just when the held state changes, so callers can repeat the wanted state every
// frame without a second key-down.
void MonkeyInput::SetKey(Key key, bool held, std::vector<InputEvent>& out)
{
    bool& was = m_keys[static_cast<std::size_t>(key)];
    if (was == held)
    {
        return;
    }
    was = held;
    out.push_back(KeyEvent(held, static_cast<std::uint8_t>(key)));
}

void MonkeyInput::SetPad(PadButton button, bool held, std::vector<InputEvent>& out)
{
    bool& was = m_pads[static_cast<std::size_t>(button)];
    if (was == held)
    {
        return;
    }
    was = held;
    out.push_back(PadEvent(held, static_cast<std::uint8_t>(button)));
}

void MonkeyInput::SetStick(Vec2 stick, std::vector<InputEvent>& out)
{
    // Rounding comes before the comparison, so wobble that ends on the same step sends nothing and
    // m_stick matches the value sent.
    stick = {QuantizeAxis(stick.x), QuantizeAxis(stick.y)};
    if (stick == m_stick)
    {
        return;
    }
    m_stick = stick;
    InputEvent e;
    e.kind = InputEvent::Kind::PadAxis;
    e.value = stick;
    out.push_back(e);
}

// Releases all devices, not just the current one, and clears the wanted state as well, or
// ApplyMove would press the directions again. m_moveLeft runs on, so after a change of device no
// direction is wanted until the next ChooseMove.
void MonkeyInput::ReleaseAll(std::vector<InputEvent>& out)
{
    for (std::size_t i = 0; i < m_keys.size(); ++i)
    {
        SetKey(static_cast<Key>(i), false, out);
    }
    for (std::size_t i = 0; i < m_pads.size(); ++i)
    {
        SetPad(static_cast<PadButton>(i), false, out);
    }
    SetStick({}, out);
    for (Finger& f : m_fingers)
    {
        if (f.down)
        {
            InputEvent e;
            e.kind = InputEvent::Kind::TouchUp;
            e.fingerId = f.id;
            out.push_back(e);
        }
        f = Finger{};
    }
    m_move.fill(false);
    m_jump = false;
    m_fire = false;
}

void MonkeyInput::ChooseClimb()
{
    // Mostly sideways, leaning up now and then, to land on the ledges above.
    const int roll = m_random.Range(0, 100);
    const int side = m_random.Range(0, 2); // Left or Right
    // Out of 100 rolls, 40 go sideways, 35 sideways and up, 15 up and 4 down; the other 6 stand
    // still. The branches just set flags, relying on ChooseMove to have cleared m_move.
    if (roll < 40)
    {
        m_move[static_cast<std::size_t>(side)] = true;
    }
    else if (roll < 75)
    {
        m_move[static_cast<std::size_t>(side)] = true;
        m_move[kUp] = true;
    }
    else if (roll < 90)
    {
        m_move[kUp] = true;
    }
    else if (roll < 94)
    {
        m_move[kDown] = true;
    }
    m_moveLeft = Frames(15, 90);
}

void MonkeyInput::ChooseMove(const View& view)
{
    const int forward = DirectionOf(view.forward);
    m_move.fill(false);
    if (view.climb)
    {
        ChooseClimb();
        return;
    }
    if (view.crouchFire && Chance(5))
    {
        // Down, for a stretch of fire at what stands low (the fire keeps its own rhythm).
        m_move[kDown] = true;
        m_moveLeft = Frames(60, 300);
        return;
    }
    const int roll = m_random.Range(0, 100);
    // Out of 100 rolls, 62 go forward, 15 forward with a lean, 5 back and 10 straight across; the
    // other 8 stand still.
    if (roll < 62)
    {
        m_move[forward] = true;
    }
    else if (roll < 77)
    {
        m_move[forward] = true;
        m_move[Across(forward, m_random.Range(0, 2))] = true;
    }
    else if (roll < 82)
    {
        m_move[Opposite(forward)] = true;
    }
    else if (roll < 92)
    {
        m_move[Across(forward, m_random.Range(0, 2))] = true;
    }
    m_moveLeft = Frames(8, 120);
}

// Both devices are handled whichever is in use: the idle one gets "not held" for its directions
// and a centred stick, which lets go of anything left over.
void MonkeyInput::ApplyMove(std::vector<InputEvent>& out)
{
    for (int d = 0; d < 4; ++d)
    {
        const bool held = m_move[static_cast<std::size_t>(d)];
        SetKey(kDirectionKeys[d], m_device == Device::Keyboard && held, out);
        SetPad(kDirectionPads[d], m_device == Device::Gamepad && !m_padStick && held, out);
    }
    Vec2 stick;
    if (m_device == Device::Gamepad && m_padStick)
    {
        stick.x = (m_move[kRight] ? 1.0f : 0.0f) - (m_move[kLeft] ? 1.0f : 0.0f);
        stick.y = (m_move[kUp] ? 1.0f : 0.0f) - (m_move[kDown] ? 1.0f : 0.0f);
        // A thumb is never quite steady.
        stick.x = Clamp(stick.x * m_random.Range(0.6f, 1.0f) + m_random.Range(-0.1f, 0.1f), -1.0f, 1.0f);
        // A fully pushed axis ends between 0.5 and 1, a centred one between -0.1 and 0.1. The
        // clamp is for sums such as 1.0 + 0.1.
        stick.y = Clamp(stick.y * m_random.Range(0.6f, 1.0f) + m_random.Range(-0.1f, 0.1f), -1.0f, 1.0f);
    }
    SetStick(stick, out);
}

void MonkeyInput::StepActions(const View& view, std::vector<InputEvent>& out)
{
    const Key forward = view.forward;
    // Where the stage goes up, the way on is mostly by jumping.
    if (m_jump)
    {
        // With m_jumpLeft at 1 the press lasts one step: the next call counts down to 0 and lets
        // go.
        m_jump = --m_jumpLeft > 0;
    }
    else if (Chance(forward == Key::Up ? 15 : 40))
    {
        m_jump = true;
        m_jumpLeft = Frames(1, 25);
    }

    // Fire mostly in quick taps (the plain gun shoots once per press), now and then held down.
    if (--m_fireLeft <= 0)
    {
        // The choice between taps and long bursts can change just when a press or a rest runs out,
        // not on every frame.
        if (Chance(10))
        {
            m_fireTaps = !Chance(8);
        }
        m_fire = !m_fire;
        m_fireLeft =
            m_fireTaps ? (m_fire ? Frames(1, 3) : Frames(2, 8)) : (m_fire ? Frames(10, 150) : Frames(2, 30));
    }

    // With the touch device all four are "not held", though the jump and fire timers keep running.
    SetKey(Key::X, m_device == Device::Keyboard && m_jump, out);
    SetKey(Key::Z, m_device == Device::Keyboard && m_fire, out);
    SetPad(PadButton::A, m_device == Device::Gamepad && m_jump, out);
    SetPad(PadButton::X, m_device == Device::Gamepad && m_fire, out);

    // Now and then: pause (and the menu's turn will continue), or the window loses the focus.
    if (Chance(view.pressOn ? 4 * 2400 : 2400))
    {
        const int how = m_random.Range(0, 3);
        // The pad's Start also comes up when another device is in use, for a third of the draws.
        // Down and up go out in the same step, so nothing stays held over the pause.
        if (m_device == Device::Gamepad || how == 0)
        {
            SetPad(PadButton::Start, true, out);
            SetPad(PadButton::Start, false, out);
        }
        else
        {
            const Key key = how == 1 ? Key::Escape : Key::Back;
            SetKey(key, true, out);
            SetKey(key, false, out);
        }
    }
    if (Chance(view.pressOn ? 4 * 7200 : 7200))
    {
        // Unlike ReleaseAll, this sends no up events. The records are still wiped, as SetKey would
        // otherwise take the next press for one already held and send nothing.
        InputEvent lost;
        lost.kind = InputEvent::Kind::FocusLost;
        out.push_back(lost);
        // The game lets go of everything itself.
        m_keys.fill(false);
        m_pads.fill(false);
        m_stick = {};
        for (Finger& f : m_fingers)
        {
            f = Finger{};
        }
        m_move.fill(false);
        m_jump = false;
        m_fire = false;
    }
}

// Returns null when the targets have no area in total, which includes an empty list.
const MonkeyTarget* MonkeyInput::PickTarget(const View& view)
{
    // A finger lands on big things more often than on small ones.
    float total = 0.0f;
    for (const MonkeyTarget& t : view.targets)
    {
        total += Area(t);
    }
    if (total <= 0.0f)
    {
        return nullptr;
    }
    float at = m_random.Range(0.0f, total);
    // Walks the areas laid end to end. With areas 3 and 1, a draw of 2.5 falls in the first; 3.5
    // leaves 0.5 after the first and falls in the second.
    for (const MonkeyTarget& t : view.targets)
    {
        at -= Area(t);
        if (at <= 0.0f)
        {
            return &t;
        }
    }
    // Rounding can leave a trace of the draw after the last subtraction. The list is not empty
    // here, since the total was above 0.
    return &view.targets.back();
}

void MonkeyInput::LandFinger(Finger& finger, const View& view, std::vector<InputEvent>& out)
{
    const MonkeyTarget* target = PickTarget(view);
    if (target == nullptr)
    {
        return;
    }
    finger.down = true;
    finger.id = m_nextFingerId;
    // Ids run from 1 to 1000 and start over: 999 gives 1000, and 1000 gives 1.
    m_nextFingerId = m_nextFingerId % 1000 + 1;
    // Copied, because the drag goes on in later steps, when the view may list other targets.
    finger.target = *target;
    finger.at = {QuantizeTouch(m_random.Range(target->min.x, target->max.x)),
                 QuantizeTouch(m_random.Range(target->min.y, target->max.y))};
    finger.framesLeft = Chance(4) ? Frames(1, 3) : Frames(5, 120);
    InputEvent e;
    e.kind = InputEvent::Kind::TouchDown;
    e.fingerId = finger.id;
    e.value = finger.at;
    out.push_back(e);
}

void MonkeyInput::StepFingers(const View& view, std::vector<InputEvent>& out)
{
    const int forward = DirectionOf(view.forward);
    for (Finger& f : m_fingers)
    {
        if (!f.down)
        {
            continue;
        }
        InputEvent e;
        e.fingerId = f.id;
        // The lift is decided before any drag, so a finger does not move in the step it leaves.
        if (--f.framesLeft <= 0)
        {
            e.kind = InputEvent::Kind::TouchUp;
            out.push_back(e);
            f = Finger{};
            continue;
        }
        if (!Chance(3))
        {
            continue;
        }
        // Drags wander around the control, drifting forward (a joystick pushed on).
        const MonkeyTarget& t = f.target;
        const Vec2 span = t.max - t.min;
        Vec2 drift;
        drift.x = forward == kRight ? 0.15f : (forward == kLeft ? -0.15f : 0.0f);
        // Touch positions grow downwards, so up is negative here, the reverse of the stick in
        // ApplyMove.
        drift.y = forward == kUp ? -0.15f : (forward == kDown ? 0.15f : 0.0f);
        Vec2 step = {span.x * (m_random.Range(-0.3f, 0.3f) + drift.x),
                     span.y * (m_random.Range(-0.3f, 0.3f) + drift.y)};
        Vec2 at = f.at + step;
        // A drag may leave its control by half the control's size: one from 0.2 to 0.4 allows 0.1
        // to 0.5. The clamp below then keeps it on the screen.
        at.x = Clamp(at.x, t.min.x - span.x * 0.5f, t.max.x + span.x * 0.5f);
        at.y = Clamp(at.y, t.min.y - span.y * 0.5f, t.max.y + span.y * 0.5f);
        at = {QuantizeTouch(Clamp(at.x, 0.0f, 1.0f)), QuantizeTouch(Clamp(at.y, 0.0f, 1.0f))};
        if (at == f.at)
        {
            continue;
        }
        f.at = at;
        e.kind = InputEvent::Kind::TouchMove;
        e.value = at;
        out.push_back(e);
    }

    // On the touch screen the fingers are the controls; otherwise a stray tap now and then.
    const bool touching = m_device == Device::Touch;
    // At most one finger lands per step, and none while all are down.
    if (!Chance(touching ? 20 : 900))
    {
        return;
    }
    for (Finger& f : m_fingers)
    {
        if (!f.down)
        {
            LandFinger(f, view, out);
            return;
        }
    }
}

// StepFingers runs even while the wait lasts, since it also lifts the taps landed further down;
// the wait holds back new presses alone.
void MonkeyInput::StepMenu(const View& view, std::vector<InputEvent>& out)
{
    // Fingers still down from the game lift first.
    StepFingers(View{{}, false, view.forward}, out);
    if (--m_menuWait > 0)
    {
        return;
    }
    m_menuWait = Frames(10, 90);
    const int roll = m_random.Range(0, 100);
    // Out of 100 rolls, 63 press Return, 10 the pad's A, 3 go back, 9 move the focus and 15 tap a
    // target.
    if (roll < 63)
    {
        SetKey(Key::Return, true, out);
        SetKey(Key::Return, false, out);
    }
    else if (roll < 73)
    {
        SetPad(PadButton::A, true, out);
        SetPad(PadButton::A, false, out);
    }
    else if (roll < 76)
    {
        // Back, which leaves any panel (the options' own back button is a small target).
        const Key key = Chance(2) ? Key::Escape : Key::Back;
        SetKey(key, true, out);
        SetKey(key, false, out);
    }
    else if (roll < 85)
    {
        // Walk the focus to another button first.
        const Key key = kDirectionKeys[m_random.Range(0, 4)];
        SetKey(key, true, out);
        SetKey(key, false, out);
        // Replaces the wait drawn above with a shorter one, so the next choice follows sooner.
        m_menuWait = Frames(5, 30);
    }
    else
    {
        for (Finger& f : m_fingers)
        {
            if (!f.down)
            {
                LandFinger(f, view, out);
                // Shortens the stay LandFinger chose, to make it a tap. If no target was found the
                // finger is still up, and StepFingers ignores the count.
                f.framesLeft = Frames(1, 6);
                break;
            }
        }
    }
}

void MonkeyInput::Step(const View& view, std::vector<InputEvent>& out)
{
    if (view.menu)
    {
        // Runs on the first menu step alone, so that a button held in play does not stay down in
        // the menu.
        if (!m_menuBefore)
        {
            ReleaseAll(out);
            m_menuWait = Frames(10, 90);
            m_menuBefore = true;
        }
        StepMenu(view, out);
        return;
    }
    m_menuBefore = false;

    if (--m_deviceLeft <= 0)
    {
        // Everything is let go before the new device is drawn; fingers in particular would
        // otherwise stay down after a change to the keyboard.
        ReleaseAll(out);
        const int roll = m_random.Range(0, 100);
        // Pressing on, fingers play less: they land on the pause button now and then.
        const int touchFrom = view.pressOn ? 95 : 85;
        // Normally 60 rolls give the keyboard, 25 the gamepad and 15 touch; pressing on, it is 60,
        // 35 and 5.
        m_device = roll < 60 ? Device::Keyboard : (roll < touchFrom ? Device::Gamepad : Device::Touch);
        m_padStick = Chance(2);
        m_deviceLeft = Frames(300, 1800);
    }
    // Choosing before ApplyMove lets a new direction take effect in the same step.
    if (--m_moveLeft <= 0)
    {
        ChooseMove(view);
    }
    ApplyMove(out);
    StepActions(view, out);
    StepFingers(view, out);
}

} // namespace pf
