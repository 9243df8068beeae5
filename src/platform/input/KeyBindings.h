#pragma once

#include "platform/input/Input.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf
{

class Settings;

// The player's actions, each bound to one key and one gamepad button.
enum class Action : std::uint8_t
{
    Left,
    Right,
    Up,
    Down,
    Jump,
    Fire,
    Pause,
    Count
};

// "left", "right", "up", "down", "jump", "fire", "pause": the names the settings and recordings use.
const char* ActionName(Action action);
bool ActionFromName(std::string_view name, Action& out);
// The key the game reads for an action: Left, Right, Up, Down, X (jump), Z (fire), Pause.
Key ActionKey(Action action);

// Which key and gamepad button stand for each action. A key or button drives one action at most:
// binding it to a second one swaps the two. Return, F3, F11, Alt and Back stay the menus' and the
// window's own and cannot be bound; the stick always steers.
class KeyBindings
{
public:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Action::Count);

    KeyBindings() { Reset(); }

    void Reset();
    Key key(Action a) const { return m_keys[Index(a)]; }
    PadButton pad(Action a) const { return m_pads[Index(a)]; }
    static Key DefaultKey(Action a);
    static PadButton DefaultPad(Action a);
    static bool Bindable(Key key);

    // False (and nothing changed) for a key that cannot be bound.
    bool BindKey(Action a, Key key);
    bool BindPad(Action a, PadButton button);
    bool isDefault() const;

    // The actions a key or button drives (at most one); Action::Count when none.
    Action ActionOfKey(Key key) const;
    Action ActionOfPad(PadButton button) const;

    // Settings keys "key.jump", "pad.jump", ... (a Key or PadButton number; absent: the default). A
    // number that is no bindable key, or one bound twice, gives the defaults for that device and one
    // warning line naming the settings file.
    void Load(const Settings& settings);
    void Save(Settings& settings) const;

    // The bindings that differ from the defaults as recording lines: ("key-jump", "C"), ("pad-fire", "b");
    // blanks in a key's name become '_'.
    std::vector<std::pair<std::string, std::string>> RecordingLines() const;
    // Applies one such line; false with the reason for a name or value that is none of ours.
    bool ApplyRecordingLine(const std::string& name, const std::string& value, std::string& error);
    static bool IsRecordingLine(const std::string& name);

private:
    static std::size_t Index(Action a) { return static_cast<std::size_t>(a); }
    std::array<Key, kCount> m_keys{};
    std::array<PadButton, kCount> m_pads{};
};

} // namespace pf
