// Stage maps written by the Tiled editor (JSON map format, .tmj) turned into staged scene objects.
#include "platform/content/ContentStaging.h"
#include "platform/core/InputText.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

namespace pf
{

namespace fs = std::filesystem;

namespace
{

// Turns a stage map's JSON into staged objects in two steps: the map is first rewritten as JSON in
// the loader's own object form, then ParseObject makes an ObjectDesc tree from each top group
// layer. ReadTiledMap loads the tilesets before the layers, because a tile number can only be
// resolved against them, and ReadLayer recurses through groups down to ReadTileLayer and
// ReadObject. Problems go into the shared ContentData, and reading mostly carries on past them, so
// that one load can report several. Object ids are gathered from each finished tree, for the "#id"
// references resolved later.
constexpr float kMapPixelsPerUnit = 27.0f;

// The one place where map pixels (y down) become world units (y up). A stage root sits at the world
// position of the map's top-left corner; everything below it is placed relative to that corner.
struct TiledFrame
{
    // For positions only: the minus turns y over, so pixel (54, 27) becomes (2, -1), two units
    // right of the corner and one below it.
    static Vec2 Local(float px, float py) { return {px / kMapPixelsPerUnit, -py / kMapPixelsPerUnit}; }
    // For extents, which have no direction: no sign change here, or heights would come out
    // negative.
    static Vec2 Size(float w, float h) { return {w / kMapPixelsPerUnit, h / kMapPixelsPerUnit}; }
};

// Where a map's top-left corner lies when the map does not say: the top-left corner of the view
// of a camera at the origin (17.8 by 10 units), so a 10-tile-high map fills the starting view.
constexpr float kDefaultOriginX = -240.0f / kMapPixelsPerUnit;
// In numbers, the corner is at about (-8.89, 5): half of the 17.8 by 10 view to the left of the
// camera and half above it.
constexpr float kDefaultOriginY = 135.0f / kMapPixelsPerUnit;

// What a missing list reads as (Json::value's fallback, without copying the list when it is there).
const Json kNoItems = Json::array();
// What a property without a value reads as (again without copying the value when it is there).
const Json kNoValue;

// The result refers into object or to fallback, so both must outlive its use; that is why the
// fallbacks are constants of this file and not temporaries. A member that is present but null is
// returned as null, not replaced.
const Json& MemberOr(const Json& object, const char* key, const Json& fallback)
{
    auto it = object.find(key);
    return it != object.end() ? *it : fallback;
}

// One entry of the map's tileset list. Its tiles are numbered in the map from firstGid upwards:
// tile 0 of the set is firstGid itself.
struct MapTileset
{
    int firstGid = 0;
    // Null when the tileset could not be loaded. The entry is kept all the same, so that TileRef
    // still knows which file a tile number belongs to.
    TilesetData* set = nullptr;
    std::string file; // its path in the assets folder
};

// The state of reading one map. The tilesets must be filled in before the first ReadLayer call.
// ReadTiledMap creates it with a positional initializer, so the order of the fields matters.
struct MapReader
{
    ContentData& data;
    std::string file; // relative to the assets folder
    fs::path dirRel;  // the map's folder, relative to the assets folder
    std::vector<MapTileset> tilesets;
    int tileWidth = 27;
    int tileHeight = 27;

    void Error(const std::string& path, const std::string& field, std::string message)
    {
        data.Error(file, path, field, std::move(message));
    }

