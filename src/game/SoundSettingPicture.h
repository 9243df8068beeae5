#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace pf
{
class Registry;
class UiImage;
} // namespace pf

namespace game
{

// A second sound button's picture (the home screen's, beside the pause panel's): it shows the game
// controller's sound-on or sound-off picture for the stored "sound" setting.
class SoundSettingPicture : public pf::Behaviour
{
public:
    void OnEnable() override;
    void OnTick() override { Refresh(); }
    static void Register(pf::Registry& registry);

private:
    void Refresh();

    pf::Handle<pf::UiImage> m_image; // the button's own picture, found at activation
};

} // namespace game
