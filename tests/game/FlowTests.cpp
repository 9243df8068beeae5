// The game flow: start, next stage, win, loss, return home, the reset's sweep and the stage-3 exit.
#include "GameFixture.h"

#include "ads/API.h"
#include "platform/content/Template.h"
#include "platform/core/ObjectPool.h"
#include "stages/stage3/Stage3.h"

#include <gtest/gtest.h>

using test::GameFixture;

// The first start keeps the five lives handed to the fixture, while a start after btnHome sets
// them to three. Both starts bring the score back to zero.
TEST(Flow, StartAfterLaunchKeepsTheSceneLivesAndAfterHomeGivesThree)
{
    GameFixture f(/*initialMang=*/5);
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl)); // hidden by the controller's creation
    EXPECT_FALSE(f.Active(f.gc->PanelMenu));

    // A score is planted first, so that the zero read after the start can only come from the start
    // itself.
    f.gc->Score = 700;
    f.gc->btnHomeStartGame();
    EXPECT_EQ(f.gc->Mang, 5);
    EXPECT_EQ(f.gc->Score, 0);
    EXPECT_FALSE(f.Active(f.gc->PanelHome));
    EXPECT_TRUE(f.Active(f.gc->PanelWin));
    EXPECT_FALSE(f.Active(f.gc->btnNextWin)); // the title card
    EXPECT_EQ(f.gc->TxtNameState->text(), "STAGE 1 JUNGLE");
    // The title is 14 characters long. After one second between 5 and 9 of them may show, which
    // proves it is being typed out without fixing the exact pace.
    f.Seconds(1.0f);
    EXPECT_GT(f.gc->TxtNameState->visibleCharacters(), 4);
    EXPECT_LT(f.gc->TxtNameState->visibleCharacters(), 10);

    // The two waits bracket the start of play: at 2.9 s after the press the player is still off,
    // at 3.1 s he is on, so the card lasts about three seconds.
    f.Seconds(1.9f);
    EXPECT_FALSE(f.Active(f.playerObject));
    f.Seconds(0.2f);
    EXPECT_TRUE(f.Active(f.gc->State[0]));
    EXPECT_TRUE(f.Active(f.gc->DataState[0]));
    EXPECT_TRUE(f.Active(f.playerObject));
    EXPECT_TRUE(f.Active(f.gc->JoyStickControl));
    EXPECT_TRUE(f.Active(f.gc->PanelMenu));
    EXPECT_FALSE(f.Active(f.gc->PanelWin));
    // activeSelf reads the button's own flag, whatever its parents' state: the title card had it
    // off, and it has to be on again for the next win.
    EXPECT_TRUE(f.gc->btnNextWin->activeSelf());
    for (int i = 1; i < 8; ++i)
    {
        EXPECT_FALSE(f.Active(f.gc->State[static_cast<std::size_t>(i)]));
    }

    // Play now starts a second time from the home screen, with five lives still in hand, so a
    // result of 3 shows they were set anew.
    f.gc->Score = 900;
    f.gc->btnHome();
    EXPECT_TRUE(f.Active(f.gc->PanelHome));
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->State[0]));
    f.gc->btnHomeStartGame();
    EXPECT_EQ(f.gc->Mang, 3);
    EXPECT_EQ(f.gc->Score, 0);
}

