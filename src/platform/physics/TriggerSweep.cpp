// The trigger sweep: which triggers overlap which colliders after each step, and the enter calls.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pf
{

namespace
{

// An entry's place in the sweep: its low edge then its id, as one number (a zero edge of either sign
// counts as +0, and the float's bits are turned so that they order as the floats do).
std::uint64_t SweepKey(const SweepEntry& e)
{
    const float lo = e.lo == 0.0f ? 0.0f : e.lo;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &lo, sizeof bits); // the browser's library has no std::bit_cast
    bits ^= (bits & 0x80000000u) != 0 ? 0xffffffffu : 0x80000000u;
    return (static_cast<std::uint64_t>(bits) << 32) | e.id;
}

// Sorts by key in passes over the key's bytes, lowest first, skipping the bytes every key shares: time
// in proportion to the count whatever the disorder. spare is the second buffer.
void RadixSort(std::vector<SweepOrder>& items, std::vector<SweepOrder>& spare)
{
    constexpr int kBytes = 8;
    std::array<std::array<std::uint32_t, 256>, kBytes> counts{};
    for (const SweepOrder& o : items)
    {
        for (int b = 0; b < kBytes; ++b)
        {
            counts[static_cast<std::size_t>(b)][(o.key >> (8 * b)) & 0xffu] += 1;
        }
    }
    const std::size_t n = items.size();
    spare.resize(n);
    for (int b = 0; b < kBytes; ++b)
    {
        std::array<std::uint32_t, 256>& c = counts[static_cast<std::size_t>(b)];
        const std::uint64_t first = (items.empty() ? 0 : items[0].key >> (8 * b)) & 0xffu;
        if (c[first] == n)
        {
            continue; // every key has this byte
        }
        std::uint32_t at = 0;
        for (std::uint32_t& slot : c)
        {
            std::uint32_t k = slot;
            slot = at;
            at += k;
        }
        for (const SweepOrder& o : items)
        {
            spare[c[(o.key >> (8 * b)) & 0xffu]++] = o;
        }
        std::swap(items, spare);
    }
}

// The sweep group of a layer: the layer itself, or the last group for a collider on no layer.
int SweepGroup(int layer)
{
    return layer < 0 || layer >= 32 ? 32 : layer;
}

// An unturned box: four corners on axis-parallel edges, in a frame without rotation.
bool UprightBox(const b2PolygonShape& p, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi)
{
    if (p.m_count != 4 || xf.q.s != 0.0f || xf.q.c != 1.0f)
    {
        return false;
    }
    const b2Vec2* v = p.m_vertices;
    if (v[0].y != v[1].y || v[1].x != v[2].x || v[2].y != v[3].y || v[3].x != v[0].x)
    {
        return false;
    }
    lo = b2Vec2(std::min(v[0].x, v[1].x), std::min(v[0].y, v[2].y)) + xf.p;
    hi = b2Vec2(std::max(v[0].x, v[1].x), std::max(v[0].y, v[2].y)) + xf.p;
    return true;
}

// Two unturned boxes (most triggers and ground pieces) in closed form: the gap between the rectangles
// against their rounding radii, with the same tolerance b2TestOverlap allows. False when either is not
// such a box, and the general test must answer.
bool UprightBoxesOverlap(const b2PolygonShape& a, const b2Transform& xa, const b2PolygonShape& b,
                         const b2Transform& xb, bool& overlap)
{
    b2Vec2 alo, ahi, blo, bhi;
    if (!UprightBox(a, xa, alo, ahi) || !UprightBox(b, xb, blo, bhi))
    {
        return false;
    }
    float dx = std::max(0.0f, std::max(alo.x - bhi.x, blo.x - ahi.x));
    float dy = std::max(0.0f, std::max(alo.y - bhi.y, blo.y - ahi.y));
    float gap = std::sqrt(dx * dx + dy * dy);
    overlap = gap - (a.m_radius + b.m_radius) < 10.0f * b2_epsilon;
    return true;
}

// Exact overlap of two shapes, at least one of them a trigger.
bool ShapesOverlap(const ShapeRecord& a, const ShapeRecord& b)
{
    const b2Shape* sa = a.proxy >= 0 ? a.shape() : a.fixture->GetShape();
    const b2Shape* sb = b.proxy >= 0 ? b.shape() : b.fixture->GetShape();
    const b2Transform& xa = a.proxy >= 0 ? a.xf : a.fixture->GetBody()->GetTransform();
    const b2Transform& xb = b.proxy >= 0 ? b.xf : b.fixture->GetBody()->GetTransform();
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon)
    {
        bool overlap = false;
        if (UprightBoxesOverlap(*static_cast<const b2PolygonShape*>(sa), xa,
                                *static_cast<const b2PolygonShape*>(sb), xb, overlap))
        {
            return overlap;
        }
    }
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle)
    {
        const auto* ca = static_cast<const b2CircleShape*>(sa);
        const auto* cb = static_cast<const b2CircleShape*>(sb);
        b2Vec2 d = b2Mul(xb, cb->m_p) - b2Mul(xa, ca->m_p);
        float r = ca->m_radius + cb->m_radius;
        return b2Dot(d, d) < r * r;
    }
    return b2TestOverlap(sa, 0, sb, 0, xa, xb);
}

