/*
 * Keeps the object tree, its transforms and the activation state of its components consistent with
 * each other. Local position, rotation and scale are what is stored; world values are worked out
 * through the parents, with the position cached until a write marks it stale down the subtree.
 * Activation changes, whether from SetActive, a new parent or an added component, update the flags
 * and the scene's lists and run the hooks in a fixed order. Hooks may change the very objects
 * being walked, so flags are set before a hook runs and tested again after it.
 */
#include "platform/core/GameObject.h"

#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <cassert>
#include <cstring>

namespace pf
{

// ---- ObjectHandle ---------------------------------------------------------------

ObjectHandle::ObjectHandle(GameObject* object)
    : m_object(object), m_generation(object != nullptr ? object->generation() : 0)
{
}

// The generation is read through the stored pointer, so the object's memory must stay readable for
// as long as handles to it exist. A handle taken at generation 3 gives null once the object
// reports 4.
GameObject* ObjectHandle::Get() const
{
    if (m_object == nullptr || m_object->generation() != m_generation)
    {
        return nullptr;
    }
    return m_object;
}

// ---- Component ---------------------------------------------------------------

Transform& Component::transform() const
{
    return m_gameObject->transform();
}
World& Component::world() const
{
    return m_gameObject->world();
}
Scene& Component::scene() const
{
    return m_gameObject->scene();
}

bool Component::isActiveAndEnabled() const
{
    // Gives false, rather than failing, for a component not yet attached to an object.
    return m_enabled && m_gameObject != nullptr && m_gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    m_enabled = enabled;
    if (m_gameObject != nullptr && m_kindTag != 0)
    {
        m_gameObject->scene().NoteUiChange(m_gameObject);
    }
    // On an inactive object only the flag changes; the next activation pass reads it and runs the
    // hooks then.
    if (m_gameObject == nullptr || !m_gameObject->activeInHierarchy())
    {
        return;
    }
    if (enabled && !m_enableCalled)
    {
        // A component that was disabled when its object became active was passed over by the
        // creation pass, so it gets its creation hook here.
        if (!m_created)
        {
            m_created = true;
            OnCreate();
        }
        // Set before the hook, so that an OnEnable which disables its own component finds the flag
        // set and gets its matching OnDisable.
        SetEnableCalled(true);
        OnEnable();
    }
    else if (!enabled && m_enableCalled)
    {
        SetEnableCalled(false);
        OnDisable();
    }
}

// Keeps the flag and the scene's list of active behaviours in step, so change the flag through
// here and not directly.
void Component::SetEnableCalled(bool called)
{
    m_enableCalled = called;
    if (m_isBehaviour)
    {
        Scene& s = m_gameObject->scene();
        if (called)
        {
            s.ActivateBehaviour(static_cast<Behaviour*>(this));
        }
        else
        {
            s.DeactivateBehaviour(static_cast<Behaviour*>(this));
        }
    }
}

// ---- Transform -----------------------------------------------------------------

Transform* Transform::parent() const
{
    GameObject* p = m_owner->m_parent;
    return p != nullptr ? &p->m_transform : nullptr;
}

int Transform::childCount() const
{
    return static_cast<int>(m_owner->m_children.size());
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
    {
        return nullptr;
    }
    return &m_owner->m_children[static_cast<std::size_t>(index)]->m_transform;
}

// Follows a path such as "a/b" one level per call. If two children are named "a" and the first has
// no "b", the search goes on to the second. Inactive children are found too.
Transform* Transform::Find(const char* path) const
{
    const char* slash = std::strchr(path, '/');
    std::size_t len = slash != nullptr ? static_cast<std::size_t>(slash - path) : std::strlen(path);
    for (GameObject* child : m_owner->m_children)
    {
        const std::string& n = child->m_name;
        // Without the length test a child named "armour" would match the path part "arm".
        if (n.size() == len && n.compare(0, len, path, len) == 0)
        {
            if (slash == nullptr)
            {
                return &child->m_transform;
            }
            if (Transform* t = child->m_transform.Find(slash + 1))
            {
                return t;
            }
        }
    }
    return nullptr;
}

// Scale, then rotation, then offset, and so on up to the root. With scale (2, 3), no rotation and
// position (5, 0), the local point (1, 1) becomes (7, 3) in the parent's space.
Vec2 Transform::TransformPoint(Vec2 local) const
{
    Vec2 p = {local.x * m_localScale.x, local.y * m_localScale.y};
    p = Rotate(p, m_localEulerZ) + m_localPosition;
    Transform* up = parent();
    return up != nullptr ? up->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const
{
    Transform* up = parent();
    // The outermost parent is undone first, then this level in the reverse order of
    // TransformPoint.
    Vec2 p = up != nullptr ? up->InverseTransformPoint(world) : world;
    p = Rotate(p - m_localPosition, -m_localEulerZ);
    // A zero scale can't be undone, so that axis is divided by 1 to keep infinities and NaNs out
    // of the result.
    float sx = m_localScale.x != 0.0f ? m_localScale.x : 1.0f;
    float sy = m_localScale.y != 0.0f ? m_localScale.y : 1.0f;
    return {p.x / sx, p.y / sy};
}

Vec2 Transform::TransformDirection(Vec2 local) const
{
    // Rotation only: scale and position play no part, so the length of the vector is kept.
    return Rotate(local, eulerZ());
}

Vec2 Transform::WorkOutPosition() const
{
    Transform* up = parent();
    // The local position is already in the parent's space, so this object's own rotation and scale
    // must not be applied to it.
    m_position = up != nullptr ? up->TransformPoint(m_localPosition) : m_localPosition;
    m_positionStale = false;
    return m_position;
}

// A write that changes nothing notifies no one: the parallax layers and followers write every frame.
void Transform::SetLocalPosition(Vec2 p)
{
    if (p.x == m_localPosition.x && p.y == m_localPosition.y)
    {
        return;
    }
    m_localPosition = p;
    Changed();
}

void Transform::SetPosition(Vec2 p)
{
    Transform* up = parent();
    Vec2 local = up != nullptr ? up->InverseTransformPoint(p) : p;
    // Compared after conversion, because a moved parent can make the same world position a
    // different local one.
    if (local.x == m_localPosition.x && local.y == m_localPosition.y)
    {
        return;
    }
    m_localPosition = local;
    Changed();
}

void Transform::SetLocalEulerZ(float degrees)
{
    if (degrees == m_localEulerZ)
    {
        return;
    }
    m_localEulerZ = degrees;
    Changed();
}

float Transform::eulerZ() const
{
    Transform* up = parent();
    // Angles are summed without wrapping: 350 under a parent at 20 gives 370.
    return up != nullptr ? up->eulerZ() + m_localEulerZ : m_localEulerZ;
}

void Transform::SetEulerZ(float degrees)
{
    Transform* up = parent();
    // Under a parent at 30, asking for 90 stores 60.
    float local = up != nullptr ? degrees - up->eulerZ() : degrees;
    if (local == m_localEulerZ)
    {
        return;
    }
    m_localEulerZ = local;
    Changed();
}

void Transform::SetLocalScale(Vec2 s)
{
    if (s.x == m_localScale.x && s.y == m_localScale.y)
    {
        return;
    }
    m_localScale = s;
    Changed();
}

Vec2 Transform::lossyScale() const
{
    Transform* up = parent();
    if (up == nullptr)
    {
        return m_localScale;
    }
    // Multiplies the scales axis by axis and ignores any rotation between the levels, so it is
    // approximate under a rotated, unevenly scaled parent.
    Vec2 ps = up->lossyScale();
    return {ps.x * m_localScale.x, ps.y * m_localScale.y};
}

void Transform::SetParent(Transform* newParent, bool keepWorld)
{
    GameObject* self = m_owner;
    GameObject* target = newParent != nullptr ? newParent->m_owner : nullptr;
    assert(self->m_alive && (target == nullptr || target->m_alive) &&
           "a destroyed object given a parent or made one");
    if (target == self->m_parent)
    {
        return;
    }
    // The walk starts at the target itself, so making an object its own parent is refused as well.
    for (GameObject* p = target; p != nullptr; p = p->m_parent)
    {
        if (p == self)
        {
            return; // would make a cycle
        }
    }
    // Must be read before the links change, since both are worked out through the current parent.
    Vec2 worldPos = position();
    float worldRot = eulerZ();
    self->m_scene->NoteUiChange(self); // leaving a UI hierarchy, or carrying one away

    if (self->m_parent != nullptr)
    {
        auto& siblings = self->m_parent->m_children;
        for (std::size_t i = 0; i < siblings.size(); ++i)
        {
            if (siblings[i] == self)
            {
                // Erasing in place keeps the order of the remaining siblings; the object goes to
                // the end of its new parent's children.
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    else
    {
        self->m_scene->RemoveRoot(self);
    }
    self->m_parent = target;
    if (target != nullptr)
    {
        target->m_children.push_back(self);
    }
    else
    {
        self->m_scene->AddRoot(self);
    }
    self->m_scene->NoteUiChange(self);

    // Position and rotation are kept, but not scale. At world x 10, under an unrotated, unscaled
    // parent at x 4, the local x becomes 6. Without keepWorld the local values stay and the object
    // moves with its new parent.
    if (keepWorld)
    {
        Transform* up = parent();
        m_localPosition = up != nullptr ? up->InverseTransformPoint(worldPos) : worldPos;
        m_localEulerZ = up != nullptr ? worldRot - up->eulerZ() : worldRot;
    }
    // Needed even when the local values stay the same, as the cached world position belongs to the
    // old parent.
    Changed();

    // Done last, so that the hooks see the finished hierarchy. A root counts as having an active
    // parent.
    bool parentActive = target == nullptr || target->m_activeInHierarchy;
    bool nowActive = self->m_activeSelf && parentActive;
    if (nowActive != self->m_activeInHierarchy)
    {
        self->PropagateActivation(nowActive);
    }
}

void Transform::Changed()
{
    m_owner->NotifyTransformChanged();
}

// ---- GameObject -----------------------------------------------------------------

World& GameObject::world() const
{
    return m_scene->world();
}

// One body moves an object: a second one would fight the first over its transform.
bool GameObject::HasBody() const
{
    for (const auto& c : m_components)
    {
        // The family bit is set by the component's constructor, so no cast is needed.
        if ((c->m_families & kFamilyRigidbody) != 0)
        {
            return true;
        }
    }
    return false;
}

// Takes ownership. The back pointer is set first because the scene calls and hooks below reach the
// object through it. On an inactive object the hooks wait for its activation.
void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    assert(m_alive && "a component added to a destroyed object");
    assert(((c->m_families & kFamilyRigidbody) == 0 || !HasBody()) &&
           "a second Rigidbody added to an object");
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    m_scene->CountComponent(*c, 1);
    m_scene->NoteUiChange(this);
    if (c->m_wantsTransformEvents)
    {
        // Counted so that a transform write can skip the component loop when nobody listens.
        m_transformListeners += 1;
    }
    if (c->m_isBehaviour)
    {
        m_scene->RegisterBehaviour(static_cast<Behaviour*>(c));
    }
    if (m_activeInHierarchy && c->m_enabled)
    {
        c->m_created = true;
        c->OnCreate();
        // OnCreate may have deactivated the object, disabled the component, or switched it off and
        // on, which already ran OnEnable.
        if (m_activeInHierarchy && c->m_enabled && !c->m_enableCalled)
        {
            c->SetEnableCalled(true);
            c->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active)
{
    assert(m_alive && "a destroyed object activated or deactivated");
    if (m_activeSelf == active || !m_alive)
    {
        return;
    }
    // Recorded even under an inactive parent, where nothing else happens until that parent is
    // activated.
    m_activeSelf = active;
    m_scene->NoteUiChange(this);
    bool parentActive = m_parent == nullptr || m_parent->m_activeInHierarchy;
    bool nowActive = active && parentActive;
    if (nowActive != m_activeInHierarchy)
    {
        PropagateActivation(nowActive);
    }
}

void GameObject::PropagateActivation(bool active)
{
    if (active)
    {
        // Creation hooks of the whole subtree first, then activation hooks, parents before children.
        SetHierarchyFlag(true);
        RunCreateHooks();
        RunEnableHooks();
        return;
    }
    // The flags must still be set while the disable hooks run, because RunDisableHooks uses them
    // to choose which children to enter.
    RunDisableHooks();
    SetHierarchyFlag(false);
}

void GameObject::SetHierarchyFlag(bool active)
{
    if (m_activeInHierarchy != active)
    {
        m_activeInHierarchy = active;
        m_scene->ListActive(this, active);
    }
    for (GameObject* child : m_children)
    {
        // A child switched off by itself keeps its whole subtree inactive, whatever happens above
        // it.
        if (child->m_activeSelf)
        {
            child->SetHierarchyFlag(active);
        }
    }
}

void GameObject::RunCreateHooks()
{
    // Goes by index and reads the size each time, because a hook may add components and move the
    // array. The loop ends as soon as a hook deactivates the object.
    for (std::size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
    {
        Component* c = m_components[i].get();
        if (c->m_enabled && !c->m_created)
        {
            c->m_created = true;
            c->OnCreate();
        }
    }
    for (std::size_t i = 0; i < m_children.size() && m_activeInHierarchy; ++i)
    {
        GameObject* child = m_children[i];
        if (child->m_activeInHierarchy)
        {
            child->RunCreateHooks();
        }
    }
}

void GameObject::RunEnableHooks()
{
    for (std::size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
    {
        Component* c = m_components[i].get();
        // Skips a component that an OnCreate attached or re-enabled during the creation pass, as
        // it has already had its OnEnable.
        if (c->m_enabled && c->m_created && !c->m_enableCalled)
        {
            c->SetEnableCalled(true);
            c->OnEnable();
        }
    }
    for (std::size_t i = 0; i < m_children.size() && m_activeInHierarchy; ++i)
    {
        GameObject* child = m_children[i];
        if (child->m_activeInHierarchy)
        {
            child->RunEnableHooks();
        }
    }
}

void GameObject::RunDisableHooks()
{
    for (std::size_t i = 0; i < m_components.size(); ++i)
    {
        Component* c = m_components[i].get();
        if (c->m_enableCalled)
        {
            c->SetEnableCalled(false);
            c->OnDisable();
        }
        // Applies to disabled behaviours too, and comes after OnDisable, so a routine started in
        // that hook is stopped as well.
        if (c->m_isBehaviour)
        {
            auto* b = static_cast<Behaviour*>(c);
            b->StopAllRoutines();
            b->CancelInvoke();
        }
    }
    // Its tweens stop with its routines and calls, callbacks unrun: a swept or recycled object's work
    // must not run on (and call back into the game) while it waits in the pool or the stage has been left.
    if (m_tweenCount > 0)
    {
        world().tweens().KillOwnedBy(*this);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        GameObject* child = m_children[i];
        if (child->m_activeInHierarchy)
        {
            child->RunDisableHooks();
        }
    }
}

// Parents before children, so that a listener reading its own or a parent's position sees the new one.
void GameObject::NotifyTransformChanged()
{
    // Marked before the listeners run, or they would read the old cached position.
    m_transform.m_positionStale = true;
    if (m_transformListeners > 0)
    {
        for (auto& c : m_components)
        {
            if (c->m_wantsTransformEvents)
            {
                c->OnTransformChanged();
            }
        }
    }
    // Inactive children are included, so their cached positions are not out of date when they are
    // activated later.
    for (GameObject* child : m_children)
    {
        child->NotifyTransformChanged();
    }
}

} // namespace pf
