/*
 * Shows a one-time help card in a base stage and holds the game still under it. OnTick has two
 * states, told apart by m_showing: while the card is hidden it waits for Due, and while it is up
 * it keeps the time scale at 0 and watches for a closing key. Keys and the on-screen button both
 * end in BtnBaseCardGotIt, which records the card as seen and lets time run again.
 */
#include "game/BaseStageCard.h"

#include "game/ControlsCard.h"
#include "game/IGameController.h"
#include "game/Snapshot.h"
#include "game/StageTable.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"
#include "player/IPlayerController.h"

#include <cstring>

namespace game
{

BaseStageCard::BaseStageCard()
{
    RegisterOperation("BtnBaseCardGotIt", &BaseStageCard::BtnBaseCardGotIt);
}

const char* BaseStageCard::Text()
{
    return "A BASE: EVERY ROOM IS SHOT INTO FROM ITS DOOR.\n"
           "SHOOT THE CORE AT THE BACK OF THE ROOM TO OPEN THE NEXT.\n"
           "A LOW CORE IS HIT ONLY LYING DOWN: HOLD DOWN AND FIRE.\n"
           "JUMP OR LIE DOWN TO DODGE WHAT COMES OUT AT YOU.\n"
           "IN THE BOSS ROOM, SHOOT OUT ITS LIGHTS FIRST.";
}

bool BaseStageCard::Due() const
{
    // A player's own game only, as the controls card: replays, recordings and random play never meet it.
    if (!ControlsCard::ShowOnFirstStart || !IsBaseStage() || settings().GetInt(kSeenKey, 0) != 0)
    {
        return false;
    }
    const IPlayerController* player = IPlayerController::Instance;
    // The card waits for a living, active player in normal play. A time scale of 0 means something
    // else already holds the game, and the card must not open over it.
    return player != nullptr && player->gameObject()->activeInHierarchy() && !player->checkdie &&
           std::strcmp(FlowState(world()), "playing") == 0 && time().timeScale != 0.0f;
}

void BaseStageCard::OnTick()
{
    if (!m_showing)
    {
        // Without a Card object the state never changes, so time cannot be stopped by a card
        // nobody can see or close.
        if (!Due() || Card == nullptr)
        {
            return;
        }
        m_showing = true;
        if (TxtCard != nullptr)
        {
            TxtCard->SetText(Text());
        }
        Card->SetActive(true);
        time().timeScale = 0.0f;
        // Leaving here keeps a key that went down in this same tick from closing the card as it
        // opens.
        return;
    }
    // The game waits under the card, through a pause and its continue too.
    if (!Paused())
    {
        time().timeScale = 0.0f;
    }
    const pf::Input& in = input();
    // While the pause panel is up these presses belong to it, not to the card beneath.
    if (!Paused() &&
        (in.GetKeyDown(pf::Key::Z) || in.GetKeyDown(pf::Key::X) || in.GetKeyDown(pf::Key::Return) ||
         in.GetPadButtonDown(pf::PadButton::A) || in.GetPadButtonDown(pf::PadButton::B)))
    {
        BtnBaseCardGotIt();
    }
}

bool BaseStageCard::Paused() const
{
    const IGameController* gc = IGameController::Instance;
    return gc != nullptr && gc->PanelPause != nullptr && gc->PanelPause->activeInHierarchy();
}

void BaseStageCard::BtnBaseCardGotIt()
{
    // The operation is registered by name and can be called with no card up; it must not then mark
    // the card as seen or restart time.
    if (!m_showing)
    {
        return;
    }
    m_showing = false;
    // Stored on closing rather than on opening, so a game left with the card still up shows it
    // again next time.
    settings().SetInt(kSeenKey, 1);
    settings().Flush();
    if (Card != nullptr)
    {
        Card->SetActive(false);
    }
    // Under the pause panel time stays stopped, and releasing it is left to whatever closes the
    // pause.
    if (!Paused())
    {
        time().timeScale = 1.0f;
    }
}

void BaseStageCard::Register(pf::Registry& registry)
{
    registry.Class<BaseStageCard>("BaseStageCard")
        .Field("Card", &BaseStageCard::Card)
        .Field("TxtCard", &BaseStageCard::TxtCard);
}

} // namespace game
