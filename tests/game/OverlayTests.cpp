// What the overlay and the picture add to a fight: the boss's bar, the white flash of a hit, the shake of
// a boss's fall, the weapon carried and a pick-up's name, and the card of the base stages.
#include "ShippedGame.h"
#include "ShooterFixture.h"

#include "audio/SoundManagerController.h"
#include "enemies/IEnemyBasic.h"
#include "game/BaseStageCard.h"
#include "game/BossBar.h"
#include "game/ControlsCard.h"
#include "game/GameOptions.h"
#include "game/ScreenShake.h"
#include "game/Snapshot.h"
#include "game/WeaponBadge.h"
#include "platform/audio/Audio.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiText.h"
#include "stages/stage7/BossState7Controll.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace
{

// Three tests play the overlay through real frames and then read back scene objects, snapshot
// text, camera state and audio sources. The boss and base-card tests build the shipped game, start
// a stage and use the helpers below to find objects by path, pick the gate in play, count sounding
// clips or press a key. The badge test wires its component by hand in the smaller shooter fixture.
// Order matters throughout: a check holds only after enough frames have run for the overlay to
// catch up.
pf::GameObject* Find(test::ShippedGame& g, const char* path)
{
    return g.world.scene().Find(path);
}

// Walks the whole scene and returns the first gate whose object and parents are active, so one in
// a switched-off branch is passed over. Null means no gate is in play, so callers must check
// before using it.
game::BossState7Controll* Gate(test::ShippedGame& g)
{
    for (pf::GameObject* o : g.world.scene().objects())
    {
        if (auto* gate = o->GetComponent<game::BossState7Controll>();
            gate != nullptr && o->activeInHierarchy())
        {
            return gate;
        }
    }
    return nullptr;
}

// How many effect sources hold a clip (each play takes a source of its own while it sounds).
int Sounding(const char* clip)
{
    int n = 0;
    for (const pf::AudioSource* s : game::SoundManagerController::Instance->AudioSources)
    {
        // The null and playing tests come first, so an empty slot or a source without a clip is
        // skipped before the name is read.
        n += s != nullptr && s->isPlaying() && s->clip() != nullptr && s->clip()->name() == clip ? 1 : 0;
    }
    return n;
}

// Takes two frames: the press is queued and one frame runs, then the release and another. Queuing
// both before a single frame would put them in the same step.
void Key(test::ShippedGame& g, pf::Key key)
{
    for (const bool down : {true, false})
    {
        g.world.input().Queue({down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                               static_cast<std::uint8_t>(key),
                               0,
                               {}});
        // Seconds rounds to whole frames: 1/60 * 60 + 0.5 is about 1.5, cut to 1.
        g.Seconds(1.0f / 60.0f);
    }
}

} // namespace

TEST(BossPresence, TheBarShowsTheBossOnScreenItsHitsFlashItAndItsFallShakesOnlyThePicture)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.PressStart(7);
    g.Seconds(3.5f);
    game::BossState7Controll* gate = Gate(g);
    ASSERT_NE(gate, nullptr);
    pf::GameObject* bar = Find(g, "Canvas/PanelMenu/BossBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(game::BossBar::Shown(g.world), nullptr) << "the gate is far off at the start";
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(nlohmann::json::parse(game::Snapshot(g.world, 0))["boss"].is_null());

    // Brought into the view, it shows with its hit points.
    g.player()->transform().SetPosition(gate->transform().position() + pf::Vec2{-5.0f, 0.0f});
    pf::GameObject* camera = g.gc->CameraObj;
    // Only x moves, to 4 units left of the gate. The soldier, 5 units left of it, then stands 1
    // unit left of the camera's centre, so both are near the view.
    camera->transform().SetPosition(
        {gate->transform().position().x - 4.0f, camera->transform().position().y});
    g.Seconds(0.1f);
    ASSERT_EQ(game::BossBar::Shown(g.world), gate);
    EXPECT_TRUE(bar->activeSelf());
    const nlohmann::json shown = nlohmann::json::parse(game::Snapshot(g.world, 0))["boss"];
    EXPECT_EQ(shown["class"], "BossState7Controll");
    EXPECT_EQ(shown["HpEnemy"], gate->MaxHpEnemy);
    EXPECT_EQ(shown["max"], gate->MaxHpEnemy);

    // A hit flashes its picture for a few frames.
    auto* picture = gate->gameObject()->GetComponent<pf::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    // Called directly, so the flash is tested without a bullet. flashUntil is compared with the
    // frame count: greater means still white, and six frames later it must have been reached.
    gate->Flash();
    EXPECT_GT(picture->flashUntil, g.world.time().frameCount);
    g.Seconds(0.1f);
    EXPECT_LE(picture->flashUntil, g.world.time().frameCount);

    // The bar running empty has its own sound, once; the fall shakes the picture a pixel or two, never
    // the view the game plays by.
    EXPECT_EQ(Sounding("BossBarEmpty"), 0);
    const pf::Vec2 view = g.world.mainCamera()->position();
    gate->HpEnemy = 0;
    // The handler is called by hand with the soldier's own collider once the hit points are 0, so
    // the fall starts on a known frame.
    gate->OnTriggerEnter(*g.player()->gameObject()->GetComponent<pf::Collider>());
    float most = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        g.Seconds(1.0f / 60.0f);
        // Two frames have run by now. Each play takes its own source, so a sound restarted every
        // frame would count 2 here, not 1.
        if (frame == 1)
        {
            EXPECT_EQ(Sounding("BossBarEmpty"), 1);
        }
        const pf::Vec2 o = g.world.mainCamera()->drawOffset;
        // Keeps the largest offset on either axis over the 60 frames, since a single frame may
        // catch the shake near zero.
        most = std::max({most, std::fabs(o.x), std::fabs(o.y)});
    }
    // The peak must lie between about 0.0185 and 0.0741 units: the lower bound proves that a shake
    // happened, the upper caps it, with 1e-5 for float rounding.
    EXPECT_GT(most, 0.5f / 27.0f);
    EXPECT_LE(most, 2.0f / 27.0f + 1e-5f);
    EXPECT_NEAR(g.world.mainCamera()->position().x, view.x, 0.5f) << "the camera itself holds";
    g.Seconds(2.0f);
    // Compared exactly: the offset must return to zero, not merely become small, or the picture
    // would stay shifted.
    EXPECT_EQ(g.world.mainCamera()->drawOffset, (pf::Vec2{}));
    EXPECT_EQ(game::BossBar::Shown(g.world), nullptr) << "gone with the gate";
}

