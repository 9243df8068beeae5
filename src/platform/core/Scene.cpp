/*
 * Keeps a scene's objects in parallel lists: m_all in creation order, m_roots for the top of each
 * hierarchy, m_activeObjects for what is switched on, and m_active for the behaviours the frame
 * walks. Creation order comes from one counter, m_nextOrder, shared by objects and behaviours, and
 * the tick walk relies on m_active staying sorted by it. Destroy only queues an object;
 * FlushDestroyed tears it down and hands its memory back to Create for reuse. Instances built
 * ahead leave the lists through SetAside and return through TakeBack with fresh order numbers.
 */
#include "platform/core/Scene.h"

#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiKind.h"

#include <algorithm>
#include <cassert>

namespace pf
{

Scene::Scene(World& world) : m_world(world)
{
}

Scene::~Scene()
{
    m_tearingDown = true;
    // Deactivate first so every behaviour stops its routines and calls, then destroy.
    for (std::size_t i = m_roots.size(); i > 0; --i)
    {
        m_roots[i - 1]->SetActive(false);
    }
    while (!m_roots.empty())
    {
        DestroyNow(m_roots.back());
    }
    // A spare is not in m_roots, so DestroyNow cannot unlist it; it is popped here first, or the
    // loop would not end.
    while (!m_spares.empty())
    {
        GameObject* spare = m_spares.back();
        m_spares.pop_back();
        DestroyNow(spare);
    }
}

GameObject* Scene::Create(std::string_view name, GameObject* parent, bool active)
{
    GameObject* o;
    // A reused object still carries values from its last life, so the lines below set them afresh.
    // m_generation is left alone: it keeps counting, which is how the new object differs from the
    // one that had this memory before.
    if (!m_free.empty())
    {
        o = m_free.back();
        m_free.pop_back();
    }
    else
    {
        m_storage.push_back(std::unique_ptr<GameObject>(new GameObject()));
        o = m_storage.back().get();
    }
    o->m_scene = this;
    o->m_name.assign(name.data(), name.size());
    o->m_tag = "Untagged";
    o->m_layer = 0;
    o->m_activeSelf = active;
    o->m_activeInHierarchy = false;
    o->m_alive = true;
    o->m_destroyPending = false;
    o->m_pooledIdle = false;
    o->m_poolTemplate = nullptr;
    o->m_poolIndex = -1;
    o->m_activeIndex = -1;
    o->m_transformListeners = 0;
    o->m_order = m_nextOrder++;
    o->m_transform = Transform();
    o->m_transform.m_owner = o;
    o->m_parent = parent;
    if (parent != nullptr)
    {
        parent->m_children.push_back(o);
    }
    else
    {
        m_roots.push_back(o);
    }
    m_all.push_back(o);
    // Must come before ListActive: m_all may just have grown, and the active list gets the same
    // room so that its push does not allocate.
    MatchActiveRoom();
    m_liveCount += 1;
    // Under an inactive parent the object stays inactive in the hierarchy, and only m_activeSelf
    // remembers that it was asked to be active.
    o->m_activeInHierarchy = active && (parent == nullptr || parent->m_activeInHierarchy);
    if (o->m_activeInHierarchy)
    {
        ListActive(o, true);
    }
    NoteUiChange(parent);
    return o;
}

// The order matters: the parent is set first so that the position is applied under it, and
// activation comes last so that the hooks find the object in place. Returns null when the template
// builds nothing.
GameObject* Scene::Instantiate(const Template& source, Vec2 position, float eulerZ, GameObject* parent)
{
    GameObject* o = source.Build(*this);
    if (o == nullptr)
    {
        return nullptr;
    }
    if (parent != nullptr)
    {
        o->transform().SetParent(&parent->transform(), false);
    }
    o->transform().SetPosition(position);
    o->transform().SetEulerZ(eulerZ);
    if (source.startsActive())
    {
        o->SetActive(true);
    }
    return o;
}

void Scene::Destroy(GameObject* object)
{
    // Twice before it goes is fine; once it has gone, its pointer may already be another object's.
    assert((object == nullptr || object->m_alive) && "an object destroyed after it was destroyed");
    if (object == nullptr || !object->m_alive || object->m_destroyPending)
    {
        return;
    }
    // The flag keeps a second request before the flush from queuing the object twice.
    object->m_destroyPending = true;
    m_destroyQueue.push_back(object);
}

void Scene::FlushDestroyed()
{
    if (m_destroyQueue.empty())
    {
        return;
    }
    // Destroying may queue more (an object's destruction hook destroying another). Hooks may also
    // create objects: those get fresh memory, since a slot freed here is still listed in m_all and
    // may still wait further down the queue.
    m_flushing = true;
    // Goes by index and rereads the size, because hooks can append to the queue during the loop,
    // which could invalidate iterators.
    for (std::size_t i = 0; i < m_destroyQueue.size(); ++i)
    {
        GameObject* o = m_destroyQueue[i];
        // It may be dead already: when a parent and its child are both queued, destroying the
        // parent takes the child along.
        if (o->m_alive)
        {
            o->SetActive(false);
            DestroyNow(o);
        }
    }
    m_destroyQueue.clear();
    // The dead leave m_all before their memory becomes reusable. A reused object is alive again,
    // so its old entry would survive this pass and the object would be listed twice.
    m_all.erase(std::remove_if(m_all.begin(), m_all.end(), [](GameObject* o) { return !o->m_alive; }),
                m_all.end());
    m_free.insert(m_free.end(), m_freedInFlush.begin(), m_freedInFlush.end());
    m_freedInFlush.clear();
    m_flushing = false;
}

// Tears down depth first: the children, then the object's own hooks, then its components, then its
// place in the hierarchy. It leaves m_all alone, so a dead object stays listed there until
// FlushDestroyed compacts the list.
void Scene::DestroyNow(GameObject* object)
{
    if (!object->m_alive)
    {
        return;
    }
    // Has to run while the components and the parent link are still there, since it looks for UI
    // components on the object and above it.
    NoteUiChange(object);
    if (object->m_activeInHierarchy && !m_tearingDown)
    {
        object->PropagateActivation(false);
    }
    // Each child erases itself from m_children as it goes, which is what ends the loop.
    while (!object->m_children.empty())
    {
        DestroyNow(object->m_children.back());
    }
    // The hooks get a pass of their own, so that each can still reach the object's other
    // components.
    for (auto& c : object->m_components)
    {
        if (c->m_created)
        {
            c->OnDestroy();
        }
    }
    for (auto& c : object->m_components)
    {
        // A behaviour still in m_active must leave it before the components are freed below, or
        // the next tick would follow a dangling pointer.
        if (c->m_isBehaviour && c->m_enableCalled)
        {
            DeactivateBehaviour(static_cast<Behaviour*>(c.get())); // torn down without its deactivation hook
        }
        CountComponent(*c, -1);
    }
    object->m_components.clear();
    if (object->m_parent != nullptr)
    {
        auto& siblings = object->m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    }
    else
    {
        RemoveRoot(object);
    }
    object->m_parent = nullptr;
    object->m_alive = false;
    object->m_destroyPending = false;
    if (object->m_activeInHierarchy)
    {
        object->m_activeInHierarchy = false; // the scene tearing down
        ListActive(object, false);
    }
    object->m_generation += 1;
    object->m_tweenCount = 0; // its tweens end silently: their handles no longer find it
    m_liveCount -= 1;
    (m_flushing ? m_freedInFlush : m_free).push_back(object);
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    out.clear();
    // A list kept by the caller never grows again: room for every object that could be in play.
    if (out.capacity() < m_all.size())
    {
        out.reserve(m_all.size() + m_spareObjects);
    }
    for (GameObject* o : m_all)
    {
        // The m_alive test matters during a flush, when m_all still holds objects already torn
        // down.
        if (o->m_alive && o->m_activeInHierarchy && o->m_tag == tag)
        {
            out.push_back(o);
        }
    }
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (GameObject* o : m_all)
    {
        if (o->m_alive && o->m_activeInHierarchy && o->m_tag == tag)
        {
            return o;
        }
    }
    return nullptr;
}

// For "Canvas/PanelHome" the head is "Canvas" and the rest "PanelHome". Roots may share a name:
// when one has no such descendant, the search goes on to the next root of that name. Inactive
// roots are found too.
GameObject* Scene::Find(std::string_view path) const
{
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* root : m_roots)
    {
        if (root->m_name != head)
        {
            continue;
        }
        if (slash == std::string_view::npos)
        {
            return root;
        }
        std::string rest(path.substr(slash + 1));
        if (Transform* t = root->m_transform.Find(rest.c_str()))
        {
            return t->gameObject();
        }
    }
    return nullptr;
}

