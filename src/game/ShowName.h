#pragma once

#include "platform/core/Behaviour.h"

namespace game
{

// An object of the climbing stage that switches itself off for good once it is below the view.
class ShowName : public pf::Behaviour
{
public:
    void OnTick() override;
};

} // namespace game
