/*
 * Makes the drawn picture tremble by writing a small camera offset on each unpaused tick until a
 * deadline counted in frames. The static entry point pushes back the deadline of the live
 * instance, the tick walks a fixed table of offsets until it passes, and both running out and
 * being disabled put the offset back to zero.
 */
#include "game/ScreenShake.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <iterator>

namespace game
{

namespace
{

constexpr float kPixel = 1.0f / 27.0f; // one canvas pixel, in world units
// Each offset is held for two frames, so the eight steps repeat after 16 frames.
constexpr int kFramesPerStep = 2;

// The offsets the picture walks through, in canvas pixels: never more than two from where it belongs.
constexpr pf::Vec2 kSteps[] = {{1, 0}, {-1, 1}, {2, -1}, {0, 1}, {-2, 0}, {1, -1}, {-1, 0}, {0, -1}};

} // namespace

ScreenShake* ScreenShake::Instance = nullptr;

void ScreenShake::OnCreate()
{
    Instance = this;
}

void ScreenShake::OnDestroy()
{
    // A newer instance may already have taken the slot; it must stay registered.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void ScreenShake::OnDisable()
{
    m_untilFrame = 0;
    if (pf::Camera* camera = Camera())
    {
        camera->drawOffset = {};
    }
}

pf::Camera* ScreenShake::Camera() const
{
    return gameObject()->GetComponent<pf::Camera>();
}

void ScreenShake::Start(float seconds)
{
    ScreenShake* shake = Instance;
    if (shake == nullptr || seconds <= 0.0f)
    {
        return;
    }
    const std::uint64_t now = shake->time().frameCount;
    // Adding 0.5 before the cast rounds to the nearest frame; less than half a step adds no
    // frames.
    const std::uint64_t until = now + static_cast<std::uint64_t>(seconds / pf::Time::kFixedStep + 0.5f);
    if (until > shake->m_untilFrame)
    {
        shake->m_untilFrame = until;
    }
}

bool ScreenShake::shaking() const
{
    return time().frameCount < m_untilFrame;
}

void ScreenShake::OnTick()
{
    pf::Camera* camera = Camera();
    if (camera == nullptr)
    {
        return;
    }
    // Paused, the picture holds still where it was.
    if (time().timeScale == 0.0f)
    {
        return;
    }
    if (!shaking())
    {
        camera->drawOffset = {};
        return;
    }
    const std::uint64_t step = (time().frameCount / kFramesPerStep) % std::size(kSteps);
    camera->drawOffset = kSteps[step] * kPixel;
}

void ScreenShake::Register(pf::Registry& registry)
{
    registry.Class<ScreenShake>("ScreenShake");
}

} // namespace game
