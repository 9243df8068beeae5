// The soldier's shots: the burst pause, rapid fire, weapon M's hold-to-fire, the muzzle rule, the aim of the
// base stages; and the bullets: the view's edges, the rooms' height rule, the spread, the spin, the pause.
#include "ShooterFixture.h"

#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

using test::ShooterFixture;

namespace
{

// Goes through the input queue, so the press takes effect when a following frame reads it, unlike
// a direct Attack call, which acts at once.
void PressZ(ShooterFixture& f, bool down)
{
    f.world.input().Queue({down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                           static_cast<std::uint8_t>(pf::Key::Z),
                           0,
                           {}});
}

// Rounds to the nearest frame instead of cutting: a float difference such as 0.35 - 0.15 may come
// out just below 0.2, and cutting would then give 11 frames instead of 12.
int FramesOf(float seconds)
{
    return static_cast<int>(std::lround(seconds * 60.0f));
}

} // namespace

// Presses 0.05 s apart use up three shots by 0.1 s, so the fourth at 0.15 s is refused and the one
// at 0.35 s fires again. With AnItemR set the fourth fires too.
TEST(Shooting, EveryThirdPressIsFollowedByAPauseUnlessRapidFire)
{
    struct Case
    {
        bool rapid;
        int shotsAfterPress[5];
    };
    // Presses at 0, 0.05, 0.1, 0.15 and 0.35 s.
    const Case cases[] = {
        {false, {1, 2, 3, 3, 4}},
        {true, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.Ready({-6.0f, -3.0f});
        f.player->AnItemR = c.rapid;
        const float at[5] = {0.0f, 0.05f, 0.1f, 0.15f, 0.35f};
        float now = 0.0f;
        for (int i = 0; i < 5; ++i)
        {
            f.Frames(FramesOf(at[i] - now));
            now = at[i];
            f.player->Attack();
            EXPECT_EQ(f.Shots(), c.shotsAfterPress[i]) << "rapid " << c.rapid << " press " << i + 1;
        }
        if (!c.rapid)
        {
            EXPECT_EQ(f.player->count, 1); // the fifth press opens the next three
            EXPECT_FALSE(f.player->banlientuc);
        }
        EXPECT_EQ(f.player->ani, 2);
        EXPECT_TRUE(f.player->_attack);
    }
}

// The crouching shot shows 9 and the standing one 2. The later checks bracket the 0.3 s: the pose
// still holds 0.25 s after the shots and is back to idle at 0.35 s.
TEST(Shooting, ThePoseHoldsForPointThreeSecondsAfterTheLastShot)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->JoytickMove(-90.0f); // crouching
    f.player->Attack();
    EXPECT_EQ(f.player->ani, 9);
    f.player->EndMove();
    f.player->Attack();
    f.Seconds(0.25f);
    EXPECT_EQ(f.player->ani, 2);
    f.Seconds(0.1f);
    EXPECT_EQ(f.player->ani, 0);
    EXPECT_FALSE(f.player->_attack);
}

// Weapon M fires from a waiting routine: the press starts a quarter-second wait and the first
// bullet leaves at its end. The two ways of letting go differ at 0.9 s, frame 54: AttackUp cancels
// the shot due at frame 60, giving three, while the key's release lets it leave, giving four.
TEST(Shooting, WeaponMFiresEveryQuarterSecondWhileHeld)
{
    struct Case
    {
        const char* release; // "button" (AttackUp), "key" (Z up)
        float releaseAt;
        int shots;
    };
    const Case cases[] = {
        {"button", 1.1f, 4}, // held 1.1 s: shots at 0.25, 0.5, 0.75 and 1.0 s
        {"button", 0.9f, 3}, // the routine stops with the button
        {"key", 0.9f, 4},    // the key only ends the hold: the shot it waits for still leaves
    };
    for (const Case& c : cases)
    {
        const bool key = std::string(c.release) == "key";
        ShooterFixture f;
        f.Ready({-6.0f, -3.0f});
        f.player->_bulletIndex = 1;
        if (key)
        {
            PressZ(f, true);
        }
        else
        {
            f.player->Attack();
            EXPECT_TRUE(f.player->_giuban);
        }
        std::vector<int> shotFrames;
        int seen = 0;
        for (int frame = 1; frame <= FramesOf(2.0f); ++frame)
        {
            if (frame == FramesOf(c.releaseAt))
            {
                if (key)
                {
                    PressZ(f, false);
                }
                else
                {
                    f.player->AttackUp();
                }
            }
            f.Frames(1);
            if (f.Shots("danM") > seen)
            {
                seen = f.Shots("danM");
                shotFrames.push_back(frame);
            }
        }
        ASSERT_EQ(static_cast<int>(shotFrames.size()), c.shots) << c.release << " " << c.releaseAt;
        for (int i = 0; i < c.shots; ++i)
        {
            // A quarter second is 15 frames, so shots are due at frames 15, 30, 45 and 60, with
            // one frame of slack allowed.
            EXPECT_NEAR(shotFrames[static_cast<std::size_t>(i)], 15 * (i + 1), 1)
                << c.release << " shot " << i;
        }
        EXPECT_FALSE(f.player->_giuban);
    }
}