std::uint64_t PairKey(const Collider* a, const Collider* b)
{
    return (static_cast<std::uint64_t>(a->id()) << 32) | b->id();
}

// Whether the last step's overlaps (sorted by key) hold the pair, tested with its shapes in the same order
// (the general test may differ in its last bits when they swap).
bool OverlappedBefore(const std::vector<TriggerPair>& previous, std::uint64_t key, bool bFirst)
{
    auto at = std::lower_bound(previous.begin(), previous.end(), key,
                               [](const TriggerPair& p, std::uint64_t k) { return p.key < k; });
    return at != previous.end() && at->key == key && at->bFirst == bFirst;
}

} // namespace

// Overlaps of every trigger with the colliders whose layers meet a trigger's: sweep and prune along the
// axis on which the colliders spread the most (stages scroll sideways or upward), then exact shape
// tests. The sweep list lives from step to step: colliders move little between steps, so an insertion
// sort puts it back in order in about one pass. Solids on layers that no trigger meets are left out.
void PhysicsWorld::FindTriggerContacts()
{
    State& s = *m_state;
    s.current.clear();
    if (s.staleTriggers.size() > 2 * s.records.size() + 64)
    {
        s.SyncTriggerTree(); // no query has looked at triggers for a long while
    }
    if (s.triggerLayers == 0)
    {
        for (SweepEntry& e : s.sweep)
        {
            ShapeRecord& r = s.records[static_cast<std::size_t>(e.slot)];
            if (r.id == e.id)
            {
                r.inSweep = false;
            }
        }
        s.sweep.clear();
        s.sweepStale = true;
        s.previous.clear();
        s.entered.clear();
        return;
    }
    std::uint32_t meetTriggers = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((s.triggerLayers & (1u << layer)) != 0)
        {
            meetTriggers |= m_layerMasks[layer];
        }
    }
    ListSweep(meetTriggers);
    if (s.sweep.empty())
    {
        s.previous.clear();
        s.entered.clear();
        return;
    }
    SortSweep(MeasureSweep());
    GroupSweep();
    FindEntered(WalkSweep());
}

// Brings the sweep's list up to date after colliders came or went: drops what left (or no longer meets a
// trigger), then adds what came.
void PhysicsWorld::ListSweep(std::uint32_t meetTriggers)
{
    State& s = *m_state;
    if (!s.sweepStale && meetTriggers == s.sweepMeets)
    {
        return;
    }
    auto wanted = [&](const ShapeRecord& r)
    { return r.proxy >= 0 || r.layer < 0 || r.layer >= 32 || (meetTriggers & (1u << r.layer)) != 0; };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.sweep.size(); ++i)
    {
        SweepEntry e = s.sweep[i];
        ShapeRecord& r = s.records[static_cast<std::size_t>(e.slot)];
        if (r.id != e.id || !r.inSweep)
        {
            continue;
        }
        if (!wanted(r))
        {
            r.inSweep = false;
            continue;
        }
        s.sweep[kept++] = e;
    }
    s.sweep.resize(kept);
    for (Collider* c : m_colliders)
    {
        ShapeRecord& r = s.records[static_cast<std::size_t>(c->m_slot)];
        if (!r.inSweep && wanted(r))
        {
            r.inSweep = true;
            SweepEntry e;
            e.slot = c->m_slot;
            e.id = c->id();
            s.sweep.push_back(e);
        }
    }
    s.sweepStale = false;
    s.sweepMeets = meetTriggers;
}

