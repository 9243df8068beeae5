#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace pf
{

class Template;
class AudioClip;
struct Sprite;
struct AnimationClip;

// What a field holds, as content files write it.
enum class FieldKind
{
    Int,           // 3
    Float,         // 2.5 (a whole number too)
    Bool,          // true
    String,        // "text"
    Vec2,          // [x, y] or [x, y, z] (z ignored)
    Color,         // "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1
    Enum,          // "Name" from the enum's table
    Template,      // "TemplateName" (a file of assets/templates)
    Object,        // "$Path/To/Object": a scene object or its transform
    Sprite,        // "sheet/frame" (or "tiles/<set>/<id>")
    AnimationClip, // "sheet/clip"
    AudioClip,     // "clipName"
    Component,     // "$Path/To/Object": the component of the field's class on that object
    Operation,     // "$Path/To/Object:OperationName": a behaviour there that has the operation
    List,          // [ ... ] of the element kind
    Custom,        // any JSON, read once at load time by the field's reader into a shared value
};

// What a custom field reader can look up while content loads.
class ContentLookup
{
public:
    virtual ~ContentLookup() = default;
    // "sheet/frame" and "sheet/clip"; nullptr with the reason in error.
    virtual const Sprite* FindSprite(std::string_view ref, std::string& error) = 0;
    virtual const AnimationClip* FindClip(std::string_view ref, std::string& error) = 0;
};

// Reads a custom field's JSON into a value that every instance shares (an animation controller).
// Returns nullptr with the reason in error.
using CustomReader = std::function<std::shared_ptr<const void>(const nlohmann::json& value,
                                                               ContentLookup& lookup, std::string& error)>;

const char* FieldKindName(FieldKind kind);

struct EnumInfo
{
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const int* Find(std::string_view value) const;
};

// The type of a field: its kind and what a reference or an element must be.
struct FieldType
{
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enumInfo = nullptr;          // Enum
    bool (*accepts)(const Component&) = nullptr; // Component: is this component of the wanted class
    const char* componentName = "";              // Component: the wanted class, for messages
    std::shared_ptr<const FieldType> element;    // List
    int fixedCount = -1;                         // List of fixed size (std::array), else -1
    CustomReader reader;                         // Custom
    const char* description = "";                // Custom: what the value is, for messages

    static FieldType Of(FieldKind kind)
    {
        FieldType t;
        t.kind = kind;
        return t;
    }
};

// A field value resolved against the built scene, handed to a field's setter.
struct FieldValue
{
    long long i = 0;
    double f = 0.0;
    bool b = false;
    std::string s;
    Vec2 v;
    Color c;
    const void* asset = nullptr; // Template, Sprite, AnimationClip or AudioClip
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::vector<FieldValue> items;
};

// A named operation of a behaviour, bound in content (button listeners and the like).
struct OperationRef
{
    Handle<Behaviour> target;
    std::string operation;

    // Calls it; false when the behaviour is gone.
    bool Call() const
    {
        Behaviour* b = target.Get();
        return b != nullptr && b->CallOperation(operation);
    }
};

class Registry;

// How a C++ type is read from content. Specialised below for every supported field type.
template <class T, class Enable = void> struct FieldTraits;

template <> struct FieldTraits<int>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Int); }
    static void Assign(int& m, const FieldValue& v) { m = static_cast<int>(v.i); }
};
template <> struct FieldTraits<float>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Float); }
    static void Assign(float& m, const FieldValue& v) { m = static_cast<float>(v.f); }
};
template <> struct FieldTraits<double>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Float); }
    static void Assign(double& m, const FieldValue& v) { m = v.f; }
};
template <> struct FieldTraits<bool>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Bool); }
    static void Assign(bool& m, const FieldValue& v) { m = v.b; }
};
template <> struct FieldTraits<std::string>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::String); }
    static void Assign(std::string& m, const FieldValue& v) { m = v.s; }
};
template <> struct FieldTraits<Vec2>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Vec2); }
    static void Assign(Vec2& m, const FieldValue& v) { m = v.v; }
};
template <> struct FieldTraits<Color>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Color); }
    static void Assign(Color& m, const FieldValue& v) { m = v.c; }
};
template <> struct FieldTraits<const Template*>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Template); }
    static void Assign(const Template*& m, const FieldValue& v) { m = static_cast<const Template*>(v.asset); }
};
template <> struct FieldTraits<const Sprite*>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Sprite); }
    static void Assign(const Sprite*& m, const FieldValue& v) { m = static_cast<const Sprite*>(v.asset); }
};
template <> struct FieldTraits<const AnimationClip*>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::AnimationClip); }
    static void Assign(const AnimationClip*& m, const FieldValue& v)
    {
        m = static_cast<const AnimationClip*>(v.asset);
    }
};
template <> struct FieldTraits<const AudioClip*>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::AudioClip); }
    static void Assign(const AudioClip*& m, const FieldValue& v)
    {
        m = static_cast<const AudioClip*>(v.asset);
    }
};
template <> struct FieldTraits<GameObject*>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Object); }
    static void Assign(GameObject*& m, const FieldValue& v) { m = v.object; }
};
template <> struct FieldTraits<ObjectHandle>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Object); }
    static void Assign(ObjectHandle& m, const FieldValue& v) { m = ObjectHandle(v.object); }
};
template <> struct FieldTraits<Transform*>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Object); }
    static void Assign(Transform*& m, const FieldValue& v)
    {
        m = v.object != nullptr ? &v.object->transform() : nullptr;
    }
};

