#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"
#include "platform/input/KeyBindings.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pf;

namespace
{

// Physical key presses through the mapper, one step each, as the app feeds them.
struct Keys
{
    World world;
    InputMapper mapper;
    Keys() { mapper.SetBindings(&world.bindings()); }
    void Down(Key k)
    {
        mapper.Feed({InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(k), 0, {}}, world.input());
        world.Step();
    }
    void Up(Key k)
    {
        mapper.Feed({InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(k), 0, {}}, world.input());
        world.Step();
    }
    void Pad(PadButton b, bool down)
    {
        mapper.Feed(
            {down ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp, static_cast<std::uint8_t>(b), 0, {}},
            world.input());
        world.Step();
    }
    const Input& in() { return world.input(); }
};

} // namespace

TEST(KeyBindings, ActionsComeThroughAsTheirKeysWhateverTheyAreBoundTo)
{
    Keys k;
    // Defaults: X jumps, Escape is the pause action and stays Escape for the menus.
    k.Down(Key::X);
    EXPECT_TRUE(k.in().GetKeyDown(Key::X));
    k.Up(Key::X);
    k.Down(Key::Escape);
    EXPECT_TRUE(k.in().GetKeyDown(Key::Pause));
    EXPECT_TRUE(k.in().GetKeyDown(Key::Escape));
    k.Up(Key::Escape);

    // Jump on C: C jumps, X no longer does; the physical key is still known for binding.
    ASSERT_TRUE(k.world.bindings().BindKey(Action::Jump, Key::C));
    k.Down(Key::C);
    EXPECT_TRUE(k.in().GetKeyDown(Key::X));
    EXPECT_EQ(k.in().pressedKey(), Key::C);
    k.Up(Key::C);
    EXPECT_FALSE(k.in().GetKey(Key::X));
    k.Down(Key::X);
    EXPECT_FALSE(k.in().GetKey(Key::X)) << "X is no action's key any more";
    EXPECT_EQ(k.in().pressedKey(), Key::X);
    k.Up(Key::X);

    // A key held while its binding changes lets go of the action it went down as.
    k.Down(Key::Left);
    ASSERT_TRUE(k.in().GetKey(Key::Left));
    k.world.bindings().BindKey(Action::Jump, Key::Left); // left gets C
    k.Up(Key::Left);
    EXPECT_FALSE(k.in().GetKey(Key::Left)) << "left is not stuck";
    k.world.bindings().BindKey(Action::Jump, Key::C);
    EXPECT_EQ(k.world.bindings().key(Action::Left), Key::Left);

    // Fire onto C takes it from jump, which gets fire's old key Z.
    ASSERT_TRUE(k.world.bindings().BindKey(Action::Fire, Key::C));
    EXPECT_EQ(k.world.bindings().key(Action::Jump), Key::Z);
    k.Down(Key::Z);
    EXPECT_TRUE(k.in().GetKeyDown(Key::X)) << "Z jumps now";
    EXPECT_FALSE(k.in().GetKey(Key::Z));
    k.Up(Key::Z);

    // The menus' and window's keys cannot be bound.
    for (Key fixed : {Key::Return, Key::F11, Key::F3, Key::LeftAlt, Key::Back})
    {
        EXPECT_FALSE(k.world.bindings().BindKey(Action::Left, fixed)) << KeyName(fixed);
    }
    EXPECT_EQ(k.world.bindings().key(Action::Left), Key::Left);

    // Gamepad: jump on b; a stays a raw button for the menus but no longer jumps.
    k.world.bindings().Reset();
    ASSERT_TRUE(k.world.bindings().BindPad(Action::Jump, PadButton::B));
    EXPECT_EQ(k.world.bindings().pad(Action::Jump), PadButton::B);
    k.Pad(PadButton::A, true);
    EXPECT_FALSE(k.in().GetKey(Key::X));
    EXPECT_TRUE(k.in().GetPadButtonDown(PadButton::A));
    k.Pad(PadButton::A, false);
    k.Pad(PadButton::B, true);
    EXPECT_TRUE(k.in().GetKeyDown(Key::X));
    EXPECT_EQ(k.in().pressedPadButton(), PadButton::B);
}

TEST(KeyBindings, SavedInTheSettingsAndABadValueGivesTheDefaults)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "ef_bindings_test";
    std::filesystem::remove_all(dir);
    {
        Settings s;
        s.Open(dir.string());
        KeyBindings b;
        b.BindKey(Action::Jump, Key::Space);
        b.BindPad(Action::Fire, PadButton::Y);
        b.Save(s);
        s.Sync();
    }
    Settings s;
    s.Open(dir.string());
    KeyBindings b;
    b.Load(s);
    EXPECT_EQ(b.key(Action::Jump), Key::Space);
    EXPECT_EQ(b.pad(Action::Fire), PadButton::Y);
    EXPECT_FALSE(b.isDefault());

    struct Case
    {
        const char* key;
        int value;
    };
    const Case bad[] = {
        {"key.jump", 200},                                 // no key at all
        {"key.jump", static_cast<int>(Key::Return)},       // a menu key
        {"key.fire", static_cast<int>(Key::Left)},         // shares left's key
        {"pad.pause", -1},                                 // no button
        {"pad.jump", static_cast<int>(PadButton::DpadUp)}, // shares up's button
    };
    for (const Case& c : bad)
    {
        Settings fresh;
        fresh.SetInt(c.key, c.value);
        KeyBindings loaded;
        loaded.BindKey(Action::Up, Key::W); // Load starts from the defaults
        loaded.Load(fresh);
        EXPECT_TRUE(loaded.isDefault()) << c.key << " " << c.value;
    }
    std::filesystem::remove_all(dir);
}

TEST(KeyBindings, RecordingLinesRoundTripAndRejectWhatIsNotOurs)
{
    KeyBindings b;
    EXPECT_TRUE(b.RecordingLines().empty());
    b.BindKey(Action::Fire, Key::LeftShift);
    b.BindPad(Action::Pause, PadButton::Back);
    auto lines = b.RecordingLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>("key-fire", "Left_Shift")));
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>("pad-pause", "back")));

    // Through a recording's text and back.
    Recording r;
    r.hasSeed = true;
    r.seed = 3;
    r.settings = lines;
    Recording parsed;
    std::string error;
    ASSERT_TRUE(ParseRecording(FormatRecording(r), "r.txt", parsed, error)) << error;
    KeyBindings replayed;
    for (const auto& [name, value] : parsed.settings)
    {
        ASSERT_TRUE(replayed.ApplyRecordingLine(name, value, error)) << error;
    }
    EXPECT_EQ(replayed.key(Action::Fire), Key::LeftShift);
    EXPECT_EQ(replayed.pad(Action::Pause), PadButton::Back);

    KeyBindings other;
    EXPECT_FALSE(other.ApplyRecordingLine("key-dance", "C", error));
    EXPECT_FALSE(other.ApplyRecordingLine("key-jump", "Return", error));
    EXPECT_FALSE(other.ApplyRecordingLine("pad-jump", "z", error));
    EXPECT_TRUE(other.isDefault());
}
