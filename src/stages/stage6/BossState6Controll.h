#pragma once

#include "enemies/BlinkCue.h"
#include "enemies/IEnemyBasic.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
class Template;
} // namespace pf

namespace game
{

// Stage 6's boss: a walker of the energy zone that wakes when it comes into view, runs
// across its arena 5 seconds each way, halfway stops to fire a burst of three aimed shots, turns at each end
// and throws two energy balls in its new facing, each attack after a blink; its death flattens the gate.
class BossState6Controll : public IEnemyBasic
{
public:
    enum class Status
    {
        Run = 0,
        Idle = 1,
        Attk = 2,
    };

    static constexpr float kWakeDistance = 7.0f; // or once it is in view, or he in its arena
    static constexpr int kBurst = 3;             // aimed shots halfway along a run
    static constexpr float kBurstGap = 0.2f;     // seconds between them
    static constexpr pf::Vec2 kMuzzle = {0.0f, 1.6f};
    static constexpr float kRunTime = 5.0f;
    static constexpr float kThrowGap = 0.3f;
    static constexpr float kThrowSpeed = 5.0f;
    static constexpr float kGateFlattenTime = 0.3f;
    static constexpr pf::Vec2 kIdlePosition = {90.97f, -1.61f};

    const pf::Template* DanBoss6 = nullptr;
    float speed = 0.0f; // running speed, units per second

    BossState6Controll();
    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.6f};

    // Called by the "Attack" animation: one ball thrown ahead of the boss.
    void EventNemdan();

    Status status() const { return Sts; }
    // Its lane: from where it waits to a run's length to the left, widened by its body and the soldier's.
    bool SweepsGround(float x) const override;
    static constexpr float kLaneMargin = 2.0f;
    pf::Vec2 facingScale() const { return localScale; }

    static void Register(pf::Registry& registry);

private:
    pf::Routine BossRun();
    pf::Routine NemDan();
    void Die();

    BlinkCue _cue;
    bool check = false;
    pf::Vec2 localScale = {1.0f, 1.0f}; // x > 0: faces and runs left; x < 0: right
    pf::Vec2 vitri;
    Status Sts = Status::Idle;
};

} // namespace game