TEST(WeaponBadge, ShowsTheLetterCarriedAndAPickUpsNameForAMoment)
{
    test::ShooterFixture f;
    // Created inactive and switched on only after the fields are set, so the component does not
    // start with null pointers.
    pf::GameObject* root = f.world.scene().Create("Weapon", nullptr, false);
    pf::GameObject* badgeObject = f.world.scene().Create("Badge", root);
    pf::GameObject* letterObject = f.world.scene().Create("Letter", badgeObject);
    pf::GameObject* pickObject = f.world.scene().Create("PickUp", root);
    pf::GameObject* pickText = f.world.scene().Create("Text", pickObject);
    auto* badge = root->AddComponent<game::WeaponBadge>();
    badge->Badge = badgeObject;
    badge->TxtLetter = letterObject->AddComponent<pf::UiText>();
    badge->PickUp = pickObject;
    badge->TxtPickUp = pickText->AddComponent<pf::UiText>();
    root->SetActive(true);
    f.Ready({0.0f, -3.0f});
    EXPECT_FALSE(badgeObject->activeSelf()) << "nothing to show with the plain gun";

    // Touch runs one frame and then removes the pick-up, so these checks see the overlay right
    // after the contact.
    f.Touch("s", true);
    EXPECT_TRUE(badgeObject->activeSelf());
    EXPECT_EQ(badge->TxtLetter->text(), "S");
    EXPECT_TRUE(pickObject->activeSelf());
    EXPECT_EQ(badge->TxtPickUp->text(), "SPREAD GUN");
    // The second pick-up adds to the letter, S becoming SR, while the name shown is replaced.
    f.Touch("r", true);
    EXPECT_EQ(badge->TxtLetter->text(), "SR");
    EXPECT_EQ(badge->TxtPickUp->text(), "RAPID FIRE");
    // The extra 0.1 s steps past the end of the name's time. Only the name goes; the badge stays
    // while the weapon is carried.
    f.Seconds(game::WeaponBadge::kNameTime + 0.1f);
    EXPECT_FALSE(pickObject->activeSelf());
    EXPECT_TRUE(badgeObject->activeSelf());

    // A death takes the weapon, and the badge with it.
    f.Touch("boxdie");
    f.Seconds(3.2f);
    EXPECT_FALSE(badgeObject->activeSelf());
}

TEST(BaseStageCard, ThePlayersFirstBaseStageWaitsUnderItsCardOnceAndReplaysNeverMeetIt)
{
    for (const bool ownGame : {true, false})
    {
        // Declared before the option is changed and before the game is built, so it is destroyed
        // last, after the game has gone.
        game::SavedGameOptions keep;
        game::ControlsCard::ShowOnFirstStart = ownGame;
        test::ShippedGame g;
        ASSERT_NE(g.gc, nullptr);
        g.PressStart(2);
        g.Seconds(4.0f);
        pf::GameObject* card = Find(g, "Canvas/PanelBaseCard");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->activeInHierarchy(), ownGame);
        if (!ownGame)
        {
            EXPECT_EQ(g.world.time().timeScale, 1.0f);
            continue;
        }
        EXPECT_EQ(g.world.time().timeScale, 0.0f) << "the game waits under the card";
        const std::string text = Find(g, "Canvas/PanelBaseCard/TxtCard")->GetComponent<pf::UiText>()->text();
        EXPECT_NE(text.find("CORE"), std::string::npos);
        EXPECT_NE(text.find("LIGHTS"), std::string::npos);
        // Seconds counts frames, not scaled time, so 60 frames still run at time scale 0. The card
        // must outlast them and wait for a key.
        g.Seconds(1.0f);
        EXPECT_TRUE(card->activeInHierarchy());
        Key(g, pf::Key::Z);
        EXPECT_FALSE(card->activeInHierarchy());
        EXPECT_EQ(g.world.time().timeScale, 1.0f);
        // The default of 0 makes a key that was never written fail the check.
        EXPECT_EQ(g.world.settings().GetInt(game::BaseStageCard::kSeenKey, 0), 1);

        // Once seen, the next base stage comes in without it.
        g.gc->Mang = 0;
        g.gc->btnHome();
        g.PressStart(4);
        g.Seconds(4.0f);
        // Shows that stage 4 really began; otherwise a hidden card would prove nothing. The same
        // world is still running, so the seen mark is in its settings.
        EXPECT_EQ(g.gc->level, 4);
        EXPECT_FALSE(card->activeInHierarchy());
        EXPECT_EQ(g.world.time().timeScale, 1.0f);
    }
}
