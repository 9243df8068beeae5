#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/render/Viewport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf
{

class World;
class DrawTarget;
class GameObject;
class PixelFont;
class Assets;
class UiImage;
class UiText;
class UiButton;

// What a pointer (a finger, or the mouse as finger -1) did, as a UI element receives it.
struct PointerEvent
{
    int fingerId = 0;
    Vec2 position;                 // canvas pixels from the canvas's lower-left corner, y up
    Vec2 screenPosition;           // window pixels, (0,0) top left
    Vec2 delta;                    // canvas pixels moved since the last event of this pointer
    GameObject* pressed = nullptr; // the element that received this pointer's down, if any
    GameObject* current = nullptr; // the element receiving this event
};

// Receives pointer events on the UI element its object is (or on one of its children that is a
// raycast target without a handler of its own). Game behaviours derive from it beside Behaviour.
// Drag and up go to the element that got the down, wherever the pointer is by then; click follows
// up only when the pointer is released over that same element.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    virtual void OnPointerEnter(const PointerEvent& e) { (void)e; }
    virtual void OnPointerExit(const PointerEvent& e) { (void)e; }
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
};

// A touch target as a finger meets it: the element that takes the touch and the rectangle it takes it
// in (canvas pixels, y up), grown to the smallest size a fingertip hits.
struct UiTarget
{
    const GameObject* object = nullptr;
    UiRect rect;
};

// The root of a UI hierarchy: its object spans the whole canvas; every active element under it is
// drawn over the world and receives pointers. Canvases draw in sorting order, then creation order.
class Canvas : public Component
{
public:
    Canvas() { m_kindTag = kUiCanvas; }
    int sortingOrder = 0;

    void OnCreate() override;
    void OnDestroy() override;
};

// A screen of the menus (home, pause, win, ...). The arrow keys and the d-pad move the focus to the
// nearest button that way among the buttons of the topmost active navigable panel (never round the
// edge of the screen); the in-game overlay is not navigable, since there the arrows steer the soldier.
class UiPanel : public Behaviour
{
public:
    UiPanel() { m_kindTag = kUiPanel; }
    bool navigable = true;
    // While set, the keys neither move the focus nor press a button: a control is waiting for a key.
    bool holdKeys = false;

    void OnEnable() override { m_openCount += 1; }
    // Grows each time the panel opens, so the UI can give the focus back to the main button.
    std::uint32_t openCount() const { return m_openCount; }

private:
    std::uint32_t m_openCount = 0;
};

// The UI canvas: lays out the canvases' elements, routes pointers and keys to them, draws them.
class UiSystem
{
public:
    explicit UiSystem(World& world);
    ~UiSystem();

    // Pointer events from the touches and the mouse, then keyboard and gamepad focus. Runs every
    // fixed step, time scale 0 included.
    void ProcessPointer(Input& input);
    // Draws every active element of every canvas, parents first, later siblings on top.
    void Draw(DrawTarget& target);

    // The font of texts that name none.
    void SetDefaultFont(const PixelFont* font) { m_defaultFont = font; }
    // Loads the game's pixel font (the "font" sheet) and makes it the default; false with the reason.
    bool LoadDefaultFont(Assets& assets, std::string& error);
    const PixelFont* defaultFont() const { return m_defaultFont; }

    // A window pixel in canvas pixels (y up from the lower-left corner), for the window size Input knows
    // and the scaling the settings hold.
    Vec2 ScreenToCanvas(Vec2 windowPixels) const;
    static Vec2 ScreenToCanvas(Vec2 windowPixels, int windowWidth, int windowHeight,
                               ScaleMode mode = ScaleMode::Fill);

    // The topmost active element with a raycast target at a canvas point (y up), or nullptr.
    GameObject* RaycastAt(Vec2 canvasPoint);
    // The rectangles (canvas pixels, y up) of the elements a finger can press now: those with a
    // pointer handler whose middle is not covered by another element. Random play aims at them.
    void PointerTargets(std::vector<UiRect>& out);
    // Every touch target on screen, with the rectangle a finger presses it in (at least kMinTouchSize
    // on each side), in drawing order.
    void TouchTargets(std::vector<UiTarget>& out);
    // The smallest side of a touch target, in canvas pixels: 44 CSS pixels on a phone 390 pixels tall
    // (the canvas's 270 pixels fill its height).
    static constexpr float kMinTouchSize = 30.0f;
    // A canvas point left or right of the canvas: a touch in the screen's side bar.
    static bool InSideBar(Vec2 canvasPoint);