namespace
{
bool EarlierBehaviour(const Behaviour* a, const Behaviour* b)
{
    return a->order() < b->order();
}
} // namespace

// Both passes walk the active list in creation order. Hooks may activate and deactivate behaviours on the
// way: the walk then goes on from the first behaviour created after the one it last visited, so what it
// visits is what a walk over every behaviour checking each one's state would visit.
void Scene::TickBehaviours()
{
    // First-frame hooks: objects activated during this pass start in the same pass.
    std::size_t i = 0;
    // With orders 3, 5, 8 active and 5 just visited, i is 2. If its hook adds 6 and removes 3, the
    // list is 5, 6, 8 and index 2 would skip 6; the counter has moved, so the search for the first
    // order above 5 sets i to 1. Order numbers start at 1, so a lastOrder of 0 stands before the
    // first behaviour.
    std::uint64_t seen = m_activeChanges;
    std::uint64_t lastOrder = 0;
    for (;;)
    {
        if (seen != m_activeChanges)
        {
            seen = m_activeChanges;
            i = static_cast<std::size_t>(std::upper_bound(m_active.begin(), m_active.end(), lastOrder,
                                                          [](std::uint64_t order, const Behaviour* b)
                                                          { return order < b->order(); }) -
                                         m_active.begin());
        }
        if (i >= m_active.size())
        {
            break;
        }
        Behaviour* b = m_active[i++];
        lastOrder = b->m_order;
        if (!b->m_started && b->isActiveAndEnabled())
        {
            // Marked before the call, so a hook that switches its own behaviour off and on again
            // does not get a second start.
            b->m_started = true;
            b->OnStart();
        }
    }
    // Frame ticks, in creation order. Behaviours created during the pass start next frame.
    const std::uint64_t createdBefore = m_nextOrder;
    i = 0;
    seen = m_activeChanges;
    lastOrder = 0;
    for (;;)
    {
        if (seen != m_activeChanges)
        {
            seen = m_activeChanges;
            i = static_cast<std::size_t>(std::upper_bound(m_active.begin(), m_active.end(), lastOrder,
                                                          [](std::uint64_t order, const Behaviour* b)
                                                          { return order < b->order(); }) -
                                         m_active.begin());
        }
        // The list is sorted, so the first behaviour at or past createdBefore ends the walk.
        if (i >= m_active.size() || m_active[i]->m_order >= createdBefore)
        {
            break;
        }
        Behaviour* b = m_active[i++];
        lastOrder = b->m_order;
        // One first activated during this pass is not started yet; it waits for the next frame's
        // start pass, so its start hook comes before its first tick.
        if (b->m_started && b->isActiveAndEnabled())
        {
            b->OnTick();
        }
    }
}

