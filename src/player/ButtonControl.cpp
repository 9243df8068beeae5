/*
 * The enter, down, exit and up handlers first switch the look and then invoke their event, so
 * listeners run with the new look in place; a click only invokes its event. OnStart captures the
 * child image and both scales that ShowPressed and ShowNormal switch between, so it has to run
 * before the first pointer event. Register lets content data fill the listeners, sprites, colours
 * and the scale switch.
 */
#include "player/ButtonControl.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiImage.h"

namespace game
{

void ButtonControl::OnStart()
{
    // The picture is optional: without the child or its image _render stays null, and the button
    // still scales and raises its events.
    pf::Transform* child = transform().Find("Animation");
    _render = child != nullptr ? child->gameObject()->GetComponent<pf::UiImage>() : nullptr;
    if (_render != nullptr)
    {
        _render->sprite = NormalSprite;
        _render->color = NormalColor;
    }
    // The scale found at start counts as the normal one: 2.0 gives a pressed scale of 1.8.
    _normalScale = transform().localScale();
    _pressScale = _normalScale * 0.9f;
}

// Sets stored values instead of multiplying, so an enter followed by a down does not shrink the
// button twice.
void ButtonControl::ShowPressed()
{
    if (ScaleWhenPress)
    {
        transform().SetLocalScale(_pressScale);
    }
    if (_render != nullptr)
    {
        _render->sprite = PressSprite;
        _render->color = PressColor;
    }
}

void ButtonControl::ShowNormal()
{
    if (ScaleWhenPress)
    {
        transform().SetLocalScale(_normalScale);
    }
    if (_render != nullptr)
    {
        _render->sprite = NormalSprite;
        _render->color = NormalColor;
    }
}

void ButtonControl::OnPointerEnter(const pf::PointerEvent& e)
{
    (void)e;
    ShowPressed();
    OnEnterEvent.Invoke();
}

void ButtonControl::OnPointerDown(const pf::PointerEvent& e)
{
    (void)e;
    ShowPressed();
    OnPointerDownEvent.Invoke();
}

void ButtonControl::OnPointerExit(const pf::PointerEvent& e)
{
    (void)e;
    ShowNormal();
    OnExitEvent.Invoke();
}

void ButtonControl::OnPointerUp(const pf::PointerEvent& e)
{
    (void)e;
    ShowNormal();
    OnPointerUpEvent.Invoke();
}

void ButtonControl::OnPointerClick(const pf::PointerEvent& e)
{
    (void)e;
    OnClickEvent.Invoke();
}

void ButtonControl::Register(pf::Registry& registry)
{
    // Makes the setter for one event member. It replaces the whole listeners list and leaves
    // callbacks added in code alone.
    auto event = [](ControlEvent ButtonControl::*member)
    {
        return [member](ButtonControl& b, const std::vector<pf::OperationRef>& refs)
        { (b.*member).listeners = refs; };
    };
    registry.Class<ButtonControl>("ButtonControl")
        .Property<std::vector<pf::OperationRef>>("OnEnterEvent", event(&ButtonControl::OnEnterEvent))
        .Property<std::vector<pf::OperationRef>>("OnExitEvent", event(&ButtonControl::OnExitEvent))
        .Property<std::vector<pf::OperationRef>>("OnClickEvent", event(&ButtonControl::OnClickEvent))
        .Property<std::vector<pf::OperationRef>>("OnPointerUpEvent", event(&ButtonControl::OnPointerUpEvent))
        .Property<std::vector<pf::OperationRef>>("OnPointerDownEvent",
                                                 event(&ButtonControl::OnPointerDownEvent))
        .Field("NormalSprite", &ButtonControl::NormalSprite)
        .Field("PressSprite", &ButtonControl::PressSprite)
        .Field("NormalColor", &ButtonControl::NormalColor)
        .Field("PressColor", &ButtonControl::PressColor)
        .Field("ScaleWhenPress", &ButtonControl::ScaleWhenPress);
}

} // namespace game
