#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"

#include <functional>

namespace pf
{

// A bar the player sets from 0 to 1 (a volume, a size): a pointer sets it where it presses and as it
// drags; while it has the focus, Left and Right (and the d-pad's) step it and Up and Down move on.
class UiSlider : public UiButton
{
public:
    float value = 1.0f;
    float step = 0.1f;
    Handle<RectTransform> fill;           // its right anchor follows the value
    std::function<void(float)> onChanged; // after every change, with the new value

    // Clamps to 0..1 and rounds to the step; calls onChanged when the value changed and notify is set.
    void SetValue(float v, bool notify);

    bool Nudge(int direction) override;
    void OnStart() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void SetFromPointer(const PointerEvent& e);
    void ShowValue();
};

} // namespace pf
