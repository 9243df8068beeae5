// What touches the soldier: pick-ups, enemies, kill zones, boss areas and the exit; deaths, lives, the
// respawn's ground search and the blink.
#include "ShooterFixture.h"

#include <gtest/gtest.h>

using test::ShooterFixture;

namespace
{

// Counts the life icons by their own active flag, so the result does not depend on whether the
// parent that holds them is shown.
int ActiveIcons(const ShooterFixture& f)
{
    int n = 0;
    for (int i = 0; i < f.player->MangPlayer->childCount(); ++i)
    {
        n += f.player->MangPlayer->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    }
    return n;
}

} // namespace

// Follows every life from the touch to the respawn, or to the loss, stepping just short of and
// just past each deadline so that the timing is checked from both sides.
TEST(PlayerHits, ThreeLivesTwoRespawnsThenTheLoss)
{
    ShooterFixture f(3);
    f.Ready({-6.0f, -3.0f});
    EXPECT_EQ(ActiveIcons(f), 3);
    for (int death = 1; death <= 2; ++death)
    {
        // A weapon other than the starting one, so that its reset to 0 by the respawn can be seen.
        f.player->_bulletIndex = 4;
        f.Touch("enemy");
        EXPECT_TRUE(f.player->checkdie) << death;
        EXPECT_EQ(f.gc->Mang, 3 - death);
        EXPECT_EQ(ActiveIcons(f), 3 - death);
        // Raised by each death, not just by the last; the respawn lowers it again.
        EXPECT_TRUE(f.gc->checklose);
        EXPECT_EQ(f.player->ani, 11);
        EXPECT_GT(f.player->_rigid->velocity().y, 0.0f); // thrown up
        f.Touch("enemy");                                // a dead soldier cannot die again
        EXPECT_EQ(f.gc->Mang, 3 - death);
        // The respawn is due 3 s after the death: still dead at 2.9 s, alive at 3.1 s.
        f.Seconds(2.9f);
        EXPECT_TRUE(f.player->checkdie);
        f.Seconds(0.2f);
        EXPECT_FALSE(f.player->checkdie) << death;
        EXPECT_FALSE(f.gc->checklose);
        EXPECT_EQ(f.player->_bulletIndex, 0); // the weapon is lost
        EXPECT_TRUE(f.player->_baove);
        // The blink began at the respawn, about 0.1 s before this point. The wait leads to roughly
        // 3.3 s into it, and the next one to 3.7 s, on either side of its end at 3.5 s. It has to
        // be over before the next round, or the enemy's touch would not kill.
        f.Seconds(3.2f);
        EXPECT_TRUE(f.player->_baove); // 3.5 s of blinking
        f.Seconds(0.4f);
        EXPECT_FALSE(f.player->_baove);
        f.Seconds(1.0f); // back on the ground
    }
    f.Touch("enemy");
    EXPECT_EQ(f.gc->Mang, 0);
    EXPECT_EQ(ActiveIcons(f), 0);
    EXPECT_TRUE(f.player->checkdie);
    EXPECT_TRUE(f.gc->checklose);
    // Longer than the 3 s a respawn takes, so one started by mistake would show.
    f.Seconds(4.0f);
    EXPECT_TRUE(f.player->checkdie); // no respawn
    EXPECT_TRUE(f.Active(f.gc->PanelLose));
    EXPECT_FALSE(f.Active(f.playerObject));
}

