#include "game/PauseKeys.h"

#include "ads/AdSdk.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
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
    // The pause action (Escape and the gamepad's start unless the player bound it elsewhere) and the
    // phone's Back key pause and continue; on the pause panel Escape always continues.
    const bool back = in.GetKeyDown(pf::Key::Pause) || in.GetKeyDown(pf::Key::Back);
    const bool escape = in.GetKeyDown(pf::Key::Escape);
    const bool focusLost = in.focusLost();
    if (!back && !escape && !focusLost)
    {
        return;
    }
    if (ContinueButton != nullptr && ContinueButton->isActiveAndEnabled())
    {
        // Only while the pause panel is the one on top: a panel opened over it (the options) takes
        // the keys itself.
        const pf::UiPanel* top = world().ui().focusedPanel();
        if (top != nullptr && ContinueButton->gameObject()->GetComponentInParent<pf::UiPanel>() != top)
        {
            return;
        }
        if (back || escape)
        {
            ContinueButton->Press();
        }
        return;
    }
    if (!back && !focusLost)
    {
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
