#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Renderer;

namespace pf
{

// One generated sprite sheet (<sheet>.json beside its <sheet>.png): its frames as sprites and its clips.
// Sprites and clips keep their addresses for the atlas's lifetime.
class SpriteAtlas
{
public:
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Reads the sheet's JSON and its image. With a renderer the image becomes a texture; without one
    // only its size is read. False with a message naming the file when anything is wrong.
    bool Load(const std::string& jsonPath, SDL_Renderer* renderer, std::string& error);
    // Creates the texture later (the window opened after the content was read).
    bool CreateTexture(SDL_Renderer* renderer, std::string& error);

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; } // the sheet's JSON
    const std::string& imagePath() const { return m_imagePath; }
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    const Texture* texture() const { return m_texture.handle != nullptr ? &m_texture : nullptr; }

    const Sprite* FindSprite(std::string_view frame) const;
    const AnimationClip* FindClip(std::string_view clip) const;
    const std::deque<Sprite>& sprites() const { return m_sprites; }
    const std::deque<AnimationClip>& clips() const { return m_clips; }

private:
    void DestroyTexture();

    std::string m_name;
    std::string m_path;
    std::string m_imagePath;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    Texture m_texture;
    std::deque<Sprite> m_sprites;
    std::deque<AnimationClip> m_clips;
    std::map<std::string, const Sprite*, std::less<>> m_spriteByName;
    std::map<std::string, const AnimationClip*, std::less<>> m_clipByName;
};

// The game's images by name, loaded once: sprite sheets from <assets>/sprites/<sheet>.json (or
// <assets>/<sheet>/<sheet>.json, as the font's), looked up as "sheet/frame" and "sheet/clip", and plain
// images such as tilesets. Errors come back as a message naming the file; nothing throws.
class Assets
{
public:
    explicit Assets(std::string root);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // ./assets, for an empty root; the app passes the build's own folder.
    static std::string DefaultRoot();

    const std::string& root() const { return m_root; }
    std::string Path(std::string_view relative) const;

    // From now on images become textures on this renderer; sheets already loaded get theirs now.
    // nullptr (headless) drops them again.
    bool SetRenderer(SDL_Renderer* renderer, std::string& error);
    SDL_Renderer* renderer() const { return m_renderer; }

    // The sheet, loading it on first use; nullptr with the reason in error.
    const SpriteAtlas* LoadSheet(std::string_view sheet, std::string& error);
    const Sprite* FindSprite(std::string_view sheet, std::string_view frame, std::string& error);
    const AnimationClip* FindClip(std::string_view sheet, std::string_view clip, std::string& error);
    // "sheet/frame" and "sheet/clip".
    const Sprite* FindSprite(std::string_view path, std::string& error);
    const AnimationClip* FindClip(std::string_view path, std::string& error);

    // A plain image relative to the root (or absolute), such as "tiles/jungle.png": a texture with a
    // renderer, its size only without one (handle nullptr). nullptr with the reason when it cannot be read.
    const Texture* LoadTexture(std::string_view path, std::string& error);

    // The error of a sheet (by its name) or a plain image (by its path) that could not be loaded, said
    // once however many things use it; nullptr when it loaded or was never asked for.
    const std::string* Broken(std::string_view file) const;
    // A path under the root as error lines name it, relative to the root: "sprites/stage4.png".
    std::string Shown(const std::string& path) const;

    // A plain white square of one world unit with its pivot in the centre: tinted and scaled, it makes
    // solid rectangles in the world (fades, placeholders).
    const Sprite* SolidSprite();

private:
    void MakeSolidTexture();
    std::string Relative(const std::string& error) const;

    std::string m_root;
    SDL_Renderer* m_renderer = nullptr;
    std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> m_sheets;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> m_textures;
    std::map<std::string, std::string, std::less<>> m_broken;
    Texture m_solidTexture;
    Sprite m_solid;
    bool m_solidReady = false;
};

} // namespace pf
