#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pf
{
class Registry;
}

namespace game
{

// The end of a base stage after its boss: the soldier walks left out of the room, takes hold of the
// rope ladder (ThanhDung) and is lifted away; then the stage is won.
class HoatCanhMap2 : public pf::Behaviour
{
public:
    pf::GameObject* ThanhDung = nullptr; // shown when the walk ends

    void OnEnable() override;
    void OnTick() override;

    // A base stage's boss has fallen: the soldier and the stick go, the outro comes in where he stood,
    // and the boss goes back to its pool.
    static void Begin(pf::GameObject& boss);

    static void Register(pf::Registry& registry);

    static constexpr float kWalkEndX = -3.57f;
    static constexpr float kRise = 10.0f;
    static constexpr float kRiseTime = 4.0f;

private:
    bool check = false;
};

} // namespace game
