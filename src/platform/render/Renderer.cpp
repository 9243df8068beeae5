/*
 * Paints one frame onto a canvas target: background, sprites and tiles, optional collider
 * outlines, then the UI. DrawSprites gathers the world's active drawables into m_items, sorts them
 * and hands each to DrawOne or DrawTiles; both end in DrawSpriteAt, which places, culls and, for a
 * scrolled texture, splits a sprite into quads. The SDL target turns each quad into a render copy.
 * World space has y up and the canvas y down, so heights and angles change sign on the way. The
 * members m_additive and the two counters carry state between these calls within a frame.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileLayer.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Ui.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace pf
{

namespace
{

// The clamp comes first because casting a float outside 0 to 255 to a byte is undefined. Adding
// 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
Uint8 ToByte(float v)
{
    return static_cast<Uint8>(Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Channel by channel, alpha included, so white leaves the other colour unchanged.
Color Multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The fractional part of v in [0, 1).
float Wrap01(float v)
{
    float f = v - std::floor(v);
    // A tiny negative v, such as -1e-9, gives a difference that rounds up to exactly 1.0 in float;
    // it is folded to 0 to keep the range half open.
    return f >= 1.0f ? 0.0f : f;
}

} // namespace

// ---- SdlDrawTarget ----

void SdlDrawTarget::DrawQuad(const SpriteQuad& q)
{
    // Sprites have no texture in a run without a renderer, and a fully transparent quad would
    // change nothing, even when added.
    if (m_renderer == nullptr || q.texture == nullptr || q.texture->handle == nullptr || q.tint.a <= 0.0f)
    {
        return;
    }
    SDL_Texture* tex = q.texture->handle;
    // Colour and alpha modulation stay on the SDL texture, which many sprites of a sheet share, so
    // both are set for every quad; otherwise a quad would take the tint of the one before.
    SDL_SetTextureColorMod(tex, ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(q.tint.a));
    // Only the additive case touches the blend mode. It is put back to normal blending after the
    // copy, since the next quad from this texture relies on finding it so.
    if (q.additive)
    {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
    }
    SDL_Rect src = {q.srcX, q.srcY, q.srcW, q.srcH};
    SDL_FRect dst = {q.x, q.y, q.w, q.h};
    if (q.angle == 0.0f && !q.flipX && !q.flipY)
    {
        SDL_RenderCopyF(m_renderer, tex, &src, &dst);
    }
    else
    {
        // SDL takes the centre relative to the destination's corner, not to the canvas, and turns
        // clockwise for positive angles, which is how SpriteQuad stores both.
        SDL_FPoint center = {q.centerX, q.centerY};
        int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(m_renderer, tex, &src, &dst, static_cast<double>(q.angle), &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
    if (q.additive)
    {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
}

// The sprite's pivot lands on (x, y) and is also the centre of rotation. For a 32 pixel wide
// sprite with pivotX 8, flipped at scale 2, the pivot is 32 - 8 = 24 pixels from the left, so
// centerX is 48 and x = 100 puts the quad's left edge at 52. The angle is negated because the
// caller's degrees run counter-clockwise.
void SdlDrawTarget::DrawSprite(const Sprite& sprite, float x, float y, bool flipX, Color tint, float scale,
                               float rotationDegrees)
{
    SpriteQuad q;
    q.texture = sprite.texture;
    q.srcX = sprite.x;
    q.srcY = sprite.y;
    q.srcW = sprite.w;
    q.srcH = sprite.h;
    float px = flipX ? static_cast<float>(sprite.w) - sprite.pivotX : sprite.pivotX;
    q.centerX = px * scale;
    q.centerY = sprite.pivotY * scale;
    q.x = x - q.centerX;
    q.y = y - q.centerY;
    q.w = static_cast<float>(sprite.w) * scale;
    q.h = static_cast<float>(sprite.h) * scale;
    q.angle = -rotationDegrees;
    q.flipX = flipX;
    q.tint = tint;
    DrawQuad(q);
}

// Here (x, y) is the top-left corner of the destination; the sprite's pivot and pixelsPerUnit play
// no part.
void SdlDrawTarget::DrawSpriteStretched(const Sprite& sprite, float x, float y, float w, float h, Color tint)
{
    SpriteQuad q;
    q.texture = sprite.texture;
    q.srcX = sprite.x;
    q.srcY = sprite.y;
    q.srcW = sprite.w;
    q.srcH = sprite.h;
    q.x = x;
    q.y = y;
    q.w = w;
    q.h = h;
    q.tint = tint;
    DrawQuad(q);
}

// The draw colour and blend mode belong to the renderer and last until changed, so each shape sets
// them first. An opaque colour overwrites what is under it without blending. Callers check
// m_renderer for null before coming here.
void SdlDrawTarget::SetDrawColor(Color c)
{
    SDL_SetRenderDrawBlendMode(m_renderer, c.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

void SdlDrawTarget::FillRect(float x, float y, float w, float h, Color color)
{
    if (m_renderer == nullptr)
    {
        return;
    }
    SetDrawColor(color);
    SDL_FRect r = {x, y, w, h};
    SDL_RenderFillRectF(m_renderer, &r);
}

void SdlDrawTarget::DrawRect(float x, float y, float w, float h, Color color)
{
    if (m_renderer == nullptr)
    {
        return;
    }
    SetDrawColor(color);
    SDL_FRect r = {x, y, w, h};
    SDL_RenderDrawRectF(m_renderer, &r);
}

void SdlDrawTarget::DrawLine(float x0, float y0, float x1, float y1, Color color)
{
    if (m_renderer == nullptr)
    {
        return;
    }
    SetDrawColor(color);
    SDL_RenderDrawLineF(m_renderer, x0, y0, x1, y1);
}

// ---- CanvasView ----

Vec2 CanvasView::WorldToCanvas(Vec2 world) const
{
    // The centre maps to the middle of the canvas. At 27 pixels per unit, a point 2 units right of
    // it and 1 above lands 54 pixels right of the middle and 27 pixels above it, that is, at a
    // smaller canvas y.
    return {(world.x - center.x) * pixelsPerUnit + static_cast<float>(kCanvasWidth) * 0.5f,
            static_cast<float>(kCanvasHeight) * 0.5f - (world.y - center.y) * pixelsPerUnit};
}

// orthographicSize is half the visible height in world units: with 5, ten units fill the canvas
// height. A null camera, or a size of zero or less, keeps the default scale, which also avoids
// dividing by zero.
CanvasView CanvasView::ForCamera(const Camera* camera)
{
    CanvasView v;
    if (camera == nullptr)
    {
        return v;
    }
    v.center = camera->position() + camera->drawOffset;
    if (camera->orthographicSize > 0.0f)
    {
        v.pixelsPerUnit = static_cast<float>(kCanvasHeight) / (2.0f * camera->orthographicSize);
    }
    return v;
}

// ---- Renderer ----

void Renderer::DrawFrame(CanvasTarget& target)
{
    // Each step paints over the last, so this order puts the UI on top and the collider outlines
    // between it and the sprites.
    target.FillRect(0.0f, 0.0f, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight),
                    clearColor);
    DrawSprites(target);
    // Both are needed: calling an empty std::function throws.
    if (showColliders && drawColliders)
    {
        drawColliders(target, CanvasView::ForCamera(m_world.mainCamera()));
    }
    m_world.ui().Draw(target);
}

void Renderer::DrawSprites(CanvasTarget& target)
{
    // Reset before the camera check, so a frame without a camera reports zero for both counts.
    m_lastSeen = 0;
    m_lastDrawn = 0;
    Camera* camera = m_world.mainCamera();
    if (camera == nullptr)
    {
        return;
    }
    CanvasView view = CanvasView::ForCamera(camera);

    // The world's active drawables, in sorting order, then in the order their objects were created, then
    // in their objects' component order.
    m_items.clear();
    for (const Drawable* d : m_world.drawList().items())
    {
        if (!d->isActiveAndEnabled())
        {
            continue;
        }
        const GameObject* o = d->gameObject();
        // The component's index on its object, found by comparing addresses. It decides the order
        // between two drawables of the same object.
        std::uint32_t slot = 0;
        for (const auto& c : o->components())
        {
            if (c.get() == d)
            {
                break;
            }
            slot += 1;
        }
        // Flipping the sign bit keeps negative sorting orders below positive ones as unsigned keys.
        if (const auto* r = dynamic_cast<const SpriteRenderer*>(d))
        {
            // DrawOne dereferences the sprite without a check, so a renderer without one must not
            // reach the list.
            if (r->sprite == nullptr)
            {
                continue;
            }
            // With the flip, -1 becomes 0x7fffffff, 0 becomes 0x80000000 and 1 becomes 0x80000001,
            // so plain unsigned comparison orders them rightly. The result fills the key's high
            // half and the slot its low half.
            std::uint64_t sorting = static_cast<std::uint32_t>(r->sortingOrder) ^ 0x80000000u;
            m_items.push_back({(sorting << 32) | slot, o->order(), r, nullptr});
        }
        else if (const auto* t = dynamic_cast<const TileLayer*>(d))
        {
            if (t->grid() == nullptr)
            {
                continue;
            }
            std::uint64_t sorting = static_cast<std::uint32_t>(t->sortingOrder) ^ 0x80000000u;
            m_items.push_back({(sorting << 32) | slot, o->order(), nullptr, t});
        }
    }
    // The key cannot simply be compared whole, because the creation order ranks between its two
    // halves. Once sorting and creation order are equal, comparing the keys compares the slots.
    // std::sort is not stable, so the slot is needed to keep one object's drawables in a fixed
    // order.
    std::sort(m_items.begin(), m_items.end(),
              [](const DrawItem& a, const DrawItem& b)
              {
                  if ((a.key >> 32) != (b.key >> 32))
                  {
                      return (a.key >> 32) < (b.key >> 32);
                  }
                  return a.order != b.order ? a.order < b.order : a.key < b.key;
              });
    for (const DrawItem& item : m_items)
    {
        if (item.renderer != nullptr)
        {
            m_lastSeen += 1;
            DrawOne(target, view, *item.renderer);
        }
        else
        {
            // Tiles are counted as seen inside DrawTiles, one by one, so the layer itself adds
            // nothing here.
            DrawTiles(target, view, *item.tiles);
        }
    }
}

void Renderer::DrawOne(CanvasTarget& target, const CanvasView& view, const SpriteRenderer& r)
{
    const Transform& t = r.transform();
    DrawSpriteAt(target, view, *r.sprite, t.position(), t.lossyScale(), t.eulerZ(), r.flipX,
                 Multiply(r.color, r.material.color), r.material.textureOffset);
    // flashUntil is the first frame without the flash: with 103, frames 100, 101 and 102 still
    // flash.
    if (m_world.time().frameCount >= r.flashUntil)
    {
        return;
    }
    // The flash: the sprite once more, added on itself, which takes its colours most of the way to white.
    m_additive = true;
    m_lastDrawn -= 1; // one sprite, however many passes
    DrawSpriteAt(target, view, *r.sprite, t.position(), t.lossyScale(), t.eulerZ(), r.flipX, Color::White(),
                 r.material.textureOffset);
    // The flag is a member that DrawSpriteAt copies into each quad; left on, it would make every
    // later sprite and tile of the frame additive.
    m_additive = false;
}

// The cells near the view only: the view's corners in the layer's own units give the rows and columns
// (widened by how far a tile's sprite reaches out of its cell); each tile is then culled and drawn as a
// sprite at its pivot would be.
void Renderer::DrawTiles(CanvasTarget& target, const CanvasView& view, const TileLayer& layer)
{
    const TileGrid& g = *layer.grid();
    if (g.width <= 0 || g.height <= 0)
    {
        return;
    }
    const Transform& t = layer.transform();
    Vec2 scale = t.lossyScale();
    float eulerZ = t.eulerZ();
    // The whole grid is the starting range, and stays so when the layer is turned, mirrored or has
    // no usable cell size; DrawSpriteAt then does all the culling.
    int col0 = 0, col1 = g.width - 1, row0 = 0, row1 = g.height - 1;
    Vec2 cell = g.cellSize();
    // Only for an unrotated layer with positive scale do the view's lower left and upper right
    // corners remain the smallest and largest corners in the layer's units. The cell sizes are
    // divisors below.
    if (eulerZ == 0.0f && scale.x > 0.0f && scale.y > 0.0f && cell.x > 0.0f && cell.y > 0.0f)
    {
        float hw = 0.5f * static_cast<float>(kCanvasWidth) / view.pixelsPerUnit;
        float hh = 0.5f * static_cast<float>(kCanvasHeight) / view.pixelsPerUnit;
        Vec2 lo = t.InverseTransformPoint({view.center.x - hw, view.center.y - hh});
        Vec2 hi = t.InverseTransformPoint({view.center.x + hw, view.center.y + hh});
        col0 = std::max(col0, static_cast<int>(std::floor(lo.x / cell.x)) - g.reach);
        col1 = std::min(col1, static_cast<int>(std::floor(hi.x / cell.x)) + g.reach);
        // Rows count downward while y grows upward, so the view's top edge gives the first row.
        // With cells 1 high, a reach of 1 and a view from y = -12.5 to -2.5, row0 is 2 - 1 - 1 = 0
        // and row1 is 13 + 1 = 14. Clamping to the grid keeps At within range; a layer out of view
        // leaves an empty range.
        row0 = std::max(row0, static_cast<int>(std::floor(-hi.y / cell.y)) - 1 - g.reach);
        row1 = std::min(row1, static_cast<int>(std::ceil(-lo.y / cell.y)) + g.reach);
    }
    for (int row = row0; row <= row1; ++row)
    {
        for (int col = col0; col <= col1; ++col)
        {
            const TileCell& c = g.At(col, row);
            if (c.sprite == nullptr)
            {
                continue;
            }
            m_lastSeen += 1;
            DrawSpriteAt(target, view, *c.sprite, t.TransformPoint(g.PivotOf(col, row)), scale, eulerZ,
                         c.flipX, Color::White(), {});
        }
    }
}

void Renderer::DrawSpriteAt(CanvasTarget& target, const CanvasView& view, const Sprite& s, Vec2 position,
                            Vec2 scale, float eulerZ, bool spriteFlipX, Color tint, Vec2 textureOffset)
{
    // pixelsPerUnit is a divisor just below, and the width and height are divisors of the scroll
    // offset's remainder.
    if (s.w <= 0 || s.h <= 0 || s.pixelsPerUnit <= 0.0f)
    {
        return;
    }
    float k = view.pixelsPerUnit / s.pixelsPerUnit; // canvas pixels per sheet pixel
    float sx = scale.x * k;
    float sy = scale.y * k;
    if (sx == 0.0f || sy == 0.0f)
    {
        return;
    }
    // Two mirrorings cancel: a flipped sprite under a negative x scale is drawn unflipped. The
    // sign goes into the flags and the sizes use the absolute scale.
    bool flipX = spriteFlipX != (sx < 0.0f);
    bool flipY = sy < 0.0f;
    float ax = std::fabs(sx);
    float ay = std::fabs(sy);
    float sw = static_cast<float>(s.w);
    float sh = static_cast<float>(s.h);
    // Mirroring turns the sprite about its pivot, so the pivot is measured from the mirrored side.
    float px = flipX ? sw - s.pivotX : s.pivotX;
    float py = flipY ? sh - s.pivotY : s.pivotY;
    Vec2 p = view.WorldToCanvas(position);
    float angle = -eulerZ;
    float x0 = p.x - px * ax;
    float y0 = p.y - py * ay;
    float w = sw * ax;
    float h = sh * ay;

    const float cw = static_cast<float>(kCanvasWidth);
    const float ch = static_cast<float>(kCanvasHeight);
    if (angle == 0.0f)
    {
        if (x0 >= cw || y0 >= ch || x0 + w <= 0.0f || y0 + h <= 0.0f)
        {
            return;
        }
        // Whole canvas pixels keep unrotated pixel art crisp.
        x0 = std::floor(x0 + 0.5f);
        // Adding 0.5 and taking the floor rounds halves the same way on both sides of zero: 2.5 to
        // 3 and -2.5 to -2.
        y0 = std::floor(y0 + 0.5f);
    }
    else
    {
        // The distance from the pivot to the farthest corner is the radius of a circle that holds
        // the sprite at any angle. A 32 by 32 sprite at scale 1 with a central pivot gives about
        // 22.6 pixels. The test may keep a sprite just out of view but drops none that shows.
        float dx = std::max(px, sw - px) * ax;
        float dy = std::max(py, sh - py) * ay;
        float radius = std::sqrt(dx * dx + dy * dy);
        if (p.x - radius >= cw || p.y - radius >= ch || p.x + radius <= 0.0f || p.y + radius <= 0.0f)
        {
            return;
        }
    }
    // Counted once the sprite has passed culling, so a scrolled sprite split into four quads still
    // adds one.
    m_lastDrawn += 1;

    SpriteQuad q;
    q.texture = s.texture;
    q.angle = angle;
    q.flipX = flipX;
    q.flipY = flipY;
    q.tint = tint;
    q.additive = m_additive;

    // A scrolling texture: the offset (in sprite widths and heights) wraps within the sprite's rectangle.
    int ox = static_cast<int>(Wrap01(textureOffset.x) * sw + 0.5f) % s.w;
    // The offset's y points up and the sheet's rows run down, hence the minus: 0.25 on a 32 pixel
    // high sprite wraps to 0.75 and starts at row 24. The remainder catches rounding up to the
    // full size, as 0.99 of 32 pixels gives 32, which must become 0.
    int oy = static_cast<int>(Wrap01(-textureOffset.y) * sh + 0.5f) % s.h;
    if (ox == 0 && oy == 0)
    {
        q.srcX = s.x;
        q.srcY = s.y;
        q.srcW = s.w;
        q.srcH = s.h;
        q.x = x0;
        q.y = y0;
        q.w = w;
        q.h = h;
        q.centerX = px * ax;
        q.centerY = py * ay;
        target.DrawQuad(q);
        return;
    }
    // Up to four pieces: columns [ox, w) then [0, ox), rows [oy, h) then [0, oy), laid out left to right
    // and top to bottom in the sprite's own (unmirrored) pixels.
    const int colSrc[2] = {ox, 0};
    const int colLen[2] = {s.w - ox, ox};
    const int rowSrc[2] = {oy, 0};
    const int rowLen[2] = {s.h - oy, oy};
    int localY = 0;
    for (int row = 0; row < 2; ++row)
    {
        // With an offset of 0 along one axis the second piece there is empty, so a purely
        // horizontal scroll draws two quads.
        if (rowLen[row] <= 0)
        {
            continue;
        }
        int localX = 0;
        for (int col = 0; col < 2; ++col)
        {
            if (colLen[col] <= 0)
            {
                continue;
            }
            // Mirroring also swaps the places of the pieces. For a width of 32 and ox = 8, the
            // pieces are 24 and 8 pixels wide; unflipped they start at 0 and 24, flipped at 32 - 0
            // - 24 = 8 and 32 - 24 - 8 = 0.
            float lx = static_cast<float>(flipX ? s.w - localX - colLen[col] : localX);
            float ly = static_cast<float>(flipY ? s.h - localY - rowLen[row] : localY);
            q.srcX = s.x + colSrc[col];
            q.srcY = s.y + rowSrc[row];
            q.srcW = colLen[col];
            q.srcH = rowLen[row];
            q.x = x0 + lx * ax;
            q.y = y0 + ly * ay;
            q.w = static_cast<float>(colLen[col]) * ax;
            q.h = static_cast<float>(rowLen[row]) * ay;
            // All pieces must turn about the one pivot, so it is restated from each piece's own
            // corner and may lie outside it: a pivot at 16 seen from a piece starting at 24 is -8.
            q.centerX = px * ax - lx * ax;
            q.centerY = py * ay - ly * ay;
            target.DrawQuad(q);
            localX += colLen[col];
        }
        localY += rowLen[row];
    }
}

} // namespace pf
