// The screens around the stages: results texts and the high score, pause and continue, return home,
// and the keys that press pause.
#include "GameFixture.h"

#include "audio/SoundManagerController.h"
#include "game/PauseKeys.h"
#include "platform/audio/Audio.h"
#include "platform/content/Template.h"
#include "platform/core/ObjectPool.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/ui/UiButton.h"
#include "player/ButtonControl.h"

#include <gtest/gtest.h>

#include <memory>

using test::GameFixture;

namespace
{

// The game fixture with the results texts, a sound manager and the pause keys wired as in the scene.
struct ScreensFixture : GameFixture
{
    // Clip lengths are given in samples at 44100 a second: the home music lasts 4 s, the pause
    // sound a quarter of a second and the stage music 8 s.
    pf::AudioClip home{"SoundHome", 44100, 44100 * 4};
    pf::AudioClip pause{"SoundPause", 44100, 44100 / 4};
    pf::AudioClip stage{"SoundState1", 44100, 44100 * 8};
    game::SoundManagerController* sm = nullptr;
    pf::AudioSource* music = nullptr;

    ScreensFixture()
    {
        pf::Scene& s = world.scene();
        auto text = [&s](const char* name, pf::GameObject* panel)
        { return s.Create(name, panel)->AddComponent<pf::UiText>(); };
        gc->TxtScoreWin = text("TxtScoreWin", gc->PanelWin);
        gc->TxtMangWin = text("TxtMangWin", gc->PanelWin);
        gc->TxtHiScoreWin = text("TxtHiScoreWin", gc->PanelWin);
        gc->TxtScoreLose = text("TxtScoreLose", gc->PanelLose);
        gc->TxtMangLose = text("TxtMangLose", gc->PanelLose);
        gc->TxtHiScoreLose = text("TxtHiScoreLose", gc->PanelLose);

        // Created inactive so that the music source and the clips are in place before the manager
        // wakes. It is switched on only at the end of the constructor.
        pf::GameObject* smObject = s.Create("SoundManager", nullptr, false);
        music = s.Create("Background", smObject)->AddComponent<pf::AudioSource>();
        sm = smObject->AddComponent<game::SoundManagerController>();
        sm->BackgroundSound = music;
        sm->SoundHome = &home;
        sm->SoundPause = &pause;
        sm->SoundState1 = &stage;
        smObject->SetActive(true);
    }

    // btnNextLv starts the stage that level holds at the time, so the level has to be set first.
    // The step afterwards gives the newly activated objects their first frame.
    void StartStageOne()
    {
        gc->level = 1;
        gc->btnNextLv();
        world.Step();
    }
    // Asks for both halves of a pause. A panel over a running game does not count, nor does
    // stopped time without the panel.
    bool Paused() { return Active(gc->PanelPause) && world.time().timeScale == 0.0f; }
};

} // namespace

TEST(Screens, ResultsShowScoreLivesAndAHighScoreThatOnlyGrows)
{
    struct Case
    {
        int stored;
        int score;
        int shownBest;
    };
    // A better score replaces the stored best, a lower one leaves it at 3000, and a player with
    // nothing yet sees 0.
    for (const Case c : {Case{1800, 2500, 2500}, Case{3000, 2500, 3000}, Case{0, 0, 0}})
    {
        ScreensFixture f;
        f.world.settings().SetInt("MaxScore", c.stored);
        f.StartStageOne();
        f.gc->Score = c.score;
        f.gc->Mang = 2;
        // One call fills the texts of both results panels, so the lose panel's texts can be
        // checked after a win as well.
        f.gc->CheckWin();
        EXPECT_EQ(f.gc->TxtScoreWin->text(), std::to_string(c.score));
        EXPECT_EQ(f.gc->TxtScoreLose->text(), std::to_string(c.score));
        EXPECT_EQ(f.gc->TxtMangWin->text(), "2");
        EXPECT_EQ(f.gc->TxtHiScoreWin->text(), std::to_string(c.shownBest));
        EXPECT_EQ(f.gc->TxtHiScoreLose->text(), std::to_string(c.shownBest));
        EXPECT_EQ(f.world.settings().GetInt("MaxScore", -1), c.shownBest);
    }
}

