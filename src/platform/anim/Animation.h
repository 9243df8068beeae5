#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pf
{

class World;
class GameObject;
class SpriteRenderer;
struct AnimationClip;
class AnimationSystem;

// Calls the operation on every behaviour of the object that registered one of that name, enabled or
// not; returns how many were called.
int CallOperationOnObject(GameObject& object, std::string_view operation);

// A component that plays sprite clips into the sprite renderer of its object and fires the clips'
// events: the base of the animation state controller and of the skeletal animation.
//
// Timing: a clip started (or an animator enabled) in a frame begins to advance on the next frame, so an
// event at time t fires t seconds of game time after the start, like a routine's wait. Each event fires
// once per loop, at the first frame at or after its time. Deactivating the object puts the component
// back at its initial state (a pooled object replays from the start); disabling only the component
// freezes it where it is.
class AnimationComponent : public Component
{
public:
    AnimationComponent() { m_families |= kFamilyAnimation; }
    ~AnimationComponent() override;

    // Playback rate of this component, multiplied with the state's own.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    const AnimationClip* currentClip() const
    {
        Settle();
        return m_clip;
    }
    // Time in the current clip over its length: the whole part counts loops; a clip that does not loop
    // ends at 1 (or more, it keeps counting).
    float normalizedTime() const;
    // A clip that does not loop and has reached its end.
    bool isFinished() const;
    int currentFrame() const
    {
        Settle();
        return m_frame;
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Starts a clip from its beginning and shows its first frame at once.
    void StartClip(const AnimationClip* clip, bool loop, float stateSpeed);
    // Back to the initial state. Deactivation only marks the reset; it happens at the next use or
    // activation, so teardown never reads clips or controllers that may already be gone.
    virtual void ResetPlayback() = 0;
    // Runs a reset left by a deactivation; every public operation of a derived class starts with it.
    void Settle() const
    {
        if (m_resetPending)
        {
            const_cast<AnimationComponent*>(this)->m_resetPending = false;
            const_cast<AnimationComponent*>(this)->ResetPlayback();
        }
    }
    void CancelPendingReset() { m_resetPending = false; }
    // One frame: the animator picks its state here, then advances the clip.
    virtual void Advance(float dt);
    // Moves the clip time on and fires the events passed; stops early when an event changed the clip
    // or switched this component off.
    void AdvanceClip(float dt);
    void ClearClip();

private:
    friend class AnimationSystem;
    SpriteRenderer* Renderer();
    void ShowFrame();

    const AnimationClip* m_clip = nullptr;
    bool m_loop = true;
    bool m_resetPending = false;
    float m_stateSpeed = 1.0f;
    float m_speed = 1.0f;
    double m_time = 0.0;       // seconds since the clip started, not wrapped
    double m_processed = -1.0; // events at clip times up to here have fired
    int m_frame = -1;
    std::uint32_t m_serial = 0;    // changes whenever a clip starts
    std::uint64_t m_holdFrame = 0; // no advance during this frame (the one the clip started or enabled in)
    SpriteRenderer* m_renderer = nullptr;
    AnimationSystem* m_system = nullptr;
    int m_registryIndex = -1;
};

// Advances every sprite animation controller and fires its events.
class AnimationSystem
{
public:
    explicit AnimationSystem(World& world) : m_world(world) {}
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Advances every active and enabled animation component, in the order they were enabled.
    void Update(float dt);

    int ActiveCount() const { return static_cast<int>(m_components.size()) - m_holes; }
    World& world() const { return m_world; }

    // Sizes the list for components of them enabled at once (removed ones wait as holes until the
    // list is compacted, hence room for twice as many).
    void Reserve(std::size_t components) { m_components.reserve(2 * components); }

    // Bookkeeping of AnimationComponent.
    void Register(AnimationComponent* component);
    void Unregister(AnimationComponent* component);

private:
    void Compact();

    World& m_world;
    std::vector<AnimationComponent*> m_components; // enable order; nullptr marks a removed one
    int m_holes = 0;
    bool m_updating = false;
};

} // namespace pf
