#pragma once

#include "platform/core/Behaviour.h"

namespace game
{

// Gives a pooled effect a fixed lifetime: 5 s of game time after every spawn, back into the pool.
class ReCycleObj : public pf::Behaviour
{
public:
    static constexpr float kLifetime = 5.0f;

    void OnEnable() override;

private:
    pf::Routine RecycleObj();
};

} // namespace game
