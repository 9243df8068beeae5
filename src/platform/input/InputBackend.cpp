/*
 * Turns SDL events into the game's raw input events, and raw events into the key presses the game
 * reads. InputBackend::Translate appends at most one raw event per SDL event, and on device events
 * opens or closes gamepads instead. InputMapper::Feed then queues into Input the keys that a raw
 * event stands for, together with the raw gamepad and touch events. Both classes remember what is
 * held between calls, so a lost focus has to reach both: Release clears the backend, and a
 * FocusLost event passed to Feed clears the mapper.
 */
#include "platform/input/InputBackend.h"

#include "platform/core/Log.h"
#include "platform/input/InputRecording.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace pf
{

// ---- InputMapper ----

void InputMapper::Reset()
{
    // Forgets what is held without queuing any key-up, so whoever calls this in mid-play must have
    // Input release its keys too, as the FocusLost case does. Key::Count in the two arrays means
    // "not held as any action".
    m_sources.fill(0);
    m_keyHeldAs.fill(Key::Count);
    m_padHeldAs.fill(Key::Count);
}

// A key counts as down while at least one source holds it, and an event is queued only when its
// mask leaves or reaches zero. If the keyboard (1) and the stick (4) both hold Left, the mask is
// 5; centring the stick leaves 1 and queues nothing, and releasing the key leaves 0 and queues the
// KeyUp. Repeating a state that is already set queues nothing either.
void InputMapper::SetSource(Key key, Source source, bool held, Input& input)
{
    std::uint8_t& mask = m_sources[static_cast<std::size_t>(key)];
    std::uint8_t before = mask;
    mask = held ? static_cast<std::uint8_t>(mask | source) : static_cast<std::uint8_t>(mask & ~source);
    if ((before == 0) == (mask == 0))
    {
        return;
    }
    InputEvent e;
    e.kind = mask != 0 ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.code = static_cast<std::uint8_t>(key);
    input.Queue(e);
}

void InputMapper::Feed(const InputEvent& raw, Input& input)
{
    switch (raw.kind)
    {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    {
        // The code indexes arrays of Key::Count entries below, so a larger one is dropped first.
        if (raw.code >= static_cast<std::uint8_t>(Key::Count))
        {
            return;
        }
        const KeyBindings& b = m_bindings != nullptr ? *m_bindings : m_defaults;
        const Key key = static_cast<Key>(raw.code);
        const bool held = raw.kind == InputEvent::Kind::KeyDown;
        if (held)
        {
            // Sent before the bindings are looked at, so that a key bound to nothing can still be
            // picked for a new binding.
            input.Queue({InputEvent::Kind::Pressed, raw.code, 0, {}});
        }
        Key& heldAs = m_keyHeldAs[raw.code];
        // The binding is looked up only on the press. A release uses the remembered key, and a
        // second KeyDown without a release between them changes nothing.
        if (held && heldAs == Key::Count)
        {
            Action a = b.ActionOfKey(key);
            heldAs = a != Action::Count ? ActionKey(a) : Key::Count;
            if (heldAs != Key::Count)
            {
                SetSource(heldAs, kKeyboard, true, input);
            }
        }
        else if (!held && heldAs != Key::Count)
        {
            SetSource(heldAs, kKeyboard, false, input);
            heldAs = Key::Count;
        }
        // Finds out whether this key's own name belongs to an action. Take an action that comes
        // through as X but is bound to A alone: pressing A sets X above and A itself below, while
        // pressing X sets neither.
        bool actionName = false;
        for (std::size_t i = 0; i < KeyBindings::kCount; ++i)
        {
            actionName = actionName || ActionKey(static_cast<Action>(i)) == key;
        }
        if (!actionName)
        {
            SetSource(key, kKeyboard, held, input);
        }
        return;
    }
    case InputEvent::Kind::PadDown:
    case InputEvent::Kind::PadUp:
    {
        const KeyBindings& b = m_bindings != nullptr ? *m_bindings : m_defaults;
        bool held = raw.kind == InputEvent::Kind::PadDown;
        // A code outside PadButton presses no action, but the raw event is still queued after this
        // block.
        if (raw.code < static_cast<std::uint8_t>(PadButton::Count))
        {
            Key& heldAs = m_padHeldAs[raw.code];
            if (held && heldAs == Key::Count)
            {
                Action a = b.ActionOfPad(static_cast<PadButton>(raw.code));
                heldAs = a != Action::Count ? ActionKey(a) : Key::Count;
                if (heldAs != Key::Count)
                {
                    SetSource(heldAs, kPadButton, true, input);
                }
            }
            else if (!held && heldAs != Key::Count)
            {
                SetSource(heldAs, kPadButton, false, input);
                heldAs = Key::Count;
            }
        }
        input.Queue(raw); // after the keys it stands for: the gamepad stays the last device used
        return;
    }
    case InputEvent::Kind::PadAxis:
    {
        // The stick's bit in the mask doubles as the memory for two thresholds, so a stick resting
        // near one value does not flicker. At 0.6 the arrow goes down, at 0.4 it stays down, and
        // at 0.3 it is let go; from rest, 0.4 would not press it.
        auto axis = [&](Key key, float v)
        {
            bool held = (m_sources[static_cast<std::size_t>(key)] & kStick) != 0;
            SetSource(key, kStick, held ? v > kStickRelease : v > kStickPress, input);
        };
        // Each axis drives two opposite keys, the second with its sign turned, while x and y stay
        // independent: a stick at (0.7, 0.7) holds Right and Up together.
        axis(Key::Right, raw.value.x);
        axis(Key::Left, -raw.value.x);
        axis(Key::Up, raw.value.y);
        axis(Key::Down, -raw.value.y);
        input.Queue(raw);
        return;
    }
    case InputEvent::Kind::FocusLost:
        // Input releases everything it holds; the stick is centred.
        input.Queue(raw);
        input.Queue({InputEvent::Kind::PadAxis, 0, 0, {}});
        // Comes without key-ups because the FocusLost event already releases everything in Input.
        // A KeyUp that arrives later for a key held across the loss finds nothing held and queues
        // nothing.
        Reset();
        return;
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp:
        input.Queue(raw);
        return;
    // Feed makes this event itself from each KeyDown, so one that is fed in is dropped rather than
    // counted twice.
    case InputEvent::Kind::Pressed:
        return;
    }
}

// ---- InputBackend ----

InputBackend::~InputBackend()
{
    // Each entry stands for one SDL opening, so one close each is right. SDL's controller
    // subsystem must still be running at this point.
    for (SDL_GameController* pad : m_pads)
    {
        SDL_GameControllerClose(pad);
    }
}

// Queues nothing. The sent values go back to zero to agree with the centred stick that InputMapper
// queues on a lost focus; a mouse release that comes later is ignored by Translate, since no
// button is held any more.
void InputBackend::Release()
{
    m_mouseDown = false;
    m_axisX = m_axisY = 0.0f;
    m_sentX = m_sentY = 0.0f;
}

int InputBackend::LoadPadMappings(const std::string& settingsDir)
{
    std::vector<std::string> files;
    if (!settingsDir.empty())
    {
        files.push_back((std::filesystem::path(settingsDir) / kPadMappingsFile).string());
    }
    // SDL read this one when it started; read again after the folder's, so that it wins.
    const char* named = std::getenv(SDL_HINT_GAMECONTROLLERCONFIG_FILE);
    if (named != nullptr && named[0] != '\0')
    {
        files.push_back(named);
    }
    int total = 0;
    for (const std::string& file : files)
    {
        std::error_code ec;
        // The error_code overloads do not throw: a path that cannot be examined counts as missing
        // and is skipped quietly, while a folder of that name is reported below.
        if (!std::filesystem::exists(file, ec))
        {
            continue;
        }
        if (!std::filesystem::is_regular_file(file, ec))
        {
            Log("gamepad: %s is not a file; no mappings are read from it", file.c_str());
            continue;
        }
        int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
        if (added < 0)
        {
            Log("gamepad: %s: %s; its mappings are not used", file.c_str(), SDL_GetError());
            continue;
        }
        LogDetail("gamepad: %d mappings from %s", added, file.c_str());
        total += added;
    }
    // SDL announces a mapped joystick only when it is plugged in: those already there open now.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_IsGameController(i))
        {
            // Pads that are open already are harmless here, because OpenPad undoes the second
            // opening.
            OpenPad(i);
        }
    }
    return total;
}