TEST(PlayerHits, EnemyContactsByStageStanceAndProtection)
{
    struct Case
    {
        int level;
        bool crouching;
        bool jumping;
        bool protectedByBlink;
        bool dies;
    };
    // On stage 2 a crouching or jumping soldier survives the contact; on stage 1 the same stances
    // do not help. The last row shows that the blink protects an upright soldier.
    const Case cases[] = {
        {2, true, false, false, false}, {2, false, true, false, false}, {4, false, false, false, true},
        {1, true, false, false, true},  {1, false, true, false, true},  {1, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        f.Ready({0.0f, -3.0f}, c.level);
        // The stance and the protection are written directly after Ready, just before the touch,
        // so no input or timing has to produce them.
        f.player->_isDown = c.crouching;
        f.player->_isJumping = c.jumping;
        f.player->_baove = c.protectedByBlink;
        f.Touch("enemy");
        EXPECT_EQ(f.player->checkdie, c.dies) << c.level << c.crouching << c.jumping << c.protectedByBlink;
        EXPECT_EQ(f.gc->Mang, c.dies ? 2 : 3);
    }
}

TEST(PlayerHits, AKillZoneKillsDuringTheBlink)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->PlayerReSet(); // a fresh blink
    f.Frames(1);
    ASSERT_TRUE(f.player->_baove);
    // The enemy comes first to prove that the protection is working; otherwise the kill zone's
    // success would say nothing about the blink.
    f.Touch("enemy");
    EXPECT_FALSE(f.player->checkdie);
    f.Touch("boxdie");
    EXPECT_TRUE(f.player->checkdie);
    // One life for the two touches: the enemy's took none.
    EXPECT_EQ(f.gc->Mang, 2);
}

// Each pick-up is tried on a living and on a dead soldier, with a new fixture every time so that
// no effect carries over.
TEST(PlayerHits, PickUpsTakeEffectAndGoBackToThePoolEvenWhileDead)
{
    struct Case
    {
        const char* tag;
        int weapon; // -1: unchanged
        bool rapid;
        bool blink;
    };
    // Four tags change the weapon, while r and b leave it alone and set a flag instead. For those
    // two the expected weapon is 0, the one he starts with.
    const Case cases[] = {
        {"s", 4, false, false}, {"l", 2, false, false}, {"m", 1, false, false},
        {"f", 3, false, false}, {"r", -1, true, false}, {"b", -1, false, true},
    };
    for (bool dead : {false, true})
    {
        for (const Case& c : cases)
        {
            ShooterFixture f;
            f.Ready({-6.0f, -3.0f});
            if (dead)
            {
                // Kills him without an enemy, so the item is the one thing that touches him.
                f.player->Xulymang();
                f.Frames(1);
            }
            pf::GameObject* item = f.Touch(c.tag, true);
            EXPECT_TRUE(item->isPooledIdle()) << c.tag;
            EXPECT_EQ(f.player->_bulletIndex, c.weapon < 0 ? 0 : c.weapon) << c.tag;
            EXPECT_EQ(f.player->AnItemR, c.rapid) << c.tag;
            // Holds for the dead soldier too: dying does not start a blink, so the flag can come
            // only from the b item.
            EXPECT_EQ(f.player->_baove, c.blink) << c.tag;
            if (dead)
            {
                f.Seconds(3.1f);
                EXPECT_FALSE(f.player->checkdie);
                EXPECT_EQ(f.player->_bulletIndex, 0) << c.tag; // the respawn takes the weapon back
                EXPECT_FALSE(f.player->AnItemR);
            }
        }
    }
}

TEST(PlayerHits, PickingUpSWhileHoldingMEndsTheStreamAtItsNextCheck)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->_bulletIndex = 1;
    f.player->Attack();
    // Long enough for the stream to be under way, so the pick-up changes the weapon while the
    // routine is waiting between shots.
    f.Seconds(0.1f);
    f.Touch("s", true);
    EXPECT_EQ(f.player->_bulletIndex, 4);
    // Leaves a full second in which a stream that went on would add to the five danS counted
    // below.
    f.Seconds(1.0f);
    // The shot the routine was waiting for leaves as the new kind; then it ends.
    EXPECT_EQ(f.Shots("danM"), 0);
    EXPECT_EQ(f.Shots("danS"), 5);
}

