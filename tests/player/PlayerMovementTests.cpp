// The soldier's movement: the steering table, walking limits, the ground test, jumps, drops and platforms.
#include "GameFixture.h"

#include <gtest/gtest.h>

using test::GameFixture;

namespace
{

// The side to which one steering call shifts the soldier, read from the change of his x rather
// than from a flag.
enum Walk
{
    None,
    Left,
    Right
};

} // namespace

// A fresh fixture per row gets one JoytickMove call, and the results are read at once, so no row
// inherits a flag or a facing from the one before. Rows sit close on both sides of a boundary:
// 67.4 still gives cheoUp with aim 40, 67.5 gives up with aim 90.
TEST(Steering, TableRowsAndTheirBoundaries)
{
    struct Case
    {
        float angle;
        bool facingRight;
        bool jumping;
        const char* flag;
        float aim;
        int index;
        int ani; // -1: unchanged (starts at 99)
        Walk walk;
    };
    // The table isn't symmetric at its edges: -22.5 still walks level while 22.5 already aims up,
    // and -157.5 aims down while 157.5 walks level. Crouching aims along the facing, 180 for left
    // and 0 for right; in the air the stick held down aims at -90 from muzzle index 5.
    const Case cases[] = {
        {0.0f, true, false, "moving", 0.0f, 0, 1, Right},
        {0.0f, false, false, "moving", 180.0f, 0, 1, Right}, // the facing before this frame's turn
        {-22.5f, true, false, "moving", 0.0f, 0, 1, Right},
        {22.5f, true, false, "cheoUp", 40.0f, 1, 4, Right},
        {67.4f, true, false, "cheoUp", 40.0f, 1, 4, Right},
        {67.5f, true, false, "up", 90.0f, 2, 8, None},
        {112.5f, true, false, "cheoUp", 145.0f, 1, 4, Left},
        {157.5f, true, false, "moving", -180.0f, 0, 1, Left},
        {180.0f, true, false, "moving", -180.0f, 0, 1, Left},
        {-157.5f, true, false, "cheoDown", -145.0f, 3, 7, Left},
        {-157.6f, true, false, "moving", -180.0f, 0, 1, Left},
        {-22.6f, true, false, "cheoDown", -40.0f, 3, 7, Right},
        {-65.0f, true, false, "cheoDown", -40.0f, 3, 7, Right},
        {-65.5f, true, false, "cheoDown", -40.0f, 3, 7, Right},
        {-66.0f, false, false, "down", 180.0f, 4, 6, None},
        {-112.5f, true, false, "down", 0.0f, 4, 6, None},
        {-112.6f, true, false, "cheoDown", -145.0f, 3, 7, Left},
        {-90.0f, true, true, "down", -90.0f, 5, -1, None},
        {0.0f, true, true, "moving", 0.0f, 0, -1, Right},
        {45.0f, true, true, "cheoUp", 40.0f, 1, -1, Right},
        {90.0f, true, true, "up", 90.0f, 2, -1, None},
    };
    for (const Case& c : cases)
    {
        GameFixture f;
        f.PlacePlayer({5.0f, 0.0f});
        f.Frames(1); // a frame time to walk with
        const float x0 = f.playerObject->transform().position().x;
        game::IPlayerController& p = *f.player;
        p._isFacingRight = c.facingRight;
        p._isJumping = c.jumping;
        p.falling = false; // standing, for the crouch
        // No row expects 99 as a new value, so a jumping row that still reads 99 proves that
        // steering left the animation alone.
        p.ani = 99;
        p.JoytickMove(c.angle);
        const std::string where = "angle " + std::to_string(c.angle);
        std::string flag = p._isMoving     ? "moving"
                           : p._isCheoUp   ? "cheoUp"
                           : p._isCheoDown ? "cheoDown"
                           : p._isUp       ? "up"
                           : p._isDown     ? "down"
                                           : "none";
        EXPECT_EQ(flag, c.flag) << where;
        EXPECT_FLOAT_EQ(p._angle, c.aim) << where;
        EXPECT_EQ(p.AttackPosIndex, c.index) << where;
        EXPECT_EQ(p.ani, c.ani < 0 ? 99 : c.ani) << where;
        const float x = f.playerObject->transform().position().x;
        EXPECT_EQ(x > x0 ? Right : x < x0 ? Left : None, c.walk) << where;
        if (c.walk != None)
        {
            EXPECT_EQ(p._isFacingRight, c.walk == Right) << where;
            EXPECT_EQ(p.PlayerRender->flipX, c.walk == Left) << where;
        }
    }
}