// Keeps m_active sorted by creation order. The newest behaviour goes straight to the back; an
// older one being switched on again is inserted at its place.
void Scene::ActivateBehaviour(Behaviour* behaviour)
{
    m_activeChanges += 1;
    if (m_active.empty() || EarlierBehaviour(m_active.back(), behaviour))
    {
        m_active.push_back(behaviour);
        return;
    }
    m_active.insert(std::upper_bound(m_active.begin(), m_active.end(), behaviour, EarlierBehaviour),
                    behaviour);
}

// Order numbers are unique, so the binary search lands on the behaviour if it is listed. If it is
// not, nothing changes and running walks are not disturbed.
void Scene::DeactivateBehaviour(Behaviour* behaviour)
{
    auto it = std::lower_bound(m_active.begin(), m_active.end(), behaviour, EarlierBehaviour);
    if (it != m_active.end() && *it == behaviour)
    {
        m_active.erase(it);
        m_activeChanges += 1;
    }
}

void Scene::RegisterBehaviour(Behaviour* behaviour)
{
    behaviour->m_order = m_nextOrder++;
}

void Scene::AddRoot(GameObject* object)
{
    m_roots.push_back(object);
}

void Scene::ListActive(GameObject* object, bool active)
{
    if (active)
    {
        object->m_activeIndex = static_cast<int>(m_activeObjects.size());
        m_activeObjects.push_back(object);
        return;
    }
    // Fills the gap with the last entry: removing B from A, B, C, D leaves A, D, C, with D's index
    // now 1. When the object is itself the last entry, the line above the pop writes its old index
    // back, so the reset to -1 has to come last.
    auto i = static_cast<std::size_t>(object->m_activeIndex);
    m_activeObjects[i] = m_activeObjects.back();
    m_activeObjects[i]->m_activeIndex = static_cast<int>(i);
    m_activeObjects.pop_back();
    object->m_activeIndex = -1;
}

// Only the sign of change counts. A component in several families is counted once under each of
// them.
void Scene::CountComponent(const Component& component, int change)
{
    auto add = [change](std::size_t& count, bool counted)
    {
        if (counted)
        {
            count = change > 0 ? count + 1 : count - 1;
        }
    };
    const std::uint8_t families = component.families();
    add(m_counts.behaviours, component.isBehaviour());
    add(m_counts.colliders, (families & kFamilyCollider) != 0);
    add(m_counts.bodies, (families & kFamilyRigidbody) != 0);
    add(m_counts.animations, (families & kFamilyAnimation) != 0);
    add(m_counts.drawables, (families & kFamilyDrawable) != 0);
    add(m_counts.uiParts, component.kindTag() != kUiNone);
}

void Scene::MatchActiveRoom()
{
    if (m_activeObjects.capacity() < m_all.capacity())
    {
        m_activeObjects.reserve(m_all.capacity());
    }
}

