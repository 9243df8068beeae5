#include "game/PauseKeys.h"

#include "ads/AdSdk.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "player/ButtonControl.h"

namespace game
{

void PauseKeys::OnTick()
{
    if (ads::MobileAds::IsShowingAd() || ads::MobileAds::BackKeyTaken())
    {
        return;
    }
    const pf::Input& in = input();
    const bool back = in.GetKeyDown(pf::Key::Escape) || in.GetKeyDown(pf::Key::Back) ||
                      in.GetPadButtonDown(pf::PadButton::Start);
    const bool focusLost = in.focusLost();
    if (!back && !focusLost)
    {
        return;
    }
    if (ContinueButton != nullptr && ContinueButton->isActiveAndEnabled())
    {
        if (back)
        {
            ContinueButton->Press();
        }
        return;
    }
    if (PauseButton != nullptr && PauseButton->isActiveAndEnabled())
    {
        PauseButton->OnPointerClick({});
    }
}

void PauseKeys::Register(pf::Registry& registry)
{
    registry.Class<PauseKeys>("PauseKeys")
        .Field("PauseButton", &PauseKeys::PauseButton)
        .Field("ContinueButton", &PauseKeys::ContinueButton);
}

} // namespace game
