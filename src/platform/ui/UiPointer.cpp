// The UI canvas's hit tests and the pointer events it sends.
#include "platform/ui/Ui.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Viewport.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace pf
{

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

} // namespace pf
