// The UI of one frame: a canvas of menus and the in-game overlay, two fingers on it, pointer
// routing and drawing, against the 16.7 ms frame budget, with allocation counts.
#include "FrameMeter.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/DrawTarget.h"
#include "platform/render/PixelFont.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <benchmark/benchmark.h>

namespace
{

// Counts draw calls and drops them.
class NullTarget : public pf::DrawTarget
{
public:
    int calls = 0;
    void DrawSprite(const pf::Sprite&, float, float, bool, pf::Color, float, float) override { calls += 1; }
    void DrawSpriteStretched(const pf::Sprite&, float, float, float, float, pf::Color) override
    {
        calls += 1;
    }
    void FillRect(float, float, float, float, pf::Color) override { calls += 1; }
    void DrawRect(float, float, float, float, pf::Color) override { calls += 1; }
    void DrawLine(float, float, float, float, pf::Color) override { calls += 1; }
};

// Drags like a joystick does: reads the finger.
class Stick : public pf::Behaviour, public pf::PointerHandler
{
public:
    pf::Vec2 last;
    void OnDrag(const pf::PointerEvent& e) override { last = e.position; }
};

pf::GameObject* Add(pf::World& world, pf::GameObject* parent, pf::Vec2 at, pf::Vec2 size)
{
    pf::GameObject* o = world.scene().Create("e", parent);
    o->AddComponent<pf::RectTransform>()->SetAnchored({0.0f, 0.0f}, at, size);
    return o;
}

void BM_UiFrame(benchmark::State& state)
{
    pf::World world(3);
    pf::Sprite glyph;
    glyph.w = 6;
    glyph.h = 8;
    pf::PixelFont font;
    for (int c = 33; c < 127; ++c)
    {
        font.SetGlyph(c, &glyph);
    }
    world.ui().SetDefaultFont(&font);
    pf::Sprite picture;
    picture.w = 16;
    picture.h = 16;

    pf::GameObject* canvas = world.scene().Create("Canvas");
    canvas->AddComponent<pf::Canvas>();
    // Six panels of a backdrop, a title, four score texts and six buttons with labels; one open.
    for (int p = 0; p < 6; ++p)
    {
        pf::GameObject* panel = Add(world, canvas, {0, 0}, {480, 270});
        panel->AddComponent<pf::UiPanel>();
        panel->AddComponent<pf::UiImage>()->color = {0, 0, 0, 0.6f};
        Add(world, panel, {40, 200}, {400, 30})->AddComponent<pf::UiText>()->SetText("STAGE 3 WATERFALL");
        for (int t = 0; t < 4; ++t)
        {
            Add(world, panel, {60, 160.0f - 20.0f * t}, {200, 12})
                ->AddComponent<pf::UiText>()
                ->SetText("12345");
        }
        for (int b = 0; b < 6; ++b)
        {
            pf::GameObject* button = Add(world, panel, {40.0f + 70.0f * b, 30}, {60, 24});
            button->AddComponent<pf::UiImage>()->sprite = &picture;
            button->AddComponent<pf::UiButton>();
            Add(world, button, {0, 0}, {60, 24})->AddComponent<pf::UiText>()->SetText("NEXT");
        }
        panel->SetActive(p == 5);
    }
    // The overlay: a joystick area and three buttons.
    pf::GameObject* overlay = Add(world, canvas, {0, 0}, {480, 270});
    overlay->AddComponent<pf::UiPanel>()->navigable = false;
    pf::GameObject* area = Add(world, overlay, {0, 0}, {200, 270});
    area->AddComponent<pf::UiImage>()->color = pf::Color::Clear();
    area->AddComponent<Stick>();
    for (int b = 0; b < 3; ++b)
    {
        pf::GameObject* button = Add(world, overlay, {300.0f + 50.0f * b, 20}, {40, 40});
        button->AddComponent<pf::UiImage>()->sprite = &picture;
        button->AddComponent<pf::UiButton>();
    }

    NullTarget target;
    using Kind = pf::InputEvent::Kind;
    world.input().Queue({Kind::TouchDown, 0, 1, {0.2f, 0.5f}});
    std::int64_t frame = 0;
    auto drive = [&]
    {
        // Finger 1 circles on the joystick; finger 2 taps a button every 10 frames.
        float t = static_cast<float>(frame % 60) / 60.0f;
        world.input().Queue({Kind::TouchMove, 0, 1, {0.2f + 0.05f * t, 0.5f - 0.05f * t}});
        if (frame % 10 == 0)
        {
            world.input().Queue({Kind::TouchDown, 0, 2, {0.7f, 0.85f}});
        }
        else if (frame % 10 == 5)
        {
            world.input().Queue({Kind::TouchUp, 0, 2, {}});
        }
        world.Step();
        world.ui().Draw(target);
        frame += 1;
    };
    for (int i = 0; i < 120; ++i)
    {
        drive(); // warm up: vectors at their size
    }

    bench::MeasureFrames(state, drive);
    state.counters["draws_per_frame"] = static_cast<double>(target.calls) / static_cast<double>(frame);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

} // namespace
