// What content fields refer to: objects by path or map id, the components and operations on them, and
// sprites by sheet or tileset.
#include "platform/content/ContentStaging.h"
#include "platform/core/Behaviour.h"
#include "platform/core/InputText.h"

#include <cstdlib>

namespace pf
{

namespace
{

const ObjectDesc* Child(const ObjectDesc& o, std::string_view name)
{
    for (const auto& c : o.children)
    {
        if (c->name == name)
        {
            return c.get();
        }
    }
    return nullptr;
}

} // namespace

// The error line of the template placed at o when its file could not be read: what o lacks is then
// counted as a use of that file.
const std::string* BrokenTemplateOf(const ContentData& data, const ObjectDesc& o)
{
    if (o.instanceOf == nullptr)
    {
        return nullptr;
    }
    auto it = data.brokenFiles.find(o.instanceOf->scope.file);
    return it == data.brokenFiles.end() ? nullptr : &it->second;
}

const ObjectDesc* ResolvePath(const ContentData& data, const FileScope& scope, const std::string& ref,
                              std::string& error)
{
    if (!ref.empty() && ref[0] == '#')
    {
        int id = std::atoi(ref.c_str() + 1);
        auto it = scope.tiledIds.find(id);
        if (it == scope.tiledIds.end())
        {
            error = "no object with id " + Quote(ref.substr(1)) + " in this map";
            if (!data.brokenMaps.empty())
            {
                data.brokenFile = &data.brokenMaps.back(); // an object placed from a broken template
            }
            return nullptr;
        }
        return it->second;
    }
    if (ref.empty() || ref[0] != '$')
    {
        error = "expected an object path starting with $, got " + Quote(ref);
        return nullptr;
    }
    std::vector<std::string> parts;
    std::string rest = ref.substr(1);
    std::size_t start = 0;
    while (start <= rest.size() && !rest.empty())
    {
        std::size_t slash = rest.find('/', start);
        parts.push_back(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
        {
            break;
        }
        start = slash + 1;
    }
    // Maps resolve "$" paths among all of the scene's roots.
    const FileScope& pathScope = scope.isTemplate ? scope : data.sceneScope;
    const ObjectDesc* cur = nullptr;
    std::size_t i = 0;
    if (pathScope.isTemplate)
    {
        cur = pathScope.roots.empty() ? nullptr : pathScope.roots[0];
    }
    else
    {
        if (parts.empty())
        {
            error = "\"$\" alone names nothing in the scene; write \"$RootName/...\"";
            return nullptr;
        }
        for (const ObjectDesc* r : pathScope.roots)
        {
            if (r->name == parts[0])
            {
                cur = r;
                break;
            }
        }
        i = 1;
    }
    for (; cur != nullptr && i < parts.size(); ++i)
    {
        if (cur->instanceOf != nullptr)
        {
            error = Quote(ref) + " reaches inside the placed template " + Excerpt(cur->path);
            return nullptr;
        }
        cur = Child(*cur, parts[i]);
    }
    if (cur == nullptr)
    {
        error = "no object at " + Quote(ref);
        if (!pathScope.isTemplate && !data.brokenMaps.empty())
        {
            // An object of the scene that is not there while a stage map (or an object template of one)
            // could not be read: most likely it was in there, and counts as a use of that file.
            data.brokenFile = &data.brokenMaps.front();
        }
    }
    return cur;
}

bool HasComponent(const ObjectDesc& o, const FieldType& type)
{
    const ObjectDesc* holder = o.instanceOf != nullptr ? o.instanceOf->root.get() : &o;
    if (holder == nullptr)
    {
        return false;
    }
    for (const ComponentDesc& c : holder->components)
    {
        if (c.cls->prototype != nullptr && type.accepts(*c.cls->prototype))
        {
            return true;
        }
    }
    return false;
}

// The class on an object (or on the root of the template placed there) that has the operation.
const ClassInfo* FindOperationHolder(const ObjectDesc& o, const std::string& operation)
{
    const ObjectDesc* holder = o.instanceOf != nullptr ? o.instanceOf->root.get() : &o;
    if (holder == nullptr)
    {
        return nullptr;
    }
    for (const ComponentDesc& c : holder->components)
    {
        auto* b = dynamic_cast<const Behaviour*>(c.cls->prototype.get());
        if (b != nullptr && b->HasOperation(operation))
        {
            return c.cls;
        }
    }
    return nullptr;
}

bool FindSprite(ContentData& data, const std::string& ref, const Sprite*& out, std::string& error)
{
    if (ref.rfind("tiles/", 0) == 0)
    {
        std::size_t slash = ref.find('/', 6);
        std::string set = ref.substr(6, slash == std::string::npos ? std::string::npos : slash - 6);
        auto it = data.tilesets.find(set);
        int id = slash == std::string::npos ? -1 : std::atoi(ref.c_str() + slash + 1);
        if (it == data.tilesets.end() || id < 0 || id >= static_cast<int>(it->second->tiles.size()))
        {
            error = "no tile " + Quote(ref);
            if (auto broken = data.brokenFiles.find("tiles/" + set + ".tsj");
                broken != data.brokenFiles.end())
            {
                data.brokenFile = &broken->second;
            }
            else if (it == data.tilesets.end() && !data.brokenMaps.empty())
            {
                data.brokenFile = &data.brokenMaps.front(); // the maps load the tilesets
            }
            return false;
        }
        out = it->second->tiles[static_cast<std::size_t>(id)].get();
        return true;
    }
    std::size_t slash = ref.find('/');
    if (slash == std::string::npos)
    {
        error = "expected \"sheet/frame\", got " + Quote(ref);
        return false;
    }
    std::string_view sheet = std::string_view(ref).substr(0, slash);
    out = data.assets->FindSprite(sheet, std::string_view(ref).substr(slash + 1), error);
    if (out == nullptr)
    {
        data.brokenFile = data.assets->BrokenSheet(sheet);
        data.lookupFailed = true;
    }
    return out != nullptr;
}

const Sprite* DataLookup::FindSprite(std::string_view ref, std::string& error)
{
    const Sprite* s = nullptr;
    return pf::FindSprite(m_data, std::string(ref), s, error) ? s : nullptr;
}

const AnimationClip* DataLookup::FindClip(std::string_view ref, std::string& error)
{
    std::size_t slash = ref.find('/');
    if (slash == std::string_view::npos)
    {
        error = "expected an animation clip (\"sheet/clip\"), got " + Quote(ref);
        return nullptr;
    }
    const AnimationClip* clip = m_data.assets->FindClip(ref.substr(0, slash), ref.substr(slash + 1), error);
    if (clip == nullptr)
    {
        m_data.brokenFile = m_data.assets->BrokenSheet(ref.substr(0, slash));
        m_data.lookupFailed = true;
    }
    return clip;
}

} // namespace pf
