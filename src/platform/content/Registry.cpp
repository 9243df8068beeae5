/*
 * Answers the lookups that content loading needs and words each field kind for messages. The Find
 * functions scan a table in registration order and return a pointer to the first match, or nullptr
 * when there is none. Class and enum entries sit behind unique_ptr, so pointers to them survive
 * later registrations.
 */
#include "platform/content/Registry.h"

namespace pf
{

const char* FieldKindName(FieldKind kind)
{
    switch (kind)
    {
    case FieldKind::Int:
        return "a whole number";
    case FieldKind::Float:
        return "a number";
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::String:
        return "a string";
    case FieldKind::Vec2:
        return "a vector [x, y]";
    case FieldKind::Color:
        return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])";
    case FieldKind::Enum:
        return "a name";
    case FieldKind::Template:
        return "a template name";
    case FieldKind::Object:
        return "an object path (\"$Parent/Child\")";
    case FieldKind::Sprite:
        return "a sprite (\"sheet/frame\")";
    case FieldKind::AnimationClip:
        return "an animation clip (\"sheet/clip\")";
    case FieldKind::AudioClip:
        return "a sound clip name";
    case FieldKind::Component:
        return "an object path (\"$Parent/Child\")";
    case FieldKind::Operation:
        return "an operation (\"$Path/To/Object:Operation\")";
    case FieldKind::List:
        return "a list";
    case FieldKind::Custom:
        return "a table";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new kind has no wording.
    return "a value";
}

const int* EnumInfo::Find(std::string_view value) const
{
    for (const auto& [n, v] : values)
    {
        if (n == value)
        {
            // A pointer rather than the number itself, so that an enumerator worth 0 differs from
            // "not found".
            return &v;
        }
    }
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const
{
    for (const FieldInfo& f : fields)
    {
        if (f.name == field)
        {
            return &f;
        }
    }
    return nullptr;
}

const char* ComponentClassName(const Registry& registry, const std::type_info& type)
{
    for (const auto& c : registry.classes())
    {
        // The typeid of the dereferenced prototype is its exact class, so a derived class never
        // answers for its base. NewClass lists an entry before Class fills in its prototype, hence
        // the null check.
        if (c->prototype != nullptr && typeid(*c->prototype) == type)
        {
            return c->name.c_str();
        }
    }
    return type.name();
}

ClassInfo& Registry::NewClass(const char* name)
{
    if (Find(name) != nullptr)
    {
        // A duplicate is recorded but still gets an entry, so the chained Field calls have
        // something to fill; Find keeps returning the first one.
        AddError(std::string("class ") + name + " is registered twice");
    }
    m_classes.push_back(std::make_unique<ClassInfo>());
    m_classes.back()->name = name;
    return *m_classes.back();
}

const ClassInfo* Registry::Find(std::string_view name) const
{
    for (const auto& c : m_classes)
    {
        if (c->name == name)
        {
            return c.get();
        }
    }
    return nullptr;
}

const int* Registry::FindLayer(std::string_view name) const
{
    for (const auto& [n, index] : m_layers)
    {
        if (n == name)
        {
            // Points into the vector itself, so a later Layer call may invalidate it.
            return &index;
        }
    }
    return nullptr;
}

const Registry::GroundKindInfo* Registry::FindGroundKind(std::string_view tag) const
{
    for (const GroundKindInfo& kind : m_groundKinds)
    {
        if (kind.tag == tag)
        {
            return &kind;
        }
    }
    return nullptr;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const
{
    for (const auto& [t, info] : m_enums)
    {
        if (t == type)
        {
            return info.get();
        }
    }
    return nullptr;
}

} // namespace pf
