#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class GameObject;
class Registry;
class Template;
} // namespace pf

namespace game
{

// Stage 2's boss, the armoured reactor that drops into the boss room once its lights are out: in turn it
// glows and fires a shell at the soldier below it (ducking dodges it), then lets a bomb fall on him from
// the ceiling (only a step aside does); its death starts the stage's outro.
class BossMap2Control : public IEnemyBasic
{
public:
    pf::GameObject* Cue = nullptr;      // the glow that warns of its shell
    const pf::Template* Bomb = nullptr; // what it lets fall on the soldier

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;

    void BanDan();

    static void Register(pf::Registry& registry);

    static constexpr float kFirstAttack = 1.0f; // from its arrival to the first warning
    static constexpr float kBombAfter = 0.8f;   // from its shell to the bomb
    static constexpr float kFirePeriod = 2.6f;  // from one warning to the next
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.0f};

private:
    pf::Routine Attacks();
};

} // namespace game
