#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiKind.h"

#include <array>

namespace pf
{

class DrawTarget;
struct UiRect;

enum class UiImageType : std::uint8_t
{
    Simple, // the sprite stretched over the rectangle
    Sliced  // nine slices: corners keep their size, edges and centre stretch
};

// A picture on the UI canvas: a sprite stretched or sliced over the element's rectangle, or a
// plain colour rectangle when it has no sprite. A raycast target catches the pointers that land on it.
class UiImage : public Component
{
public:
    UiImage() { m_kindTag = kUiImage; }
    struct Border
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    const Sprite* sprite = nullptr;
    Color color = Color::White();
    UiImageType type = UiImageType::Simple;
    Border border; // sheet pixels kept unstretched at each edge by Sliced
    bool raycastTarget = true;
    // Also takes the touches that land in the screen's side bar beside the canvas, when it is the
    // nearest such target on that side (the on-screen controls: thumbs rest at the screen's edges).
    bool sideBarTarget = false;

    // The look a button lays over the image: a sprite in place of the own one (nullptr keeps it)
    // and a tint multiplied into the colour.
    void SetStateLook(const Sprite* spriteOverride, Color tint);
    const Sprite* shownSprite() const { return m_spriteOverride != nullptr ? m_spriteOverride : sprite; }
    Color shownColor() const;

    // Draws over a rectangle given in draw-target pixels (top-left origin).
    void Draw(DrawTarget& target, float x, float y, float w, float h);

private:
    void UpdateSlices(const Sprite& s);

    const Sprite* m_spriteOverride = nullptr;
    Color m_tint = Color::White();
    // The nine parts of the sliced sprite, rebuilt only when the sprite or the border changes.
    std::array<Sprite, 9> m_slices{};
    const Sprite* m_slicedFrom = nullptr;
    Border m_slicedBorder;
};

} // namespace pf
