/*
 * Resizes, fades and mirrors the on-screen controls from the player's settings. The first Apply
 * captures the authored layout and colours; each Apply then computes from that copy, so repeated
 * calls don't build on one another. The joystick is told last, because it derives its rest
 * position and radius from the new rectangles.
 */
#include "player/TouchLayout.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/ButtonControl.h"
#include "player/JoytickControl.h"

namespace game
{

namespace
{
// The child object that carries a button's image, or nullptr for a control without one.
pf::GameObject* Picture(pf::GameObject* button)
{
    pf::Transform* t = button->transform().Find("Animation");
    return t != nullptr ? t->gameObject() : nullptr;
}
} // namespace

void TouchLayout::OnEnable()
{
    Apply();
}

// Must run once, before the first Place: a capture after scaling would take the scaled sizes as
// the originals, and 150 percent applied twice would give 225.
void TouchLayout::Capture()
{
    m_captured = true;
    // The order fixes the indices Apply uses, and the count must match the size of m_saved.
    pf::RectTransform* rects[] = {JoyArea, Base, Knob, BtnFire, BtnJump};
    for (std::size_t i = 0; i < m_saved.size(); ++i)
    {
        Saved& s = m_saved[i];
        s.rect = rects[i];
        if (s.rect == nullptr)
        {
            continue;
        }
        s.anchor = s.rect->anchorMin;
        s.pivot = s.rect->pivot;
        s.position = s.rect->anchoredPosition;
        s.size = s.rect->sizeDelta;
        pf::GameObject* o = s.rect->gameObject();
        s.button = o->GetComponent<ButtonControl>();
        pf::GameObject* picture = Picture(o);
        if (picture != nullptr)
        {
            if (pf::RectTransform* child = picture->GetComponent<pf::RectTransform>())
            {
                s.childSize = child->sizeDelta;
            }
        }
        // A picture child takes precedence over the control's own image, even if that child has no
        // image.
        s.image = picture != nullptr ? picture->GetComponent<pf::UiImage>() : o->GetComponent<pf::UiImage>();
        if (s.image != nullptr)
        {
            s.imageColor = s.image->color;
        }
        if (s.button != nullptr)
        {
            s.normalColor = s.button->NormalColor;
            s.pressColor = s.button->PressColor;
        }
    }
}

// Computes from the saved values, not the current ones. Mirroring flips anchor and pivot about the
// middle and negates the offset: anchor 0, pivot 0 and x 50 become 1, 1 and -50, the same gap from
// the other edge.
void TouchLayout::Place(Saved& s, float scale, float alpha, bool mirror)
{
    if (s.rect == nullptr)
    {
        return;
    }
    pf::Vec2 anchor = s.anchor;
    pf::Vec2 pivot = s.pivot;
    pf::Vec2 position = s.position * scale;
    if (mirror)
    {
        anchor.x = 1.0f - anchor.x;
        pivot.x = 1.0f - pivot.x;
        position.x = -position.x;
    }
    s.rect->anchorMin = anchor;
    // Equal anchors mean no stretching, so sizeDelta below is the control's actual size.
    s.rect->anchorMax = anchor;
    s.rect->pivot = pivot;
    s.rect->anchoredPosition = position;
    s.rect->sizeDelta = s.size * scale;
    if (pf::GameObject* picture = Picture(s.rect->gameObject()))
    {
        if (pf::RectTransform* child = picture->GetComponent<pf::RectTransform>())
        {
            // The picture has its own size and doesn't grow just because the button does.
            child->sizeDelta = s.childSize * scale;
        }
    }
    auto faded = [alpha](pf::Color c)
    {
        // Multiplied, not set, so a colour that was half transparent stays so in proportion: 0.5
        // at 40 percent gives 0.2.
        c.a *= alpha;
        return c;
    };
    // A button's image takes its tint from the button's two colours, so those are faded instead.
    if (s.image != nullptr && s.button == nullptr)
    {
        s.image->color = faded(s.imageColor);
    }
    if (s.button != nullptr)
    {
        s.button->NormalColor = faded(s.normalColor);
        s.button->PressColor = faded(s.pressColor);
        if (pf::UiImage* shown = s.button->render())
        {
            // Shows the new opacity at once, without waiting for a press or release.
            shown->color = s.button->NormalColor;
        }
    }
}

void TouchLayout::Apply()
{
    if (!m_captured)
    {
        Capture();
    }
    const pf::Settings& st = settings();
    // Percent to factor: 100, the default, leaves the authored size unchanged.
    const float scale = static_cast<float>(st.GetIntInRange(kSizeKey, 100, 50, 150)) / 100.0f;
    const float alpha = static_cast<float>(st.GetIntInRange(kOpacityKey, 100, 20, 100)) / 100.0f;
    const bool left = st.GetIntInRange(kLeftHandedKey, 0, 0, 1) != 0;
    // The joystick's area swaps sides as a whole; the base and knob keep their place inside it. It never
    // grows past its own size, so that it never reaches under the larger buttons (the base fits in it).
    Place(m_saved[0], scale < 1.0f ? scale : 1.0f, alpha, left);
    Place(m_saved[1], scale, alpha, false);
    Place(m_saved[2], scale, alpha, false);
    Place(m_saved[3], scale, alpha, left);
    Place(m_saved[4], scale, alpha, left);
    if (Joystick != nullptr)
    {
        // Needs the new sizes of base and knob, so it comes after their Place calls.
        Joystick->Relayout();
    }
}

void TouchLayout::Register(pf::Registry& registry)
{
    registry.Class<TouchLayout>("TouchLayout")
        .Field("JoyArea", &TouchLayout::JoyArea)
        .Field("Base", &TouchLayout::Base)
        .Field("Knob", &TouchLayout::Knob)
        .Field("Joystick", &TouchLayout::Joystick)
        .Field("BtnFire", &TouchLayout::BtnFire)
        .Field("BtnJump", &TouchLayout::BtnJump);
}

} // namespace game
