#include "game/QuitPrompt.h"

#include "ads/AdSdk.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"

namespace game
{

namespace
{
bool Active(const pf::GameObject* object)
{
    return object != nullptr && object->activeInHierarchy();
}
bool IsPanel(const pf::GameObject* object, const pf::UiPanel* panel)
{
    return object != nullptr && object->GetComponent<pf::UiPanel>() == panel;
}
} // namespace

QuitPrompt::QuitPrompt()
{
    RegisterOperation("btnQuitAsk", &QuitPrompt::btnQuitAsk);
    RegisterOperation("btnQuitStay", &QuitPrompt::btnQuitStay);
    RegisterOperation("btnQuitGame", &QuitPrompt::btnQuitGame);
}

void QuitPrompt::OnTick()
{
    const pf::Input& in = input();
    // Only a page has no QUIT (the host says so); a desktop with a touchscreen keeps it.
    const bool quitButton = world().canQuit;
    if (BtnQuitHome != nullptr && BtnQuitHome->activeSelf() != quitButton)
    {
        BtnQuitHome->SetActive(quitButton);
    }
    if (!world().canQuit)
    {
        return; // Back and Escape on the home screen are the platform's: no question to ask
    }
    if (ads::MobileAds::IsShowingAd() || ads::MobileAds::BackKeyTaken())
    {
        return; // the key closed the ad
    }
    const bool back = in.GetKeyDown(pf::Key::Escape) || in.GetKeyDown(pf::Key::Back) ||
                      in.GetPadButtonDown(pf::PadButton::B);
    if (!back)
    {
        return;
    }
    // Only while the home screen or the question is the panel on top: a panel opened over the home
    // screen (the options, the controls card) takes the keys itself.
    const pf::UiPanel* top = world().ui().focusedPanel();
    if (top != nullptr && !IsPanel(PanelQuit, top) && !IsPanel(PanelHome, top))
    {
        return;
    }
    if (Active(PanelQuit))
    {
        if (StayButton != nullptr && StayButton->isActiveAndEnabled())
        {
            StayButton->Press();
        }
        return;
    }
    if (Active(PanelHome))
    {
        btnQuitAsk();
    }
}

void QuitPrompt::btnQuitAsk()
{
    if (PanelQuit != nullptr && Active(PanelHome) && world().canQuit)
    {
        PanelQuit->SetActive(true);
    }
}

void QuitPrompt::btnQuitStay()
{
    if (PanelQuit != nullptr)
    {
        PanelQuit->SetActive(false);
    }
}

void QuitPrompt::btnQuitGame()
{
    if (!world().canQuit)
    {
        return;
    }
    settings().Flush();
    world().RequestQuit();
}

void QuitPrompt::Register(pf::Registry& registry)
{
    registry.Class<QuitPrompt>("QuitPrompt")
        .Field("PanelHome", &QuitPrompt::PanelHome)
        .Field("PanelQuit", &QuitPrompt::PanelQuit)
        .Field("StayButton", &QuitPrompt::StayButton)
        .Field("BtnQuitHome", &QuitPrompt::BtnQuitHome);
}

} // namespace game