// Reads every entry's box, layer and whether it stood still since the last step; returns the axis on which
// the boxes spread the most, with each entry's low edge on it.
int PhysicsWorld::MeasureSweep()
{
    State& s = *m_state;
    float sum[2] = {0.0f, 0.0f};
    float sumSq[2] = {0.0f, 0.0f};
    for (SweepEntry& e : s.sweep)
    {
        const ShapeRecord& r = s.records[static_cast<std::size_t>(e.slot)];
        // A static's fixture has the box worked out for the static tree: the same shape at the same
        // transform (it moves only by SetTransform, which synchronizes it at once).
        e.box = r.proxy >= 0 || r.staticProxy >= 0 ? r.aabb : r.fixture->GetAABB(0);
        e.layer = r.layer;
        e.trigger = r.proxy >= 0;
        if (r.movingIndex >= 0)
        {
            const b2Transform& x = r.fixture->GetBody()->GetTransform();
            e.still = e.listed && SameBits(x, e.at);
            e.at = x;
        }
        else
        {
            e.still = e.listed && r.poses == e.poses;
            e.poses = r.poses;
        }
        e.listed = true;
        for (int axis = 0; axis < 2; ++axis)
        {
            float center = 0.5f * ((&e.box.lowerBound.x)[axis] + (&e.box.upperBound.x)[axis]);
            sum[axis] += center;
            sumSq[axis] += center * center;
        }
    }
    auto n = static_cast<float>(s.sweep.size());
    float spreadX = sumSq[0] - sum[0] * sum[0] / n;
    float spreadY = sumSq[1] - sum[1] * sum[1] / n;
    int axis = spreadX >= spreadY ? 0 : 1;
    for (SweepEntry& e : s.sweep)
    {
        e.lo = axis == 0 ? e.box.lowerBound.x : e.box.lowerBound.y;
    }
    return axis;
}

// Puts the sweep in order along the axis.
void PhysicsWorld::SortSweep(int axis)
{
    State& s = *m_state;
    // The order is (lo, id), compared as one number per entry. Insertion sort while the list is nearly in
    // order; a crowd of fast shots (or many new entries at the end) would make it quadratic, so past a
    // budget of moves the keys are sorted outright. Keys are unique (ids are): both give the same order.
    const std::size_t count = s.sweep.size();
    s.order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        s.order[i] = {SweepKey(s.sweep[i]), static_cast<std::uint32_t>(i)};
    }
    bool sorted = axis == s.sweepAxis;
    bool moved = !sorted;
    s.sweepAxis = axis;
    const std::size_t moveBudget = 4 * count + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; sorted && i < count; ++i)
    {
        if (s.order[i - 1].key < s.order[i].key)
        {
            continue;
        }
        SweepOrder o = s.order[i];
        std::size_t k = i;
        for (; k > 0 && o.key < s.order[k - 1].key; --k)
        {
            s.order[k] = s.order[k - 1];
        }
        s.order[k] = o;
        moves += i - k;
        moved = true;
        sorted = moves <= moveBudget;
    }
    if (!sorted)
    {
        RadixSort(s.order, s.spareOrder);
    }
    if (moved)
    {
        s.spareSweep.resize(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            s.spareSweep[i] = s.sweep[s.order[i].entry];
        }
        std::swap(s.sweep, s.spareSweep);
    }
}

