/*
 * Keeps reusable instances of each template, so that spawning can activate an existing object
 * instead of building one. Every Spawn goes through Take, which picks an idle instance or falls
 * back to Build; Build adopts a spare if there is one and otherwise builds from the template.
 * Recycle deactivates an instance and lists it as idle again. The idle list holds indexes into the
 * list of all instances, while spares stay outside both until Build adopts them.
 */
#include "platform/core/ObjectPool.h"

#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <functional>

namespace pf
{

GameObject* ObjectPool::Build(const Template* source, bool idle)
{
    Instances& list = m_instances[source];
    GameObject* o = nullptr;
    if (!list.spares.empty())
    {
        o = list.spares.back();
        list.spares.pop_back();
        // Undoes the SetAside done in Restock before the spare joins the instances.
        m_scene.TakeBack(o);
    }
    else
    {
        o = source->Build(m_scene);
    }
    if (o == nullptr)
    {
        return nullptr;
    }
    o->m_poolTemplate = source;
    o->m_pooledIdle = true;
    list.all.push_back(ObjectHandle(o));
    // Entries of the full list are not removed here, even for destroyed instances, so this index
    // keeps pointing at the same entry.
    o->m_poolIndex = static_cast<int>(list.all.size()) - 1;
    list.idle.reserve(list.all.capacity()); // recycling never allocates
    if (idle)
    {
        list.idle.push_back(static_cast<int>(list.all.size()) - 1);
        // std::greater makes a min-heap: with 4, 1 and 7 idle, the next spawn takes 1. Each push
        // and pop must use the same comparison.
        std::push_heap(list.idle.begin(), list.idle.end(), std::greater<int>());
    }
    return o;
}

void ObjectPool::Reserve(const Template* source, int count)
{
    if (source == nullptr)
    {
        return;
    }
    // Tops up to count living instances, busy ones included: with 3 alive and a count of 5, it
    // builds 2. Prewarm adds count regardless.
    for (int n = InstanceCount(source); n < count; ++n)
    {
        Build(source, true);
    }
}

void ObjectPool::SetSpares(const Template* source, int count)
{
    if (source == nullptr)
    {
        return;
    }
    Instances& list = m_instances[source];
    // Only records the target; Restock does the building.
    list.spareTarget = std::max(0, count);
}

void ObjectPool::Restock()
{
    for (auto& [source, list] : m_instances)
    {
        Restock(source, list);
    }
}

void ObjectPool::Restock(const Template* source, Instances& list)
{
    // Room in the lists for every spare to join without growing them.
    std::size_t most = list.all.size() + static_cast<std::size_t>(list.spareTarget);
    list.all.reserve(most);
    list.idle.reserve(most);
    list.spares.reserve(static_cast<std::size_t>(list.spareTarget));
    while (static_cast<int>(list.spares.size()) < list.spareTarget)
    {
        GameObject* o = source->Build(m_scene);
        if (o == nullptr)
        {
            // Without this return, a template that builds nothing would keep the loop running
            // forever.
            return;
        }
        m_scene.SetAside(o);
        list.spares.push_back(o);
    }
}

int ObjectPool::SpareCount(const Template* source) const
{
    auto it = m_instances.find(source);
    return it != m_instances.end() ? static_cast<int>(it->second.spares.size()) : 0;
}

void ObjectPool::Prewarm(const Template* source, int count)
{
    if (source == nullptr)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        Build(source, true);
    }
    // Counts what was asked for, which Size reports, even where Build returned nothing.
    m_instances[source].prewarmed += std::max(0, count);
}

GameObject* ObjectPool::Spawn(const Template* source)
{
    return Take(source, {}, 0.0f, false);
}
GameObject* ObjectPool::Spawn(const Template* source, Vec2 position)
{
    return Take(source, position, 0.0f, true);
}
GameObject* ObjectPool::Spawn(const Template* source, Vec2 position, float eulerZ)
{
    return Take(source, position, eulerZ, true);
}

