#pragma once

#include "platform/input/InputRecording.h"

#include <cstdint>
#include <vector>

namespace pf
{

// The raw input of the game since a mark (the keys before the bindings, touches, the gamepad), kept in
// memory so that the game can save a stretch of play as a recording. The app feeds it when it runs the
// game; it holds at most kCapacity events and stops (overflowed) rather than grow during play.
class InputTape
{
public:
    static constexpr std::size_t kCapacity = 1 << 15;

    InputTape() = default;
    // Makes the tape take events (the app does, once); until then it stays empty.
    void Enable();
    bool enabled() const { return m_enabled; }
    // Forgets what it holds: it keeps what comes after this frame.
    void Mark(std::uint64_t frame);
    std::uint64_t markFrame() const { return m_mark; }
    void Add(std::uint64_t frame, const InputEvent& event);
    const std::vector<RecordedEvent>& events() const { return m_events; }
    // More came since the mark than it can hold: the stretch is incomplete.
    bool overflowed() const { return m_overflowed; }

private:
    bool m_enabled = false;
    bool m_overflowed = false;
    std::uint64_t m_mark = 0;
    std::vector<RecordedEvent> m_events;
};

} // namespace pf
