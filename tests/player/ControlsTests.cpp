// The on-screen joystick (finger and arrow keys) and the press buttons.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiImage.h"
#include "player/ButtonControl.h"
#include "player/JoytickControl.h"
#include "player/TouchControls.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using pf::Vec2;

// A canvas with the joystick's touch area over the lower left (200 x 170), its base (90 wide) and knob
// (40 wide) resting at (62, 62), and a button at the lower right.
struct ControlsFixture
{
    // Members are built in this order and the world first; the pointers below refer to objects the
    // world's scene created.
    pf::World world;
    pf::GameObject* canvas = nullptr;
    pf::GameObject* area = nullptr;
    game::JoytickControl* joy = nullptr;
    pf::RectTransform* base = nullptr;
    pf::RectTransform* knob = nullptr;
    int starts = 0;
    int moves = 0;
    int ends = 0;
    // One entry per OnMove, read inside the listener, so angles.back() is the angle at the latest
    // move since ClearCounts.
    std::vector<float> angles;

    // The canvas is created inactive and switched on last. Activation therefore finds the
    // references, the mode and the listeners in place, and the end raised at activation is already
    // counted.
    explicit ControlsFixture(game::JoytickMode mode = game::JoytickMode::Static)
    {
        pf::Scene& s = world.scene();
        canvas = s.Create("Canvas", nullptr, false);
        canvas->AddComponent<pf::Canvas>();
        area = s.Create("JoyArea", canvas);
        area->AddComponent<pf::RectTransform>()->SetAnchored({0.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 170.0f});
        // Fully transparent, yet this is the image that takes the touches: the base and knob
        // pictures inside it are not raycast targets.
        area->AddComponent<pf::UiImage>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
        base = Rect("Base", {62.0f, 62.0f}, {90.0f, 90.0f});
        knob = Rect("Knob", {62.0f, 62.0f}, {40.0f, 40.0f});
        joy = area->AddComponent<game::JoytickControl>();
        joy->Joytick = base;
        joy->Thumb = knob;
        joy->JoytickMode = mode;
        joy->OnStartMove.AddListener([this] { starts += 1; });
        joy->OnMove.AddListener(
            [this]
            {
                moves += 1;
                angles.push_back(joy->GetAngle());
            });
        joy->OnEndMove.AddListener([this] { ends += 1; });
        canvas->SetActive(true);
        world.Step(); // first frame: radius and rest position
    }

    // Makes a picture inside the touch area, placed from its lower left corner. With the pivot in
    // the middle, anchoredPosition is the picture's centre, so the distance between base and knob
    // is a distance between centres. Raycasting is off so that a finger on the picture reaches the
    // area beneath.
    pf::RectTransform* Rect(const char* name, Vec2 position, Vec2 size)
    {
        pf::GameObject* o = world.scene().Create(name, area);
        auto* rt = o->AddComponent<pf::RectTransform>();
        rt->SetAnchored({0.0f, 0.0f}, position, size);
        rt->pivot = {0.5f, 0.5f};
        o->AddComponent<pf::UiImage>()->raycastTarget = false;
        return rt;
    }

    // Canvas pixels (y up) as the window fraction a touch carries.
    static Vec2 Fraction(Vec2 canvasPoint) { return {canvasPoint.x / 480.0f, 1.0f - canvasPoint.y / 270.0f}; }
    // Only queues the event; it takes effect in the next frame, so ClearCounts may come after it.
    // Canvas point (120, 62) becomes the fraction (0.25, 0.770). A release given without a point
    // carries the canvas origin, which is (0, 1).
    void Touch(pf::InputEvent::Kind kind, int finger, Vec2 canvasPoint = {})
    {
        world.input().Queue({kind, 0, finger, Fraction(canvasPoint)});
    }
    // Sends the state of all four keys, releases included, so each call replaces the combination
    // left by the one before instead of adding to it.
    void Keys(bool u, bool d, bool l, bool r)
    {
        const std::pair<pf::Key, bool> keys[] = {
            {pf::Key::Up, u}, {pf::Key::Down, d}, {pf::Key::Left, l}, {pf::Key::Right, r}};
        for (const auto& [key, held] : keys)
        {
            world.input().Queue({held ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                                 static_cast<std::uint8_t>(key),
                                 0,
                                 {}});
        }
    }
    // Makes the next expectations count from here. Afterwards angles is empty, so a move has to
    // happen before angles.back() may be read.
    void ClearCounts()
    {
        starts = moves = ends = 0;
        angles.clear();
    }
};

} // namespace

