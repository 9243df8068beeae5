#pragma once

#include <cstdint>

namespace pf
{

// The game's clocks, advanced once per fixed step.
struct Time
{
    static constexpr float kFixedStep = 1.0f / 60.0f;

    float timeScale = 1.0f;
    float deltaTime = 0.0f;         // scaled step of the current frame
    float unscaledDeltaTime = 0.0f; // always the fixed step
    double time = 0.0;              // scaled seconds since start
    double unscaledTime = 0.0;
    std::uint64_t frameCount = 0; // frames stepped so far, the current one included

    void Advance()
    {
        unscaledDeltaTime = kFixedStep;
        deltaTime = kFixedStep * timeScale;
        time += static_cast<double>(deltaTime);
        unscaledTime += static_cast<double>(kFixedStep);
        frameCount += 1;
    }
};

} // namespace pf
