#pragma once

#include "enemies/BlinkCue.h"
#include "enemies/IEnemyBasic.h"

namespace pf
{
class Animator;
class GameObject;
class Registry;
class Template;
} // namespace pf

namespace game
{

// Stage 7's boss, the fortress gate: while the soldier is in its yard it opens every 7 s, blinks, and
// lets out one to three soldiers; it switches its two guns on and blows them up with itself when it falls.
class BossState7Controll : public IEnemyBasic
{
public:
    static constexpr float kRange = 18.0f;     // the gate works while the soldier is this near (in x)
    static constexpr float kPeriod = 7.0f;     // seconds of nearness between two openings
    static constexpr float kShutAfter = 3.0f;  // the gate shuts again this long after opening
    static constexpr float kReleaseGap = 0.5f; // seconds between two released soldiers
    static constexpr pf::Vec2 kReleaseAt = {-0.5f, -1.0f}; // where they appear, from the body

    pf::GameObject* Gun1 = nullptr;
    pf::GameObject* Gun2 = nullptr;
    const pf::Template* EnemyTemplate = nullptr;
    pf::Animator* CuaMap7 = nullptr;
    float CountTimeAttack = 0.0f;

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.6f};

    static void Register(pf::Registry& registry);

private:
    pf::Routine CreatEnemy();
    void PlayGate(const char* state);
    BlinkCue _cue;                // from the opening to the first soldier
    bool _killedByBullet = false; // the touch that brought it down was a bullet's: a kill's reward
};

} // namespace game
