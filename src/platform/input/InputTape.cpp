/*
 * Keeps the input events after a marked frame in memory, within storage reserved once by Enable.
 */
#include "platform/input/InputTape.h"

namespace pf
{

void InputTape::Enable()
{
    if (m_enabled)
    {
        return;
    }
    m_enabled = true;
    m_events.reserve(kCapacity);
}

void InputTape::Mark(std::uint64_t frame)
{
    m_mark = frame;
    m_events.clear();
    m_overflowed = false;
}

void InputTape::Add(std::uint64_t frame, const InputEvent& event)
{
    // The mark is exclusive: after Mark(100), frame 100 is dropped and 101 kept.
    if (!m_enabled || frame <= m_mark || event.kind == InputEvent::Kind::Pressed)
    {
        return;
    }
    if (m_events.size() >= kCapacity)
    {
        m_overflowed = true;
        return;
    }
    m_events.push_back({frame, event});
}

} // namespace pf
