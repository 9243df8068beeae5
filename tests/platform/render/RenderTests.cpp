// The window layer: canvas viewport, sprite drawing, sprite sheets, input mapping, recordings, screenshots.
#include "QuadLog.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/PngImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Viewport.h"
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

using namespace pf;

namespace
{

// Steps up one level from the EF_ASSETS_DIR macro, so the test data has to stay in
// tests/platform/data next to the asset folder.
std::string DataDir()
{
    return std::string(EF_ASSETS_DIR) + "/../tests/platform/data/";
}

using test::QuadLog;

// A world with a camera at the origin and sprites of a 27x27 sheet rectangle (one unit).
struct SpriteScene
{
    World world;
    // The texture has no SDL handle behind it, just a size. That is enough here because QuadLog
    // records the quads and draws nothing.
    Texture texture{nullptr, 64, 64};
    // Renderers made by Add point at this one sprite, so changing its pivot after Add still
    // affects them. Tests tell the renderers apart by colour instead.
    Sprite sprite;
    SpriteScene()
    {
        world.SetMainCamera(world.scene().Create("Camera")->AddComponent<Camera>());
        sprite.texture = &texture;
        sprite.w = 27;
        sprite.h = 27;
        // The pivot is counted in pixels from the rectangle's top left corner: 13.5 is half of 27,
        // and a y of 27 is the bottom edge.
        sprite.pivotX = 13.5f;
        sprite.pivotY = 27.0f; // feet
    }
    // Places a renderer at a world position, in units. The order of calls matters: renderers with
    // an equal sortingOrder are expected to draw in the order they were created.
    SpriteRenderer* Add(const char* name, Vec2 at, int order)
    {
        GameObject* o = world.scene().Create(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = &sprite;
        r->sortingOrder = order;
        return r;
    }
};

} // namespace

TEST(Viewport, PixelPerfectScalesByWholeNumbersAndFillTakesTheLargest16By9)
{
    struct Case
    {
        int w, h;
        ViewportRect expected;
        ScaleMode mode = ScaleMode::PixelPerfect;
    };
    const Case cases[] = {
        {960, 540, {0, 0, 960, 540}},                       // 2x exactly
        {1920, 1080, {0, 0, 1920, 1080}},                   // 4x
        {1280, 720, {160, 90, 960, 540}},                   // 2x fits, bars all round
        {1000, 1000, {20, 230, 960, 540}},                  // tall window: bars above and below
        {2000, 600, {520, 30, 960, 540}},                   // wide window limited by its height
        {400, 300, {0, 37, 400, 225}},                      // smaller than the canvas: fit, keeping 16:9
        {0, 0, {0, 0, 480, 270}},                           // minimised
        {1280, 720, {0, 0, 1280, 720}, ScaleMode::Fill},    // a 720p screen filled, no borders
        {1366, 768, {0, 0, 1365, 768}, ScaleMode::Fill},    // 16:9 to within a pixel
        {1000, 1000, {0, 219, 1000, 562}, ScaleMode::Fill}, // tall: bars above and below only
        {2000, 600, {467, 0, 1066, 600}, ScaleMode::Fill},  // wide: bars at the sides only
        {960, 540, {0, 0, 960, 540}, ScaleMode::Fill},      // a whole number is the same either way
        {400, 300, {0, 37, 400, 225}, ScaleMode::Fill},
    };
    for (const Case& c : cases)
    {
        ViewportRect v = ComputeViewport(c.w, c.h, c.mode);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.expected.h) << c.w << "x" << c.h;
    }
    float cx = 0.0f, cy = 0.0f;
    WindowToCanvas(ComputeViewport(1280, 720, ScaleMode::PixelPerfect), 160.0f + 960.0f, 90.0f + 540.0f, cx,
                   cy);
    EXPECT_FLOAT_EQ(cx, 480.0f);
    EXPECT_FLOAT_EQ(cy, 270.0f);
    WindowToCanvas(ComputeViewport(1280, 720, ScaleMode::Fill), 640.0f, 360.0f, cx, cy);
    EXPECT_FLOAT_EQ(cx, 240.0f);
    EXPECT_FLOAT_EQ(cy, 135.0f);

    // Fill draws through a texture one whole number larger, then filters it down.
    EXPECT_EQ(FillUpscale(ComputeViewport(1280, 720)), 3);
    EXPECT_EQ(FillUpscale(ComputeViewport(960, 540)), 2);
    EXPECT_EQ(FillUpscale(ComputeViewport(400, 300)), 1);
}

