// The base rooms' core and the run to the next room: the low core, the hit count, the destruction's
// timing, and what the transition brings in after each room.
#include "Stage2Fixture.h"

#include "platform/anim/Animator.h"
#include "platform/core/ObjectPool.h"
#include "stages/base/HoatCanh.h"
#include "stages/base/NenCua.h"

#include <gtest/gtest.h>

namespace
{

using test::SpawnsOf;

// A room as the stage builds it: the core with a child, three gate pieces beside it, and the stage's
// background (the first object of the scenery root) with its run animation.
struct Room
{
    pf::GameObject* coreObject = nullptr;
    game::NenCua* core = nullptr;
    pf::GameObject* coreChild = nullptr;
    // Kept in the order they are added to the core, which is the order in which they blow.
    pf::GameObject* gates[3] = {};
    pf::Animator* background = nullptr;
    // The animator is handed the address of this member, so the room has to stay where it is while
    // the world runs.
    pf::AnimatorController controller;

    // Builds everything switched off, fills in the core's settings and only then activates it,
    // because activation is what reads them: hit points are expected to be full and the room
    // number published right afterwards.
    Room(test::Stage2Fixture& f, int maxHp, bool low, int room = 1)
    {
        pf::Scene& s = f.world.scene();
        pf::GameObject* layer = s.Create("Background", f.gc->State[1]);
        pf::GameObject* bg = s.Create("Background2", layer);
        controller.AddState("Background2Stand", nullptr);
        controller.AddState("Background2", nullptr);
        background = bg->AddComponent<pf::Animator>();
        background->SetController(&controller);
        f.gc->State[1]->SetActive(true);

        // Created inactive so that the core does not start with default hit points and no gates.
        coreObject = s.Create("Core", nullptr, false);
        coreObject->SetLayer(test::kEnemyLayer);
        coreObject->AddComponent<pf::BoxCollider>(pf::Vec2{1.0f, 1.0f}, pf::Vec2{}, true);
        coreChild = s.Create("Eye", coreObject);
        core = coreObject->AddComponent<game::NenCua>();
        core->MaxHpEnemy = maxHp;
        core->cuathap = low;
        core->status_map = room;
        for (int i = 0; i < 3; ++i)
        {
            gates[i] = s.Create("Gate" + std::to_string(i));
            // The pieces stand at x -1, 0 and 1, all at height 1.5, so each explosion can be
            // matched to its piece by x.
            gates[i]->transform().SetPosition({-1.0f + i, 1.5f});
            core->CuaMap.push_back(gates[i]);
        }
        coreObject->SetActive(true);
    }
};

} // namespace

// Sends one bullet in each of three stances. A hit costs one point and shows one spark, a refused
// bullet changes nothing, and in neither case is the bullet used up.
TEST(RoomCore, ALowCoreTakesOnlyACrouchingSoldiersBulletsAndNeverConsumesThem)
{
    test::Stage2Fixture f;
    Room room(f, 5, true);
    EXPECT_EQ(f.gc->status_map2, 1) << "the core's activation names the room";

    struct Stance
    {
        bool down;
        bool jumping;
        bool takes;
    };
    // Standing and jumping upright are refused; crouching on the ground is the one stance that
    // gets through.
    for (const Stance st :
         {Stance{false, false, false}, Stance{false, true, false}, Stance{true, false, true}})
    {
        // Hit points and sparks are read again before each bullet, so each stance is judged by its
        // own change and not by the running total.
        const int hp = room.core->HpEnemy;
        const int sparks = static_cast<int>(SpawnsOf("spark").size());
        f.player->_isDown = st.down;
        f.player->_isJumping = st.jumping;
        pf::Collider& bullet = f.Bullet();
        room.core->OnTriggerEnter(bullet);
        EXPECT_EQ(room.core->HpEnemy, st.takes ? hp - 1 : hp)
            << "down " << st.down << " jumping " << st.jumping;
        EXPECT_EQ(static_cast<int>(SpawnsOf("spark").size()), st.takes ? sparks + 1 : sparks);
        EXPECT_TRUE(f.Active(bullet.gameObject())) << "the core lets every bullet fly on";
    }
    // One sound for three bullets: the two refused ones are silent as well as harmless.
    EXPECT_EQ(f.Plays("EnemyTrungDan"), 1);
}

