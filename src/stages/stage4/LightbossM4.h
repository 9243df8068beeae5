#pragma once

#include "stages/stage2/Lightboss.h"

namespace pf
{
class Registry;
}

namespace game
{

// A light of stage 4's rooms: the third one shot out (and any after it) brings stage 4's boss in.
class LightbossM4 : public Lightboss
{
public:
    LightbossM4();

    static void Register(pf::Registry& registry);

    static constexpr int kLightsBeforeBossM4 = 2; // lights that only count
};

} // namespace game
