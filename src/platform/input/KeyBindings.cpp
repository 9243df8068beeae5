/*
 * Maps the player's actions to keys and gamepad buttons through parallel tables indexed by the
 * Action value. BindKey and BindPad swap rather than duplicate, so the reverse lookups can stop at
 * the first match. Load checks a whole set of stored numbers before it replaces the defaults, and
 * Save stores what differs from them. RecordingLines and ApplyRecordingLine carry the same
 * differences as text, by name instead of number.
 */
#include "platform/input/KeyBindings.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace pf
{

namespace
{
// In Action order, like the tables below. Renaming an entry cuts off the bindings already saved
// under its old name.
constexpr const char* kActionNames[] = {"left", "right", "up", "down", "jump", "fire", "pause"};
// Catches a changed number of actions, but not a changed order.
static_assert(sizeof(kActionNames) / sizeof(kActionNames[0]) == KeyBindings::kCount);

// Differs from the default keys in the last entry: the game reads Pause for that action, while the
// player presses Escape by default.
constexpr Key kActionKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::X, Key::Z, Key::Pause};
constexpr Key kDefaultKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::X, Key::Z, Key::Escape};
constexpr PadButton kDefaultPads[] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp,
                                      PadButton::DpadDown, PadButton::A,         PadButton::X,
                                      PadButton::Start};
} // namespace

// Takes a real action: Action::Count would index one past the table.
const char* ActionName(Action action)
{
    return kActionNames[static_cast<std::size_t>(action)];
}

// Leaves out untouched when no name matches.
bool ActionFromName(std::string_view name, Action& out)
{
    for (std::size_t i = 0; i < KeyBindings::kCount; ++i)
    {
        if (name == kActionNames[i])
        {
            out = static_cast<Action>(i);
            return true;
        }
    }
    return false;
}

Key ActionKey(Action action)
{
    return kActionKeys[static_cast<std::size_t>(action)];
}

Key KeyBindings::DefaultKey(Action a)
{
    return kDefaultKeys[Index(a)];
}
PadButton KeyBindings::DefaultPad(Action a)
{
    return kDefaultPads[Index(a)];
}

bool KeyBindings::Bindable(Key key)
{
    switch (key)
    {
    case Key::Return:
    case Key::F3:
    case Key::F11:
    case Key::LeftAlt:
    case Key::RightAlt:
    case Key::Back:
    case Key::Count:
        return false;
    default:
        return true;
    }
}

void KeyBindings::Reset()
{
    for (std::size_t i = 0; i < kCount; ++i)
    {
        m_keys[i] = kDefaultKeys[i];
        m_pads[i] = kDefaultPads[i];
    }
}

// Keeps each key on one action by a swap. With jump on X and fire on Z, binding jump to Z leaves
// fire on X.
bool KeyBindings::BindKey(Action a, Key key)
{
    if (!Bindable(key) || a == Action::Count)
    {
        return false;
    }
    // The owner must be found before the write below, or the search could return this action
    // instead. If the action already has the key, it is its own owner and the swap changes
    // nothing.
    Action other = ActionOfKey(key);
    if (other != Action::Count)
    {
        m_keys[Index(other)] = m_keys[Index(a)];
    }
    m_keys[Index(a)] = key;
    return true;
}

bool KeyBindings::BindPad(Action a, PadButton button)
{
    if (button == PadButton::Count || a == Action::Count)
    {
        return false;
    }
    Action other = ActionOfPad(button);
    if (other != Action::Count)
    {
        m_pads[Index(other)] = m_pads[Index(a)];
    }
    m_pads[Index(a)] = button;
    return true;
}

bool KeyBindings::isDefault() const
{
    for (std::size_t i = 0; i < kCount; ++i)
    {
        if (m_keys[i] != kDefaultKeys[i] || m_pads[i] != kDefaultPads[i])
        {
            return false;
        }
    }
    return true;
}

Action KeyBindings::ActionOfKey(Key key) const
{
    for (std::size_t i = 0; i < kCount; ++i)
    {
        if (m_keys[i] == key)
        {
            return static_cast<Action>(i);
        }
    }
    return Action::Count;
}

Action KeyBindings::ActionOfPad(PadButton button) const
{
    for (std::size_t i = 0; i < kCount; ++i)
    {
        if (m_pads[i] == button)
        {
            return static_cast<Action>(i);
        }
    }
    return Action::Count;
}

