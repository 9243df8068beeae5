#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pf
{

class Behaviour;
class GameObject;
class Template;
class World;

// How many components of each kind the scene's objects hold, the spares' included: what
// Scene::ForEachComponent would find, kept as components come and go.
struct ComponentCounts
{
    std::size_t behaviours = 0;
    std::size_t colliders = 0;
    std::size_t bodies = 0;
    std::size_t animations = 0;
    std::size_t drawables = 0;
    std::size_t uiParts = 0; // components of the UI's classes (a kind mark)
};

// Owns every scene object; runs the first-frame and frame-tick hooks and deferred destruction.
class Scene
{
public:
    explicit Scene(World& world);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return m_world; }

    // A new object, active unless asked otherwise, under parent or at the scene root.
    GameObject* Create(std::string_view name, GameObject* parent = nullptr, bool active = true);
    // A copy of a template, placed and then activated when the template says so.
    GameObject* Instantiate(const Template& source, Vec2 position, float eulerZ = 0.0f,
                            GameObject* parent = nullptr);
    // Destruction happens at the end of the frame; the object is deactivated then.
    void Destroy(GameObject* object);
    void FlushDestroyed();

    const std::vector<GameObject*>& roots() const { return m_roots; }
    // Every live object, in creation order (drawing walks it).
    const std::vector<GameObject*>& objects() const { return m_all; }
    // Every object active in the hierarchy, in no set order.
    const std::vector<GameObject*>& activeObjects() const { return m_activeObjects; }
    // Every object active in the hierarchy with this tag, in creation order.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // A root object by name, or a descendant by a path such as "Canvas/PanelHome".
    GameObject* Find(std::string_view path) const;
    int ObjectCount() const { return m_liveCount; }

    // First-frame hooks of behaviours not yet started, then every active behaviour's tick.
    void TickBehaviours();

    // Bookkeeping called by GameObject and Component.
    void RegisterBehaviour(Behaviour* behaviour);
    void ActivateBehaviour(Behaviour* behaviour);   // its activation hook is about to run
    void DeactivateBehaviour(Behaviour* behaviour); // its deactivation hook is about to run
    int ActiveBehaviourCount() const { return static_cast<int>(m_active.size()); }
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void ListActive(GameObject* object, bool active); // its active-in-hierarchy flag has just changed
    void CountComponent(const Component& component, int change); // attached (+1) or torn down (-1)

    // Spares, for the pool: a root just built (inactive, the last thing created) leaves the scene's lists
    // and waits outside them; TakeBack returns it as if it were built at that moment (fresh creation
    // order for its objects and behaviours, at the end of the object and root lists), so building ahead
    // changes nothing that runs in creation order. Neither allocates once SetAside has run.
    void SetAside(GameObject* root);
    void TakeBack(GameObject* root);
    std::size_t spareObjectCount() const { return m_spareObjects; }

    // The components of every object that can come into play, by kind, without walking them.
    const ComponentCounts& componentCounts() const { return m_counts; }
    // Every component of every object that can come into play: the live objects and the spares.
    template <class F> void ForEachComponent(F&& callback) const
    {
        for (const GameObject* o : m_all)
        {
            VisitComponents(o, false, callback);
        }
        for (const GameObject* o : m_spares)
        {
            VisitComponents(o, true, callback);
        }
    }
    // Grows when an object of a UI hierarchy (one with a UI component on it or above it) is activated,
    // deactivated, reparented, given or stripped of components, or has a UI component switched: the
    // UI lays out again only then (see UiSystem).
    std::uint64_t uiVersion() const { return m_uiVersion; }
    void NoteUiChange(const GameObject* object);

    // Sizes the active-behaviour list for behaviours of them at once.
    void ReserveBehaviours(std::size_t behaviours) { m_active.reserve(behaviours); }

private:
    template <class F> static void VisitComponents(const GameObject* o, bool subtree, F& callback)
    {
        for (const auto& c : o->components())
        {
            callback(*c);
        }
        for (std::size_t i = 0; subtree && i < o->children().size(); ++i)
        {
            VisitComponents(o->children()[i], true, callback);
        }
    }
    void DestroyNow(GameObject* object);
    void Restamp(GameObject* object, std::uint64_t offset, std::uint64_t& last);
    void AppendSubtree(GameObject* object);
    void MatchActiveRoom();

    World& m_world;
    std::vector<std::unique_ptr<GameObject>> m_storage;
    std::vector<GameObject*> m_free;
    std::vector<GameObject*> m_freedInFlush; // reusable once the flush has dropped them from m_all
    std::vector<GameObject*> m_all;          // live objects in creation order (compacted after destruction)
    std::vector<GameObject*> m_roots;
    // Active objects are live ones, so this list has as much room as m_all and never grows in play.
    std::vector<GameObject*> m_activeObjects;
    // Behaviours whose activation hook ran (and no deactivation hook since), in creation order: what the
    // frame walks. m_activeChanges counts insertions and removals, so a walk notices them.
    std::vector<Behaviour*> m_active;
    std::uint64_t m_activeChanges = 0;
    // Calls visit on each behaviour of m_active created before createdBefore, in creation order, going
    // on after the hooks change the list (see TickBehaviours).
    template <class Visit> void WalkActive(std::uint64_t createdBefore, Visit visit);
    std::vector<GameObject*> m_destroyQueue;
    std::vector<GameObject*> m_spares; // set-aside roots, destroyed with the scene
    std::size_t m_spareObjects = 0;    // objects under them
    ComponentCounts m_counts;
    std::uint64_t m_nextOrder = 1;
    std::uint64_t m_uiVersion = 1;
    int m_liveCount = 0;
    bool m_flushing = false;
    bool m_tearingDown = false;
};

} // namespace pf
