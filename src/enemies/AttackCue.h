#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class GameObject;
class Registry;
class SpriteRenderer;
} // namespace pf

namespace game
{

// The warning a boss gives before one of its attacks: a glint that blinks where the attack will come
// from (a muzzle, the core, the spot a bomb will fall on) for Lead seconds, then goes out as it strikes.
class AttackCue : public pf::Behaviour
{
public:
    float Lead = 0.5f;      // seconds from the first blink to the attack
    int BlinkFrames = 4;    // frames shown, then as many hidden
    bool StayShown = false; // shown once the warning is over (a bomb that blinks, then falls)

    void OnEnable() override;
    void OnTick() override;

    // Starts the warning; the attack follows Lead seconds later.
    void Show();
    // Stops it early (the boss fell or the attack was called off).
    void Hide();
    bool showing() const { return m_left > 0.0f; }
    // Seconds since Show, while it is showing.
    float shownFor() const { return showing() ? Lead - m_left : 0.0f; }

    // The cue on an object, nullptr when there is none.
    static AttackCue* On(pf::GameObject* object);
    // Lead of a cue, 0 for none: how long an attack waits after Show.
    static float LeadOf(const AttackCue* cue) { return cue != nullptr ? cue->Lead : 0.0f; }

    static void Register(pf::Registry& registry);

private:
    void SetShown(bool shown);

    float m_left = 0.0f; // seconds of warning left
    int m_frame = 0;
};

} // namespace game