// The renderers are created in a different order from the one they should draw in, so a missing
// sort would show. The two at -2 have another renderer created between them and must still come
// out backA first.
TEST(SpriteDrawing, SortsByOrderThenCreationAndSkipsHiddenOnes)
{
    SpriteScene s;
    SpriteRenderer* front = s.Add("front", {0, 0}, 5);
    SpriteRenderer* backA = s.Add("backA", {0, 0}, -2);
    SpriteRenderer* mid = s.Add("mid", {0, 0}, 0);
    SpriteRenderer* backB = s.Add("backB", {0, 0}, -2);
    // The four renderers that must be skipped have order 1, between mid and front. If one slipped
    // through, the count of 4 below would fail.
    s.Add("disabled", {0, 0}, 1)->SetEnabled(false);
    s.Add("inactive", {0, 0}, 1)->gameObject()->SetActive(false);
    // At 27 px per unit the 480 px canvas reaches about 8.9 units either side of the camera, so x
    // = 20 is well outside.
    s.Add("offscreen", {20.0f, 0.0f}, 1);
    s.Add("noSprite", {0, 0}, 1)->sprite = nullptr;
    // Since the sprite is shared, the colour is what identifies a quad in the log. This works
    // while the material colour is left at its default, because the tint is the product of the
    // two.
    front->color = {1, 0, 0, 1};
    backA->color = {0, 1, 0, 1};
    mid->color = {0, 0, 1, 1};
    backB->color = {0, 0, 0, 1};

    Renderer renderer(s.world);
    QuadLog log;
    renderer.DrawSprites(log);
    // ASSERT stops the test here if the count is wrong, so the indexing below cannot run past the
    // end of the log.
    ASSERT_EQ(log.quads.size(), 4u);
    EXPECT_EQ(renderer.lastDrawn(), 4);
    EXPECT_EQ(log.quads[0].tint, backA->color);
    EXPECT_EQ(log.quads[1].tint, backB->color);
    EXPECT_EQ(log.quads[2].tint, mid->color);
    EXPECT_EQ(log.quads[3].tint, front->color);
}

// Switching renderers off and on changes the order in which they enter the draw list. The test
// checks that the drawing order still follows creation, not the latest time a renderer was listed.
TEST(SpriteDrawing, OnlyActiveRenderersAreListedAndKeepTheirPlaceWhenSwitchedBackOn)
{
    SpriteScene s;
    SpriteRenderer* a = s.Add("a", {0, 0}, 0);
    SpriteRenderer* b = s.Add("b", {0, 0}, 0);
    SpriteRenderer* c = s.Add("c", {0, 0}, 0);
    a->color = {1, 0, 0, 1};
    b->color = {0, 1, 0, 1};
    c->color = {0, 0, 1, 1};
    // One renderer is switched off through its object and the other through the component itself.
    // Both ways must take it off the list, which leaves c alone.
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    EXPECT_EQ(s.world.drawList().items().size(), 1u);
    b->SetEnabled(true);
    a->gameObject()->SetActive(true); // listed last, still drawn first: it was created first
    EXPECT_EQ(s.world.drawList().items().size(), 3u);

    Renderer renderer(s.world);
    QuadLog log;
    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 3u);
    EXPECT_EQ(log.quads[0].tint, a->color);
    EXPECT_EQ(log.quads[1].tint, b->color);
    EXPECT_EQ(log.quads[2].tint, c->color);
    s.world.scene().Destroy(b->gameObject());
    // The list is counted after a Step, so the test asks that a destroyed object be gone by then
    // and does not settle whether it leaves at once.
    s.world.Step();
    EXPECT_EQ(s.world.drawList().items().size(), 2u);
}

