#pragma once

#include "platform/Behaviour.h"

namespace pf
{
class Registry;
}

namespace game
{

// A second sound button's picture (the home screen's, beside the pause panel's): it shows the game
// controller's sound-on or sound-off picture for the stored "sound" setting.
class SoundSettingPicture : public pf::Behaviour
{
public:
    void OnEnable() override { Refresh(); }
    void OnTick() override { Refresh(); }
    static void Register(pf::Registry& registry);

private:
    void Refresh();
};

} // namespace game
