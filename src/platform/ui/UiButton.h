#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiKind.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf
{

class UiImage;

enum class UiButtonEvent : std::uint8_t
{
    Click,
    PointerDown,
    PointerUp,
    PointerEnter,
    PointerExit,
    Count
};

// "onClick", "onPointerDown", "onPointerUp", "onPointerEnter", "onPointerExit": the names scene data uses.
const char* UiButtonEventName(UiButtonEvent event);
bool UiButtonEventFromName(std::string_view name, UiButtonEvent& out);

// A clickable element of the menus and the overlay: it shows a pressed look (a pressed sprite
// and/or a tint, never a change of size) while a pointer holds it, and calls its listeners (a
// behaviour's operation by name, or code) on click, down, up, enter and exit. Return or the
// gamepad's south button click the focused button.
class UiButton : public Behaviour, public PointerHandler
{
public:
    UiButton() { m_kindTag = kUiButton; }
    struct Listener
    {
        UiButtonEvent event = UiButtonEvent::Click;
        Handle<Behaviour> target;
        std::string operation;
        std::function<void()> callback; // code-side listeners
    };

    bool interactable = true;
    // Gets the focus when its panel opens.
    bool mainButton = false;
    const Sprite* pressedSprite = nullptr; // nullptr keeps the image's sprite while pressed
    Color normalColor = Color::White();
    Color pressedColor = {0.7f, 0.7f, 0.7f, 1.0f};
    Color disabledColor = {0.5f, 0.5f, 0.5f, 0.6f};
    Color focusColor = {1.0f, 0.85f, 0.25f, 1.0f}; // the outline of the focused button
    Color hoverColor = {1.0f, 1.0f, 1.0f, 0.75f};  // the outline of the button under the mouse
    // The image that shows the look; empty: the image on the button's own object, else the first
    // one among its children.
    Handle<UiImage> targetImage;

    void AddListener(UiButtonEvent event, Behaviour* target, std::string operation);
    // False (and nothing added) for an event name that is not one of the button's.
    bool AddListener(std::string_view eventName, Behaviour* target, std::string operation);
    void AddListener(UiButtonEvent event, std::function<void()> callback);
    void RemoveAllListeners() { m_listeners.clear(); }
    const std::vector<Listener>& listeners() const { return m_listeners; }

    // Clicks the button as a pointer would (keyboard, gamepad): calls the click listeners.
    void Press();
    // Left (-1) or Right (+1) while the button has the focus; true when the button took it (a slider),
    // false to let it move the focus.
    virtual bool Nudge(int direction)
    {
        (void)direction;
        return false;
    }
    bool isPressed() const { return m_pressCount > 0 && m_hoverCount > 0; }

    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    // The image showing the look, and the look for the current state (the UI applies it as it draws).
    UiImage* image();
    void ApplyLook();

private:
    void Fire(UiButtonEvent event);

    std::vector<Listener> m_listeners;
    int m_pressCount = 0; // pointers that went down on the button and are still held
    int m_hoverCount = 0; // pointers over the button
};

} // namespace pf
