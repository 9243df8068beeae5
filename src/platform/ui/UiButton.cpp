/*
 * Turns pointer callbacks into a look on an image and calls to listeners. The down, up, enter and
 * exit handlers adjust the two counters, let ApplyLook choose sprite and tint from them, and then
 * Fire the matching event if the button is interactable. A click goes through Press, which needs
 * no counter, so code can trigger it without a pointer.
 */
#include "platform/ui/UiButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiImage.h"

#include <utility>

namespace pf
{

namespace
{
// Indexed by the value of UiButtonEvent, so the order must match the enum. The assertion below
// checks only the count and would not notice two swapped names.
constexpr const char* kEventNames[] = {"onClick", "onPointerDown", "onPointerUp", "onPointerEnter",
                                       "onPointerExit"};
static_assert(sizeof(kEventNames) / sizeof(kEventNames[0]) == static_cast<std::size_t>(UiButtonEvent::Count));
} // namespace

const char* UiButtonEventName(UiButtonEvent event)
{
    return kEventNames[static_cast<std::size_t>(event)];
}

bool UiButtonEventFromName(std::string_view name, UiButtonEvent& out)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(UiButtonEvent::Count); ++i)
    {
        if (name == kEventNames[i])
        {
            out = static_cast<UiButtonEvent>(i);
            return true;
        }
    }
    return false;
}

void UiButton::AddListener(UiButtonEvent event, Behaviour* target, std::string operation)
{
    Listener l;
    l.event = event;
    l.target = Handle<Behaviour>(target);
    l.operation = std::move(operation);
    m_listeners.push_back(std::move(l));
}

bool UiButton::AddListener(std::string_view eventName, Behaviour* target, std::string operation)
{
    UiButtonEvent event;
    if (!UiButtonEventFromName(eventName, event))
    {
        return false;
    }
    AddListener(event, target, std::move(operation));
    return true;
}

void UiButton::AddListener(UiButtonEvent event, std::function<void()> callback)
{
    Listener l;
    l.event = event;
    l.callback = std::move(callback);
    m_listeners.push_back(std::move(l));
}

// The size is read again on each pass, so a listener added for the same event during the call
// still runs in this one.
void UiButton::Fire(UiButtonEvent event)
{
    // By index: a listener may add listeners to this button.
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
    {
        if (m_listeners[i].event != event)
        {
            continue;
        }
        if (m_listeners[i].callback)
        {
            // Called through a copy, because a callback that adds listeners can make the vector
            // reallocate and move the stored function while it runs.
            std::function<void()> call = m_listeners[i].callback;
            call();
        }
        else if (Behaviour* target = m_listeners[i].target.Get())
        {
            target->CallOperation(m_listeners[i].operation);
        }
    }
}

void UiButton::Press()
{
    if (!interactable || !isActiveAndEnabled())
    {
        return;
    }
    Fire(UiButtonEvent::Click);
}

void UiButton::OnEnable()
{
    // Starts from zero, so a hold or hover cut short by disabling cannot leave the button looking
    // pressed.
    m_pressCount = 0;
    m_hoverCount = 0;
    ApplyLook();
}

void UiButton::OnDisable()
{
    m_pressCount = 0;
    m_hoverCount = 0;
    ApplyLook();
}

void UiButton::OnPointerDown(const PointerEvent& e)
{
    (void)e;
    if (!interactable)
    {
        return;
    }
    m_pressCount += 1;
    ApplyLook();
    Fire(UiButtonEvent::PointerDown);
}

void UiButton::OnPointerUp(const PointerEvent& e)
{
    (void)e;
    // An up can arrive without a counted down, for example when the press began while the button
    // was not interactable; the count must not go below zero.
    if (m_pressCount > 0)
    {
        m_pressCount -= 1;
    }
    ApplyLook();
    if (!interactable)
    {
        return;
    }
    Fire(UiButtonEvent::PointerUp);
}

void UiButton::OnPointerEnter(const PointerEvent& e)
{
    (void)e;
    // Counted even when not interactable, so the pressed look works if the button becomes
    // interactable under a resting pointer.
    m_hoverCount += 1;
    ApplyLook();
    if (!interactable)
    {
        return;
    }
    Fire(UiButtonEvent::PointerEnter);
}

void UiButton::OnPointerExit(const PointerEvent& e)
{
    (void)e;
    if (m_hoverCount > 0)
    {
        m_hoverCount -= 1;
    }
    ApplyLook();
    if (!interactable)
    {
        return;
    }
    Fire(UiButtonEvent::PointerExit);
}

void UiButton::OnPointerClick(const PointerEvent& e)
{
    (void)e;
    Press();
}

// Caches what it finds in targetImage, so the search runs again only when that handle yields
// nothing.
UiImage* UiButton::image()
{
    if (UiImage* i = targetImage.Get())
    {
        return i;
    }
    if (gameObject() == nullptr)
    {
        return nullptr;
    }
    if (UiImage* own = gameObject()->GetComponent<UiImage>())
    {
        targetImage = Handle<UiImage>(own);
        return own;
    }
    if (UiImage* child = gameObject()->GetComponentInChildren<UiImage>(true))
    {
        targetImage = Handle<UiImage>(child);
        return child;
    }
    return nullptr;
}

// Disabled wins over pressed. Pressed needs both counts above zero, so sliding off while holding
// brings back the normal look.
void UiButton::ApplyLook()
{
    UiImage* img = image();
    if (img == nullptr)
    {
        return;
    }
    if (!interactable)
    {
        img->SetStateLook(nullptr, disabledColor);
        return;
    }
    if (isPressed())
    {
        img->SetStateLook(pressedSprite, pressedColor);
        return;
    }
    img->SetStateLook(nullptr, normalColor);
}

} // namespace pf
