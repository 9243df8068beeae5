/*
 * Keeps the list of canvases, holds the default font, turns window pixels into canvas points and
 * draws the laid-out elements. Registering or unregistering a canvas only marks the layout dirty;
 * Draw brings it up to date before it walks the element and focus lists. Layout rectangles have y
 * up while drawing has y down, so each one is flipped on its way to the target. The hover and
 * focus outlines come after all elements, so no element covers them.
 */
#include "platform/ui/Ui.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/DrawTarget.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Viewport.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace pf
{

namespace
{
constexpr Color kFocusRing = {0.04f, 0.05f, 0.08f, 1.0f};
} // namespace

void Canvas::OnCreate()
{
    world().ui().RegisterCanvas(this);
}
void Canvas::OnDestroy()
{
    world().ui().UnregisterCanvas(this);
}

UiSystem::UiSystem(World& world) : m_world(world)
{
}
UiSystem::~UiSystem() = default;

bool UiSystem::LoadDefaultFont(Assets& assets, std::string& error)
{
    auto font = std::make_unique<PixelFont>();
    if (!font->Load(assets, error))
    {
        return false;
    }
    // Reached only after a successful load, so a failure leaves the earlier font and default in
    // place. m_defaultFont merely points into m_ownFont and has to be set again whenever that is
    // replaced.
    m_ownFont = std::move(font);
    m_defaultFont = m_ownFont.get();
    return true;
}

void UiSystem::Reserve(std::size_t components)
{
    // Objects without a UI component of their own sit between the ones that have: room for as many again.
    m_nodes.reserve(2 * components);
    m_elements.reserve(components);
    m_focusables.reserve(components);
    m_panelButtons.reserve(components);
    m_canvasStates.reserve(components);
    m_sortedCanvases.reserve(components);
}

void UiSystem::RegisterCanvas(Canvas* canvas)
{
    // A canvas already listed is not added twice, and the layout stays valid.
    for (const Handle<Canvas>& h : m_canvases)
    {
        if (h.Get() == canvas)
        {
            return;
        }
    }
    m_canvases.push_back(Handle<Canvas>(canvas));
    m_layoutDirty = true;
}

void UiSystem::UnregisterCanvas(Canvas* canvas)
{
    // Also sweeps out handles whose canvas is already gone.
    m_canvases.erase(std::remove_if(m_canvases.begin(), m_canvases.end(),
                                    [canvas](const Handle<Canvas>& h) { return h.Get() == canvas || !h; }),
                     m_canvases.end());
    m_layoutDirty = true;
}

Vec2 UiSystem::ScreenToCanvas(Vec2 windowPixels, int windowWidth, int windowHeight, ScaleMode mode)
{
    ViewportRect v = ComputeViewport(windowWidth, windowHeight, mode);
    float cx = 0.0f;
    float cy = 0.0f;
    WindowToCanvas(v, windowPixels.x, windowPixels.y, cx, cy);
    // Flips y: in a 960x540 window, the point (100, 40) is 20 canvas pixels from the top and comes
    // back as (50, 250).
    return {cx, static_cast<float>(kCanvasHeight) - cy};
}

Vec2 UiSystem::ScreenToCanvas(Vec2 windowPixels) const
{
    ScaleMode mode = static_cast<ScaleMode>(m_world.settings().GetIntInRange(kScalingKey, 0, 0, 1));
    return ScreenToCanvas(windowPixels, m_world.input().screenWidth(), m_world.input().screenHeight(), mode);
}

// ---- Drawing -------------------------------------------------------------------

void UiSystem::Draw(DrawTarget& target)
{
    EnsureLayout();
    const float canvasH = static_cast<float>(kCanvasHeight);
    for (const Element& e : m_elements)
    {
        float x = e.rect.x;
        // The top edge, counted downwards: a rectangle with y 20 and height 30 starts at 270 - 50
        // = 220.
        float y = canvasH - e.rect.yMax();
        if (e.button != nullptr)
        {
            // Must come before the image is drawn, or a press would show a frame late. Parents
            // precede children, so a look shown by a child's image is in time too.
            e.button->ApplyLook();
        }
        if (e.image != nullptr)
        {
            e.image->Draw(target, x, y, e.rect.w, e.rect.h);
        }
        if (e.text != nullptr)
        {
            const PixelFont* font = e.text->font != nullptr ? e.text->font : m_defaultFont;
            if (font != nullptr)
            {
                e.text->Draw(target, *font, x, y, e.rect.w, e.rect.h);
            }
        }
    }
    UiButton* focused = m_focused.Get();
    // The focus may still belong to a panel that is no longer on top; its outline stays hidden.
    if (focused != nullptr && m_focusPanel.Get() != m_topPanel)
    {
        focused = nullptr;
    }
    UiButton* hovered = nullptr;
    if (m_hoverOn)
    {
        // A handler that is not a button yields nullptr here and gets no outline.
        GameObject* over = HandlerAt(m_hoverPoint);
        hovered = over != nullptr ? over->GetComponent<UiButton>() : nullptr;
    }
    for (const FocusEntry& f : m_focusables)
    {
        // A button with both hover and focus shows the focus outline alone.
        if (f.button == hovered && hovered != focused)
        {
            target.DrawRect(f.rect.x - 1.0f, canvasH - f.rect.yMax() - 1.0f, f.rect.w + 2.0f, f.rect.h + 2.0f,
                            hovered->hoverColor);
            break;
        }
    }
    if (focused == nullptr)
    {
        return;
    }
    for (const FocusEntry& f : m_focusables)
    {
        if (f.button == focused)
        {
            // A dark ring between the element and the outline, so that the outline shows beside an
            // element of its own colour (a full yellow slider) as well as beside any other.
            const float x = f.rect.x;
            const float y = canvasH - f.rect.yMax();
            target.DrawRect(x - 1.0f, y - 1.0f, f.rect.w + 2.0f, f.rect.h + 2.0f, kFocusRing);
            target.DrawRect(x - 2.0f, y - 2.0f, f.rect.w + 4.0f, f.rect.h + 4.0f, focused->focusColor);
            break;
        }
    }
}

} // namespace pf
