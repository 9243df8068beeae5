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

// A base room's core in the far wall: it takes the player's shots (a low one only while he crouches),
// and at its death blows its gate pieces one by one, clears the room and starts the run to the next.
class NenCua : public IEnemyBasic
{
public:
    bool cuathap = false;                // a low core: hit only while the player crouches
    std::vector<pf::GameObject*> CuaMap; // the gate pieces, in the order they blow up
    int status_map = 0;                  // this room's number

    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    bool dead() const { return checkdie; }

    static void Register(pf::Registry& registry);

    static constexpr float kGateInterval = 0.05f;
    static constexpr float kClearedPause = 1.0f;

private:
    pf::Routine XuLyBoss();

    bool checkdie = false;
};

} // namespace game
