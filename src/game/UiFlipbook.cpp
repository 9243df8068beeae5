/*
 * Animates one menu image from a single running clock, m_time, which picks both the frame shown
 * and the distance drifted. Position is computed afresh from the home position on each tick, so
 * rounding errors don't build up.
 */
#include "game/UiFlipbook.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <cmath>

namespace game
{

void UiFlipbook::OnEnable()
{
    m_image = gameObject()->GetComponent<pf::UiImage>();
    m_rect = gameObject()->GetComponent<pf::RectTransform>();
    // Home is taken only before the clock has run; a later enable would otherwise adopt a drifted
    // position as the new home.
    if (pf::RectTransform* rect = m_rect.Get(); rect != nullptr && m_time == 0.0)
    {
        m_home = rect->anchoredPosition;
    }
}

void UiFlipbook::OnTick()
{
    // Unscaled time keeps the picture moving whatever the game's time scale is.
    m_time += static_cast<double>(time().unscaledDeltaTime);
    pf::UiImage* image = m_image.Get();
    if (image != nullptr && !Frames.empty() && Fps > 0.0f)
    {
        // With 3 frames at 4 a second, 1.3 s gives 5, and 5 % 3 shows frame 2.
        const auto frame = static_cast<std::size_t>(m_time * static_cast<double>(Fps)) % Frames.size();
        if (Frames[frame] != nullptr)
        {
            image->sprite = Frames[frame];
        }
    }
    pf::RectTransform* rect = m_rect.Get();
    if (rect == nullptr || Drift == 0.0f || Wrap <= 0.0f)
    {
        return;
    }
    // With Offset 30, Drift 10 and Wrap 100, 8 s gives 110, which wraps to 10.
    const double run = std::fmod(static_cast<double>(Offset) + m_time * static_cast<double>(Drift),
                                 static_cast<double>(Wrap));
    rect->anchoredPosition = {m_home.x + static_cast<float>(run), m_home.y};
}

void UiFlipbook::Register(pf::Registry& registry)
{
    registry.Class<UiFlipbook>("UiFlipbook")
        .Field("Frames", &UiFlipbook::Frames)
        .Field("Fps", &UiFlipbook::Fps)
        .Field("Drift", &UiFlipbook::Drift)
        .Field("Wrap", &UiFlipbook::Wrap)
        .Field("Offset", &UiFlipbook::Offset);
}

} // namespace game