TEST(SpriteDrawing, PlacesPivotThroughTheCameraAndMirrorsAboutIt)
{
    SpriteScene s;
    s.world.mainCamera()->transform().SetPosition({10.0f, 2.0f});
    SpriteRenderer* r = s.Add("soldier", {11.0f, 2.0f}, 0); // one unit right of the camera's centre
    // Moving the pivot off the middle makes mirroring visible: with the pivot at 13.5 of 27 the
    // flipped quad would sit in the same place as the unflipped one.
    s.sprite.pivotX = 5.0f;
    r->color = {1.0f, 0.5f, 1.0f, 1.0f};
    r->material.color = {0.5f, 1.0f, 1.0f, 0.5f};
    Renderer renderer(s.world);
    QuadLog log;

    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 1u);
    SpriteQuad q = log.quads[0];
    // Pivot at canvas (240 + 27, 135); the rectangle hangs up and right of a pivot 5 px in from the left.
    EXPECT_FLOAT_EQ(q.x, 267.0f - 5.0f);
    // The pivot is on the sprite's bottom edge, so the quad's top is a full 27 px above canvas y
    // 135, at 108.
    EXPECT_FLOAT_EQ(q.y, 135.0f - 27.0f);
    EXPECT_FLOAT_EQ(q.w, 27.0f);
    EXPECT_FALSE(q.flipX);
    // Renderer and material colours multiply channel by channel: 1 x 0.5, 0.5 x 1, 1 x 1 and 1 x
    // 0.5.
    EXPECT_EQ(q.tint, (Color{0.5f, 0.5f, 1.0f, 0.5f}));

    r->flipX = true;
    // The log keeps adding to its list, so without this clear index 0 would still be the quad from
    // the previous draw.
    log.quads.clear();
    renderer.DrawSprites(log);
    q = log.quads[0];
    EXPECT_TRUE(q.flipX);
    EXPECT_FLOAT_EQ(q.x, 267.0f - 22.0f); // the pivot is now 5 px in from the right
    // centerX is the distance from the quad's left edge to the pivot, the point it turns about.
    // Mirrored, that is 27 - 5 = 22.
    EXPECT_FLOAT_EQ(q.centerX, 22.0f);

    // A negative x scale mirrors too, so together with flipX it draws unmirrored, twice as wide.
    r->transform().SetLocalScale({-2.0f, 1.0f});
    r->transform().SetLocalEulerZ(90.0f);
    log.quads.clear();
    renderer.DrawSprites(log);
    q = log.quads[0];
    EXPECT_FALSE(q.flipX);
    EXPECT_FLOAT_EQ(q.w, 54.0f);
    // Two mirrorings cancel out, so the pivot is again 5 px from the left, and the scale of 2
    // doubles that to 10 just as it doubles the width to 54.
    EXPECT_FLOAT_EQ(q.centerX, 10.0f);
    EXPECT_FLOAT_EQ(q.angle, -90.0f); // counter-clockwise in the world is clockwise-negative on the canvas
}

TEST(SpriteDrawing, AFlashAddsTheSpriteOnItselfAndAShakeMovesOnlyThePicture)
{
    SpriteScene s;
    SpriteRenderer* r = s.Add("soldier", {1.0f, 0.0f}, 0);
    Renderer renderer(s.world);
    QuadLog log;
    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 1u);
    const SpriteQuad plain = log.quads[0];
    EXPECT_FALSE(plain.additive);

    // Flashing until a later frame: the same quad once more, added, white.
    r->flashUntil = s.world.time().frameCount + 1;
    log.quads.clear();
    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 2u);
    EXPECT_FALSE(log.quads[0].additive);
    EXPECT_TRUE(log.quads[1].additive);
    EXPECT_FLOAT_EQ(log.quads[1].x, plain.x);
    EXPECT_EQ(log.quads[1].tint, Color::White());
    EXPECT_EQ(renderer.lastDrawn(), 1);
    s.world.Step();
    log.quads.clear();
    renderer.DrawSprites(log);
    EXPECT_EQ(log.quads.size(), 1u) << "over once its frame is reached";

    // The camera's draw offset moves every quad the other way, while the camera stays where it is.
    s.world.mainCamera()->drawOffset = {2.0f / 27.0f, -1.0f / 27.0f};
    log.quads.clear();
    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 1u);
    EXPECT_FLOAT_EQ(log.quads[0].x, plain.x - 2.0f);
    EXPECT_FLOAT_EQ(log.quads[0].y, plain.y - 1.0f);
    EXPECT_EQ(s.world.mainCamera()->position(), (Vec2{}));
}