// A level stick aims along the facing held before the call and turns the soldier afterwards.
// Facing left with the stick at 0, the first call gives 180 and the second 0; no frame runs
// between them, so the turn is made by the call itself.
TEST(Steering, FacingAngleFollowsTheTurnFromTheNextFrameAndEndMoveActsOnce)
{
    GameFixture f;
    f.PlacePlayer({5.0f, 0.0f});
    f.Frames(1);
    game::IPlayerController& p = *f.player;
    p._isFacingRight = false;
    p.JoytickMove(0.0f);
    EXPECT_FLOAT_EQ(p._angle, 180.0f);
    p.JoytickMove(0.0f);
    EXPECT_FLOAT_EQ(p._angle, 0.0f);

    p.JoytickMove(-90.0f);
    p.EndMove();
    EXPECT_FALSE(p._isDown || p._is);
    EXPECT_EQ(p.ani, 0);
    EXPECT_EQ(p.AttackPosIndex, 0);
    // EndMove writes 0 when it acts, so a planted 7 that survives shows that the second call left
    // the animation untouched.
    p.ani = 7;
    p.EndMove(); // idle frames: nothing more
    EXPECT_EQ(p.ani, 7);

    p.checkdie = true;
    p.JoytickMove(0.0f);
    EXPECT_FALSE(p._is);
}

// Level 2 with _manboss_bool set uses muzzle index 3 for a level stick in either direction, where
// the steering table gives 0.
TEST(Steering, BossSectionMovesAimWithTheSideMuzzle)
{
    GameFixture f;
    f.PlacePlayer({0.0f, 0.0f}, 2);
    f.gc->_manboss_bool = true;
    f.player->JoytickMove(0.0f);
    EXPECT_EQ(f.player->AttackPosIndex, 3);
    f.player->JoytickMove(180.0f);
    EXPECT_EQ(f.player->AttackPosIndex, 3);
}

// The soldier is put 30 units from the camera's centre on one side, then on the other, and a
// single frame has to bring him back to the limit.
TEST(Walking, LimitsBySideStageBaseStageAndBossSection)
{
    struct Case
    {
        int level;
        bool boss;
        float cameraX;
        float left;
        float right;
    };
    // With a half-width of 8.9 and the camera at 10, the side stage keeps 0.5 free at the edges:
    // 10 - 8.9 + 0.5 = 1.6 and 10 + 8.9 - 0.5 = 18.4. In the room, 5.2 is half the background's
    // width of 12 less 0.8. The boss section allows 6.3 to either side.
    const Case cases[] = {
        {1, false, 10.0f, 1.6f, 18.4f},
        {2, false, 0.0f, -5.2f, 5.2f},
        {4, true, 0.0f, -6.3f, 6.3f},
    };
    for (const Case& c : cases)
    {
        GameFixture f;
        f.camera->aspect = 8.9f / 5.0f; // a visible half-width of 8.9
        f.player->_camW = f.camera->HalfWidth();
        f.player->sizemap2 = {12.0f, 8.0f}; // the room's background
        f.gc->_manboss_bool = c.boss;
        f.gc->CameraPause = true; // the limits of a view that stands still
        f.cameraObject->transform().SetPosition({c.cameraX, 0.0f});
        f.PlacePlayer({c.cameraX - 30.0f, 0.0f}, c.level);
        f.Frames(1);
        EXPECT_NEAR(f.player->posGiu_x1, c.left, 1e-4f) << c.level;
        EXPECT_NEAR(f.player->posGiu_x2, c.right, 1e-4f) << c.level;
        EXPECT_NEAR(f.playerObject->transform().position().x, c.left, 1e-4f) << c.level;
        f.playerObject->transform().SetPosition({c.cameraX + 30.0f, 0.0f});
        f.Frames(1);
        EXPECT_NEAR(f.playerObject->transform().position().x, c.right, 1e-4f) << c.level;
    }
}

