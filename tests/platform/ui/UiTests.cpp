#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/DrawTarget.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;

namespace
{

// Writes every pointer event it gets as "name:kind:finger".
class Probe : public Behaviour, public PointerHandler
{
public:
    explicit Probe(std::vector<std::string>* log) : m_log(log) {}
    void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
    void OnDrag(const PointerEvent& e) override
    {
        Add("drag", e);
        lastDrag = e;
    }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
    void OnPointerEnter(const PointerEvent& e) override { Add("enter", e); }
    void OnPointerExit(const PointerEvent& e) override { Add("exit", e); }
    void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
    PointerEvent lastDrag;

private:
    void Add(const char* what, const PointerEvent& e)
    {
        m_log->push_back(gameObject()->name() + ":" + what + ":" + std::to_string(e.fingerId));
    }
    std::vector<std::string>* m_log;
};

// A behaviour with operations that button listeners call by name.
class Counter : public Behaviour
{
public:
    Counter()
    {
        RegisterOperation("btnPause", &Counter::Pause);
        RegisterOperation("btnHome", &Counter::Home);
    }
    void Pause() { pauses += 1; }
    void Home() { homes += 1; }
    int pauses = 0;
    int homes = 0;
};

// Records what the UI draws, in draw-target pixels.
class RecordingTarget : public DrawTarget
{
public:
    struct Call
    {
        std::string what;
        const Sprite* sprite = nullptr;
        float x = 0, y = 0, w = 0, h = 0;
        Color color;
    };
    void DrawSprite(const Sprite& sprite, float x, float y, bool, Color tint, float scale, float) override
    {
        // Stored as the top-left and size of what lands on the canvas.
        calls.push_back({"sprite", &sprite, x - sprite.pivotX * scale, y - sprite.pivotY * scale,
                         static_cast<float>(sprite.w) * scale, static_cast<float>(sprite.h) * scale, tint});
    }
    void DrawSpriteStretched(const Sprite& sprite, float x, float y, float w, float h, Color tint) override
    {
        calls.push_back({"stretched", &sprite, x, y, w, h, tint});
    }
    void FillRect(float x, float y, float w, float h, Color color) override
    {
        calls.push_back({"fill", nullptr, x, y, w, h, color});
    }
    void DrawRect(float x, float y, float w, float h, Color color) override
    {
        calls.push_back({"rect", nullptr, x, y, w, h, color});
    }
    void DrawLine(float, float, float, float, Color) override {}
    std::vector<Call> calls;
};

// A world with a canvas, at a 960x540 window (the canvas at 2x, no bars), and helpers that put
// fingers down at canvas points (y up from the lower-left corner).
class UiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.input().SetScreenSize(960, 540);
        canvas = world.scene().Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }

    GameObject* Element(const char* name, GameObject* parent, UiRect r, bool withImage = true)
    {
        GameObject* o = world.scene().Create(name, parent != nullptr ? parent : canvas);
        auto* rt = o->AddComponent<RectTransform>();
        // Placed from the parent's lower-left corner.
        rt->SetAnchored({0.0f, 0.0f}, {r.x, r.y}, {r.w, r.h});
        if (withImage)
        {
            o->AddComponent<UiImage>();
        }
        return o;
    }
    Probe* WithProbe(GameObject* o) { return o->AddComponent<Probe>(&log); }

    void Finger(InputEvent::Kind kind, int finger, float cx = 0.0f, float cy = 0.0f)
    {
        world.input().Queue({kind, 0, finger, {cx / 480.0f, 1.0f - cy / 270.0f}});
    }
    void Down(int finger, float cx, float cy) { Finger(InputEvent::Kind::TouchDown, finger, cx, cy); }
    void Move(int finger, float cx, float cy) { Finger(InputEvent::Kind::TouchMove, finger, cx, cy); }
    void Up(int finger) { Finger(InputEvent::Kind::TouchUp, finger); }
    void Key(pf::Key key)
    {
        world.input().Queue({InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
        world.input().Queue({InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log; // outlives the world
    World world;
    GameObject* canvas = nullptr;
};

void ExpectRect(const UiRect& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

} // namespace

// ---- Layout and hit tests -------------------------------------------------------------

TEST_F(UiFixture, AnchorsPivotAndSizePlaceElementsInTheirParent)
{
    struct Case
    {
        Vec2 anchorMin, anchorMax, position, size, pivot;
        UiRect expected;
    };
    const Case cases[] = {
        // Centred on the canvas.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {190, 110, 100, 50}},
        // Lower-left corner, pivot at its own lower-left: the position is the corner.
        {{0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0}, {10, 20, 30, 40}},
        // Upper-right corner, pivot upper-right, pulled in by 5.
        {{1, 1}, {1, 1}, {-5, -5}, {20, 10}, {1, 1}, {455, 255, 20, 10}},
        // Stretched over the canvas with a 10 px margin.
        {{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f}, {10, 10, 460, 250}},
        // Stretched across the bottom, 30 tall, lifted by 4; the pivot's x does not move it.
        {{0, 0}, {1, 0}, {0, 4}, {0, 30}, {0.2f, 0}, {0, 4, 480, 30}},
    };
    GameObject* o = world.scene().Create("e", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    for (const Case& c : cases)
    {
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        rt->pivot = c.pivot;
        ExpectRect(rt->rect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    }
    // The canvas itself spans the canvas whatever its own rectangle says.
    ExpectRect(canvas->GetComponent<RectTransform>()->rect(), 0, 0, 480, 270);
}

TEST_F(UiFixture, ChildrenAreLaidOutInTheirParentAndScaleWithIt)
{
    GameObject* panel = Element("panel", nullptr, {100, 50, 200, 100}, false);
    // A plain object between them passes the panel's rectangle through.
    GameObject* group = world.scene().Create("group", panel);
    GameObject* child = world.scene().Create("child", group);
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = {0.5f, 0.0f};
    rt->anchorMax = {0.5f, 1.0f};
    rt->sizeDelta = {40, -20};
    ExpectRect(rt->rect(), 180, 60, 40, 80);

    // Scaling the panel by 0.5 around its pivot (its lower-left corner) shrinks the child with it.
    panel->transform().SetLocalScale({0.5f, 0.5f});
    ExpectRect(panel->GetComponent<RectTransform>()->rect(), 100, 50, 100, 50);
    ExpectRect(rt->rect(), 140, 55, 20, 40);
}

TEST_F(UiFixture, WindowPointsMapToTheCanvasThroughTheLetterbox)
{
    // 1000x540: the canvas at 2x with 20-pixel bars left and right.
    const ScaleMode pixel = ScaleMode::PixelPerfect;
    Vec2 corner = UiSystem::ScreenToCanvas({20, 540}, 1000, 540, pixel);
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    Vec2 middle = UiSystem::ScreenToCanvas({500, 270}, 1000, 540, pixel);
    EXPECT_FLOAT_EQ(middle.x, 240);
    EXPECT_FLOAT_EQ(middle.y, 135);
    Vec2 top = UiSystem::ScreenToCanvas({980, 0}, 1000, 540, pixel);
    EXPECT_FLOAT_EQ(top.x, 480);
    EXPECT_FLOAT_EQ(top.y, 270);

    // 1280x720: pixel-perfect leaves 160-pixel bars at 2x; fill spans the window at 8/3.
    Vec2 bar = UiSystem::ScreenToCanvas({160, 630}, 1280, 720, pixel);
    EXPECT_FLOAT_EQ(bar.x, 0);
    EXPECT_FLOAT_EQ(bar.y, 0);
    Vec2 filled = UiSystem::ScreenToCanvas({160, 630}, 1280, 720, ScaleMode::Fill);
    EXPECT_FLOAT_EQ(filled.x, 60);
    EXPECT_FLOAT_EQ(filled.y, 33.75f);
}

TEST_F(UiFixture, RaycastFindsTheTopmostActiveTargetOnly)
{
    GameObject* back = Element("back", nullptr, {0, 0, 200, 200});
    GameObject* front = Element("front", nullptr, {50, 50, 50, 50});
    GameObject* ghost = Element("ghost", nullptr, {50, 50, 50, 50}); // drawn last but not a target
    ghost->GetComponent<UiImage>()->raycastTarget = false;
    GameObject* label = Element("label", nullptr, {0, 0, 480, 270}, false);
    label->AddComponent<UiText>(); // texts are not targets by default

    EXPECT_TRUE(front->GetComponent<RectTransform>()->Contains({50, 50}));
    EXPECT_FALSE(front->GetComponent<RectTransform>()->Contains({100, 75})); // the far edge is outside

    EXPECT_EQ(world.ui().RaycastAt({60, 60}), front);
    EXPECT_EQ(world.ui().RaycastAt({10, 10}), back);
    EXPECT_EQ(world.ui().RaycastAt({300, 10}), nullptr);
    front->SetActive(false);
    EXPECT_EQ(world.ui().RaycastAt({60, 60}), back);
    canvas->SetActive(false);
    EXPECT_EQ(world.ui().RaycastAt({60, 60}), nullptr);
}

TEST_F(UiFixture, PointerTargetsAreWhatAFingerCanPressNow)
{
    GameObject* stick = Element("stick", nullptr, {0, 0, 200, 270});
    GameObject* button = Element("button", nullptr, {300, 100, 40, 20}, false);
    Element("picture", button, {0, 0, 40, 20}); // reports to the button: one target, not two
    GameObject* hidden = Element("hidden", nullptr, {400, 0, 40, 40});
    Element("backdrop", nullptr, {380, 200, 100, 70}); // a picture without a handler is no target
    GameObject* covered = Element("covered", nullptr, {400, 220, 20, 20});
    Element("cover", nullptr, {390, 210, 60, 60}); // drawn over the middle of "covered"
    for (GameObject* o : {stick, button, hidden, covered})
    {
        WithProbe(o);
    }
    hidden->SetActive(false);

    std::vector<UiRect> targets;
    world.ui().PointerTargets(targets);
    ASSERT_EQ(targets.size(), 2u);
    ExpectRect(targets[0], 0, 0, 200, 270);
    ExpectRect(targets[1], 300, 100, 40, 20);
}

// ---- Pointer routing ----------------------------------------------------------------

TEST_F(UiFixture, TwoFingersDragTheJoystickAndTapAButtonAtOnce)
{
    GameObject* stick = Element("stick", nullptr, {0, 0, 200, 270});
    GameObject* fire = Element("fire", nullptr, {400, 20, 60, 60});
    Probe* stickProbe = WithProbe(stick);
    WithProbe(fire);

    Down(1, 100, 100);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"stick:enter:1", "stick:down:1"}));

    // The joystick finger drags while the second finger taps fire.
    Move(1, 110, 105);
    Down(2, 430, 50);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"stick:drag:1", "fire:enter:2", "fire:down:2"}));
    EXPECT_FLOAT_EQ(stickProbe->lastDrag.delta.x, 10);
    EXPECT_FLOAT_EQ(stickProbe->lastDrag.delta.y, 5);
    EXPECT_FLOAT_EQ(stickProbe->lastDrag.position.x, 110);
    EXPECT_FLOAT_EQ(stickProbe->lastDrag.screenPosition.x, 220);
    EXPECT_EQ(stickProbe->lastDrag.pressed, stick);

    // A held finger that does not move sends nothing; fire lifts and clicks.
    Up(2);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"fire:up:2", "fire:click:2", "fire:exit:2"}));

    // The drag stays with the joystick even past its edge (and over the fire button).
    Move(1, 430, 50);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"stick:exit:1", "fire:enter:1", "stick:drag:1"}));
    Up(1);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"stick:up:1", "fire:exit:1"}));
}