TEST(SpriteDrawing, ScrollingTextureWrapsInUpToFourPieces)
{
    SpriteScene s;
    SpriteRenderer* r = s.Add("water", {0, 0}, 0);
    Renderer renderer(s.world);
    QuadLog log;

    // The whole turn is dropped and 10 / 27 of the width is left, so drawing starts at source
    // column 10. Columns 10 to 26 make the first piece, 17 wide, and columns 0 to 9 the second,
    // placed directly to its right.
    r->material.textureOffset = {1.0f + 10.0f / 27.0f, 0.0f}; // whole turns drop away
    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 2u);
    EXPECT_EQ(log.quads[0].srcX, 10);
    EXPECT_EQ(log.quads[0].srcW, 17);
    EXPECT_EQ(log.quads[1].srcX, 0);
    EXPECT_EQ(log.quads[1].srcW, 10);
    EXPECT_FLOAT_EQ(log.quads[1].x, log.quads[0].x + 17.0f);

    // An offset on both axes cuts the sprite once each way, giving two by two pieces. Here the
    // cuts fall at 13.5 and 6.75 px, not on whole pixels, so the test leaves the exact rounding
    // open and checks what must hold for any cut.
    r->material.textureOffset = {0.5f, 0.25f};
    log.quads.clear();
    renderer.DrawSprites(log);
    ASSERT_EQ(log.quads.size(), 4u);
    int area = 0;
    std::set<std::pair<float, float>> corners;
    for (const SpriteQuad& q : log.quads)
    {
        area += q.srcW * q.srcH;
        corners.insert({q.x, q.y});
        // Every piece turns about the same point: the sprite's pivot.
        EXPECT_FLOAT_EQ(q.x + q.centerX, log.quads[0].x + log.quads[0].centerX);
        EXPECT_FLOAT_EQ(q.y + q.centerY, log.quads[0].y + log.quads[0].centerY);
    }
    // The source areas must add up to the full 729 pixels, and four different corners show that no
    // piece was put on top of another at the same place.
    EXPECT_EQ(area, 27 * 27);
    EXPECT_EQ(corners.size(), 4u);
}