// The second press at 0.1 s replaces the first wait, so the shots come at 0.35 and 0.6 s. A
// surviving first stream would already have fired at 0.25 s and shown up in the check at 0.3 s;
// the counts at 0.4 and 0.65 s would be too high if both ran on.
TEST(Shooting, TwoQuickPressesOfMGiveOneStreamFromTheSecond)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->_bulletIndex = 1;
    f.player->Attack();
    f.Seconds(0.1f);
    f.player->Attack();
    f.Seconds(0.2f); // 0.3 s after the first press
    EXPECT_EQ(f.Shots("danM"), 0);
    f.Seconds(0.1f); // 0.3 s after the second
    EXPECT_EQ(f.Shots("danM"), 1);
    f.Seconds(0.25f);
    EXPECT_EQ(f.Shots("danM"), 2);
}

TEST(Shooting, FacingLeftMirrorsTheMuzzleAndLiftsIt)
{
    ShooterFixture f;
    f.Ready({0.0f, 0.0f});
    f.playerObject->transform().SetPosition({10.0f, 0.0f}); // muzzle 0 at local (0.5, 0.3): world (10.5, 0.3)
    f.player->_isFacingRight = false;
    f.player->AttackPosIndex = 0;
    f.player->_angle = 180.0f;
    pf::Vec2 start;
    ASSERT_TRUE(f.player->AttackStart(start));
    // Mirrored about the soldier's own x, 10.5 becomes 9.5; mirrored about the world's origin it
    // would be -10.5. The height rises by 0.1, from 0.3 to 0.4.
    EXPECT_NEAR(start.x, 9.5f, 1e-5f);
    EXPECT_NEAR(start.y, 0.4f, 1e-5f);
    f.player->Attack();
    std::vector<pf::GameObject*> shots = f.ActiveWithTag("danThuong");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->transform().position().x, 9.5f, 1e-5f);
    EXPECT_NEAR(shots[0]->transform().position().y, 0.4f, 1e-5f);
    const game::BulletMove* move = shots[0]->GetComponent<game::BulletMove>();
    EXPECT_NEAR(move->Direct.x, -test::kPlainSpeed, 1e-3f);
    EXPECT_NEAR(move->Direct.y, 0.0f, 1e-3f);

    f.player->AttackPosIndex = 6; // no such muzzle: no shot
    f.player->_bulletIndex = 2;
    // Lets waits left by the first shot run out, so that the missing bullet is due to the muzzle
    // index.
    f.Seconds(0.5f);
    f.player->Attack();
    EXPECT_EQ(f.Shots("danL"), 0);
}

