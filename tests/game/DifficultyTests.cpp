// The difficulties: what EASY and HARD change and that NORMAL is the game as it is made; auto fire.
#include "EnemyFixture.h"
#include "ShooterFixture.h"

#include "enemies/IEnemy1Attack.h"
#include "enemies/IEnemy2.h"
#include "game/DifficultyTable.h"
#include "game/GameOptions.h"
#include "platform/physics/Rigidbody.h"
#include "player/BulletMove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using test::EnemyFixture;
using test::ShooterFixture;

TEST(Difficulty, NamesRoundTripAndTheButtonsCycleThroughAllThree)
{
    for (const game::Difficulty d :
         {game::Difficulty::Easy, game::Difficulty::Normal, game::Difficulty::Hard})
    {
        game::Difficulty back = game::Difficulty::Normal;
        ASSERT_TRUE(game::DifficultyFromName(game::DifficultyRow(d).name, back));
        EXPECT_EQ(back, d);
        EXPECT_EQ(game::NextDifficulty(game::NextDifficulty(game::NextDifficulty(d))), d);
    }
    game::Difficulty unchanged = game::Difficulty::Hard;
    // Names match to the letter: "Easy" is not how the table spells it. An unknown name gives
    // false and leaves the caller's value as it was.
    EXPECT_FALSE(game::DifficultyFromName("Easy", unchanged));
    EXPECT_EQ(unchanged, game::Difficulty::Hard);
}

TEST(Difficulty, AGameFromHomeStartsWithTheDifficultysLivesAndNormalKeepsTheScenes)
{
    struct Case
    {
        game::Difficulty difficulty;
        int lives;
    };
    const Case cases[] = {
        {game::Difficulty::Normal, 4}, {game::Difficulty::Easy, 5}, {game::Difficulty::Hard, 3}};
    for (const Case& c : cases)
    {
        // The difficulty is shared by the whole process, so keep is declared before it is changed.
        // The fixture comes after, so that its game begins under the new difficulty.
        game::SavedGameOptions keep;
        game::SetCurrentDifficulty(c.difficulty);
        // 4 lives, not the 3 of the shipped scene, so that a Normal with a fixed 3 would be
        // caught. From 4, Normal leaves 4, Easy gives 5 and Hard 3.
        ShooterFixture f(/*initialMang=*/4);
        f.gc->btnHomeStartGame();
        EXPECT_EQ(f.gc->Mang, c.lives) << game::DifficultyRow(c.difficulty).name;
    }
}

TEST(Difficulty, OnEasyARunnersTouchThrowsTheSoldierBackWithAShortBlink)
{
    for (const game::Difficulty d : {game::Difficulty::Normal, game::Difficulty::Easy})
    {
        game::SavedGameOptions keep;
        game::SetCurrentDifficulty(d);
        ShooterFixture f;
        f.Ready({0.0f, -3.0f});
        pf::GameObject* runner = f.world.scene().Create("Runner");
        runner->SetTag("enemy");
        // Only 0.2 to the right of the soldier's centre, so one frame is enough for the touch, and
        // being thrown away from the runner means a negative x speed.
        runner->transform().SetPosition(f.PlayerCentre() + pf::Vec2{0.2f, 0.0f});
        runner->AddComponent<pf::BoxCollider>(pf::Vec2{0.6f, 0.6f}, pf::Vec2{}, true);
        runner->AddComponent<game::IEnemy2>();
        f.Frames(1);
        const bool easy = d == game::Difficulty::Easy;
        EXPECT_EQ(f.player->checkdie, !easy);
        EXPECT_EQ(f.gc->Mang, easy ? 3 : 2);
        if (easy)
        {
            EXPECT_TRUE(f.player->_baove);
            EXPECT_LT(f.playerObject->GetComponent<pf::Rigidbody>()->velocity().x, 0.0f)
                << "away from the runner";
            f.Seconds(1.6f);
            EXPECT_FALSE(f.player->_baove) << "a blink of 1.5 s";
        }
        // Anything else that kills still kills.
        f.Touch("enemy");
        // On Normal he has been dead since the runner's touch. On Easy this is his first death:
        // the blink is over, and the tag "enemy" alone does not spare him.
        EXPECT_TRUE(f.player->checkdie);
    }
}

