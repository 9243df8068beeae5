/*
 * Adds a 0 to 1 value to the button. Pointer positions and nudges both end in SetValue, which
 * limits and rounds the value, moves the fill's right anchor and then notifies.
 */
#include "platform/ui/UiSlider.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace pf
{

void UiSlider::SetValue(float v, bool notify)
{
    v = Clamp(v, 0.0f, 1.0f);
    if (step > 0.0f)
    {
        // With step 0.25, 0.6 becomes 0.5. The second clamp matters when 1 is no multiple of the
        // step: with 0.6, 1 rounds to 1.2.
        v = Clamp(std::round(v / step) * step, 0.0f, 1.0f);
    }
    const bool changed = v != value;
    value = v;
    ShowValue();
    if (changed && notify && onChanged)
    {
        onChanged(value);
    }
}

bool UiSlider::Nudge(int direction)
{
    if (!interactable || direction == 0)
    {
        return false;
    }
    // Still reports true at either end, so the focus stays.
    SetValue(value + (direction > 0 ? step : -step), true);
    return true;
}

void UiSlider::OnStart()
{
    ShowValue();
}

void UiSlider::OnPointerDown(const PointerEvent& e)
{
    UiButton::OnPointerDown(e);
    SetFromPointer(e);
}

void UiSlider::OnDrag(const PointerEvent& e)
{
    SetFromPointer(e);
}

void UiSlider::SetFromPointer(const PointerEvent& e)
{
    if (!interactable || gameObject() == nullptr)
    {
        return;
    }
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (rt == nullptr)
    {
        return;
    }
    UiRect r = rt->rect();
    if (r.w <= 0.0f)
    {
        return;
    }
    // A pointer at 150 over a bar starting at 100 and 200 wide gives 0.25.
    SetValue((e.position.x - r.x) / r.w, true);
}

void UiSlider::ShowValue()
{
    if (RectTransform* f = fill.Get())
    {
        f->anchorMin = {0.0f, 0.0f};
        f->anchorMax = {value, 1.0f};
    }
}

} // namespace pf