    // Tiled's property list as a name -> JSON value table in our terms.
    bool ReadProperties(const Json& owner, const std::string& path, std::map<std::string, Json>& out)
    {
        // Returns false only when a property was refused. Reading goes on after a refusal, so the
        // other properties still reach out; ReadObject then drops the whole object, while
        // ReadLayer keeps the layer with what was read.
        if (!owner.contains("properties"))
        {
            return true;
        }
        bool ok = true;
        for (const Json& p : owner["properties"])
        {
            std::string name = p.value("name", "");
            std::string type = p.value("type", "string");
            const Json& value = p.contains("value") ? p["value"] : kNoValue;
            if (type == "color")
            {
                // Tiled writes "#aarrggbb"; our colours are "#rrggbbaa".
                std::string s = value.is_string() ? value.get<std::string>() : std::string();
                // For example "#80ff0000" has 9 characters: "ff0000" from position 3, then the
                // alpha "80", gives "#ff000080". Text of any other length, such as "#rrggbb",
                // passes unchanged for the field's own check.
                out[name] = s.size() == 9 ? Json("#" + s.substr(3) + s.substr(1, 2)) : Json(s);
            }
            else if (type == "object")
            {
                int id = value.is_number_integer() ? value.get<int>() : 0;
                // Tiled writes 0 for an object property that points at nothing, which becomes
                // null. Another id, say 12, becomes "#12", the form ResolvePath looks up in the
                // map's tiledIds.
                out[name] = id == 0 ? Json() : Json("#" + std::to_string(id));
            }
            else if (type == "class")
            {
                Error(path, name, "class properties are not supported; use one property per field");
                ok = false;
            }
            else
            {
                out[name] = value;
            }
        }
        return ok;
    }

    TilesetData* LoadTileset(const std::string& sourceRel, const std::string& path)
    {
        // Normalizing matters because the path is also the key in brokenFiles: from a map in
        // "maps", "../tiles/rock.tsj" becomes "tiles/rock.tsj", the key under which FindSprite
        // looks for a broken tileset.
        fs::path rel = (dirRel / sourceRel).lexically_normal();
        // Sets are shared by all maps and known by file name alone, without folder or extension.
        // The same name goes into the sprite references, so "rock" here is the "rock" of
        // "tiles/rock/4".
        std::string name = rel.stem().string();
        auto it = data.tilesets.find(name);
        if (it != data.tilesets.end())
        {
            return it->second.get();
        }
        Json ts;
        if (!ReadJsonFile(data, rel.generic_string(), ts))
        {
            return nullptr;
        }
        if (!ts.is_object())
        {
            data.BrokenFile(rel.generic_string(), "not a Tiled tileset");
            return nullptr;
        }
        std::string tsFile = rel.generic_string();
        int tw = IntOr(ts, "tilewidth", 0);
        int th = IntOr(ts, "tileheight", 0);
        int columns = IntOr(ts, "columns", 0);
        int count = IntOr(ts, "tilecount", 0);
        int margin = IntOr(ts, "margin", 0);
        int spacing = IntOr(ts, "spacing", 0);
        std::string image = ts.value("image", "");
        // Columns is a divisor in the tile loop below, so zero has to be refused here. IntOr gives
        // 0 for a missing or fractional number, which makes this check cover those too.
        if (tw <= 0 || th <= 0 || columns <= 0 || count <= 0 || image.empty())
        {
            data.Error(tsFile, "", "",
                       "a tileset needs tilewidth, tileheight, columns, tilecount and one image");
            return nullptr;
        }
        fs::path imageRel = (rel.parent_path() / image).lexically_normal();
        fs::path imageFull = fs::path(data.assetsDir) / imageRel;
        // Checked before the texture is asked for, so that a missing image is reported against the
        // tileset that names it.
        if (!fs::exists(imageFull))
        {
            data.Error(tsFile, "", "image",
                       "tileset image not found: " + Excerpt(imageRel.generic_string(), 2 * kQuoteLength));
            return nullptr;
        }
        auto set = std::make_unique<TilesetData>();
        set->name = name;
        std::string imageError;
        Texture* texture = data.assets->LoadTexture(imageRel.generic_string(), imageError);
        if (!imageError.empty())
        {
            // Said once; the tiles are still made, so that what uses them is not reported again.
            data.FileError(imageError);
        }
        for (int id = 0; id < count; ++id)
        {
            auto s = std::make_unique<Sprite>();
            s->name = name + "/" + std::to_string(id);
            s->texture = texture;
            // Tiles are numbered row by row. With 4 columns, 27-pixel tiles, margin 1 and spacing
            // 2, tile 6 is in column 2, row 1: x = 1 + 2 * 29 = 59 and y = 1 + 1 * 29 = 30.
            s->x = margin + (id % columns) * (tw + spacing);
            s->y = margin + (id / columns) * (th + spacing);
            s->w = tw;
            s->h = th;
            // Bottom centre: Tiled stands a tile on the bottom of its cell, and flipping keeps it in the
            // cell.
            s->pivotX = static_cast<float>(tw) / 2.0f;
            s->pivotY = static_cast<float>(th);
            s->pixelsPerUnit = kMapPixelsPerUnit;
            set->tiles.push_back(std::move(s));
        }
        // Taken before the move empties set. The map owns the tileset through a unique_ptr, so
        // this address stays valid while further tilesets are added.
        TilesetData* raw = set.get();
        data.tilesets.emplace(name, std::move(set));
        (void)path;
        return raw;
    }

