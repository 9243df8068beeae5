/*
 * Draws one UI image as a flat rectangle, a stretched sprite or nine slices. Draw resolves the
 * colour and sprite left by SetStateLook, and for a usable border asks UpdateSlices for the source
 * parts, which it then lays over the target rectangle.
 */
#include "platform/ui/UiImage.h"

#include "platform/render/DrawTarget.h"

namespace pf
{

void UiImage::SetStateLook(const Sprite* spriteOverride, Color tint)
{
    m_spriteOverride = spriteOverride;
    m_tint = tint;
}

Color UiImage::shownColor() const
{
    return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a};
}

void UiImage::UpdateSlices(const Sprite& s)
{
    // The slices are keyed on the sprite's address and the border, not on the sprite's contents.
    if (m_slicedFrom == &s && m_slicedBorder.left == border.left && m_slicedBorder.top == border.top &&
        m_slicedBorder.right == border.right && m_slicedBorder.bottom == border.bottom)
    {
        return;
    }
    m_slicedFrom = &s;
    m_slicedBorder = border;
    // Four cut lines per axis bound three parts. With x 10, w 16 and borders of 4, xs is 10, 14,
    // 22, 26, giving widths 4, 8 and 4.
    int xs[4] = {s.x, s.x + border.left, s.x + s.w - border.right, s.x + s.w};
    int ys[4] = {s.y, s.y + border.top, s.y + s.h - border.bottom, s.y + s.h};
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            Sprite& part = m_slices[static_cast<std::size_t>(row * 3 + col)];
            part.texture = s.texture;
            part.x = xs[col];
            part.y = ys[row];
            part.w = xs[col + 1] - xs[col];
            part.h = ys[row + 1] - ys[row];
            part.pixelsPerUnit = s.pixelsPerUnit;
        }
    }
}

void UiImage::Draw(DrawTarget& target, float x, float y, float w, float h)
{
    Color c = shownColor();
    if (c.a <= 0.0f || w <= 0.0f || h <= 0.0f)
    {
        return;
    }
    const Sprite* s = shownSprite();
    if (s == nullptr)
    {
        target.FillRect(x, y, w, h, c);
        return;
    }
    bool bordered = border.left + border.right > 0 || border.top + border.bottom > 0;
    // Borders that together exceed the sprite would give the middle part a negative size, so such
    // an image is stretched whole.
    if (type == UiImageType::Simple || !bordered || border.left + border.right > s->w ||
        border.top + border.bottom > s->h)
    {
        target.DrawSpriteStretched(*s, x, y, w, h, c);
        return;
    }
    UpdateSlices(*s);
    // Corners keep their size unless the rectangle is too small for both, then they shrink alike.
    float l = static_cast<float>(border.left);
    float r = static_cast<float>(border.right);
    float t = static_cast<float>(border.top);
    float b = static_cast<float>(border.bottom);
    // With l 6, r 2 and w 4, k is 0.5: the corners become 3 and 1 wide and the middle column gets
    // no width.
    if (l + r > w)
    {
        float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > h)
    {
        float k = h / (t + b);
        t *= k;
        b *= k;
    }
    float xs[4] = {x, x + l, x + w - r, x + w};
    float ys[4] = {y, y + t, y + h - b, y + h};
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            const Sprite& part = m_slices[static_cast<std::size_t>(row * 3 + col)];
            float pw = xs[col + 1] - xs[col];
            float ph = ys[row + 1] - ys[row];
            // Skips parts with no area, such as a side whose border is 0 or a middle squeezed out
            // by the corners.
            if (part.w <= 0 || part.h <= 0 || pw <= 0.0f || ph <= 0.0f)
            {
                continue;
            }
            target.DrawSpriteStretched(part, xs[col], ys[row], pw, ph, c);
        }
    }
}

} // namespace pf