// The registered name of the class T, for messages ("SpriteRenderer"); T's C++ name when not registered.
const char* ComponentClassName(const Registry& registry, const std::type_info& type);

template <> struct FieldTraits<OperationRef>
{
    static FieldType Type(Registry&) { return FieldType::Of(FieldKind::Operation); }
    static void Assign(OperationRef& m, const FieldValue& v)
    {
        m.target = Handle<Behaviour>(dynamic_cast<Behaviour*>(v.component));
        m.operation = v.s;
    }
};

template <class T> FieldType ComponentFieldType(const Registry& registry)
{
    FieldType t = FieldType::Of(FieldKind::Component);
    t.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    t.componentName = ComponentClassName(registry, typeid(T));
    return t;
}

// A pointer or handle to a component (a behaviour, a sprite renderer, a collider, ...).
template <class T> struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>>
{
    static FieldType Type(Registry& r) { return ComponentFieldType<T>(r); }
    static void Assign(T*& m, const FieldValue& v) { m = dynamic_cast<T*>(v.component); }
};
template <class T> struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>
{
    static FieldType Type(Registry& r) { return ComponentFieldType<T>(r); }
    static void Assign(Handle<T>& m, const FieldValue& v) { m = Handle<T>(dynamic_cast<T*>(v.component)); }
};

template <class E> struct FieldTraits<std::vector<E>>
{
    static FieldType Type(Registry& r)
    {
        FieldType t = FieldType::Of(FieldKind::List);
        t.element = std::make_shared<FieldType>(FieldTraits<E>::Type(r));
        return t;
    }
    static void Assign(std::vector<E>& m, const FieldValue& v)
    {
        m.clear();
        m.reserve(v.items.size());
        for (const FieldValue& item : v.items)
        {
            E e{};
            FieldTraits<E>::Assign(e, item);
            m.push_back(std::move(e));
        }
    }
};
template <class E, std::size_t N> struct FieldTraits<std::array<E, N>>
{
    static FieldType Type(Registry& r)
    {
        FieldType t = FieldTraits<std::vector<E>>::Type(r);
        t.fixedCount = static_cast<int>(N);
        return t;
    }
    static void Assign(std::array<E, N>& m, const FieldValue& v)
    {
        for (std::size_t i = 0; i < N && i < v.items.size(); ++i)
        {
            FieldTraits<E>::Assign(m[i], v.items[i]);
        }
    }
};

// One public field of a class: its name in content files, its type and how to set it.
struct FieldInfo
{
    std::string name;
    FieldType type;
    std::function<void(Component&, const FieldValue&)> set;
};

// A class that content files can name: how to add one to an object and its fields.
struct ClassInfo
{
    std::string name;
    std::function<Component*(GameObject&)> add;
    std::unique_ptr<Component>
        prototype; // never attached: answers "is it a T" and "has operation X" for checks
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
};

template <class C> class ClassBuilder;

// Every class that content may name, with its fields: the engine's component kinds and the game's behaviours.
// Filled once at start-up by explicit lists (RegisterEngineComponents, the game's RegisterGameBehaviours).
class Registry
{
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Registers class C under a name; chain .Field(...) calls on the result.
    template <class C> ClassBuilder<C> Class(const char* name);

    // Registers an enum's names; do it before the classes whose fields use it.
    template <class E> void Enum(const char* name, std::initializer_list<std::pair<const char*, E>> values)
    {
        auto info = std::make_unique<EnumInfo>();
        info->name = name;
        for (const auto& [n, v] : values)
        {
            info->values.emplace_back(n, static_cast<int>(v));
        }
        m_enums.push_back({std::type_index(typeid(E)), std::move(info)});
    }

    // Names content may use for an object's layer ("layer": "Ground").
    void Layer(const char* name, int index) { m_layers.emplace_back(name, index); }
    const int* FindLayer(std::string_view name) const;

    // The tags of a map's ground rectangles: solid boxes on the ground layer (a one-way one is a ledge,
    // stood on from above and passed through from below). Every other rectangle is a trigger marker.
    void GroundKind(const char* tag, bool oneWay) { m_groundKinds.push_back({tag, oneWay}); }
    void GroundLayer(const char* layer) { m_groundLayer = layer; }
    struct GroundKindInfo
    {
        std::string tag;
        bool oneWay = false;
    };
    const GroundKindInfo* FindGroundKind(std::string_view tag) const;
    const std::string& groundLayer() const { return m_groundLayer; }