TEST_F(UiFixture, AFingerOnAButtonNeverReachesWhatLiesUnderIt)
{
    GameObject* area = Element("area", nullptr, {0, 0, 480, 270});
    GameObject* button = Element("button", nullptr, {100, 100, 40, 20}, false);
    // The button's picture is a child: it catches the finger and reports to the button.
    Element("picture", button, {0, 0, 40, 20});
    WithProbe(area);
    WithProbe(button);

    Down(3, 110, 110);
    Up(3);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"button:enter:3", "button:down:3", "button:up:3",
                                                "button:click:3", "button:exit:3"}));

    // A blocking picture with no handler anywhere above it swallows the finger too.
    GameObject* cover = Element("cover", nullptr, {0, 0, 50, 50});
    (void)cover;
    Down(4, 10, 10);
    world.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiFixture, ClickOnlyWhenReleasedOverThePressedElement)
{
    GameObject* a = Element("a", nullptr, {0, 0, 100, 100});
    GameObject* b = Element("b", nullptr, {200, 0, 100, 100});
    WithProbe(a);
    WithProbe(b);

    // Down on a, slide to b and release there: enter/exit follow the finger, up goes to a, no click.
    Down(-1, 50, 50);
    world.Step();
    Move(-1, 250, 50);
    world.Step();
    Up(-1);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:enter:-1", "a:down:-1", "a:exit:-1", "b:enter:-1",
                                                "a:drag:-1", "a:up:-1", "b:exit:-1"}));

    // Leave a and come back before lifting: that is a click.
    Down(-1, 50, 50);
    world.Step();
    Move(-1, 150, 50);
    world.Step();
    Move(-1, 60, 50);
    Up(-1);
    world.Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a:enter:-1", "a:down:-1", "a:exit:-1", "a:drag:-1", "a:enter:-1",
                                        "a:drag:-1", "a:up:-1", "a:click:-1", "a:exit:-1"}));
}