TEST(PlayerHits, TheRespawnLooksUpForGroundFromTheBottomOfTheView)
{
    // The x range allows for a search with a box, which may put him anywhere across its width; y
    // is checked closely.
    struct Case
    {
        int level;
        bool ground;
        float expectedY; // NAN: at (cx, cy + 1)
        float minX;
        float maxX;
    };
    // A ledge whose underside is at y = -1; the camera at (20, 0).
    const Case cases[] = {
        {1, true, 5.0f, 16.0f, 20.0f}, // 6 above the hit, within the box 2 left of the centre
        {6, true, 5.0f, 16.0f, 20.0f},
        {3, true, -0.5f, 17.5f, 22.5f}, // half a unit above, at the centre
        {1, false, 1.0f, 20.0f, 20.0f}, // nothing found: one above the view's centre
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        // Keeps the camera at (20, 0) instead of letting it follow the soldier, because the
        // expected positions are worked out from the view's centre.
        f.gc->CameraPause = true;
        f.cameraObject->transform().SetPosition({20.0f, 0.0f});
        f.PlacePlayer({20.0f, 3.0f}, c.level);
        f.Frames(1);
        if (c.ground)
        {
            // The top is at -0.8 and the thickness 0.2, so a search from below meets the underside
            // at -1. From there 6 more gives 5.0, and half a unit more gives -0.5.
            f.Ground("Land", 10.0f, 30.0f, -0.8f, true, 0.2f);
        }
        f.player->Xulymang();
        f.Seconds(2.9f);
        ASSERT_TRUE(f.player->checkdie);
        // Set shortly before the respawn, so the throw of the death still runs normally but he
        // does not fall in the moments between being placed and being measured.
        f.playerObject->GetComponent<pf::Rigidbody>()->SetGravityScale(0.0f); // read where it was put
        f.Seconds(0.2f);
        ASSERT_FALSE(f.player->checkdie) << c.level;
        const pf::Vec2 p = f.playerObject->transform().position();
        EXPECT_NEAR(p.y, c.expectedY, 0.02f) << c.level << c.ground;
        EXPECT_GE(p.x, c.minX - 1e-3f) << c.level << c.ground;
        EXPECT_LE(p.x, c.maxX + 1e-3f) << c.level << c.ground;
    }

    // The rooms drop the soldier in from above the view.
    ShooterFixture f;
    f.player->sizemap2 = {12.0f, 8.0f}; // the room's background
    f.PlacePlayer({0.0f, -3.0f}, 2);
    f.Frames(1);
    f.player->Xulymang();
    f.Seconds(2.9f);
    f.playerObject->GetComponent<pf::Rigidbody>()->SetGravityScale(0.0f);
    f.Seconds(0.2f);
    // The drop height is the camera's half width, not its half height, which is what puts him
    // above the top edge.
    EXPECT_NEAR(f.playerObject->transform().position().y, f.camera->HalfWidth(), 0.02f);
    EXPECT_NEAR(f.playerObject->transform().position().x, 0.0f, 1e-3f);
}

TEST(PlayerHits, NothingTouchesTheSoldierWhileTheStageIsBeingWon)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.gc->checkwin = true;
    // Each of these tags has an effect in other tests here: two cost a life, one wins the stage
    // and one moves the camera.
    for (const char* tag : {"enemy", "boxdie", "nextmap", "inboss1"})
    {
        pf::GameObject* o = f.Touch(tag);
        EXPECT_FALSE(o->IsDestroyed()) << tag;
    }
    pf::GameObject* item = f.Touch("m", true);
    // The item is not used up either: it stays out of the pool and the weapon is unchanged.
    EXPECT_FALSE(item->isPooledIdle());
    EXPECT_FALSE(f.player->checkdie);
    EXPECT_EQ(f.player->_bulletIndex, 0);
    EXPECT_EQ(f.gc->level, 1);
    EXPECT_EQ(f.gc->Mang, 3);
    // A glide takes 2 s, so one started by the inboss1 touch would have carried the camera to x
    // 100 by now.
    f.Seconds(2.1f);
    EXPECT_NEAR(f.cameraObject->transform().position().x, 0.0f, 1e-3f); // no boss-area glide
}