TEST(Joystick, RadiusAndRestComeFromTheFirstFrameUnlessTheSceneSetsTheRadius)
{
    ControlsFixture f;
    // The value equals half the base's width less half the knob's: 45 - 20 = 25.
    EXPECT_FLOAT_EQ(f.joy->Radius, 25.0f);
    EXPECT_EQ(f.joy->defaultPosition(), (Vec2{62.0f, 62.0f}));
    EXPECT_EQ(f.ends, 2) << "at activation and in the idle first frame";
}

TEST(Joystick, ArrowKeysSteerWithTheJoysticksAnglesAndCombinations)
{
    // Which keys are held, and the angle in degrees expected from them, counted anticlockwise from
    // the right.
    struct Case
    {
        bool u, d, l, r;
        float angle;
    };
    // Opposite keys do not cancel. Up wins over down, and left over right when no vertical key is
    // held; together with a vertical key, right wins instead, so up, left and right give 45. Right
    // alone gives 0.0573, and the tolerance of 1e-3 is tight enough to tell that from 0.
    const Case cases[] = {
        {true, false, false, false, 90.0f},  {false, true, false, false, -90.0f},
        {false, false, true, false, 180.0f}, {false, false, false, true, 0.0573f},
        {true, false, false, true, 45.0f},   {true, false, true, false, 135.0f},
        {false, true, false, true, -45.0f},  {false, true, true, false, -135.0f},
        {true, true, false, false, 90.0f},   {false, false, true, true, 180.0f},
        {true, false, true, true, 45.0f},    {false, true, true, true, -45.0f},
        {true, true, true, true, 45.0f},
    };
    ControlsFixture f;
    for (const Case& c : cases)
    {
        f.Keys(c.u, c.d, c.l, c.r);
        f.ClearCounts();
        f.world.Step();
        // An assertion that stops the test, because angles.back() below would read an empty vector
        // if no move had come.
        ASSERT_EQ(f.moves, 1) << c.u << c.d << c.l << c.r;
        EXPECT_EQ(f.ends, 0);
        EXPECT_NEAR(f.angles.back(), c.angle, 1e-3f) << c.u << c.d << c.l << c.r;
        // A key pushes the knob out to the full radius, on the diagonals as well.
        EXPECT_NEAR(pf::Distance(f.knob->anchoredPosition, f.base->anchoredPosition), 25.0f, 1e-3f);
    }
}

TEST(Joystick, WithNoFingerAndNoKeyEveryFrameEndsTheMove)
{
    ControlsFixture f;
    f.Keys(false, false, true, false);
    // One frame of steering left first moves the knob off centre, so that its return to the base
    // below proves something.
    f.world.Step();
    f.Keys(false, false, false, false);
    f.ClearCounts();
    f.world.Run(5);
    // One end for each of the five frames. Letting go of a key adds none of its own, unlike
    // lifting a finger, which raises an end besides those of the idle frames.
    EXPECT_EQ(f.ends, 5);
    EXPECT_EQ(f.moves, 0);
    EXPECT_EQ(f.knob->anchoredPosition, f.base->anchoredPosition);
}

