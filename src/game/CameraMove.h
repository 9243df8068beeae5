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

// The main camera's scroll: forward only with the player, up to the stage's stop point.
class CameraMove : public pf::Behaviour
{
public:
    static CameraMove* Ins;

    // Stop points by index: 0 stage 1, 1 stage 3 (a height), 2 stage 5, 3 stage 6, 4 stage 7, 5 stage 8.
    std::vector<pf::Transform*> CameraEndMove;
    pf::Vec2 camerapost;

    void OnCreate() override;
    void OnDestroy() override;
    void OnTick() override;

    // The stop point a side stage scrolls to, or -1 for a stage that does not scroll sideways.
    static int StopPointOfLevel(int level);
    // One of CameraEndMove by index; nullptr when there is none.
    pf::Transform* StopPoint(int index) const;

    static void Register(pf::Registry& registry);
};

} // namespace game
