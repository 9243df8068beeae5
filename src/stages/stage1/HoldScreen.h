#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace pf
{
class Registry;
class Template;
} // namespace pf

namespace game
{

// A hold point of the jungle: the soldier running into it stops the screen and a wave of Wave running
// soldiers comes in from the right, one every Interval seconds; once the whole wave is down (or MaxTime
// seconds have passed, so no one is kept there for good) the screen scrolls on and the marker is spent.
class HoldScreen : public pf::Behaviour
{
public:
    const pf::Template* EnemyTemplate = nullptr; // the wave's soldier
    int Wave = 6;
    float Interval = 1.5f;
    float SpawnY = -1.5f; // the height the wave drops in at
    float MaxTime = 40.0f;

    void OnEnable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTick() override;

    bool holding() const { return active; }

    static void Register(pf::Registry& registry);

private:
    void Release();

    bool active = false;
    float elapsed = 0.0f;
    std::vector<pf::GameObject*> wave; // the soldiers sent in so far
};

} // namespace game
