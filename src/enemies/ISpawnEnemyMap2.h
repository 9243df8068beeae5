#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
class Template;
} // namespace pf

namespace game
{

// Sends random groups of soldiers from its own position every 3 s until it has sent 30.
class ISpawnEnemyMap2 : public pf::Behaviour
{
public:
    static constexpr float kWavePeriod = 3.0f;
    static constexpr int kLimit = 30;

    const pf::Template* EnemyTemplate = nullptr;
    const pf::Template* EnemyTemplate2 = nullptr;

    void OnEnable() override;
    void OnTick() override;

    int sent() const { return _countEnemy; }
    float timer() const { return _countTime; }

    static void Register(pf::Registry& registry);

private:
    pf::Routine CreateEnemy1();
    pf::Routine CreateEnemy2();
    void Spawn(const pf::Template* source);

    float _countTime = 0.0f;
    int _countEnemy = 0;
};

} // namespace game
