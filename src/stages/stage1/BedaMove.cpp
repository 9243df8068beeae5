#include "stages/stage1/BedaMove.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace game
{

void BedaMove::OnEnable()
{
    // The start is where the stage placed it; a stage restart sends it back there.
    if (!m_placed)
    {
        m_start = transform().localPosition();
        m_placed = true;
    }
    m_time = 0.0f;
    transform().SetLocalPosition(m_start);
}

void BedaMove::OnTick()
{
    if (duration <= 0.0f)
    {
        return;
    }
    m_time += time().deltaTime;
    float phase = std::fmod(m_time / duration, 2.0f);
    float u = phase < 1.0f ? phase : 2.0f - phase;
    u = u * u * (3.0f - 2.0f * u); // eases in and out at both ends
    transform().SetLocalPosition(m_start + distance * u);
}

void BedaMove::Register(pf::Registry& registry)
{
    registry.Class<BedaMove>("BedaMove")
        .Field("distance", &BedaMove::distance)
        .Field("duration", &BedaMove::duration);
}

} // namespace game
