#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class GameObject;
class Registry;
} // namespace pf

namespace game
{

// The hive's core at the end of stage 8, the last boss: it only takes hits, and when it falls it tears
// its heart out with a cluster of four explosions.
class BossState8Controller : public IEnemyBasic
{
public:
    pf::GameObject* TimObj = nullptr; // the heart, removed with the core

    void OnEnable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.2f};

    static void Register(pf::Registry& registry);

private:
    bool _killedByBullet = false; // the touch that brought it down was a bullet's: a kill's reward
};

} // namespace game