TEST_F(UiFixture, PointerEventsRunWhileTheGameIsPaused)
{
    GameObject* button = Element("BtnContinue", nullptr, {0, 0, 100, 100});
    auto* b = button->AddComponent<UiButton>();
    int clicks = 0;
    b->AddListener(UiButtonEvent::Click, [&clicks] { clicks += 1; });
    world.time().timeScale = 0.0f;
    Down(1, 10, 10);
    world.Step();
    Up(1);
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, AHandlerHiddenByItsOwnDownGetsNoMoreEvents)
{
    GameObject* a = Element("a", nullptr, {0, 0, 100, 100});
    WithProbe(a);
    auto* b = a->AddComponent<UiButton>();
    b->AddListener(UiButtonEvent::PointerDown, [a] { a->SetActive(false); });
    Down(1, 10, 10);
    world.Step();
    Up(1);
    world.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:enter:1", "a:down:1"}));
}

// ---- Buttons ------------------------------------------------------------------------

TEST_F(UiFixture, ButtonShowsItsPressedLookWithoutResizingAndCallsOperationsByName)
{
    Sprite normal;
    Sprite pressed;
    GameObject* o = Element("BtnPause", nullptr, {0, 0, 100, 100});
    auto* image = o->GetComponent<UiImage>();
    image->sprite = &normal;
    auto* button = o->AddComponent<UiButton>();
    button->pressedSprite = &pressed;
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    auto* target = world.scene().Create("controller")->AddComponent<Counter>();
    EXPECT_TRUE(button->AddListener("onClick", target, "btnPause"));
    EXPECT_TRUE(button->AddListener("onPointerDown", target, "btnHome"));
    EXPECT_FALSE(button->AddListener("onHover", target, "btnHome"));

    Down(1, 50, 50);
    world.Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->shownSprite(), &pressed);
    EXPECT_FLOAT_EQ(image->shownColor().r, 0.5f);
    EXPECT_EQ(o->transform().localScale(), (Vec2{1, 1}));
    EXPECT_EQ(target->homes, 1);

    // Sliding off restores the look; coming back shows it again; release clicks.
    Move(1, 150, 50);
    world.Step();
    EXPECT_EQ(image->shownSprite(), &normal);
    Move(1, 50, 50);
    world.Step();
    EXPECT_EQ(image->shownSprite(), &pressed);
    Up(1);
    world.Step();
    EXPECT_EQ(image->shownSprite(), &normal);
    EXPECT_FLOAT_EQ(image->shownColor().r, 1.0f);
    EXPECT_EQ(target->pauses, 1);

    // Not interactable: greyed, nothing fires. A destroyed target makes the listener do nothing.
    button->interactable = false;
    Down(1, 50, 50);
    Up(1);
    world.Step();
    EXPECT_EQ(target->pauses, 1);
    EXPECT_EQ(target->homes, 1);
    button->interactable = true;
    world.scene().Destroy(target->gameObject());
    world.Step();
    Down(1, 50, 50);
    Up(1);
    world.Step();
    EXPECT_FALSE(button->isPressed());
}

