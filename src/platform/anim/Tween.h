#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace pf
{

class World;
class Transform;
class GameObject;
class SpriteRenderer;

// Easing curves: progress in [0, 1] to eased progress (in-back and out-back leave [0, 1] on the way).
enum class Ease
{
    OutQuad, // the default of every tween
    Linear,
    InQuad,
    InOutQuad,
    InBack, // draws back slightly, then accelerates
    OutBack,
};

constexpr Ease kDefaultEase = Ease::OutQuad;
float EaseValue(Ease ease, float t);

// A completion callback stored inside its tween, never on the heap: any callable whose captures fit
// in kCapacity bytes (a few pointers and numbers, or one std::function). Bigger captures do not compile.
class TweenCallback
{
public:
    static constexpr std::size_t kCapacity = 48;

    TweenCallback() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback>>>
    TweenCallback(F&& f) // NOLINT: implicit on purpose, so lambdas pass straight in
    {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kCapacity, "a tween callback captures at most 48 bytes");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned tween callback");
        static_assert(std::is_nothrow_move_constructible_v<Fn>,
                      "a tween callback must move without throwing");
        ::new (static_cast<void*>(m_storage)) Fn(std::forward<F>(f));
        m_ops = &kOps<Fn>;
    }
    TweenCallback(TweenCallback&& other) noexcept { MoveFrom(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return m_ops != nullptr; }
    void operator()()
    {
        if (m_ops != nullptr)
        {
            m_ops->call(m_storage);
        }
    }
    void Reset()
    {
        if (m_ops != nullptr)
        {
            m_ops->destroy(m_storage);
            m_ops = nullptr;
        }
    }

private:
    struct Ops
    {
        void (*call)(void*);
        void (*move)(void* to, void* from); // move-constructs into to and destroys from
        void (*destroy)(void*);
    };
    template <class Fn>
    static constexpr Ops kOps = {
        [](void* p) { (*static_cast<Fn*>(p))(); },
        [](void* to, void* from)
        {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* p) { static_cast<Fn*>(p)->~Fn(); },
    };

    void MoveFrom(TweenCallback& other)
    {
        if (other.m_ops != nullptr)
        {
            other.m_ops->move(m_storage, other.m_storage);
            m_ops = other.m_ops;
            other.m_ops = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char m_storage[kCapacity];
    const Ops* m_ops = nullptr;
};

class TweenManager;

// A running tween, to set its ease and completion callback right after starting it, or to kill it.
// It refers to its tween by slot and generation: once the tween is over, every call does nothing.
class TweenHandle
{
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // Runs once when the tween reaches its end; never when it is killed or its target is destroyed.
    TweenHandle& OnComplete(TweenCallback callback);
    // Calls owner->method() at the end, unless the owner's object has been destroyed by then.
    template <class T> TweenHandle& OnComplete(T* owner, void (T::*method)())
    {
        return OnComplete(
            [target = Handle<T>(owner), method]
            {
                if (T* t = target.Get())
                {
                    (t->*method)();
                }
            });
    }
    bool IsActive() const;
    // Stops the tween where it is; its callback does not run.
    void Kill();

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : m_manager(manager), m_index(index), m_generation(generation)
    {
    }

    TweenManager* m_manager = nullptr;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

// Moves, scales, recolours and types text over game time. Tweens start from the value the target has
// when the tween is started, begin moving on the next frame, stand still while the time scale is 0,
// reach their end value exactly when their duration is over, and stop silently when the target's
// object is destroyed or deactivated (swept, recycled into the pool, its root switched off): a tween
// belongs to the object it moves, recolours or types, its owner. A tween started on an object already
// inactive runs. Tweens live in a pooled list: starting one allocates only while the list grows.
class TweenManager
{
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween by the scaled step; called once per frame by World::Step.
    void Update(float dt);
    // Sizes the slot table for that many tweens at once.
    void Reserve(std::size_t tweens)
    {
        m_slots.reserve(tweens);
        m_free.reserve(tweens);
    }

    // World position, one axis or both.
    TweenHandle MoveX(Transform& transform, float to, float duration);
    TweenHandle MoveY(Transform& transform, float to, float duration);
    TweenHandle Move(Transform& transform, Vec2 to, float duration);
    // Local position, relative to the parent.
    TweenHandle LocalMoveX(Transform& transform, float to, float duration);
    TweenHandle LocalMoveY(Transform& transform, float to, float duration);
    TweenHandle LocalMove(Transform& transform, Vec2 to, float duration);
    // Local scale: uniform, both axes, or y alone.
    TweenHandle Scale(Transform& transform, float to, float duration);
    TweenHandle Scale(Transform& transform, Vec2 to, float duration);
    TweenHandle ScaleY(Transform& transform, float to, float duration);
    // World position along straight segments from the current position through the points, at a
    // constant speed over the whole length; the ease applies to the distance travelled. A path holds at
    // most kPathPoints points (kept in its tween, never on the heap); any beyond them are dropped.
    static constexpr int kPathPoints = 8;
    TweenHandle Path(Transform& transform, const Vec2* points, int count, float duration);
    TweenHandle Path(Transform& transform, const std::vector<Vec2>& points, float duration)
    {
        return Path(transform, points.data(), static_cast<int>(points.size()), duration);
    }

    // The sprite renderer's colour, or its material's colour.
    TweenHandle ColorTo(SpriteRenderer& renderer, Color to, float duration);
    TweenHandle MaterialColorTo(SpriteRenderer& renderer, Color to, float duration);
    // Any colour field that lives as long as owner (a material shared by several sprites).
    TweenHandle ColorTo(Color& field, GameObject& owner, Color to, float duration);

    // Typewriter: reveals characters 0..count over the duration through reveal(target, visible);
    // it reports 0 at once and count at the end. owner is the text's object.
    using RevealFunction = void (*)(void* target, int visibleCharacters);
    TweenHandle Typewriter(void* target, RevealFunction reveal, GameObject& owner, int count, float duration);
    // For a text component with SetVisibleCharacters(int) and characterCount() (the UI text).
    template <class Text> TweenHandle Typewriter(Text& text, float duration)
    {
        return Typewriter(
            &text, [](void* t, int visible) { static_cast<Text*>(t)->SetVisibleCharacters(visible); },
            *text.gameObject(), text.characterCount(), duration);
    }

    // Kills every tween of the transform (moves, scales, paths) or of the renderer (colours) without
    // completing it: their callbacks do not run.
    void Kill(const Transform& transform);
    void Kill(const SpriteRenderer& renderer);
    // Kills every tween owned by the object, without completing it (its deactivation does this).
    void KillOwnedBy(const GameObject& owner);
    void KillAll();

    bool IsTweening(const Transform& transform) const;
    int ActiveCount() const { return m_activeCount; }
    // Slots in the pooled list, running or free.
    int Capacity() const { return static_cast<int>(m_slots.size()); }

private:
    friend class TweenHandle;
    enum class Kind : std::uint8_t
    {
        MoveX,
        MoveY,
        Move,
        LocalMoveX,
        LocalMoveY,
        LocalMove,
        Scale,
        ScaleY,
        Path,
        Color,
        Typewriter,
    };
    struct Slot
    {
        Kind kind = Kind::MoveX;
        Ease ease = kDefaultEase;
        bool alive = false;
        std::uint32_t generation = 1;
        std::uint64_t startFrame = 0;
        ObjectHandle owner;
        const void* key = nullptr; // what Kill matches: the transform, the renderer, the field, the text
        void* target = nullptr;
        RevealFunction reveal = nullptr;
        float from[4] = {};
        float to[4] = {};
        float duration = 0.0f;
        double elapsed = 0.0;
        int lastVisible = -1;
        Vec2 path[kPathPoints + 1]; // the start, then the points
        int pathCount = 0;
        float pathLength = 0.0f;
        TweenCallback onComplete;
    };

    std::uint32_t Acquire(Kind kind, GameObject* owner, const void* key, void* target, float duration);
    TweenHandle HandleOf(std::uint32_t index) const;
    Slot* Find(std::uint32_t index, std::uint32_t generation);
    const Slot* Find(std::uint32_t index, std::uint32_t generation) const;
    void Release(std::uint32_t index);
    void KillKey(const void* key);
    void Apply(Slot& slot, float eased, bool done);
    static Vec2 PathPoint(const Slot& slot, float distance);

    World& m_world;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    int m_activeCount = 0;
};

} // namespace pf
