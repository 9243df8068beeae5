#pragma once

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace pf
{

// The one place where physical keys and gamepad buttons become the player's actions, through the key
// bindings (by default the arrows, X jumps, Z fires, Escape pauses; the d-pad, a, x and start on a
// gamepad), and the left stick acts as the arrow keys. An action comes through as its key (ActionKey);
// a key that is no action's passes through as itself, except the action keys' own names, which only an
// action drives. Gamepad events also go through raw. Recordings hold the physical events, so a replay
// derives the same actions again from the bindings it was recorded with.
class InputMapper
{
public:
    // nullptr (the start) maps through the default bindings.
    void SetBindings(const KeyBindings* bindings) { m_bindings = bindings; }

    // The stick presses an arrow past kStickPress and lets go below kStickRelease.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    // Queues the raw event and the keys it stands for into input.
    InputMapper() { Reset(); }
    void Feed(const InputEvent& raw, Input& input);
    void Reset();

private:
    enum Source : std::uint8_t
    {
        kKeyboard = 1,
        kPadButton = 2,
        kStick = 4,
    };
    void SetSource(Key key, Source source, bool held, Input& input);

    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> m_sources{};
    // The action key each held physical key or button went down as: its release lets go of that one,
    // even when the bindings changed in between.
    std::array<Key, static_cast<std::size_t>(Key::Count)> m_keyHeldAs{};
    std::array<Key, static_cast<std::size_t>(PadButton::Count)> m_padHeldAs{};
    const KeyBindings* m_bindings = nullptr;
    KeyBindings m_defaults;
};

// SDL's events as the game's raw input events: keys by name, touches and the mouse (finger -1) as
// fractions of the window, gamepad buttons and the left stick (y up, with a dead zone).
class InputBackend
{
public:
    static constexpr float kStickDeadZone = 0.25f;

    InputBackend() = default;
    ~InputBackend();
    InputBackend(const InputBackend&) = delete;
    InputBackend& operator=(const InputBackend&) = delete;

    // Translates one SDL event, appending what the game should see to out. windowW/H are the window's
    // size in the same units as mouse positions.
    void Translate(const SDL_Event& event, int windowW, int windowH, std::vector<InputEvent>& out);
    // Forgets the held mouse button and stick (focus lost).
    void Release();
    int openPads() const { return static_cast<int>(m_pads.size()); }

    // Adds the gamepad mappings (lines in SDL's gamecontrollerdb.txt format) of settingsDir's
    // kPadMappingsFile, then of the file SDL_GAMECONTROLLERCONFIG_FILE names, which wins for a pad both map.
    // A missing file is no error; a file SDL cannot read is logged. Returns the mappings added.
    static constexpr const char* kPadMappingsFile = "gamecontrollerdb.txt";
    int LoadPadMappings(const std::string& settingsDir);

private:
    void OpenPad(int deviceIndex);
    void ClosePad(std::int32_t instanceId);
    void NoteJoystick(int deviceIndex);

    std::vector<_SDL_GameController*> m_pads;
    std::vector<std::string> m_unmappedSaid; // GUIDs of the joysticks without a mapping, logged once each
    bool m_mouseDown = false;
    float m_axisX = 0.0f; // raw stick, -1..1, y up
    float m_axisY = 0.0f;
    float m_sentX = 0.0f; // last stick value queued
    float m_sentY = 0.0f;
};

} // namespace pf