    // "tiles/<set>/<id>" for a global tile id, or empty with an error.
    std::string TileRef(unsigned gid, const std::string& path)
    {
        // The owner of a tile number is the tileset with the highest firstGid that is not above
        // it, whatever the order of the list. With sets starting at 1 and 101, number 105 belongs
        // to the second and is its tile 4. The caller must have removed the flip bits, or the
        // number would match the wrong set.
        const MapTileset* best = nullptr;
        for (const MapTileset& t : tilesets)
        {
            if (static_cast<int>(gid) >= t.firstGid && (best == nullptr || t.firstGid > best->firstGid))
            {
                best = &t;
            }
        }
        // An unread tileset still claims its numbers. Its tiles then count as uses of the broken
        // file, rather than each layer reporting a tile that is in no tileset.
        if (best != nullptr && best->set == nullptr)
        {
            if (auto broken = data.brokenFiles.find(best->file); broken != data.brokenFiles.end())
            {
                data.FileError(broken->second, 1); // a use of the tileset that could not be read
                return {};
            }
        }
        // The highest firstGid has no upper bound of its own, so a number past the set's last tile
        // is caught here: a set of 50 tiles from 101 ends at 150.
        if (best == nullptr || best->set == nullptr ||
            static_cast<int>(gid) - best->firstGid >= static_cast<int>(best->set->tiles.size()))
        {
            Error(path, "data", "tile " + std::to_string(gid) + " is in no tileset of the map");
            return {};
        }
        return "tiles/" + best->set->name + "/" + std::to_string(static_cast<int>(gid) - best->firstGid);
    }

    // Components named by a "behaviours" property ("A, B"), with "Class.field" properties as their values.
    bool AddBehaviours(std::map<std::string, Json>& props, Json& components, const std::string& path)
    {
        bool ok = true;
        if (props.count("behaviours"))
        {
            std::string list = props["behaviours"].is_string() ? props["behaviours"].get<std::string>() : "";
            // Removed so that the loop over the remaining properties does not report it as
            // unknown.
            props.erase("behaviours");
            std::size_t start = 0;
            while (start < list.size())
            {
                std::size_t comma = list.find(',', start);
                std::string name =
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                // Trims spaces on both sides, so "A, B" gives "A" and "B". A name of spaces only
                // is erased whole: the search returns npos, and npos + 1 wraps to 0 in the next
                // line. Stray commas therefore add no component.
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                if (!name.empty())
                {
                    components.push_back({{"class", name}});
                }
                if (comma == std::string::npos)
                {
                    break;
                }
                start = comma + 1;
            }
        }
        // What is left must be "Class.field", split at the first dot: "Door.speed" sets "speed" on
        // the first component of class "Door". The caller's own components are already in the
        // list, so "BoxCollider.size" on a rectangle replaces the size worked out from its shape.
        for (const auto& [key, value] : props)
        {
            std::size_t dot = key.find('.');
            bool placed = false;
            if (dot != std::string::npos)
            {
                for (Json& c : components)
                {
                    if (c["class"] == key.substr(0, dot))
                    {
                        c[key.substr(dot + 1)] = value;
                        placed = true;
                        break;
                    }
                }
            }
            if (!placed)
            {
                Error(path, key,
                      "unknown property (expected \"behaviours\" or \"Class.field\" of one of them)");
                ok = false;
            }
        }
        return ok;
    }

