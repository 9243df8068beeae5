#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Ui.h"
#include "player/ControlEvent.h"

#include <cstdint>

namespace pf
{
class Canvas;
class RectTransform;
class Registry;
} // namespace pf

namespace game
{

enum class JoytickMode : std::int32_t
{
    Static = 0,
    Dynamic1 = 1,
    Dynamic2 = 2,
    Dynamic3 = 3,
};

// The on-screen joystick: a finger on its touch area, or the arrow keys when no finger is down, gives a
// direction (Delta, GetAngle) and raises start-of-move, move and end-of-move events.
class JoytickControl : public pf::Behaviour, public pf::PointerHandler
{
public:
    ControlEvent OnStartMove;
    ControlEvent OnMove;
    ControlEvent OnEndMove;
    pf::Canvas* MyCanvas = nullptr;
    pf::RectTransform* Joytick = nullptr; // the base (ring)
    pf::RectTransform* Thumb = nullptr;   // the knob
    float Radius = 0.0f;
    bool IsCustumnRadius = false;
    game::JoytickMode JoytickMode = game::JoytickMode::Static;
    pf::Vec2 Delta;

    // Degrees counter-clockwise from +x, in [-180, 180]; 0 when Delta is zero.
    float GetAngle() const;

    void OnStart() override;
    void OnEnable() override;
    void OnTick() override;
    void OnPointerDown(const pf::PointerEvent& e) override;
    void OnDrag(const pf::PointerEvent& e) override;
    void OnPointerUp(const pf::PointerEvent& e) override;

    // The base's rest position and the radius again, after the on-screen controls were resized or moved.
    void Relayout();

    bool dragging() const { return _onDrag; }
    pf::Vec2 defaultPosition() const { return _defaultPosition; }

    static void Register(pf::Registry& registry);

private:
    void GetPosition();
    bool CheckPoint(pf::Vec2 screenPosition, pf::Vec2& canvasPoint);
    void StaticMode();
    void PullBase();
    void UpdateDelta();

    pf::Vec2 _defaultPosition;
    bool _onDrag = false;
    pf::Vec2 _tempPosition;
    pf::RectTransform* _touchArea = nullptr; // the joystick's own rectangle, found at the first touch
};

} // namespace game
