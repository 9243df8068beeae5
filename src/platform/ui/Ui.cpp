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
    return {cx, static_cast<float>(kCanvasHeight) - cy};
}

Vec2 UiSystem::ScreenToCanvas(Vec2 windowPixels) const
{
    ScaleMode mode = static_cast<ScaleMode>(m_world.settings().GetIntInRange(kScalingKey, 0, 0, 1));
    return ScreenToCanvas(windowPixels, m_world.input().screenWidth(), m_world.input().screenHeight(), mode);
}

// ---- Layout ---------------------------------------------------------------------

UiSystem::RectInputs UiSystem::InputsOf(const RectTransform* rt)
{
    if (rt == nullptr)
    {
        return {};
    }
    const GameObject* o = rt->gameObject();
    Vec2 scale = o != nullptr ? o->transform().localScale() : Vec2{1.0f, 1.0f};
    return {rt->anchorMin, rt->anchorMax, rt->anchoredPosition, rt->sizeDelta, rt->pivot, scale};
}

bool UiSystem::StructureChanged() const
{
    if (m_layoutDirty || m_uiVersion != m_world.scene().uiVersion() ||
        m_canvasStates.size() != m_canvases.size())
    {
        return true;
    }
    // A canvas switched on or off through an ancestor outside the UI, or moved in the drawing order.
    for (std::size_t i = 0; i < m_canvases.size(); ++i)
    {
        const Canvas* c = m_canvases[i].Get();
        const CanvasState& was = m_canvasStates[i];
        if (c != was.canvas ||
            (c != nullptr && (c->isActiveAndEnabled() != was.active || c->sortingOrder != was.sortingOrder)))
        {
            return true;
        }
    }
    // Buttons that became (un)interactable join or leave the focus order.
    for (const Element& e : m_elements)
    {
        if (e.button != nullptr && e.button->interactable != e.interactable)
        {
            return true;
        }
    }
    return false;
}

void UiSystem::EnsureLayout()
{
    if (StructureChanged())
    {
        BuildLayout();
        return;
    }
    RefreshRects();
}

void UiSystem::RefreshRects()
{
    bool moved = false;
    for (Node& n : m_nodes)
    {
        if (n.rt == nullptr)
        {
            continue;
        }
        RectInputs now = InputsOf(n.rt);
        if (!(now == n.inputs))
        {
            n.inputs = now;
            moved = true;
        }
    }
    for (Element& e : m_elements)
    {
        e.raycastTarget =
            (e.image != nullptr && e.image->raycastTarget) || (e.text != nullptr && e.text->raycastTarget);
    }
    if (!moved)
    {
        return;
    }
    // Parents come before their children, so one pass in order lays every frame out again.
    for (Node& n : m_nodes)
    {
        const UiFrame parentFrame =
            n.parent >= 0 ? m_nodes[static_cast<std::size_t>(n.parent)].frame : UiFrame::Canvas();
        n.frame = n.isCanvas ? UiFrame::Canvas() : n.rt != nullptr ? n.rt->Layout(parentFrame) : parentFrame;
    }
    for (Element& e : m_elements)
    {
        e.rect = m_nodes[static_cast<std::size_t>(e.node)].frame.rect();
        e.hit = TouchRect(e.rect, e.handler);
    }
    for (FocusEntry& f : m_focusables)
    {
        f.rect = m_nodes[static_cast<std::size_t>(f.node)].frame.rect();
    }
}

