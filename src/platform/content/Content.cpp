#include "platform/content/Content.h"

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
    std::string more = uses > 0 ? "; and " + std::to_string(uses) + " more uses" : std::string();
    line += ": " + message;
    return line.size() + more.size() <= kMaxLine ? line + more
                                                 : Excerpt(line, kMaxLine - 3 - more.size()) + more;
}

// ---- reading files ----------------------------------------------------------------

namespace
{

// Keeps the first syntax error of a JSON text, with its line and column.
class ErrorOnlySax : public nlohmann::json_sax<Json>
{
public:
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        message = ParseErrorLine(ex.what());
        return false;
    }
};

bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::size_t SkipJsonSpace(const std::string& text, std::size_t i)
{
    while (i < text.size() && IsJsonSpace(text[i]))
    {
        i += 1;
    }
    return i;
}

// The numbers of a tile array from just after its '[': whole numbers from 0 to 2^32-1 as JSON writes them
// (no sign, fraction or leading zero), separated by commas. Returns the index after its ']', or 0 when
// the array holds anything else (then nlohmann reads it, and the map reader reports it).
std::size_t ReadTileNumbers(const std::string& text, std::size_t i, Json::binary_t& cells)
{
    cells.clear();
    i = SkipJsonSpace(text, i);
    if (i < text.size() && text[i] == ']')
    {
        return i + 1;
    }
    while (i < text.size())
    {
        std::uint64_t v = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits <= 10)
        {
            v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
            digits += 1;
            i += 1;
        }
        if (digits == 0 || digits > 10 || v > UINT32_MAX || (digits > 1 && text[i - digits] == '0'))
        {
            return 0;
        }
        const std::uint32_t cell = static_cast<std::uint32_t>(v);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cell);
        cells.insert(cells.end(), bytes, bytes + sizeof cell);
        i = SkipJsonSpace(text, i);
        if (i < text.size() && text[i] == ']')
        {
            return i + 1;
        }
        if (i >= text.size() || text[i] != ',')
        {
            return 0;
        }
        i = SkipJsonSpace(text, i + 1);
    }
    return 0;
}

// Takes the tile arrays out of a map's text: each `"data": [n, ...]` of tile numbers is written to out as
// `"data": []` and its numbers packed in taken, in the order of the text; the rest is copied as it is. A
// tile layer is thousands of numbers, which nlohmann reads a character at a time.
void TakeTileArrays(const std::string& text, std::string& out, std::vector<Json::binary_t>& taken)
{
    out.clear();
    out.reserve(text.size());
    std::size_t copied = 0; // text before this is in out
    std::size_t i = 0;
    Json::binary_t cells;
    while (i < text.size())
    {
        if (text[i] != '"')
        {
            i += 1;
            continue;
        }
        const std::size_t open = i;
        i += 1;
        while (i < text.size() && text[i] != '"')
        {
            i += text[i] == '\\' ? 2 : 1;
        }
        if (i >= text.size())
        {
            break;
        }
        i += 1; // past the closing quote
        if (text.compare(open, i - open, "\"data\"") != 0)
        {
            continue;
        }
        std::size_t at = SkipJsonSpace(text, i);
        if (at >= text.size() || text[at] != ':')
        {
            continue;
        }
        at = SkipJsonSpace(text, at + 1);
        if (at >= text.size() || text[at] != '[')
        {
            continue;
        }
        const std::size_t end = ReadTileNumbers(text, at + 1, cells);
        if (end == 0)
        {
            continue;
        }
        out.append(text, copied, at + 1 - copied);
        out += ']';
        copied = end;
        i = end;
        taken.push_back(std::move(cells));
        cells = {};
    }
    out.append(text, copied, std::string::npos);
}

