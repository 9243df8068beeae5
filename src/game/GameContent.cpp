/*
 * Turns an assets folder into a checked scene and gathers the error lines when that fails.
 * GameContent fills its own registry before its content reader is made from it, and Load has to
 * succeed before Build. GameStartup adds sounds and the font and hands errors back as one string,
 * while the two free functions print them to standard error.
 */
#include "game/GameContent.h"

#include "game/GameRegistry.h"
#include "platform/audio/AudioBank.h"
#include "platform/core/World.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Ui.h"

#include <cstdio>

namespace game
{

namespace
{

// Called from the constructor's initializer list, so the class names are in place when m_content
// receives the registry. This relies on m_registry being declared before m_content.
pf::Registry& Registered(pf::Registry& registry)
{
    pf::RegisterEngineComponents(registry);
    RegisterGameBehaviours(registry);
    return registry;
}

} // namespace

GameContent::GameContent(pf::ContentAssets* assets) : m_content(Registered(m_registry), assets)
{
}

bool GameContent::Load(const std::string& assetsDir)
{
    return m_content.Load(assetsDir);
}

bool GameContent::Build(pf::World& world)
{
    return m_content.BuildScene(world);
}

GameStartup::GameStartup() = default;
// Defined here, where AudioBank is a complete type; the header only declares it, and its
// unique_ptr needs the full type to delete it.
GameStartup::~GameStartup() = default;

bool GameStartup::Build(pf::World& world, pf::Assets& images, bool renderSounds, std::string& error)
{
    std::vector<std::string> lines;
    m_sounds = std::make_unique<pf::AudioBank>();
    pf::AudioBankOptions options;
    options.render = renderSounds;
    options.musicLater = true; // the first frame does not wait for the tunes
    m_sounds->Load(images.root() + "/sounds", options, lines);
    std::string fontError; // every text of the menus and the overlay is drawn in it
    if (!world.ui().LoadDefaultFont(images, fontError))
    {
        lines.push_back(fontError);
    }
    m_lookups = std::make_unique<pf::StandardContentAssets>(images, m_sounds.get());
    m_content = std::make_unique<GameContent>(m_lookups.get());
    bool loaded = m_content->Load(images.root());
    // A sound or font line stops the scene even when the content loaded. Load has already run by
    // then, so one start reports all the kinds of error together.
    if (lines.empty() && loaded && m_content->Build(world))
    {
        return true;
    }
    for (const std::string& line : m_content->ErrorLines())
    {
        lines.push_back(line);
    }
    error = lines.empty() ? "the game scene could not be built" : "the game's content has errors:";
    for (const std::string& line : lines)
    {
        error += "\n" + line;
    }
    return false;
}

int CheckContent(const std::string& assetsDir)
{
    GameContent content;
    if (content.Load(assetsDir))
    {
        return 0;
    }
    for (const std::string& line : content.ErrorLines())
    {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return 1;
}

bool LoadGameScene(GameContent& content, pf::World& world, const std::string& assetsDir)
{
    if (!content.Load(assetsDir))
    {
        for (const std::string& line : content.ErrorLines())
        {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        return false;
    }
    return content.Build(world);
}

} // namespace game
