#pragma once

#include "enemies/IEnemyBasic.h"

#include <string>

namespace pf
{
class Registry;
}

namespace game
{

// A ceiling gun of stage 2's boss room: every 3 seconds its hatch opens with a glint and, a moment
// later, drops three bombs, one straight down and one to either side.
class Gun_BossMap2 : public IEnemyBasic
{
public:
    std::string GunBossClose;      // the closed look
    std::string GunBossOpen;       // the open, firing look
    pf::GameObject* Cue = nullptr; // the glint that warns of its bombs

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override {}
    void OnTick() override {}
    void OnTriggerEnter(pf::Collider& other) override;

    void BanDan();

    static void Register(pf::Registry& registry);

    static constexpr float kFirstVolley = 4.0f;
    static constexpr float kPeriod = 3.0f;
    static constexpr float kOpenTime = 1.8f;

private:
    pf::Routine Volley();
    void Look(const std::string& state);
};

} // namespace game