void UiSystem::BuildLayout()
{
    m_layoutDirty = false;
    m_uiVersion = m_world.scene().uiVersion();
    m_nodes.clear();
    m_elements.clear();
    m_focusables.clear();
    m_topPanel = nullptr;

    m_canvasStates.clear();
    m_sortedCanvases.clear();
    for (const Handle<Canvas>& h : m_canvases)
    {
        Canvas* c = h.Get();
        m_canvasStates.push_back(
            {c, c != nullptr && c->isActiveAndEnabled(), c != nullptr ? c->sortingOrder : 0});
        if (c == nullptr || !c->isActiveAndEnabled())
        {
            continue;
        }
        // A canvas inside another one is drawn as part of it.
        GameObject* up = c->gameObject()->parent();
        if (up != nullptr && up->GetComponentInParent<Canvas>() != nullptr)
        {
            continue;
        }
        // Insertion by sorting order keeps creation order among equals and allocates nothing.
        m_sortedCanvases.push_back(c);
        for (std::size_t i = m_sortedCanvases.size() - 1; i > 0; --i)
        {
            if (m_sortedCanvases[i - 1]->sortingOrder <= m_sortedCanvases[i]->sortingOrder)
            {
                break;
            }
            std::swap(m_sortedCanvases[i - 1], m_sortedCanvases[i]);
        }
    }
    for (Canvas* c : m_sortedCanvases)
    {
        Collect(c->gameObject(), -1, nullptr);
    }
}

void UiSystem::Collect(GameObject* object, int parentNode, UiPanel* panel)
{
    if (!object->activeInHierarchy())
    {
        return;
    }
    const RectTransform* rt = nullptr;
    bool isCanvas = false;
    Element e;
    e.object = object;
    for (const auto& owned : object->components())
    {
        Component* c = owned.get();
        switch (c->kindTag())
        {
        case kUiRectTransform:
            rt = rt == nullptr ? static_cast<RectTransform*>(c) : rt;
            break;
        case kUiCanvas:
            isCanvas = true;
            break;
        case kUiImage:
        {
            auto* img = static_cast<UiImage*>(c);
            e.image = e.image == nullptr && img->enabled() ? img : e.image;
            break;
        }
        case kUiText:
        {
            auto* txt = static_cast<UiText*>(c);
            e.text = e.text == nullptr && txt->enabled() ? txt : e.text;
            break;
        }
        case kUiButton:
        {
            auto* btn = static_cast<UiButton*>(c);
            e.button = e.button == nullptr && btn->isActiveAndEnabled() ? btn : e.button;
            break;
        }
        case kUiPanel:
        {
            auto* pnl = static_cast<UiPanel*>(c);
            if (pnl->isActiveAndEnabled())
            {
                panel = pnl;
                if (pnl->navigable)
                {
                    m_topPanel = pnl;
                }
            }
            break;
        }
        default:
            break;
        }
    }
    Node n;
    n.rt = isCanvas ? nullptr : rt;
    n.parent = parentNode;
    n.isCanvas = isCanvas;
    n.inputs = InputsOf(n.rt);
    const UiFrame parentFrame =
        parentNode >= 0 ? m_nodes[static_cast<std::size_t>(parentNode)].frame : UiFrame::Canvas();
    n.frame = isCanvas ? UiFrame::Canvas() : rt != nullptr ? rt->Layout(parentFrame) : parentFrame;
    const int self = static_cast<int>(m_nodes.size());
    m_nodes.push_back(n);

    e.node = self;
    e.rect = n.frame.rect();
    e.raycastTarget =
        (e.image != nullptr && e.image->raycastTarget) || (e.text != nullptr && e.text->raycastTarget);
    e.interactable = e.button != nullptr && e.button->interactable;
    if (e.image != nullptr || e.text != nullptr || e.button != nullptr)
    {
        e.handler = HasHandler(object);
        e.hit = TouchRect(e.rect, e.handler);
        m_elements.push_back(e);
    }
    if (e.button != nullptr && e.button->interactable)
    {
        m_focusables.push_back({e.button, panel, e.rect, self});
    }
    // By index: the children vector is never changed while we walk, but stay safe against it.
    const std::vector<GameObject*>& children = object->children();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        Collect(children[i], self, panel);
    }
}

// ---- Hit tests and pointer events -------------------------------------------------

GameObject* UiSystem::RaycastAt(Vec2 canvasPoint)
{
    return HitAt(canvasPoint);
}

void UiSystem::PointerTargets(std::vector<UiRect>& out)
{
    out.clear();
    BuildLayout();
    std::vector<const GameObject*> seen; // a button's picture reports to the button: one target each
    for (const Element& e : m_elements)
    {
        if (!e.raycastTarget || e.rect.w <= 0.0f || e.rect.h <= 0.0f)
        {
            continue;
        }
        GameObject* handler = HandlerFor(e.object);
        const Vec2 middle = {e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f};
        if (handler == nullptr || HandlerAt(middle) != handler ||
            std::find(seen.begin(), seen.end(), handler) != seen.end())
        {
            continue;
        }
        seen.push_back(handler);
        out.push_back(e.rect);
    }
}

