/*
 * Loads game content into one shared ContentData and then turns it into a live scene. A load
 * resets the error state, parses the template files, then the scene or a single map, and checks
 * the result only afterwards, when whatever it refers to has been read. Problems are collected as
 * ContentError entries while reading goes on, so one run can report many. Only a scene or map load
 * that ends with an empty error list sets the loaded flag, and BuildScene refuses to run without
 * it. Building creates the objects, fills in their fields, stocks the pool and activates roots
 * last.
 */
#include "platform/content/Content.h"

#include "platform/content/ContentBuilder.h"
#include "platform/content/ContentStaging.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputText.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace pf
{

namespace fs = std::filesystem;

std::string ContentError::Line() const
{
    // Without a file, uses is the total: 149 gives "; 149 uses", while 0 or 1 adds nothing. The
    // suffix length comes off the limit first, so a long message is cut and not the count.
    if (file.empty())
    {
        std::string count = uses > 1 ? "; " + std::to_string(uses) + " uses" : std::string();
        return Excerpt(message, kMaxLine - 3 - count.size()) + count;
    }
    // The file (a map names its tilesets and templates), the object's path and the field are read from
    // files: kept short and printable, leaving most of the line to what is wrong.
    std::string line = Excerpt(file, kMaxLine / 3);
    if (!object.empty())
    {
        line += ": " + Excerpt(object, kMaxLine / 4);
    }
    if (!field.empty())
    {
        line += ": " + Excerpt(field, kMaxLine / 5);
    }
    // Here uses counts only the further failures, so already 1 adds a suffix.
    std::string more = uses > 0 ? "; and " + std::to_string(uses) + " more uses" : std::string();
    line += ": " + message;
    // A line that fits is kept as it is; otherwise only the text is shortened and the suffix stays
    // whole. For "; and 3 more uses", 17 characters long, the text's limit is 147 - 3 - 17 = 127.
    return line.size() + more.size() <= kMaxLine ? line + more
                                                 : Excerpt(line, kMaxLine - 3 - more.size()) + more;
}

// ---- the whole content ----------------------------------------------------------------

Content::Content(const Registry& registry, ContentAssets* assets)
    : m_data(std::make_unique<ContentData>(registry))
{
    m_data->assets = assets;
}

// Defined here because the header only forward-declares ContentData, and unique_ptr needs the
// complete type to delete it.
Content::~Content() = default;

const std::vector<ContentError>& Content::errors() const
{
    return m_data->errors;
}

std::vector<std::string> Content::ErrorLines() const
{
    std::vector<std::string> lines;
    for (const ContentError& e : m_data->errors)
    {
        lines.push_back(e.Line());
    }
    return lines;
}

const Template* Content::FindTemplate(std::string_view name) const
{
    // A template whose file could not be parsed still has an entry, so a non-null result may have
    // no root; its Build then returns nullptr.
    auto it = m_data->templates.find(name);
    return it != m_data->templates.end() ? it->second.get() : nullptr;
}

std::vector<const Template*> Content::templates() const
{
    std::vector<const Template*> out;
    for (const auto& [name, t] : m_data->templates)
    {
        out.push_back(t.get());
    }
    return out;
}

// Needs assets from the constructor or an earlier load, since Begin is what makes the default
// ones.
ContentAssets& Content::assets()
{
    return *m_data->assets;
}

namespace
{

// The folder is set and the old errors are cleared before the default assets are made, because
// MakeFileAssets reads that folder and reports broken sound files into the same data.
void Begin(ContentData& data, const std::string& assetsDir)
{
    data.assetsDir = assetsDir;
    data.errors.clear();
    data.brokenFiles.clear();
    data.brokenMaps.clear();
    data.loaded = false;
    if (data.assets == nullptr)
    {
        data.ownAssets = MakeFileAssets(data);
        data.assets = data.ownAssets.get();
    }
    // Errors in the class registry count as load errors, so no load succeeds while there are any.
    for (const std::string& e : data.registry.errors())
    {
        data.Error("classes", "", "", e);
    }
}

// Pass one over the templates: one per file, so that any file may name any template.
void ReadTemplates(ContentData& data)
{
    fs::path dir = fs::path(data.assetsDir) / "templates";
    std::vector<std::string> names;
    std::error_code ec;
    // With an error_code, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting makes the parsing and error order repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        if (data.templates.count(name) == 0)
        {
            data.templates.emplace(name, std::make_unique<ContentTemplate>(name, data));
        }
    }
    for (const std::string& name : names)
    {
        ContentTemplate& t = *data.templates[name];
        // A template parsed by an earlier load is kept and its file is not read again. One that
        // failed has no root and is tried again.
        if (t.root != nullptr)
        {
            continue;
        }
        t.scope.file = "templates/" + name + ".json";
        t.scope.isTemplate = true;
        Json j;
        if (!ReadJsonFile(data, t.scope.file, j))
        {
            continue;
        }
        if (!j.is_object())
        {
            data.BrokenFile(t.scope.file, "a template must be a JSON object, got " + Describe(j));
            continue;
        }
        t.root = ParseObject(data, t.scope, j, nullptr, name, false);
        t.scope.roots = {t.root.get()};
    }
}

// Must follow ReadTemplates, since a template may name one that sorts after it. Entries without a
// root have nothing to check.
void CheckTemplates(ContentData& data)
{
    for (auto& [name, t] : data.templates)
    {
        if (t->root != nullptr)
        {
            CheckObject(data, *t->root);
        }
    }
}

void AddMap(ContentData& data, const std::string& relPath)
{
    // The scope lives on the heap and moves into mapScopes because roots point to their scope, and
    // later error reports follow that pointer. Its address stays the same as more maps are added.
    auto scope = std::make_unique<FileScope>();
    scope->file = relPath;
    std::vector<std::unique_ptr<ObjectDesc>> roots;
    ParseTiledMap(data, relPath, *scope, roots);
    for (auto& r : roots)
    {
        r->active = false; // stages wait, inactive, until the game starts them
        data.mapRoots.push_back(std::move(r));
    }
    data.mapScopes.push_back(std::move(scope));
}

// Rebuilds the plain pointer lists from the owning ones, scene objects first and map roots after
// them. This order decides which of two equal names counts as the first, and it is also the build
// order.
void CollectSceneRoots(ContentData& data)
{
    data.sceneScope.roots.clear();
    data.buildOrder.clear();
    for (auto& r : data.sceneRoots)
    {
        data.sceneScope.roots.push_back(r.get());
    }
    for (auto& r : data.mapRoots)
    {
        data.sceneScope.roots.push_back(r.get());
    }
    for (std::size_t i = 0; i < data.sceneScope.roots.size(); ++i)
    {
        const ObjectDesc* r = data.sceneScope.roots[i];
        // Compares with earlier roots only and stops at the first match, so each repeated root
        // gives one error: three roots named A give two, both pointing to the first.
        for (std::size_t k = 0; k < i; ++k)
        {
            if (data.sceneScope.roots[k]->name == r->name)
            {
                data.Error(r->scope->file, r->path, "name",
                           "a second scene root named " + Quote(r->name) + " (the first is in " +
                               data.sceneScope.roots[k]->scope->file + ")");
                break;
            }
        }
        data.buildOrder.push_back(data.sceneScope.roots[i]);
    }
}

void ReadScene(ContentData& data, const std::string& sceneFile)
{
    data.sceneScope.file = sceneFile;
    Json j;
    if (!ReadJsonFile(data, sceneFile, j))
    {
        data.brokenMaps.push_back(data.brokenFiles[sceneFile]); // it names the maps
        return;
    }
    if (!j.is_object())
    {
        data.BrokenFile(sceneFile, "the scene must be a JSON object");
        data.brokenMaps.push_back(data.brokenFiles[sceneFile]); // it names the maps
        return;
    }
    for (auto&& [key, v] : j.items())
    {
        if (key == "objects")
        {
            if (!v.is_array())
            {
                data.Error(sceneFile, "", "objects", "expected a list of objects");
                continue;
            }
            for (Json& o : v)
            {
                data.sceneRoots.push_back(
                    ParseObject(data, data.sceneScope, o, nullptr, "GameObject", false));
            }
        }
        else if (key == "stages")
        {
            if (!v.is_array())
            {
                data.Error(sceneFile, "", "stages", "expected a list of map files");
                continue;
            }
            for (const Json& m : v)
            {
                // A bad entry is reported and skipped, so the remaining maps are still read.
                if (!m.is_string())
                {
                    data.Error(sceneFile, "", "stages", "expected a map file name, got " + Describe(m));
                    continue;
                }
                AddMap(data, "stages/" + m.get<std::string>());
            }
        }
        else if (key == "pool")
        {
            // The pool and the main camera are kept as raw JSON because they name templates and
            // objects; CheckScene looks at them once all roots are collected, whatever the order
            // of the keys.
            data.rawPool = std::move(v);
        }
        else if (key == "mainCamera")
        {
            data.rawMainCamera = std::move(v);
        }
        else
        {
            data.Error(sceneFile, "", key, "unknown scene key " + Quote(key));
        }
    }
}

void CheckScene(ContentData& data)
{
    const std::string& file = data.sceneScope.file;
    for (ObjectDesc* r : data.sceneScope.roots)
    {
        CheckObject(data, *r);
    }
    if (!data.rawPool.is_null())
    {
        if (!data.rawPool.is_array())
        {
            data.Error(file, "", "pool", "expected a list of {\"template\": name, \"size\": n}");
        }
        // A pool that is not a list has been reported above and is replaced by an empty one, so
        // the loop does nothing.
        for (const Json& e : data.rawPool.is_array() ? data.rawPool : Json::array())
        {
            const bool hasSpares = e.is_object() && e.contains("spares");
            // The order matters: a key is indexed only after contains has found it. The size test
            // rejects unknown keys: an entry with template, size and a misspelled "spare" has 3
            // keys where 2 are expected.
            if (!e.is_object() || !e.contains("template") || !e["template"].is_string() ||
                !e.contains("size") || !e["size"].is_number_integer() || e["size"].get<int>() < 0 ||
                (hasSpares && (!e["spares"].is_number_integer() || e["spares"].get<int>() < 0)) ||
                e.size() != (hasSpares ? 3u : 2u))
            {
                data.Error(file, "", "pool",
                           "expected {\"template\": name, \"size\": n} (and \"spares\": n), got " +
                               Describe(e));
                continue;
            }
            auto it = data.templates.find(e["template"].get<std::string>());
            if (it == data.templates.end())
            {
                data.Error(file, "", "pool", "no template named " + Describe(e["template"]));
                continue;
            }
            // A spares count of -1 means the entry gave none, which BuildScene tells apart from an
            // explicit 0.
            data.pool.push_back(
                {it->second.get(), e["size"].get<int>(), hasSpares ? e["spares"].get<int>() : -1});
        }
    }
    if (!data.rawMainCamera.is_null())
    {
        std::string error;
        // The checked value is only staged here; BuildScene resolves it to a live Camera when the
        // object exists.
        if (!CheckValue(data, data.sceneScope, ComponentFieldType<Camera>(data.registry), data.rawMainCamera,
                        false, data.mainCamera, error))
        {
            data.Error(file, "", "mainCamera", error);
        }
    }
}

// The one load pipeline: the templates, then the roots that readRoots adds (a scene or a map), then
// the checks of both.
template <class F> bool LoadWith(ContentData& data, const std::string& assetsDir, F readRoots)
{
    // Templates are read before the roots, which may be instances of them, and the roots are
    // collected before CheckScene, which walks that list.
    Begin(data, assetsDir);
    ReadTemplates(data);
    readRoots(data);
    CollectSceneRoots(data);
    CheckTemplates(data);
    CheckScene(data);
    data.loaded = data.errors.empty();
    return data.loaded;
}

} // namespace