TEST(Difficulty, TheBlinkAfterARespawnLastsAsTheDifficultySays)
{
    struct Case
    {
        game::Difficulty difficulty;
        float protectedFor;
    };
    const Case cases[] = {
        {game::Difficulty::Normal, 3.5f}, {game::Difficulty::Easy, 5.0f}, {game::Difficulty::Hard, 2.5f}};
    for (const Case& c : cases)
    {
        game::SavedGameOptions keep;
        game::SetCurrentDifficulty(c.difficulty);
        ShooterFixture f;
        f.Ready({0.0f, -3.0f});
        f.player->PlayerReSet();
        // Looks 0.1 s to each side of the end: on Normal he is still protected at 3.4 s and no
        // longer at 3.6 s.
        f.Seconds(c.protectedFor - 0.1f);
        EXPECT_TRUE(f.player->_baove) << game::DifficultyRow(c.difficulty).name;
        f.Seconds(0.2f);
        EXPECT_FALSE(f.player->_baove) << game::DifficultyRow(c.difficulty).name;
    }
}

TEST(Difficulty, OnEasyTheRiflemenFireEverySecondShotAndSlower)
{
    struct Case
    {
        game::Difficulty difficulty;
        int shots;   // of the six a rifleman fires in two bursts
        float speed; // of its bullets
    };
    const Case cases[] = {{game::Difficulty::Normal, 6, 1.0f},
                          {game::Difficulty::Easy, 3, 0.7f},
                          {game::Difficulty::Hard, 6, 1.3f}};
    for (const Case& c : cases)
    {
        game::SavedGameOptions keep;
        game::SetCurrentDifficulty(c.difficulty);
        // Which shot is held back depends on a count kept between calls, so it has to start afresh
        // for each difficulty.
        game::ResetDifficultyCounters();
        EnemyFixture f;
        f.MovePlayer({7.0f, 0.0f});
        f.Enemy<game::IEnemy1Attack>({0.0f, 0.0f}, 1,
                                     [&f](game::IEnemy1Attack& e)
                                     {
                                         // Three muzzles, at heights 0.3, 0.7 and 1.1, and three
                                         // shots to a burst: two bursts make the six of the table.
                                         for (int i = 0; i < 3; ++i)
                                         {
                                             pf::GameObject* m =
                                                 f.world.scene().Create("muzzle", e.gameObject());
                                             m->transform().SetLocalPosition({-0.5f, 0.3f + 0.4f * i});
                                             e.AttackPositions.push_back(&m->transform());
                                         }
                                     });
        int fired = 0;
        float speed = 0.0f;
        float templateSpeed = 0.0f;
        for (int frame = 0; frame < 60 * 8; ++frame)
        {
            // Instances less idle ones are the bullets in the air. Only a rise over the frame adds
            // to fired: 0 to 1 adds 1, while 2 to 1, a bullet gone back to the pool, adds 0.
            const int before =
                f.world.pool().InstanceCount(f.gc->Bullet) - f.world.pool().IdleCount(f.gc->Bullet);
            f.Frames(1);
            for (pf::GameObject* b : f.ActiveOf("Bullet"))
            {
                // tocdodan has the difficulty's factor in it and Speed has not, so the test needs
                // no fixed speed: a Speed of 10 would have to give 7 on Easy and 13 on Hard. The
                // last bullet seen decides.
                const auto* move = b->GetComponent<game::BulletMove>();
                speed = move->tocdodan;
                templateSpeed = move->Speed;
            }
            const int now =
                f.world.pool().InstanceCount(f.gc->Bullet) - f.world.pool().IdleCount(f.gc->Bullet);
            fired += now > before ? now - before : 0;
        }
        const char* name = game::DifficultyRow(c.difficulty).name;
        EXPECT_EQ(fired, c.shots) << name;
        EXPECT_NEAR(speed, templateSpeed * c.speed, 1e-4f) << name;
    }
}

