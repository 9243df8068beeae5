#pragma once

#include "enemies/IEnemyBasic.h"

#include <vector>

namespace pf
{
class CircleCollider;
class Registry;
struct Sprite;
} // namespace pf

namespace game
{

// The water soldier of the waterfall: it waits under the water, surfaces every 5 seconds while the
// player is near and lobs a grenade that bursts into three shells; it can be shot only while up.
class EnemyWater : public IEnemyBasic
{
public:
    std::vector<const pf::Sprite*> Sprites; // 0 submerged, 1 surfaced
    pf::CircleCollider* HitCollider = nullptr;
    float CountTimeAttack = 0.0f; // kept across activations
    float* RunClock() override { return &CountTimeAttack; }

    static constexpr float kRange = 7.0f;
    static constexpr float kPeriod = 5.0f;

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

private:
    pf::Routine Attack();
    void Show(int look);

    pf::SpriteRenderer* _spriteRenderer = nullptr;
};

} // namespace game