// ---- Keyboard and gamepad focus ---------------------------------------------------------

TEST_F(UiFixture, ArrowsMoveTheFocusToTheNearestButtonThatWayNeverRoundTheEdgeAndReturnPressesIt)
{
    GameObject* panel = Element("PanelHome", nullptr, {0, 0, 480, 270});
    panel->AddComponent<UiPanel>();
    std::vector<std::string> pressed;
    auto make = [&](const char* name, UiRect r)
    {
        auto* b = Element(name, panel, r)->AddComponent<UiButton>();
        b->AddListener(UiButtonEvent::Click, [&pressed, name] { pressed.push_back(name); });
        return b;
    };
    // Created out of order; a wide button above a row of three, the row slightly uneven.
    UiButton* share = make("share", {300, 40, 60, 20});
    UiButton* start = make("start", {200, 150, 80, 30});
    UiButton* sound = make("sound", {100, 44, 60, 20});
    UiButton* video = make("video", {200, 38, 60, 20});
    UiButton* off = make("off", {10, 40, 40, 20});
    off->interactable = false; // skipped
    start->mainButton = true;

    world.Step();
    EXPECT_EQ(world.ui().focusedButton(), start);
    struct Step
    {
        pf::Key key;
        UiButton* expected;
    };
    // Down from the wide button lands under its middle; at every edge the focus stays put.
    const Step walk[] = {{Key::Down, video},  {Key::Down, video},  {Key::Left, sound},  {Key::Left, sound},
                         {Key::Right, video}, {Key::Right, share}, {Key::Right, share}, {Key::Up, start},
                         {Key::Up, start},    {Key::Down, video}};
    for (const Step& step : walk)
    {
        Key(step.key);
        EXPECT_EQ(world.ui().focusedButton(), step.expected) << KeyName(step.key);
    }
    Key(Key::Return);
    world.input().Queue({InputEvent::Kind::PadDown, static_cast<std::uint8_t>(PadButton::DpadRight), 0, {}});
    world.Step();
    world.input().Queue({InputEvent::Kind::PadDown, static_cast<std::uint8_t>(PadButton::A), 0, {}});
    world.Step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"video", "share"}));

    // Reopening the panel gives the focus back to its main button.
    panel->SetActive(false);
    world.Step();
    EXPECT_EQ(world.ui().focusedButton(), nullptr);
    panel->SetActive(true);
    world.Step();
    EXPECT_EQ(world.ui().focusedButton(), start);

    // The focused button is outlined when drawn, with a dark ring between it and the outline so that
    // the outline shows beside an element of its own colour.
    RecordingTarget target;
    world.ui().Draw(target);
    ASSERT_GE(target.calls.size(), 2u);
    const RecordingTarget::Call& ring = target.calls[target.calls.size() - 2];
    const RecordingTarget::Call& outline = target.calls.back();
    EXPECT_EQ(ring.what, "rect");
    EXPECT_FLOAT_EQ(ring.x, 199);
    EXPECT_FLOAT_EQ(ring.y, 270 - 180 - 1);
    EXPECT_LT(ring.color.r + ring.color.g + ring.color.b, 0.5f);
    EXPECT_EQ(outline.what, "rect");
    EXPECT_FLOAT_EQ(outline.x, 198);
    EXPECT_FLOAT_EQ(outline.y, 270 - 180 - 2);
    EXPECT_EQ(outline.color, start->focusColor);
}