void InputBackend::NoteJoystick(int deviceIndex)
{
    if (SDL_IsGameController(deviceIndex))
    {
        OpenPad(deviceIndex); // mapped since SDL saw it plugged in
        return;
    }
    // As a mapping line names it: without the name's checksum SDL keeps in bytes 2 and 3.
    SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(deviceIndex);
    id.data[2] = id.data[3] = 0;
    // Sixteen bytes as two hex digits each, plus the terminating zero, make 33.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(id, guid, sizeof(guid));
    if (std::find(m_unmappedSaid.begin(), m_unmappedSaid.end(), guid) != m_unmappedSaid.end())
    {
        return;
    }
    m_unmappedSaid.emplace_back(guid);
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    Log("gamepad: \"%s\" (%s) has no mapping and is ignored; add one to %s in the settings folder",
        name != nullptr ? name : "?", guid, kPadMappingsFile);
}

// Keeps every controller in m_pads once, with a single SDL opening behind it. The device index is
// not stored, since SDL renumbers devices as they come and go.
void InputBackend::OpenPad(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
    {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr)
    {
        return;
    }
    if (std::find(m_pads.begin(), m_pads.end(), pad) != m_pads.end())
    {
        SDL_GameControllerClose(pad); // open already: SDL counted this second opening
        return;
    }
    m_pads.push_back(pad);
}