// No renderer is given to Assets here, so the sheet has to load from its description and image
// size alone. The pointer checks matter as much as the values: a clip's frames are the atlas's own
// sprites, not copies.
TEST(SpriteSheets, LoadFramesAndClipsHeadless)
{
    Assets assets(DataDir());
    std::string error;
    const SpriteAtlas* atlas = assets.LoadSheet("tiny", error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->imageWidth(), 8);
    EXPECT_EQ(atlas->imageHeight(), 4);

    // Headless: the rectangles and the image's size, no texture.
    const Sprite* b = atlas->FindSprite("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 4);
    EXPECT_FLOAT_EQ(b->pixelsPerUnit, 4.0f);
    EXPECT_EQ(b->texture, nullptr);

    const AnimationClip* blink = assets.FindClip("tiny/blink", error);
    ASSERT_NE(blink, nullptr) << error;
    ASSERT_EQ(blink->frames.size(), 3u);
    EXPECT_EQ(blink->frames[1], b);
    // The clip shows the same frame first and last, so both entries must point at one sprite.
    EXPECT_EQ(blink->frames[0], blink->frames[2]);
    EXPECT_FALSE(blink->loop);
    ASSERT_EQ(blink->events.size(), 1u);
    EXPECT_EQ(blink->events[0].operation, "EndEffect");
    // The same sheet comes back from the cache, at the same address.
    EXPECT_EQ(assets.FindSprite("tiny", "b", error), b);
}

// Each lookup has to fail with a null result and a message on a single line. The sheet is checked
// as a whole when it loads, which is why a sprite lookup in badclip reports a fault in one of its
// clips.
TEST(SpriteSheets, ErrorsNameTheFileAndWhatIsWrong)
{
    Assets assets(DataDir());
    struct Case
    {
        const char* lookup;
        const char* mustSay;
    };
    const Case cases[] = {
        {"badframe/a", "outside the 8x4 image"},
        {"farframe/a", "outside the 8x4 image"}, // x + w beyond the largest int
        {"badclip/run", "names a frame the sheet does not have: \"zz\""},
        {"missing/a", "missing.json: cannot read the file"},
        {"tiny/nothere", "no frame \"nothere\""},
        {"nosheet", "should read sheet/name"},
    };
    for (const Case& c : cases)
    {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_EQ(assets.FindSprite(c.lookup, error), nullptr) << c.lookup;
        EXPECT_NE(error.find(c.mustSay), std::string::npos) << c.lookup << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Every run decodes its images, headless too: a cut or foreign image fails at its sheet's first use, in
// one printable line naming the image, and every later use gets the same line without reading it again.
TEST(SpriteSheets, ABrokenImageIsSaidOnceInOnePrintableLine)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ef-broken-image-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sprites");
    std::ifstream tinyPng(DataDir() + "sprites/tiny.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(tinyPng)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 60u);
    std::ofstream(dir / "sprites" / "cut.png", std::ios::binary) << png.substr(0, png.size() - 20);
    std::ofstream(dir / "sprites" / "cut.json") << R"({"image": "cut.png", "frames": {}})";
    std::ofstream(dir / "sprites" / "ctrl.json") << R"({"image": "fon\t.png\u001b[31m", "frames": {}})";

    Assets assets(dir.string());
    std::string error;
    EXPECT_EQ(assets.LoadSheet("cut", error), nullptr);
    EXPECT_EQ(error.rfind("sprites/cut.png: cut short: its ", 0), 0u) << error;
    ASSERT_NE(assets.Broken("cut"), nullptr);
    EXPECT_EQ(*assets.Broken("cut"), error);
    std::string again;
    EXPECT_EQ(assets.FindSprite("cut/a", again), nullptr);
    EXPECT_EQ(again, error);

    EXPECT_EQ(assets.LoadSheet("ctrl", error), nullptr);
    EXPECT_EQ(error, "sprites/fon\\t.png\\x1b[31m: no such file") << error;

    // What decodes is the picture itself: the tiny sheet's 8x4 pixels, four bytes each.
    PngImage image;
    ASSERT_TRUE(image.Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), error)) << error;
    EXPECT_EQ(image.width(), 8);
    EXPECT_EQ(image.height(), 4);
    EXPECT_EQ(image.pixels().size(), 8u * 4u * 4u);

    // A byte of the pixel data changed on the way: its chunk's CRC says so, though the decoder stops
    // reading at the last row, before that CRC.
    std::string flipped = png;
    const std::size_t idat = flipped.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    flipped[idat + 6] = static_cast<char>(flipped[idat + 6] ^ 0x10);
    EXPECT_FALSE(image.Decode(reinterpret_cast<const std::uint8_t*>(flipped.data()), flipped.size(), error));
    EXPECT_EQ(error, "cannot decode the image (IDAT: CRC error)");

    // Without a window only the size is kept, from a decode that fails as the window's does.
    ASSERT_TRUE(image.Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), error, false));
    EXPECT_EQ(image.width(), 8);
    EXPECT_EQ(image.height(), 4);
    EXPECT_TRUE(image.pixels().empty());
    // The pixel data cut in half inside a whole chunk, its CRC right: only the decoder can tell.
    auto crc = [](const std::string& bytes)
    {
        std::uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes)
        {
            c ^= b;
            for (int k = 0; k < 8; ++k)
            {
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
        }
        return c ^ 0xffffffffu;
    };
    auto bigEndian = [](std::uint32_t v)
    {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const std::size_t at = png.find("IDAT") - 4;
    const auto length = static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2]) << 8 |
                                                   static_cast<unsigned char>(png[at + 3]));
    const std::string half = "IDAT" + png.substr(at + 8, length / 2);
    const std::string cut = png.substr(0, at) + bigEndian(length / 2) + half + bigEndian(crc(half)) +
                            png.substr(at + 12 + length);
    std::string windowed;
    EXPECT_FALSE(image.Decode(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size(), windowed));
    EXPECT_FALSE(image.Decode(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size(), error, false));
    EXPECT_EQ(error, windowed);
    EXPECT_EQ(error.rfind("cannot decode the image (", 0), 0u) << error;
    fs::remove_all(dir);
}

