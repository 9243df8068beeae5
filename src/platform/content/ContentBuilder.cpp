/*
 * Turns checked object descriptions into live objects in two steps: Create builds the tree and
 * records which object and component came from which description, then ApplyFields sets the
 * values. Resolve uses those records to turn references between descriptions into live pointers,
 * so Create must have run for whatever a field refers to. ContentTemplate::Build runs both steps
 * with a builder of its own.
 */
#include "platform/content/ContentBuilder.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace pf
{

namespace
{

// Lets the conditional in Resolve yield a reference on both sides; a temporary would need a copy,
// which a vector of unique_ptr does not allow.
const std::vector<std::unique_ptr<Component>> kNoComponents;

} // namespace

GameObject* ContentBuilder::Create(const ObjectDesc& d, GameObject* parent, bool active)
{
    GameObject* o = nullptr;
    if (d.instanceOf != nullptr)
    {
        // Build has already set the template's own fields. Scale, tag and layer stay the
        // template's, while position, z and rotation are replaced below.
        o = d.instanceOf->Build(m_scene);
        if (o == nullptr)
        {
            return nullptr;
        }
        if (parent != nullptr)
        {
            o->transform().SetParent(&parent->transform(), false);
        }
        o->SetName(d.instanceName);
        o->SetActive(active && d.instanceOf->startsActive());
    }
    else
    {
        o = m_scene.Create(d.name, parent, active);
        o->SetTag(d.tag);
        o->SetLayer(d.layer);
        o->transform().SetLocalScale(d.scale);
        for (const ComponentDesc& c : d.components)
        {
            Component* component = c.cls->add(*o);
            component->SetEnabled(c.enabled);
            // The key is the description's address, so descriptions must not move before
            // ApplyFields.
            m_components.Add(&c, component);
        }
        for (const auto& child : d.children)
        {
            Create(*child, o, child->active);
        }
    }
    o->transform().SetLocalPosition(d.position);
    o->transform().SetLocalZ(d.z);
    o->transform().SetLocalEulerZ(d.rotation);
    m_objects.Add(&d, o);
    return o;
}

void ContentBuilder::ApplyFields(const ObjectDesc& d)
{
    GameObject* o = Object(&d);
    if (o == nullptr)
    {
        return;
    }
    for (const ComponentDesc& c : d.components)
    {
        Component* component = m_components.Find(&c);
        for (const StagedField& f : c.fields)
        {
            f.field->set(*component, Resolve(f.field->type, f.value));
        }
    }
    for (const OverrideDesc& ov : d.overrides)
    {
        const auto& components = o->components();
        // The index counts the built instance's components; one past the end is ignored.
        if (ov.component < static_cast<int>(components.size()))
        {
            ov.field.field->set(*components[static_cast<std::size_t>(ov.component)],
                                Resolve(ov.field.field->type, ov.field.value));
        }
    }
    for (const auto& child : d.children)
    {
        ApplyFields(*child);
    }
}

FieldValue ContentBuilder::Resolve(const FieldType& type, const StagedValue& staged) const
{
    FieldValue v = staged.value;
    if (staged.object != nullptr)
    {
        v.object = Object(staged.object);
        // The first match wins: a component the type accepts, or a Behaviour that has the
        // operation named in v.s. Other kinds get only the object.
        for (const auto& c : v.object != nullptr ? v.object->components() : kNoComponents)
        {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            bool match = type.kind == FieldKind::Component
                             ? type.accepts(*c)
                             : (type.kind == FieldKind::Operation && b != nullptr && b->HasOperation(v.s));
            if (match)
            {
                v.component = c.get();
                break;
            }
        }
    }
    if (type.kind == FieldKind::List)
    {
        v.items.clear();
        for (const StagedValue& item : staged.items)
        {
            v.items.push_back(Resolve(*type.element, item));
        }
    }
    return v;
}

GameObject* ContentTemplate::Build(Scene& scene) const
{
    if (root == nullptr)
    {
        return nullptr;
    }
    // A new builder for each call keeps references inside the template within that copy.
    ContentBuilder builder(scene);
    GameObject* o = builder.Create(*root, nullptr, false);
    builder.ApplyFields(*root);
    return o;
}

} // namespace pf
