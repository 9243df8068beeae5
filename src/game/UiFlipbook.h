#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <vector>

namespace pf
{
class Registry;
class RectTransform;
class UiImage;
struct Sprite;
} // namespace pf

namespace game
{

// A moving part of a menu's picture (the home screen's flag, beacon and clouds): its image plays
// its frames in a loop, and it may drift sideways, coming back in from the left once past `Wrap`.
class UiFlipbook : public pf::Behaviour
{
public:
    std::vector<const pf::Sprite*> Frames;
    float Fps = 4.0f;
    float Drift = 0.0f;  // canvas pixels a second, to the right
    float Wrap = 0.0f;   // canvas pixels the drift runs before it starts over
    float Offset = 0.0f; // canvas pixels of the run already behind it at the start

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    pf::Handle<pf::UiImage> m_image;
    pf::Handle<pf::RectTransform> m_rect;
    pf::Vec2 m_home;
    double m_time = 0.0;
};

} // namespace game