TEST(Shooting, BaseStageRoomsAimAtTheCentreLineAndRefuseUpwardShots)
{
    struct Case
    {
        float x;
        float angle;
    };
    const Case cases[] = {{0.0f, 90.0f}, {-2.27f, 45.0f}, {2.27f, 135.0f}};
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.PlacePlayer({c.x, 0.0f}, 2);
        f.player->AttackPos = f.player->AttackPos4;
        f.player->JoytickMove(0.0f); // the stick says right; the room decides
        // Steering also walks him, and the angle depends on x, so he is put back before the shot.
        f.playerObject->transform().SetPosition({c.x, 0.0f});
        f.player->Attack();
        EXPECT_NEAR(f.player->_angle, c.angle, 1e-3f) << c.x;
        std::vector<pf::GameObject*> shots = f.ActiveWithTag("danThuong");
        ASSERT_EQ(shots.size(), 1u) << c.x;
        const game::BulletMove* move = shots[0]->GetComponent<game::BulletMove>();
        EXPECT_FLOAT_EQ(move->tocdodan, game::BulletMove::kRoomSpeed);
        EXPECT_NEAR(shots[0]->transform().eulerZ(), c.angle, 1e-3f) << c.x;
    }

    ShooterFixture f;
    f.PlacePlayer({0.0f, 0.0f}, 4);
    f.player->JoytickMove(90.0f);
    f.player->Attack();
    EXPECT_EQ(f.Shots(), 0);
    EXPECT_EQ(f.player->count, 0);
    EXPECT_FALSE(f.player->_attack);
}

// The shot picks its angle from the pose and the facing: 50 for up and right, 130 as its mirror,
// and level for a stick pointing diagonally down. It leaves from the muzzle in force and then
// stores the index for the next one.
TEST(Shooting, BossSectionAimsFromTheFlagsAndSetsTheNextMuzzle)
{
    struct Case
    {
        float stick; // NAN: released
        bool facingRight;
        float angle;
        int nextIndex;
    };
    const Case cases[] = {
        {NAN, true, 90.0f, 2}, {45.0f, true, 50.0f, 1}, {135.0f, false, 130.0f, 1},
        {0.0f, true, 0.0f, 3}, {-45.0f, true, 0.0f, 3},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.PlacePlayer({0.0f, 0.0f}, 2);
        f.gc->_manboss_bool = true;
        f.player->AttackPos = f.player->AttackPos3;
        if (!std::isnan(c.stick))
        {
            f.player->JoytickMove(c.stick);
        }
        // Set after JoytickMove, which changes the facing as well and would otherwise overwrite
        // the row's value.
        f.player->_isFacingRight = c.facingRight;
        const int indexBefore = f.player->AttackPosIndex;
        pf::Vec2 start;
        ASSERT_TRUE(f.player->AttackStart(start));
        f.player->Attack();
        std::vector<pf::GameObject*> shots = f.ActiveWithTag("danThuong");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0]->transform().eulerZ(), c.angle, 1e-3f) << c.stick;
        EXPECT_EQ(f.player->AttackPosIndex, c.nextIndex) << c.stick;
        // The start point was taken with the muzzle in force before the shot.
        EXPECT_NEAR(shots[0]->transform().position().x, start.x, 1e-5f);
        EXPECT_NEAR(shots[0]->transform().position().y, start.y, 1e-5f);
        if (std::isnan(c.stick))
        {
            EXPECT_EQ(indexBefore, 0);
        }
    }
}

TEST(Shooting, NoShotDownwardFromTheWaterNorWhileDead)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    // With this animator state the two downward shots are refused; the level shot that follows
    // leaves in the same state, so it is the angle that counts.
    f.animator->SetInteger("status", 1);
    f.player->JoytickMove(-45.0f);
    f.player->Attack();
    f.player->JoytickMove(-90.0f);
    f.player->Attack();
    EXPECT_EQ(f.Shots(), 0);
    f.player->JoytickMove(0.0f);
    f.player->Attack();
    EXPECT_EQ(f.Shots(), 1);
    f.player->checkdie = true;
    f.Seconds(0.5f);
    f.player->Attack();
    EXPECT_EQ(f.Shots(), 1);
}

