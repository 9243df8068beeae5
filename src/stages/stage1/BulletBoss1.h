#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
}

namespace game
{

// The lobbed bullet of the stage-1 wall guns (and of other bosses): its physics
// body flies it under gravity; it bursts on the lowest ground or on the player
// and is recycled once out of the view.
class BulletBoss1 : public pf::Behaviour
{
public:
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);
};

} // namespace game