void UiSystem::TouchTargets(std::vector<UiTarget>& out)
{
    out.clear();
    EnsureLayout();
    for (const Element& e : m_elements)
    {
        if (!e.raycastTarget || !e.handler || e.rect.w <= 0.0f || e.rect.h <= 0.0f)
        {
            continue;
        }
        // Covered where a finger would press it (a panel over the controls): not a target now.
        GameObject* handler = HandlerFor(e.object);
        if (HandlerAt(e.hit.center()) != handler)
        {
            continue;
        }
        out.push_back({e.object, e.hit});
    }
}

bool UiSystem::InSideBar(Vec2 canvasPoint)
{
    return canvasPoint.x < 0.0f || canvasPoint.x >= static_cast<float>(kCanvasWidth);
}

UiRect UiSystem::TouchRect(const UiRect& rect, bool handler)
{
    if (!handler || rect.w <= 0.0f || rect.h <= 0.0f)
    {
        return rect;
    }
    UiRect r = rect;
    if (r.w < kMinTouchSize)
    {
        r.x -= (kMinTouchSize - r.w) * 0.5f;
        r.w = kMinTouchSize;
    }
    if (r.h < kMinTouchSize)
    {
        r.y -= (kMinTouchSize - r.h) * 0.5f;
        r.h = kMinTouchSize;
    }
    return r;
}

GameObject* UiSystem::HitAt(Vec2 canvasPoint)
{
    EnsureLayout();
    if (InSideBar(canvasPoint))
    {
        return SideBarHitAt(canvasPoint);
    }
    for (std::size_t i = m_elements.size(); i > 0; --i)
    {
        const Element& e = m_elements[i - 1];
        if (e.raycastTarget && e.hit.Contains(canvasPoint))
        {
            return e.object;
        }
    }
    return nullptr;
}

GameObject* UiSystem::SideBarHitAt(Vec2 canvasPoint)
{
    // The side-bar target on the touch's side nearest its height, if nothing covers it there.
    const bool left = canvasPoint.x < 0.0f;
    const float middle = static_cast<float>(kCanvasWidth) * 0.5f;
    const Element* best = nullptr;
    Vec2 bestPoint;
    float bestDistance = 0.0f;
    for (const Element& e : m_elements)
    {
        if (!e.raycastTarget || e.image == nullptr || !e.image->sideBarTarget || e.hit.w <= 0.0f ||
            e.hit.h <= 0.0f || (e.hit.center().x < middle) != left)
        {
            continue;
        }
        // By height: a thumb low in the bar reaches for the lower control. The point of the rectangle
        // nearest the touch, just inside it, is where the touch lands.
        const Vec2 near = {Clamp(canvasPoint.x, e.hit.x, e.hit.xMax() - 0.01f),
                           Clamp(canvasPoint.y, e.hit.y, e.hit.yMax() - 0.01f)};
        const float d = std::fabs(canvasPoint.y - e.hit.center().y);
        if (best == nullptr || d < bestDistance)
        {
            best = &e;
            bestPoint = near;
            bestDistance = d;
        }
    }
    if (best == nullptr)
    {
        return nullptr;
    }
    GameObject* top = HitAt(bestPoint);
    return top != nullptr && HandlerFor(top) == HandlerFor(best->object) ? best->object : nullptr;
}

bool UiSystem::HasHandler(const GameObject* object)
{
    for (const auto& owned : object->components())
    {
        if (owned->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(owned.get()) != nullptr)
        {
            return true;
        }
    }
    return false;
}

GameObject* UiSystem::HandlerFor(GameObject* hit) const
{
    // A picture inside a button reports to the button: the nearest object up the tree with a handler.
    for (GameObject* o = hit; o != nullptr; o = o->parent())
    {
        if (HasHandler(o))
        {
            return o;
        }
        if (o->GetComponent<Canvas>() != nullptr)
        {
            break;
        }
    }
    return nullptr;
}