TEST(Screens, PauseIsRefusedWhileWinningDeadOrLostAndAllowedWhileBlinking)
{
    ScreensFixture f;
    // A floor from x -20 to 20, so that the player has something to stand on during the seconds
    // that pass below.
    f.Ground("LandBottom", -20.0f, 20.0f, -3.0f);
    f.StartStageOne();
    f.Seconds(1.0f);

    f.gc->btnPause();
    EXPECT_TRUE(f.Paused());
    EXPECT_EQ(f.sm->AudioSources[0]->clip(), &f.pause) << "the pause sound";
    // The second source has no clip at all, which shows that the pause started exactly one effect
    // and nothing spilled over to the next source.
    EXPECT_EQ(f.sm->AudioSources[1]->clip(), nullptr) << "and no other";
    EXPECT_FALSE(f.Active(f.gc->BtnPause));
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl));
    f.gc->btnContinues();
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(f.world.time().timeScale, 1.0f);
    EXPECT_TRUE(f.Active(f.gc->BtnPause));
    EXPECT_TRUE(f.Active(f.gc->JoyStickControl));

    // The flag is set by hand, so no boss has to be fought. It is cleared again below, because it
    // would also block the pauses that follow.
    f.gc->checkwin = true; // a boss's delayed win is pending
    f.gc->btnPause();
    EXPECT_FALSE(f.Paused());
    f.gc->checkwin = false;

    f.player->Xulymang(); // dead, waiting 3 s for the respawn
    f.gc->btnPause();
    EXPECT_FALSE(f.Paused()) << "dead";
    // Just past the 3 s wait: the player is back, but the time in which he blinks has only begun.
    f.Seconds(3.2f); // respawned and blinking
    ASSERT_FALSE(f.gc->checklose);
    f.gc->btnPause();
    EXPECT_TRUE(f.Paused()) << "blinking";
    f.gc->btnContinues();

    // With one life left the next death takes Mang from 1 to 0 and starts the loss instead of
    // another respawn.
    f.gc->Mang = 1;
    f.Seconds(3.0f);
    // The player must be alive again here, otherwise the next call would not be a new death and
    // the last life would stay.
    ASSERT_FALSE(f.player->checkdie);
    f.player->Xulymang(); // the last life
    ASSERT_EQ(f.gc->Mang, 0);
    ASSERT_TRUE(f.gc->checklose);
    f.gc->btnPause();
    EXPECT_FALSE(f.Paused()) << "losing";
    // The lose panel does not come up at once: checklose is set by the death itself, and the panel
    // follows within these 2.5 s.
    f.Seconds(2.5f);
    ASSERT_TRUE(f.Active(f.gc->PanelLose));
    // Lost: the flow's reset has cleared the flags, and the pause button has gone with the overlay, so
    // neither a finger nor the pause keys can reach it.
    EXPECT_FALSE(f.Active(f.gc->BtnPause)) << "lost";
}

TEST(Screens, HomeFromPauseRunsTimeAgainWithThreeLivesTheHomeMusicOnceAndNothingOfTheStageActive)
{
    ScreensFixture f;
    pf::CodeTemplate enemy("Soldier", [](pf::GameObject& root) { root.SetTag("enemy"); });
    pf::CodeTemplate item("ItemDanM", [](pf::GameObject& root) { root.SetTag("m"); });
    pf::CodeTemplate effect("Spark", [](pf::GameObject& root) { root.SetTag("remove"); });
    f.StartStageOne();
    // This enemy belongs to the stage's own objects and not to the pool. Going home has to deal
    // with both kinds, the placed one together with its root and the spawned ones by recycling.
    pf::GameObject* placed = f.world.scene().Create("rifleman", f.gc->DataState[0]);
    placed->SetTag("enemy");
    f.world.pool().Spawn(&enemy);
    f.world.pool().Spawn(&enemy);
    f.world.pool().Spawn(&item);
    f.world.pool().Spawn(&effect);
    // Values that differ from those of a new game, so the checks below can tell the lives being
    // set back to 3 from the score being left alone.
    f.gc->Mang = 1;
    f.gc->Score = 1200;
    f.gc->level = 1;
    f.gc->btnPause();
    ASSERT_TRUE(f.Paused());

    f.gc->btnHome();
    f.world.Step();
    EXPECT_EQ(f.world.time().timeScale, 1.0f);
    EXPECT_EQ(f.gc->Mang, 3);
    EXPECT_EQ(f.gc->Score, 1200) << "kept until the next start";
    EXPECT_EQ(f.music->clip(), &f.home);
    EXPECT_TRUE(f.music->isPlaying());
    // The stage music loops, so this also shows that going home turned the looping off and did not
    // just change the clip.
    EXPECT_FALSE(f.music->loop());
    EXPECT_TRUE(f.Active(f.gc->PanelHome));
    // Its own flag is asked for, not whether it can be seen: on the home screen the overlay around
    // it may be off, and the button must come back with it.
    EXPECT_TRUE(f.gc->BtnPause->activeSelf()) << "ready for the next game";
    for (pf::GameObject* o : {f.gc->PanelPause, f.gc->PanelMenu, f.gc->PanelWin, f.gc->PanelLose,
                              f.gc->JoyStickControl, f.playerObject})
    {
        EXPECT_FALSE(f.Active(o)) << o->name();
    }
    for (pf::GameObject* root : f.gc->State)
    {
        EXPECT_FALSE(f.Active(root)) << root->name();
    }
    for (pf::GameObject* root : f.gc->DataState)
    {
        EXPECT_FALSE(f.Active(root)) << root->name();
    }
    EXPECT_FALSE(f.Active(placed));
    for (const pf::Template* t :
         {static_cast<const pf::Template*>(&enemy), static_cast<const pf::Template*>(&item),
          static_cast<const pf::Template*>(&effect)})
    {
        // Every instance ever made is idle again. Comparing the two counts needs no fixed number:
        // for the enemy it is 2 of 2, for the item 1 of 1.
        EXPECT_EQ(f.world.pool().IdleCount(t), f.world.pool().InstanceCount(t)) << t->name();
    }
}

