#pragma once

#include "enemies/BlinkCue.h"
#include "enemies/IEnemyBasic.h"

namespace pf
{
class GameObject;
class Registry;
} // namespace pf

namespace game
{

// The hive's core at the end of stage 8, the last boss: while the soldier is in its hall it blinks and
// spits a fan of three spores at him every 4 s (its nests send the crawlers), and when it falls it tears
// its heart out with a cluster of four explosions.
class BossState8Controller : public IEnemyBasic
{
public:
    static constexpr float kRange = 20.0f;   // spits while the soldier is this near (in x)
    static constexpr float kPeriod = 4.0f;   // seconds between two fans, the cue's included
    static constexpr float kFanStep = 14.0f; // degrees between the spores of a fan

    pf::GameObject* TimObj = nullptr; // the heart, removed with the core

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.2f};

    static void Register(pf::Registry& registry);

private:
    void Spit();
    BlinkCue _cue;
    float _clock = 0.0f;
    bool _killedByBullet = false; // the touch that brought it down was a bullet's: a kill's reward
};

} // namespace game