// Builds the DOM of a map's text from TakeTileArrays as nlohmann's own parser would, putting each taken
// tile array back under its "data" key as one binary value of 32-bit cells. Gives up (false) on a "data"
// array it was not given, which the plain parser then reads.
class PackedCellsSax
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    PackedCellsSax(Json& root, std::vector<binary_t>& taken) : m_root(root), m_taken(taken) {}

    // Whether every taken array found its place.
    bool placedAll() const { return m_next == m_taken.size(); }

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    bool number_float(number_float_t v, const string_t&) { return Add(v); }
    bool string(string_t& v) { return Add(std::move(v)); }
    bool binary(binary_t& v) { return Add(std::move(v)); }
    bool start_object(std::size_t)
    {
        Json* o = Place(Json::value_t::object);
        if (o == nullptr)
        {
            return false;
        }
        m_stack.push_back(o);
        return true;
    }
    bool key(string_t& k)
    {
        m_element = &(*m_stack.back())[k];
        m_cellsNext = k == "data";
        return true;
    }
    bool end_object()
    {
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        if (m_cellsNext)
        {
            m_cellsNext = false;
            m_inCells = true;
            return true;
        }
        Json* a = Place(Json::value_t::array);
        if (a == nullptr)
        {
            return false;
        }
        m_stack.push_back(a);
        return true;
    }
    bool end_array()
    {
        if (!m_inCells)
        {
            m_stack.pop_back();
            return true;
        }
        m_inCells = false;
        if (m_next >= m_taken.size())
        {
            return false;
        }
        *m_element = Json::binary(std::move(m_taken[m_next]));
        m_next += 1;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    template <class V> bool Add(V&& v) { return Place(Json(std::forward<V>(v))) != nullptr; }

    // The new value's place: the root, the next element of the open array or the open object's key.
    Json* Place(Json&& v)
    {
        m_cellsNext = false;
        if (m_inCells)
        {
            return nullptr; // a "data" array that was not taken
        }
        if (m_stack.empty())
        {
            m_root = std::move(v);
            return &m_root;
        }
        if (m_stack.back()->is_array())
        {
            auto& array = m_stack.back()->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        *m_element = std::move(v);
        return m_element;
    }

    Json& m_root;
    std::vector<binary_t>& m_taken;
    std::size_t m_next = 0;
    std::vector<Json*> m_stack;
    Json* m_element = nullptr;
    bool m_cellsNext = false; // the last key was "data"
    bool m_inCells = false;
};

std::string Describe(const Json& j)
{
    std::string text = j.dump();
    if (text.size() > 48)
    {
        text = text.substr(0, 45) + "...";
    }
    return text;
}

} // namespace

bool ReadJsonFile(ContentData& data, const std::string& relPath, Json& out, JsonRead how)
{
    fs::path full = fs::path(data.assetsDir) / relPath;
    std::string text;
    std::string problem;
    ReadResult read = ReadWholeFile(full.string(), kMaxContentFileBytes, text, problem);
    if (read == ReadResult::Missing)
    {
        data.BrokenFile(relPath, "file not found (" + Excerpt(full.string(), kQuoteLength) + ")");
        return false;
    }
    if (read != ReadResult::Ok)
    {
        data.BrokenFile(relPath, problem);
        return false;
    }
    if (how == JsonRead::PackedCells)
    {
        std::string rest;
        std::vector<Json::binary_t> taken;
        TakeTileArrays(text, rest, taken);
        PackedCellsSax packer(out, taken);
        if (Json::sax_parse(rest, &packer) && packer.placedAll())
        {
            return true;
        }
        // Anything unusual (a syntax error too) is read, and reported, the plain way.
    }
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded())
    {
        ErrorOnlySax sax;
        Json::sax_parse(text, &sax);
        data.BrokenFile(relPath, "malformed JSON: " + sax.message);
        return false;
    }
    return true;
}

// ---- objects: structure ---------------------------------------------------------------

