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

    // Returns an active instance: the first idle one that still exists, or a new one.
    // It is placed first, then activated, so its activation hook sees the new position.
    GameObject* Spawn(const Template* source);
    GameObject* Spawn(const Template* source, Vec2 position);
    GameObject* Spawn(const Template* source, Vec2 position, float eulerZ);

    // Deactivates a pooled instance and keeps it; destroys an object that did not come
    // from a pool, or one that is already idle.
    void Recycle(GameObject* object);

    int IdleCount(const Template* source) const;
    int InstanceCount(const Template* source) const;

private:
    GameObject* Take(const Template* source, Vec2 position, float eulerZ, bool placed);
    GameObject* Build(const Template* source);

    Scene& m_scene;
    std::unordered_map<const Template*, std::vector<ObjectHandle>> m_instances;
};

} // namespace pf