// The checks stand close around the 0.8 s limit: 0.2 + 0.58 = 0.78 s after take-off the jump still
// lasts, and at 0.83 s it is over. Had the refused jump at 0.2 s restarted the timer, it would run
// until 1.0 s and the second check would fail.
TEST(Jumping, TimerLastsPointEightSecondsAndASecondJumpNearGroundRestartsIt)
{
    GameFixture f;
    f.Ground("LandBottom", -20.0f, 20.0f, 0.0f);
    f.PlacePlayer({0.0f, 1.0f});
    f.Seconds(1.0f); // falls onto the ground
    ASSERT_NE(f.player->Ground(), nullptr);
    EXPECT_NEAR(f.playerObject->transform().position().y, 0.0f, 0.05f);

    f.player->Jump();
    EXPECT_TRUE(f.player->_isJumping);
    EXPECT_EQ(f.player->ani, 10);
    EXPECT_FLOAT_EQ(f.player->_rigid->velocity().y, f.player->_jump);
    f.Seconds(0.2f);
    EXPECT_EQ(f.player->Ground(), nullptr);
    f.player->Jump(); // in the air: refused, the timer runs on
    f.Seconds(0.58f);
    EXPECT_TRUE(f.player->_isJumping);
    f.Seconds(0.05f);
    EXPECT_FALSE(f.player->_isJumping);
    EXPECT_EQ(f.player->ani, 0);

    // A short hop: land within the timer and jump again; the timer restarts.
    f.Seconds(2.0f);
    f.player->_jump = 3.0f;
    f.player->Jump();
    // Ground() alone can't tell a landing, since just after take-off the feet may still be in
    // reach of the floor. The loop therefore also waits until he no longer rises and at least five
    // frames have passed; 60 frames without a landing fail the test.
    int frames = 0;
    while (f.player->Ground() == nullptr || f.player->_rigid->velocity().y > 0.0f || frames < 5)
    {
        f.Frames(1);
        ++frames;
        ASSERT_LT(frames, 60);
    }
    const float landedAt = static_cast<float>(frames) / 60.0f;
    ASSERT_LT(landedAt, 0.8f);
    f.player->Jump();
    // At least five frames, 0.083 s, lie between the two jumps, so the first timer would end no
    // later than 0.717 s after the second jump. Still jumping at 0.75 s therefore needs a restart,
    // and 0.85 s is past the new limit.
    f.Seconds(0.75f);
    EXPECT_TRUE(f.player->_isJumping) << "restarted " << landedAt << " s into the first jump";
    f.Seconds(0.1f);
    EXPECT_FALSE(f.player->_isJumping);
}

TEST(Jumping, RefusedOnWaterAndWhileDead)
{
    GameFixture f;
    f.Ground("Water", -20.0f, 20.0f, 0.0f);
    f.PlacePlayer({0.0f, 0.05f});
    f.Seconds(0.5f);
    // Water counts as ground, so the refusal below comes from the surface and not from hanging in
    // the air.
    ASSERT_NE(f.player->Ground(), nullptr);
    EXPECT_EQ(f.player->AttackPos, f.player->AttackPos2);
    f.player->Jump();
    EXPECT_FALSE(f.player->_isJumping);

    GameFixture g;
    g.Ground("LandBottom", -20.0f, 20.0f, 0.0f);
    g.PlacePlayer({0.0f, 0.05f});
    g.Seconds(0.5f);
    g.player->checkdie = true;
    g.player->Jump();
    EXPECT_FALSE(g.player->_isJumping);
}

// With the stick down, Jump starts a drop instead of a jump, and it decides at once: jump_down is
// already set or refused when the call returns. The ledge's top is at 3 and the ground's at 0, so
// the final height tells which happened.
TEST(Dropping, ThroughALedgeOntoGroundBelowButNotWithNothingBelow)
{
    for (bool groundBelow : {true, false})
    {
        GameFixture f;
        f.Ground("Land", -5.0f, 5.0f, 3.0f, /*oneWay=*/true, 0.3f);
        if (groundBelow)
        {
            f.Ground("LandBottom", -20.0f, 20.0f, 0.0f);
        }
        f.PlacePlayer({0.0f, 3.2f});
        f.Seconds(0.6f);
        ASSERT_NE(f.player->Ground(), nullptr);
        EXPECT_NEAR(f.playerObject->transform().position().y, 3.0f, 0.05f);

        f.player->JoytickMove(-90.0f);
        EXPECT_EQ(f.player->ani, 6); // crouching
        f.player->Jump();
        EXPECT_FALSE(f.player->_isJumping);
        EXPECT_EQ(f.player->jump_down, groundBelow);
        f.Seconds(1.5f);
        EXPECT_FALSE(f.player->jump_down);
        EXPECT_TRUE(f.player->boxdung->GetComponent<pf::CircleCollider>()->enabled());
        const float y = f.playerObject->transform().position().y;
        EXPECT_NEAR(y, groundBelow ? 0.0f : 3.0f, 0.05f) << (groundBelow ? "dropped" : "stayed");
    }
}