TEST(Joystick, AFingerWinsOverTheKeysAndStartsOneMove)
{
    ControlsFixture f;
    // The up key stays held to the end of the test: ignored while the finger is down, it takes
    // over once the finger lifts.
    f.Keys(true, false, false, false);
    f.Touch(pf::InputEvent::Kind::TouchDown, 1, {120.0f, 62.0f}); // right of the base
    f.ClearCounts();
    f.world.Run(10);
    EXPECT_EQ(f.starts, 1);
    // One move a frame. If the held key steered as well, there would be more than ten, and the
    // last angle could be 90.
    EXPECT_EQ(f.moves, 10);
    EXPECT_EQ(f.ends, 0);
    EXPECT_NEAR(f.angles.back(), 0.0f, 1.0f) << "the finger's direction, not up";
    f.Touch(pf::InputEvent::Kind::TouchUp, 1);
    f.ClearCounts();
    f.world.Step();
    // Exactly one: the frame does not count as idle, since the held key steers in it, so no idle
    // end is added to the one from the release.
    EXPECT_EQ(f.ends, 1) << "the finger's up";
    EXPECT_EQ(f.moves, 1) << "then the held key steers in the same frame's tick";
    EXPECT_NEAR(f.angles.back(), 90.0f, 1e-3f);
}

TEST(Joystick, StaticKnobNeverEndsPastTheRadiusAndTheBaseStays)
{
    ControlsFixture f(game::JoytickMode::Static);
    f.Touch(pf::InputEvent::Kind::TouchDown, 1, {190.0f, 160.0f});
    // The finger leaps between opposite sides of the base every frame, the largest swing the area
    // offers. The limit is checked after each frame, so even a single frame with the knob outside
    // the radius fails.
    for (int i = 0; i < 60; ++i)
    {
        f.Touch(pf::InputEvent::Kind::TouchMove, 1, {i % 2 == 0 ? 190.0f : 5.0f, i % 2 == 0 ? 160.0f : 5.0f});
        f.world.Step();
        EXPECT_LE(pf::Distance(f.knob->anchoredPosition, f.base->anchoredPosition), 25.0f + 1e-3f) << i;
        EXPECT_EQ(f.base->anchoredPosition, (Vec2{62.0f, 62.0f}));
    }
    f.Touch(pf::InputEvent::Kind::TouchMove, 1, {190.0f, 62.0f});
    // Gives the knob time to settle after the leaps. The finger is now level with the base's
    // centre, so the knob should rest at (62 + 25, 62) = (87, 62).
    f.world.Run(30);
    EXPECT_NEAR(f.knob->anchoredPosition.y, 62.0f, 1e-2f);
    EXPECT_NEAR(f.knob->anchoredPosition.x, 62.0f + 25.0f, 1e-2f);
    EXPECT_NEAR(f.joy->GetAngle(), 0.0f, 0.1f);
}

TEST(Joystick, DynamicModesJumpToTheFingerAndGlideBackAfterRelease)
{
    // Both modes bring base and knob to the finger; they differ in what happens once the finger
    // goes beyond the radius. Each gets a fresh fixture.
    for (game::JoytickMode mode : {game::JoytickMode::Dynamic2, game::JoytickMode::Dynamic3})
    {
        ControlsFixture f(mode);
        f.Touch(pf::InputEvent::Kind::TouchDown, 1, {150.0f, 120.0f});
        f.world.Step();
        EXPECT_EQ(f.base->anchoredPosition, (Vec2{150.0f, 120.0f}));
        EXPECT_EQ(f.knob->anchoredPosition, (Vec2{150.0f, 120.0f}));
        // The finger travels 30 * 1.5 = 45 to the right, to x 195. That is 20 more than the radius
        // but still inside the area's width of 200, so one mode has to hold the knob back and the
        // other has to move the base.
        for (int i = 1; i <= 30; ++i)
        {
            f.Touch(pf::InputEvent::Kind::TouchMove, 1, {150.0f + static_cast<float>(i) * 1.5f, 120.0f});
            f.world.Step();
        }
        const float baseX = f.base->anchoredPosition.x;
        if (mode == game::JoytickMode::Dynamic2)
        {
            EXPECT_EQ(baseX, 150.0f) << "the base stays";
        }
        else
        {
            EXPECT_GT(baseX, 150.0f) << "the knob drags the base along";
        }
        EXPECT_LE(pf::Distance(f.knob->anchoredPosition, f.base->anchoredPosition), 25.0f + 1e-3f);
        f.Touch(pf::InputEvent::Kind::TouchUp, 1);
        f.world.Step();
        // The base starts more than 100 away from its rest position, so one frame of gliding
        // leaves it well short, while a jump would make this distance 0.
        EXPECT_GT(pf::Distance(f.base->anchoredPosition, {62.0f, 62.0f}), 1.0f) << "gliding, not jumping";
        f.world.Run(60);
        EXPECT_NEAR(f.base->anchoredPosition.x, 62.0f, 1e-2f);
        EXPECT_NEAR(f.base->anchoredPosition.y, 62.0f, 1e-2f);
        // Compared exactly: once the base is home, the knob must sit on its centre and not merely
        // near it.
        EXPECT_EQ(f.knob->anchoredPosition, f.base->anchoredPosition);
    }
}