TEST(InputMapping, KeyEdgesWithinOneStepAndGamepadAsKeys)
{
    World world;
    Input& input = world.input();
    InputMapper mapper;
    // Feeds one event through the mapper into the world's input. The key state is read after the
    // next world.Step(), so events fed between two steps count as the same step.
    auto feed = [&](InputEvent::Kind kind, std::uint8_t code, Vec2 value = {})
    {
        InputEvent e;
        e.kind = kind;
        e.code = code;
        e.value = value;
        mapper.Feed(e, input);
    };
    const auto X = static_cast<std::uint8_t>(Key::X);
    const auto a = static_cast<std::uint8_t>(PadButton::A);
    const auto dpleft = static_cast<std::uint8_t>(PadButton::DpadLeft);

    // Down and up within one step: both edges show, nothing stays held.
    feed(InputEvent::Kind::KeyDown, X);
    feed(InputEvent::Kind::KeyUp, X);
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::X));
    EXPECT_TRUE(input.GetKeyUp(Key::X));
    EXPECT_FALSE(input.GetKey(Key::X));
    world.Step();
    EXPECT_FALSE(input.GetKeyDown(Key::X));
    EXPECT_FALSE(input.GetKeyUp(Key::X));

    // The south button is X; the keyboard's X and the pad's a make one press until both let go.
    feed(InputEvent::Kind::PadDown, a);
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::X));
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::A));
    // The keyboard's X goes down before the pad lets go, so the key is held without a break.
    // Neither handover event may show up as a new press or a release.
    feed(InputEvent::Kind::KeyDown, X);
    feed(InputEvent::Kind::PadUp, a);
    world.Step();
    EXPECT_FALSE(input.GetKeyDown(Key::X));
    EXPECT_FALSE(input.GetKeyUp(Key::X));
    EXPECT_TRUE(input.GetKey(Key::X));
    feed(InputEvent::Kind::KeyUp, X);
    world.Step();
    EXPECT_TRUE(input.GetKeyUp(Key::X));

    // The d-pad and the stick are the arrows; the stick lets go only well inside its press point.
    feed(InputEvent::Kind::PadDown, dpleft);
    // The d-pad already holds Left, so the stick joins the same press. When the d-pad is released
    // below, the stick alone keeps the key down.
    feed(InputEvent::Kind::PadAxis, 0, {-0.6f, 0.0f});
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    feed(InputEvent::Kind::PadUp, dpleft);
    feed(InputEvent::Kind::PadAxis, 0, {-0.4f, 0.0f});
    world.Step();
    EXPECT_TRUE(input.GetKey(Key::Left)) << "between release and press points the stick still holds";
    // A single axis event can change two keys: x at -0.2 has fallen below the release point and
    // lets go of Left, while y at 0.7 presses Up.
    feed(InputEvent::Kind::PadAxis, 0, {-0.2f, 0.7f});
    world.Step();
    EXPECT_TRUE(input.GetKeyUp(Key::Left));
    EXPECT_TRUE(input.GetKeyDown(Key::Up));

    // Losing the focus releases everything and shows for one step; the next press is a fresh edge.
    InputEvent lost;
    lost.kind = InputEvent::Kind::FocusLost;
    mapper.Feed(lost, input);
    world.Step();
    EXPECT_TRUE(input.focusLost());
    world.Step();
    EXPECT_FALSE(input.focusLost());
    EXPECT_FALSE(input.GetKey(Key::Up));
    EXPECT_EQ(input.padStick(), Vec2(0.0f, 0.0f));
    // The stick was pushed up when the focus went and no event centred it. A new press here shows
    // that the mapper forgot its own held state too; otherwise 0.8 would look like the same push
    // going on.
    feed(InputEvent::Kind::PadAxis, 0, {0.0f, 0.8f});
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Up));
}

