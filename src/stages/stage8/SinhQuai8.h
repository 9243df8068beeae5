#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
class Template;
} // namespace pf

namespace game
{

// A nest in the hive of stage 8: while the soldier is near it heaves every 4 s and its "Attack"
// animation lets a crawler out.
class SinhQuai8 : public IEnemyBasic
{
public:
    static constexpr float kRange = 8.0f;     // works while the soldier is this near (in x)
    static constexpr float kPeriod = 4.0f;    // seconds of nearness between two crawlers
    static constexpr float kRestAfter = 1.0f; // back to "Idle" this long after an attack

    const pf::Template* Enemyboss8 = nullptr;

    SinhQuai8();
    void OnStart() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // Called by the "Attack" animation: one crawler out of the nest.
    void CreatQuai();

    float clock() const { return CountTimeAttack; }

    static void Register(pf::Registry& registry);

private:
    float CountTimeAttack = 0.0f; // kept between activations
    float* RunClock() override { return &CountTimeAttack; }
};

} // namespace game