TEST(Joystick, DynamicOnePullsTheBaseOnlyWhenTheFingerLandsBeyondTheRadius)
{
    ControlsFixture f(game::JoytickMode::Dynamic1);
    // Ten to the right of the base's centre, inside the radius of 25, so the base has no reason to
    // move.
    f.Touch(pf::InputEvent::Kind::TouchDown, 1, {72.0f, 62.0f});
    f.world.Step();
    EXPECT_EQ(f.base->anchoredPosition, (Vec2{62.0f, 62.0f}));
    f.Touch(pf::InputEvent::Kind::TouchUp, 1);
    // Sixty frames let the stick come back to rest, so the second press is measured from (62, 62)
    // again.
    f.world.Run(60);
    f.Touch(pf::InputEvent::Kind::TouchDown, 1, {162.0f, 62.0f});
    f.world.Step();
    // The finger lands 100 from the centre. The base follows until it is one radius away: 162 - 25
    // = 137.
    EXPECT_NEAR(f.base->anchoredPosition.x, 137.0f, 1e-3f) << "the knob sits on the base's rim";
    EXPECT_NEAR(f.base->anchoredPosition.y, 62.0f, 1e-3f);
}

TEST(Joystick, ATouchOutsideItsRectangleIsIgnoredWhileAnotherFingerDrags)
{
    ControlsFixture f;
    // At x 400 this finger is outside the area's 200, so the stick must not adopt it although it
    // comes first.
    f.Touch(pf::InputEvent::Kind::TouchDown, 7, {400.0f, 40.0f}); // a thumb on the fire button, first
    f.world.Step();
    // Straight above the base's centre and 88 away, which makes the expected angle 90.
    f.Touch(pf::InputEvent::Kind::TouchDown, 1, {62.0f, 150.0f}); // the other thumb pushes up
    f.world.Run(30);
    EXPECT_NEAR(f.joy->GetAngle(), 90.0f, 0.5f);
    for (int i = 0; i < 30; ++i)
    {
        // Seen from the base, these points lie at about 30 degrees, so a stick that followed the
        // wrong finger would fail at once.
        f.Touch(pf::InputEvent::Kind::TouchMove, 7, {300.0f + static_cast<float>(i), 200.0f});
        f.world.Step();
        EXPECT_NEAR(f.joy->GetAngle(), 90.0f, 0.5f) << i;
    }
    // Finger 7 is left down on purpose: the three frames that follow run with a touch still on the
    // screen.
    f.Touch(pf::InputEvent::Kind::TouchUp, 1);
    f.ClearCounts();
    f.world.Run(3);
    EXPECT_EQ(f.ends, 4)
        << "the up, then every idle frame: the finger elsewhere does not keep the stick busy";
    EXPECT_EQ(f.starts, 0);
}

TEST(Joystick, ShowingItAgainEndsAnyDrag)
{
    ControlsFixture f;
    f.Touch(pf::InputEvent::Kind::TouchDown, 1, {100.0f, 62.0f});
    f.world.Step();
    ASSERT_TRUE(f.joy->dragging());
    f.ClearCounts();
    // No frame runs between hiding and the checks, so the one end counted comes from the toggling
    // itself and not from an idle frame. The finger has not been lifted either.
    f.area->SetActive(false);
    f.area->SetActive(true);
    EXPECT_FALSE(f.joy->dragging());
    EXPECT_EQ(f.ends, 1);
}

