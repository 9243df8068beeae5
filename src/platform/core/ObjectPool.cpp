#include "platform/core/ObjectPool.h"

#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace pf
{

GameObject* ObjectPool::Build(const Template* source)
{
    GameObject* o = source->Build(m_scene);
    if (o == nullptr)
    {
        return nullptr;
    }
    o->m_poolTemplate = source;
    o->m_pooledIdle = true;
    m_instances[source].push_back(ObjectHandle(o));
    return o;
}

void ObjectPool::Prewarm(const Template* source, int count)
{
    if (source == nullptr)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        Build(source);
    }
}

GameObject* ObjectPool::Spawn(const Template* source) { return Take(source, {}, 0.0f, false); }
GameObject* ObjectPool::Spawn(const Template* source, Vec2 position) { return Take(source, position, 0.0f, true); }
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
        for (const ObjectHandle& h : it->second)
        {
            GameObject* o = h.Get();
            if (o != nullptr && o->m_pooledIdle && !o->IsDestroyed())
            {
                found = o;
                break;
            }
        }
    }
    if (found == nullptr)
    {
        found = Build(source);
        if (found == nullptr)
        {
            return nullptr;
        }
    }
    found->m_pooledIdle = false;
    if (placed)
    {
        found->transform().SetPosition(position);
        found->transform().SetEulerZ(eulerZ);
    }
    // Activation hooks run again on a reused instance: that is where behaviours reset.
    if (found->activeSelf())
    {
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
    if (object->m_poolTemplate == nullptr || object->m_pooledIdle)
    {
        m_scene.Destroy(object);
        return;
    }
    object->m_pooledIdle = true;
    object->SetActive(false);
}

int ObjectPool::IdleCount(const Template* source) const
{
    auto it = m_instances.find(source);
    if (it == m_instances.end())
    {
        return 0;
    }
    int n = 0;
    for (const ObjectHandle& h : it->second)
    {
        GameObject* o = h.Get();
        n += (o != nullptr && o->m_pooledIdle) ? 1 : 0;
    }
    return n;
}

int ObjectPool::InstanceCount(const Template* source) const
{
    auto it = m_instances.find(source);
    if (it == m_instances.end())
    {
        return 0;
    }
    int n = 0;
    for (const ObjectHandle& h : it->second)
    {
        n += h.IsAlive() ? 1 : 0;
    }
    return n;
}

} // namespace pf