GameObject* UiSystem::HandlerAt(Vec2 canvasPoint)
{
    GameObject* hit = HitAt(canvasPoint);
    return hit != nullptr ? HandlerFor(hit) : nullptr;
}

void UiSystem::Send(GameObject* target, EventKind kind, const Pointer& p, Vec2 delta)
{
    if (target == nullptr || !target->activeInHierarchy())
    {
        return;
    }
    PointerEvent e;
    e.fingerId = p.fingerId;
    e.position = p.canvas;
    e.screenPosition = p.screen;
    e.delta = delta;
    e.pressed = p.pressed.Get();
    e.current = target;
    m_layoutDirty = true;
    // By index: a handler may add components to its own object.
    const auto& components = target->components();
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled())
        {
            continue;
        }
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (h == nullptr)
        {
            continue;
        }
        switch (kind)
        {
        case EventKind::Down:
            h->OnPointerDown(e);
            break;
        case EventKind::Drag:
            h->OnDrag(e);
            break;
        case EventKind::Up:
            h->OnPointerUp(e);
            break;
        case EventKind::Enter:
            h->OnPointerEnter(e);
            break;
        case EventKind::Exit:
            h->OnPointerExit(e);
            break;
        case EventKind::Click:
            h->OnPointerClick(e);
            break;
        }
    }
}

UiSystem::Pointer* UiSystem::FindPointer(int fingerId)
{
    for (Pointer& p : m_pointers)
    {
        if (p.inUse && p.fingerId == fingerId)
        {
            return &p;
        }
    }
    return nullptr;
}

void UiSystem::MovePointer(Pointer& p, Vec2 canvas, Vec2 screen)
{
    Vec2 delta = canvas - p.canvas;
    if (delta == Vec2{} && screen == p.screen)
    {
        return;
    }
    p.canvas = canvas;
    p.screen = screen;
    GameObject* over = HandlerAt(canvas);
    GameObject* was = p.hovered.Get();
    if (over != was)
    {
        Send(was, EventKind::Exit, p, delta);
        p.hovered = ObjectHandle(over);
        Send(over, EventKind::Enter, p, delta);
    }
    Send(p.pressed.Get(), EventKind::Drag, p, delta);
}

void UiSystem::ReleasePointer(Pointer& p, bool click)
{
    GameObject* pressed = p.pressed.Get();
    // Still the topmost element under the pointer: a screen that opened over a held button (an ad)
    // takes the release, so the button beneath is not clicked through it.
    bool over =
        pressed != nullptr && p.hovered.Get() == pressed && (!click || HandlerAt(p.canvas) == pressed);
    Send(pressed, EventKind::Up, p, {});
    if (click && over)
    {
        Send(pressed, EventKind::Click, p, {});
        if (pressed->activeInHierarchy())
        {
            if (UiButton* b = pressed->GetComponent<UiButton>())
            {
                m_focused = Handle<UiButton>(b); // kept only if it belongs to the panel on top
            }
        }
    }
    Send(p.hovered.Get(), EventKind::Exit, p, {});
    p = Pointer{};
}

void UiSystem::ProcessPointer(Input& input)
{
    EnsureLayout();
    bool fingers = input.touchCount() > 0;
    for (Pointer& p : m_pointers)
    {
        p.seen = false;
        fingers = fingers || p.inUse;
    }
    if (!fingers)
    {
        FocusOnLayout(input); // nothing was sent: the layout is as just brought up to date
        return;
    }
    int sw = input.screenWidth();
    int sh = input.screenHeight();
    for (int i = 0; i < input.touchCount(); ++i)
    {
        const Touch& t = input.GetTouch(i);
        Vec2 canvas = ScreenToCanvas(t.position, sw, sh);
        Pointer* p = FindPointer(t.fingerId);
        if (p != nullptr && t.phase == TouchPhase::Began)
        {
            ReleasePointer(*p, false); // the same finger came down again without lifting
            p = nullptr;
        }
        if (p == nullptr)
        {
            for (Pointer& free : m_pointers)
            {
                if (!free.inUse)
                {
                    p = &free;
                    break;
                }
            }
            if (p == nullptr)
            {
                continue;
            }
            // A finger that lands also counts as entering what it lands on, before its down.
            p->inUse = true;
            p->fingerId = t.fingerId;
            p->canvas = canvas;
            p->screen = t.position;
            GameObject* target = HandlerAt(canvas);
            p->hovered = ObjectHandle(target);
            Send(target, EventKind::Enter, *p, {});
            p->pressed = ObjectHandle(target);
            Send(target, EventKind::Down, *p, {});
        }
        else
        {
            MovePointer(*p, canvas, t.position);
        }
        p->seen = true;
        // A tap that went down and up within one step gets its down, up and click all here.
        if (t.phase == TouchPhase::Ended)
        {
            ReleasePointer(*p, true);
        }
    }
    for (Pointer& p : m_pointers)
    {
        if (p.inUse && !p.seen)
        {
            ReleasePointer(p, false);
        }
    }
    UpdateFocus(input);
}

