#pragma once

#include "platform/core/Behaviour.h"

namespace game
{

// Sends an effect back to the pool when its animation calls EndEffect at its last frame.
class RemoveEffect : public pf::Behaviour
{
public:
    RemoveEffect();

    void EndEffect();
};

} // namespace game