// Runs the same press, slide off and tap with and without scaling, and logs the events in order,
// because the order is part of what is checked.
TEST(Buttons, APressedButtonSwapsPictureAndTintAndKeepsItsSizeWhenNotScaling)
{
    for (bool scale : {false, true})
    {
        pf::World world;
        pf::Sprite normal;
        normal.name = "btn";
        pf::Sprite pressed;
        pressed.name = "btn_pressed";
        pf::GameObject* canvas = world.scene().Create("Canvas", nullptr, false);
        canvas->AddComponent<pf::Canvas>();
        pf::GameObject* btn = world.scene().Create("BtnJump", canvas);
        auto* rt = btn->AddComponent<pf::RectTransform>();
        // Hung from the lower right corner of the 480 wide canvas, which puts the centre at (440,
        // 40), where the presses below aim.
        rt->SetAnchored({1.0f, 0.0f}, {-40.0f, 40.0f}, {60.0f, 60.0f});
        rt->pivot = {0.5f, 0.5f};
        btn->AddComponent<pf::UiImage>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
        // A scale other than 1 shows that pressing works relative to the button's own scale (2.0 *
        // 0.9 = 1.8) and that letting go returns to 2.0, not to 1.
        btn->transform().SetLocalScale({2.0f, 2.0f});
        pf::GameObject* picture = world.scene().Create("Animation", btn);
        picture->AddComponent<pf::RectTransform>()->SetStretch();
        picture->AddComponent<pf::UiImage>()->raycastTarget = false;
        auto* b = btn->AddComponent<game::ButtonControl>();
        b->NormalSprite = &normal;
        b->PressSprite = &pressed;
        b->NormalColor = pf::Color::White();
        b->PressColor = {0.8f, 0.8f, 1.0f, 1.0f};
        b->ScaleWhenPress = scale;
        std::vector<std::string> events;
        b->OnEnterEvent.AddListener([&] { events.push_back("enter"); });
        b->OnPointerDownEvent.AddListener([&] { events.push_back("down"); });
        b->OnExitEvent.AddListener([&] { events.push_back("exit"); });
        b->OnPointerUpEvent.AddListener([&] { events.push_back("up"); });
        b->OnClickEvent.AddListener([&] { events.push_back("click"); });
        canvas->SetActive(true);
        world.Step();
        // The button must draw through its child's picture and not through its own transparent
        // image, which just takes the touches. Stops here on a mismatch, since render() is
        // dereferenced from now on.
        ASSERT_EQ(b->render(), picture->GetComponent<pf::UiImage>());
        EXPECT_EQ(b->render()->sprite, &normal);

        auto touch = [&world](pf::InputEvent::Kind kind, Vec2 canvasPoint) {
            world.input().Queue({kind, 0, 3, {canvasPoint.x / 480.0f, 1.0f - canvasPoint.y / 270.0f}});
        };
        touch(pf::InputEvent::Kind::TouchDown, {440.0f, 40.0f});
        world.Step();
        EXPECT_EQ(b->render()->sprite, &pressed);
        EXPECT_FLOAT_EQ(b->render()->color.r, 0.8f);
        EXPECT_EQ(btn->transform().localScale(), scale ? (Vec2{1.8f, 1.8f}) : (Vec2{2.0f, 2.0f}));

        touch(pf::InputEvent::Kind::TouchMove, {200.0f, 200.0f}); // slides off: exit restores the look
        world.Step();
        EXPECT_EQ(b->render()->sprite, &normal);
        EXPECT_EQ(btn->transform().localScale(), (Vec2{2.0f, 2.0f}));
        touch(pf::InputEvent::Kind::TouchUp, {200.0f, 200.0f}); // released elsewhere: up restores it again
        world.Step();
        EXPECT_EQ(b->render()->sprite, &normal);
        EXPECT_FLOAT_EQ(b->render()->color.r, 1.0f);
        // The exit has already restored the scale, and the release must not change it again:
        // undoing the 0.9 twice would give 2.22.
        EXPECT_EQ(btn->transform().localScale(), (Vec2{2.0f, 2.0f}));
        const std::vector<std::string> expected = {"enter", "down", "exit", "up"};
        EXPECT_EQ(events, expected) << "no click when released off the button";

        events.clear();
        touch(pf::InputEvent::Kind::TouchDown, {440.0f, 40.0f});
        world.Step();
        touch(pf::InputEvent::Kind::TouchUp, {440.0f, 40.0f});
        world.Step();
        // For a tap, the click follows the release and the exit comes last, after the finger has
        // gone.
        const std::vector<std::string> tap = {"enter", "down", "up", "click", "exit"};
        EXPECT_EQ(events, tap);
    }
}