TEST(PlayerHits, DyingInWaterDropsTheSolidBodyUntilTheRespawn)
{
    ShooterFixture f;
    f.Ground("Water", -16.0f, 4.0f, -3.0f);
    f.PlacePlayer({-6.0f, -2.5f});
    f.Seconds(1.0f);
    // Ends the blink that comes with the first activation; with it on, the enemy's touch would not
    // kill him.
    f.player->_baove = false;
    ASSERT_EQ(f.animator->GetInteger("status"), 1);
    f.Touch("enemy");
    // The solid body is what the water's floor holds up. With it switched off at the death, he
    // sinks below the surface at -3 until the respawn switches it on again.
    EXPECT_FALSE(f.player->boxdung->activeSelf());
    f.Seconds(2.9f);
    EXPECT_LT(f.playerObject->transform().position().y, -3.5f); // fell through the water's floor
    f.Seconds(0.2f);
    EXPECT_FALSE(f.player->checkdie);
    EXPECT_TRUE(f.player->boxdung->activeSelf());
}

// Touches each marker on its stage, then checks where the camera stops and which boss has
// appeared, just before and just after the glide's 2 s.
TEST(PlayerHits, BossAreaMarkersGlideTheCameraAndBringTheirBoss)
{
    struct Case
    {
        const char* tag;
        int level;
        pf::Vec2 cameraEnd;
        bool boss5;
        bool boss3;
    };
    // The fixture's stop points: 0 at x 100, 1 at y 60, 2 at x 120, ...
    const Case cases[] = {
        {"inboss1", 1, {100.0f, 0.0f}, false, false}, {"inboss5", 5, {120.0f, 0.0f}, true, false},
        {"inboss5", 6, {120.0f, 0.0f}, false, false}, {"inboss8", 8, {150.0f, 0.0f}, false, false},
        {"inboss3", 3, {0.0f, 60.0f}, false, true},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f;
        pf::CodeTemplate boss3("BossState3", [](pf::GameObject& root) { root.SetTag("boss3"); });
        pf::CodeTemplate boss5("BossState5", [](pf::GameObject& root) { root.SetTag("boss5"); });
        f.gc->BossState3 = &boss3;
        f.gc->BossState5 = &boss5;
        // Switched on beforehand so that the inboss3 case has something to hide; the other markers
        // must leave it on.
        f.gc->botDie->SetActive(true);
        // With the camera paused, any movement seen below comes from the glide and not from
        // following the soldier.
        f.gc->CameraPause = true;
        f.Ready({-6.0f, -3.0f}, c.level);
        pf::GameObject* marker = f.Touch(c.tag);
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_EQ(f.Active(f.gc->botDie), !c.boss3) << c.tag;
        f.Seconds(1.9f);
        // At 1.9 s the glide is not finished, and the boss must not be there before it is.
        EXPECT_EQ(f.world.scene().FindWithTag("boss5"), nullptr);
        f.Seconds(0.2f);
        const pf::Vec2 cam = f.cameraObject->transform().position();
        EXPECT_NEAR(cam.x, c.cameraEnd.x, 1e-3f) << c.tag << c.level;
        EXPECT_NEAR(cam.y, c.cameraEnd.y, 1e-3f) << c.tag << c.level;
        pf::GameObject* b5 = f.world.scene().FindWithTag("boss5");
        pf::GameObject* b3 = f.world.scene().FindWithTag("boss3");
        EXPECT_EQ(b5 != nullptr, c.boss5) << c.tag << c.level;
        EXPECT_EQ(b3 != nullptr, c.boss3) << c.tag << c.level;
        // Most rows expect no boss, and the lookup then gives null, so the position is read only
        // after this check.
        if (b5 != nullptr)
        {
            EXPECT_NEAR(b5->transform().position().x, 138.58f, 1e-3f);
            EXPECT_NEAR(b5->transform().position().y, 2.19f, 1e-3f);
        }
        if (b3 != nullptr)
        {
            EXPECT_NEAR(b3->transform().position().y, 68.71001f, 1e-3f);
        }
    }
}

