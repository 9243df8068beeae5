// The structure of content objects: names, tags, placement, children and components with their field
// names, read from a parsed file; the values are checked later.
#include "platform/content/ContentStaging.h"
#include "platform/core/InputText.h"

namespace pf
{

// Reads [x, y] or [x, y, z]. On false neither out nor z has been touched, so the caller's defaults
// stand. A third number is accepted even when z is null and is then dropped; with two numbers *z
// keeps its value.
bool ReadVec(const Json& j, Vec2& out, float* z)
{
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
    {
        return false;
    }
    // Every element is tested before the first write, so [1, "a"] can't leave half a vector
    // behind.
    for (const Json& e : j)
    {
        if (!e.is_number())
        {
            return false;
        }
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    if (z != nullptr && j.size() == 3)
    {
        *z = j[2].get<float>();
    }
    return true;
}

namespace
{

// The parsed file's values are moved into the object's fields: the file's DOM is not used again.
void ParseComponent(ContentData& data, FileScope& scope, ObjectDesc& object, Json& j, bool fromMap)
{
    // A component that can't be identified is reported and left out, and the object's other
    // components are still read.
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string())
    {
        data.Error(scope.file, object.path, "components",
                   "each component must be an object with a \"class\", got " + Describe(j));
        return;
    }
    std::string className = j["class"].get<std::string>();
    const ClassInfo* cls = data.registry.Find(className);
    if (cls == nullptr)
    {
        data.Error(scope.file, object.path, className, "unknown class " + Quote(className));
        return;
    }
    ComponentDesc c;
    c.cls = cls;
    // "class" is known to be there, so the size is at least 1 and the subtraction can't wrap. The
    // result is an upper bound, as "enabled" and unknown keys take no place.
    c.fields.reserve(j.size() - 1);
    for (auto&& [key, value] : j.items())
    {
        if (key == "class")
        {
            continue;
        }
        // The switch belongs to the component itself, so it is caught before the class is asked. A
        // class field named "enabled" would never be reached from content.
        if (key == "enabled")
        {
            if (!value.is_boolean())
            {
                data.Error(scope.file, object.path, className + ".enabled",
                           "expected true or false, got " + Describe(value));
                // A bad entry is skipped rather than ending the component, so one pass reports all
                // its mistakes.
                continue;
            }
            c.enabled = value.get<bool>();
            continue;
        }
        const FieldInfo* field = cls->FindField(key);
        if (field == nullptr)
        {
            data.Error(scope.file, object.path, className + "." + key,
                       "unknown field of " + Quote(className));
            continue;
        }
        // fromMap is stored with each field, so its origin is still known when the values are
        // checked.
        c.fields.push_back({field, std::move(value), fromMap, {}});
    }
    object.components.push_back(std::move(c));
}

} // namespace

// Reads one object and, by calling itself, its children. The result is never null: mistakes are
// reported to data and the object is returned with what could be read, so the tree keeps its
// shape.
std::unique_ptr<ObjectDesc> ParseObject(ContentData& data, FileScope& scope, Json& j, ObjectDesc* parent,
                                        const std::string& defaultName, bool fromMap)
{
    // The object lives on the heap because its children keep a raw pointer to it as their parent.
    // That pointer must survive the move of the unique_ptr into the parent's list.
    auto o = std::make_unique<ObjectDesc>();
    o->parent = parent;
    o->scope = &scope;
    o->name = defaultName;
    // The name is taken before the other keys, wherever it stands, because the path is built from
    // it and both the error messages and the children's paths use that path. A name of the wrong
    // type leaves the default and is reported in the loop.
    if (j.is_object() && j.contains("name") && j["name"].is_string())
    {
        o->name = j["name"].get<std::string>();
    }
    // A "Handle" under "Door" under "Room" gets the path "Room/Door/Handle".
    o->path = parent != nullptr ? parent->path + "/" + o->name : o->name;
    if (!j.is_object())
    {
        data.Error(scope.file, o->path, "", "an object must be a JSON object, got " + Describe(j));
        return o;
    }
    auto bad = [&](const char* key, const char* expected, const Json& v)
    { data.Error(scope.file, o->path, key, std::string("expected ") + expected + ", got " + Describe(v)); };
    for (auto&& [key, v] : j.items())
    {
        if (key == "name")
        {
            if (!v.is_string())
            {
                bad("name", "a string", v);
            }
        }
        else if (key == "tag")
        {
            // Both arms of ?: must have the same type. bad returns void, so the assignment is cast
            // to void; the same form is used for the other short keys.
            v.is_string() ? void(o->tag = v.get<std::string>()) : bad("tag", "a string", v);
        }
        else if (key == "layer")
        {
            if (v.is_number_integer())
            {
                o->layer = v.get<int>();
            }
            else if (v.is_string() && data.registry.FindLayer(v.get<std::string>()) != nullptr)
            {
                // FindLayer gives a pointer that is null for an unknown name; the condition above
                // has ruled that out before it is followed here.
                o->layer = *data.registry.FindLayer(v.get<std::string>());
            }
            else
            {
                bad("layer", "a layer number or a layer name", v);
            }
        }
        else if (key == "active")
        {
            v.is_boolean() ? void(o->active = v.get<bool>()) : bad("active", "true or false", v);
        }
        else if (key == "position")
        {
            if (!ReadVec(v, o->position, &o->z))
            {
                bad("position", "[x, y] or [x, y, z]", v);
            }
        }
        else if (key == "rotation")
        {
            v.is_number() ? void(o->rotation = v.get<float>()) : bad("rotation", "a number of degrees", v);
        }
        else if (key == "scale")
        {
            // Scale has no depth, so null is passed and a third number is ignored.
            if (!ReadVec(v, o->scale, nullptr))
            {
                bad("scale", "[x, y]", v);
            }
        }
        else if (key == "components")
        {
            if (!v.is_array())
            {
                bad("components", "a list", v);
                continue;
            }
            for (Json& c : v)
            {
                ParseComponent(data, scope, *o, c, fromMap);
            }
        }
        else if (key == "children")
        {
            if (!v.is_array())
            {
                bad("children", "a list", v);
                continue;
            }
            o->children.reserve(v.size());
            for (Json& c : v)
            {
                // The parent's path is complete by now, so the child can extend it. Children
                // without a name are all called "GameObject" and share one path in messages.
                o->children.push_back(ParseObject(data, scope, c, o.get(), "GameObject", fromMap));
            }
        }
        else if (key == "template")
        {
            // Templates can't place templates, so a placed object is always just one level away
            // from its content.
            if (scope.isTemplate)
            {
                data.Error(scope.file, o->path, "template", "templates cannot place other templates");
            }
            else if (!v.is_string())
            {
                bad("template", "a template name", v);
            }
            else
            {
                // The look-up happens during parsing, so the templates must be in data.templates
                // before an object that places them is read.
                auto it = data.templates.find(v.get<std::string>());
                if (it == data.templates.end())
                {
                    data.Error(scope.file, o->path, "template", "no template named " + Describe(v));
                }
                else
                {
                    // A plain pointer: the entry in data.templates keeps ownership, so it must
                    // outlive this object.
                    o->instanceOf = it->second.get();
                }
            }
        }
        else if (key == "tiledId" && fromMap)
        {
            // Only map objects may carry this key. In other files it falls through to the last
            // branch and is reported as unknown.
            o->tiledId = v.get<int>();
        }
        else if (key == "overrides")
        {
            v.is_object() ? void(o->rawOverrides = std::move(v))
                          : bad("overrides", "an object of \"Class.field\": value", v);
        }
        else
        {
            data.Error(scope.file, o->path, key, "unknown object key " + Quote(key));
        }
    }
    // These checks wait until the loop is done because "template", "components" and "overrides"
    // can stand in any order.
    if (o->instanceOf != nullptr)
    {
        o->instanceName = o->name;
        // The test looks at what was read, so an empty "children" list beside a template is
        // accepted.
        if (!o->components.empty() || !o->children.empty())
        {
            data.Error(scope.file, o->path, "template",
                       "a placed template takes its components and children from the template");
        }
    }
    else if (!o->rawOverrides.is_null())
    {
        // A template name that wasn't found leaves instanceOf null, so overrides next to it are
        // reported here as well.
        data.Error(scope.file, o->path, "overrides", "only a placed template can have overrides");
    }
    return o;
}

} // namespace pf