// Looks the pad up by instance id, which stays the same while it is connected. The loop ends right
// after the erase, so the shifted indices are not used again; an unknown id is ignored.
void InputBackend::ClosePad(std::int32_t instanceId)
{
    for (std::size_t i = 0; i < m_pads.size(); ++i)
    {
        SDL_Joystick* joy = SDL_GameControllerGetJoystick(m_pads[i]);
        if (joy != nullptr && SDL_JoystickInstanceID(joy) == instanceId)
        {
            SDL_GameControllerClose(m_pads[i]);
            m_pads.erase(m_pads.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void InputBackend::Translate(const SDL_Event& ev, int windowW, int windowH, std::vector<InputEvent>& out)
{
    // A window without a size counts as one pixel, which keeps the mouse divisions below from
    // dividing by zero.
    float w = static_cast<float>(windowW > 0 ? windowW : 1);
    float h = static_cast<float>(windowH > 0 ? windowH : 1);
    InputEvent e;
    switch (ev.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // The system's auto-repeat is no new press; let through, each repeat would make
        // InputMapper queue another Pressed.
        if (ev.key.repeat != 0)
        {
            return;
        }
        Key key;
        if (!KeyFromName(SDL_GetKeyName(ev.key.keysym.sym), key))
        {
            return;
        }
        // Alt+Return toggles fullscreen; it must not also press the focused button.
        if (key == Key::Return && (ev.key.keysym.mod & KMOD_ALT) != 0 && ev.type == SDL_KEYDOWN)
        {
            // Only the press is dropped. Return may have gone down before Alt, and then its
            // release must still come through; a release without a press changes nothing in
            // InputMapper.
            return;
        }
        e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.code = static_cast<std::uint8_t>(key);
        out.push_back(e);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // SDL gives finger positions as fractions already, so the window's size is not used here.
        // The mask below leaves ids from 0 up, so no finger can take the mouse's -1.
        e.kind = ev.type == SDL_FINGERDOWN
                     ? InputEvent::Kind::TouchDown
                     : (ev.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp : InputEvent::Kind::TouchMove);
        // Finger ids are 64-bit in SDL; the low bits are unique enough among the fingers down at once.
        e.fingerId = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
        if (e.kind != InputEvent::Kind::TouchUp)
        {
            e.value = {QuantizeTouch(ev.tfinger.x), QuantizeTouch(ev.tfinger.y)};
        }
        out.push_back(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches; they are skipped so that one finger is not
        // seen twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
        {
            return;
        }
        // Drops a press while pressed and a release while released, such as the release that
        // follows a call to Release.
        if ((ev.type == SDL_MOUSEBUTTONDOWN) == m_mouseDown)
        {
            return;
        }
        m_mouseDown = ev.type == SDL_MOUSEBUTTONDOWN;
        e.kind = m_mouseDown ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
        e.fingerId = -1;
        if (m_mouseDown)
        {
            e.value = {QuantizeTouch(static_cast<float>(ev.button.x) / w),
                       QuantizeTouch(static_cast<float>(ev.button.y) / h)};
        }
        out.push_back(e);
        return;
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
        {
            return;
        }
        e.kind = InputEvent::Kind::TouchMove;
        e.fingerId = -1;
        e.value = {QuantizeTouch(static_cast<float>(ev.motion.x) / w),
                   QuantizeTouch(static_cast<float>(ev.motion.y) / h)};
        out.push_back(e);
        return;
    case SDL_JOYDEVICEADDED:
        NoteJoystick(ev.jdevice.which);
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // SDL puts a device index in "which" when a device is added, but an instance id when it is
        // removed, hence the different parameters of OpenPad and ClosePad.
        OpenPad(ev.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(ev.cdevice.which);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        PadButton b;
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(ev.cbutton.button));
        if (name == nullptr || !PadButtonFromName(name, b))
        {
            return;
        }
        e.kind = ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
        e.code = static_cast<std::uint8_t>(b);
        out.push_back(e);
        return;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        // The lowest value, -32768, gives slightly less than -1, which the clamps below cut off.
        // Each event brings one axis only, so the other keeps its last value in the member.
        float v = static_cast<float>(ev.caxis.value) / 32767.0f;
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        {
            m_axisX = Clamp(v, -1.0f, 1.0f);
        }
        else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        {
            // SDL's y grows downwards, the game's upwards.
            m_axisY = Clamp(-v, -1.0f, 1.0f);
        }
        else
        {
            return;
        }
        // A round dead zone, rescaled so the stick still reaches 1 at the rim.
        float len = std::sqrt(m_axisX * m_axisX + m_axisY * m_axisY);
        float x = 0.0f, y = 0.0f;
        if (len > kStickDeadZone)
        {
            // Dividing by len keeps the direction and replaces the length; len is above the dead
            // zone here, so never zero. At (0.625, 0) the new length is (0.625 - 0.25) / 0.75 =
            // 0.5, and x becomes 0.5. In the corner (1, 1) the length is capped at 1, giving 0.71
            // on both axes.
            float k = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone)) / len;
            x = QuantizeAxis(m_axisX * k);
            y = QuantizeAxis(m_axisY * k);
        }
        // Compared after rounding, so jitter smaller than a step queues nothing, and a stick that
        // falls into the dead zone sends a single (0, 0).
        if (x == m_sentX && y == m_sentY)
        {
            return;
        }
        m_sentX = x;
        m_sentY = y;
        e.kind = InputEvent::Kind::PadAxis;
        e.value = {x, y};
        out.push_back(e);
        return;
    }
    default:
        return;
    }
}

} // namespace pf
