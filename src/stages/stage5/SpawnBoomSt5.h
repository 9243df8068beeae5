#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
}

namespace game
{

// A bomb thrower dug into the snow: while the soldier is within 5 units it lobs a bomb up and to the
// right every TimeSpawn seconds. It cannot be shot.
class SpawnBoomSt5 : public pf::Behaviour
{
public:
    static constexpr float kRange = 5.0f;

    float _time = 0.0f;     // seconds toward the next bomb
    float TimeSpawn = 2.0f; // must be above 0

    void OnTick() override;
    void SinhBoom();

    static void Register(pf::Registry& registry);
};

} // namespace game
