#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A gun of stage 1's boss wall: once a second it restarts its firing animation,
// a glint at its muzzle, and `time` seconds into it lobs a bullet up and to the left.
class Boss_Gun1 : public IEnemyBasic
{
public:
    float time = 0.5f;             // seconds from the start of the firing animation to the shot
    pf::Vec2 _post;                // muzzle, from the gun's position
    pf::GameObject* Cue = nullptr; // the glint that warns of its shot
    // The ranges the shell's launch velocity is drawn from (least, most): how far across the arena it lands.
    pf::Vec2 speedX = {-3.5f, -2.0f};
    pf::Vec2 speedY = {2.0f, 3.0f};

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // The repeating call: starts one more firing sequence.
    void Attack();

    static void Register(pf::Registry& registry);

private:
    pf::Routine BanDan();
};

} // namespace game