TEST_F(UiFixture, FocusFollowsThePanelOnTopAndNeverTheInGameOverlay)
{
    GameObject* home = Element("PanelHome", nullptr, {0, 0, 480, 270});
    home->AddComponent<UiPanel>();
    UiButton* homeButton = Element("start", home, {10, 10, 50, 20})->AddComponent<UiButton>();
    GameObject* pause = Element("PanelPause", nullptr, {0, 0, 480, 270});
    pause->AddComponent<UiPanel>();
    UiButton* resume = Element("resume", pause, {10, 10, 50, 20})->AddComponent<UiButton>();
    UiButton* quit = Element("home", pause, {100, 10, 50, 20})->AddComponent<UiButton>();
    quit->mainButton = true;
    GameObject* overlay = Element("Overlay", nullptr, {0, 0, 480, 270});
    overlay->AddComponent<UiPanel>()->navigable = false;
    Element("BtnPause", overlay, {400, 230, 30, 30})->AddComponent<UiButton>();

    world.Step();
    EXPECT_EQ(world.ui().focusedButton(), quit); // the pause panel is the navigable one on top
    Key(Key::Left);
    EXPECT_EQ(world.ui().focusedButton(), resume);
    pause->SetActive(false);
    world.Step();
    EXPECT_EQ(world.ui().focusedButton(), homeButton);
    home->SetActive(false);
    Key(Key::Right); // only the overlay is left: the arrows are the soldier's
    EXPECT_EQ(world.ui().focusedButton(), nullptr);
}