// Counts a core with ten points down to zero and past it. Zero points is still alive; the bullet
// that arrives at zero is the one that destroys it, so ten points take eleven bullets.
TEST(RoomCore, TenHitsAreTakenTheEleventhStartsTheDestructionAndLaterOnesAreIgnored)
{
    test::Stage2Fixture f;
    Room room(f, 10, false);
    // A shot tagged enemy and a bullet with an unlisted tag both reach the trigger and must leave
    // the count alone.
    room.core->OnTriggerEnter(*f.Shot("enemy"));
    room.core->OnTriggerEnter(f.Bullet("danB"));
    EXPECT_EQ(room.core->HpEnemy, 10) << "only the five player bullet tags count";

    const char* tags[] = {"danThuong", "danM", "danS", "danL", "danF"};
    for (int hit = 1; hit <= 10; ++hit)
    {
        // The index cycles through the tags, danM for hit 1 and danThuong for hit 5, so over ten
        // hits each tag is used twice.
        room.core->OnTriggerEnter(f.Bullet(tags[hit % 5]));
        EXPECT_EQ(room.core->HpEnemy, 10 - hit);
        EXPECT_EQ(f.Plays("EnemyTrungDan"), hit);
        EXPECT_EQ(SpawnsOf("spark").size(), static_cast<std::size_t>(hit));
    }
    EXPECT_FALSE(room.core->dead());
    room.core->OnTriggerEnter(f.Bullet());
    EXPECT_TRUE(room.core->dead());
    EXPECT_EQ(f.Plays("EnemyTrungDan"), 11) << "the fatal hit is heard";
    EXPECT_EQ(SpawnsOf("spark").size(), 10u) << "but shows no spark";
    EXPECT_EQ(f.Plays("CuaNo"), 1);
    EXPECT_FALSE(f.Active(room.coreChild)) << "the core's own parts go at once";
    // Raised with the fatal hit itself, before any gate has blown.
    EXPECT_TRUE(f.gc->checkwin) << "the player is untouchable from here";

    room.core->OnTriggerEnter(f.Bullet());
    EXPECT_EQ(f.Plays("EnemyTrungDan"), 11) << "a dying core ignores bullets";
    EXPECT_EQ(f.Plays("CuaNo"), 1);
    EXPECT_EQ(f.gc->Score, 0) << "a core gives no score";
}

