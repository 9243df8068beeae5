/*
 * Computes the texture offset from the clock on each tick instead of adding up steps, so rounding
 * errors do not accumulate.
 */
#include "stages/stage3/ScollBgWater.h"

#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace game
{

void ScollBgWater::OnTick()
{
    if (material == nullptr)
    {
        return;
    }
    const double t = time().time * static_cast<double>(scrollSpeed);
    // Keeps only the fraction: at speed 0.5 and time 5, t is 2.5 and the offset 0.5.
    material->material.textureOffset = {1.0f, static_cast<float>(t - std::floor(t))};
}

void ScollBgWater::Register(pf::Registry& registry)
{
    registry.Class<ScollBgWater>("ScollBgWater")
        .Field("scrollSpeed", &ScollBgWater::scrollSpeed)
        .Field("material", &ScollBgWater::material);
}

} // namespace game