// The counterpart of the test with checkwin set: here the same marker raises the level, shows the
// win panel and hides the soldier.
TEST(PlayerHits, TheExitWinsTheStage)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.Touch("nextmap");
    EXPECT_EQ(f.gc->level, 2);
    EXPECT_TRUE(f.Active(f.gc->PanelWin));
    EXPECT_FALSE(f.Active(f.playerObject));
}

TEST(PlayerHits, PickUpsAndDeathsPlayTheirClips)
{
    ShooterFixture f;
    f.WithSounds();
    f.Ready({-6.0f, -3.0f});
    f.Touch("l", true);
    f.Touch("r", true);
    // A weapon and the r item share one clip, so two pick-ups count as two plays of it.
    EXPECT_EQ(f.Played(f.sounds->Nhatdan), 2);
    f.Touch("enemy");
    f.Touch("boxdie"); // dead already: nothing more
    EXPECT_EQ(f.Played(f.sounds->Chet), 1);
}

// Sets the scene by hand rather than with Ready, because after Ready the soldier is no longer
// protected and the first blink could not be seen.
TEST(PlayerHits, TheFirstBlinkAfterLaunchProtects)
{
    ShooterFixture f;
    f.Ground("LandBottom", -16.0f, 4.0f, -3.0f);
    f.PlacePlayer({-6.0f, -3.0f}); // the first activation: the first-frame hook runs after it
    f.Frames(2);
    EXPECT_TRUE(f.player->_baove);
    f.Touch("enemy");
    EXPECT_FALSE(f.player->checkdie);
    EXPECT_EQ(f.gc->Mang, 3);
}

TEST(PlayerHits, OverlappingBlinksProtectUntilTheLastEnds)
{
    ShooterFixture f;
    f.Ready({-6.0f, -3.0f});
    f.player->PlayerReSet(); // a blink from 0 to 3.5 s
    f.Seconds(2.5f);
    f.Touch("b", true); // another from 2.5 to 6 s
    f.Seconds(1.5f);
    // This is 4.0 s after the first blink began, half a second past its end. Had that end cleared
    // the flag, the second blink's protection would be lost here.
    EXPECT_TRUE(f.player->_baove); // the first has ended
    f.Touch("enemy");
    EXPECT_FALSE(f.player->checkdie);
    // Leads to 6.2 s, just past the second blink's end at 6.0 s, so the next touch must kill.
    f.Seconds(2.2f);
    EXPECT_FALSE(f.player->_baove);
    f.Touch("enemy");
    EXPECT_TRUE(f.player->checkdie);
}

// Leaves a game facing left, starts another from the home screen, and checks that the picture, the
// facing flag, the aim and the shot all agree on right.
TEST(PlayerHits, AGameAfterHomeFacesAimsAndFiresTheWayTheSoldierLooks)
{
    for (bool stickHeld : {false, true})
    {
        ShooterFixture f;
        f.Ready({-6.0f, -3.0f});
        f.player->JoytickMove(180.0f); // steer left
        if (!stickHeld)
        {
            // Releasing the stick does not turn him round, so both variants go home facing left;
            // they differ in whether a direction was still being held.
            f.player->EndMove();
        }
        f.Frames(1);
        ASSERT_FALSE(f.player->_isFacingRight);
        f.gc->btnHome();
        f.gc->btnHomeStartGame();
        f.Seconds(4.0f);
        f.player->EndMove(); // the idle stick of the new game
        const bool looksRight = !f.player->PlayerRender->flipX;
        EXPECT_TRUE(looksRight) << stickHeld;
        EXPECT_EQ(f.player->_isFacingRight, looksRight) << stickHeld;
        EXPECT_FLOAT_EQ(f.player->_angle, 0.0f) << stickHeld;
        f.player->Attack();
        f.Frames(2);
        const std::vector<pf::GameObject*> shots = f.ActiveWithTag("danThuong");
        // Stops the test unless there is exactly one shot, since shots[0] is read next.
        ASSERT_EQ(shots.size(), 1u) << stickHeld;
        EXPECT_GT(shots[0]->transform().position().x, f.playerObject->transform().position().x) << stickHeld;
    }
}