// Follows the destruction along its time line: a gate every 0.05 s, enemies removed after the last
// one, and the background's run a second later together with the sweep of leftovers and the
// switching off of the core.
TEST(RoomCore, GatesBlowOneByOneThenTheRoomIsClearedAndTheRunStartsASecondLater)
{
    test::Stage2Fixture f;
    // With zero hit points the first bullet is already the fatal one.
    Room room(f, 0, false, 3);
    // Two objects with different tags, because they go at different moments: the enemy when the
    // room is cleared, the one tagged remove only when the run starts.
    pf::CodeTemplate* soldier = f.Make("Soldier", "enemy");
    pf::CodeTemplate* leftover = f.Make("Leftover", "remove");
    pf::GameObject* s1 = f.world.pool().Spawn(soldier, {0.5f, 0.0f});
    pf::GameObject* junk = f.world.pool().Spawn(leftover, {0.0f, -2.0f});
    // Activating the core has already written 3 here. Overwriting it with 7 shows that the number
    // is written once more by the time the run starts.
    f.gc->status_map2 = 7;

    const double t0 = f.world.time().time;
    room.core->OnTriggerEnter(f.Bullet());
    for (int i = 0; i < 3; ++i)
    {
        f.Seconds(0.05f);
        const std::vector<test::Spawned> blasts = SpawnsOf("explosion");
        ASSERT_EQ(blasts.size(), static_cast<std::size_t>(i + 1));
        // Blasts are due 0.05, 0.10 and 0.15 s after the bullet. The tolerance is one and a half
        // frames, 0.025 s, because events can only fall on whole frames.
        EXPECT_NEAR(blasts[i].time - t0, 0.05 * (i + 1), 1.5 / 60.0);
        EXPECT_NEAR(blasts[i].at.x, room.gates[i]->transform().position().x, 1e-4);
        // The pieces stand at 1.5, so the blast belongs at 1.5 - 0.5 = 1.0.
        EXPECT_NEAR(blasts[i].at.y, 1.0f, 1e-4) << "half a unit under the piece";
        EXPECT_FALSE(f.Active(room.gates[i]));
        if (i < 2)
        {
            EXPECT_TRUE(f.Active(room.gates[i + 1]));
            EXPECT_TRUE(f.Active(s1)) << "the room is cleared only after the last piece";
        }
    }
    // One frame after the last piece the enemy is gone, while the leftover and the standing
    // background are still as they were.
    f.Frames(1);
    EXPECT_FALSE(f.Active(s1));
    EXPECT_TRUE(f.Active(junk));
    EXPECT_EQ(room.background->currentStateName(), "Background2Stand");

    // About 1.12 s after the bullet the core must still be there, and four frames later, at about
    // 1.18 s, it must be gone. That brackets the one second wait that follows the last gate at
    // 0.15 s.
    f.Seconds(0.95f);
    EXPECT_TRUE(f.Active(room.coreObject));
    f.Frames(4);
    EXPECT_EQ(room.background->currentStateName(), "Background2");
    EXPECT_FALSE(f.Active(junk)) << "leftovers are swept with the start of the run";
    EXPECT_FALSE(f.Active(room.coreObject));
    EXPECT_EQ(f.gc->status_map2, 3);
}

namespace
{

// The transition on a background, with the soldier standing in the room and the cores it may bring in.
struct Transition
{
    pf::GameObject* bg = nullptr;
    game::HoatCanh* hoatCanh = nullptr;
    pf::AnimatorController controller;
    // The figure template's builder reaches this member through the captured this pointer, so a
    // Transition must not be moved or destroyed while figures can still be spawned.
    pf::AnimatorController figureStates;
    // Index 0 is labelled core2 and index 6 core8, since the first room's core is not brought in
    // by a transition.
    pf::CodeTemplate* cores[7] = {};
    pf::GameObject* bossRoom = nullptr;