// ---- Keyboard and gamepad focus -----------------------------------------------------

void UiSystem::SetFocus(UiButton* button)
{
    m_focused = Handle<UiButton>(button);
}

void UiSystem::UpdateFocus(Input& input)
{
    EnsureLayout();
    FocusOnLayout(input);
}

int UiSystem::Neighbour(int from, int dx, int dy) const
{
    // The nearest button whose middle lies that way (beyond half the smaller of the two sizes), in line
    // with this one or within 45 degrees of the direction, those in line first, counting a step across
    // twice as far as a step along; none keeps the focus where it is.
    const UiRect& a = m_panelButtons[static_cast<std::size_t>(from)].rect;
    const Vec2 ca = a.center();
    int best = from;
    float bestScore = 0.0f;
    bool bestInLine = false;
    for (std::size_t i = 0; i < m_panelButtons.size(); ++i)
    {
        if (static_cast<int>(i) == from)
        {
            continue;
        }
        const UiRect& r = m_panelButtons[i].rect;
        const Vec2 c = r.center();
        const float along =
            dx != 0 ? (c.x - ca.x) * static_cast<float>(dx) : (c.y - ca.y) * static_cast<float>(dy);
        const float across = dx != 0 ? std::fabs(c.y - ca.y) : std::fabs(c.x - ca.x);
        const float half = dx != 0 ? std::min(a.w, r.w) * 0.5f : std::min(a.h, r.h) * 0.5f;
        // In line (their spans across the direction overlap), or aslant within 45 degrees.
        const bool inLine = dx != 0 ? r.y < a.yMax() && a.y < r.yMax() : r.x < a.xMax() && a.x < r.xMax();
        if (along <= half || (!inLine && across > along))
        {
            continue;
        }
        const float score = along + 2.0f * across;
        if (best == from || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore))
        {
            best = static_cast<int>(i);
            bestScore = score;
            bestInLine = inLine;
        }
    }
    return best;
}

