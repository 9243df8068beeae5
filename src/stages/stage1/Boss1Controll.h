#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace pf
{
class Registry;
}

namespace game
{

// The core of stage 1's boss wall: takes the player's hits (the only enemy that
// also takes "danB"), and every few seconds glows and fires a shot low along the
// floor, which only a jump clears; once out of hit points it blows up the wall's
// guns and parts one after another and opens the way out.
class Boss1Controll : public IEnemyBasic
{
public:
    pf::GameObject* Boss_Gun1 = nullptr;
    pf::GameObject* Boss_Gun2 = nullptr;
    pf::GameObject* BOSS_BG = nullptr;    // drawn behind the fight, in front once the wall has fallen
    std::vector<pf::GameObject*> Boss_1;  // the wall's parts, in the order they are destroyed
    pf::GameObject* EndMap = nullptr;     // shown while the wall stands
    pf::GameObject* Cue = nullptr;        // the glow that warns of the low shot
    pf::Vec2 LowMuzzle = {-0.7f, -0.45f}; // where the low shot leaves, from the core
    float LowShotPeriod = 3.0f;           // seconds from one warning to the next

    static constexpr float kFirstLowShot = 2.0f; // from the wall coming into view to the first warning

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;

    static void Register(pf::Registry& registry);

private:
    pf::Routine XuLyBoss();
    void SetBackgroundOrder(int order);

    bool _falling = false;  // the destruction has started
    float _lowClock = 0.0f; // seconds in view toward the next low shot (a run begun anew restarts it)
};

} // namespace game