// Writes a recording with keys, touches, pad and focus events, reads it back and compares field by
// field, then formats the result again and expects identical text. Events are added in frame order
// because the parser refuses a frame lower than the one before.
TEST(InputRecordings, FormatAndParseRoundTrip)
{
    Recording r;
    r.hasSeed = true;
    r.seed = 987654321;
    r.settings = {{"level", "3"}};
    auto add = [&](std::uint64_t frame, InputEvent::Kind kind, std::uint8_t code, int finger, Vec2 v) {
        r.events.push_back({frame, {kind, code, finger, v}});
    };
    add(0, InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(Key::Return), 0, {});
    add(0, InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(Key::Return), 0, {});
    add(3, InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(Key::LeftAlt), 0, {});
    // Positions are quantized before they are stored, so the text can hold them exactly. A raw 1/3
    // could come back slightly different and the exact comparison below would fail. The finger id
    // of -1 checks that negative ids survive.
    add(7, InputEvent::Kind::TouchDown, 0, -1, {QuantizeTouch(0.123456f), QuantizeTouch(0.8f)});
    add(8, InputEvent::Kind::TouchMove, 0, -1, {QuantizeTouch(1.0f / 3.0f), QuantizeTouch(0.0f)});
    add(9, InputEvent::Kind::TouchUp, 0, -1, {});
    add(9, InputEvent::Kind::PadDown, static_cast<std::uint8_t>(PadButton::Start), 0, {});
    add(12, InputEvent::Kind::PadAxis, 0, 0, {QuantizeAxis(-0.337f), QuantizeAxis(1.0f)});
    add(12, InputEvent::Kind::FocusLost, 0, 0, {});
    r.hasEnd = true;
    r.endFrame = 20;

    std::string text = FormatRecording(r);
    EXPECT_NE(text.find("\n3 down Left Alt\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n9 pad-down start\n"), std::string::npos) << text;
    Recording back;
    std::string error;
    ASSERT_TRUE(ParseRecording(text, "round.txt", back, error)) << error;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.settings, r.settings);
    EXPECT_TRUE(back.hasEnd);
    EXPECT_EQ(back.endFrame, 20u);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i)
    {
        const InputEvent& a = r.events[i].event;
        const InputEvent& b = back.events[i].event;
        EXPECT_EQ(back.events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(b.kind, a.kind) << i;
        EXPECT_EQ(b.code, a.code) << i;
        EXPECT_EQ(b.fingerId, a.fingerId) << i;
        // Exactly: what the game saw live is what the replay gives it.
        EXPECT_EQ(b.value, a.value) << i;
    }
    EXPECT_EQ(FormatRecording(back), text);

    // The replayer hands out each frame's events in file order and stops at the end line.
    InputReplayer replay(back);
    std::vector<InputEvent> got;
    replay.TakeEvents(0, got);
    EXPECT_EQ(got.size(), 2u);
    got.clear();
    // Asking for frame 5 returns the event of frame 3: frames may be skipped, and what was due in
    // between is handed out late, not lost.
    replay.TakeEvents(5, got);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(replay.Finished(19));
    // The end line decides this, not the events: those of frames 7 to 12 have not been taken yet,
    // and the replay still counts as finished at frame 20.
    EXPECT_TRUE(replay.Finished(20));

    // Comments, blank lines and spaces are allowed.
    ASSERT_TRUE(
        ParseRecording("# eightfronts input 1\n\n  # note\nseed 5   # the seed\n 10 down  Left   Alt \n",
                       "c.txt", back, error))
        << error;
    // The same Recording is parsed into again, so a size of 1 also shows that the nine earlier
    // events were replaced, not added to.
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].event.code, static_cast<std::uint8_t>(Key::LeftAlt));
    // Without an end line the replay ends one frame after its last event: 10 + 1 = 11. The earlier
    // end frame of 20 must not linger.
    EXPECT_EQ(InputReplayer(back).endFrame(), 11u);
}

