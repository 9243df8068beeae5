// Drawing 500 sprites with flips and tints through the engine, beside the same 500 draws made with bare
// SDL_RenderCopyEx calls into the same canvas, in the same run (SDL's software renderer, no display).
#include "AllocCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{

constexpr int kSprites = 500;

// Takes the engine's quads without drawing: what is left is the engine's own work.
class NullTarget : public pf::CanvasTarget
{
public:
    // Filled only while keep is set. In the timed loop it is off, so growing this vector adds
    // neither time nor allocations to the engine's share.
    std::vector<pf::SpriteQuad> quads;
    bool keep = false;
    int count = 0;
    void DrawQuad(const pf::SpriteQuad& q) override
    {
        count += 1;
        if (keep)
        {
            quads.push_back(q);
        }
    }
    void DrawSprite(const pf::Sprite&, float, float, bool, pf::Color, float, float) override {}
    void DrawSpriteStretched(const pf::Sprite&, float, float, float, float, pf::Color) override {}
    void FillRect(float, float, float, float, pf::Color) override {}
    void DrawRect(float, float, float, float, pf::Color) override {}
    void DrawLine(float, float, float, float, pf::Color) override {}
};

// A sheet of 4x4 frames of 24x32 pixels, each a framed block of colour.
SDL_Texture* MakeSheet(SDL_Renderer* renderer)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int f = 0; f < 16; ++f)
    {
        // Frame f sits at column f % 4 and row f / 4: frame 5 starts at (24, 32), its inner block
        // at (27, 34).
        SDL_Rect outer = {(f % 4) * 24, (f / 4) * 32, 24, 32};
        SDL_Rect inner = {outer.x + 3, outer.y + 2, 18, 28};
        SDL_FillRect(s, &outer, SDL_MapRGBA(s->format, 20, 20, 30, 255));
        // The colours stay within a byte for all 16 frames: frame 15 gives 60 + 180 = 240 red and
        // 200 - 120 = 80 green.
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 60 + 12 * f, 200 - 8 * f, 120, 255));
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    // The texture has its own copy of the pixels, so the surface can go. The caller must destroy
    // the texture.
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void BM_Draw500Sprites(benchmark::State& state)
{
    pf::Window window;
    std::string error;
    if (!window.OpenOffscreen(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Renderer* sdl = window.renderer();
    pf::Texture texture{MakeSheet(sdl), 96, 128};
    // Sized once: the sprite renderers below point at its elements, which a later resize could
    // move.
    std::vector<pf::Sprite> frames(16);
    for (int f = 0; f < 16; ++f)
    {
        pf::Sprite& s = frames[static_cast<std::size_t>(f)];
        s.texture = &texture;
        s.x = (f % 4) * 24;
        s.y = (f / 4) * 32;
        s.w = 24;
        s.h = 32;
        s.pivotX = 12.0f;
        s.pivotY = 32.0f;
    }

    pf::World world(3);
    world.SetMainCamera(world.scene().Create("Camera")->AddComponent<pf::Camera>());
    pf::Random& random = world.random();
    for (int i = 0; i < kSprites; ++i)
    {
        pf::GameObject* o = world.scene().Create("sprite");
        o->transform().SetPosition({random.Range(-8.5f, 8.5f), random.Range(-4.0f, 5.0f)});
        auto* r = o->AddComponent<pf::SpriteRenderer>();
        r->sprite = &frames[static_cast<std::size_t>(i % 16)];
        // Frames repeat every 16, an even number, so a given frame is either always or never
        // flipped: sprites 1 and 17 both show frame 1 flipped.
        r->flipX = (i % 2) == 1;
        r->sortingOrder = random.Range(0, 10);
        r->color = {random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), 1.0f};
    }
    pf::Renderer renderer(world);

    // The bare loop draws exactly what the engine draws, in the same order.
    NullTarget capture;
    capture.keep = true;
    // Runs before allocationsBefore is read, so what the renderer allocates on this first pass is
    // not counted.
    renderer.DrawSprites(capture);
    // One SDL_RenderCopyExF call with its arguments worked out beforehand, so that the bare loop
    // times only SDL.
    struct BareDraw
    {
        SDL_Rect src;
        SDL_FRect dst;
        SDL_FPoint center;
        SDL_RendererFlip flip;
        Uint8 r, g, b, a;
    };
    std::vector<BareDraw> bare;
    for (const pf::SpriteQuad& q : capture.quads)
    {
        // Rounds to the nearest byte, as the cast alone would truncate: 0.5 gives 128 and 1 gives
        // 255. Tints must lie in 0 to 1.
        auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        bare.push_back({{q.srcX, q.srcY, q.srcW, q.srcH},
                        {q.x, q.y, q.w, q.h},
                        {q.centerX, q.centerY},
                        q.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
                        byte(q.tint.r),
                        byte(q.tint.g),
                        byte(q.tint.b),
                        byte(q.tint.a)});
    }

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0, bareSeconds = 0.0, ownSeconds = 0.0;
    NullTarget null;
    std::size_t allocationsBefore = bench::AllocationCount();
    std::int64_t rounds = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        renderer.DrawSprites(window.canvas());
        // SDL may queue draws and run them later. Flushing before the clock is read charges them
        // to the side that made them; without it the engine's draws could land in the bare time.
        SDL_RenderFlush(sdl);
        auto t1 = Clock::now();
        for (const BareDraw& d : bare)
        {
            // Tint and alpha are state of the one shared texture, so they are set again before
            // each copy.
            SDL_SetTextureColorMod(texture.handle, d.r, d.g, d.b);
            SDL_SetTextureAlphaMod(texture.handle, d.a);
            SDL_RenderCopyExF(sdl, texture.handle, &d.src, &d.dst, 0.0, &d.center, d.flip);
        }
        SDL_RenderFlush(sdl);
        auto t2 = Clock::now();
        renderer.DrawSprites(null);
        auto t3 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ownSeconds += std::chrono::duration<double>(t3 - t2).count();
        rounds += 1;
    }
    // Turns total seconds into microseconds per sprite: 1,000 rounds of 500 sprites give a factor
    // of 2, so 0.5 s is 1 microsecond each. It divides by the sprites placed; sprites_drawn tells
    // how many quads a pass produced.
    double perSprite = 1e6 / (static_cast<double>(rounds) * static_cast<double>(kSprites));
    state.counters["sprites_drawn"] = static_cast<double>(bare.size());
    state.counters["engine_us_per_sprite"] = engineSeconds * perSprite;
    state.counters["bare_us_per_sprite"] = bareSeconds * perSprite;
    state.counters["own_us_per_sprite"] = ownSeconds * perSprite;
    state.counters["engine_vs_bare"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(rounds);
    // The engine's frame of drawing as a share of the 16.7 ms budget, in percent.
    state.counters["budget_pct"] = 100.0 * (engineSeconds / static_cast<double>(rounds)) / (1.0 / 60.0);
    // Must come while window, and with it the SDL renderer, still exists.
    SDL_DestroyTexture(texture.handle);
}
BENCHMARK(BM_Draw500Sprites)->Unit(benchmark::kMicrosecond);

} // namespace
