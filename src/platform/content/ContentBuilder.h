#pragma once

// Building staged content objects into a scene, shared by the template and scene builds; not for game code.

#ifndef EF_PLATFORM_INTERNAL
#error "ContentBuilder.h is internal to the engine layer"
#endif

#include "platform/content/ContentStaging.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace pf
{

class Component;
class GameObject;
class Scene;

// What one build made of each staged object or component: added as they are made, sorted once before the
// first look-up. A pool's build of a small template makes a handful; a hash table's node for each cost
// more than the rest of such a build.
template <class K, class V> class BuiltTable
{
public:
    void Add(const K* key, V* value)
    {
        m_entries.push_back({key, value});
        m_sorted = false;
    }

    V* Find(const K* key) const
    {
        auto byKey = [](const Entry& e, const K* k) { return std::less<const K*>()(e.first, k); };
        if (!m_sorted)
        {
            std::sort(m_entries.begin(), m_entries.end(),
                      [](const Entry& a, const Entry& b) { return std::less<const K*>()(a.first, b.first); });
            m_sorted = true;
        }
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, byKey);
        return it != m_entries.end() && it->first == key ? it->second : nullptr;
    }

private:
    using Entry = std::pair<const K*, V*>;
    mutable std::vector<Entry> m_entries;
    mutable bool m_sorted = true;
};

// Builds staged objects into a scene: objects and components first, then every field,
// so that references between objects of one file find their targets.
class ContentBuilder
{
public:
    explicit ContentBuilder(Scene& scene) : m_scene(scene) {}

    // The object of d (a placed template's build, or d's own object, components and children), inactive
    // unless active; its fields are set by ApplyFields.
    GameObject* Create(const ObjectDesc& d, GameObject* parent, bool active);
    // Every staged field and override of d and its children, onto what Create made.
    void ApplyFields(const ObjectDesc& d);
    GameObject* Object(const ObjectDesc* d) const { return m_objects.Find(d); }
    // A staged value with its object and component references turned into what this build made.
    FieldValue Resolve(const FieldType& type, const StagedValue& staged) const;

private:
    Scene& m_scene;
    BuiltTable<ObjectDesc, GameObject> m_objects;
    BuiltTable<ComponentDesc, Component> m_components;
};

} // namespace pf