// ---- Drawing and text -----------------------------------------------------------------

TEST_F(UiFixture, TheButtonUnderTheMouseIsOutlinedWithoutTakingTheFocus)
{
    GameObject* panel = Element("PanelHome", nullptr, {0, 0, 480, 270});
    panel->AddComponent<UiPanel>();
    auto* start = Element("start", panel, {200, 150, 80, 30})->AddComponent<UiButton>();
    start->mainButton = true;
    auto* quit = Element("quit", panel, {200, 40, 60, 20})->AddComponent<UiButton>();
    world.Step();
    auto outlines = [this]
    {
        RecordingTarget target;
        world.ui().Draw(target);
        std::vector<Color> colors;
        for (const RecordingTarget::Call& c : target.calls)
        {
            if (c.what == "rect")
            {
                colors.push_back(c.color);
            }
        }
        return colors;
    };
    world.ui().SetHover(true, {220.0f, 50.0f});
    std::vector<Color> colors = outlines();
    ASSERT_EQ(colors.size(), 3u) << "the hovered button, then the focused one's ring and outline";
    EXPECT_EQ(colors[0], quit->hoverColor);
    EXPECT_EQ(colors[2], start->focusColor);
    EXPECT_EQ(world.ui().focusedButton(), start) << "drawing moves nothing";

    world.ui().SetHover(true, {220.0f, 160.0f}); // over the focused button: its outline only
    EXPECT_EQ(outlines().size(), 2u);
    world.ui().SetHover(false, {220.0f, 50.0f}); // the pointer is hidden
    EXPECT_EQ(outlines().size(), 2u);
}

TEST_F(UiFixture, DrawsParentsFirstLaterSiblingsOnTopInCanvasOrder)
{
    Sprite picture;
    picture.w = 16;
    picture.h = 16;
    GameObject* back = Element("back", nullptr, {0, 0, 480, 270});
    back->GetComponent<UiImage>()->color = {0, 0, 0, 0.5f};
    GameObject* icon = Element("icon", back, {10, 20, 30, 40});
    icon->GetComponent<UiImage>()->sprite = &picture;
    Element("hidden", back, {0, 0, 10, 10})->SetActive(false);
    Element("invisible", nullptr, {0, 0, 10, 10})->GetComponent<UiImage>()->color = Color::Clear();
    Element("front", nullptr, {100, 100, 10, 10});
    // A second canvas with a lower sorting order is drawn underneath.
    GameObject* under = world.scene().Create("Under");
    under->AddComponent<Canvas>()->sortingOrder = -1;
    Element("underImage", under, {0, 0, 5, 5});

    RecordingTarget target;
    world.ui().Draw(target);
    ASSERT_EQ(target.calls.size(), 4u);
    EXPECT_EQ(target.calls[0].what, "fill");
    EXPECT_FLOAT_EQ(target.calls[0].y, 265); // 5 tall at the bottom: top-left origin when drawn
    EXPECT_EQ(target.calls[1].what, "fill");
    EXPECT_FLOAT_EQ(target.calls[1].color.a, 0.5f);
    EXPECT_EQ(target.calls[2].what, "stretched");
    EXPECT_EQ(target.calls[2].sprite, &picture);
    EXPECT_FLOAT_EQ(target.calls[2].x, 10);
    EXPECT_FLOAT_EQ(target.calls[2].y, 270 - 60);
    EXPECT_FLOAT_EQ(target.calls[2].w, 30);
    EXPECT_FLOAT_EQ(target.calls[2].h, 40);
    EXPECT_FLOAT_EQ(target.calls[3].x, 100);
}

