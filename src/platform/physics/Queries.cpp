// The physics world's queries: rays and box casts against the colliders of some layers.
#include "platform/physics/PhysicsState.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pf
{

namespace
{

// Queries asked to reach "forever" stop here: far beyond any stage, and finite for Box2D.
constexpr float kMaxQueryDistance = 10000.0f;

} // namespace

namespace
{

// Calls f(collider, shape, transform) for every collider of a tree (the statics' or the triggers') whose
// box overlaps aabb.
template <class F> struct CandidateVisitor
{
    const b2DynamicTree* tree = nullptr;
    const std::vector<ShapeRecord>* records = nullptr;
    std::uint32_t mask = 0;
    b2AABB aabb;
    bool statics = false;
    F* f = nullptr;

    bool QueryCallback(std::int32_t proxyId)
    {
        // The tree's user data carries the record's slot number itself in a pointer-sized value,
        // so it is read back as an integer and must not be dereferenced.
        auto slot = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(tree->GetUserData(proxyId)));
        const ShapeRecord& r = (*records)[slot];
        // The tree keeps widened boxes, so the tight box is tested again here. A record whose
        // layer lies outside 0..31 gets an empty bit and matches no mask, kAllLayers included.
        if ((LayerBit(r.layer) & mask) == 0 || !b2TestOverlap(r.aabb, aabb))
        {
            // True asks the tree to go on; false would end the whole query at the first rejected
            // shape.
            return true;
        }
        (*f)(r.collider, r.shape(), statics ? r.ownBody->GetTransform() : r.xf);
        return true;
    }
};

// Equal distances fall back to the collider id, so the answer does not depend on the order in
// which shapes are visited. A ray starting inside colliders 7 and 3 gets distance 0 from both, and
// 3 wins.
bool Nearer(const RaycastHit& a, const RaycastHit& b)
{
    if (a.distance != b.distance)
    {
        return a.distance < b.distance;
    }
    return a.collider->id() < b.collider->id();
}

} // namespace

// Only boxes and layers are compared here, so f must make the exact test itself. Shapes do not
// arrive by distance, which is why callers compare or sort their hits.
template <class F>
static void VisitCandidates(PhysicsWorld::State& s, bool triggers, std::uint32_t mask, const b2AABB& aabb,
                            F& f)
{
    CandidateVisitor<F> v;
    v.records = &s.records;
    v.mask = mask;
    v.aabb = aabb;
    v.f = &f;
    if ((mask & s.staticLayers) != 0)
    {
        v.statics = true;
        v.tree = &s.statics;
        s.statics.Query(&v, aabb);
    }
    // The solids on bodies: a short list, where Box2D's tree would also walk every static.
    if ((mask & s.movingLayers) != 0)
    {
        for (std::int32_t slot : s.moving)
        {
            const ShapeRecord& r = s.records[static_cast<std::size_t>(slot)];
            if ((LayerBit(r.layer) & mask) != 0 && b2TestOverlap(r.fixture->GetAABB(0), aabb))
            {
                f(r.collider, r.fixture->GetShape(), r.fixture->GetBody()->GetTransform());
            }
        }
    }
    if (triggers && (mask & s.triggerLayers) != 0)
    {
        // Has to come before the query: until then a moved trigger is still filed under its old
        // box and could be missed at its new place.
        s.SyncTriggerTree();
        v.statics = false;
        v.tree = &s.triggers;
        s.triggers.Query(&v, aabb);
    }
}

namespace
{

// Tests one shape against the ray; reports hits at distance 0 for rays starting inside.
struct RayTester
{
    b2RayCastInput input;
    Vec2 origin;
    Vec2 direction;
    float distance = 0.0f;