void KeyBindings::Load(const Settings& settings)
{
    // A device whose stored set is rejected further down simply keeps these defaults.
    Reset();
    const char* where = settings.path().empty() ? "(in memory)" : settings.path().c_str();
    // Candidates are gathered in copies so that one bad entry cannot leave a device half loaded.
    // Keys and buttons are judged apart: a bad key does not cost the player the gamepad bindings.
    std::array<Key, kCount> keys = m_keys;
    std::array<PadButton, kCount> pads = m_pads;
    std::string badKey, badPad;
    for (std::size_t i = 0; i < kCount; ++i)
    {
        std::string k = std::string("key.") + kActionNames[i];
        int v = settings.GetInt(k, static_cast<int>(kDefaultKeys[i]));
        // The range is checked on the int, before the cast, since the settings can hold numbers
        // that are no Key.
        if (v < 0 || v >= static_cast<int>(Key::Count) || !Bindable(static_cast<Key>(v)))
        {
            // A later bad entry replaces this text, so the log names the last one.
            badKey = k + " is " + std::to_string(v) + ", not a key that can be bound";
        }
        else
        {
            keys[i] = static_cast<Key>(v);
        }
        std::string p = std::string("pad.") + kActionNames[i];
        int b = settings.GetInt(p, static_cast<int>(kDefaultPads[i]));
        if (b < 0 || b >= static_cast<int>(PadButton::Count))
        {
            badPad = p + " is " + std::to_string(b) + ", not a gamepad button";
        }
        else
        {
            pads[i] = static_cast<PadButton>(b);
        }
    }
    // Looks for duplicates once the numbers themselves are good. Unset actions take part with
    // their defaults: a stored fire key equal to jump's default clashes even if jump has no entry.
    // The break leaves the inner loop, and the filled message ends the outer one.
    for (std::size_t i = 0; i < kCount && badKey.empty(); ++i)
    {
        for (std::size_t j = i + 1; j < kCount; ++j)
        {
            if (keys[i] == keys[j])
            {
                badKey = std::string(kActionNames[i]) + " and " + kActionNames[j] + " share the key " +
                         KeyName(keys[i]);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < kCount && badPad.empty(); ++i)
    {
        for (std::size_t j = i + 1; j < kCount; ++j)
        {
            if (pads[i] == pads[j])
            {
                badPad = std::string(kActionNames[i]) + " and " + kActionNames[j] + " share the button " +
                         PadButtonName(pads[i]);
                break;
            }
        }
    }
    if (badKey.empty())
    {
        m_keys = keys;
    }
    else
    {
        Log("settings: %s: %s; using the default keys", where, badKey.c_str());
    }
    if (badPad.empty())
    {
        m_pads = pads;
    }
    else
    {
        Log("settings: %s: %s; using the default gamepad buttons", where, badPad.c_str());
    }
}

void KeyBindings::Save(Settings& settings) const
{
    for (std::size_t i = 0; i < kCount; ++i)
    {
        std::string k = std::string("key.") + kActionNames[i];
        std::string p = std::string("pad.") + kActionNames[i];
        // Deleting matters as much as writing: an entry left from an earlier binding would come
        // back at the next Load.
        if (m_keys[i] == kDefaultKeys[i])
        {
            settings.DeleteKey(k);
        }
        else
        {
            settings.SetInt(k, static_cast<int>(m_keys[i]));
        }
        if (m_pads[i] == kDefaultPads[i])
        {
            settings.DeleteKey(p);
        }
        else
        {
            settings.SetInt(p, static_cast<int>(m_pads[i]));
        }
    }
}

std::vector<std::pair<std::string, std::string>> KeyBindings::RecordingLines() const
{
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < kCount; ++i)
    {
        if (m_keys[i] != kDefaultKeys[i])
        {
            std::string name = KeyName(m_keys[i]);
            for (char& c : name)
            {
                c = c == ' ' ? '_' : c;
            }
            out.emplace_back(std::string("key-") + kActionNames[i], name);
        }
        if (m_pads[i] != kDefaultPads[i])
        {
            out.emplace_back(std::string("pad-") + kActionNames[i], PadButtonName(m_pads[i]));
        }
    }
    return out;
}

bool KeyBindings::IsRecordingLine(const std::string& name)
{
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    return name.rfind("key-", 0) == 0 || name.rfind("pad-", 0) == 0;
}

// Starting from the defaults, the lines of one recording can be applied one by one. The recorded
// set holds no key twice, so a later swap does not move an action that an earlier line has set.
bool KeyBindings::ApplyRecordingLine(const std::string& name, const std::string& value, std::string& error)
{
    Action a;
    // Both prefixes are four characters long, so substr(4) leaves the action's name. The prefix
    // test comes first and keeps substr within the string.
    if (!IsRecordingLine(name) || !ActionFromName(std::string_view(name).substr(4), a))
    {
        error = "\"" + name + "\" is not an action's key or button";
        return false;
    }
    // The prefix is known to be one of the two here, so its first letter tells them apart.
    if (name[0] == 'k')
    {
        std::string keyName = value;
        for (char& c : keyName)
        {
            // Undoes the replacement made in RecordingLines, as KeyFromName expects the name with
            // its blanks.
            c = c == '_' ? ' ' : c;
        }
        Key key;
        if (!KeyFromName(keyName, key) || !BindKey(a, key))
        {
            error = "\"" + value + "\" is not a key an action can be bound to";
            return false;
        }
        return true;
    }
    PadButton b;
    if (!PadButtonFromName(value, b) || !BindPad(a, b))
    {
        error = "\"" + value + "\" is not a gamepad button";
        return false;
    }
    return true;
}

} // namespace pf
