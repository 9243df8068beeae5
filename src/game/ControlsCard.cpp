/*
 * Runs the card that teaches the controls: whether it opens by itself, what it says and what its
 * two buttons do. Fill writes all of its texts, on enabling, when a finger first lands and after a
 * change of difficulty, and m_touch remembers which control lines are up. Closing the card stores
 * the seen key, which OnCreate reads at the next start.
 */
#include "game/ControlsCard.h"

#include "game/DifficultyTable.h"
#include "game/OptionsPanel.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/UiText.h"

namespace game
{

bool ControlsCard::ShowOnFirstStart = false;

ControlsCard::ControlsCard()
{
    RegisterOperation("BtnGotIt", &ControlsCard::BtnGotIt);
    RegisterOperation("BtnDifficulty", &ControlsCard::BtnDifficulty);
}

std::string ControlsCard::KeysText(const pf::KeyBindings& b)
{
    using A = pf::Action;
    // Reads the binding each time the text is built, so a rebound key shows at the next Fill.
    auto k = [&b](A a) { return OptionsPanel::ShortKeyName(b.key(a)); };
    return k(A::Left) + " " + k(A::Right) + " " + k(A::Up) + " " + k(A::Down) + "  MOVE AND AIM\n" +
           k(A::Jump) + "  JUMP      " + k(A::Fire) + "  FIRE (HOLD FOR M)      " + k(A::Pause) +
           "  PAUSE\n" + "HOLD " + k(A::Down) + " TO LIE DOWN.  " + k(A::Down) + " + " + k(A::Jump) +
           " DROPS THROUGH A LEDGE.";
}

std::string ControlsCard::TouchText()
{
    return "THE STICK MOVES AND AIMS.  JUMP AND FIRE ARE THE\n"
           "TWO BUTTONS ON THE OTHER SIDE.  PAUSE: TOP RIGHT.\n"
           "HOLD DOWN TO LIE DOWN.  DOWN + JUMP DROPS THROUGH A LEDGE.\n"
           "AUTO FIRE (OPTIONS): HOLD FIRE AND EVERY GUN KEEPS FIRING.";
}

const char* ControlsCard::RulesText()
{
    return "SHOOT THE FLYING CAPSULES AND BOXES FOR A LETTER:\n"
           "M MACHINE GUN   L LASER   F FIRE   S SPREAD\n"
           "R RAPID FIRE   B A SHIELD FOR A WHILE\n"
           "AN EXTRA LIFE EVERY 3,000 POINTS.";
}

void ControlsCard::OnCreate()
{
    // The first start: the card over the home screen until the player closes it.
    const bool show = ShowOnFirstStart && settings().GetInt(kSeenKey, 0) == 0;
    gameObject()->SetActive(show);
}

void ControlsCard::OnEnable()
{
    // m_touch keeps the touch lines when the card is opened again with no finger on the screen.
    Fill(input().touchCount() > 0 || m_touch || input().speaksTouch());
}

void ControlsCard::OnTick()
{
    // Goes from keys to touch once: Fill sets m_touch, so later ticks with a finger down don't
    // rebuild the texts.
    if (input().touchCount() > 0 && !m_touch)
    {
        Fill(true);
    }
    if (input().GetKeyDown(pf::Key::Escape) || input().GetKeyDown(pf::Key::Pause) ||
        input().GetKeyDown(pf::Key::Back) || input().GetPadButtonDown(pf::PadButton::B))
    {
        BtnGotIt();
    }
}

void ControlsCard::Fill(bool touch)
{
    m_touch = touch;
    if (TxtControls != nullptr)
    {
        TxtControls->SetText(touch ? TouchText() : KeysText(world().bindings()));
    }
    if (TxtRules != nullptr)
    {
        TxtRules->SetText(RulesText());
    }
    if (TxtDifficulty != nullptr)
    {
        TxtDifficulty->SetText(CurrentDifficultyInfo().label);
    }
}

void ControlsCard::BtnDifficulty()
{
    // Steps from the difficulty being played, so NORMAL becomes HARD. This comes before Fill,
    // which reads the current label.
    StoreDifficulty(settings(), NextDifficulty(CurrentDifficulty()));
    Fill(m_touch);
}

void ControlsCard::BtnGotIt()
{
    // Every way of closing ends here, the keys and the gamepad's B included, so each marks the
    // card as seen.
    settings().SetInt(kSeenKey, 1);
    gameObject()->SetActive(false);
}

void ControlsCard::Register(pf::Registry& registry)
{
    registry.Class<ControlsCard>("ControlsCard")
        .Field("TxtControls", &ControlsCard::TxtControls)
        .Field("TxtRules", &ControlsCard::TxtRules)
        .Field("TxtDifficulty", &ControlsCard::TxtDifficulty);
}

} // namespace game
