#pragma once

// The staging structure of content loading, shared by the loaders in Content*.cpp; not for game code.

#ifndef EF_PLATFORM_INTERNAL
#error "ContentStaging.h is internal to the engine layer"
#endif

#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/InputText.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf
{

using Json = nlohmann::json;

struct ObjectDesc;
class ContentTemplate;

// A field value checked against its type, with references still pointing at staged objects.
struct StagedValue
{
    FieldValue value;                   // plain values, assets and templates already resolved
    const ObjectDesc* object = nullptr; // Object and Component references
    std::vector<StagedValue> items;     // List
    std::shared_ptr<const void> keep;   // Custom: the value read, shared by every instance
};

struct StagedField
{
    const FieldInfo* field = nullptr;
    Json raw;
    bool fromMap = false; // a Tiled property: vectors and lists may be written as JSON text
    StagedValue value;
};

struct ComponentDesc
{
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    std::vector<StagedField> fields;
};

// A field value that a placed template instance sets on the component at index component of the template's
// root.
struct OverrideDesc
{
    std::string key; // "Class.field" or "field", as written
    int component = -1;
    StagedField field;
};

struct FileScope;

// One object of a template, the scene or a map, before it is built.
struct ObjectDesc
{
    std::string name;
    std::string path; // names from the file's top, for messages
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec2 position;
    float z = 0.0f;
    float rotation = 0.0f;
    Vec2 scale = {1.0f, 1.0f};
    std::vector<ComponentDesc> components;
    std::vector<std::unique_ptr<ObjectDesc>> children;
    ObjectDesc* parent = nullptr;
    FileScope* scope = nullptr;

    // A placed template instance: built from the template, then named, placed and overridden.
    std::string instanceName;
    const ContentTemplate* instanceOf = nullptr;
    std::vector<OverrideDesc> overrides;
    Json rawOverrides;
    int tiledId = 0; // the object's id in its map, 0 elsewhere
};

// One file's objects, for resolving the references written in it.
struct FileScope
{
    std::string file;
    bool isTemplate = false; // "$" is the template's root; in the scene, "$Name" is a root object
    std::vector<ObjectDesc*> roots;
    std::unordered_map<int, ObjectDesc*> tiledIds; // "#12": an object of a map by its Tiled id
};

// A template read from assets/templates/<Name>.json.
class ContentTemplate : public Template
{
public:
    ContentTemplate(std::string name, ContentData& data) : Template(std::move(name)), m_data(data) {}
    bool startsActive() const override { return root != nullptr ? root->active : true; }
    GameObject* Build(Scene& scene) const override;

    std::unique_ptr<ObjectDesc> root;
    FileScope scope;
    bool named = false; // some field names it: code spawns it, so the pool keeps spares of it

private:
    ContentData& m_data;
};

// A tileset (assets/tiles/<set>.tsj): one sprite per tile.
struct TilesetData
{
    std::string name;
    std::vector<std::unique_ptr<Sprite>> tiles;
};

struct PoolEntry
{
    const Template* source = nullptr;
    int size = 0;
    int spares = -1; // "spares": built ahead for when the pool runs short (-1: the default)
};

struct ContentData
{
    const Registry& registry;
    ContentAssets* assets = nullptr;
    std::unique_ptr<ContentAssets> ownAssets;
    std::string assetsDir;
    std::vector<ContentError> errors;
    bool loaded = false;

    std::map<std::string, std::unique_ptr<ContentTemplate>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<TilesetData>, std::less<>> tilesets;
    // Tiled object templates (.tj) read so far, by path: their "object", shared by every map.
    std::map<std::string, Json> tiledTemplates;

    // The scene: its own objects and the maps' roots, as one scope.
    FileScope sceneScope;
    std::vector<std::unique_ptr<ObjectDesc>> sceneRoots;
    std::vector<std::unique_ptr<FileScope>> mapScopes;
    std::vector<std::unique_ptr<ObjectDesc>> mapRoots;
    std::vector<PoolEntry> pool;
    Json rawPool;
    Json rawMainCamera;
    StagedValue mainCamera;
    std::vector<ObjectDesc*> buildOrder; // scene roots then map roots

    explicit ContentData(const Registry& r) : registry(r) {}

    // Set by a lookup that failed because a file it reads is broken: that file's error line. The field
    // being checked then counts as one more use of the file instead of an error of its own.
    mutable const std::string* brokenFile = nullptr;
    // Set by a sprite, clip or sound lookup that failed: the same failure in another field (a frame the
    // sheet lacks, named by many templates) is counted with the first, not listed again.
    bool lookupFailed = false;
    // The files that could not be read, by their path in the assets folder: their error lines.
    std::map<std::string, std::string, std::less<>> brokenFiles;
    // The error lines of the files the scene's objects come from (the scene, its stage maps and their
    // object templates) that could not be read.
    std::deque<std::string> brokenMaps;

    void Error(const std::string& file, const std::string& object, const std::string& field,
               std::string message)
    {
        errors.push_back({file, object, field, std::move(message)});
    }
    // A file that cannot be read (or is not what it should be): one line naming it, said once however
    // often it is read.
    void BrokenFile(const std::string& relPath, const std::string& what)
    {
        std::string line = Excerpt(relPath, ContentError::kMaxLine / 3) + ": " + what;
        FileError(line, 1);
        brokenFiles.emplace(relPath, std::move(line));
    }
    // An error about a file itself, said once: each later report of it counts one more use.
    void FileError(const std::string& line, int uses = 0)
    {
        for (ContentError& e : errors)
        {
            if (e.file.empty() && e.message == line)
            {
                e.uses += uses;
                return;
            }
        }
        errors.push_back({"", "", "", line, uses});
    }
};

// object[key] when it is a whole number that fits an int, fallback when it is missing or another number.
// Unlike Json::value, a number such as 1e42 never reaches a conversion to int (undefined for 1e42);
// a value that is no number at all throws the type error the map reader reports.
inline int IntOr(const Json& object, const char* key, int fallback)
{
    auto it = object.find(key);
    if (it == object.end())
    {
        return fallback;
    }
    if (!it->is_number())
    {
        return it->get<int>();
    }
    if (!it->is_number_integer())
    {
        return fallback;
    }
    if (it->is_number_unsigned())
    {
        return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX) ? it->get<int>() : fallback;
    }
    std::int64_t v = it->get<std::int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : fallback;
}

