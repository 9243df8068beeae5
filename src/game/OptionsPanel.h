#pragma once

#include "platform/core/Behaviour.h"
#include "platform/input/KeyBindings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pf
{
class GameObject;
class Registry;
class UiButton;
class UiSlider;
class UiText;
} // namespace pf

namespace game
{

// The options screen, opened from the home screen and the pause panel: music and effects volumes,
// the key and gamepad button of each action (with a reset to the defaults), the on-screen controls'
// size, opacity and side, fullscreen and the scaling, auto fire, the difficulty and the stage timer. Every
// change is stored at once and used at once.
class OptionsPanel : public pf::Behaviour
{
public:
    static constexpr std::size_t kActions = pf::KeyBindings::kCount;

    pf::UiSlider* MusicSlider = nullptr;
    pf::UiSlider* EffectsSlider = nullptr;
    pf::UiSlider* SizeSlider = nullptr;
    pf::UiSlider* OpacitySlider = nullptr;
    pf::UiText* TxtFullscreen = nullptr;
    pf::UiText* TxtScaling = nullptr;
    pf::UiText* TxtLeftHanded = nullptr;
    pf::UiText* TxtAutoFire = nullptr;
    pf::UiText* TxtDifficulty = nullptr;
    pf::UiText* TxtTimer = nullptr;
    // The sliders' values as numbers ("80%"), beside each.
    pf::UiText* MusicValue = nullptr;
    pf::UiText* EffectsValue = nullptr;
    pf::UiText* SizeValue = nullptr;
    pf::UiText* OpacityValue = nullptr;
    // One button and label per action, in the order left, right, up, down, jump, fire, pause.
    std::vector<pf::UiButton*> KeyButtons;
    std::vector<pf::UiText*> KeyTexts;
    std::vector<pf::UiButton*> PadButtons;
    std::vector<pf::UiText*> PadTexts;
    pf::GameObject* ControlsCard = nullptr; // shown by "HOW TO PLAY"

    OptionsPanel();

    void OnStart() override;
    void OnEnable() override;
    void OnTick() override;

    // The buttons' handlers, bound by name in the scene.
    void Open();
    void Back();
    void BtnFullscreen();
    void BtnScaling();
    void BtnLeftHanded();
    void BtnAutoFire();
    void BtnDifficulty();
    void BtnTimer();
    void BtnResetKeys();
    void BtnHowToPlay();

    // Waiting for the key (or gamepad button) to bind to an action; Action::Count when not.
    pf::Action capturing() const { return m_capture; }
    bool capturingPad() const { return m_capturePad; }
    // Starts waiting for the next key (pad false) or gamepad button for an action.
    void Capture(pf::Action action, bool pad);

    // A key's or button's name as the panel and the controls card show it ("ESC", "L-SHIFT", "D-UP").
    static std::string ShortKeyName(pf::Key key);
    static std::string ShortPadName(pf::PadButton button);

    static void Register(pf::Registry& registry);

private:
    void Refresh();
    void Hook();
    void EndCapture();
    void SetPercent(const char* key, float value, int lo, int hi);
    void ShowPercent(pf::UiText* text, const char* key, int def, int lo, int hi);
    float SliderOf(const char* key, int def, int lo, int hi) const;
    void Freeze(bool frozen);

    bool m_hooked = false;
    pf::Action m_capture = pf::Action::Count;
    bool m_capturePad = false;
    std::uint64_t m_captureFrame = 0;
};

} // namespace game