// Looks from the object upwards and stops at the first UI component, so one call raises the
// version by at most 1; a null object changes nothing.
void Scene::NoteUiChange(const GameObject* object)
{
    // The UI's classes are the only ones that carry a kind mark.
    for (const GameObject* o = object; o != nullptr; o = o->m_parent)
    {
        for (const auto& c : o->m_components)
        {
            if (c->kindTag() != kUiNone)
            {
                m_uiVersion += 1;
                return;
            }
        }
    }
}

namespace
{
std::size_t CountSubtree(const GameObject* object)
{
    std::size_t n = 1;
    for (const GameObject* child : object->children())
    {
        n += CountSubtree(child);
    }
    return n;
}
} // namespace

// Accepts only an inactive root and ignores anything else. Its components stay in m_counts, and
// its order numbers stay as they are until TakeBack renews them.
void Scene::SetAside(GameObject* root)
{
    if (root == nullptr || root->m_parent != nullptr || root->m_activeInHierarchy)
    {
        return;
    }
    // A template builds its objects one after another, so they are the newest in the list.
    std::size_t n = CountSubtree(root);
    // Searches only the last n entries of m_all, so the cost does not grow with the scene. This
    // holds only if nothing else was created after the root's objects.
    auto first =
        std::remove_if(m_all.end() - static_cast<std::ptrdiff_t>(std::min(n, m_all.size())), m_all.end(),
                       [root](GameObject* o)
                       {
                           for (GameObject* up = o; up != nullptr; up = up->m_parent)
                           {
                               if (up == root)
                               {
                                   return true;
                               }
                           }
                           return false;
                       });
    m_all.erase(first, m_all.end());
    RemoveRoot(root);
    m_liveCount -= static_cast<int>(n);
    m_spares.push_back(root);
    m_spareObjects += n;
    // Room for every spare to come back without the lists growing (doubling, as building many spares
    // in a row would otherwise copy the lists each time).
    auto roomFor = [](std::vector<GameObject*>& list, std::size_t more)
    {
        if (list.capacity() < list.size() + more)
        {
            list.reserve(std::max(list.size() + more, 2 * list.capacity()));
        }
    };
    // Reserves for the objects of all spares together, not just this root's. With 100 entries, a
    // capacity of 128 and 40 spare objects, 140 are needed and the list grows to 256.
    roomFor(m_all, m_spareObjects);
    roomFor(m_roots, m_spares.size());
    MatchActiveRoom();
}

// Shifts the objects and behaviours of a subtree by the same offset, which keeps their order among
// themselves, and raises last to the highest number given out.
void Scene::Restamp(GameObject* object, std::uint64_t offset, std::uint64_t& last)
{
    object->m_order += offset;
    last = std::max(last, object->m_order);
    for (const auto& c : object->m_components)
    {
        if (c->m_isBehaviour)
        {
            auto* b = static_cast<Behaviour*>(c.get());
            b->m_order += offset;
            last = std::max(last, b->m_order);
        }
    }
    for (GameObject* child : object->m_children)
    {
        Restamp(child, offset, last);
    }
}

void Scene::AppendSubtree(GameObject* object)
{
    m_all.push_back(object);
    for (GameObject* child : object->m_children)
    {
        AppendSubtree(child);
    }
}

// Returns the root still inactive; activating it is left to the caller. A root that is not set
// aside is ignored.
void Scene::TakeBack(GameObject* root)
{
    auto it = std::find(m_spares.begin(), m_spares.end(), root);
    if (it == m_spares.end())
    {
        return;
    }
    m_spares.erase(it);
    // Its numbers started at the root's, the first thing the template created.
    std::uint64_t offset = m_nextOrder - root->m_order;
    std::uint64_t last = 0;
    // With a root numbered 40, its behaviour 41, a child 42 and m_nextOrder at 100, the offset is
    // 60: they become 100, 101 and 102, and the counter goes on from 103.
    Restamp(root, offset, last);
    m_nextOrder = last + 1;
    std::size_t from = m_all.size();
    AppendSubtree(root);
    // AppendSubtree adds depth first, which need not be the order of creation, so the new tail is
    // sorted to keep m_all in order.
    std::sort(m_all.begin() + static_cast<std::ptrdiff_t>(from), m_all.end(),
              [](const GameObject* a, const GameObject* b) { return a->m_order < b->m_order; });
    std::size_t n = m_all.size() - from;
    m_spareObjects -= n;
    m_liveCount += static_cast<int>(n);
    m_roots.push_back(root);
}

// Does nothing for an object that is not a root, which DestroyNow relies on for spares. The other
// roots keep their order, and Find depends on it when names repeat.
void Scene::RemoveRoot(GameObject* object)
{
    auto it = std::find(m_roots.begin(), m_roots.end(), object);
    if (it != m_roots.end())
    {
        m_roots.erase(it);
    }
}

} // namespace pf
