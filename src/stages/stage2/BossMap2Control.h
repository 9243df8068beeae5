#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// Stage 2's boss, the armoured reactor that drops into the boss room once its lights are out: every
// 2 seconds it fires a shell at a player below it, and its death starts the stage's outro.
class BossMap2Control : public IEnemyBasic
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;

    void BanDan();

    static void Register(pf::Registry& registry);

    static constexpr float kFirePeriod = 2.0f;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.0f};
};

} // namespace game
