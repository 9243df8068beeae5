/*
 * Computes where a UI element lies on the canvas from its anchors, pivot, offset, size and scale.
 * A frame request climbs through the parents to the nearest canvas, then applies the layout rule
 * at each RectTransform on the way back down. Nothing is stored between calls, so a result
 * reflects the ancestors as they are at that moment.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Ui.h"

namespace pf
{

UiRect UiFrame::rect() const
{
    Vec2 a = ToCanvas({-pivot.x * size.x, -pivot.y * size.y});
    Vec2 b = ToCanvas({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y});
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative: origin 200, scale -1, size 100 and pivot 0.5 give 250 and 150, hence x 150 and
    // width 100.
    float x0 = a.x < b.x ? a.x : b.x;
    float y0 = a.y < b.y ? a.y : b.y;
    float x1 = a.x < b.x ? b.x : a.x;
    float y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

UiFrame UiFrame::Canvas()
{
    UiFrame f;
    f.size = {static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
    return f;
}

void RectTransform::SetAnchored(Vec2 anchorAndPivot, Vec2 position, Vec2 size)
{
    anchorMin = anchorAndPivot;
    anchorMax = anchorAndPivot;
    pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetStretch()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

UiFrame RectTransform::Layout(const UiFrame& parent) const
{
    // In the parent's own units, with the parent's pivot at 0.
    Vec2 parentMin = {-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    Vec2 lo = {parentMin.x + anchorMin.x * parent.size.x, parentMin.y + anchorMin.y * parent.size.y};
    Vec2 hi = {parentMin.x + anchorMax.x * parent.size.x, parentMin.y + anchorMax.y * parent.size.y};
    Vec2 span = hi - lo;
    // With a parent 200 wide and its pivot at 0, anchors 0.25 and 0.75 give lo 50, hi 150 and span
    // 100; pivot 0.5 then lands at 100 plus the offset.
    Vec2 pivotAt = {lo.x + span.x * pivot.x + anchoredPosition.x,
                    lo.y + span.y * pivot.y + anchoredPosition.y};

    Vec2 s = gameObject() != nullptr ? gameObject()->transform().localScale() : Vec2{1.0f, 1.0f};
    UiFrame f;
    f.origin = parent.ToCanvas(pivotAt);
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.size = span + sizeDelta;
    f.pivot = pivot;
    return f;
}

UiFrame RectTransform::frame() const
{
    const GameObject* self = gameObject();
    if (self == nullptr)
    {
        return Layout(UiFrame::Canvas());
    }
    return FrameOf(self);
}

UiFrame RectTransform::FrameOf(const GameObject* object)
{
    // A nested canvas also ends the climb, so its ancestors' offsets and scales do not reach its
    // children.
    if (object == nullptr || object->GetComponent<Canvas>() != nullptr)
    {
        return UiFrame::Canvas();
    }
    UiFrame parent = FrameOf(object->parent());
    if (const RectTransform* rt = object->GetComponent<RectTransform>())
    {
        return rt->Layout(parent);
    }
    return parent;
}

} // namespace pf