    // Sets up the background, the figure and a labelled template for each core of stage 2 or stage
    // 4. The stage root is activated only after the animator and the transition are attached to
    // the background.
    explicit Transition(test::Stage2Fixture& f, int level)
    {
        f.gc->level = level;
        pf::GameObject* root = f.gc->State[static_cast<std::size_t>(level - 1)];
        bg = f.world.scene().Create("Background2", root);
        controller.AddState("Background2Stand", nullptr);
        controller.AddState("Background2", nullptr);
        bg->AddComponent<pf::Animator>()->SetController(&controller);
        hoatCanh = bg->AddComponent<game::HoatCanh>();
        root->SetActive(true);
        figureStates.AddState("PlayerEffectRun", nullptr);
        figureStates.AddState("PlayerEffectJump", nullptr);
        f.templates.push_back(std::make_unique<pf::CodeTemplate>(
            "PlayerEffecrRun",
            [this](pf::GameObject& o)
            {
                o.SetTag("remove");
                // The figure begins kinematic, so it is not pulled down while it runs; the jump at
                // the end releases it.
                o.AddComponent<pf::Rigidbody>()->SetKinematic(true);
                o.AddComponent<pf::Animator>()->SetController(&figureStates);
            }));
        // The fixture's list owns the template and the controller gets a plain pointer. Growing
        // the list later moves only the owning pointers, not the templates.
        f.gc->PlayerEffecrRun = f.templates.back().get();
        // Pointers to members let one loop fill either stage's fields. Stage 4 swaps the first
        // four and shares the last three with stage 2.
        const pf::Template* game::IGameController::*fields[7] = {
            &game::IGameController::Nencua2, &game::IGameController::Nencua3, &game::IGameController::Nencua4,
            &game::IGameController::Nencua5, &game::IGameController::Cua6,    &game::IGameController::Cua7,
            &game::IGameController::Cua8};
        if (level == 4)
        {
            fields[0] = &game::IGameController::Cua2;
            fields[1] = &game::IGameController::Cua3;
            fields[2] = &game::IGameController::Cua4;
            fields[3] = &game::IGameController::Cua5;
        }
        for (int i = 0; i < 7; ++i)
        {
            cores[i] = f.Probed(("Core" + std::to_string(i + 2)).c_str(), "remove",
                                ("core" + std::to_string(i + 2)).c_str());
            f.gc->*fields[i] = cores[i];
        }
        bossRoom = level == 2 ? f.gc->BossMap2 : f.gc->BossState4;
        f.PlacePlayer({2.0f, -3.5f}, level);
        f.player->sizemap2 = {16.3f, 10.0f}; // the room's background: he may walk to +-7.35
    }

    // Calls the start and the end of the run back to back, skipping the run itself, then waits
    // just long enough for the figure's jump to finish and the next room to be brought in.
    void Run(test::Stage2Fixture& f)
    {
        hoatCanh->StartAni();
        hoatCanh->EndAni();
        f.Seconds(0.85f);
    }
};

} // namespace

// Goes through the room counter's outcomes: another core, the boss section, or the win when the
// counter is 0. Each case also checks that the outcomes it did not choose stayed away.
TEST(RoomTransition, TheRoomCounterChoosesTheNextCoreTheBossSectionOrTheWin)
{
    struct Case
    {
        int level;
        int room;
        const char* spawned; // a core, "boss" or "win"
    };
    // A counter of n brings core n + 1: room 3 of stage 2 gives core4. The last core follows room
    // 4 in stage 2 and room 7 in stage 4, and higher counters give the boss.
    const Case cases[] = {{2, 1, "core2"}, {2, 3, "core4"}, {2, 4, "core5"}, {2, 5, "boss"}, {2, 6, "boss"},
                          {2, 0, "win"},   {4, 1, "core2"}, {4, 7, "core8"}, {4, 8, "boss"}, {4, 0, "win"}};
    for (const Case& c : cases)
    {
        // A new fixture for each case, so that spawns and flags from one cannot count in the next.
        test::Stage2Fixture f;
        Transition t(f, c.level);
        f.gc->status_map2 = c.room;
        f.gc->checkwin = true;
        t.Run(f);
        // Held as a string because comparing two C strings with == would compare their addresses.
        const std::string what = c.spawned;
        const std::string label = "level " + std::to_string(c.level) + " room " + std::to_string(c.room);
        // True when the label begins with core, which leaves out boss and win.
        if (what.rfind("core", 0) == 0)
        {
            ASSERT_EQ(SpawnsOf(c.spawned).size(), 1u) << label;
            EXPECT_FLOAT_EQ(SpawnsOf(c.spawned)[0].at.x, 0.0f) << "a core comes at the origin";
            EXPECT_FALSE(f.gc->_manboss_bool) << label;
        }
        // Looks at all seven labels, so a wrong core is caught as well as a missing one. For boss
        // and win all seven must be empty.
        for (int i = 2; i <= 8; ++i)
        {
            const std::string core = "core" + std::to_string(i);
            if (core != what)
            {
                EXPECT_TRUE(SpawnsOf(core.c_str()).empty()) << label << " " << core;
            }
        }
        EXPECT_EQ(f.gc->_manboss_bool, what == "boss") << label;
        EXPECT_EQ(f.Active(t.bossRoom), what == "boss") << label;
        // After a win the level has moved on, so the old stage's scenery is not checked in that
        // case.
        if (what != "win")
        {
            EXPECT_EQ(f.Active(f.gc->State[static_cast<std::size_t>(c.level - 1)]), what != "boss") << label;
        }
        if (what == "boss")
        {
            EXPECT_EQ(f.sound->BackgroundSound->clip(), &f.bossMusic) << label;
            EXPECT_EQ(f.sound->BackgroundSound->loop(), c.level == 2) << "loops in stage 2 only";
        }
        EXPECT_EQ(f.gc->level, what == "win" ? c.level + 1 : c.level) << label;
        EXPECT_FALSE(f.gc->checkwin) << label;
    }
}

