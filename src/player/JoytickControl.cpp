/*
 * Turns a finger's place or the arrow keys into a unit direction in Delta and raises the start,
 * move and end events around it. Pointer events store the finger in _tempPosition, shift the knob
 * and base as the mode asks, then derive Delta from the offset between the two. OnTick keeps the
 * knob easing and raises the move event during a drag; otherwise it brings the base home and lets
 * the keys place the knob. Knob, base and _tempPosition must share one origin, or their
 * differences would mean nothing.
 */
#include "player/JoytickControl.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

#include <cmath>

namespace game
{

namespace
{

// Clamping t keeps a slow frame from overshooting: at a factor of 20 per second, a 0.1 s frame
// gives t = 2, which lands on the target instead of beyond it.
pf::Vec2 Interpolate(pf::Vec2 from, pf::Vec2 to, float t)
{
    t = pf::Clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

// A zero vector stays zero, so a knob resting exactly on its base gives no direction.
pf::Vec2 Normalize(pf::Vec2 v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : pf::Vec2{};
}

} // namespace

float JoytickControl::GetAngle() const
{
    if (Delta.LengthSquared() == 0.0f)
    {
        return 0.0f;
    }
    // Radians to degrees: Delta (0, -1) gives -90, Delta (-1, 0) gives 180.
    return std::atan2(Delta.y, Delta.x) * 57.29578f;
}

void JoytickControl::OnStart()
{
    if (MyCanvas == nullptr && gameObject()->parent() != nullptr)
    {
        MyCanvas = gameObject()->parent()->GetComponentInParent<pf::Canvas>();
    }
    Relayout();
}

void JoytickControl::Relayout()
{
    if (Joytick != nullptr)
    {
        // Whatever place the base has now becomes its rest position, so call this while the base
        // is at rest, not while a drag has pulled it away.
        _defaultPosition = Joytick->anchoredPosition;
    }
    if (!IsCustumnRadius && Joytick != nullptr && Thumb != nullptr)
    {
        // The knob's edge just touches the ring's edge at full tilt: a ring 200 wide with a knob
        // 80 wide gives a radius of 60.
        Radius = (Joytick->rect().w - Thumb->rect().w) * 0.5f;
    }
}

void JoytickControl::OnEnable()
{
    // Enabling counts as a release: a drag cut off by disabling is forgotten, and listeners are
    // told to stop.
    OnPointerUp({});
}

bool JoytickControl::CheckPoint(pf::Vec2 screenPosition, pf::Vec2& canvasPoint)
{
    if (_touchArea == nullptr)
    {
        _touchArea = gameObject()->GetComponent<pf::RectTransform>();
    }
    const pf::RectTransform* own = _touchArea;
    if (own == nullptr)
    {
        return false;
    }
    canvasPoint = world().ui().ScreenToCanvas(screenPosition);
    if (own->Contains(canvasPoint))
    {
        return true;
    }
    // A thumb in the screen's side bar steers the stick when the stick is the nearest control there.
    return pf::UiSystem::InSideBar(canvasPoint) && world().ui().RaycastAt(canvasPoint) == gameObject();
}

void JoytickControl::GetPosition()
{
    const pf::Input& in = input();
    // The first touch that belongs to the stick wins, so a second finger on another control is
    // passed over. When none belongs to it, _tempPosition keeps its last value and the stick goes
    // on pointing there.
    for (int i = 0; i < in.touchCount(); ++i)
    {
        pf::Vec2 canvasPoint;
        if (CheckPoint(in.GetTouch(i).position, canvasPoint))
        {
            // Canvas units from the touch area's lower-left corner, where the base and knob are anchored
            // (the canvas's own corner unless the player moved the controls to the other side).
            const pf::UiRect area = _touchArea->rect();
            // A canvas point (130, 90) with the area's corner at (30, 10) becomes (100, 80).
            _tempPosition = canvasPoint - pf::Vec2{area.x, area.y};
            return;
        }
    }
}

// Eases the knob toward the finger but never aims it outside the ring. The share covered per call
// grows with the frame time: at 60 frames a second k is 20/60, a third of the remaining way.
void JoytickControl::StaticMode()
{
    if (Joytick == nullptr || Thumb == nullptr)
    {
        return;
    }
    const float k = time().deltaTime * 20.0f;
    const pf::Vec2 base = Joytick->anchoredPosition;
    if (pf::Distance(base, _tempPosition) > Radius)
    {
        // Too far out, the target is the ring's edge in the finger's direction: base (100, 100),
        // radius 60 and finger (200, 100) give (160, 100).
        Thumb->anchoredPosition =
            Interpolate(Thumb->anchoredPosition, base + Normalize(_tempPosition - base) * Radius, k);
    }
    else
    {
        Thumb->anchoredPosition = Interpolate(Thumb->anchoredPosition, _tempPosition, k);
    }
}

// The reverse of StaticMode's limit: the knob stays and the base is drawn after it until they are
// Radius apart. With radius 60, knob (200, 100) and base (100, 100), the base moves to (140, 100).
// Callers check both pointers first.
void JoytickControl::PullBase()
{
    const pf::Vec2 knob = Thumb->anchoredPosition;
    const pf::Vec2 base = Joytick->anchoredPosition;
    if (pf::Distance(knob, base) > Radius)
    {
        Joytick->anchoredPosition = knob - Normalize(knob - base) * Radius;
    }
}

// Only the direction survives, so a slight tilt steers as strongly as a full one.
void JoytickControl::UpdateDelta()
{
    Delta = Normalize(Thumb->anchoredPosition - Joytick->anchoredPosition);
}

void JoytickControl::OnPointerDown(const pf::PointerEvent& e)
{
    (void)e;
    _onDrag = true;
    GetPosition();
    if (Joytick == nullptr || Thumb == nullptr)
    {
        // Without both pictures there is no offset to measure: the start is still announced, but
        // Delta stays as it was.
        OnStartMove.Invoke();
        return;
    }
    switch (JoytickMode)
    {
    case JoytickMode::Static:
        StaticMode();
        break;
    case JoytickMode::Dynamic1:
        Thumb->anchoredPosition = _tempPosition;
        PullBase();
        break;
    case JoytickMode::Dynamic2:
    case JoytickMode::Dynamic3:
        // Base and knob both jump under the finger, so Delta is zero until the finger moves away
        // from where it landed.
        Thumb->anchoredPosition = _tempPosition;
        Joytick->anchoredPosition = _tempPosition;
        break;
    }
    // Must precede the event, so that its listeners read the direction of this press.
    UpdateDelta();
    OnStartMove.Invoke();
}

void JoytickControl::OnDrag(const pf::PointerEvent& e)
{
    (void)e;
    _onDrag = true;
    GetPosition();
    if (Joytick == nullptr || Thumb == nullptr)
    {
        return;
    }
    if (JoytickMode == JoytickMode::Static)
    {
        StaticMode();
    }
    // Dynamic2 has no branch here: its base stays where the finger landed and OnTick moves the
    // knob. In these two modes the base trails a finger that leaves the ring.
    if (JoytickMode == JoytickMode::Dynamic1 || JoytickMode == JoytickMode::Dynamic3)
    {
        Thumb->anchoredPosition =
            Interpolate(Thumb->anchoredPosition, _tempPosition, time().deltaTime * 10.0f);
        PullBase();
    }
    UpdateDelta();
}

void JoytickControl::OnPointerUp(const pf::PointerEvent& e)
{
    (void)e;
    // Listeners run while dragging() still returns true. Delta is not cleared here, and the knob
    // goes back in the next OnTick.
    OnEndMove.Invoke();
    _onDrag = false;
}

void JoytickControl::OnTick()
{
    if (_onDrag)
    {
        OnMove.Invoke();
        // Runs in every mode, so during a drag the dynamic modes get this easing on top of what
        // OnDrag did.
        StaticMode();
        // The knob keeps easing toward a finger that holds still: the direction follows it, or the
        // soldier would go on steering where the knob was at the finger's last move.
        if (Joytick != nullptr && Thumb != nullptr)
        {
            UpdateDelta();
        }
        return;
    }
    if (Joytick != nullptr && Thumb != nullptr)
    {
        // The radius doubles as the return speed: at 60 frames a second a radius of 60 gives a
        // factor of 1, home in one tick, while 15 covers a quarter of the way per tick.
        Joytick->anchoredPosition =
            Interpolate(Joytick->anchoredPosition, _defaultPosition, time().deltaTime * Radius);
        Thumb->anchoredPosition = Joytick->anchoredPosition;
    }

    const pf::Input& in = input();
    const bool up = in.GetKey(pf::Key::Up);
    const bool down = in.GetKey(pf::Key::Down);
    const bool left = in.GetKey(pf::Key::Left);
    const bool right = in.GetKey(pf::Key::Right);
    pf::Vec2 o;
    // Up wins over down and right over left when opposite keys are held. Diagonals are normalized
    // first, so the knob lies Radius from the base in these cases too.
    if (up)
    {
        o = right ? Normalize({1.0f, 1.0f}) * Radius
                  : (left ? Normalize({-1.0f, 1.0f}) * Radius : pf::Vec2{0.0f, Radius});
    }
    else if (down)
    {
        o = right ? Normalize({1.0f, -1.0f}) * Radius
                  : (left ? Normalize({-1.0f, -1.0f}) * Radius : pf::Vec2{0.0f, -Radius});
    }
    else if (left)
    {
        o = pf::Vec2{-1.0f, 0.0f} * Radius;
    }
    else if (right)
    {
        o = pf::Vec2{1.0f, 0.001f} * Radius; // a slight upward tilt: the angle is just above 0
    }
    else
    {
        // Raised on each tick with no finger and no arrow key, not just once at the release, so
        // listeners must bear repeats.
        OnEndMove.Invoke();
        return;
    }
    if (Joytick != nullptr && Thumb != nullptr)
    {
        Thumb->anchoredPosition = Joytick->anchoredPosition + o;
        UpdateDelta();
    }
    else
    {
        // With no knob to place, the keys still steer by setting Delta directly.
        Delta = Normalize(o);
    }
    OnMove.Invoke();
}

void JoytickControl::Register(pf::Registry& registry)
{
    registry.Enum<game::JoytickMode>("JoytickMode", {{"Static", JoytickMode::Static},
                                                     {"Dynamic1", JoytickMode::Dynamic1},
                                                     {"Dynamic2", JoytickMode::Dynamic2},
                                                     {"Dynamic3", JoytickMode::Dynamic3}});
    // Builds a setter for one event member; setting the property replaces that event's whole
    // listener list.
    auto event = [](ControlEvent JoytickControl::*member)
    {
        return [member](JoytickControl& j, const std::vector<pf::OperationRef>& refs)
        { (j.*member).listeners = refs; };
    };
    registry.Class<JoytickControl>("JoytickControl")
        .Property<std::vector<pf::OperationRef>>("OnStartMove", event(&JoytickControl::OnStartMove))
        .Property<std::vector<pf::OperationRef>>("OnMove", event(&JoytickControl::OnMove))
        .Property<std::vector<pf::OperationRef>>("OnEndMove", event(&JoytickControl::OnEndMove))
        .Field("MyCanvas", &JoytickControl::MyCanvas)
        .Field("Joytick", &JoytickControl::Joytick)
        .Field("Thumb", &JoytickControl::Thumb)
        .Field("Radius", &JoytickControl::Radius)
        .Field("IsCustumnRadius", &JoytickControl::IsCustumnRadius)
        .Field("JoytickMode", &JoytickControl::JoytickMode);
}

} // namespace game