TEST(Flow, ResetSweepsSpawnedObjectsByTagButOnlyDeactivatesStageChildren)
{
    GameFixture f;
    // The last tag, "Player", is the control: the sweep must leave it alone, so the checking loop
    // below stops one short of it.
    const char* tags[] = {"enemy", "remove", "b", "f", "l", "r", "m", "s", "Player"};
    // The pool works with raw template pointers, so the templates are kept here for the whole
    // test. Holding them through unique_ptr keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<pf::CodeTemplate>> templates;
    std::vector<pf::GameObject*> spawned;
    for (const char* tag : tags)
    {
        std::string t = tag;
        templates.push_back(
            std::make_unique<pf::CodeTemplate>(t, [t](pf::GameObject& root) { root.SetTag(t); }));
        spawned.push_back(f.world.pool().Spawn(templates.back().get()));
    }
    // A pooled enemy whose part carries the tag too: the part goes with its root, intact.
    pf::CodeTemplate withPart("Tank",
                              [](pf::GameObject& root)
                              {
                                  root.SetTag("enemy");
                                  pf::GameObject* gun = root.scene().Create("gun", &root);
                                  gun->SetTag("enemy");
                              });
    pf::GameObject* tank = f.world.pool().Spawn(&withPart);

    f.gc->State[0]->SetActive(true);
    pf::GameObject* placed = f.world.scene().Create("rifleman", f.gc->State[0]);
    placed->SetTag("enemy");
    // The handle can be asked whether the object still exists, even if the reset had destroyed it
    // and left the plain pointer dangling.
    pf::ObjectHandle placedHandle(placed);

    // Each value is moved away from what the reset should leave, so that no check below passes on
    // a default.
    f.gc->CameraPause = true;
    f.gc->_manboss_bool = true;
    f.gc->sinhboss = 3;
    f.gc->checklose = true;
    f.gc->CuaMap6->transform().SetLocalScale({0.0f, 0.0f});
    f.gc->ResetData();
    f.Frames(1);

    for (std::size_t i = 0; i + 1 < spawned.size(); ++i)
    {
        EXPECT_EQ(f.world.pool().IdleCount(templates[i].get()), 1) << tags[i];
    }
    EXPECT_TRUE(f.Active(spawned.back())) << "other tags stay";
    // One idle root that still has its one child shows that the tagged gun was not swept away as
    // an object of its own.
    EXPECT_EQ(f.world.pool().IdleCount(&withPart), 1);
    EXPECT_EQ(tank->children().size(), 1u);
    EXPECT_TRUE(placedHandle.IsAlive());
    // The rifleman's own flag stays on, and he is hidden only because his stage was switched off.
    // He was created under the stage rather than spawned from the pool.
    EXPECT_TRUE(placed->activeSelf());
    EXPECT_FALSE(placed->activeInHierarchy());
    EXPECT_FALSE(f.gc->CameraPause || f.gc->_manboss_bool || f.gc->checklose);
    EXPECT_EQ(f.gc->sinhboss, 0);
    EXPECT_EQ(f.gc->CuaMap6->transform().localScale(), (pf::Vec2{1.0f, 1.0f}));
}

TEST(Flow, NextStagePlacesThePlayerAndSwitchesBotDieOnlyInStagesTwoToFour)
{
    GameFixture f;
    // With the camera back at zero, 2 - halfWidth is two units in from the left edge of the view:
    // a half width of 8 would give -6.
    const float halfWidth = f.camera->HalfWidth();
    struct Case
    {
        int level;
        bool botDieAfter;
        pf::Vec2 player;
    };
    // The order matters, because all cases share one game. Stage 3 turns botDie on and stage 5
    // leaves it on; stage 2 turns it off and stage 6 leaves it off. The last pair shows stage 4
    // turning it off.
    const Case cases[] = {
        {3, true, {0.0f, 0.0f}},  {5, true, {2.0f - halfWidth, 5.0f}}, // left as stage 3 left it
        {2, false, {0.0f, 0.0f}}, {6, false, {2.0f - halfWidth, 5.0f}},
        {3, true, {0.0f, 0.0f}},  {4, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        f.gc->level = c.level;
        // The camera starts away from zero, so a player placed relative to its old spot would be
        // 30 units out.
        f.cameraObject->transform().SetPosition({30.0f, 4.0f});
        f.gc->btnNextLv();
        EXPECT_EQ(f.gc->botDie->activeSelf(), c.botDieAfter) << "level " << c.level;
        pf::Vec2 p = f.playerObject->transform().position();
        EXPECT_NEAR(p.x, c.player.x, 1e-4f) << "level " << c.level;
        EXPECT_NEAR(p.y, c.player.y, 1e-4f) << "level " << c.level;
        EXPECT_EQ(f.cameraObject->transform().position(), (pf::Vec2{0.0f, 0.0f}));
        EXPECT_TRUE(f.Active(f.gc->State[static_cast<std::size_t>(c.level - 1)]));
        EXPECT_TRUE(f.Active(f.gc->DataState[static_cast<std::size_t>(c.level - 1)]));
        EXPECT_TRUE(f.Active(f.playerObject));
        EXPECT_TRUE(f.Active(f.gc->JoyStickControl));
    }
}

TEST(Flow, WinningTheLastStageShowsNoTitleAndRequestsNoAdsThenTheClosingScreen)
{
    GameFixture f;
    f.gc->level = 8;
    f.gc->btnNextLv();
    // The counters are shared by the whole program, so they are cleared after the stage has
    // started and then hold only what the win requests.
    game::API::counts() = {};
    f.gc->CheckWin();
    EXPECT_EQ(f.gc->level, 9);
    EXPECT_EQ(f.gc->TxtNameState->text(), "");
    EXPECT_FALSE(f.gc->checkwin); // the reset clears it again
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->State[7]));
    // This wait is longer than the 2.1 s in which an ordinary win has made its requests, so the
    // zeros are not just read too early.
    f.Seconds(3.0f);
    EXPECT_EQ(game::API::counts().showFull, 0);
    EXPECT_EQ(game::API::counts().showBanner, 0);

    f.gc->btnNextLv();
    EXPECT_TRUE(f.Active(f.gc->State[8]));
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl));
    EXPECT_FALSE(f.Active(f.gc->PanelWin));
}

