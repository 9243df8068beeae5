#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pf
{

class Template;

// Position, rotation (Euler z, degrees) and scale of a scene object, relative to its parent.
class Transform
{
public:
    GameObject* gameObject() const { return m_owner; }

    Vec2 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec2 p);
    float localZ() const { return m_localZ; }
    void SetLocalZ(float z) { m_localZ = z; }
    Vec2 position() const { return m_positionStale ? WorkOutPosition() : m_position; }
    void SetPosition(Vec2 p);

    float localEulerZ() const { return m_localEulerZ; }
    void SetLocalEulerZ(float degrees);
    float eulerZ() const;
    void SetEulerZ(float degrees);

    Vec2 localScale() const { return m_localScale; }
    void SetLocalScale(Vec2 s);
    Vec2 lossyScale() const;

    Transform* parent() const;
    // Keeps the world position and rotation unless keepWorld is false. nullptr moves it to the scene root.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of names such as "Body/Gun".
    Transform* Find(const char* path) const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;

private:
    friend class GameObject;
    friend class Scene;
    void Changed();
    Vec2 WorkOutPosition() const;

    GameObject* m_owner = nullptr;
    Vec2 m_localPosition;
    float m_localZ = 0.0f;
    float m_localEulerZ = 0.0f;
    Vec2 m_localScale = {1.0f, 1.0f};
    // position() as last worked out; stale once this transform or one above it changes.
    mutable Vec2 m_position;
    mutable bool m_positionStale = true;
};

// A scene object: name, tag, layer, active flag, transform, children and components.
class GameObject
{
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const char* tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }

    Scene& scene() const { return *m_scene; }
    World& world() const;
    ObjectHandle handle() { return ObjectHandle(this); }
    std::uint32_t generation() const { return m_generation; }
    // Creation order (later objects have larger numbers; a reused slot gets a new one).
    std::uint64_t order() const { return m_order; }
    bool IsDestroyed() const { return m_destroyPending || !m_alive; }

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
            {
                return t;
            }
        }
        return nullptr;
    }
    // Every component of type T on this object, in the order they were added; out is cleared first,
    // so a behaviour can keep one list and collect into it at every activation.
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        out.clear();
        for (const auto& c : m_components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
            {
                out.push_back(t);
            }
        }
    }
    // Searches this object and then its descendants, depth first; inactive ones too when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (GameObject* child : m_children)
        {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o != nullptr; o = o->m_parent)
        {
            if (T* t = o->GetComponent<T>())
            {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // The template this object was spawned from by the pool, or nullptr.
    const Template* poolTemplate() const { return m_poolTemplate; }
    bool isPooledIdle() const { return m_pooledIdle; }

private:
    friend class Scene;
    friend class Transform;
    friend class ObjectPool;
    friend class Component;
    friend class TweenManager;
    GameObject() = default;

    void Attach(std::unique_ptr<Component> component);
    bool HasBody() const;
    void PropagateActivation(bool active);
    void SetHierarchyFlag(bool active);
    void RunCreateHooks();
    void RunEnableHooks();
    void RunDisableHooks();
    void NotifyTransformChanged();

    Scene* m_scene = nullptr;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_alive = false;
    bool m_destroyPending = false;
    bool m_pooledIdle = false;
    int m_transformListeners = 0; // components on this object that want transform events
    int m_tweenCount = 0; // tweens running on its behalf, kept by the tween manager (none: nothing to stop)
    std::uint32_t m_generation = 1;
    std::uint64_t m_order = 0; // creation order, for stable iteration
    const Template* m_poolTemplate = nullptr;
    int m_poolIndex = -1;   // among its template's instances in the pool
    int m_activeIndex = -1; // in the scene's list of active objects
    Transform m_transform;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace pf