TEST_F(UiFixture, SlicedImagesKeepTheirCornersAndStretchTheRest)
{
    Sprite frame;
    frame.x = 10;
    frame.y = 20;
    frame.w = 12;
    frame.h = 12;
    GameObject* o = Element("box", nullptr, {0, 0, 100, 50});
    auto* image = o->GetComponent<UiImage>();
    image->sprite = &frame;
    image->type = UiImageType::Sliced;
    image->border = {4, 4, 4, 4};
    RecordingTarget target;
    world.ui().Draw(target);
    ASSERT_EQ(target.calls.size(), 9u);
    // Top-left corner: 4x4 sheet pixels at 4x4 canvas pixels; the centre stretches to 92x42.
    EXPECT_EQ(target.calls[0].sprite->x, 10);
    EXPECT_EQ(target.calls[0].sprite->w, 4);
    EXPECT_FLOAT_EQ(target.calls[0].w, 4);
    EXPECT_FLOAT_EQ(target.calls[0].y, 220);
    EXPECT_EQ(target.calls[4].sprite->x, 14);
    EXPECT_EQ(target.calls[4].sprite->y, 24);
    EXPECT_EQ(target.calls[4].sprite->w, 4);
    EXPECT_FLOAT_EQ(target.calls[4].w, 92);
    EXPECT_FLOAT_EQ(target.calls[4].h, 42);
    EXPECT_FLOAT_EQ(target.calls[8].x, 96);
}

TEST(PixelFontTests, MeasuresAndLaysOutTextInCells)
{
    // Fake glyphs: 5x7 frames with their pivot at the top-left corner.
    std::vector<Sprite> sheet(3);
    const char* names[] = {"char_65", "char_66", "char_63"}; // A, B, ?
    for (int i = 0; i < 3; ++i)
    {
        sheet[i].name = names[i];
        sheet[i].w = 5;
        sheet[i].h = 7;
    }
    PixelFont font;
    int found = font.LoadGlyphs(
        [&](std::string_view n) -> const Sprite*
        {
            for (const Sprite& s : sheet)
            {
                if (s.name == n)
                {
                    return &s;
                }
            }
            return nullptr;
        });
    EXPECT_EQ(found, 3);
    EXPECT_EQ(font.Glyph('a'), &sheet[0]); // small letters use the capitals
    EXPECT_EQ(font.Glyph('#'), &sheet[2]); // unknown ones the question mark
    EXPECT_EQ(font.Glyph(' '), nullptr);

    EXPECT_EQ(font.Measure("AB A"), (Vec2{24, 8}));
    EXPECT_EQ(font.Measure("AB A", 2), (Vec2{48, 16}));
    EXPECT_EQ(font.Measure("A\nBBB"), (Vec2{18, 17}));

    struct Case
    {
        TextAlign align;
        TextVerticalAlign vertical;
        int scale;
        float firstX, firstY;
    };
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 1, 100, 50},
        {TextAlign::Center, TextVerticalAlign::Middle, 1, 100 + (60 - 18) / 2, 50 + (30 - 8) / 2},
        {TextAlign::Right, TextVerticalAlign::Bottom, 1, 160 - 18, 80 - 8},
        {TextAlign::Center, TextVerticalAlign::Middle, 2, 100 + (60 - 36) / 2, 50 + (30 - 16) / 2},
    };
    for (const Case& c : cases)
    {
        RecordingTarget target;
        font.Draw(target, "A B", 100, 50, 60, 30, c.align, c.vertical, Color::White(), c.scale);
        ASSERT_EQ(target.calls.size(), 2u); // the space draws nothing
        EXPECT_FLOAT_EQ(target.calls[0].x, c.firstX);
        EXPECT_FLOAT_EQ(target.calls[0].y, c.firstY);
        EXPECT_FLOAT_EQ(target.calls[0].w, 5.0f * c.scale);
        EXPECT_FLOAT_EQ(target.calls[1].x, c.firstX + 12.0f * c.scale);
    }
}