    // A Tiled object placed from an object template (.tj), merged with it into out.
    bool MergeTemplate(const Json& object, Json& out, const std::string& path)
    {
        fs::path rel = (dirRel / object["template"].get<std::string>()).lexically_normal();
        std::string key = rel.generic_string();
        auto cached = data.tiledTemplates.find(key);
        if (cached == data.tiledTemplates.end())
        {
            Json tj;
            if (!ReadJsonFile(data, key, tj))
            {
                // A failed read is not cached, so every object placed from the same template comes
                // through here again; the test against the last entry keeps a run of them from
                // repeating the line. ResolvePath takes the last entry when an "#id" is not found.
                if (!data.brokenFiles[key].empty() &&
                    (data.brokenMaps.empty() || data.brokenMaps.back() != data.brokenFiles[key]))
                {
                    data.brokenMaps.push_back(data.brokenFiles[key]);
                }
                return false;
            }
            if (!tj.is_object() || tj.value("type", "") != "template" || !tj.contains("object"))
            {
                data.BrokenFile(key, "not a Tiled object template");
                data.brokenMaps.push_back(data.brokenFiles[key]);
                return false;
            }
            // Only the "object" part is kept, since the rest of the template file is not used for
            // merging.
            cached = data.tiledTemplates.emplace(key, std::move(tj["object"])).first;
        }
        // A copy, because the cached object is shared by all placements and the placed object's
        // values are written over it.
        Json merged = cached->second;
        auto own = object.find("properties");
        const Json& ownProps = own != object.end() ? *own : kNoItems;
        for (const auto& [k, v] : object.items())
        {
            // Other keys replace the template's value whole. Properties are left out here because
            // replacing the list would lose those that only the template sets; they are merged one
            // by one below.
            if (k != "template" && k != "properties")
            {
                merged[k] = v;
            }
        }
        // Property values set on the placed object win over the template's, by name. A property without
        // a name replaces nothing (the property reader reports it).
        auto nameOf = [](const Json& p)
        {
            auto it = p.is_object() ? p.find("name") : p.end();
            return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        Json props = merged.contains("properties") ? std::move(merged["properties"]) : Json::array();
        for (const Json& p : ownProps)
        {
            bool replaced = false;
            const std::string name = nameOf(p);
            for (Json& q : props)
            {
                // If the template has speed 2 and the placed object has speed 5, the list ends
                // with one speed of 5. A name the template lacks is appended.
                if (!name.empty() && nameOf(q) == name)
                {
                    q = p;
                    replaced = true;
                }
            }
            if (!replaced)
            {
                props.push_back(p);
            }
        }
        merged["properties"] = std::move(props);
        out = std::move(merged);
        (void)path;
        return true;
    }

    // Gives the object in the form ParseObject reads, or null when it has to be left out;
    // ReadLayer skips nulls, so one bad object does not cost the layer its others.
    Json ReadObject(const Json& placed, const std::string& layerPath)
    {
        int id = IntOr(placed, "id", 0);
        std::string given = placed.value("name", "");
        // A provisional name for messages about the object template itself. The final name is
        // worked out after the merge, because the template may supply the name or the type.
        std::string label = given.empty() ? "object#" + std::to_string(id) : given;
        std::string path = layerPath + "/" + label;
        // Made only when placed from an object template, the two merged.
        Json merged;
        if (placed.contains("template") && !MergeTemplate(placed, merged, path))
        {
            return {};
        }
        const Json& object = merged.is_null() ? placed : merged;
        given = object.value("name", "");
        std::string type = object.value("type", "");
        // An unnamed object of type "Spike" with id 12 is called "Spike#12", and one without a
        // type "object#12". The id keeps unnamed siblings apart in paths and messages.
        std::string name =
            !given.empty() ? given : (type.empty() ? "object" : type) + "#" + std::to_string(id);
        path = layerPath + "/" + name;
        std::map<std::string, Json> props;
        if (!ReadProperties(object, path, props))
        {
            return {};
        }
        // Checked on the merged object, so a shape that comes from the object template is refused
        // as well. The "gid" key marks an object drawn as a tile.
        for (const char* shape : {"ellipse", "polygon", "polyline", "text", "gid"})
        {
            if (object.contains(shape))
            {
                Error(path, shape,
                      std::string("a ") + shape + " object is not supported (rectangles and points only)");
                return {};
            }
        }
        float x = object.value("x", 0.0f);
        float y = object.value("y", 0.0f);
        float w = object.value("width", 0.0f);
        float h = object.value("height", 0.0f);
        float rotation = object.value("rotation", 0.0f);
        bool point = object.value("point", false);
        // Keys set one at a time: an initializer list is copied value by value.
        Json out = Json::object();
        out["name"] = std::move(name);
        out["tiledId"] = id;
        out["active"] = object.value("visible", true);

        // This is a property named "template", not the object's own "template" key, which
        // MergeTemplate has already dealt with.
        if (props.count("template"))
        {
            // A placed template: its other properties override the template's field values.
            out["template"] = props["template"];
            props.erase("template");
            if (!type.empty())
            {
                Error(path, "type",
                      "a placed template takes its tag from the template; leave the type empty");
            }
            Vec2 at = point ? TiledFrame::Local(x, y) : TiledFrame::Local(x + w / 2.0f, y + h / 2.0f);
            out["position"] = {at.x, at.y};
            // Tiled turns clockwise for positive angles. With y pointing up the sense is reversed,
            // so 90 becomes -90.
            out["rotation"] = -rotation;
            Json overrides = Json::object();
            for (auto& [k, v] : props)
            {
                overrides[k] = std::move(v);
            }
            out["overrides"] = std::move(overrides);
            return out;
        }
        if (rotation != 0.0f)
        {
            Error(path, "rotation", "rotated rectangles and points are not supported");
            return {};
        }
        Json components = Json::array();
        if (!type.empty())
        {
            out["tag"] = type;
        }
        if (point)
        {
            // A named point: camera stops and other places the game looks up by name.
            Vec2 at = TiledFrame::Local(x, y);
            out["position"] = {at.x, at.y};
        }
        else
        {
            if (type.empty())
            {
                Error(path, "type", "a rectangle needs a type: its tag (a ground kind or a marker)");
                return {};
            }
            // Tiled gives a rectangle's top-left corner, but the object sits at its centre. A
            // rectangle at (54, 27), 27 wide and 54 high, has its centre at pixel (67.5, 54),
            // which becomes (2.5, -2), with a size of 1 by 2.
            Vec2 at = TiledFrame::Local(x + w / 2.0f, y + h / 2.0f);
            Vec2 size = TiledFrame::Size(w, h);
            out["position"] = {at.x, at.y};
            // The type decides what the box is: a registered ground kind makes a solid collider,
            // any other type a trigger. A misspelt ground kind is therefore not an error here but
            // turns into a trigger.
            const Registry::GroundKindInfo* ground = data.registry.FindGroundKind(type);
            Json box = {
                {"class", "BoxCollider"}, {"size", {size.x, size.y}}, {"isTrigger", ground == nullptr}};
            if (ground != nullptr && ground->oneWay)
            {
                box["oneWay"] = true;
            }
            if (ground != nullptr && !data.registry.groundLayer().empty())
            {
                out["layer"] = data.registry.groundLayer();
            }
            components.push_back(std::move(box));
        }
        // One unknown property drops the whole object, not just the property. The box must be in
        // components before this call for its fields to be settable.
        if (!AddBehaviours(props, components, path))
        {
            return {};
        }
        if (!components.empty())
        {
            out["components"] = std::move(components);
        }
        return out;
    }

    // Fills out with one TileLayer component, or reports and leaves it without components when the
    // layer's format is unusable. A bad tile ends the cell loop but still produces the layer, with
    // the cells from there on empty.
    void ReadTileLayer(const Json& layer, const std::string& path, Json& out,
                       std::map<std::string, Json>& props)
    {
        if (layer.contains("encoding") && layer["encoding"] != "csv")
        {
            Error(path, "encoding", "tile layers must be stored as CSV (Map Properties > Tile Layer Format)");
            return;
        }
        // Binary is what the PackedCells reading makes of a clean list of tile numbers. A list
        // holding anything else arrives as a plain array, and the cell loop then names the
        // offending cell.
        if (!layer.contains("data") || !(layer["data"].is_array() || layer["data"].is_binary()))
        {
            Error(path, "data", "a tile layer needs its data");
            return;
        }
        int sortingOrder = -100;
        if (props.count("sortingOrder"))
        {
            sortingOrder = props["sortingOrder"].is_number_integer() ? props["sortingOrder"].get<int>() : 0;
            // Taken out because AddBehaviours, called later by ReadLayer, reports properties that
            // are not "Class.field".
            props.erase("sortingOrder");
        }
        int width = IntOr(layer, "width", 0);
        if (width <= 0)
        {
            Error(path, "width", "a tile layer needs a width");
            return;
        }
        const Json& cells = layer["data"];
        const std::size_t count = CellCount(cells);
        // The layer becomes one object whose tile layer draws the grid; each tile is a palette entry, and
        // the grid's cells are packed as the map's are.
        Json palette = Json::array();
        std::map<std::string, int> entries;
        std::unordered_map<unsigned, int> entryOfGid; // tile number (unflipped) -> palette entry
        Json::binary_t grid;
        // The new bytes are zero, and 0 means an empty cell in the grid; palette entries are
        // therefore numbered from 1.
        grid.resize(count * sizeof(std::uint32_t));
        for (std::size_t i = 0; i < count; ++i)
        {
            unsigned gid = 0;
            if (cells.is_binary())
            {
                gid = PackedCell(cells.get_binary(), i);
            }
            else
            {
                const Json& cell = cells[i];
                // Refuses fractions, negative numbers and those over 32 bits before the
                // conversion, which would otherwise cut 5000000000 down to some other tile number.
                if (!cell.is_number_integer() || cell.get<std::int64_t>() < 0 ||
                    cell.get<std::uint64_t>() > UINT32_MAX)
                {
                    Error(path, "data", "tile " + std::to_string(i) + " is not a tile number");
                    break;
                }
                gid = cell.get<unsigned>();
            }
            if (gid == 0)
            {
                continue; // the grid starts all empty
            }
            // The top bits of a tile number are flags and not part of the number, so they must be
            // masked off before any tileset lookup.
            constexpr unsigned kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
            if ((gid & (kFlipV | kFlipD)) != 0)
            {
                // Both count from 0: in a layer 10 wide, cell 23 is column 3, row 2.
                int col = static_cast<int>(i) % width;
                int row = static_cast<int>(i) / width;
                Error(path, "data",
                      "tile at column " + std::to_string(col) + ", row " + std::to_string(row) +
                          " is flipped vertically or rotated; only horizontal flips are drawn");
                break;
            }
            // Each distinct tile is looked up only once, however many cells use it. The key has no
            // flip bit, so a tile and its mirror image share one entry; the 0 is a placeholder
            // until the entry is known.
            auto [known, first] = entryOfGid.emplace(gid & ~kFlipH, 0);
            if (first)
            {
                std::string ref = TileRef(gid & ~kFlipH, path);
                if (ref.empty())
                {
                    break; // one line per layer is enough
                }
                // Keyed by reference as well, since two tile numbers can name the same sprite when
                // a map lists a tileset twice. The number is the size before insertion plus one:
                // the first reference gets 1 and lies at palette index 0.
                auto [it, added] = entries.emplace(ref, static_cast<int>(entries.size()) + 1);
                if (added)
                {
                    palette.push_back(ref);
                }
                known->second = it->second;
            }
            // The sign carries the horizontal flip: entry 2 is stored as 2, or as -2 when
            // mirrored. This works only because entries start at 1, as 0 has no negative.
            const std::int32_t entry = (gid & kFlipH) != 0 ? -known->second : known->second;
            std::memcpy(grid.data() + i * sizeof entry, &entry, sizeof entry);
        }
        // Rounds up, so that a short last row still counts: 25 cells at width 10 give (25 + 9) /
        // 10 = 3 rows. No cells give height 0.
        int height = (static_cast<int>(count) + width - 1) / width;
        Json tiles = {{"class", "TileLayer"},
                      {"sortingOrder", sortingOrder},
                      {"grid",
                       {{"width", width},
                        {"height", height},
                        {"tileWidth", tileWidth},
                        {"tileHeight", tileHeight},
                        {"pixelsPerUnit", kMapPixelsPerUnit},
                        {"palette", std::move(palette)},
                        {"cells", Json::binary(std::move(grid))}}}};
        Json components = Json::array();
        components.push_back(std::move(tiles));
        out["components"] = std::move(components);
    }

    // A layer of any kind as an object (a group's layers become its children).
    Json ReadLayer(const Json& layer, const std::string& parentPath)
    {
        std::string name = layer.value("name", "layer");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string type = layer.value("type", "");
        Json out = Json::object();
        out["name"] = name;
        out["active"] = layer.value("visible", true);
        Vec2 offset = TiledFrame::Local(layer.value("offsetx", 0.0f), layer.value("offsety", 0.0f));
        out["position"] = {offset.x, offset.y};
        std::map<std::string, Json> props;
        // The result is not used: a refused property is already recorded, and the layer is kept so
        // that its contents are still read and checked.
        ReadProperties(layer, path, props);
        if (props.count("tag"))
        {
            // Tag and layer belong to the object itself, not to a component, so they are taken out
            // before AddBehaviours sees the rest.
            out["tag"] = props["tag"];
            props.erase("tag");
        }
        if (props.count("layer"))
        {
            out["layer"] = props["layer"];
            props.erase("layer");
        }
        if (type == "group")
        {
            Json children = Json::array();
            for (const Json& child : MemberOr(layer, "layers", kNoItems))
            {
                children.push_back(ReadLayer(child, path));
            }
            out["children"] = std::move(children);
        }
        else if (type == "tilelayer")
        {
            ReadTileLayer(layer, path, out, props);
        }
        else if (type == "objectgroup")
        {
            Json children = Json::array();
            for (const Json& object : MemberOr(layer, "objects", kNoItems))
            {
                Json o = ReadObject(object, path);
                if (!o.is_null())
                {
                    children.push_back(std::move(o));
                }
            }
            out["children"] = std::move(children);
        }
        else
        {
            // The layer still becomes an object, empty but with its name, and its properties are
            // checked like those of the others.
            Error(path, "type", "a layer of type " + Quote(type) + " is not supported");
        }
        // Taken out and put back: a tile layer's component list is never empty.
        auto own = out.find("components");
        Json components = own != out.end() ? std::move(*own) : Json::array();
        // Last, so that a tile layer's TileLayer component is already in the list and its fields
        // can be set by "TileLayer.field" properties.
        AddBehaviours(props, components, path);
        if (!components.empty())
        {
            out["components"] = std::move(components);
        }
        return out;
    }
};

// Works on the finished tree because it stores addresses. The objects are held by unique_ptr, so
// moving a root into the list afterwards does not change them. Layers are given no tiledId and are
// skipped; if an id occurs twice, the later object wins.
void CollectIds(ObjectDesc& o, FileScope& scope)
{
    if (o.tiledId != 0)
    {
        scope.tiledIds[o.tiledId] = &o;
    }
    for (auto& c : o.children)
    {
        CollectIds(*c, scope);
    }
}

bool ReadTiledMap(ContentData& data, const std::string& relPath, FileScope& scope,
                  std::vector<std::unique_ptr<ObjectDesc>>& roots)
{
    std::size_t errorsBefore = data.errors.size();
    Json map;
    if (!ReadJsonFile(data, relPath, map, JsonRead::PackedCells))
    {
        // Recorded for ResolvePath and FindSprite: a scene object or tileset that is missing is
        // then blamed on the unread map instead of being reported by itself.
        data.brokenMaps.push_back(data.brokenFiles[relPath]);
        return false;
    }
    MapReader reader{data, relPath, fs::path(relPath).parent_path(), {}, 27, 27};
    if (map.value("type", "") != "map" || map.value("orientation", "") != "orthogonal")
    {
        data.BrokenFile(relPath, "not an orthogonal Tiled map");
        data.brokenMaps.push_back(data.brokenFiles[relPath]);
        return false;
    }
    // Tiled stores an infinite map's tiles in separate chunks, while ReadTileLayer needs one data
    // list with a fixed width.
    if (map.value("infinite", false))
    {
        data.Error(relPath, "", "infinite", "infinite maps are not supported; give the map a fixed size");
        return false;
    }
    reader.tileWidth = IntOr(map, "tilewidth", 0);
    reader.tileHeight = IntOr(map, "tileheight", 0);
    // Must agree with kMapPixelsPerUnit, which makes a 27-pixel tile one unit wide. A missing size
    // reads as 0 and is refused too.
    if (reader.tileWidth != 27 || reader.tileHeight != 27)
    {
        data.Error(relPath, "", "tilewidth", "stage tiles are 27 by 27 pixels (one world unit)");
        return false;
    }
    for (const Json& ts : MemberOr(map, "tilesets", kNoItems))
    {
        if (!ts.contains("source"))
        {
            data.Error(relPath, "", "tilesets",
                       "embedded tilesets are not supported; use a tileset file (.tsj)");
            continue;
        }
        const std::string source = ts["source"].get<std::string>();
        // Added even when LoadTileset returns null, with the path normalized as LoadTileset does
        // it, because TileRef looks that path up in brokenFiles.
        reader.tilesets.push_back({ts.value("firstgid", 1), reader.LoadTileset(source, ""),
                                   (reader.dirRel / source).lexically_normal().generic_string()});
    }
    std::map<std::string, Json> mapProps;
    reader.ReadProperties(map, "", mapProps);
    // Given in world units, not pixels. A value that is not a number falls back to the default
    // without a message.
    float originX = mapProps.count("originX") && mapProps["originX"].is_number()
                        ? mapProps["originX"].get<float>()
                        : kDefaultOriginX;
    float originY = mapProps.count("originY") && mapProps["originY"].is_number()
                        ? mapProps["originY"].get<float>()
                        : kDefaultOriginY;
    for (const auto& [key, value] : mapProps)
    {
        if (key != "originX" && key != "originY")
        {
            data.Error(relPath, "", key, "unknown map property (expected originX, originY)");
        }
    }
    scope.isTemplate = false;
    for (const Json& layer : MemberOr(map, "layers", kNoItems))
    {
        std::string name = layer.value("name", "");
        if (layer.value("type", "") != "group")
        {
            data.Error(relPath, name, "type",
                       "the top of a stage map holds only group layers (the stage's roots)");
            continue;
        }
        // The empty parent path makes the root's name the first part of the paths in messages.
        Json root = reader.ReadLayer(layer, "");
        Vec2 offset = {root["position"][0].get<float>(), root["position"][1].get<float>()};
        // The layer's offset is already in units, so it is simply added: originX 20 and an offset
        // of 54 pixels put the root at x = 22. Only roots get the origin; adding it to nested
        // layers would count it again.
        root["position"] = {originX + offset.x, originY + offset.y};
        // ParseObject moves the values out of root, so root must not be read after this line.
        auto desc = ParseObject(data, scope, root, nullptr, name, true);
        CollectIds(*desc, scope);
        roots.push_back(std::move(desc));
    }
    // Said only when nothing else was: a map whose top layers were all refused already has an
    // error for each.
    if (roots.empty() && data.errors.size() == errorsBefore)
    {
        data.Error(relPath, "", "layers", "a stage map needs at least one group layer");
    }
    // Success means that the error list did not grow. A repeated file error only raises the use
    // count of its entry, so it does not fail the map here. Roots read before an error stay in
    // roots even when this is false.
    return data.errors.size() == errorsBefore;
}

} // namespace

bool ParseTiledMap(ContentData& data, const std::string& relPath, FileScope& scope,
                   std::vector<std::unique_ptr<ObjectDesc>>& roots)
{
    // The map and its tilesets are read with typed look-ups, which throw on a value of another type
    // (a number written as text): one line for the file rather than a crash. A build without exceptions
    // (the small web page, which ships only checked maps) stops there instead.
#if defined(__cpp_exceptions)
    try
    {
        return ReadTiledMap(data, relPath, scope, roots);
    }
    catch (const Json::exception& e)
    {
        // The exception can come from deep inside a layer, so the whole file is marked broken.
        // Groups finished before the bad value are already in roots and stay there.
        data.BrokenFile(relPath, "a value has the wrong type (" + ParseErrorLine(e.what()) + ")");
        data.brokenMaps.push_back(data.brokenFiles[relPath]);
        return false;
    }
#else
    return ReadTiledMap(data, relPath, scope, roots);
#endif
}

} // namespace pf
