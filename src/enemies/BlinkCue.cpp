/*
 * Start turns the lead time into a due frame, and Tick measures both the blink and the attack
 * against the caller's frame counter.
 */
#include "enemies/BlinkCue.h"

#include "platform/render/SpriteRenderer.h"

namespace game
{

void BlinkCue::Start(pf::SpriteRenderer* part, std::uint64_t frame, float lead)
{
    m_part = part;
    m_start = frame;
    // Counted at 60 frames a second and rounded to the nearest: 0.5 seconds gives 30 frames.
    m_due = frame + static_cast<std::uint64_t>(lead * 60.0f + 0.5f);
}

bool BlinkCue::Tick(std::uint64_t frame)
{
    if (m_due == 0)
    {
        return false;
    }
    if (frame >= m_due)
    {
        // Cleared so that the next Tick returns false and the attack goes only once.
        m_due = 0;
        return true;
    }
    const bool lit = ((frame - m_start) / kBlinkFrames) % 2 == 0;
    if (lit && m_part != nullptr)
    {
        m_part->flashUntil = frame + 1;
    }
    return false;
}

} // namespace game