    const ClassInfo* Find(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return m_classes; }
    // Mistakes made while registering (a field type without a registered enum, a name used twice).
    const std::vector<std::string>& errors() const { return m_errors; }
    void AddError(std::string message) { m_errors.push_back(std::move(message)); }

private:
    template <class C> friend class ClassBuilder;
    ClassInfo& NewClass(const char* name);

    std::vector<std::unique_ptr<ClassInfo>> m_classes;
    std::vector<std::pair<std::type_index, std::unique_ptr<EnumInfo>>> m_enums;
    std::vector<std::pair<std::string, int>> m_layers;
    std::vector<GroundKindInfo> m_groundKinds;
    std::string m_groundLayer;
    std::vector<std::string> m_errors;
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static FieldType Type(Registry& r)
    {
        FieldType t = FieldType::Of(FieldKind::Enum);
        t.enumInfo = r.FindEnum(std::type_index(typeid(E)));
        if (t.enumInfo == nullptr)
        {
            r.AddError(std::string("enum ") + typeid(E).name() +
                       " is used by a field before it is registered");
        }
        return t;
    }
    static void Assign(E& m, const FieldValue& v) { m = static_cast<E>(v.i); }
};

// The chainable result of Registry::Class<C>.
template <class C> class ClassBuilder
{
public:
    ClassBuilder(Registry& registry, ClassInfo& info) : m_registry(registry), m_info(info) {}

    // A public data member of C (or of one of its bases).
    template <class M, class B> ClassBuilder& Field(const char* name, M B::*member)
    {
        static_assert(std::is_base_of_v<B, C>, "the member must belong to the class or a base of it");
        Add(name, FieldTraits<M>::Type(m_registry),
            [member](Component& c, const FieldValue& v)
            { FieldTraits<M>::Assign(static_cast<C&>(c).*member, v); });
        return *this;
    }

    // A value set through a function, for components that must do work when it changes:
    // .Property<Vec2>("size", [](BoxCollider& c, const Vec2& v) { c.SetSize(v); })
    template <class V, class F> ClassBuilder& Property(const char* name, F setter)
    {
        Add(name, FieldTraits<V>::Type(m_registry),
            [setter](Component& c, const FieldValue& v)
            {
                V value{};
                FieldTraits<V>::Assign(value, v);
                setter(static_cast<C&>(c), value);
            });
        return *this;
    }

    // A value that only a function of its own can read (a nested table); it is read once when content
    // loads and every instance gets a pointer to the same, read-only value:
    // .Custom<AnimatorController>("controller", "an animator controller", ReadController,
    //                             [](Animator& a, const AnimatorController* c) { a.SetController(c); })
    template <class V, class R, class F>
    ClassBuilder& Custom(const char* name, const char* description, R reader, F setter)
    {
        FieldType type = FieldType::Of(FieldKind::Custom);
        type.description = description;
        type.reader = [reader](const nlohmann::json& j, ContentLookup& lookup,
                               std::string& error) -> std::shared_ptr<const void>
        {
            std::shared_ptr<const V> value = reader(j, lookup, error);
            return value;
        };
        Add(name, std::move(type),
            [setter](Component& c, const FieldValue& v)
            { setter(static_cast<C&>(c), static_cast<const V*>(v.asset)); });
        return *this;
    }

    // Takes over every field of an already registered base class.
    ClassBuilder& Base(const char* baseName)
    {
        const ClassInfo* base = m_registry.Find(baseName);
        if (base == nullptr)
        {
            m_registry.AddError(m_info.name + ": base class " + baseName + " is not registered yet");
            return *this;
        }
        for (const FieldInfo& f : base->fields)
        {
            m_info.fields.push_back(f);
        }
        return *this;
    }

private:
    void Add(const char* name, FieldType type, std::function<void(Component&, const FieldValue&)> set)
    {
        if (m_info.FindField(name) != nullptr)
        {
            m_registry.AddError(m_info.name + ": field " + name + " is registered twice");
            return;
        }
        m_info.fields.push_back({name, std::move(type), std::move(set)});
    }

    Registry& m_registry;
    ClassInfo& m_info;
};

template <class C> ClassBuilder<C> Registry::Class(const char* name)
{
    static_assert(std::is_base_of_v<Component, C>, "only components can be named by content");
    ClassInfo& info = NewClass(name);
    info.add = [](GameObject& o) -> Component* { return o.AddComponent<C>(); };
    info.prototype = std::make_unique<C>();
    return ClassBuilder<C>(*this, info);
}

// The engine's component kinds: sprite renderer, camera, colliders, bodies, animators, UI, audio.
void RegisterEngineComponents(Registry& registry);

} // namespace pf
