#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"
#include "player/ControlEvent.h"

namespace pf
{
class Registry;
class UiImage;
} // namespace pf

namespace game
{

// An on-screen press button (jump, fire, pause): it shows its pressed picture and tint while a finger is
// on it, optionally shrinks, and raises events for pointer enter, exit, click, up and down.
class ButtonControl : public pf::Behaviour, public pf::PointerHandler
{
public:
    ControlEvent OnEnterEvent;
    ControlEvent OnExitEvent;
    ControlEvent OnClickEvent;
    ControlEvent OnPointerUpEvent;
    ControlEvent OnPointerDownEvent;
    const pf::Sprite* NormalSprite = nullptr;
    const pf::Sprite* PressSprite = nullptr;
    pf::Color NormalColor = pf::Color::White();
    pf::Color PressColor = pf::Color::White();
    bool ScaleWhenPress = false;

    void OnStart() override;
    void OnPointerEnter(const pf::PointerEvent& e) override;
    void OnPointerExit(const pf::PointerEvent& e) override;
    void OnPointerClick(const pf::PointerEvent& e) override;
    void OnPointerUp(const pf::PointerEvent& e) override;
    void OnPointerDown(const pf::PointerEvent& e) override;

    // The picture showing the look (the child named "Animation").
    pf::UiImage* render() const { return _render; }

    static void Register(pf::Registry& registry);

private:
    void ShowPressed();
    void ShowNormal();

    pf::Vec2 _normalScale = {1.0f, 1.0f};
    pf::Vec2 _pressScale = {0.9f, 0.9f};
    pf::UiImage* _render = nullptr;
};

} // namespace game