// Down and jump drop through a ledge only: on the lowest ground (or the frame he lands on it, still a
// little above it) the probe must not count the floor under his own feet, nor ground further down.
TEST(Dropping, NeverThroughTheLowestGround)
{
    struct Case
    {
        const char* name;
        float thickness; // of the floor he stands on
        bool floorBelow; // more ground two units under it
        float above;     // his feet over the floor's top when he jumps
    };
    const Case cases[] = {
        {"standing on a thick floor", 1.0f, false, 0.0f},
        {"landing on a thick floor", 1.0f, false, 0.06f},
        {"landing on a thin floor", 0.3f, false, 0.06f},
        {"a thin floor with ground under it", 0.3f, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        GameFixture f;
        f.Ground("LandBottom", -20.0f, 20.0f, 3.0f, false, c.thickness);
        if (c.floorBelow)
        {
            f.Ground("LandBottom", -20.0f, 20.0f, 1.0f);
        }
        f.PlacePlayer({0.0f, 3.2f});
        f.Seconds(0.6f);
        // He is set to the exact height and stopped, because settling leaves him only near the
        // top; one frame then lets the ground test see the new place.
        f.playerObject->transform().SetPosition({0.0f, 3.0f + c.above});
        f.player->_rigid->SetVelocity({0.0f, 0.0f});
        f.Frames(1);
        ASSERT_NE(f.player->Ground(), nullptr) << c.name;
        f.player->JoytickMove(-90.0f);
        f.player->Jump();
        EXPECT_FALSE(f.player->jump_down) << c.name;
        f.Seconds(1.0f);
        EXPECT_NEAR(f.playerObject->transform().position().y, 3.0f, 0.05f)
            << c.name << ": stays on the floor";
    }
}

// The player's object switched off during the 0.1 s drop (home from the pause) stops the routine that
// gives the soldier back its solid body: at the next start it must stand on the ground again.
TEST(Dropping, ADropCutShortByTheSoldiersDeactivationLeavesItSolid)
{
    GameFixture f;
    f.Ground("Land", -5.0f, 5.0f, 3.0f, /*oneWay=*/true, 0.3f);
    f.Ground("LandBottom", -20.0f, 20.0f, 0.0f);
    f.PlacePlayer({0.0f, 3.2f});
    f.Seconds(0.6f);
    f.player->JoytickMove(-90.0f);
    f.player->Jump();
    ASSERT_TRUE(f.player->jump_down);
    f.playerObject->SetActive(false);
    f.Seconds(0.5f);
    f.playerObject->SetActive(true);
    // No frame has run since the object came back, so the reset can't be left to the next update.
    EXPECT_FALSE(f.player->jump_down);
    EXPECT_TRUE(f.player->boxdung->GetComponent<pf::CircleCollider>()->enabled());
    f.player->EndMove();
    // The ledge ends at x = 5, so at x = 10 only the ground at height 0 can catch him, and a
    // collider left off would let him fall past it.
    f.playerObject->transform().SetPosition({10.0f, 0.5f});
    f.Seconds(1.0f);
    EXPECT_NEAR(f.playerObject->transform().position().y, 0.0f, 0.05f) << "stands on the ground";
}

TEST(Platforms, RidingABedaCarriesTheSoldierAndLandDetachesIt)
{
    GameFixture f;
    f.Ground("Land", 4.0f, 10.0f, 0.0f, true);
    pf::GameObject* beda = f.Ground("beda", -2.0f, 2.0f, 0.0f);
    beda->AddComponent<pf::Rigidbody>()->SetKinematic(true);
    f.PlacePlayer({0.0f, 0.1f});
    f.Seconds(0.5f);
    ASSERT_NE(f.player->Ground(), nullptr);
    // Riding works through parenting: as a child of the platform he moves with its transform,
    // without any steering.
    EXPECT_EQ(f.playerObject->parent(), beda);

    // Moved the way a tween moves it: a unit to the right over a second, carrying the soldier along.
    for (int i = 1; i <= 60; ++i)
    {
        beda->transform().SetPosition({static_cast<float>(i) / 60.0f, -0.5f});
        f.Frames(1);
    }
    EXPECT_NEAR(f.playerObject->transform().position().x, 1.0f, 0.02f);

    f.player->_moveSpeed = 6.0f;
    for (int i = 0; i < 60 && f.playerObject->parent() != nullptr; ++i)
    {
        f.player->JoytickMove(0.0f);
        f.Frames(1);
    }
    EXPECT_EQ(f.playerObject->parent(), nullptr);
    // The loop stops at the first frame without a parent, so he must have been released by
    // standing on the Land, not by leaving the beda's edge.
    EXPECT_TRUE(f.player->Ground()->gameObject()->CompareTag("Land"));
}