// Maps, templates and the scene are a few hundred kilobytes; a file past this is refused with one line.
constexpr std::size_t kMaxContentFileBytes = 16u << 20;

// How a JSON file is read. PackedCells, for stage maps: each array under a "data" key that holds only
// tile numbers becomes one binary value of 32-bit cells (see PackedCell) instead of a JSON value per tile.
enum class JsonRead
{
    Plain,
    PackedCells
};

// Reads a JSON file; on failure records an error naming the file and returns false.
bool ReadJsonFile(ContentData& data, const std::string& relPath, Json& out, JsonRead how = JsonRead::Plain);

// The number of cells of a tile array: packed (binary) or a plain JSON array.
inline std::size_t CellCount(const Json& cells)
{
    return cells.is_binary() ? cells.get_binary().size() / sizeof(std::uint32_t) : cells.size();
}

// Cell i of a packed tile array, as written by ReadJsonFile's PackedCells or the map reader.
inline std::uint32_t PackedCell(const Json::binary_t& cells, std::size_t i)
{
    std::uint32_t v = 0;
    std::memcpy(&v, cells.data() + i * sizeof v, sizeof v);
    return v;
}
// A short excerpt of a value for messages: its JSON text, cut at 48 characters.
std::string Describe(const Json& j);
// [x, y] or [x, y, z] of numbers; z is set only when given and wanted.
bool ReadVec(const Json& j, Vec2& out, float* z);
// An object and its children from JSON (structure, classes and field names; values come later). The
// field values are moved out of j, which is left to be thrown away.
std::unique_ptr<ObjectDesc> ParseObject(ContentData& data, FileScope& scope, Json& j, ObjectDesc* parent,
                                        const std::string& defaultName, bool fromMap);
// A stage map: its top-level group layers become objects (returned in order).
bool ParseTiledMap(ContentData& data, const std::string& relPath, FileScope& scope,
                   std::vector<std::unique_ptr<ObjectDesc>>& roots);
// The object a reference names: "$Path/To/Object" in the file's scope (among all of the scene's roots for
// the scene and maps), or "#id" in a map. nullptr with the reason in error; when the miss is most likely a
// broken file's doing, data.brokenFile names it.
const ObjectDesc* ResolvePath(const ContentData& data, const FileScope& scope, const std::string& ref,
                              std::string& error);
// The error line of the template placed at o when its file could not be read: what o lacks is then
// counted as a use of that file.
const std::string* BrokenTemplateOf(const ContentData& data, const ObjectDesc& o);
// Whether o (or the root of the template placed there) has a component the type accepts.
bool HasComponent(const ObjectDesc& o, const FieldType& type);
// The class on o (or on the root of the template placed there) that has the operation.
const ClassInfo* FindOperationHolder(const ObjectDesc& o, const std::string& operation);
// "sheet/frame" from the assets, or "tiles/<set>/<id>" from the loaded tilesets.
bool FindSprite(ContentData& data, const std::string& ref, const Sprite*& out, std::string& error);

// Sprite and clip lookups for custom field readers.
class DataLookup : public ContentLookup
{
public:
    explicit DataLookup(ContentData& data) : m_data(data) {}
    const Sprite* FindSprite(std::string_view ref, std::string& error) override;
    const AnimationClip* FindClip(std::string_view ref, std::string& error) override;

private:
    ContentData& m_data;
};

// Checks one value against a field type, resolving references in the file's scope.
bool CheckValue(ContentData& data, const FileScope& scope, const FieldType& type, const Json& given,
                bool fromMap, StagedValue& out, std::string& error);
// Checks every staged value of an object tree and its placed instances' overrides.
void CheckObject(ContentData& data, ObjectDesc& object);
// The default asset lookup: sprite sheets from <assets>/sprites, tiles from the loaded tilesets.
std::unique_ptr<ContentAssets> MakeFileAssets(ContentData& data);

} // namespace pf
