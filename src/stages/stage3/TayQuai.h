#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace pf
{
class GameObject;
class Registry;
class SkeletonAnimation;
} // namespace pf

namespace game
{

// An arm of the waterfall's boss: it opens once, then sways, firing an aimed shell every 3 seconds, each
// warned of by a glint at its claw; ten hits it shrugs off, the eleventh blows it away. Bullets that hit
// it fly on.
class TayQuai : public pf::Behaviour
{
public:
    std::string Mo = "open";       // the opening animation
    std::string Luon = "sway";     // the swaying loop
    float x = 0.0f;                // the muzzle's sideways offset
    pf::GameObject* Cue = nullptr; // the glint that warns of its shell

    static constexpr int kHp = 10;
    static constexpr float kPeriod = 3.0f;
    static constexpr float kSwayAfter = 4.0f;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    int hitPoints() const { return hp; }

    static void Register(pf::Registry& registry);

private:
    pf::Routine Ani2();
    void CreateBulet();

    float CountTime = 0.0f; // kept across activations
    pf::SkeletonAnimation* skeleton = nullptr;
    int hp = kHp;
};

} // namespace game
