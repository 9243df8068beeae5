#pragma once

#include "platform/input/Input.h"

#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace pf
{

// The one place where the gamepad stands in for the keyboard: the d-pad and the left stick act as the
// arrow keys, the south button (a) as X (jump) and the west button (x) as Z (fire). Raw events go through
// unchanged as well, so recordings hold the raw events and a replay derives the same keys again.
class InputMapper
{
public:
    // The stick presses an arrow past kStickPress and lets go below kStickRelease.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    // Queues the raw event and the keys it stands for into input.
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

private:
    void OpenPad(int deviceIndex);
    void ClosePad(std::int32_t instanceId);

    std::vector<_SDL_GameController*> m_pads;
    bool m_mouseDown = false;
    float m_axisX = 0.0f; // raw stick, -1..1, y up
    float m_axisY = 0.0f;
    float m_sentX = 0.0f; // last stick value queued
    float m_sentY = 0.0f;
};

} // namespace pf