TEST(Screens, EscapeBackStartAndFocusLossPressPauseAndContinue)
{
    ScreensFixture f;
    pf::Scene& s = f.world.scene();
    // The pause and continue buttons are of different classes with different ways to add a
    // listener. The keys only press these buttons, so whether a pause is allowed is still decided
    // by btnPause.
    auto* pauseButton = f.gc->BtnPause->AddComponent<game::ButtonControl>();
    pauseButton->OnClickEvent.AddListener([&f] { f.gc->btnPause(); });
    pf::GameObject* cont = s.Create("BtnContinue", f.gc->PanelPause);
    auto* continueButton = cont->AddComponent<pf::UiButton>();
    continueButton->AddListener(pf::UiButtonEvent::Click, [&f] { f.gc->btnContinues(); });
    // Kept inactive until both buttons are assigned, so the component never runs without them.
    pf::GameObject* keysObject = s.Create("Keys", nullptr, false);
    auto* keys = keysObject->AddComponent<game::PauseKeys>();
    keys->PauseButton = pauseButton;
    keys->ContinueButton = continueButton;
    keysObject->SetActive(true);

    // Physical keys, through the bindings as the app feeds them: Escape and start are the pause action.
    pf::InputMapper mapper;
    mapper.SetBindings(&f.world.bindings());
    // The release gets its own step, so that pressing the same key twice in a row makes two
    // presses: the first pauses and the second continues.
    auto press = [&f, &mapper](pf::Key key)
    {
        mapper.Feed({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}}, f.world.input());
        f.world.Step();
        mapper.Feed({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}}, f.world.input());
        f.world.Step();
    };
    auto focusLost = [&f]
    {
        // A lost focus is no key and has no binding, so it goes into the input directly and not
        // through the mapper.
        f.world.input().Queue({pf::InputEvent::Kind::FocusLost, 0, 0, {}});
        f.world.Step();
    };

    press(pf::Key::Escape);
    EXPECT_FALSE(f.Paused()) << "nothing to pause on the home screen";
    f.StartStageOne();
    for (pf::Key key : {pf::Key::Escape, pf::Key::Back})
    {
        press(key);
        EXPECT_TRUE(f.Paused()) << pf::KeyName(key);
        press(key);
        EXPECT_FALSE(f.Paused()) << pf::KeyName(key);
    }
    mapper.Feed({pf::InputEvent::Kind::PadDown, static_cast<std::uint8_t>(pf::PadButton::Start), 0, {}},
                f.world.input());
    f.world.Step();
    EXPECT_TRUE(f.Paused()) << "the gamepad's start";
    // Continued by a direct call while start is still held down. The release comes afterwards, so
    // the next presses do not begin with the button down.
    f.gc->btnContinues();
    mapper.Feed({pf::InputEvent::Kind::PadUp, static_cast<std::uint8_t>(pf::PadButton::Start), 0, {}},
                f.world.input());

    // Bound to P, the pause action leaves Escape to the menus and ads.
    f.world.bindings().BindKey(pf::Action::Pause, pf::Key::P);
    press(pf::Key::Escape);
    EXPECT_FALSE(f.Paused()) << "Escape after pause was bound to P";
    press(pf::Key::P);
    EXPECT_TRUE(f.Paused()) << "P";
    press(pf::Key::Escape);
    EXPECT_FALSE(f.Paused()) << "Escape still continues from the pause panel";
    f.world.bindings().Reset();

    focusLost();
    EXPECT_TRUE(f.Paused());
    focusLost();
    EXPECT_TRUE(f.Paused()) << "losing the focus never resumes";
    f.gc->btnContinues();
    // Losing the focus takes the same way as the pause button, so a pending win refuses it too.
    f.gc->checkwin = true;
    focusLost();
    EXPECT_FALSE(f.Paused()) << "pause is refused during a win";
}

TEST(Screens, StagesChangeTheMusicLoopingAndTheLossPlaysOnce)
{
    ScreensFixture f;
    pf::AudioClip bases{"SoundState24", 44100, 44100 * 8};
    pf::AudioClip lose{"SoundLose", 44100, 44100 * 3};
    // The fixture sets only the home, pause and stage 1 clips. These two are added while the
    // manager already runs, which works because a clip is looked up when it is to be played.
    f.sm->SoundState24 = &bases;
    f.sm->SoundLose = &lose;
    f.gc->level = 2;
    f.gc->btnNextLv();
    // Checked without a step in between: the music changes inside the call itself.
    EXPECT_EQ(f.music->clip(), &bases);
    EXPECT_TRUE(f.music->loop());
    EXPECT_TRUE(f.music->isPlaying());
    f.gc->CheckLose();
    EXPECT_EQ(f.music->clip(), &lose);
    // Looping was on for the stage, so the loss has to switch it off, or its 3 s clip would start
    // over.
    EXPECT_FALSE(f.music->loop());
    EXPECT_TRUE(f.music->isPlaying());
}
