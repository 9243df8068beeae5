#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace pf
{
class Registry;
}

namespace game
{

// A collapsing bridge: its segments blow up one after another, starting half a
// second after the player first steps on it.
class CayCau : public pf::Behaviour
{
public:
    std::vector<pf::GameObject*> Listchild; // the segments, in the order they collapse

    void OnEnable() override;
    void OnTriggerEnter(pf::Collider& other) override;

    bool collapsing() const { return isActive; }

    static void Register(pf::Registry& registry);

private:
    pf::Routine XuLyCau();

    bool isActive = false;
};

} // namespace game
