#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class GameObject;
class Registry;
class UiText;
} // namespace pf

namespace game
{

// The bar across the top of the picture while a kept run is watched: LEAVE, PAUSE (or PLAY) and the
// speed, over the thirds of the bar that a tap (or Escape, Space and F) works; hidden in a game played.
class WatchBar : public pf::Behaviour
{
public:
    pf::GameObject* Bar = nullptr;
    pf::UiText* TxtPause = nullptr;
    pf::UiText* TxtSpeed = nullptr;

    void OnTick() override;
    static void Register(pf::Registry& registry);

private:
    int m_shown = -1; // the state last shown: speed, and 8 when paused
};

} // namespace game
