#pragma once

#include "stages/stage4/RoomTweenSoldier.h"

namespace pf
{
class Registry;
}

namespace game
{

// Stage 4's runner: after his delay he runs 2.5 units toward the middle of the room, then leaps down
// the screen at the player (six units, drawing back first) and is gone. He never shoots.
class enemyBossState4Xanh : public RoomTweenSoldier
{
public:
    static void Register(pf::Registry& registry);

    static constexpr float kRunIn = 2.5f;
    static constexpr float kRunInTime = 2.5f;
    static constexpr float kDrop = 6.0f;
    static constexpr float kDropTime = 3.0f;

protected:
    pf::Routine Xuly() override;

private:
    void DropDown();
};

} // namespace game
