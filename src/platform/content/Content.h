#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf
{

class AudioClip;
class Registry;
class Template;
class World;

// One load error: the file, the object and the field it is about, and what is wrong.
struct ContentError
{
    std::string file;   // relative to the assets folder: "templates/Bullet.json"
    std::string object; // path of names: "Bullet/Body"; empty when about the whole file
    std::string field;  // "Class.field" or an object key such as "tag"; may be empty
    std::string message;
    // An error about a file itself (file, object and field empty, the message naming the file): how many
    // things could not be read because of it. For any other error: how many more fields failed the same
    // lookup the same way (a frame the sheet lacks). They are counted here, not listed.
    int uses = 0;

    // "templates/Bullet.json: Bullet/Body: BulletMove.speed: expected a number, got "fast"", or for a
    // broken file "sprites/stage4.png: not a PNG image; 149 uses"; at most kMaxLine characters, so that
    // with the program's name before it ("eightfronts: ") a line is at most 160.
    std::string Line() const;
    static constexpr std::size_t kMaxLine = 147;
};

// Where content looks up sprites, animation clips and sound clips by name. The default finds
// sprite sheets in <assets>/sprites/<sheet>.json; the window and the sound device plug in textures and clips.
class ContentAssets
{
public:
    virtual ~ContentAssets() = default;
    // Each returns nullptr and says why in error when there is no such thing.
    virtual const Sprite* FindSprite(std::string_view sheet, std::string_view frame, std::string& error) = 0;
    virtual const AnimationClip* FindClip(std::string_view sheet, std::string_view clip,
                                          std::string& error) = 0;
    virtual const AudioClip* FindAudioClip(std::string_view name, std::string& error) = 0;
    // The texture of an image file for tile sprites, by its path within the assets folder; nullptr when
    // nothing draws, or with the reason in error when the image cannot be read.
    virtual Texture* LoadTexture(const std::string& path, std::string& error)
    {
        (void)path;
        (void)error;
        return nullptr;
    }
    // After a lookup failed: the error line of the file behind it when that file itself is broken (the
    // sheet's JSON or image, the sound's file), so that it is said once and not once per use; nullptr when
    // the lookup itself was wrong (no such frame).
    virtual const std::string* BrokenSheet(std::string_view sheet)
    {
        (void)sheet;
        return nullptr;
    }
    virtual const std::string* BrokenSound(std::string_view name)
    {
        (void)name;
        return nullptr;
    }
};

class Assets;
class AudioBank;

// The game's lookups: sprites and clips from the image assets, sound clips from the sound bank (when given).
class StandardContentAssets : public ContentAssets
{
public:
    StandardContentAssets(Assets& images, const AudioBank* sounds) : m_images(images), m_sounds(sounds) {}
    const Sprite* FindSprite(std::string_view sheet, std::string_view frame, std::string& error) override;
    const AnimationClip* FindClip(std::string_view sheet, std::string_view clip, std::string& error) override;
    const AudioClip* FindAudioClip(std::string_view name, std::string& error) override;
    Texture* LoadTexture(const std::string& path, std::string& error) override;
    const std::string* BrokenSheet(std::string_view sheet) override;
    const std::string* BrokenSound(std::string_view name) override;

private:
    Assets& m_images;
    const AudioBank* m_sounds;
};

struct ContentData;

// The game's content: the object templates (assets/templates/*.json), the stage maps (assets/stages/*.tmj)
// and the game scene (assets/scene.json). Everything is read and checked into a staging structure
// first; the scene is built only when not a single error was found.
class Content
{
public:
    // assets may be nullptr: then sheets are read from <assets>/sprites and sounds from <assets>/sounds
    // (length-only clips), as --check-content needs.
    Content(const Registry& registry, ContentAssets* assets = nullptr);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Reads and checks every template, the scene and the maps it names. False when any error was found.
    bool Load(const std::string& assetsDir, const std::string& sceneFile = "scene.json");
    // Reads and checks the templates only (tools and tests).
    bool LoadTemplates(const std::string& assetsDir);
    // Reads and checks one stage map on its own (tests and tools); its roots join the scene's roots.
    bool LoadMap(const std::string& assetsDir, const std::string& mapFile);

    const std::vector<ContentError>& errors() const;
    // Every error as one line each, in the order found.
    std::vector<std::string> ErrorLines() const;

    const Template* FindTemplate(std::string_view name) const;
    std::vector<const Template*> templates() const;

    // Builds the checked scene into the world: the objects and stage roots (all inactive while being built),
    // every field, the main camera and the pool's start-up list; then activates the roots that start active,
    // in file order. Does nothing and returns false unless Load succeeded.
    bool BuildScene(World& world);

    ContentAssets& assets();

private:
    std::unique_ptr<ContentData> m_data;
};

} // namespace pf