TEST(TouchControls, PicturesShowOnlyWhereAFingerPlays)
{
    using Kind = pf::InputEvent::Kind;
    const pf::InputEvent key{Kind::KeyDown, static_cast<std::uint8_t>(pf::Key::Right), 0, {}};
    const pf::InputEvent pad{Kind::PadDown, static_cast<std::uint8_t>(pf::PadButton::A), 0, {}};
    const pf::InputEvent finger{Kind::TouchDown, 0, 1, {0.1f, 0.8f}};
    // A mouse click arrives as the same TouchDown kind as a finger; the finger number alone tells
    // them apart.
    const pf::InputEvent mouse{Kind::TouchDown, 0, pf::Input::kMouseFinger, {0.5f, 0.5f}};
    struct Case
    {
        const char* what;
        bool touchFirst;
        std::vector<pf::InputEvent> beforePlay; // on the home screen, the controls not yet shown
        std::vector<pf::InputEvent> duringPlay;
        bool shown;
    };
    // With no events, touchFirst decides; during play the latest event does. A click counts
    // differently by moment: on the home screen it leaves a desktop's pictures hidden, during play
    // it shows them.
    const Case cases[] = {
        {"a desktop at start", false, {}, {}, false},
        {"a phone at start", true, {}, {}, true},
        {"a desktop started with a click", false, {mouse}, {}, false},
        {"a desktop started with a tap", false, {finger}, {}, true},
        {"the keys", true, {finger}, {key}, false},
        {"a gamepad", true, {finger}, {pad}, false},
        {"a touch after the keys", false, {key}, {key, finger}, true},
        {"a click during play", false, {key}, {mouse}, true},
        {"the keys after a click", false, {mouse}, {mouse, key}, false},
    };
    for (const Case& c : cases)
    {
        pf::World world;
        world.input().touchFirst = c.touchFirst;
        pf::GameObject* controls = world.scene().Create("JoyStickControl", nullptr, false);
        pf::GameObject* knob = world.scene().Create("Knob", controls);
        pf::GameObject* fire = world.scene().Create("BtnFire", controls);
        auto* touch = controls->AddComponent<game::TouchControls>();
        touch->Visuals = {knob, fire};
        // These events come while the controls are inactive, yet they must decide what is shown
        // once the controls appear. Each gets a frame of its own, so their order is kept.
        for (const pf::InputEvent& e : c.beforePlay)
        {
            world.input().Queue(e);
            world.Step();
        }
        controls->SetActive(true);
        world.Step();
        for (const pf::InputEvent& e : c.duringPlay)
        {
            world.input().Queue(e);
            world.Step();
        }
        EXPECT_EQ(knob->activeSelf(), c.shown) << c.what;
        EXPECT_EQ(fire->activeSelf(), c.shown) << c.what;
        EXPECT_TRUE(controls->activeSelf())
            << c.what << ": the stick keeps steering for the keys and the pad";

        controls->SetActive(false); // the flow hides and shows the controls meanwhile
        // No frame follows, so the pictures must already be right when the activation returns.
        controls->SetActive(true);
        EXPECT_EQ(knob->activeSelf(), c.shown) << c.what << " (shown again by the flow)";
    }
}
