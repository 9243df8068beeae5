// The UI canvas's layout: the walk of the canvases' elements and their rectangles.
#include "platform/ui/Ui.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace pf
{

// Flattens the trees under the active canvases into arrays: nodes holding frames, elements that
// can be drawn or hit, and buttons that can take the focus. EnsureLayout is the way in: it
// rebuilds everything when StructureChanged reports a difference, and otherwise only refreshes
// rectangles from the transforms' current values. The walk appends a parent before its children,
// and both the refresh pass and the back-to-front hit test depend on that order.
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

// Compares the live scene with what the last BuildLayout recorded. Send sets m_layoutDirty for
// each event it delivers, so the next EnsureLayout after one rebuilds.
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
        // A handle that yields null was recorded as null too, so a vanished canvas causes one
        // rebuild rather than one per call.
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

// Relies on the node list still matching the scene, so it must run only after StructureChanged has
// returned false.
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
        // Read again before the early return below, so a flag flipped while nothing moved still
        // takes effect.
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
        // A node without a RectTransform passes its parent's frame through to its children.
        n.frame = n.isCanvas ? UiFrame::Canvas() : n.rt != nullptr ? n.rt->Layout(parentFrame) : parentFrame;
    }
    for (Element& e : m_elements)
    {
        e.rect = m_nodes[static_cast<std::size_t>(e.node)].frame.rect();
        // The handler flag dates from the last build; only the rectangle is new here.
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
        // Recorded before the skips below, null and inactive canvases included, so that index i
        // matches m_canvases[i] and the sizes agree in StructureChanged.
        m_canvasStates.push_back(
            {c, c != nullptr && c->isActiveAndEnabled(), c != nullptr ? c->sortingOrder : 0});
        if (c == nullptr || !c->isActiveAndEnabled())
        {
            continue;
        }
        // A canvas inside another one is drawn as part of it.
        GameObject* up = c->gameObject()->parent();
        // The search starts at the parent so that the canvas does not find itself. Collect reaches
        // the nested canvas during the outer one's walk.
        if (up != nullptr && up->GetComponentInParent<Canvas>() != nullptr)
        {
            continue;
        }
        // Insertion by sorting order keeps creation order among equals and allocates nothing.
        m_sortedCanvases.push_back(c);
        for (std::size_t i = m_sortedCanvases.size() - 1; i > 0; --i)
        {
            // With orders 0 and 5 in place, a new 0 swaps past the 5 and stops behind the first 0.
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

// Walks depth first. The panel is passed by value, so one found here covers this object and its
// descendants but not its siblings.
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
            // The first enabled image wins; a disabled one leaves the place to a later one.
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
                    // Overwritten by each later navigable panel, so the last one in walk order
                    // ends up on top.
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
    // A canvas always gets the full canvas frame, so its own RectTransform is dropped and
    // RefreshRects skips it.
    n.rt = isCanvas ? nullptr : rt;
    n.parent = parentNode;
    n.isCanvas = isCanvas;
    n.inputs = InputsOf(n.rt);
    const UiFrame parentFrame =
        parentNode >= 0 ? m_nodes[static_cast<std::size_t>(parentNode)].frame : UiFrame::Canvas();
    n.frame = isCanvas ? UiFrame::Canvas() : rt != nullptr ? rt->Layout(parentFrame) : parentFrame;
    // Taken before the push, so it is this node's own index; an index stays valid when the vector
    // grows.
    const int self = static_cast<int>(m_nodes.size());
    m_nodes.push_back(n);

    e.node = self;
    e.rect = n.frame.rect();
    e.raycastTarget =
        (e.image != nullptr && e.image->raycastTarget) || (e.text != nullptr && e.text->raycastTarget);
    e.interactable = e.button != nullptr && e.button->interactable;
    // An object with none of the three still has a node, since its children need its frame.
    if (e.image != nullptr || e.text != nullptr || e.button != nullptr)
    {
        e.handler = HasHandler(object);
        e.hit = TouchRect(e.rect, e.handler);
        m_elements.push_back(e);
    }
    if (e.button != nullptr && e.button->interactable)
    {
        // Added after the component loop, so a panel on the button's own object counts whatever
        // the component order.
        m_focusables.push_back({e.button, panel, e.rect, self});
    }
    // By index: the children vector is never changed while we walk, but stay safe against it.
    const std::vector<GameObject*>& children = object->children();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        Collect(children[i], self, panel);
    }
}

} // namespace pf