    bool Test(Collider* c, const b2Shape* shape, const b2Transform& xf, RaycastHit& hit) const
    {
        // Comes first because Box2D's ray cast finds no hit on a shape that contains the start. It
        // also lets a ray of zero length serve as a point test.
        if (shape->TestPoint(xf, input.p1))
        {
            hit = {c, origin, 0.0f, -direction};
            return true;
        }
        if (distance <= 0.0f)
        {
            return false;
        }
        b2RayCastOutput out;
        if (!shape->RayCast(&out, input, xf, 0))
        {
            return false;
        }
        // The input segment is distance long with maxFraction 1, so the fraction scales straight
        // to world units: 0.25 of an 8 unit ray is 2.
        float d = out.fraction * distance;
        hit = {c, origin + direction * d, d, FromB2(out.normal)};
        return true;
    }
};

RayTester MakeRay(Vec2 origin, Vec2 direction, float distance, b2AABB& aabb)
{
    RayTester ray;
    ray.origin = origin;
    ray.direction = direction.Normalized();
    // Clamped before the end point is computed: an infinite reach times a zero direction component
    // would give NaN. A negative distance becomes 0.
    ray.distance = ray.direction == Vec2{} ? 0.0f : Clamp(distance, 0.0f, kMaxQueryDistance);
    Vec2 end = origin + ray.direction * ray.distance;
    ray.input.p1 = ToB2(origin);
    ray.input.p2 = ToB2(end);
    ray.input.maxFraction = 1.0f;
    aabb.lowerBound = b2Min(ray.input.p1, ray.input.p2);
    aabb.upperBound = b2Max(ray.input.p1, ray.input.p2);
    return ray;
}

} // namespace

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask)
{
    FlushPending();
    b2AABB aabb;
    RayTester ray = MakeRay(origin, direction, distance, aabb);
    RaycastHit best;
    auto visit = [&](Collider* c, const b2Shape* shape, const b2Transform& xf)
    {
        RaycastHit hit;
        if (ray.Test(c, shape, xf, hit) && (best.collider == nullptr || Nearer(hit, best)))
        {
            best = hit;
        }
    };
    VisitCandidates(*m_state, m_queriesHitTriggers, layerMask, aabb, visit);
    return best;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                             std::vector<RaycastHit>& out)
{
    out.clear();
    FlushPending();
    b2AABB aabb;
    RayTester ray = MakeRay(origin, direction, distance, aabb);
    auto visit = [&](Collider* c, const b2Shape* shape, const b2Transform& xf)
    {
        RaycastHit hit;
        if (ray.Test(c, shape, xf, hit))
        {
            out.push_back(hit);
        }
    };
    VisitCandidates(*m_state, m_queriesHitTriggers, layerMask, aabb, visit);
    std::sort(out.begin(), out.end(), Nearer);
    return static_cast<int>(out.size());
}

RaycastHit PhysicsWorld::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                                 std::uint32_t layerMask)
{
    FlushPending();
    b2PolygonShape box;
    // The floor keeps a flat or zero size a valid polygon, and the sign of size is ignored: a
    // width of -2 gives a half width of 1.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    // Drops the skin Box2D puts around polygons, which would make the swept box reach slightly
    // past its given size.
    box.m_radius = 0.0f;
    b2Transform start(ToB2(center), b2Rot(angle * kDegToRad));
    Vec2 dir = direction.Normalized();
    float reach = dir == Vec2{} ? 0.0f : Clamp(distance, 0.0f, kMaxQueryDistance);
    b2Vec2 translation = ToB2(dir * reach);

    b2AABB aabb;
    box.ComputeAABB(&aabb, start, 0);
    b2AABB endBox = aabb;
    endBox.lowerBound += translation;
    endBox.upperBound += translation;
    // Covers the whole sweep: a box 1 wide at x 0 moving 4 right spans -0.5 to 4.5. A diagonal
    // sweep takes in corners the box never crosses, which the exact cast rejects.
    aabb.Combine(endBox);

    RaycastHit best;
    auto visit = [&](Collider* c, const b2Shape* shape, const b2Transform& xf)
    {
        RaycastHit hit;
        if (b2TestOverlap(&box, 0, shape, 0, start, xf))
        {
            hit = {c, center, 0.0f, -dir};
        }
        else
        {
            if (reach <= 0.0f)
            {
                return;
            }
            b2ShapeCastInput input;
            input.proxyA.Set(shape, 0);
            input.proxyB.Set(&box, 0);
            input.transformA = xf;
            input.transformB = start;
            input.translationB = translation;
            b2ShapeCastOutput output;
            if (!b2ShapeCast(&output, &input) || output.lambda > 1.0f)
            {
                return;
            }
            Vec2 normal = FromB2(output.normal);
            // The reported normal must face against the sweep, so one pointing along it is turned:
            // moving right, (1, 0) becomes (-1, 0).
            if (Dot(normal, dir) > 0.0f)
            {
                normal = -normal;
            }
            hit = {c, FromB2(output.point), output.lambda * reach, normal};
        }
        if (best.collider == nullptr || Nearer(hit, best))
        {
            best = hit;
        }
    };
    VisitCandidates(*m_state, m_queriesHitTriggers, layerMask, aabb, visit);
    return best;
}

} // namespace pf