TEST(Bullets, RecycledOnTheFrameTheyLeaveTheViewNotOnItsEdge)
{
    ShooterFixture f;
    const float halfW = f.camera->HalfWidth();
    struct Case
    {
        pf::Vec2 at;
        bool stays;
    };
    // The edge itself belongs to the view: a height of 5.0 stays and 5.001 goes, and the same
    // holds at the other three sides.
    const Case cases[] = {
        {{0.0f, 5.0f}, true},   {{0.0f, 5.001f}, false},
        {{0.0f, -5.0f}, true},  {{0.0f, -5.001f}, false},
        {{halfW, 0.0f}, true},  {{halfW + 0.001f, 0.0f}, false},
        {{-halfW, 0.0f}, true}, {{-halfW - 0.001f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        pf::GameObject* b = f.world.pool().Spawn(f.player->Bullets[0], {0.0f, 0.0f}, 0.0f);
        b->GetComponent<game::BulletMove>()->InitBullet(c.at, 0.0f);
        // InitBullet sets Direct, so it is cleared afterwards; otherwise the frame's flight would
        // carry the bullet off the tested point.
        b->GetComponent<game::BulletMove>()->Direct = {};
        f.Frames(1);
        EXPECT_EQ(b->activeSelf(), c.stays) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(b->isPooledIdle(), !c.stays);
        if (c.stays)
        {
            f.world.pool().Recycle(b);
        }
    }

    // Straight up at 6 units a second from 4.05: over the top edge (5) in the tenth frame.
    pf::GameObject* b = f.world.pool().Spawn(f.player->Bullets[0], {0.0f, 0.0f}, 0.0f);
    game::BulletMove* move = b->GetComponent<game::BulletMove>();
    // Speed has to be in place before InitBullet, which builds Direct from it.
    move->Speed = 6.0f;
    move->InitBullet({0.0f, 4.05f}, 90.0f);
    EXPECT_NEAR(move->Direct.y, 6.0f, 1e-4f);
    EXPECT_NEAR(move->Direct.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b->transform().eulerZ(), 90.0f, 1e-4f);
    // At 0.1 units a frame, nine frames give 4.95 and the tenth 5.05. A start at 4.0 would put the
    // tenth exactly on the edge, where rounding would decide.
    f.Frames(9);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_NEAR(b->transform().position().y, 4.95f, 1e-3f);
    f.Frames(1);
    EXPECT_FALSE(b->activeSelf());
}

// The limit is 0.6 standing, 0.1 crouching and 1.1 jumping, and crouching wins when both flags are
// set. The boss section drops the rule, leaving the view's edge at 5.
TEST(Bullets, TheRoomsRecycleThemAboveTheHeightOfTheShootersStance)
{
    struct Case
    {
        bool crouching;
        bool jumping;
        bool bossSection;
        float limit;
    };
    const Case cases[] = {
        {false, false, false, 0.6f}, {true, false, false, 0.1f}, {false, true, false, 1.1f},
        {true, true, false, 0.1f},   {false, false, true, 5.0f}, // only the view's edge
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.PlacePlayer({0.0f, -3.0f}, 2);
        f.gc->_manboss_bool = c.bossSection;
        f.player->_isDown = c.crouching;
        f.player->_isJumping = c.jumping;
        // An enemy's bullet follows the same rule, by the soldier's stance when it was fired.
        pf::GameObject* b = f.world.pool().Spawn(f.player->Bullets[0], {0.0f, 0.0f}, 0.0f);
        // The flags are cleared after Spawn and before InitBullet, so the limit must have been
        // taken from the stance while spawning.
        f.player->_isDown = false;
        f.player->_isJumping = false;
        game::BulletMove* move = b->GetComponent<game::BulletMove>();
        move->Speed = 3.0f;
        move->InitBullet({0.0f, -1.0f}, 90.0f);
        float lastY = -1.0f;
        int frames = 0;
        while (b->activeSelf() && frames < 600)
        {
            lastY = b->transform().position().y;
            f.Frames(1);
            ++frames;
        }
        EXPECT_LE(lastY, c.limit) << c.limit;
        // lastY is the last height from which the bullet still flew; one more step of 3 / 60 =
        // 0.05 must pass the limit, so it is neither recycled early nor kept a frame too long.
        EXPECT_GT(lastY + 3.0f / 60.0f, c.limit) << c.limit; // the first frame above it
        EXPECT_TRUE(b->isPooledIdle());
        EXPECT_EQ(f.world.pool().IdleCount(f.player->Bullets[0]), 1); // recycled once
    }
}

// Initialising the centre bullet spawns four pellets around its aim. For aim 20 on level 1 they
// fly at 12, 4, 28 and 36 degrees; on level 2 at 16, 14, 24 and 26, slower and closer together.
TEST(Bullets, ASpreadFansFiveShotsTheCentreLast)
{
    struct Case
    {
        int level;
        float offsets[4];
        float pelletSpeed;
        float centreSpeed;
    };
    const Case cases[] = {
        {1, {-8.0f, -16.0f, 8.0f, 16.0f}, 7.0f, 9.0f},
        {2, {-4.0f, -6.0f, 4.0f, 6.0f}, 2.5f, 2.8f},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.gc->level = c.level;
        pf::GameObject* centre = f.world.pool().Spawn(f.player->Bullets[4], {0.0f, 0.0f}, 0.0f);
        auto* spread = centre->GetComponent<game::Bullet5>();
        const float aim = 20.0f;
        if (c.level == 1)
        {
            spread->InitBullet({1.0f, -1.0f}, aim);
        }
        else
        {
            spread->InitMap2({1.0f, -1.0f}, aim);
        }
        std::vector<pf::GameObject*> shots =
            f.ActiveWithTag("danS"); // creation order: the centre, then the pellets
        ASSERT_EQ(shots.size(), 5u);
        EXPECT_EQ(shots[0], centre);
        for (int i = 0; i < 4; ++i)
        {
            const game::BulletMove* pellet =
                shots[static_cast<std::size_t>(i) + 1]->GetComponent<game::BulletMove>();
            EXPECT_NEAR(shots[static_cast<std::size_t>(i) + 1]->transform().eulerZ(), aim + c.offsets[i],
                        1e-3f);
            EXPECT_FLOAT_EQ(pellet->tocdodan, c.pelletSpeed);
            EXPECT_NEAR(pellet->Direct.Length(), c.pelletSpeed, 1e-4f);
        }
        EXPECT_NEAR(centre->transform().eulerZ(), aim, 1e-3f);
        EXPECT_FLOAT_EQ(spread->tocdodan, c.centreSpeed);
    }
}

// The picture has its own transform, BulletTransform, which spins by 60 to 120 degrees towards
// lower angles in four frames. The bullet's transform stays at 30 and Direct.x at 8 * cos 30,
// about 6.93, so the spin doesn't bend the path.
TEST(Bullets, TheSpinningBulletTurnsItsPictureNotItsFlight)
{
    ShooterFixture f;
    pf::GameObject* b = f.world.pool().Spawn(f.player->Bullets[3], {0.0f, 0.0f}, 0.0f);
    auto* spin = b->GetComponent<game::Bullet4>();
    spin->InitBullet({0.0f, 0.0f}, 30.0f);
    const float pictureStart = spin->BulletTransform->eulerZ();
    f.Frames(4);
    const float turned = pictureStart - spin->BulletTransform->eulerZ();
    EXPECT_GE(turned, 60.0f);
    EXPECT_LE(turned, 120.0f);
    EXPECT_NEAR(b->transform().eulerZ(), 30.0f, 1e-3f);
    EXPECT_NEAR(spin->Direct.x, 8.0f * std::cos(30.0f * pf::kDegToRad), 1e-3f);
}

TEST(Bullets, StandStillAtTimeScaleZero)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->_bulletIndex = 3;
    f.player->Attack();
    f.Frames(2);
    std::vector<pf::GameObject*> shots = f.ActiveWithTag("danF");
    ASSERT_EQ(shots.size(), 1u);
    const pf::Vec2 at = shots[0]->transform().position();
    f.world.time().timeScale = 0.0f;
    f.Seconds(1.0f);
    EXPECT_EQ(shots[0]->transform().position(), at);
    f.world.time().timeScale = 1.0f;
    f.Frames(1);
    EXPECT_GT(shots[0]->transform().position().x, at.x);
}

TEST(Shooting, EachPressPlaysItsWeaponsClipOnceAndTheStreamOfMIsSilent)
{
    struct Case
    {
        int weapon;
        // A pointer to member lets the table name a clip before a fixture exists; it is joined to
        // the sounds of the row's own fixture when checked.
        const pf::AudioClip ShooterFixture::Sounds::*clip;
    };
    const Case cases[] = {
        {0, &ShooterFixture::Sounds::SoundDanP}, {1, &ShooterFixture::Sounds::DanM},
        {2, &ShooterFixture::Sounds::DanL},      {3, &ShooterFixture::Sounds::DanF},
        {4, &ShooterFixture::Sounds::DanS},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.WithSounds();
        f.Ready({-6.0f, -3.0f});
        f.player->_bulletIndex = c.weapon;
        f.player->Attack();
        // Weapon M isn't released here, so within 1.1 s its stream fires at 0.25, 0.5, 0.75 and
        // 1.0 s; a single play shows that the sound belongs to the press.
        f.Seconds(1.1f);
        EXPECT_EQ(f.Played((*f.sounds).*c.clip), 1) << c.weapon;
        EXPECT_EQ(f.SourcesUsed(), 1) << c.weapon;
    }
}

// The player's object switched off within 0.3 s of a shot (the stage won, home from the pause) stops the
// routine that ends the shooting pose: the next stage's soldier must still show its run pose.
TEST(Shooting, APoseCutShortByTheSoldiersDeactivationDoesNotOutliveIt)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->Attack();
    ASSERT_TRUE(f.player->_attack);
    f.playerObject->SetActive(false);
    // Longer than the 0.3 s pose. After the return _attack is read with no frame in between, so
    // the flag has to be cleared by the switching itself.
    f.Seconds(0.5f);
    f.playerObject->SetActive(true);
    EXPECT_FALSE(f.player->_attack);
    f.player->JoytickMove(0.0f);
    EXPECT_EQ(f.player->ani, 1);
}

