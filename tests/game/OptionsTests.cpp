// The options panel, the on-screen controls' layout and the controls card, on the shipped scene.
#include "ShippedGame.h"

#include "game/ControlsCard.h"
#include "game/OptionsPanel.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/input/InputBackend.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "player/JoytickControl.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// The shipped game driven by physical keys through the bindings, as the app drives it.
struct Menus : test::ShippedGame
{
    pf::InputMapper mapper;
    // The mapper is given the address of the world's own bindings, so a key rebound on the panel
    // counts from the next event fed, without a second call here. The base class has already built
    // the world when this body runs.
    Menus() { mapper.SetBindings(&world.bindings()); }

    // One step runs with the key down and one with it up, so each call is a complete press and the
    // same key can be pressed again straight after. Game time moves on by two steps per call.
    void Press(pf::Key k)
    {
        mapper.Feed({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(k), 0, {}}, world.input());
        world.Step();
        mapper.Feed({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(k), 0, {}}, world.input());
        world.Step();
    }
    pf::GameObject* Object(const char* path) { return world.scene().Find(path); }
    // Active in the hierarchy, so a panel under a switched-off parent counts as closed. So does a
    // path that finds nothing.
    bool Open(const char* path)
    {
        pf::GameObject* o = Object(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // With nothing focused this gives an empty name, so a comparison fails instead of following a
    // null pointer.
    std::string Focused()
    {
        pf::UiButton* b = world.ui().focusedButton();
        return b != nullptr ? b->gameObject()->name() : "";
    }
    // Gives the focus to the named button of the options panel (the arrows reach every one of them:
    // MenuFocus tests walk them).
    bool FocusOn(const std::string& name)
    {
        // An unknown name clears the focus, and the comparison below then returns false for the
        // caller's assert. The sliders are focused through here too, so their objects must also
        // answer to UiButton.
        pf::GameObject* o = Object(("Canvas/PanelOptions/" + name).c_str());
        world.ui().SetFocus(o != nullptr ? o->GetComponent<pf::UiButton>() : nullptr);
        world.Step();
        return Focused() == name;
    }
    game::OptionsPanel* options()
    {
        // Tests call this before the panel is opened, so Find has to reach inactive objects as
        // well.
        return Object("Canvas/PanelOptions")->GetComponent<game::OptionsPanel>();
    }
};

} // namespace

TEST(Options, OpensFromHomeAndPauseAfterTheirOwnButtonsAndEscapeGoesBack)
{
    Menus g;
    ASSERT_NE(g.gc, nullptr);
    g.world.Step();
    EXPECT_EQ(g.Focused(), "BtnStart") << "the home screen still opens on its start button";
    EXPECT_FALSE(g.Open("Canvas/PanelControls")) << "no controls card outside a player's own game";

    // Options sits in the upper right corner: nothing lies above start, Right reaches it.
    g.Press(pf::Key::Up);
    EXPECT_EQ(g.Focused(), "BtnStart");
    g.Press(pf::Key::Right);
    EXPECT_EQ(g.Focused(), "BtnOptions");
    g.Press(pf::Key::Return);
    EXPECT_TRUE(g.Open("Canvas/PanelOptions"));
    EXPECT_TRUE(g.Open("Canvas/PanelHome")) << "the home screen waits underneath";
    EXPECT_EQ(g.Focused(), "BtnBack");
    g.Press(pf::Key::Escape);
    EXPECT_FALSE(g.Open("Canvas/PanelOptions"));
    EXPECT_EQ(g.Focused(), "BtnStart");

    // In a stage: pause, then Options is under continue.
    g.Press(pf::Key::Return);
    // Escape gave the focus back to BtnStart, so the Return above started the stage. The wait lets
    // it get under way before Escape is pressed to pause.
    g.Seconds(3.0f);
    g.Press(pf::Key::Escape);
    ASSERT_TRUE(g.Open("Canvas/PanelPause"));
    // Bounded, so a focus that never arrives fails the assert below instead of looping for good.
    for (int i = 0; i < 3 && g.Focused() != "BtnContinue"; ++i)
    {
        g.Press(pf::Key::Escape); // closes the interstitial the pause asked for
    }
    ASSERT_EQ(g.Focused(), "BtnContinue");
    g.Press(pf::Key::Down);
    EXPECT_EQ(g.Focused(), "BtnOptions");
    g.Press(pf::Key::Return);
    ASSERT_TRUE(g.Open("Canvas/PanelOptions"));
    g.Press(pf::Key::Escape);
    EXPECT_FALSE(g.Open("Canvas/PanelOptions"));
    EXPECT_TRUE(g.Open("Canvas/PanelPause")) << "Escape over the pause panel closes only the options";
    // Closing the options must not set time running again: the pause underneath still owns it.
    EXPECT_EQ(g.world.time().timeScale, 0.0f);
}

TEST(Options, SlidersStoreTheirValueAndUseItAtOnce)
{
    struct Case
    {
        const char* slider;
        const char* key;
        // One step is a tenth of the slider's range. Size runs over 100 percent, so 100 becomes
        // 90; opacity runs from 20 to 100, so a step is 8 and 100 becomes 92.
        int afterOneLeft; // from the default, one step down
    };
    const Case cases[] = {
        {"MusicSlider", "musicVolume", 90},
        {"EffectsSlider", "effectsVolume", 90},
        {"SizeSlider", "touchSize", 90},       // 50 to 150 percent
        {"OpacitySlider", "touchOpacity", 92}, // 20 to 100 percent
    };
    for (const Case& c : cases)
    {
        // A new game for each case, so every slider steps down from its default and not from what
        // an earlier case left.
        Menus g;
        ASSERT_NE(g.gc, nullptr);
        g.options()->Open();
        g.world.Step();
        ASSERT_TRUE(g.FocusOn(c.slider)) << c.slider;
        g.Press(pf::Key::Left);
        EXPECT_EQ(g.Focused(), c.slider) << "Left sets the slider, it does not move on";
        // The fallback of -1 is no value a slider can hold, so a setting that was never stored
        // fails here.
        EXPECT_EQ(g.world.settings().GetInt(c.key, -1), c.afterOneLeft) << c.key;
    }

    Menus g;
    g.options()->Open();
    g.world.Step();
    ASSERT_TRUE(g.FocusOn("MusicSlider"));
    // Ten steps lead from 100 to 0; the two extra ones check that the slider stops at its end and
    // does not go below zero.
    for (int i = 0; i < 12; ++i)
    {
        g.Press(pf::Key::Left);
    }
    EXPECT_EQ(g.world.settings().GetInt("musicVolume", -1), 0);
    EXPECT_FLOAT_EQ(pf::AudioSource::BusVolume(pf::AudioBus::Music), 0.0f) << "the music is silent at once";
    EXPECT_FLOAT_EQ(pf::AudioSource::BusVolume(pf::AudioBus::Effects), 1.0f) << "the effects keep theirs";
    g.Press(pf::Key::Right);
    EXPECT_NEAR(pf::AudioSource::BusVolume(pf::AudioBus::Music), 0.1f, 1e-6f);
    // The bus volumes are reached through static functions and not through the world, so the music
    // is set back by hand for tests that run later in the same process.
    pf::AudioSource::SetBusVolume(pf::AudioBus::Music, 1.0f);
}

TEST(Options, AKeyBoundOnThePanelDrivesItsActionAndResetBringsTheDefaultsBack)
{
    Menus g;
    ASSERT_NE(g.gc, nullptr);
    g.options()->Open();
    g.world.Step();
    ASSERT_TRUE(g.FocusOn("KeyJump"));
    g.Press(pf::Key::Return);
    EXPECT_EQ(g.options()->capturing(), pf::Action::Jump);
    auto* label = g.Object("Canvas/PanelOptions/KeyJump/Label")->GetComponent<pf::UiText>();
    EXPECT_EQ(label->text(), "PRESS");
    g.Press(pf::Key::Down); // a key that would move the focus is bound instead
    EXPECT_EQ(g.Focused(), "KeyJump");
    EXPECT_EQ(g.world.bindings().key(pf::Action::Jump), pf::Key::Down);
    // Binding a key already in use swaps the two: jump goes from X to Down, and the down action
    // gets X. No action is left without a key.
    EXPECT_EQ(g.world.bindings().key(pf::Action::Down), pf::Key::X) << "down took jump's old key";
    EXPECT_EQ(label->text(), "DOWN");

    // Now C, bound the same way.
    g.Press(pf::Key::Return);
    g.Press(pf::Key::C);
    EXPECT_EQ(g.world.bindings().key(pf::Action::Jump), pf::Key::C);
    EXPECT_EQ(g.world.settings().GetInt("key.jump", -1), static_cast<int>(pf::Key::C)) << "stored at once";
    // Fed by hand because Press would also release the key, and the down edge has to be read in
    // the very step it happens.
    g.mapper.Feed({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(pf::Key::C), 0, {}},
                  g.world.input());
    g.world.Step();
    // The mapper turns a bound key into its action's default key. The game goes on asking for X,
    // whichever key the player chose for jump.
    EXPECT_TRUE(g.world.input().GetKeyDown(pf::Key::X)) << "C is the jump now";
    g.mapper.Feed({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(pf::Key::C), 0, {}},
                  g.world.input());
    g.world.Step();
    g.Press(pf::Key::Return);
    // The first Return starts the capture and the second cancels it, so Return cannot be bound
    // this way. Action::Count means that no capture is running.
    g.Press(pf::Key::Return); // Return gives up
    EXPECT_EQ(g.options()->capturing(), pf::Action::Count);
    EXPECT_EQ(g.world.bindings().key(pf::Action::Jump), pf::Key::C);

    // Gamepad: fire onto y.
    ASSERT_TRUE(g.FocusOn("PadFire"));
    g.Press(pf::Key::Return);
    g.mapper.Feed({pf::InputEvent::Kind::PadDown, static_cast<std::uint8_t>(pf::PadButton::Y), 0, {}},
                  g.world.input());
    g.world.Step();
    EXPECT_EQ(g.world.bindings().pad(pf::Action::Fire), pf::PadButton::Y);
    EXPECT_EQ(g.Object("Canvas/PanelOptions/PadFire/Label")->GetComponent<pf::UiText>()->text(), "Y");

    // The controls card names the keys as bound.
    EXPECT_NE(game::ControlsCard::KeysText(g.world.bindings()).find("C  JUMP"), std::string::npos);

    ASSERT_TRUE(g.FocusOn("BtnResetKeys"));
    g.Press(pf::Key::Return);
    EXPECT_TRUE(g.world.bindings().isDefault());
    // Reset removes the stored entry instead of writing the default into it.
    EXPECT_FALSE(g.world.settings().HasKey("key.jump"));
    EXPECT_EQ(label->text(), "X");
}

TEST(Options, FullscreenScalingAndTheControlsSideAreStoredAndTheTouchFollowsThem)
{
    Menus g;
    ASSERT_NE(g.gc, nullptr);
    game::OptionsPanel* o = g.options();
    o->Open();
    g.world.Step();
    o->BtnFullscreen();
    EXPECT_EQ(g.world.settings().GetInt(pf::kFullscreenKey, 0), 1);
    o->BtnScaling();
    EXPECT_EQ(g.world.settings().GetInt(pf::kScalingKey, 0), 1);
    // The UI maps the window through the stored scaling: at 1280x720 pixel-perfect has 160-pixel bars.
    g.world.input().SetScreenSize(1280, 720);
    // The canvas is 480x270. Pixel-perfect takes the whole factor 2, a 960-pixel picture with
    // (1280 - 960) / 2 = 160 pixels on each side, so window x 160 is canvas x 0. Filling the
    // window, the factor is 2.667 and the same x gives 160 / 2.667 = 60.
    EXPECT_FLOAT_EQ(g.world.ui().ScreenToCanvas({160, 630}).x, 0.0f);
    o->BtnScaling();
    EXPECT_FLOAT_EQ(g.world.ui().ScreenToCanvas({160, 630}).x, 60.0f);
    g.world.input().SetScreenSize(960, 540);

    // Left-handed and larger: the joystick's area moves to the lower right and a finger there steers.
    o->BtnLeftHanded();
    g.world.settings().SetInt("touchSize", 150);
    // Going back returns to the home screen, where the Return below presses start.
    o->Back();
    g.Press(pf::Key::Return); // start stage 1: the controls show
    g.Seconds(3.0f);
    pf::GameObject* area = g.Object("Canvas/JoyStickControl/JoyArea");
    ASSERT_TRUE(area->activeInHierarchy());
    pf::UiRect r = area->GetComponent<pf::RectTransform>()->rect();
    // 480 is the canvas width, so the area ends exactly at the right edge.
    EXPECT_FLOAT_EQ(r.xMax(), 480.0f) << "lower right";
    pf::UiRect fire = g.Object("Canvas/JoyStickControl/BtnFire")->GetComponent<pf::RectTransform>()->rect();
    pf::UiRect base =
        g.Object("Canvas/JoyStickControl/JoyArea/Base")->GetComponent<pf::RectTransform>()->rect();
    // At 150 percent, 64 becomes 96 for the fire button and 90 becomes 135 for the base.
    EXPECT_FLOAT_EQ(fire.w, 96.0f) << "one and a half times as large";
    EXPECT_FLOAT_EQ(base.w, 135.0f);
    EXPECT_LT(fire.xMax(), r.x) << "fire moved to the left, clear of the joystick's area";
    EXPECT_GE(base.x, r.x) << "the base stays inside the area";

    auto* stick = area->GetComponent<game::JoytickControl>();
    const pf::Vec2 rest = stick->defaultPosition();
    // A finger on the base's rest place, then to its right: the stick points right.
    auto toWindow = [&](pf::Vec2 local)
    {
        pf::Vec2 canvas = {r.x + local.x, r.y + local.y};
        // Touches are given as fractions of the window with y counted from the top, while canvas y
        // counts from the bottom: canvas (240, 67.5) becomes (0.5, 0.75). This holds because a
        // 960x540 window has the canvas's shape and so no bars.
        return pf::Vec2{canvas.x / 480.0f, 1.0f - canvas.y / 270.0f};
    };
    pf::Vec2 at = toWindow(rest);
    // The 7 names the finger; the moves and the release below carry the same number to continue
    // this touch.
    g.world.input().Queue({pf::InputEvent::Kind::TouchDown, 0, 7, at});
    g.world.Step();
    pf::Vec2 right = toWindow(rest + pf::Vec2{60.0f, 0.0f});
    for (int i = 0; i < 20; ++i)
    {
        g.world.input().Queue({pf::InputEvent::Kind::TouchMove, 0, 7, right});
        g.world.Step();
    }
    EXPECT_TRUE(stick->dragging());
    EXPECT_NEAR(stick->GetAngle(), 0.0f, 5.0f);
    g.world.input().Queue({pf::InputEvent::Kind::TouchUp, 0, 7, {}});
    g.world.Step();
}

TEST(ControlsCard, ShowsOnAPlayersFirstStartOnlyAndStaysClosedOnceClosed)
{
    const std::string dir = (std::filesystem::temp_directory_path() / "ef-controls-card").string();
    // Cleared before the run as well as after it, since settings left by an interrupted run would
    // make the first start look like a later one.
    std::filesystem::remove_all(dir);
    game::ControlsCard::ShowOnFirstStart = true;
    // Two starts on one settings folder, each with a new world: the first closes the card, the
    // second must remember that.
    for (int run = 0; run < 2; ++run)
    {
        game::GameContent content;
        pf::World world;
        // Opened before the content is built, so what the first run stored is there when the card
        // decides whether to show.
        world.settings().Open(dir);
        ASSERT_TRUE(content.Load(EF_ASSETS_DIR) && content.Build(world));
        pf::InputMapper mapper;
        world.Step();
        pf::GameObject* card = world.scene().Find("Canvas/PanelControls");
        if (run == 1)
        {
            EXPECT_FALSE(card->activeInHierarchy()) << "closed on the first start, not shown again";
            break;
        }
        ASSERT_TRUE(card->activeInHierarchy());
        EXPECT_EQ(world.ui().focusedButton()->gameObject()->name(), "BtnGotIt");
        auto* controls = world.scene().Find("Canvas/PanelControls/TxtControls")->GetComponent<pf::UiText>();
        EXPECT_NE(controls->text().find("X  JUMP"), std::string::npos) << controls->text();
        auto* rules = world.scene().Find("Canvas/PanelControls/TxtRules")->GetComponent<pf::UiText>();
        EXPECT_NE(rules->text().find("EVERY 3,000 POINTS"), std::string::npos);
        // Return closes the card, not the home screen's start.
        mapper.Feed({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(pf::Key::Return), 0, {}},
                    world.input());
        // If this one press also reached the start button underneath, the home panel would be gone
        // in the check below.
        world.Step();
        EXPECT_FALSE(card->activeInHierarchy());
        EXPECT_TRUE(world.scene().Find("Canvas/PanelHome")->activeInHierarchy());
        // The next run shares nothing with this world but the folder, so the closing has to be
        // written out before the world goes.
        world.settings().Sync();
    }
    // The flag is static and outlives both worlds; with it off, games built afterwards start
    // without the card.
    game::ControlsCard::ShowOnFirstStart = false;
    std::filesystem::remove_all(dir);

    // Shown again from the options, with the on-screen controls once a finger touched the screen.
    Menus g;
    g.options()->Open();
    g.world.Step();
    // The touch gets its own step before the card is opened, because the card's text depends on
    // whether a finger has been seen.
    g.world.input().Queue({pf::InputEvent::Kind::TouchDown, 0, 3, {0.98f, 0.02f}});
    g.world.Step();
    g.options()->BtnHowToPlay();
    g.world.Step();
    ASSERT_TRUE(g.Open("Canvas/PanelControls"));
    EXPECT_NE(g.Object("Canvas/PanelControls/TxtControls")->GetComponent<pf::UiText>()->text().find("STICK"),
              std::string::npos);
    g.Press(pf::Key::Escape);
    EXPECT_FALSE(g.Open("Canvas/PanelControls"));
    EXPECT_TRUE(g.Open("Canvas/PanelOptions")) << "Escape closes the card only, back to the options";
}