namespace
{

bool ReadVec(const Json& j, Vec2& out, float* z)
{
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
    {
        return false;
    }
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

// The parsed file's values are moved into the object's fields: the file's DOM is not used again.
void ParseComponent(ContentData& data, FileScope& scope, ObjectDesc& object, Json& j, bool fromMap)
{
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
    c.fields.reserve(j.size() - 1);
    for (auto&& [key, value] : j.items())
    {
        if (key == "class")
        {
            continue;
        }
        if (key == "enabled")
        {
            if (!value.is_boolean())
            {
                data.Error(scope.file, object.path, className + ".enabled",
                           "expected true or false, got " + Describe(value));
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
        c.fields.push_back({field, std::move(value), fromMap, {}});
    }
    object.components.push_back(std::move(c));
}

} // namespace

std::unique_ptr<ObjectDesc> ParseObject(ContentData& data, FileScope& scope, Json& j, ObjectDesc* parent,
                                        const std::string& defaultName, bool fromMap)
{
    auto o = std::make_unique<ObjectDesc>();
    o->parent = parent;
    o->scope = &scope;
    o->name = defaultName;
    if (j.is_object() && j.contains("name") && j["name"].is_string())
    {
        o->name = j["name"].get<std::string>();
    }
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
                o->children.push_back(ParseObject(data, scope, c, o.get(), "GameObject", fromMap));
            }
        }
        else if (key == "template")
        {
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
                auto it = data.templates.find(v.get<std::string>());
                if (it == data.templates.end())
                {
                    data.Error(scope.file, o->path, "template", "no template named " + Describe(v));
                }
                else
                {
                    o->instanceOf = it->second.get();
                }
            }
        }
        else if (key == "tiledId" && fromMap)
        {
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
    if (o->instanceOf != nullptr)
    {
        o->instanceName = o->name;
        if (!o->components.empty() || !o->children.empty())
        {
            data.Error(scope.file, o->path, "template",
                       "a placed template takes its components and children from the template");
        }
    }
    else if (!o->rawOverrides.is_null())
    {
        data.Error(scope.file, o->path, "overrides", "only a placed template can have overrides");
    }
    return o;
}

// ---- values -------------------------------------------------------------------------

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

bool ParseColor(const Json& j, Color& out)
{
    if (j.is_string())
    {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        {
            return false;
        }
        auto byte = [&](int at)
        { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
    {
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            if (!j[i].is_number())
            {
                return false;
            }
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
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

// Sprite and clip lookups for custom field readers.
class DataLookup : public ContentLookup
{
public:
    explicit DataLookup(ContentData& data) : m_data(data) {}
    const Sprite* FindSprite(std::string_view ref, std::string& error) override
    {
        const Sprite* s = nullptr;
        return pf::FindSprite(m_data, std::string(ref), s, error) ? s : nullptr;
    }
    const AnimationClip* FindClip(std::string_view ref, std::string& error) override
    {
        std::size_t slash = ref.find('/');
        if (slash == std::string_view::npos)
        {
            error = "expected an animation clip (\"sheet/clip\"), got " + Quote(ref);
            return nullptr;
        }
        const AnimationClip* clip =
            m_data.assets->FindClip(ref.substr(0, slash), ref.substr(slash + 1), error);
        if (clip == nullptr)
        {
            m_data.brokenFile = m_data.assets->BrokenSheet(ref.substr(0, slash));
            m_data.lookupFailed = true;
        }
        return clip;
    }

private:
    ContentData& m_data;
};

} // namespace

bool CheckValue(ContentData& data, const FileScope& scope, const FieldType& type, const Json& given,
                bool fromMap, StagedValue& out, std::string& error)
{
    Json parsed;
    const Json* raw = &given;
    // A Tiled property has no vector or list type: those are written as JSON text there.
    if (fromMap && given.is_string() && (type.kind == FieldKind::Vec2 || type.kind == FieldKind::List))
    {
        parsed = Json::parse(given.get<std::string>(), nullptr, false);
        if (!parsed.is_discarded())
        {
            raw = &parsed;
        }
    }
    const Json& j = *raw;
    auto expected = [&]()
    {
        error = std::string("expected ") + FieldKindName(type.kind) + ", got " + Describe(j);
        return false;
    };
    bool isReference = type.kind == FieldKind::Template || type.kind == FieldKind::Object ||
                       type.kind == FieldKind::Sprite || type.kind == FieldKind::AnimationClip ||
                       type.kind == FieldKind::AudioClip || type.kind == FieldKind::Component ||
                       type.kind == FieldKind::Operation;
    if (isReference && j.is_null())
    {
        return true; // explicitly nothing
    }
    FieldValue& v = out.value;
    switch (type.kind)
    {
    case FieldKind::Int:
        if (j.is_number_integer())
        {
            v.i = j.get<long long>();
            return true;
        }
        if (j.is_number_float())
        {
            // 3.0 is a whole number; 1e111 is one too, but no integer holds it (and converting it would
            // be undefined).
            const double d = j.get<double>();
            if (d > -9.2e18 && d < 9.2e18 && d == std::trunc(d))
            {
                v.i = static_cast<long long>(d);
                return true;
            }
        }
        return expected();
    case FieldKind::Float:
        if (!j.is_number())
        {
            return expected();
        }
        v.f = j.get<double>();
        return true;
    case FieldKind::Bool:
        if (!j.is_boolean())
        {
            return expected();
        }
        v.b = j.get<bool>();
        return true;
    case FieldKind::String:
        if (!j.is_string())
        {
            return expected();
        }
        v.s = j.get<std::string>();
        return true;
    case FieldKind::Vec2:
        return ReadVec(j, v.v, nullptr) ? true : expected();
    case FieldKind::Color:
        return ParseColor(j, v.c) ? true : expected();
    case FieldKind::Enum:
    {
        if (!j.is_string() || type.enumInfo == nullptr)
        {
            return expected();
        }
        const int* value = type.enumInfo->Find(j.get<std::string>());
        if (value == nullptr)
        {
            error = "no " + type.enumInfo->name + " named " + Describe(j) + " (one of";
            for (const auto& [n, ignored] : type.enumInfo->values)
            {
                error += " " + n;
            }
            error += ")";
            return false;
        }
        v.i = *value;
        return true;
    }
    case FieldKind::Template:
    {
        if (!j.is_string())
        {
            return expected();
        }
        auto it = data.templates.find(j.get<std::string>());
        if (it == data.templates.end())
        {
            error = "no template named " + Describe(j);
            return false;
        }
        v.asset = it->second.get();
        it->second->named = true;
        return true;
    }
    case FieldKind::Object:
    case FieldKind::Component:
    {
        if (!j.is_string())
        {
            return expected();
        }
        out.object = ResolvePath(data, scope, j.get<std::string>(), error);
        if (out.object == nullptr)
        {
            return false;
        }
        if (type.kind == FieldKind::Component && !HasComponent(*out.object, type))
        {
            data.brokenFile = BrokenTemplateOf(data, *out.object);
            error = Excerpt(out.object->path) + " has no " + type.componentName;
            return false;
        }
        return true;
    }
    case FieldKind::Operation:
    {
        std::string ref = j.is_string() ? j.get<std::string>() : std::string();
        std::size_t colon = ref.rfind(':');
        if (colon == std::string::npos || colon + 1 >= ref.size())
        {
            return expected();
        }
        v.s = ref.substr(colon + 1);
        out.object = ResolvePath(data, scope, ref.substr(0, colon), error);
        if (out.object == nullptr)
        {
            return false;
        }
        if (FindOperationHolder(*out.object, v.s) == nullptr)
        {
            data.brokenFile = BrokenTemplateOf(data, *out.object);
            error = Excerpt(out.object->path) + " has no behaviour with the operation " + Quote(v.s);
            return false;
        }
        return true;
    }
    case FieldKind::Sprite:
    {
        if (!j.is_string())
        {
            return expected();
        }
        const Sprite* s = nullptr;
        if (!FindSprite(data, j.get<std::string>(), s, error))
        {
            return false;
        }
        v.asset = s;
        return true;
    }
    case FieldKind::AnimationClip:
    {
        std::string ref = j.is_string() ? j.get<std::string>() : std::string();
        std::size_t slash = ref.find('/');
        if (slash == std::string::npos)
        {
            error = "expected an animation clip (\"sheet/clip\"), got " + Describe(j);
            return false;
        }
        v.asset = data.assets->FindClip(std::string_view(ref).substr(0, slash),
                                        std::string_view(ref).substr(slash + 1), error);
        if (v.asset == nullptr)
        {
            data.brokenFile = data.assets->BrokenSheet(std::string_view(ref).substr(0, slash));
            data.lookupFailed = true;
        }
        return v.asset != nullptr;
    }
    case FieldKind::AudioClip:
        if (!j.is_string())
        {
            return expected();
        }
        v.asset = data.assets->FindAudioClip(j.get<std::string>(), error);
        if (v.asset == nullptr)
        {
            data.brokenFile = data.assets->BrokenSound(j.get<std::string>());
            data.lookupFailed = true;
        }
        return v.asset != nullptr;
    case FieldKind::Custom:
    {
        DataLookup lookup(data);
        out.keep = type.reader(j, lookup, error);
        v.asset = out.keep.get();
        return out.keep != nullptr;
    }
    case FieldKind::List:
    {
        if (!j.is_array())
        {
            return expected();
        }
        if (type.fixedCount >= 0 && static_cast<int>(j.size()) != type.fixedCount)
        {
            error =
                "expected a list of " + std::to_string(type.fixedCount) + ", got " + std::to_string(j.size());
            return false;
        }
        out.items.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            std::string itemError;
            if (!CheckValue(data, scope, *type.element, j[i], fromMap, out.items[i], itemError))
            {
                error = "[" + std::to_string(i) + "]: " + itemError;
                return false;
            }
        }
        return true;
    }
    }
    return expected();
}

namespace
{

// label: the override's key, or else (nullptr) "Class.field" of the component's class, named only when
// there is an error to say.
void CheckField(ContentData& data, const ObjectDesc& o, const ClassInfo* cls, const std::string* label,
                StagedField& f)
{
    std::string error;
    data.brokenFile = nullptr;
    data.lookupFailed = false;
    if (!CheckValue(data, *o.scope, f.field->type, f.raw, f.fromMap, f.value, error))
    {
        ContentError* same = nullptr;
        for (std::size_t i = 0; data.lookupFailed && same == nullptr && i < data.errors.size(); ++i)
        {
            same =
                data.errors[i].message == error && !data.errors[i].file.empty() ? &data.errors[i] : nullptr;
        }
        if (data.brokenFile != nullptr)
        {
            data.FileError(*data.brokenFile, 1);
        }
        else if (same != nullptr)
        {
            same->uses += 1;
        }
        else
        {
            data.Error(o.scope->file, o.path, label != nullptr ? *label : cls->name + "." + f.field->name,
                       error);
        }
    }
    data.brokenFile = nullptr;
    data.lookupFailed = false;
}

void CheckOverrides(ContentData& data, ObjectDesc& o)
{
    const ObjectDesc* root = o.instanceOf->root.get();
    if (root == nullptr || !o.rawOverrides.is_object())
    {
        return;
    }
    for (const auto& [key, value] : o.rawOverrides.items())
    {
        std::size_t dot = key.find('.');
        std::string className = dot == std::string::npos ? std::string() : key.substr(0, dot);
        std::string fieldName = dot == std::string::npos ? key : key.substr(dot + 1);
        OverrideDesc ov;
        ov.key = key;
        for (std::size_t i = 0; i < root->components.size() && ov.component < 0; ++i)
        {
            const ComponentDesc& c = root->components[i];
            if (!className.empty() && c.cls->name != className)
            {
                continue;
            }
            if (const FieldInfo* field = c.cls->FindField(fieldName))
            {
                ov.component = static_cast<int>(i);
                ov.field = {field, value, true, {}};
            }
        }
        if (ov.component < 0)
        {
            if (const std::string* broken = BrokenTemplateOf(data, o))
            {
                data.FileError(*broken, 1);
                continue;
            }
            data.Error(o.scope->file, o.path, key,
                       "template " + o.instanceOf->name() + " has no component with this field");
            continue;
        }
        CheckField(data, o, nullptr, &key, ov.field);
        o.overrides.push_back(std::move(ov));
    }
}

} // namespace

void CheckObject(ContentData& data, ObjectDesc& o)
{
    for (ComponentDesc& c : o.components)
    {
        for (StagedField& f : c.fields)
        {
            CheckField(data, o, c.cls, nullptr, f);
        }
    }
    if (o.instanceOf != nullptr)
    {
        CheckOverrides(data, o);
    }
    for (auto& child : o.children)
    {
        CheckObject(data, *child);
    }
}

// ---- building -----------------------------------------------------------------------

namespace
{

const std::vector<std::unique_ptr<Component>> kNoComponents;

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
class Builder
{
public:
    explicit Builder(Scene& scene) : m_scene(scene) {}

    GameObject* Create(const ObjectDesc& d, GameObject* parent, bool active)
    {
        GameObject* o = nullptr;
        if (d.instanceOf != nullptr)
        {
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

    void ApplyFields(const ObjectDesc& d)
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

    GameObject* Object(const ObjectDesc* d) const { return m_objects.Find(d); }

    FieldValue Resolve(const FieldType& type, const StagedValue& staged) const
    {
        FieldValue v = staged.value;
        if (staged.object != nullptr)
        {
            v.object = Object(staged.object);
            for (const auto& c : v.object != nullptr ? v.object->components() : kNoComponents)
            {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                bool match = type.kind == FieldKind::Component ? type.accepts(*c)
                                                               : (type.kind == FieldKind::Operation &&
                                                                  b != nullptr && b->HasOperation(v.s));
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

private:
    Scene& m_scene;
    BuiltTable<ObjectDesc, GameObject> m_objects;
    BuiltTable<ComponentDesc, Component> m_components;
};

} // namespace

GameObject* ContentTemplate::Build(Scene& scene) const
{
    if (root == nullptr)
    {
        return nullptr;
    }
    Builder builder(scene);
    GameObject* o = builder.Create(*root, nullptr, false);
    builder.ApplyFields(*root);
    return o;
}

// ---- the whole content ----------------------------------------------------------------

Content::Content(const Registry& registry, ContentAssets* assets)
    : m_data(std::make_unique<ContentData>(registry))
{
    m_data->assets = assets;
}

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

ContentAssets& Content::assets()
{
    return *m_data->assets;
}

namespace
{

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
    for (const auto& entry : fs::directory_iterator(dir, ec))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            names.push_back(entry.path().stem().string());
        }
    }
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
        for (const Json& e : data.rawPool.is_array() ? data.rawPool : Json::array())
        {
            const bool hasSpares = e.is_object() && e.contains("spares");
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
            data.pool.push_back(
                {it->second.get(), e["size"].get<int>(), hasSpares ? e["spares"].get<int>() : -1});
        }
    }
    if (!data.rawMainCamera.is_null())
    {
        std::string error;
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
    Builder builder(world.scene());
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