TEST(Flow, WinTypesTheNextTitleAndItsAdsDependOnThePanelStillShowing)
{
    // Each pass gets a fresh game, and the two differ only in whether the next stage is started
    // one second into the win.
    for (bool pressNextEarly : {false, true})
    {
        GameFixture f;
        f.gc->level = 1;
        f.gc->btnNextLv();
        game::API::counts() = {};
        f.gc->CheckWin();
        EXPECT_EQ(f.gc->level, 2);
        EXPECT_EQ(f.gc->TxtNameState->text(), "STAGE 2 BASE 1");
        EXPECT_TRUE(f.Active(f.gc->PanelWin));
        if (pressNextEarly)
        {
            f.Seconds(1.0f);
            f.gc->btnNextLv();
        }
        f.Seconds(2.1f);
        // Leaving the panel early loses the banner but not the full-screen ad, which is requested
        // once either way.
        EXPECT_EQ(game::API::counts().showBanner, pressNextEarly ? 0 : 1);
        EXPECT_EQ(game::API::counts().showFull, 1);
    }
}

TEST(Flow, LossIsRefusedDuringAWinAndOtherwiseShowsThePanelTwoSecondsLater)
{
    GameFixture f;
    f.gc->level = 1;
    f.gc->btnNextLv();
    // The win has to be under way before CheckLose is called, or the refusal below would prove
    // nothing.
    ASSERT_TRUE(f.gc->BeginWin());
    f.gc->CheckLose();
    EXPECT_FALSE(f.gc->checklose);
    f.Seconds(2.5f);
    EXPECT_FALSE(f.Active(f.gc->PanelLose));

    // BeginWin alone has not raised the level, so this starts stage 1 once more and a loss is
    // accepted again.
    f.gc->btnNextLv(); // the stage again, no win begun
    f.gc->CheckLose();
    EXPECT_TRUE(f.gc->checklose);
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl));
    f.Seconds(1.9f);
    EXPECT_FALSE(f.Active(f.gc->PanelLose));
    f.Seconds(0.2f);
    EXPECT_TRUE(f.Active(f.gc->PanelLose));
    EXPECT_FALSE(f.Active(f.gc->PanelMenu));
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->State[0]));
    // A loss keeps the level, so the title is that of the same stage.
    EXPECT_EQ(f.gc->level, 1);
    EXPECT_EQ(f.gc->TxtNameState->text(), "STAGE 1 JUNGLE");
}

TEST(Flow, StageThreeExitTweensToTheMiddleThenWinsAfterTheJump)
{
    GameFixture f;
    pf::CodeTemplate exitRun("HoatCanhMap3", [](pf::GameObject& root)
                             { root.AddComponent<pf::Rigidbody>()->SetGravityScale(0.0f); });
    pf::CodeTemplate boss("BossState3", [](pf::GameObject&) {});
    // The template has to be in place before the exit begins, since the figure is spawned from it.
    f.gc->HoatCanhMap3 = &exitRun;
    f.gc->level = 3;
    f.gc->btnNextLv();
    f.playerObject->transform().SetPosition({-8.0f, 0.0f});
    pf::GameObject* boss3 = f.world.pool().Spawn(&boss, {0.0f, 60.0f});

    game::ChuyenCanhMap3(boss3);
    f.Seconds(3.9f);
    EXPECT_EQ(f.gc->level, 3);
    f.Seconds(0.2f); // the 4 s tween is over: the exit figure jumps
    // Instances made minus instances idle gives those in use: exactly one figure is out.
    EXPECT_EQ(f.world.pool().InstanceCount(&exitRun) - f.world.pool().IdleCount(&exitRun), 1);
    // This reaches about 4.6 s, still short of the win due at 4.8 s; the next wait passes it at
    // about 4.9 s.
    f.Seconds(0.5f);
    EXPECT_EQ(f.gc->level, 3);
    f.Seconds(0.3f); // 0.8 s after the tween
    EXPECT_EQ(f.gc->level, 4);
    // By the time the win has raised the level, both the figure and the boss are back in their
    // pools.
    EXPECT_EQ(f.world.pool().IdleCount(&exitRun), 1);
    EXPECT_EQ(f.world.pool().IdleCount(&boss), 1);
    EXPECT_TRUE(f.Active(f.gc->PanelWin));
}