// Groups the sweep by layer (a counting sort, so each group keeps sweep order), and notes the groups each
// group meets.
void PhysicsWorld::GroupSweep()
{
    State& s = *m_state;
    const std::size_t count = s.sweep.size();
    s.layerStart.fill(0);
    s.triggerStart.fill(0);
    for (const SweepEntry& e : s.sweep)
    {
        s.layerStart[static_cast<std::size_t>(SweepGroup(e.layer)) + 1] += 1;
        s.triggerStart[static_cast<std::size_t>(SweepGroup(e.layer)) + 1] += e.trigger ? 1 : 0;
    }
    for (std::size_t g = 1; g <= kSweepGroups; ++g)
    {
        s.layerStart[g] += s.layerStart[g - 1];
        s.triggerStart[g] += s.triggerStart[g - 1];
    }
    s.byLayer.resize(count);
    s.triggersByLayer.resize(s.triggerStart[kSweepGroups]);
    std::array<std::uint32_t, kSweepGroups> place{};
    std::array<std::uint32_t, kSweepGroups> placeTrigger{};
    for (std::size_t g = 0; g < kSweepGroups; ++g)
    {
        place[g] = s.layerStart[g];
        placeTrigger[g] = s.triggerStart[g];
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto g = static_cast<std::size_t>(SweepGroup(s.sweep[i].layer));
        s.byLayer[place[g]++] = static_cast<std::uint32_t>(i);
        if (s.sweep[i].trigger)
        {
            s.triggersByLayer[placeTrigger[g]++] = static_cast<std::uint32_t>(i);
        }
    }
    // The groups each group meets, of those that have entries: the layers its mask names, and no layer.
    std::uint64_t filled = 0;
    for (std::size_t g = 0; g < kSweepGroups; ++g)
    {
        filled |= s.layerStart[g + 1] != s.layerStart[g] ? std::uint64_t{1} << g : 0;
    }
    for (std::size_t g = 0; g < 32; ++g)
    {
        s.groupMeets[g] = (static_cast<std::uint64_t>(m_layerMasks[g]) | (std::uint64_t{1} << 32)) & filled;
    }
    s.groupMeets[32] = filled;
}

// Finds the overlapping pairs into current; returns how many of them the last step found too.
std::size_t PhysicsWorld::WalkSweep()
{
    State& s = *m_state;
    // Each entry walks, in every group it meets, the entries after it in sweep order while they start
    // within its box along the axis: a trigger all of them, a solid (which meets only triggers) the
    // triggers. Cursors keep each group's first entry after the walking one, as the walker moves on.
    std::array<std::uint32_t, kSweepGroups> cursor{};
    std::array<std::uint32_t, kSweepGroups> triggerCursor{};
    for (std::size_t g = 0; g < kSweepGroups; ++g)
    {
        cursor[g] = s.layerStart[g];
        triggerCursor[g] = s.triggerStart[g];
    }
    std::size_t kept = 0; // overlaps found that the last step found too
    const std::size_t count = s.sweep.size();
    const int axis = s.sweepAxis;
    for (std::size_t i = 0; i < count; ++i)
    {
        const SweepEntry& a = s.sweep[i];
        float hi = axis == 0 ? a.box.upperBound.x : a.box.upperBound.y;
        float lo2 = axis == 0 ? a.box.lowerBound.y : a.box.lowerBound.x;
        float hi2 = axis == 0 ? a.box.upperBound.y : a.box.upperBound.x;
        const std::vector<std::uint32_t>& members = a.trigger ? s.byLayer : s.triggersByLayer;
        const auto& starts = a.trigger ? s.layerStart : s.triggerStart;
        auto& cursors = a.trigger ? cursor : triggerCursor;
        for (std::uint64_t m = s.groupMeets[static_cast<std::size_t>(SweepGroup(a.layer))]; m != 0;
             m &= m - 1)
        {
            const auto g = static_cast<std::size_t>(std::countr_zero(m));
            std::uint32_t k = cursors[g];
            while (k < starts[g + 1] && members[k] <= i)
            {
                k += 1;
            }
            cursors[g] = k;
            for (; k < starts[g + 1] && s.sweep[members[k]].lo <= hi; ++k)
            {
                const SweepEntry& b = s.sweep[members[k]];
                float blo2 = axis == 0 ? b.box.lowerBound.y : b.box.lowerBound.x;
                float bhi2 = axis == 0 ? b.box.upperBound.y : b.box.upperBound.x;
                if (blo2 > hi2 || bhi2 < lo2)
                {
                    continue;
                }
                const ShapeRecord& ra = s.records[static_cast<std::size_t>(a.slot)];
                const ShapeRecord& rb = s.records[static_cast<std::size_t>(b.slot)];
                const bool sameOwner = ra.owner == rb.owner || (ra.body != nullptr && ra.body == rb.body);
                if (sameOwner)
                {
                    continue;
                }
                Collider* ca = ra.collider;
                Collider* cb = rb.collider;
                const bool bFirst = cb->id() < ca->id();
                if (bFirst)
                {
                    std::swap(ca, cb);
                }
                const std::uint64_t key = PairKey(ca, cb);
                const bool held = OverlappedBefore(s.previous, key, bFirst);
                if (!(held && a.still && b.still) && !ShapesOverlap(ra, rb))
                {
                    continue;
                }
                s.current.push_back({key, ca, cb, bFirst});
                kept += held ? 1 : 0;
            }
        }
    }

    return kept;
}

