#pragma once

#include <cstdint>

namespace pf
{
class SpriteRenderer;
}

namespace game
{

// A boss's warning before one of its attacks: the part that is about to strike blinks white for the
// lead time, and the attack goes on the frame the lead is over.
class BlinkCue
{
public:
    static constexpr float kLead = 0.5f;   // seconds between the first blink and the attack
    static constexpr int kBlinkFrames = 4; // frames lit, then as many dark

    // Begins the warning on a part (nothing blinks without one; the clock runs all the same).
    void Start(pf::SpriteRenderer* part, std::uint64_t frame, float lead = kLead);
    // Once a frame while it runs: keeps the blink going; true on the one frame the attack is due.
    bool Tick(std::uint64_t frame);
    void Stop() { m_due = 0; }
    bool running() const { return m_due != 0; }

private:
    pf::SpriteRenderer* m_part = nullptr;
    std::uint64_t m_start = 0;
    std::uint64_t m_due = 0; // the frame the attack goes; 0 while none is announced
};

} // namespace game
