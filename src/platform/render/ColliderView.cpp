// The designers' collider view (F3): outlines of every collider in the physics world.
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace pf
{

// ForEachCollider builds waiting colliders first, so those enabled since the last step are drawn
// too. Shapes arrive in world space, and each point is converted to the canvas before its line is
// drawn.
void DrawColliderOutlines(World& world, DrawTarget& target, const CanvasView& view)
{
    const Color solid = {0.3f, 1.0f, 0.3f, 1.0f};
    const Color trigger = {1.0f, 0.85f, 0.2f, 1.0f};
    const Color oneWay = {0.3f, 0.8f, 1.0f, 1.0f};
    world.physics().ForEachCollider(
        [&](const Collider&, const ColliderShape& shape)
        {
            // The trigger colour wins when a shape is both a trigger and one-way.
            Color c = shape.isTrigger ? trigger : (shape.oneWay ? oneWay : solid);
            if (shape.kind == ColliderKind::Circle)
            {
                constexpr int kSegments = 20;
                Vec2 prev = view.WorldToCanvas(shape.center + Vec2(shape.radius, 0.0f));
                for (int i = 1; i <= kSegments; ++i)
                {
                    // Steps of 18 degrees; the last, i = 20, reaches 360 and closes the ring at
                    // its starting point.
                    float a = 360.0f * static_cast<float>(i) / kSegments;
                    Vec2 p = view.WorldToCanvas(shape.center + FromAngle(a) * shape.radius);
                    target.DrawLine(prev.x, prev.y, p.x, p.y, c);
                    prev = p;
                }
                return;
            }
            Vec2 h = shape.size * 0.5f;
            // Listed in order around the box, so that neighbouring entries form edges and not
            // diagonals.
            const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            Vec2 corners[4];
            for (int i = 0; i < 4; ++i)
            {
                corners[i] = view.WorldToCanvas(shape.center + Rotate(local[i], shape.angle));
            }
            for (int i = 0; i < 4; ++i)
            {
                const Vec2& a = corners[i];
                // The remainder joins corner 3 back to corner 0.
                const Vec2& b = corners[(i + 1) % 4];
                target.DrawLine(a.x, a.y, b.x, b.y, c);
            }
        });
}

} // namespace pf