// Sorts current by key and lists the pairs the last step did not have as entered; current becomes the
// last step's list.
void PhysicsWorld::FindEntered(std::size_t kept)
{
    State& s = *m_state;
    if (kept == s.previous.size() && kept == s.current.size())
    {
        s.entered.clear(); // the same overlaps as at the last step, already in order there
        return;
    }
    std::sort(s.current.begin(), s.current.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    // Every pair is met once in the sweep, so keys are unique. Pairs not overlapping at the last
    // step have started now.
    s.entered.clear();
    std::size_t j = 0;
    for (const TriggerPair& p : s.current)
    {
        while (j < s.previous.size() && s.previous[j].key < p.key)
        {
            ++j;
        }
        if (j < s.previous.size() && s.previous[j].key == p.key)
        {
            continue;
        }
        s.entered.push_back(p);
    }
    std::swap(s.current, s.previous);
}

void PhysicsWorld::DeliverContacts()
{
    State& s = *m_state;
    if (s.entered.empty())
    {
        return;
    }
    // Hooks may deactivate, recycle or destroy either side: removing a collider clears its
    // entries in this list, and every call checks its entry again.
    auto live = [&](std::size_t i)
    {
        const TriggerPair& p = s.entered[i];
        return p.a != nullptr && p.b != nullptr && !p.a->gameObject()->IsDestroyed() &&
               !p.b->gameObject()->IsDestroyed();
    };
    auto deliverTo = [&](std::size_t i, GameObject* o, bool sideA)
    {
        for (std::size_t k = 0; k < o->components().size(); ++k)
        {
            if (!live(i))
            {
                return;
            }
            auto* b = dynamic_cast<Behaviour*>(o->components()[k].get());
            if (b == nullptr || !b->isActiveAndEnabled())
            {
                continue;
            }
            const TriggerPair& p = s.entered[i];
            b->OnTriggerEnter(sideA ? *p.b : *p.a);
        }
    };
    auto deliverSide = [&](std::size_t i, bool sideA)
    {
        if (!live(i))
        {
            return;
        }
        Collider* self = sideA ? s.entered[i].a : s.entered[i].b;
        GameObject* own = self->gameObject();
        Rigidbody* body = self->attachedRigidbody();
        GameObject* bodyObject = body != nullptr ? body->gameObject() : nullptr;
        deliverTo(i, own, sideA);
        if (bodyObject != nullptr && bodyObject != own)
        {
            deliverTo(i, bodyObject, sideA);
        }
    };
    for (std::size_t i = 0; i < s.entered.size(); ++i)
    {
        deliverSide(i, true);
        deliverSide(i, false);
    }
    s.entered.clear();
}

} // namespace pf
