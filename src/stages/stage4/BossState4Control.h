#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class GameObject;
class Registry;
class Template;
class Transform;
} // namespace pf

namespace game
{

// Stage 4's boss, the twin-barrelled reactor gun: every few seconds its muzzles glow, fire a pair of
// aimed shells (ducking dodges them), and a bomb falls on the soldier from the ceiling (only a step aside
// does); it cannot be hit while its entrance tween runs (DoStart to OnCompleteTween).
class BossState4Control : public IEnemyBasic
{
public:
    pf::Transform* vt1 = nullptr;       // first muzzle
    pf::Transform* vt2 = nullptr;       // second muzzle
    pf::GameObject* Cue = nullptr;      // the glow that warns of its shells
    const pf::Template* Bomb = nullptr; // what it lets fall on the soldier

    BossState4Control();

    void OnTick() override;
    void OnEnable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.0f};

    void DoStart();
    void OnCompleteTween();

    static void Register(pf::Registry& registry);

    static constexpr float kVolleyPeriod = 2.6f; // from one warning to the next
    static constexpr float kSecondShell = 0.3f;
    static constexpr float kBombAfter = 0.8f; // from the second shell to the bomb

private:
    pf::Routine CreateBulet();
    void FireFrom(const pf::Transform* muzzle);
    void SetCollidersEnabled(bool enabled); // every circle collider on the boss's own object

    float CountTime = 0.0f; // toward the next volley; kept across activations
    float* RunClock() override { return &CountTime; }
};

} // namespace game
