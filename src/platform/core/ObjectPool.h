#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <unordered_map>
#include <vector>

namespace pf
{

class GameObject;
class Scene;
class Template;

// Keeps idle instances of templates for reuse: bullets, effects, items, enemies.
class ObjectPool
{
public:
    explicit ObjectPool(Scene& scene) : m_scene(scene) {}

    // Start-up list: builds count idle instances of a template.
    void Prewarm(const Template* source, int count);

    // Returns an active instance: the first idle one that still exists (in the order they were built), or a
    // new one. The idle ones wait in a free list, so a spawn does not look at the busy ones.
    // It is placed first, then activated, so its activation hook sees the new position.
    GameObject* Spawn(const Template* source);
    GameObject* Spawn(const Template* source, Vec2 position);
    GameObject* Spawn(const Template* source, Vec2 position, float eulerZ);

    // Deactivates a pooled instance and keeps it; destroys an object that did not come
    // from a pool, or one that is already idle.
    void Recycle(GameObject* object);

    int IdleCount(const Template* source) const;
    int InstanceCount(const Template* source) const;
    // Instances out of the pool and active in the scene.
    int ActiveCount(const Template* source) const;
    // A template's pool size: the instances built for it at start-up and its spares, what it holds ready.
    int Size(const Template* source) const;
    // Calls f(template) for every template the pool has instances or spares of, in no set order.
    template <class F> void ForEachTemplate(F&& f) const
    {
        for (const auto& entry : m_instances)
        {
            f(entry.first);
        }
    }

    // Builds idle instances until the template has count of them (for pools grown at a stage's start).
    void Reserve(const Template* source, int count);

    // Spares: instances built ahead but kept out of the scene and out of the pool's order. When the pool
    // runs short it takes a spare in place of building one, and the spare joins as a fresh build would
    // (see Scene::SetAside), so what runs is the same whether or not spares were there. SetSpares says
    // how many a template keeps; Restock builds the missing ones (before a stage starts, never in the
    // middle of play: see World::ReserveForPlay).
    void SetSpares(const Template* source, int count);
    void Restock();
    int SpareCount(const Template* source) const;

private:
    // A template's instances in the order they were built, and the indices of the idle ones, kept as a
    // heap whose top is the lowest index.
    struct Instances
    {
        std::vector<ObjectHandle> all;
        std::vector<int> idle;
        std::vector<GameObject*> spares;
        int spareTarget = 0;
        int prewarmed = 0;
    };
    GameObject* Take(const Template* source, Vec2 position, float eulerZ, bool placed);
    GameObject* Build(const Template* source, bool idle);
    void Restock(const Template* source, Instances& list);

    Scene& m_scene;
    std::unordered_map<const Template*, Instances> m_instances;
};

} // namespace pf
