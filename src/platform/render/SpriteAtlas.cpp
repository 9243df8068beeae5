/*
 * Loads sprite sheets, each a JSON file of frame rectangles and clips plus the PNG it names, and
 * keeps them and single textures cached by name. A sheet's sprites and clips are built in locals
 * and swapped in only once all of them pass the checks. Assets looks in its cache first, then
 * among the files that already failed, and only then reads from disk. Without a renderer the
 * images are still decoded, but no SDL textures exist; SetRenderer makes or remakes them in place,
 * so sprite and texture pointers already handed out stay valid. The SDL handles are owned here and
 * must be destroyed while their renderer still exists.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/core/InputText.h"
#include "platform/render/PngImage.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pf
{

namespace
{

using Json = nlohmann::json;

// A sheet's JSON lists a few hundred frames; anything near this is not one.
constexpr std::size_t kMaxSheetBytes = 8u << 20;

// Keeps the trailing slash, so a file name can be appended directly: "assets/sprites/hero.json"
// gives "assets/sprites/". A path without a slash gives an empty string.
std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only the last extension goes: "sprites/hero.v2.json" gives "hero.v2".
std::string StemOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Decodes an image, with a window or without (a broken file fails the same way in both), and with a
// renderer makes it a texture; without one only its size is kept.
bool LoadImage(const std::string& path, SDL_Renderer* renderer, Texture& out, std::string& error)
{
    PngImage image;
    if (!image.Load(path, error, renderer != nullptr))
    {
        return false;
    }
    out.handle = nullptr;
    out.width = image.width();
    out.height = image.height();
    if (renderer == nullptr)
    {
        return true;
    }
    // The surface borrows the image's pixel buffer and does not copy it, so it must be finished
    // with before image goes out of scope. SDL asks for a non-const pointer, though the surface is
    // only read here. A row is width * 4 bytes, and RGBA32 means the bytes lie in the order R, G,
    // B, A on any machine.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels().data()), image.width(),
                                           image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = surface != nullptr ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface != nullptr)
    {
        SDL_FreeSurface(surface);
    }
    if (tex == nullptr)
    {
        error = Excerpt(path, 2 * kQuoteLength) + ": cannot make a texture (" + Excerpt(SDL_GetError()) + ")";
        return false;
    }
    // Normal blending is the state SdlDrawTarget::DrawQuad expects to find and restores after an
    // additive quad.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    out.handle = tex;
    return true;
}

// Leaves out untouched when the key is absent or not an integer. A value written as 3.0 counts as
// a float and is refused.
bool GetInt(const Json& obj, const char* key, int& out)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer())
    {
        return false;
    }
    out = it->get<int>();
    return true;
}

// Takes whole numbers as well as fractions, but not numbers in quotes. When it fails, out keeps
// the caller's default.
bool GetNumber(const Json& obj, const char* key, float& out)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number())
    {
        return false;
    }
    out = it->get<float>();
    return true;
}

} // namespace

// ---- SpriteAtlas ----

SpriteAtlas::~SpriteAtlas()
{
    DestroyTexture();
}

// Sprites lose their texture pointer along with the handle, so none is left pointing at a texture
// that is gone. Rectangles and clips stay, which lets CreateTexture fill the same sprites again.
// Calling it twice does no harm, as the handle is null the second time.
void SpriteAtlas::DestroyTexture()
{
    if (m_texture.handle != nullptr)
    {
        SDL_DestroyTexture(m_texture.handle);
        m_texture.handle = nullptr;
    }
    for (Sprite& s : m_sprites)
    {
        s.texture = nullptr;
    }
}

bool SpriteAtlas::Load(const std::string& jsonPath, SDL_Renderer* renderer, std::string& error)
{
    std::string text;
    std::string readError;
    ReadResult read = ReadWholeFile(jsonPath, kMaxSheetBytes, text, readError);
    if (read != ReadResult::Ok)
    {
        error = Excerpt(jsonPath, 2 * kQuoteLength) + ": " +
                (read == ReadResult::Missing ? std::string("cannot read the file") : readError);
        return false;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // next.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = Excerpt(jsonPath, 2 * kQuoteLength) + ": not a JSON object";
        return false;
    }
    // Puts the sheet's path before the message and returns false, so a check can report and leave
    // in one statement.
    auto fail = [&](const std::string& what)
    {
        error = Excerpt(jsonPath, 2 * kQuoteLength) + ": " + what;
        return false;
    };
    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string())
    {
        return fail("\"image\" must name the sheet's PNG file");
    }
    float ppu = 27.0f;
    // A missing "ppu" keeps 27. One that is present must be a number above zero, because sizes are
    // divided by it.
    if (doc.contains("ppu") && (!GetNumber(doc, "ppu", ppu) || ppu <= 0.0f))
    {
        return fail("\"ppu\" must be a positive number");
    }
    m_name = StemOf(jsonPath);
    m_path = jsonPath;
    // The image name is taken relative to the JSON's own folder, and the joined path is stored
    // because CreateTexture reads the image again later.
    m_imagePath = DirectoryOf(jsonPath) + image->get<std::string>();

    Texture tex;
    // LoadImage already names the image file in its error, so this skips fail, which would put the
    // JSON's path in front.
    if (!LoadImage(m_imagePath, renderer, tex, error))
    {
        return false;
    }
    m_imageWidth = tex.width;
    m_imageHeight = tex.height;

    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_object())
    {
        // From here on tex is a bare handle that nothing else owns, so every failing return has to
        // destroy it first.
        if (tex.handle != nullptr)
        {
            SDL_DestroyTexture(tex.handle);
        }
        return fail("\"frames\" must be an object of frame rectangles");
    }
    // A deque, because push_back leaves the addresses of its elements alone; a vector would move
    // them as it grew and break the pointers kept in the name map and in the clips.
    std::deque<Sprite> sprites;
    std::map<std::string, const Sprite*, std::less<>> spriteByName;
    std::string problem;
    // The first problem ends the loop, so the error names a single frame.
    for (auto it = frames->begin(); it != frames->end() && problem.empty(); ++it)
    {
        const Json& f = it.value();
        Sprite s;
        s.name = it.key();
        s.pixelsPerUnit = ppu;
        if (!f.is_object() || !GetInt(f, "x", s.x) || !GetInt(f, "y", s.y) || !GetInt(f, "w", s.w) ||
            !GetInt(f, "h", s.h))
        {
            problem = "frame " + Quote(s.name) + " needs whole numbers x, y, w and h";
            break;
        }
        // Subtracting instead of adding x and w keeps huge values from overflowing. On a 256 pixel
        // wide image, a frame at x = 240 has 16 pixels left, so w = 32 is refused. The image size
        // comes from the decoded PNG, so this works without a renderer too.
        if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.w > m_imageWidth - s.x ||
            s.h > m_imageHeight - s.y)
        {
            problem = "frame " + Quote(s.name) + " lies outside the " + std::to_string(m_imageWidth) + "x" +
                      std::to_string(m_imageHeight) + " image";
            break;
        }
        // Either pivot may be left out and then stays 0, the frame's left or top edge. No range is
        // imposed, so a pivot may lie outside its frame.
        if ((f.contains("pivotX") && !GetNumber(f, "pivotX", s.pivotX)) ||
            (f.contains("pivotY") && !GetNumber(f, "pivotY", s.pivotY)))
        {
            problem = "frame " + Quote(s.name) + ": pivotX and pivotY must be numbers";
            break;
        }
        sprites.push_back(std::move(s));
        // The key is read from the stored sprite, since s has been moved from and its name can no
        // longer be relied on.
        spriteByName.emplace(sprites.back().name, &sprites.back());
    }

    std::deque<AnimationClip> clips;
    std::map<std::string, const AnimationClip*, std::less<>> clipByName;
    auto clipsIt = doc.find("clips");
    if (problem.empty() && clipsIt != doc.end())
    {
        if (!clipsIt->is_object())
        {
            problem = "\"clips\" must be an object of clips";
        }
        // problem is tested before the iterator is used, so a "clips" value of the wrong type
        // never enters the body.
        for (auto it = clipsIt->begin(); problem.empty() && it != clipsIt->end(); ++it)
        {
            const Json& c = it.value();
            AnimationClip clip;
            clip.name = it.key();
            std::string where = "clip " + Quote(clip.name);
            auto list = c.is_object() ? c.find("frames") : c.end();
            if (!c.is_object() || list == c.end() || !list->is_array())
            {
                problem = where + " needs a list of frames";
                break;
            }
            // Frames are looked up by name among the sprites just read, which is why those come
            // first. A name may repeat to hold a frame longer, and an empty list is accepted as a
            // clip of length 0.
            for (const Json& name : *list)
            {
                auto found =
                    name.is_string() ? spriteByName.find(name.get<std::string>()) : spriteByName.end();
                if (found == spriteByName.end())
                {
                    problem = where + " names a frame the sheet does not have: " + Excerpt(name.dump());
                    break;
                }
                clip.frames.push_back(found->second);
            }
            if (!problem.empty())
            {
                break;
            }
            // Absent, "fps" keeps the clip's default of 10; 0 is refused since a frame's duration
            // is its inverse.
            if (c.contains("fps") &&
                (!GetNumber(c, "fps", clip.framesPerSecond) || clip.framesPerSecond <= 0.0f))
            {
                problem = where + ": \"fps\" must be a positive number";
                break;
            }
            if (auto loop = c.find("loop"); loop != c.end())
            {
                if (!loop->is_boolean())
                {
                    problem = where + ": \"loop\" must be true or false";
                    break;
                }
                clip.loop = loop->get<bool>();
            }
            if (auto events = c.find("events"); events != c.end())
            {
                if (!events->is_array())
                {
                    problem = where + ": \"events\" must be a list";
                    break;
                }
                for (const Json& e : *events)
                {
                    AnimationEvent ev;
                    auto op = e.is_object() ? e.find("operation") : e.end();
                    if (!e.is_object() || !GetNumber(e, "time", ev.time) || op == e.end() || !op->is_string())
                    {
                        problem = where + ": every event needs a \"time\" and an \"operation\"";
                        break;
                    }
                    ev.operation = op->get<std::string>();
                    // Events keep the order of the JSON list; they are not sorted by time.
                    clip.events.push_back(std::move(ev));
                }
            }
            // A break in the event loop leaves only that loop, so a clip with a bad event still
            // arrives here and must not be stored.
            if (problem.empty())
            {
                clips.push_back(std::move(clip));
                clipByName.emplace(clips.back().name, &clips.back());
            }
        }
    }
    if (!problem.empty())
    {
        if (tex.handle != nullptr)
        {
            SDL_DestroyTexture(tex.handle);
        }
        return fail(problem);
    }

    // Nothing below can report a failure. The old texture goes before its handle is overwritten,
    // or it would leak.
    DestroyTexture();
    m_texture = tex;
    // Moving a deque hands over its storage, so the pointers in both maps and in the clips' frame
    // lists still point at the same elements. Sprites and clips from an earlier Load are destroyed
    // here, and pointers to them end with it.
    m_sprites = std::move(sprites);
    m_clips = std::move(clips);
    m_spriteByName = std::move(spriteByName);
    m_clipByName = std::move(clipByName);
    // Sprites point at the atlas's own m_texture member, which holds only while the atlas itself
    // stays at one address; Assets keeps each atlas in its own heap object for that.
    for (Sprite& s : m_sprites)
    {
        s.texture = texture() != nullptr ? &m_texture : nullptr;
    }
    return true;
}

// Rereads only the image, not the JSON, so the Sprite objects stay where they are. The old texture
// goes first: after a failure, or with a null renderer, the sprites have no texture and DrawQuad
// skips them.
bool SpriteAtlas::CreateTexture(SDL_Renderer* renderer, std::string& error)
{
    DestroyTexture();
    if (renderer == nullptr)
    {
        return true;
    }
    Texture tex;
    if (!LoadImage(m_imagePath, renderer, tex, error))
    {
        return false;
    }
    m_texture = tex;
    for (Sprite& s : m_sprites)
    {
        s.texture = &m_texture;
    }
    return true;
}

// Null when there is no such frame. The pointer belongs to the atlas and lasts until its next Load
// or its destruction.
const Sprite* SpriteAtlas::FindSprite(std::string_view frame) const
{
    auto it = m_spriteByName.find(frame);
    return it == m_spriteByName.end() ? nullptr : it->second;
}

const AnimationClip* SpriteAtlas::FindClip(std::string_view clip) const
{
    auto it = m_clipByName.find(clip);
    return it == m_clipByName.end() ? nullptr : it->second;
}

// ---- Assets ----

Assets::Assets(std::string root) : m_root(root.empty() ? DefaultRoot() : std::move(root))
{
    // Path adds its own slash, so "assets/" is stored as "assets". A root of "/" becomes empty,
    // and Path then still yields "/name".
    if (!m_root.empty() && m_root.back() == '/')
    {
        m_root.pop_back();
    }
}

// Frees the solid texture and the single ones; each sheet's atlas frees its own. Destroying an SDL
// renderer also frees its textures, so this object has to go first.
Assets::~Assets()
{
    if (m_solidTexture.handle != nullptr)
    {
        SDL_DestroyTexture(m_solidTexture.handle);
    }
    for (auto& [path, tex] : m_textures)
    {
        if (tex->handle != nullptr)
        {
            SDL_DestroyTexture(tex->handle);
        }
    }
}

std::string Assets::DefaultRoot()
{
    return "assets";
}

// A path that starts with a slash is taken as absolute and bypasses the root.
std::string Assets::Path(std::string_view relative) const
{
    if (!relative.empty() && relative.front() == '/')
    {
        return std::string(relative);
    }
    return m_root + "/" + std::string(relative);
}

// Passes every cached image to the new renderer, or drops the textures when it is null. It carries
// on after a failure so that the others still get theirs, and reports only the first error. The
// old textures are destroyed here, so the old renderer must still exist during the call.
bool Assets::SetRenderer(SDL_Renderer* renderer, std::string& error)
{
    m_renderer = renderer;
    // The solid sprite is skipped until someone has asked for it; SolidSprite makes its texture
    // then. MakeSolidTexture reads m_renderer, which is why that is assigned first.
    if (m_solidReady)
    {
        MakeSolidTexture();
    }
    bool ok = true;
    for (auto& [name, atlas] : m_sheets)
    {
        std::string e;
        if (!atlas->CreateTexture(renderer, e) && ok)
        {
            error = e;
            ok = false;
        }
    }
    for (auto& [path, tex] : m_textures)
    {
        if (tex->handle != nullptr)
        {
            SDL_DestroyTexture(tex->handle);
            // Only the handle changes; the Texture object stays, so pointers returned by
            // LoadTexture see the new one. After a failed reload the handle is left null.
            tex->handle = nullptr;
        }
        std::string e;
        if (renderer != nullptr && !LoadImage(Path(path), renderer, *tex, e) && ok)
        {
            error = e;
            ok = false;
        }
    }
    return ok;
}

const SpriteAtlas* Assets::LoadSheet(std::string_view sheet, std::string& error)
{
    if (auto it = m_sheets.find(sheet); it != m_sheets.end())
    {
        return it->second.get();
    }
    if (const std::string* broken = Broken(sheet))
    {
        error = *broken;
        return nullptr;
    }
    std::string name(sheet);
    // The name becomes part of a path, so slashes, backslashes and ".." are refused, as they could
    // lead to another folder. Spaces, control characters and bytes beyond ASCII are refused too.
    // Such names are not remembered in m_broken.
    bool plain = !name.empty() && name.size() <= kQuoteLength;
    for (char c : name)
    {
        plain = plain && c > ' ' && c <= '~' && c != '/' && c != '\\';
    }
    if (!plain || name.find("..") != std::string::npos)
    {
        error = Quote(name) + " is not a sprite sheet name";
        return nullptr;
    }
    std::string path = Path("sprites/" + name + ".json");
    std::error_code ec;
    // For "hero" the first choice is sprites/hero.json, the second hero/hero.json. The second is
    // taken only if it exists and the first does not; when both are missing, the error names the
    // first.
    if (!std::filesystem::exists(path, ec) && std::filesystem::exists(Path(name + "/" + name + ".json"), ec))
    {
        path = Path(name + "/" + name + ".json");
    }
    auto atlas = std::make_unique<SpriteAtlas>();
    if (!atlas->Load(path, m_renderer, error))
    {
        // Said once: every later use of the sheet gets the same line without reading it again.
        error = Relative(error);
        m_broken.emplace(name, error);
        return nullptr;
    }
    const SpriteAtlas* raw = atlas.get();
    m_sheets.emplace(name, std::move(atlas));
    return raw;
}

const std::string* Assets::Broken(std::string_view file) const
{
    auto it = m_broken.find(file);
    return it == m_broken.end() ? nullptr : &it->second;
}

// Takes a path, where Relative takes a whole message: with the root "assets",
// "assets/sprites/hero.json" is shown as "sprites/hero.json". Paths outside the root are shown in
// full.
std::string Assets::Shown(const std::string& path) const
{
    const std::string prefix = m_root + "/";
    bool inside = path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
    return Excerpt(inside ? path.substr(prefix.size()) : path, 2 * kQuoteLength);
}

// Load's errors begin with a path that has been through Excerpt, so the root goes through it too
// before the two are compared.
std::string Assets::Relative(const std::string& error) const
{
    const std::string prefix = Excerpt(m_root, 2 * kQuoteLength) + "/";
    bool inside = error.size() > prefix.size() && error.compare(0, prefix.size(), prefix) == 0;
    return inside ? error.substr(prefix.size()) : error;
}

// An unknown frame is not remembered as broken: the sheet stays cached, and each further request
// builds the message again.
const Sprite* Assets::FindSprite(std::string_view sheet, std::string_view frame, std::string& error)
{
    const SpriteAtlas* atlas = LoadSheet(sheet, error);
    if (atlas == nullptr)
    {
        return nullptr;
    }
    const Sprite* s = atlas->FindSprite(frame);
    if (s == nullptr)
    {
        error = Shown(Path("sprites/" + std::string(sheet) + ".json")) + ": no frame " + Quote(frame);
    }
    return s;
}

const AnimationClip* Assets::FindClip(std::string_view sheet, std::string_view clip, std::string& error)
{
    const SpriteAtlas* atlas = LoadSheet(sheet, error);
    if (atlas == nullptr)
    {
        return nullptr;
    }
    const AnimationClip* c = atlas->FindClip(clip);
    if (c == nullptr)
    {
        error = Shown(Path("sprites/" + std::string(sheet) + ".json")) + ": no clip " + Quote(clip);
    }
    return c;
}

namespace
{
// Splits at the first slash, so an item name may contain more: "hero/run/0" gives "hero" and
// "run/0". "/run" and "hero/" are refused because one side is empty. The two views point into path
// and last no longer than its text.
bool SplitPath(std::string_view path, std::string_view& sheet, std::string_view& item, std::string& error)
{
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= path.size())
    {
        error = Quote(path) + " should read sheet/name";
        return false;
    }
    sheet = path.substr(0, slash);
    item = path.substr(slash + 1);
    return true;
}
} // namespace

const Sprite* Assets::FindSprite(std::string_view path, std::string& error)
{
    std::string_view sheet, frame;
    return SplitPath(path, sheet, frame, error) ? FindSprite(sheet, frame, error) : nullptr;
}

const AnimationClip* Assets::FindClip(std::string_view path, std::string& error)
{
    std::string_view sheet, clip;
    return SplitPath(path, sheet, clip, error) ? FindClip(sheet, clip, error) : nullptr;
}

// The cache key is the path as given, so two spellings of one file load twice. Each Texture has
// its own heap object, so its address stays the same as the cache grows. Failures are stored and
// repeated without another read.
const Texture* Assets::LoadTexture(std::string_view path, std::string& error)
{
    if (auto it = m_textures.find(path); it != m_textures.end())
    {
        return it->second.get();
    }
    if (const std::string* broken = Broken(path))
    {
        error = *broken;
        return nullptr;
    }
    auto tex = std::make_unique<Texture>();
    if (!LoadImage(Path(path), m_renderer, *tex, error))
    {
        error = Relative(error);
        m_broken.emplace(std::string(path), error);
        return nullptr;
    }
    const Texture* raw = tex.get();
    m_textures.emplace(std::string(path), std::move(tex));
    return raw;
}

// A 27 by 27 white square at 27 pixels per unit, so exactly one world unit a side, with the pivot
// at its centre; scale sets its size and tint its colour. The fields are filled before
// MakeSolidTexture, which reads the width and height.
const Sprite* Assets::SolidSprite()
{
    if (!m_solidReady)
    {
        m_solid.name = "solid";
        m_solid.w = 27;
        m_solid.h = 27;
        m_solid.pivotX = 13.5f;
        m_solid.pivotY = 13.5f;
        m_solid.pixelsPerUnit = 27.0f;
        m_solidReady = true;
        MakeSolidTexture();
    }
    return &m_solid;
}

// Reports no error: without a renderer, or if SDL fails, the sprite simply keeps a null texture
// and is not drawn. The pointer is cleared first and set again only once the new handle exists.
void Assets::MakeSolidTexture()
{
    if (m_solidTexture.handle != nullptr)
    {
        SDL_DestroyTexture(m_solidTexture.handle);
        m_solidTexture.handle = nullptr;
    }
    m_solid.texture = nullptr;
    if (m_renderer == nullptr)
    {
        return;
    }
    SDL_Surface* white =
        SDL_CreateRGBSurfaceWithFormat(0, m_solid.w, m_solid.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white == nullptr)
    {
        return;
    }
    SDL_FillRect(white, nullptr, 0xffffffffu);
    m_solidTexture.handle = SDL_CreateTextureFromSurface(m_renderer, white);
    SDL_FreeSurface(white);
    if (m_solidTexture.handle != nullptr)
    {
        SDL_SetTextureBlendMode(m_solidTexture.handle, SDL_BLENDMODE_BLEND);
        m_solidTexture.width = m_solid.w;
        m_solidTexture.height = m_solid.h;
        m_solid.texture = &m_solidTexture;
    }
}

} // namespace pf
