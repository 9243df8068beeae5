#pragma once

#include "platform/Content.h"
#include "platform/Registry.h"

#include <string>
#include <vector>

namespace pf
{
class World;
}

namespace game
{

// The game's classes and its content (templates, stage maps, the scene). Keep it alive as long as the
// world it builds: the world's pool and objects point at its templates.
class GameContent
{
public:
    // assets: the window's sprite and sound lookups; nullptr reads them from the assets folder without drawing.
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

// What the game does at start-up: load and check the content, then build the scene. Prints every error,
// one line each, on standard error and returns false (build nothing) when there is any.
bool LoadGameScene(GameContent& content, pf::World& world, const std::string& assetsDir);

} // namespace game
