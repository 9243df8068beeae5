#pragma once

#include "enemies/BlinkCue.h"
#include "enemies/IEnemyBasic.h"
#include "platform/core/Routine.h"

namespace pf
{
class Registry;
}

namespace game
{

// The stage-5 boss in the fortress wall: it opens for 9 s, shuts for 3 and reopens at the other of its
// two hatches, sending a volley of five hooked shells every time it opens and, while open, an aimed shot
// every 1.5 s, each after a blink; its death blows up the gate.
class Boss_St5 : public IEnemyBasic
{
public:
    static constexpr float kShown = 9.0f;
    static constexpr float kHidden = 3.0f;
    static constexpr float kStep = 2.5f; // between the two hatches
    static constexpr int kVolley = 5;
    static constexpr float kShellInterval = 0.8f;
    static constexpr float kShellTime = 10.0f; // the whole hooked path
    static constexpr float kAimPeriod = 1.5f;  // between two aimed shots, the cue's included

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.2f};

    // The side of the next move: false to the right, true to the left. Kept from one life to the next.
    bool NextMoveLeft() const { return check; }

    static void Register(pf::Registry& registry);

private:
    pf::Routine Boss();
    pf::Routine AttackBoss();
    pf::Routine Aim();
    void Die();

    BlinkCue _cue;
    bool check = false;
};

} // namespace game