TEST_F(UiFixture, TextsTypeOutInPlaceWithTheDefaultFont)
{
    Sprite glyph;
    glyph.w = 5;
    glyph.h = 7;
    PixelFont font;
    for (int c = 'A'; c <= 'Z'; ++c)
    {
        font.SetGlyph(c, &glyph);
    }
    world.ui().SetDefaultFont(&font);
    GameObject* o = Element("TxtNameState", nullptr, {0, 100, 480, 40}, false);
    auto* text = o->AddComponent<UiText>();
    text->align = TextAlign::Center;
    text->scale = 2;
    text->SetText("STAGE 1 JUNGLE"); // '1' has no glyph and no '?': it only takes its cell
    EXPECT_EQ(text->characterCount(), 14);

    text->SetVisibleCharacters(3);
    RecordingTarget partial;
    world.ui().Draw(partial);
    ASSERT_EQ(partial.calls.size(), 3u);
    // Centred as the whole title: 14 cells of 12 px make 168.
    EXPECT_FLOAT_EQ(partial.calls[0].x, (480 - 168) / 2);

    text->SetVisibleCharacters(0);
    RecordingTarget none;
    world.ui().Draw(none);
    EXPECT_TRUE(none.calls.empty());

    text->SetNumber(2500); // setting the string shows it all
    EXPECT_EQ(text->text(), "2500");
    EXPECT_EQ(text->visibleCharacters(), -1);
}

TEST(PixelFontTests, TheGameFontHasEveryCharacterOfTheTitles)
{
    Assets assets(EF_ASSETS_DIR);
    World world;
    std::string error;
    ASSERT_TRUE(world.ui().LoadDefaultFont(assets, error)) << error;
    const PixelFont* font = world.ui().defaultFont();
    for (char c : std::string_view("STAGE 1234567890 JUNGLE BASE WATERFALL SNOW FIELD ENERGY ZONE .:"))
    {
        if (c != ' ')
        {
            ASSERT_NE(font->Glyph(c), font->Glyph('#')) << "no glyph for " << c;
        }
    }
    EXPECT_EQ(font->Measure("STAGE 1 JUNGLE", 2), (Vec2{168, 16}));
}

TEST_F(UiFixture, ASliderFollowsAFingerAndLeftRightStepItWhileUpDownMoveOn)
{
    GameObject* panel = Element("Panel", nullptr, {0, 0, 480, 270});
    panel->AddComponent<UiPanel>();
    GameObject* bar = Element("Bar", panel, {100, 150, 200, 10});
    auto* slider = bar->AddComponent<UiSlider>();
    GameObject* fillObject = Element("Fill", bar, {0, 0, 0, 0});
    slider->fill = Handle<RectTransform>(fillObject->GetComponent<RectTransform>());
    std::vector<float> changes;
    slider->onChanged = [&changes](float v) { changes.push_back(v); };
    GameObject* below = Element("Below", panel, {100, 100, 60, 20});
    below->AddComponent<UiButton>();
    world.Step();

    // A finger lands near a third along the bar and drags on, then past its end.
    Down(1, 158, 155);
    world.Step();
    EXPECT_NEAR(slider->value, 0.3f, 1e-5f) << "rounded to the step of 0.1";
    Move(1, 262, 155);
    world.Step();
    EXPECT_NEAR(slider->value, 0.8f, 1e-5f);
    Move(1, 400, 100);
    world.Step();
    EXPECT_FLOAT_EQ(slider->value, 1.0f) << "held to the bar's end, wherever the finger goes";
    Up(1);
    world.Step();
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(fillObject->GetComponent<RectTransform>()->rect().w, 200.0f)
        << "the fill shows the value";

    // Keys: Left steps the focused slider, Down moves to the button below it.
    world.ui().SetFocus(slider);
    Key(pf::Key::Left);
    EXPECT_NEAR(slider->value, 0.9f, 1e-5f);
    EXPECT_EQ(world.ui().focusedButton(), slider);
    Key(pf::Key::Down);
    EXPECT_EQ(world.ui().focusedButton(), below->GetComponent<UiButton>());
    Key(pf::Key::Left); // an ordinary button with nothing to its left keeps the focus
    EXPECT_EQ(world.ui().focusedButton(), below->GetComponent<UiButton>());
    Key(pf::Key::Up);
    EXPECT_EQ(world.ui().focusedButton(), slider);
    EXPECT_NEAR(slider->value, 0.9f, 1e-5f);
}
