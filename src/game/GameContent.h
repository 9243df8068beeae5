#pragma once

#include "platform/content/Content.h"
#include "platform/content/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace pf
{
class Assets;
class AudioBank;
class UiSystem;
class World;
} // namespace pf

namespace game
{

// The game's classes and its content (templates, stage maps, the scene). Keep it alive as long as the
// world it builds: the world's pool and objects point at its templates.
class GameContent
{
public:
    // assets: the window's sprite and sound lookups; nullptr reads them from the assets folder without
    // drawing.
    explicit GameContent(pf::ContentAssets* assets = nullptr);

    // Reads and checks everything in <assetsDir>; false when anything is wrong (see ErrorLines).
    bool Load(const std::string& assetsDir);
    // Builds the game scene into the world; only after a successful Load.
    bool Build(pf::World& world);
    std::vector<std::string> ErrorLines() const { return m_content.ErrorLines(); }

    pf::Registry& registry() { return m_registry; }
    pf::Content& content() { return m_content; }

private:
    pf::Registry m_registry;
    pf::Content m_content;
};

// The game as the app starts it: its sounds, its content, and the scene built from them. Keep it alive
// until the world it built is gone (main holds it across pf::RunApp).
class GameStartup
{
public:
    GameStartup();
    ~GameStartup();

    // The app's buildGame hook: reads the sounds (synthesized when renderSounds, else length-only),
    // loads and checks all content with the app's images, then builds the scene. On any content error
    // nothing is built and error holds every error, one line each.
    bool Build(pf::World& world, pf::Assets& images, bool renderSounds, std::string& error);
    GameContent* content() { return m_content.get(); }

    // --check-content: reads everything a start reads, as a headless run does (every image decoded, the
    // font loaded), and every sprite sheet besides; prints each error line on standard error. The exit
    // status: 0 when all is well, 1 otherwise.
    int Check(const std::string& assetsDir);

private:
    // The sounds, the font (into ui, or on its own for the check) and all content: the error lines, one
    // per bad file (however many things use it) or bad field, each at most pf::ContentError::kMaxLine long.
    std::vector<std::string> Read(pf::Assets& images, bool renderSounds, pf::UiSystem* ui);

    std::unique_ptr<pf::AudioBank> m_sounds;
    std::unique_ptr<pf::ContentAssets> m_lookups;
    std::unique_ptr<GameContent> m_content;
};

// --check-content (GameStartup::Check) on <assetsDir>.
int CheckContent(const std::string& assetsDir);

// What the game does at start-up: load and check the content, then build the scene. Prints every error,
// one line each, on standard error and returns false (build nothing) when there is any.
bool LoadGameScene(GameContent& content, pf::World& world, const std::string& assetsDir);

} // namespace game
