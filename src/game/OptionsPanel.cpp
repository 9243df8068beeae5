/*
 * Turns slider moves, button clicks and captured presses into stored settings and key bindings.
 * The first start or enabling hooks the sliders and the rebinding buttons to this object; from
 * then on a handler stores its change first and a refresh redraws the labels. Rebinding is spread
 * over several ticks: a click starts the wait, the tick polls for a key or gamepad button, and
 * m_capture holds the action waited for, with Count meaning no wait. Ending a wait does not redraw
 * the labels by itself.
 */
#include "game/OptionsPanel.h"

#include "audio/SoundManagerController.h"
#include "game/DifficultyTable.h"
#include "game/ScoreOverlay.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "player/IPlayerController.h"
#include "player/TouchLayout.h"

#include <cctype>

namespace game
{

namespace
{
// The sliders' settings: the value kept (lo to hi, percent) against the slider's 0 to 1.
struct Range
{
    const char* key;
    int def;
    int lo;
    int hi;
    pf::UiText* OptionsPanel::*value; // the text showing it
};
constexpr Range kMusic = {SoundManagerController::kMusicVolumeKey, 100, 0, 100, &OptionsPanel::MusicValue};
constexpr Range kEffects = {SoundManagerController::kEffectsVolumeKey, 100, 0, 100,
                            &OptionsPanel::EffectsValue};
// The slider's zero stands for lo, not for 0%: this one runs from 50% to 150%, so its default of
// 100 sits at (100 - 50) / (150 - 50) = 0.5.
constexpr Range kSize = {TouchLayout::kSizeKey, 100, 50, 150, &OptionsPanel::SizeValue};
constexpr Range kOpacity = {TouchLayout::kOpacityKey, 100, 20, 100, &OptionsPanel::OpacityValue};

void SetLabel(pf::UiText* text, const std::string& s)
{
    if (text != nullptr)
    {
        text->SetText(s);
    }
}
} // namespace

// The keys listed here get a hand-made short form; the others take the platform's name in
// capitals. Count stands for no key and gives "?" before pf::KeyName could be asked about it.
std::string OptionsPanel::ShortKeyName(pf::Key key)
{
    switch (key)
    {
    case pf::Key::Escape:
        return "ESC";
    case pf::Key::LeftShift:
        return "L-SHIFT";
    case pf::Key::RightShift:
        return "R-SHIFT";
    case pf::Key::LeftCtrl:
        return "L-CTRL";
    case pf::Key::RightCtrl:
        return "R-CTRL";
    case pf::Key::Backspace:
        return "BKSP";
    case pf::Key::Count:
        return "?";
    default:
        break;
    }
    std::string s = pf::KeyName(key);
    for (char& c : s)
    {
        // std::toupper is undefined for negative values other than EOF, and a plain char can be
        // negative, hence the step through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string OptionsPanel::ShortPadName(pf::PadButton button)
{
    switch (button)
    {
    case pf::PadButton::DpadLeft:
        return "D-LEFT";
    case pf::PadButton::DpadRight:
        return "D-RIGHT";
    case pf::PadButton::DpadUp:
        return "D-UP";
    case pf::PadButton::DpadDown:
        return "D-DOWN";
    case pf::PadButton::Count:
        return "?";
    default:
        break;
    }
    std::string s = pf::PadButtonName(button);
    for (char& c : s)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

OptionsPanel::OptionsPanel()
{
    // The scene's buttons find their handlers by these strings, so a string renamed here has to be
    // renamed in the scene as well.
    RegisterOperation("Open", &OptionsPanel::Open);
    RegisterOperation("Back", &OptionsPanel::Back);
    RegisterOperation("BtnFullscreen", &OptionsPanel::BtnFullscreen);
    RegisterOperation("BtnScaling", &OptionsPanel::BtnScaling);
    RegisterOperation("BtnLeftHanded", &OptionsPanel::BtnLeftHanded);
    RegisterOperation("BtnAutoFire", &OptionsPanel::BtnAutoFire);
    RegisterOperation("BtnDifficulty", &OptionsPanel::BtnDifficulty);
    RegisterOperation("BtnTimer", &OptionsPanel::BtnTimer);
    RegisterOperation("BtnResetKeys", &OptionsPanel::BtnResetKeys);
    RegisterOperation("BtnHowToPlay", &OptionsPanel::BtnHowToPlay);
}

void OptionsPanel::OnStart()
{
    Hook();
    Refresh();
}

void OptionsPanel::OnEnable()
{
    // A wait left over from the last showing is dropped before Refresh, which would otherwise
    // write PRESS on its label.
    EndCapture();
    Hook();
    Refresh();
}

// Called from both OnStart and OnEnable, so that whichever comes first does the work. m_hooked
// lets it through once; adding the click listeners again on each reopening would pile them up.
void OptionsPanel::Hook()
{
    if (m_hooked)
    {
        return;
    }
    m_hooked = true;
    auto hook = [this](pf::UiSlider* slider, Range r)
    {
        if (slider != nullptr)
        {
            // The callback outlives this call, so it holds its own copy of r. The panel is held as
            // a bare pointer and must still exist whenever the slider calls back.
            slider->onChanged = [this, r](float v)
            {
                // Store first, then show: ShowPercent reads the setting back, so the text gives
                // the rounded percent and not the raw slider position.
                SetPercent(r.key, v, r.lo, r.hi);
                ShowPercent(this->*r.value, r.key, r.def, r.lo, r.hi);
            };
        }
    };
    hook(MusicSlider, kMusic);
    hook(EffectsSlider, kEffects);
    hook(SizeSlider, kSize);
    hook(OpacitySlider, kOpacity);
    // Buttons are matched to actions by index alone, so the list must follow the order of
    // pf::Action. A short list leaves the later actions without a button, a null entry is skipped,
    // and entries past kActions are ignored.
    for (std::size_t i = 0; i < KeyButtons.size() && i < kActions; ++i)
    {
        if (KeyButtons[i] != nullptr)
        {
            KeyButtons[i]->AddListener(pf::UiButtonEvent::Click,
                                       [this, i] { Capture(static_cast<pf::Action>(i), false); });
        }
    }
    for (std::size_t i = 0; i < PadButtons.size() && i < kActions; ++i)
    {
        if (PadButtons[i] != nullptr)
        {
            PadButtons[i]->AddListener(pf::UiButtonEvent::Click,
                                       [this, i] { Capture(static_cast<pf::Action>(i), true); });
        }
    }
}

// The inverse of SetPercent. hi must be above lo, or the division is by zero. An opacity of 60
// gives (60 - 20) / (100 - 20) = 0.5.
float OptionsPanel::SliderOf(const char* key, int def, int lo, int hi) const
{
    const int v = settings().GetIntInRange(key, def, lo, hi);
    return static_cast<float>(v - lo) / static_cast<float>(hi - lo);
}

void OptionsPanel::SetPercent(const char* key, float value, int lo, int hi)
{
    // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest percent. The size
    // slider at 0.337 gives 33.7 + 0.5 = 34.2, cut to 34, and stores 50 + 34 = 84. This expects a
    // value from 0 to 1.
    const int v = lo + static_cast<int>(value * static_cast<float>(hi - lo) + 0.5f);
    settings().SetInt(key, v);
    // Runs for the size and opacity sliders too, not just the volumes. Without a sound manager the
    // setting is still stored.
    if (SoundManagerController* sm = SoundManagerController::Instance)
    {
        sm->ApplyVolumes();
    }
}

void OptionsPanel::ShowPercent(pf::UiText* text, const char* key, int def, int lo, int hi)
{
    if (text != nullptr)
    {
        text->SetText(std::to_string(settings().GetIntInRange(key, def, lo, hi)) + "%");
    }
}

// Redraws all the controls from the current state, not just the changed one, so a handler only has
// to store its change and call this.
void OptionsPanel::Refresh()
{
    auto show = [this](pf::UiSlider* slider, Range r)
    {
        if (slider != nullptr)
        {
            slider->SetValue(SliderOf(r.key, r.def, r.lo, r.hi), false);
        }
        ShowPercent(this->*r.value, r.key, r.def, r.lo, r.hi);
    };
    show(MusicSlider, kMusic);
    show(EffectsSlider, kEffects);
    show(SizeSlider, kSize);
    show(OpacitySlider, kOpacity);
    const pf::Settings& s = settings();
    SetLabel(TxtFullscreen, s.GetIntInRange(pf::kFullscreenKey, 0, 0, 1) != 0 ? "ON" : "OFF");
    SetLabel(TxtScaling, s.GetIntInRange(pf::kScalingKey, 0, 0, 1) != 0 ? "PIXEL" : "FILL");
    SetLabel(TxtLeftHanded, s.GetIntInRange(TouchLayout::kLeftHandedKey, 0, 0, 1) != 0 ? "ON" : "OFF");
    // Read from the live flag and not from the settings; BtnAutoFire writes both.
    SetLabel(TxtAutoFire, IPlayerController::AutoFire ? "ON" : "OFF");
    SetLabel(TxtDifficulty, CurrentDifficultyInfo().label);
    SetLabel(TxtTimer, s.GetIntInRange(ScoreOverlay::kTimerKey, 0, 0, 1) != 0 ? "ON" : "OFF");
    const pf::KeyBindings& b = world().bindings();
    for (std::size_t i = 0; i < KeyTexts.size() && i < kActions; ++i)
    {
        const auto a = static_cast<pf::Action>(i);
        // An action has both a key label and a gamepad label; m_capturePad decides which of the
        // two reads PRESS.
        const bool waiting = m_capture == a && !m_capturePad;
        SetLabel(KeyTexts[i], waiting ? "PRESS" : ShortKeyName(b.key(a)));
    }
    for (std::size_t i = 0; i < PadTexts.size() && i < kActions; ++i)
    {
        const auto a = static_cast<pf::Action>(i);
        const bool waiting = m_capture == a && m_capturePad;
        SetLabel(PadTexts[i], waiting ? "PRESS" : ShortPadName(b.pad(a)));
    }
}

// Capture turns the hold on and EndCapture turns it off, so a way out of a wait that skipped
// EndCapture would leave the panel held. Does nothing on an object without a UiPanel.
void OptionsPanel::Freeze(bool frozen)
{
    if (pf::UiPanel* panel = gameObject()->GetComponent<pf::UiPanel>())
    {
        panel->holdKeys = frozen;
    }
}

// Called while another action is waiting, this moves the wait to the new one, and Refresh puts the
// old label back. Count is refused because it is the mark for no wait.
void OptionsPanel::Capture(pf::Action action, bool pad)
{
    if (action == pf::Action::Count)
    {
        return;
    }
    m_capture = action;
    m_capturePad = pad;
    // Without this, the click or Return that opened the wait could be read in the same frame as a
    // cancel.
    m_captureFrame = time().frameCount;
    Freeze(true);
    Refresh();
}

// Can be called with no wait on. m_capturePad keeps its old value, which means nothing once
// m_capture is Count.
void OptionsPanel::EndCapture()
{
    m_capture = pf::Action::Count;
    Freeze(false);
}

void OptionsPanel::OnTick()
{
    const pf::Input& in = input();
    if (m_capture != pf::Action::Count)
    {
        if (time().frameCount == m_captureFrame)
        {
            return; // the press that started the wait
        }
        pf::KeyBindings& b = world().bindings();
        const pf::Key key = in.pressedKey();
        const pf::PadButton button = in.pressedPadButton();
        // Return and Back give up; so does a touch or click elsewhere.
        const bool cancel = key == pf::Key::Return || key == pf::Key::Back || in.touchCount() > 0 ||
                            (m_capturePad && key != pf::Key::Count);
        // Stays false when nothing fitting was pressed or the bindings turn the press down; unless
        // cancelled, the wait then goes on into the next tick.
        bool bound = false;
        if (!cancel && !m_capturePad && key != pf::Key::Count)
        {
            bound = b.BindKey(m_capture, key);
        }
        if (!cancel && m_capturePad && button != pf::PadButton::Count)
        {
            bound = b.BindPad(m_capture, button);
        }
        if (bound)
        {
            b.Save(settings());
        }
        if (bound || cancel)
        {
            EndCapture();
            Refresh();
        }
        // Returns even when the wait has just ended, so that an Escape that was bound or that gave
        // up does not also close the panel below in the same tick.
        return;
    }
    if (world().ui().focusedPanel() != gameObject()->GetComponent<pf::UiPanel>())
    {
        return; // a panel on top (the controls card) takes the keys
    }
    // Escape, the pause action, the phone's Back key and the gamepad's east button go back.
    if (in.GetKeyDown(pf::Key::Escape) || in.GetKeyDown(pf::Key::Pause) || in.GetKeyDown(pf::Key::Back) ||
        in.GetPadButtonDown(pf::PadButton::B))
    {
        Back();
    }
}

void OptionsPanel::Open()
{
    gameObject()->SetActive(true);
}

// The labels need no redraw here, since OnEnable refreshes them when the panel is next shown. The
// handlers have already set their values, so one Flush on closing covers them all.
void OptionsPanel::Back()
{
    EndCapture();
    settings().Flush();
    gameObject()->SetActive(false);
}

void OptionsPanel::BtnFullscreen()
{
    // Uses the same default of 0 as Refresh, so the click always flips what the label shows: 0
    // becomes 1, and 1 becomes 0.
    settings().SetInt(pf::kFullscreenKey, settings().GetIntInRange(pf::kFullscreenKey, 0, 0, 1) != 0 ? 0 : 1);
    Refresh();
}

void OptionsPanel::BtnScaling()
{
    settings().SetInt(pf::kScalingKey, settings().GetIntInRange(pf::kScalingKey, 0, 0, 1) != 0 ? 0 : 1);
    Refresh();
}

void OptionsPanel::BtnLeftHanded()
{
    const int left = settings().GetIntInRange(TouchLayout::kLeftHandedKey, 0, 0, 1);
    settings().SetInt(TouchLayout::kLeftHandedKey, left != 0 ? 0 : 1);
    Refresh();
}

void OptionsPanel::BtnAutoFire()
{
    // The flag is flipped first and the setting written from it, so the two agree after each
    // click.
    IPlayerController::AutoFire = !IPlayerController::AutoFire;
    settings().SetInt(IPlayerController::kAutoFireKey, IPlayerController::AutoFire ? 1 : 0);
    Refresh();
}

void OptionsPanel::BtnDifficulty()
{
    StoreDifficulty(settings(), NextDifficulty(CurrentDifficulty()));
    Refresh();
}

void OptionsPanel::BtnTimer()
{
    const int on = settings().GetIntInRange(ScoreOverlay::kTimerKey, 0, 0, 1);
    settings().SetInt(ScoreOverlay::kTimerKey, on != 0 ? 0 : 1);
    Refresh();
}

void OptionsPanel::BtnResetKeys()
{
    // Ending the wait first keeps the next press from being bound over the defaults just restored.
    EndCapture();
    world().bindings().Reset();
    world().bindings().Save(settings());
    Refresh();
}

void OptionsPanel::BtnHowToPlay()
{
    // Dropped before the card is shown, so that a key pressed while reading it is not bound to an
    // action.
    EndCapture();
    if (ControlsCard != nullptr)
    {
        ControlsCard->SetActive(true);
    }
}

void OptionsPanel::Register(pf::Registry& registry)
{
    registry.Class<OptionsPanel>("OptionsPanel")
        .Field("MusicSlider", &OptionsPanel::MusicSlider)
        .Field("EffectsSlider", &OptionsPanel::EffectsSlider)
        .Field("SizeSlider", &OptionsPanel::SizeSlider)
        .Field("OpacitySlider", &OptionsPanel::OpacitySlider)
        .Field("TxtFullscreen", &OptionsPanel::TxtFullscreen)
        .Field("TxtScaling", &OptionsPanel::TxtScaling)
        .Field("TxtLeftHanded", &OptionsPanel::TxtLeftHanded)
        .Field("TxtAutoFire", &OptionsPanel::TxtAutoFire)
        .Field("TxtDifficulty", &OptionsPanel::TxtDifficulty)
        .Field("TxtTimer", &OptionsPanel::TxtTimer)
        .Field("MusicValue", &OptionsPanel::MusicValue)
        .Field("EffectsValue", &OptionsPanel::EffectsValue)
        .Field("SizeValue", &OptionsPanel::SizeValue)
        .Field("OpacityValue", &OptionsPanel::OpacityValue)
        .Field("KeyButtons", &OptionsPanel::KeyButtons)
        .Field("KeyTexts", &OptionsPanel::KeyTexts)
        .Field("PadButtons", &OptionsPanel::PadButtons)
        .Field("PadTexts", &OptionsPanel::PadTexts)
        .Field("ControlsCard", &OptionsPanel::ControlsCard);
}

} // namespace game