TEST(Shooting, NoKeyActsWhilePausedAndAStreamHeldThroughThePauseGoesOnOnlyWhileHeld)
{
    auto key = [](ShooterFixture& f, pf::Key k, bool down)
    {
        f.world.input().Queue({down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                               static_cast<std::uint8_t>(k),
                               0,
                               {}});
    };
    {
        ShooterFixture f;
        f.WithSounds();
        f.Ready({-6.0f, -3.0f});
        f.world.time().timeScale = 0.0f;
        key(f, pf::Key::Z, true);
        key(f, pf::Key::X, true);
        f.Frames(1);
        key(f, pf::Key::Z, false);
        key(f, pf::Key::X, false);
        f.Frames(10);
        EXPECT_EQ(f.Shots(), 0);
        EXPECT_EQ(f.Played(f.sounds->SoundDanP), 0);
        f.world.time().timeScale = 1.0f;
        f.Seconds(0.5f);
        EXPECT_EQ(f.Shots(), 0);
        EXPECT_FALSE(f.player->_isJumping);
        EXPECT_NEAR(f.playerObject->transform().position().y, -3.0f, 0.05f); // no stored jump
    }
    for (bool heldThrough : {true, false})
    {
        ShooterFixture f;
        f.Ready({-6.0f, -3.0f});
        f.player->_bulletIndex = 1;
        key(f, pf::Key::Z, true);
        f.Seconds(0.6f); // shots at 0.25 and 0.5 s
        // The pause falls 0.1 s after the second shot, with the third due at 0.75 s. The frames at
        // scale 0 don't count, so the second after it runs from 0.6 to 1.6 s: held gives shots at
        // 0.75, 1.0, 1.25 and 1.5 s, six in total; let go gives just the one at 0.75 s, three in
        // total.
        f.world.time().timeScale = 0.0f;
        f.Frames(5);
        if (!heldThrough)
        {
            key(f, pf::Key::Z, false);
        }
        f.Frames(5);
        f.world.time().timeScale = 1.0f;
        f.Seconds(1.0f);
        // Held: a shot every quarter second; let go during the pause: only the shot it was waiting for.
        EXPECT_EQ(f.Shots("danM"), heldThrough ? 6 : 3) << heldThrough;
        EXPECT_EQ(f.player->_giuban, heldThrough);
    }
}