TEST(InputRecordings, NotARecordingGivesOneLineWithItsNumber)
{
    struct Case
    {
        const char* text;
        const char* expected; // the start of the error
    };
    const Case cases[] = {
        {"", "bad.txt:1: not an input recording"},
        {"PNG\x89 binary junk", "bad.txt:1: not an input recording"},
        {"# eightfronts input 2\n", "bad.txt:1: not an input recording"},
        {"# eightfronts input 1\nseed x\n", "bad.txt:2: the seed must be a whole number"},
        {"# eightfronts input 1\n\n5 down Shift\n", "bad.txt:3: \"Shift\" is not a key"},
        {"# eightfronts input 1\n5 press X\n", "bad.txt:2: \"press\" is not an input event"},
        {"# eightfronts input 1\n5 down X\n4 up X\n", "bad.txt:3: frame 4 comes after frame 5"},
        {"# eightfronts input 1\nx down X\n", "bad.txt:2: a line must start with a frame number"},
        {"# eightfronts input 1\n1 touch-down 1 1.5 0.2\n", "bad.txt:2: touch-down needs"},
        {"# eightfronts input 1\n1 touch-down 1 0.5\n", "bad.txt:2: touch-down needs"},
        // Plain decimals only, the same on every build: no hexadecimal, no infinities.
        {"# eightfronts input 1\n1 touch-down 1 0x1p-1 0.2\n", "bad.txt:2: touch-down needs"},
        {"# eightfronts input 1\n1 touch-down 1 0.5 nan\n", "bad.txt:2: touch-down needs"},
        {"# eightfronts input 1\n1 pad-down z\n", "bad.txt:2: \"z\" is not a gamepad button"},
        {"# eightfronts input 1\n1 end\n2 down X\n", "bad.txt:3: nothing may follow"},
        {"# eightfronts input 1\n1 down X\nseed 4\n", "bad.txt:3: the seed must be given once"},
        {"# eightfronts input 1\n1 down X\nlevel 4\n",
         "bad.txt:3: a setting such as \"level\" must come before"},
    };
    for (const Case& c : cases)
    {
        Recording r;
        std::string error;
        EXPECT_FALSE(ParseRecording(c.text, "bad.txt", r, error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    Recording r;
    std::string error;
    EXPECT_FALSE(LoadRecording("/nonexistent/in.txt", r, error));
    EXPECT_EQ(error, "/nonexistent/in.txt: cannot read the file");
}

TEST(AppOptions, ParsesTheCommandLine)
{
    auto parse = [](std::vector<const char*> args, AppOptions& o, std::string& error)
    {
        args.insert(args.begin(), "eightfronts");
        return ParseAppOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), "t", o, error);
    };
    // A game's own option: the engine parses it against its list of values.
    auto withGameOption = [](AppOptions& o) {
        o.gameOptions.push_back({"--ads", {"fill", "fail", "random"}, "ad answers", "fill"});
    };
    AppOptions o;
    withGameOption(o);
    std::string error;
    ASSERT_EQ(parse({"--headless", "--frames", "90", "--seed", "7", "--snapshot-at", "60,5,60", "--replay",
                     "in.txt", "--ads", "random", "--assets", "/a", "--verbose"},
                    o, error),
              ParseOutcome::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.snapshotFrames, (std::vector<std::uint64_t>{5, 60}));
    EXPECT_EQ(o.replayPath, "in.txt");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.GameOption("--ads"), "random");
    EXPECT_EQ(o.GameOption("--none"), "");

    const std::vector<std::vector<const char*>> bad = {{"--frames", "-3"}, {"--frames"},
                                                       {"--ads", "maybe"}, {"--snapshot-at", "4,,5"},
                                                       {"--bogus"},        {"--record", ""}};
    for (const auto& args : bad)
    {
        AppOptions b;
        withGameOption(b);
        error.clear();
        EXPECT_EQ(parse(args, b, error), ParseOutcome::Error) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(AppOptions, TheHelpListsEveryKeyTheWindowAnswers)
{
    const std::string help = AppHelpText("t");
    // X and Z are searched for with a space after them, so a capital letter that merely begins a
    // longer word does not count.
    for (const char* key : {"arrows", "X ", "Z ", "Return", "Escape", "Alt+Enter", "F11", "F3", "gamepad"})
    {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
}

TEST(Screenshot, HeadlessCanvasWritesAPictureOfTheScene)
{
    Window window;
    std::string error;
    ASSERT_TRUE(window.OpenOffscreen(error)) << error;
    Assets assets(DataDir());
    // The renderer must be set before the sprite is looked up, since a sheet loaded without one
    // has no texture and there would be nothing to draw.
    ASSERT_TRUE(assets.SetRenderer(window.renderer(), error)) << error;

    World world;
    world.SetMainCamera(world.scene().Create("Camera")->AddComponent<Camera>());
    GameObject* block = world.scene().Create("block");
    block->transform().SetLocalScale({4.0f, 4.0f});
    auto* r = block->AddComponent<SpriteRenderer>();
    r->sprite = assets.FindSprite("tiny/a", error);
    ASSERT_NE(r->sprite, nullptr) << error;
    ASSERT_NE(r->sprite->texture, nullptr);

    Renderer renderer(world);
    renderer.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // The order is fixed: begin the frame, draw the scene on the canvas, then save what the canvas
    // holds.
    window.BeginFrame();
    renderer.DrawFrame(window.canvas());
    std::string path = testing::TempDir() + "render_shot.png";
    ASSERT_TRUE(window.SaveScreenshot(path, error)) << error;

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // Converting to RGBA32 gives red, green, blue, alpha in that byte order on any machine,
    // whatever format the PNG loaded as. The conversion makes a new surface, so the loaded one can
    // be freed straight away.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    // The picture has the canvas's own size, independent of any window scaling.
    EXPECT_EQ(rgba->w, kCanvasWidth);
    EXPECT_EQ(rgba->h, kCanvasHeight);
    auto pixel = [&](int x, int y)
    {
        // Rows are pitch bytes apart, which can be more than width x 4, so the row offset must use
        // the pitch. Alpha is left out of the comparison.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The red frame (4 px at 4 per unit, scaled 4 -> 4 units = 108 canvas px) stands on the canvas centre.
    EXPECT_EQ(pixel(240, 135 - 50), (std::vector<int>{255, 0, 0}));
    // The block is 108 px wide around x = 240, so it starts at 186 and x = 180 is just outside it.
    // Its bottom edge is at y = 135, so the next check, 10 px lower, must also find the black
    // clear colour.
    EXPECT_EQ(pixel(240 - 60, 135 - 50), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixel(240, 135 + 10), (std::vector<int>{0, 0, 0}));
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());
}
