#pragma once

#include "platform/core/Behaviour.h"

namespace game
{

// A stage root that brings every direct child back to life (killed enemies included) when it is activated.
class LoadMapControll : public pf::Behaviour
{
public:
    void OnEnable() override;
};

} // namespace game