    // Where the mouse rests (canvas pixels, y up), for the highlight of the button under it; the window
    // sets it outside the simulation, so it changes only what is drawn.
    void SetHover(bool over, Vec2 canvasPoint)
    {
        m_hoverOn = over;
        m_hoverPoint = canvasPoint;
    }
    // A menu panel is open (as last laid out): the mouse pointer shows over it.
    bool menuOpen() const { return m_topPanel != nullptr; }

    // The focused button of the panel on top (nullptr when no navigable panel is open).
    UiButton* focusedButton() const { return m_focused.Get(); }
    UiPanel* focusedPanel() const { return m_focusPanel.Get(); }
    void SetFocus(UiButton* button);

    // Sizes the layout's lists for that many UI components.
    void Reserve(std::size_t components);

    // Bookkeeping called by Canvas.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

private:
    // What a RectTransform's layout reads: when none of these changed, neither did the rectangles.
    struct RectInputs
    {
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 anchoredPosition;
        Vec2 sizeDelta;
        Vec2 pivot;
        Vec2 scale;
        bool operator==(const RectInputs&) const = default;
    };
    // Every active object under the canvases, parents before children, as last laid out.
    struct Node
    {
        const RectTransform* rt = nullptr;
        int parent = -1;
        bool isCanvas = false;
        UiFrame frame;
        RectInputs inputs;
    };
    struct Element
    {
        GameObject* object = nullptr;
        UiRect rect;
        UiRect hit; // where a finger presses it: the rectangle grown to kMinTouchSize for a handler
        UiImage* image = nullptr;
        UiText* text = nullptr;
        UiButton* button = nullptr;
        bool raycastTarget = false;
        bool handler = false; // the object has a pointer handler of its own
        bool interactable = false;
        int node = -1;
    };
    struct FocusEntry
    {
        UiButton* button = nullptr;
        UiPanel* panel = nullptr;
        UiRect rect;
        int node = -1;
    };
    struct CanvasState
    {
        const Canvas* canvas = nullptr;
        bool active = false;
        int sortingOrder = 0;
    };
    struct Pointer
    {
        bool inUse = false;
        bool seen = false;
        int fingerId = 0;
        Vec2 canvas;
        Vec2 screen;
        ObjectHandle pressed;
        ObjectHandle hovered;
    };
    enum class EventKind : std::uint8_t
    {
        Down,
        Drag,
        Up,
        Enter,
        Exit,
        Click
    };

    // Lays out again only when something changed: the hierarchy (the scene's UI version, the canvases'
    // states, an event handler) means a new walk; moved rectangles mean new rectangles only.
    void EnsureLayout();
    void BuildLayout();
    bool StructureChanged() const;
    void RefreshRects();
    static RectInputs InputsOf(const RectTransform* rt);
    void Collect(GameObject* object, int parentNode, UiPanel* panel);
    GameObject* HitAt(Vec2 canvasPoint); // against the layout as last built, unless a handler changed it
    GameObject* SideBarHitAt(Vec2 canvasPoint);
    static UiRect TouchRect(const UiRect& rect, bool handler);
    GameObject* HandlerAt(Vec2 canvasPoint);
    GameObject* HandlerFor(GameObject* hit) const;
    static bool HasHandler(const GameObject* object);
    void Send(GameObject* target, EventKind kind, const Pointer& p, Vec2 delta);
    void MovePointer(Pointer& p, Vec2 canvas, Vec2 screen);
    void ReleasePointer(Pointer& p, bool click);
    Pointer* FindPointer(int fingerId);
    void UpdateFocus(Input& input);
    void FocusOnLayout(Input& input); // UpdateFocus on a layout already up to date
    // The panel button (an index into m_panelButtons) the focus moves to from one, in a direction
    // (dx, dy: one of them 1 or -1, y up); from itself when nothing lies that way.
    int Neighbour(int from, int dx, int dy) const;

    World& m_world;
    const PixelFont* m_defaultFont = nullptr;
    std::unique_ptr<PixelFont> m_ownFont;
    std::vector<Handle<Canvas>> m_canvases;
    std::vector<Canvas*> m_sortedCanvases;
    std::vector<Node> m_nodes;
    std::vector<CanvasState> m_canvasStates;
    std::uint64_t m_uiVersion = 0;
    std::vector<Element> m_elements;
    std::vector<FocusEntry> m_focusables;
    std::vector<FocusEntry> m_panelButtons;
    UiPanel* m_topPanel = nullptr;
    bool m_layoutDirty = true; // an event handler may have moved, shown or hidden elements
    std::array<Pointer, Input::kMaxTouches> m_pointers{}; // the mouse counts as one of the touches
    Handle<UiPanel> m_focusPanel;
    std::uint32_t m_focusPanelOpenCount = 0;
    Handle<UiButton> m_focused;
    bool m_hoverOn = false;
    Vec2 m_hoverPoint;
};

} // namespace pf
