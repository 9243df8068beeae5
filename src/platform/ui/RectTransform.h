#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiKind.h"

namespace pf
{

class GameObject;

// A rectangle on the UI canvas, in canvas pixels with (0,0) at the canvas's lower-left corner and y up.
struct UiRect
{
    float x = 0.0f; // lower-left corner
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    Vec2 size() const { return {w, h}; }
    // Edges count as inside on the low side only, so two touching rectangles never share a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// The local space of a laid-out UI element: its pivot sits at origin (canvas pixels), its own units
// are scaled by scale, and its rectangle spans -pivot*size to (1-pivot)*size in those units.
struct UiFrame
{
    Vec2 origin;
    Vec2 scale = {1.0f, 1.0f};
    Vec2 size;
    Vec2 pivot;

    UiRect rect() const;
    Vec2 ToCanvas(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    // The whole canvas: what the elements directly under a canvas are laid out in.
    static UiFrame Canvas();
};

// Places a UI element inside its parent's rectangle: anchors (fractions of the parent rectangle),
// an offset of the pivot from the anchors and a size added to the anchors' span. The object's
// transform scale shrinks or grows the element (and its children) around the pivot.
class RectTransform : public Component
{
public:
    RectTransform() { m_kindTag = kUiRectTransform; }
    Vec2 anchorMin = {0.5f, 0.5f};
    Vec2 anchorMax = {0.5f, 0.5f};
    Vec2 anchoredPosition;             // canvas pixels from the anchors to the pivot, y up
    Vec2 sizeDelta = {100.0f, 100.0f}; // size minus the anchors' span
    Vec2 pivot = {0.5f, 0.5f};         // fraction of the own rectangle

    // Anchors both at (ax, ay) of the parent, the pivot there too, with a fixed size.
    void SetAnchored(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    // Stretches over the whole parent rectangle, inset by nothing.
    void SetStretch();

    // The element's frame given its parent's frame (the layout rule itself).
    UiFrame Layout(const UiFrame& parent) const;
    // The element's own frame and rectangle in canvas pixels, computed from its ancestors now.
    UiFrame frame() const;
    UiRect rect() const { return frame().rect(); }
    // Hit test of a canvas point (y up, from the lower-left corner).
    bool Contains(Vec2 canvasPoint) const { return rect().Contains(canvasPoint); }

    // The frame an object's children are laid out in: a canvas gives the whole canvas, an object
    // without a RectTransform passes its parent's through.
    static UiFrame FrameOf(const GameObject* object);
};

} // namespace pf