void UiSystem::FocusOnLayout(Input& input)
{
    UiPanel* panel = m_topPanel;
    if (panel == nullptr)
    {
        m_focusPanel = Handle<UiPanel>();
        m_focused = Handle<UiButton>();
        return;
    }

    // The panel's buttons in reading order: rows from the top, left to right within a row.
    m_panelButtons.clear();
    for (const FocusEntry& f : m_focusables)
    {
        if (f.panel == panel)
        {
            m_panelButtons.push_back(f);
        }
    }
    auto above = [](const FocusEntry& a, const FocusEntry& b)
    {
        float ay = a.rect.center().y;
        float by = b.rect.center().y;
        return ay > by || (ay == by && a.rect.x < b.rect.x);
    };
    for (std::size_t i = 1; i < m_panelButtons.size(); ++i)
    {
        for (std::size_t j = i; j > 0 && above(m_panelButtons[j], m_panelButtons[j - 1]); --j)
        {
            std::swap(m_panelButtons[j], m_panelButtons[j - 1]);
        }
    }
    for (std::size_t start = 0; start < m_panelButtons.size();)
    {
        // Buttons whose centres lie within half a height of the row's first one share its row.
        std::size_t end = start + 1;
        float rowY = m_panelButtons[start].rect.center().y;
        while (end < m_panelButtons.size())
        {
            const UiRect& r = m_panelButtons[end].rect;
            float half = std::min(r.h, m_panelButtons[start].rect.h) * 0.5f;
            if (rowY - r.center().y > half)
            {
                break;
            }
            ++end;
        }
        for (std::size_t i = start + 1; i < end; ++i)
        {
            for (std::size_t j = i; j > start && m_panelButtons[j].rect.x < m_panelButtons[j - 1].rect.x; --j)
            {
                std::swap(m_panelButtons[j], m_panelButtons[j - 1]);
            }
        }
        start = end;
    }

    int count = static_cast<int>(m_panelButtons.size());
    int index = -1;
    int mainIndex = -1;
    for (int i = 0; i < count; ++i)
    {
        const UiButton* b = m_panelButtons[static_cast<std::size_t>(i)].button;
        if (b == m_focused.Get())
        {
            index = i;
        }
        if (b->mainButton && mainIndex < 0)
        {
            mainIndex = i;
        }
    }
    if (mainIndex < 0 && count > 0)
    {
        mainIndex = 0;
    }
    bool opened = panel != m_focusPanel.Get() || panel->openCount() != m_focusPanelOpenCount;
    if (opened || index < 0)
    {
        m_focusPanel = Handle<UiPanel>(panel);
        m_focusPanelOpenCount = panel->openCount();
        index = mainIndex;
    }

    if (panel->holdKeys)
    {
        m_focused = index >= 0 ? Handle<UiButton>(m_panelButtons[static_cast<std::size_t>(index)].button)
                               : Handle<UiButton>();
        return;
    }
    bool down = input.GetKeyDown(Key::Down) || input.GetPadButtonDown(PadButton::DpadDown);
    bool up = input.GetKeyDown(Key::Up) || input.GetPadButtonDown(PadButton::DpadUp);
    bool right = input.GetKeyDown(Key::Right) || input.GetPadButtonDown(PadButton::DpadRight);
    bool left = input.GetKeyDown(Key::Left) || input.GetPadButtonDown(PadButton::DpadLeft);
    if (index >= 0 && (left != right))
    {
        // A slider takes Left and Right for its value.
        UiButton* current = m_panelButtons[static_cast<std::size_t>(index)].button;
        if (current->Nudge(right ? 1 : -1))
        {
            left = right = false;
            m_layoutDirty = true;
        }
    }
    if (count > 0 && (up || down || left || right))
    {
        if (index < 0)
        {
            index = mainIndex;
        }
        else
        {
            // One direction a step; two pressed together cancel out.
            const int dx = (right ? 1 : 0) - (left ? 1 : 0);
            const int dy = (up ? 1 : 0) - (down ? 1 : 0);
            if (dy != 0)
            {
                index = Neighbour(index, 0, dy);
            }
            else if (dx != 0)
            {
                index = Neighbour(index, dx, 0);
            }
        }
    }
    m_focused = index >= 0 ? Handle<UiButton>(m_panelButtons[static_cast<std::size_t>(index)].button)
                           : Handle<UiButton>();

    if (UiButton* b = m_focused.Get())
    {
        if (input.GetKeyDown(Key::Return) || input.GetPadButtonDown(PadButton::A))
        {
            b->Press();
            m_layoutDirty = true;
        }
    }
}

// ---- Drawing -------------------------------------------------------------------

void UiSystem::Draw(DrawTarget& target)
{
    EnsureLayout();
    const float canvasH = static_cast<float>(kCanvasHeight);
    for (const Element& e : m_elements)
    {
        float x = e.rect.x;
        float y = canvasH - e.rect.yMax();
        if (e.button != nullptr)
        {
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
    if (focused != nullptr && m_focusPanel.Get() != m_topPanel)
    {
        focused = nullptr;
    }
    UiButton* hovered = nullptr;
    if (m_hoverOn)
    {
        GameObject* over = HandlerAt(m_hoverPoint);
        hovered = over != nullptr ? over->GetComponent<UiButton>() : nullptr;
    }
    for (const FocusEntry& f : m_focusables)
    {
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
