#pragma once

#include "platform/core/Math.h"
#include "platform/render/DrawTarget.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace pf
{

class Camera;
class SpriteRenderer;
class TileLayer;
class World;

// A sheet image on the renderer. Sprites point at it; headless runs have none.
struct Texture
{
    SDL_Texture* handle = nullptr;
    int width = 0;
    int height = 0;
};

// One textured quad on the canvas, in canvas pixels: a source rectangle of a texture drawn into a
// destination rectangle, mirrored, tinted and turned about a centre given relative to the destination.
struct SpriteQuad
{
    const Texture* texture = nullptr;
    int srcX = 0;
    int srcY = 0;
    int srcW = 0;
    int srcH = 0;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float centerX = 0.0f; // rotation centre, relative to (x, y)
    float centerY = 0.0f;
    float angle = 0.0f; // degrees, clockwise on the canvas (y down)
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
    bool additive = false; // added onto what is under it (a flash), not laid over it
};

// A draw target that also takes the world's general quads (non-uniform scale, flips, rotation).
class CanvasTarget : public DrawTarget
{
public:
    virtual void DrawQuad(const SpriteQuad& quad) = 0;
};

// The canvas drawn with SDL's renderer (a window's canvas texture or a software surface).
class SdlDrawTarget : public CanvasTarget
{
public:
    explicit SdlDrawTarget(SDL_Renderer* renderer = nullptr) : m_renderer(renderer) {}
    void SetRenderer(SDL_Renderer* renderer) { m_renderer = renderer; }
    SDL_Renderer* renderer() const { return m_renderer; }

    void DrawQuad(const SpriteQuad& quad) override;
    void DrawSprite(const Sprite& sprite, float x, float y, bool flipX, Color tint, float scale = 1.0f,
                    float rotationDegrees = 0.0f) override;
    void DrawSpriteStretched(const Sprite& sprite, float x, float y, float w, float h, Color tint) override;
    void FillRect(float x, float y, float w, float h, Color color) override;
    void DrawRect(float x, float y, float w, float h, Color color) override;
    void DrawLine(float x0, float y0, float x1, float y1, Color color) override;

private:
    void SetDrawColor(Color c);
    SDL_Renderer* m_renderer = nullptr;
};

// The world's view on the canvas: where a world point lands for a camera.
struct CanvasView
{
    Vec2 center;                          // the camera's position
    float pixelsPerUnit = 27.0f;          // canvas pixels per world unit
    Vec2 WorldToCanvas(Vec2 world) const; // canvas pixels, y down
    static CanvasView ForCamera(const Camera* camera);
};

// Draws the scene: every active, enabled sprite renderer and tile layer in sorting order (then creation
// order) through the main camera, the designers' collider view, then the UI.
class Renderer
{
public:
    explicit Renderer(World& world) : m_world(world) {}

    // Everything of one frame: clear colour, sprites, colliders when shown, UI.
    void DrawFrame(CanvasTarget& target);
    // The sprites only.
    void DrawSprites(CanvasTarget& target);

    // F3: outlines of every collider over the sprites.
    bool showColliders = false;
    // The designers' collider view draws through this when set (the physics layer provides the shapes).
    std::function<void(DrawTarget&, const CanvasView&)> drawColliders;
    Color clearColor = {0.05f, 0.05f, 0.08f, 1.0f};

    // Counts of the last DrawSprites: sprites seen (a tile layer's tiles near the view count one each) and
    // those drawn after culling.
    int lastSeen() const { return m_lastSeen; }
    int lastDrawn() const { return m_lastDrawn; }

private:
    struct DrawItem
    {
        std::uint64_t key; // sorting order (biased) in the high half, the component's index on its object low
        std::uint64_t order; // the object's creation order
        const SpriteRenderer* renderer;
        const TileLayer* tiles;
    };
    void DrawOne(CanvasTarget& target, const CanvasView& view, const SpriteRenderer& r);
    void DrawTiles(CanvasTarget& target, const CanvasView& view, const TileLayer& layer);
    void DrawSpriteAt(CanvasTarget& target, const CanvasView& view, const Sprite& s, Vec2 position,
                      Vec2 scale, float eulerZ, bool flipX, Color tint, Vec2 textureOffset);

    World& m_world;
    std::vector<DrawItem> m_items;
    bool m_additive = false; // the quads of DrawSpriteAt are added, for a sprite's flash
    int m_lastSeen = 0;
    int m_lastDrawn = 0;
};

// The designers' collider view of the physics colliders in the tree: box and circle outlines.
void DrawColliderOutlines(World& world, DrawTarget& target, const CanvasView& view);

} // namespace pf
