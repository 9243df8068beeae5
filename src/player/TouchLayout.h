#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <array>

namespace pf
{
class Registry;
class RectTransform;
class UiImage;
} // namespace pf

namespace game
{

class ButtonControl;
class JoytickControl;

// Lays out the on-screen controls as the player set them in the options: their size ("touchSize",
// 50 to 150 percent), their opacity ("touchOpacity", 20 to 100 percent) and the side of the joystick
// ("leftHanded" 1: the joystick lower right, jump and fire lower left). Applied each time the controls
// show.
class TouchLayout : public pf::Behaviour
{
public:
    static constexpr const char* kSizeKey = "touchSize";
    static constexpr const char* kOpacityKey = "touchOpacity";
    static constexpr const char* kLeftHandedKey = "leftHanded";

    pf::RectTransform* JoyArea = nullptr;
    pf::RectTransform* Base = nullptr;
    pf::RectTransform* Knob = nullptr;
    JoytickControl* Joystick = nullptr;
    pf::RectTransform* BtnFire = nullptr;
    pf::RectTransform* BtnJump = nullptr;

    void OnEnable() override;
    // Reads the three settings and lays the controls out.
    void Apply();

    static void Register(pf::Registry& registry);

private:
    struct Saved
    {
        pf::RectTransform* rect = nullptr;
        pf::Vec2 anchor;
        pf::Vec2 pivot;
        pf::Vec2 position;
        pf::Vec2 size;
        pf::Vec2 childSize; // the button's picture ("Animation"), if any
        pf::UiImage* image = nullptr;
        pf::Color imageColor;
        ButtonControl* button = nullptr;
        pf::Color normalColor;
        pf::Color pressColor;
    };
    void Capture();
    void Place(Saved& s, float scale, float alpha, bool mirror);

    bool m_captured = false;
    std::array<Saved, 5> m_saved{}; // JoyArea, Base, Knob, BtnFire, BtnJump
};

} // namespace game