TEST(RoomTransition, TheFigureRunsFromBelowThePlayerToTheMiddleAndThePlayerIsBackAfterItsJump)
{
    test::Stage2Fixture f;
    Transition t(f, 2);
    f.gc->status_map2 = 2;
    f.gc->checkwin = true;
    t.hoatCanh->StartAni();
    std::vector<pf::GameObject*> figures = f.ActiveOf("PlayerEffecrRun");
    ASSERT_EQ(figures.size(), 1u);
    pf::GameObject* figure = figures[0];
    EXPECT_NEAR(figure->transform().position().x, 2.0f, 1e-4);
    // The player was placed at height -3.5, and the figure is expected 1.25 higher, at -2.25.
    EXPECT_NEAR(figure->transform().position().y, -2.25f, 1e-4);
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_FALSE(f.Active(f.gc->JoyStickControl));
    EXPECT_EQ(f.State(*t.hoatCanh), "Background2Stand");

    f.Seconds(4.0f);
    // Checked halfway as well, so a figure that jumped to the middle at once would not pass.
    EXPECT_GT(figure->transform().position().x, 0.05f) << "still on its way";
    f.Seconds(4.0f);
    EXPECT_NEAR(figure->transform().position().x, 0.0f, 1e-3) << "at the camera's x after 8 s";
    EXPECT_NEAR(figure->transform().localScale().x, 1.2f, 1e-3);

    t.hoatCanh->EndAni();
    EXPECT_EQ(figure->GetComponent<pf::Animator>()->currentStateName(), "PlayerEffectJump");
    // Ending the run hands the figure over to physics, which is what lets it jump.
    EXPECT_FALSE(figure->GetComponent<pf::Rigidbody>()->isKinematic());
    // The player must still be away at 0.75 s and back at 0.85 s, which brackets the length of the
    // jump.
    f.Seconds(0.75f);
    EXPECT_FALSE(f.Active(f.playerObject));
    EXPECT_TRUE(SpawnsOf("core3").empty());
    f.Seconds(0.1f);
    EXPECT_TRUE(f.Active(f.playerObject));
    EXPECT_TRUE(f.Active(f.gc->JoyStickControl));
    EXPECT_NEAR(f.playerObject->transform().position().x, 2.0f, 1e-4)
        << "the player comes back where he stood";
    EXPECT_FALSE(f.Active(figure));
    // Size and kinematic state must be restored when the figure is recycled, or the next one taken
    // from the pool would start enlarged and falling.
    EXPECT_NEAR(figure->transform().localScale().x, 1.0f, 1e-4);
    EXPECT_TRUE(figure->GetComponent<pf::Rigidbody>()->isKinematic());
    EXPECT_EQ(SpawnsOf("core3").size(), 1u);
    EXPECT_FALSE(f.gc->checkwin);
}