// The respawn has to choose a bank that is in view and gives him enough land before a pit,
// whichever way he faces.
TEST(PlayerHits, ARespawnComesDownOnLandInsideTheView)
{
    struct Case
    {
        const char* what;
        const char* gap;  // what lies between the banks: "boxdie" (a pit) or "Water" (a pool)
        float cameraX;    // the probe's point is 2 left of it
        bool leftBank;    // false: only the right bank is in the view
        bool right;       // the way he faces
        float minX, maxX; // where he comes down
    };
    // Ground 2 thick (top -3) left of x 10 and right of x 20; the gap between. Facing the gap, he comes
    // down with 5.4 units of land before him (the view's left edge is 8.9 left of its centre).
    const Case cases[] = {
        {"over the pit", "boxdie", 15.0f, true, true, 20.4f, 22.0f}, // the near bank is too short
        {"over the pool", "Water", 15.0f, true, true, 8.0f, 9.6f},   // he wades on through a pool
        {"over the pit, facing back", "boxdie", 15.0f, true, false, 8.0f, 9.6f},
        {"at the pit's lip", "boxdie", 12.1f, true, true, 4.0f, 4.6f},
        {"left bank out of view", "boxdie", 20.5f, false, true, 20.4f, 22.0f},
        {"on land", "boxdie", 30.0f, true, true, 28.0f, 28.0f},
    };
    for (const Case& c : cases)
    {
        ShooterFixture f(3);
        f.gc->CameraPause = true;
        f.cameraObject->transform().SetPosition({c.cameraX, 0.0f});
        if (c.leftBank)
        {
            f.Ground("LandBottom", -20.0f, 10.0f, -3.0f, false, 2.0f);
        }
        f.Ground("LandBottom", 20.0f, 60.0f, -3.0f, false, 2.0f);
        // Wrapped in a string because gap is a plain character pointer, and comparing that
        // directly would compare addresses, not text.
        if (std::string(c.gap) == "Water")
        {
            // From -3.4 down 1.6 gives -5, level with the undersides of the banks, so the pool
            // closes the gap completely.
            f.Ground("Water", 10.0f, 20.0f, -3.4f, false, 1.6f);
        }
        pf::GameObject* pit = f.world.scene().Create("pit");
        pit->SetTag("boxdie");
        pit->transform().SetPosition({15.0f, -5.5f});
        // Spans x 10 to 20 and y -6 to -5, just below the banks. A soldier who comes down in the
        // open gap therefore falls into it.
        pit->AddComponent<pf::BoxCollider>(pf::Vec2{10.0f, 1.0f}, pf::Vec2{}, true);
        f.PlacePlayer({c.cameraX, 3.0f});
        f.Frames(1);
        // Set after the first frame and before the death, since the choice of bank depends on the
        // way he faces.
        f.player->_isFacingRight = c.right;
        f.player->Xulymang();
        // Just past the 3 s respawn, so x is read close to where he was put.
        f.Seconds(3.05f);
        ASSERT_FALSE(f.player->checkdie) << c.what;
        const float x = f.playerObject->transform().position().x;
        EXPECT_GE(x, c.minX - 1e-3f) << c.what;
        EXPECT_LE(x, c.maxX + 1e-3f) << c.what;
        // Time to land, and still within the 3.5 s blink. The blink does not stop a kill zone, so
        // a respawn over the pit would cost a second life here.
        f.Seconds(2.0f);
        EXPECT_FALSE(f.player->checkdie) << c.what;
        EXPECT_EQ(f.gc->Mang, 2) << c.what << ": one death, not a chain";
        // Must hold before the next line follows the pointer: he has to be standing on something,
        // and that has to be a bank, not the water.
        ASSERT_NE(f.player->Ground(), nullptr) << c.what;
        EXPECT_TRUE(f.player->Ground()->gameObject()->CompareTag("LandBottom")) << c.what;
    }
}