TEST(Difficulty, OnHardEverySecondBoxKeepsItsItem)
{
    game::SavedGameOptions keep;
    game::SetCurrentDifficulty(game::Difficulty::Hard);
    game::ResetDifficultyCounters();
    // Each call stands for one box and moves the count on: the first lets its item go, the second
    // keeps it, the third lets go again.
    EXPECT_TRUE(game::DifficultyLetsItemGo());
    EXPECT_FALSE(game::DifficultyLetsItemGo());
    EXPECT_TRUE(game::DifficultyLetsItemGo());
    game::SetCurrentDifficulty(game::Difficulty::Normal);
    for (int i = 0; i < 4; ++i)
    {
        // On Normal the answer is yes, wherever the calls on Hard left the count.
        EXPECT_TRUE(game::DifficultyLetsItemGo());
        EXPECT_TRUE(game::DifficultyLetsShotGo());
    }
}

TEST(AutoFire, HoldingFireRepeatsEveryWeaponAtItsRateAndLettingGoStopsIt)
{
    struct Case
    {
        bool autoFire;
        int weapon;
        const char* tag;
        int least; // shots in the first second of the hold
        int most;
    };
    // The counts are for 60 frames, one second, with the first shot at the press: 0, 0.4 and 0.8 s
    // make 3 for the laser, and 0, 0.25, 0.5 and 0.75 s make 4 for weapon M.
    const Case cases[] = {
        {false, 0, "danThuong", 1, 1}, // as the game is made: one press, one shot
        {true, 0, "danThuong", 4, 6},  // every 0.2 s, the burst pause now and then
        {true, 2, "danL", 3, 3},       // the laser every 0.4 s
        {true, 1, "danM", 4, 4},       // weapon M as ever: its own stream every quarter second
    };
    for (const Case& c : cases)
    {
        game::SavedGameOptions keep;
        game::IPlayerController::AutoFire = c.autoFire;
        ShooterFixture f;
        f.Ready({-6.0f, -3.0f});
        f.player->_bulletIndex = c.weapon;
        f.player->AnItemR = true; // no burst pause, so that the shots are the rate's
        int shots = 0;
        // Shots counts what is in the air now, so the greatest count of the second is kept. It
        // equals the shots fired as long as no bullet has gone back to the pool.
        auto count = [&] { shots = std::max(shots, f.Shots(c.tag)); };
        f.player->Attack();
        for (int frame = 0; frame < 60; ++frame)
        {
            f.Frames(1);
            count();
        }
        EXPECT_GE(shots, c.least) << c.tag << " auto " << c.autoFire;
        EXPECT_LE(shots, c.most) << c.tag << " auto " << c.autoFire;
        f.player->AttackUp();
        const int before = f.Shots(c.tag);
        f.Frames(1);
        // The bullets of the hold are put back, so one found a second later was fired after
        // letting go.
        for (pf::GameObject* b : f.ActiveWithTag(c.tag))
        {
            f.world.pool().Recycle(b);
        }
        f.Seconds(1.0f);
        EXPECT_EQ(f.Shots(c.tag), 0) << c.tag << ": no shot after letting go (" << before << " before)";
    }
}

TEST(Difficulty, OnEasyAPitThrowsTheSoldierBackUpOutOfIt)
{
    for (const game::Difficulty d :
         {game::Difficulty::Normal, game::Difficulty::Easy, game::Difficulty::Hard})
    {
        game::SavedGameOptions keep;
        game::SetCurrentDifficulty(d);
        ShooterFixture f;
        f.Ready({0.0f, -3.0f});
        f.Touch("boxdie");
        const bool easy = d == game::Difficulty::Easy;
        // Hard is like Normal here: the pit kills and takes a life, 3 to 2.
        EXPECT_EQ(f.player->checkdie, !easy) << game::DifficultyRow(d).name;
        EXPECT_EQ(f.gc->Mang, easy ? 3 : 2);
        if (easy)
        {
            // Thrown upwards, where a runner throws him sideways, and protected in the same way.
            EXPECT_GT(f.playerObject->GetComponent<pf::Rigidbody>()->velocity().y, 10.0f);
            EXPECT_TRUE(f.player->_baove);
        }
    }
}