GameObject* ObjectPool::Take(const Template* source, Vec2 position, float eulerZ, bool placed)
{
    if (source == nullptr)
    {
        return nullptr;
    }
    GameObject* found = nullptr;
    auto it = m_instances.find(source);
    if (it != m_instances.end())
    {
        // Entries of instances destroyed while idle are dropped on the way.
        Instances& list = it->second;
        while (!list.idle.empty() && found == nullptr)
        {
            int index = list.idle.front();
            std::pop_heap(list.idle.begin(), list.idle.end(), std::greater<int>());
            list.idle.pop_back();
            GameObject* o = list.all[static_cast<std::size_t>(index)].Get();
            if (o != nullptr && o->m_pooledIdle && !o->IsDestroyed())
            {
                found = o;
            }
        }
    }
    if (found == nullptr)
    {
        // Not listed as idle, since it is handed out right away.
        found = Build(source, false);
        if (found == nullptr)
        {
            return nullptr;
        }
    }
    // Cleared before the hooks run, because a Recycle from one of them would take a still idle
    // object for one to destroy.
    found->m_pooledIdle = false;
    if (placed)
    {
        // Placed before activation, so the hooks already see the new position and rotation.
        found->transform().SetPosition(position);
        found->transform().SetEulerZ(eulerZ);
    }
    // Activation hooks run again on a reused instance: that is where behaviours reset.
    if (found->activeSelf())
    {
        // Makes the call below a real change from inactive to active.
        found->SetActive(false);
    }
    found->SetActive(true);
    return found;
}

void ObjectPool::Recycle(GameObject* object)
{
    if (object == nullptr || object->IsDestroyed())
    {
        return;
    }
    // Objects that didn't come from the pool, and instances already idle, are destroyed instead of
    // listed.
    if (object->m_poolTemplate == nullptr || object->m_pooledIdle)
    {
        m_scene.Destroy(object);
        return;
    }
    // Listed as idle before its deactivation hooks run, as a spawn from one of them may take it again.
    object->m_pooledIdle = true;
    auto it = m_instances.find(object->m_poolTemplate);
    if (it != m_instances.end() && object->m_poolIndex >= 0)
    {
        Instances& list = it->second;
        list.idle.push_back(object->m_poolIndex);
        std::push_heap(list.idle.begin(), list.idle.end(), std::greater<int>());
    }
    object->SetActive(false);
}

int ObjectPool::IdleCount(const Template* source) const
{
    auto it = m_instances.find(source);
    if (it == m_instances.end())
    {
        return 0;
    }
    // Goes by the flag, as the idle list may still hold entries of destroyed instances.
    int n = 0;
    for (const ObjectHandle& h : it->second.all)
    {
        GameObject* o = h.Get();
        n += (o != nullptr && o->m_pooledIdle) ? 1 : 0;
    }
    return n;
}

int ObjectPool::ActiveCount(const Template* source) const
{
    auto it = m_instances.find(source);
    if (it == m_instances.end())
    {
        return 0;
    }
    int n = 0;
    for (const ObjectHandle& h : it->second.all)
    {
        const GameObject* o = h.Get();
        // A spawned instance that is inactive, itself or through a parent, counts as neither
        // active nor idle.
        n += (o != nullptr && !o->m_pooledIdle && o->activeInHierarchy()) ? 1 : 0;
    }
    return n;
}

int ObjectPool::Size(const Template* source) const
{
    auto it = m_instances.find(source);
    // The configured size, not a count of living objects: 10 prewarmed and a spare target of 4
    // give 14.
    return it != m_instances.end() ? it->second.prewarmed + it->second.spareTarget : 0;
}

int ObjectPool::InstanceCount(const Template* source) const
{
    auto it = m_instances.find(source);
    if (it == m_instances.end())
    {
        return 0;
    }
    int n = 0;
    for (const ObjectHandle& h : it->second.all)
    {
        // Spares are left out, as they join this list only once Build adopts them.
        n += h.IsAlive() ? 1 : 0;
    }
    return n;
}

} // namespace pf
