/*
 * Changes positions, scales, colours and revealed text over time, keeping the running tweens in a
 * reusable slot table. A starting call takes a slot through Acquire, records the start and end
 * values, and returns a handle holding the slot's index and generation. Update then adds the
 * frame's step, eases the progress and lets Apply write the result to the target. A finished tween
 * gives its slot back before its callback runs. Releasing a slot raises its generation, so older
 * handles stop matching even after the slot is reused.
 */
#include "platform/anim/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace pf
{

namespace
{

// Float steps of 1/60 s add up to a hair off whole durations; this keeps "done at the duration" exact.
constexpr double kTimeEpsilon = 1e-6;
// Sets how far the back curves leave the range: with this value InBack dips to about -0.1 near t =
// 0.42, and OutBack peaks at about 1.1 near t = 0.58.
constexpr float kBackOvershoot = 1.70158f;

// Fills only the first two floats. The other two may still hold values from the slot's previous
// tween, so Apply must read just the components its kind has set.
void Store(float (&out)[4], Vec2 v)
{
    out[0] = v.x;
    out[1] = v.y;
}

void Store(float (&out)[4], Color c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

} // namespace

// Expects t from 0 to 1 and does not clamp it. Update passes 1 directly for a finished tween, so
// an end value never depends on a curve's rounding.
float EaseValue(Ease ease, float t)
{
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // Two parabolas that meet at 0.5 when t is 0.5; at t = 0.75 the second gives 1 - 2 * 0.25
        // * 0.25 = 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InBack:
        return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack:
    {
        // Shifted to run from -1 to 0, so the curve is the InBack shape turned around: t = 0 gives
        // 1 - 2.70158 + 1.70158 = 0, and t = 1 gives 1.
        float u = t - 1.0f;
        return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    }
    return t;
}

// ---- TweenHandle ---------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (m_manager != nullptr)
    {
        if (auto* slot = m_manager->Find(m_index, m_generation))
        {
            slot->ease = ease;
        }
    }
    return *this;
}

// Replaces a callback set earlier. If the tween is already over, the new callback is dropped
// without being run.
TweenHandle& TweenHandle::OnComplete(TweenCallback callback)
{
    if (m_manager != nullptr)
    {
        if (auto* slot = m_manager->Find(m_index, m_generation))
        {
            slot->onComplete = std::move(callback);
        }
    }
    return *this;
}

bool TweenHandle::IsActive() const
{
    return m_manager != nullptr && m_manager->Find(m_index, m_generation) != nullptr;
}

// Release does not check its slot, so the lookup has to come first: releasing twice would put the
// index on the free list twice and lower the counts twice.
void TweenHandle::Kill()
{
    if (m_manager != nullptr && m_manager->Find(m_index, m_generation) != nullptr)
    {
        m_manager->Release(m_index);
    }
}

// ---- TweenManager ---------------------------------------------------------------

TweenManager::TweenManager(World& world) : m_world(world)
{
}
TweenManager::~TweenManager() = default;

// Returns null for an index out of range, a free slot, or a slot since reused by another tween.
// The pointer holds only until the slot list grows, so keep the index and generation, not the
// pointer.
TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t generation)
{
    if (index >= m_slots.size() || !m_slots[index].alive || m_slots[index].generation != generation)
    {
        return nullptr;
    }
    return &m_slots[index];
}

const TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const
{
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

TweenHandle TweenManager::HandleOf(std::uint32_t index) const
{
    return TweenHandle(const_cast<TweenManager*>(this), index, m_slots[index].generation);
}

// Takes the most recently freed slot, or appends one when none is free. The from and to values are
// left as they were for the caller to fill, and the generation is kept because Release has already
// moved it on.
std::uint32_t TweenManager::Acquire(Kind kind, GameObject* owner, const void* key, void* target,
                                    float duration)
{
    std::uint32_t index;
    if (!m_free.empty())
    {
        index = m_free.back();
        m_free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
        m_free.reserve(m_slots.capacity()); // releasing never allocates
    }
    Slot& s = m_slots[index];
    s.kind = kind;
    s.ease = kDefaultEase;
    s.alive = true;
    // Update skips the slot until the frame count has passed this value: a tween started on frame
    // 10 first moves on frame 11.
    s.startFrame = m_world.time().frameCount;
    s.owner = ObjectHandle(owner);
    s.key = key;
    s.target = target;
    s.reveal = nullptr;
    s.duration = duration;
    s.elapsed = 0.0;
    s.lastVisible = -1;
    s.pathCount = 0;
    s.pathLength = 0.0f;
    if (owner != nullptr)
    {
        // Kept in step with Release, so that KillOwnedBy can stop as soon as the owner has no
        // tweens left.
        owner->m_tweenCount += 1;
    }
    m_activeCount += 1;
    return index;
}

// The slot must be alive. Clears the callback without running it, so completion has to move the
// callback out first.
void TweenManager::Release(std::uint32_t index)
{
    Slot& s = m_slots[index];
    if (GameObject* owner = s.owner.Get())
    {
        owner->m_tweenCount -= 1;
    }
    s.alive = false;
    // Makes existing handles to this slot stale before the index can be handed out again.
    s.generation += 1;
    s.owner = ObjectHandle();
    s.onComplete.Reset();
    m_free.push_back(index);
    m_activeCount -= 1;
}

// Records only the x axis. Apply reads the other axis afresh on each update, so a MoveX and a
// MoveY can run on the same transform together.
TweenHandle TweenManager::MoveX(Transform& transform, float to, float duration)
{
    std::uint32_t i = Acquire(Kind::MoveX, transform.gameObject(), &transform, &transform, duration);
    m_slots[i].from[0] = transform.position().x;
    m_slots[i].to[0] = to;
    return HandleOf(i);
}

TweenHandle TweenManager::MoveY(Transform& transform, float to, float duration)
{
    std::uint32_t i = Acquire(Kind::MoveY, transform.gameObject(), &transform, &transform, duration);
    m_slots[i].from[0] = transform.position().y;
    m_slots[i].to[0] = to;
    return HandleOf(i);
}

TweenHandle TweenManager::Move(Transform& transform, Vec2 to, float duration)
{
    std::uint32_t i = Acquire(Kind::Move, transform.gameObject(), &transform, &transform, duration);
    Store(m_slots[i].from, transform.position());
    Store(m_slots[i].to, to);
    return HandleOf(i);
}

TweenHandle TweenManager::LocalMoveX(Transform& transform, float to, float duration)
{
    std::uint32_t i = Acquire(Kind::LocalMoveX, transform.gameObject(), &transform, &transform, duration);
    m_slots[i].from[0] = transform.localPosition().x;
    m_slots[i].to[0] = to;
    return HandleOf(i);
}

TweenHandle TweenManager::LocalMoveY(Transform& transform, float to, float duration)
{
    std::uint32_t i = Acquire(Kind::LocalMoveY, transform.gameObject(), &transform, &transform, duration);
    m_slots[i].from[0] = transform.localPosition().y;
    m_slots[i].to[0] = to;
    return HandleOf(i);
}

TweenHandle TweenManager::LocalMove(Transform& transform, Vec2 to, float duration)
{
    std::uint32_t i = Acquire(Kind::LocalMove, transform.gameObject(), &transform, &transform, duration);
    Store(m_slots[i].from, transform.localPosition());
    Store(m_slots[i].to, to);
    return HandleOf(i);
}

TweenHandle TweenManager::Scale(Transform& transform, float to, float duration)
{
    return Scale(transform, Vec2{to, to}, duration);
}

TweenHandle TweenManager::Scale(Transform& transform, Vec2 to, float duration)
{
    std::uint32_t i = Acquire(Kind::Scale, transform.gameObject(), &transform, &transform, duration);
    Store(m_slots[i].from, transform.localScale());
    Store(m_slots[i].to, to);
    return HandleOf(i);
}

TweenHandle TweenManager::ScaleY(Transform& transform, float to, float duration)
{
    std::uint32_t i = Acquire(Kind::ScaleY, transform.gameObject(), &transform, &transform, duration);
    m_slots[i].from[0] = transform.localScale().y;
    m_slots[i].to[0] = to;
    return HandleOf(i);
}

TweenHandle TweenManager::Path(Transform& transform, const Vec2* points, int count, float duration)
{
    std::uint32_t i = Acquire(Kind::Path, transform.gameObject(), &transform, &transform, duration);
    Slot& s = m_slots[i];
    s.path[0] = transform.position();
    // Counts the start point too: 3 points give 4, 20 points give 9, and zero or a negative count
    // gives 1, a path that stays at its start.
    s.pathCount = 1 + std::clamp(count, 0, kPathPoints);
    std::copy(points, points + (s.pathCount - 1), s.path + 1);
    for (int k = 1; k < s.pathCount; ++k)
    {
        // Adds up from the zero that Acquire stored.
        s.pathLength += Distance(s.path[k - 1], s.path[k]);
    }
    return HandleOf(i);
}

TweenHandle TweenManager::ColorTo(SpriteRenderer& renderer, Color to, float duration)
{
    // The key is the renderer while the target is its colour field, so Kill on the renderer also
    // finds material colour tweens, which use the same key.
    std::uint32_t i = Acquire(Kind::Color, renderer.gameObject(), &renderer, &renderer.color, duration);
    Store(m_slots[i].from, renderer.color);
    Store(m_slots[i].to, to);
    return HandleOf(i);
}

TweenHandle TweenManager::MaterialColorTo(SpriteRenderer& renderer, Color to, float duration)
{
    std::uint32_t i =
        Acquire(Kind::Color, renderer.gameObject(), &renderer, &renderer.material.color, duration);
    Store(m_slots[i].from, renderer.material.color);
    Store(m_slots[i].to, to);
    return HandleOf(i);
}

// Keyed by the address of the field itself, and tied to the owner for its lifetime.
TweenHandle TweenManager::ColorTo(Color& field, GameObject& owner, Color to, float duration)
{
    std::uint32_t i = Acquire(Kind::Color, &owner, &field, &field, duration);
    Store(m_slots[i].from, field);
    Store(m_slots[i].to, to);
    return HandleOf(i);
}

TweenHandle TweenManager::Typewriter(void* target, RevealFunction reveal, GameObject& owner, int count,
                                     float duration)
{
    std::uint32_t i = Acquire(Kind::Typewriter, &owner, target, target, duration);
    Slot& s = m_slots[i];
    s.reveal = reveal;
    // Holds the full character count rather than a start value; the to array is not used for this
    // kind.
    s.from[0] = static_cast<float>(std::max(count, 0));
    // Matches the 0 reported just below, so Apply stays silent until the first character appears.
    s.lastVisible = 0;
    if (reveal != nullptr)
    {
        reveal(target, 0);
    }
    return HandleOf(i);
}

// Compares addresses without following them, and scans the whole table since one key may have
// several tweens.
void TweenManager::KillKey(const void* key)
{
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
    {
        if (m_slots[i].alive && m_slots[i].key == key)
        {
            Release(i);
        }
    }
}

void TweenManager::Kill(const Transform& transform)
{
    KillKey(&transform);
}
void TweenManager::Kill(const SpriteRenderer& renderer)
{
    KillKey(&renderer);
}

void TweenManager::KillOwnedBy(const GameObject& owner)
{
    // Release lowers the owner's count, so the scan ends once the last of its tweens is gone.
    for (std::uint32_t i = 0; i < m_slots.size() && owner.m_tweenCount > 0; ++i)
    {
        if (m_slots[i].alive && m_slots[i].owner.Get() == &owner)
        {
            Release(i);
        }
    }
}

void TweenManager::KillAll()
{
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
    {
        if (m_slots[i].alive)
        {
            Release(i);
        }
    }
}

bool TweenManager::IsTweening(const Transform& transform) const
{
    for (const Slot& s : m_slots)
    {
        if (s.alive && s.key == &transform)
        {
            return true;
        }
    }
    return false;
}

// Walks the segments, taking each passed length off the distance. With segments 3 and 5 long,
// distance 4 leaves 1 after the first and lands 1/5 of the way along the second.
Vec2 TweenManager::PathPoint(const Slot& slot, float distance)
{
    const Vec2* p = slot.path;
    for (int k = 1; k < slot.pathCount; ++k)
    {
        float len = Distance(p[k - 1], p[k]);
        // The length test avoids dividing by zero when two neighbouring points coincide.
        if (distance <= len && len > 0.0f)
        {
            return p[k - 1] + (p[k] - p[k - 1]) * (distance / len);
        }
        distance -= len;
    }
    // Reached when rounding carries the distance past the last segment, or when the path has no
    // length.
    return p[slot.pathCount - 1];
}

void TweenManager::Apply(Slot& s, float e, bool done)
{
    // A finished tween takes the stored end value itself, so no interpolation rounding is left in
    // the target.
    auto value = [&](int c) { return done ? s.to[c] : Lerp(s.from[c], s.to[c], e); };
    switch (s.kind)
    {
    case Kind::MoveX:
    case Kind::MoveY:
    case Kind::Move:
    {
        auto* t = static_cast<Transform*>(s.target);
        Vec2 p = t->position();
        if (s.kind == Kind::Move)
        {
            p = {value(0), value(1)};
        }
        else
        {
            (s.kind == Kind::MoveX ? p.x : p.y) = value(0);
        }
        t->SetPosition(p);
        break;
    }
    case Kind::LocalMoveX:
    case Kind::LocalMoveY:
    case Kind::LocalMove:
    {
        auto* t = static_cast<Transform*>(s.target);
        Vec2 p = t->localPosition();
        if (s.kind == Kind::LocalMove)
        {
            p = {value(0), value(1)};
        }
        else
        {
            (s.kind == Kind::LocalMoveX ? p.x : p.y) = value(0);
        }
        t->SetLocalPosition(p);
        break;
    }
    case Kind::Scale:
    case Kind::ScaleY:
    {
        auto* t = static_cast<Transform*>(s.target);
        Vec2 scale = t->localScale();
        if (s.kind == Kind::Scale)
        {
            scale = {value(0), value(1)};
        }
        else
        {
            scale.y = value(0);
        }
        t->SetLocalScale(scale);
        break;
    }
    case Kind::Path:
    {
        auto* t = static_cast<Transform*>(s.target);
        // Clamped because the back curves leave 0 to 1; during InBack's dip the object waits at
        // the start of the path.
        float d = done ? s.pathLength : Clamp(e, 0.0f, 1.0f) * s.pathLength;
        t->SetPosition(done ? s.path[s.pathCount - 1] : PathPoint(s, d));
        break;
    }
    case Kind::Color:
        *static_cast<Color*>(s.target) = {value(0), value(1), value(2), value(3)};
        break;
    case Kind::Typewriter:
    {
        int count = static_cast<int>(s.from[0]);
        // The small addition keeps a product such as 2.99999 from being floored to 2 when 3
        // characters are due.
        int visible = done ? count : static_cast<int>(std::floor(Clamp(e, 0.0f, 1.0f) * s.from[0] + 1e-4f));
        visible = std::min(visible, count);
        if (visible != s.lastVisible && s.reveal != nullptr)
        {
            // Stored before the call, because the reveal function may start tweens and grow the
            // slot list, leaving s dangling.
            s.lastVisible = visible;
            s.reveal(s.target, visible);
        }
        break;
    }
    }
}

void TweenManager::Update(float dt)
{
    // With no time passing nothing is written, and tweens of destroyed owners also wait for the
    // next positive step.
    if (dt <= 0.0f)
    {
        return;
    }
    std::uint64_t frame = m_world.time().frameCount;
    // Tweens started during this pass (by callbacks) land in free slots or behind; they are skipped by
    // their start frame. Slots are read by index because callbacks may grow the list.
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
    {
        Slot& s = m_slots[i];
        if (!s.alive || s.startFrame >= frame)
        {
            continue;
        }
        // Checked before Apply, since the target may have gone with its owner. The callback is
        // discarded.
        if (!s.owner.IsAlive())
        {
            Release(i);
            continue;
        }
        s.elapsed += static_cast<double>(dt);
        // A duration of zero or less is done on its first update, which also keeps the division
        // below from seeing zero.
        bool done = s.elapsed + kTimeEpsilon >= static_cast<double>(s.duration);
        float t = done ? 1.0f : static_cast<float>(s.elapsed / static_cast<double>(s.duration));
        // Copied before Apply, after which s may no longer be valid or the slot may belong to
        // another tween.
        std::uint32_t generation = s.generation;
        Apply(s, done ? 1.0f : EaseValue(s.ease, t), done);
        // Writing the target may run outside code (transform listeners, the text); look the slot up again.
        Slot* after = Find(i, generation);
        // A tween killed while its last value was being written ends here, without its callback.
        if (!done || after == nullptr)
        {
            continue;
        }
        // The order matters: the callback is moved to a local, the slot is freed, then the
        // callback runs. It may therefore start a tween that reuses this very slot or grows the
        // list, and it sees its own handle as inactive.
        TweenCallback callback = std::move(after->onComplete);
        Release(i);
        callback();
    }
}

} // namespace pf
