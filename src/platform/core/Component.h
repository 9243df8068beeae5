#pragma once

#include "platform/core/Handle.h"

#include <cstdint>

namespace pf
{

class GameObject;
class Transform;
class World;
class Scene;
class Collider;

// The engine's own component families (bits of Component::families), marked by their constructors so that
// the scene counts them as components come and go, without a cast.
enum ComponentFamily : std::uint8_t
{
    kFamilyCollider = 1 << 0,
    kFamilyRigidbody = 1 << 1,
    kFamilyAnimation = 1 << 2,
    kFamilyDrawable = 1 << 3,
};

// Anything attached to a scene object: behaviours, colliders, renderers, ...
// The hooks run on the main thread, driven by the object's activation.
class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    World& world() const;
    Scene& scene() const;

    // A disabled component keeps its object but gets no hooks (no tick, no contacts).
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Creation: runs once, at the first activation, before any activation hook of that activation.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object's transform (or an ancestor's) was written; only for components that ask for it.
    virtual void OnTransformChanged() {}

    // A behaviour (set by Behaviour's constructor): the scene keeps its active ones in a list of their own.
    bool isBehaviour() const { return m_isBehaviour; }
    // A subsystem's mark on its own component classes, so that it finds them without a cast (0: none).
    std::uint8_t kindTag() const { return m_kindTag; }
    // The engine families it belongs to (ComponentFamily bits; 0: none of them).
    std::uint8_t families() const { return m_families; }

protected:
    // Components that must follow transform writes (physics bodies) set this in their constructor.
    bool m_wantsTransformEvents = false;
    bool m_isBehaviour = false;
    std::uint8_t m_kindTag = 0;
    std::uint8_t m_families = 0;

private:
    friend class GameObject;
    friend class Scene;
    void SetEnableCalled(bool called);

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_enableCalled = false; // OnEnable ran without a matching OnDisable
};

} // namespace pf