// Begin leaves loaded false and nothing here sets it, so BuildScene still returns false after a
// successful call.
bool Content::LoadTemplates(const std::string& assetsDir)
{
    ContentData& data = *m_data;
    Begin(data, assetsDir);
    ReadTemplates(data);
    CheckTemplates(data);
    return data.errors.empty();
}

bool Content::LoadMap(const std::string& assetsDir, const std::string& mapFile)
{
    return LoadWith(*m_data, assetsDir, [&mapFile](ContentData& data) { AddMap(data, mapFile); });
}

bool Content::Load(const std::string& assetsDir, const std::string& sceneFile)
{
    return LoadWith(*m_data, assetsDir, [&sceneFile](ContentData& data) { ReadScene(data, sceneFile); });
}

bool Content::BuildScene(World& world)
{
    ContentData& data = *m_data;
    if (!data.loaded)
    {
        return false;
    }
    ContentBuilder builder(world.scene());
    // All roots are created before any field is set, because a field may refer to an object under
    // a later root. One builder serves both loops, as it holds the map from descriptions to live
    // objects.
    for (const ObjectDesc* r : data.buildOrder)
    {
        builder.Create(*r, nullptr, false);
    }
    for (const ObjectDesc* r : data.buildOrder)
    {
        builder.ApplyFields(*r);
    }
    if (data.mainCamera.object != nullptr)
    {
        FieldValue camera = builder.Resolve(ComponentFieldType<Camera>(data.registry), data.mainCamera);
        world.SetMainCamera(dynamic_cast<Camera*>(camera.component));
    }
    for (const PoolEntry& e : data.pool)
    {
        world.pool().Prewarm(e.source, e.size);
    }
    // Spares for what code spawns, so that a fight that outgrows a pool does not build mid-fight: what
    // the pool entry says, or else half the start-up size, and at least kMinSpares.
    constexpr int kMinSpares = 4;
    for (const auto& [name, t] : data.templates)
    {
        if (!t->named)
        {
            continue;
        }
        // A named template without a pool entry gets 4 spares. With an entry of size 40 and no
        // spares it gets max(4, 20) = 20, with size 6 it gets max(4, 3) = 4, and an explicit 0
        // stays 0. If several entries name the same template, the last one decides.
        int spares = kMinSpares;
        for (const PoolEntry& e : data.pool)
        {
            if (e.source == t.get())
            {
                spares = e.spares >= 0 ? e.spares : std::max(kMinSpares, e.size / 2);
            }
        }
        world.pool().SetSpares(t.get(), spares);
    }
    world.pool().Restock(); // now, with the rest of the start-up, rather than when the first stage starts
    // Activation comes last, so that objects start with their fields, the main camera and the pool
    // in place. Map roots were marked inactive in AddMap and are passed over.
    for (const ObjectDesc* r : data.buildOrder)
    {
        if (r->active)
        {
            builder.Object(r)->SetActive(true);
        }
    }
    return true;
}

} // namespace pf
