#pragma once

#include <cstdint>

namespace pf
{

class GameObject;

// A reference to a scene object that can tell when the object is gone.
// Object memory is recycled by the scene, never freed while the scene lives,
// so checking the generation is always safe.
class ObjectHandle
{
public:
    ObjectHandle() = default;
    explicit ObjectHandle(GameObject* object);

    GameObject* Get() const;
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const ObjectHandle&) const = default;

private:
    GameObject* m_object = nullptr;
    std::uint32_t m_generation = 0;
};

// A reference to a component (a behaviour, a sprite renderer, ...) living on a scene object.
template <class T> class Handle
{
public:
    Handle() = default;
    Handle(T* component)
        : m_component(component), m_owner(component != nullptr ? component->gameObject() : nullptr)
    {
    }

    T* Get() const { return m_owner.IsAlive() ? m_component : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* m_component = nullptr;
    ObjectHandle m_owner;
};

} // namespace pf
