#include "game/GameContent.h"

#include "game/GameRegistry.h"
#include "platform/audio/AudioBank.h"
#include "platform/core/InputText.h"
#include "platform/core/World.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

std::vector<std::string> GameStartup::Read(pf::Assets& images, bool renderSounds, pf::UiSystem* ui)
{
    std::vector<std::string> lines;
    m_sounds = std::make_unique<pf::AudioBank>();
    pf::AudioBankOptions options;
    options.render = renderSounds;
    options.musicLater = true; // the first frame does not wait for the tunes
    m_sounds->Load(images.root() + "/sounds", options, lines);
    // Every text of the menus and the overlay is drawn in the font: the check loads it as the game does.
    std::string fontError;
    pf::PixelFont font;
    if (!(ui != nullptr ? ui->LoadDefaultFont(images, fontError) : font.Load(images, fontError)))
    {
        lines.push_back(fontError);
    }
    m_lookups = std::make_unique<pf::StandardContentAssets>(images, m_sounds.get());
    m_content = std::make_unique<GameContent>(m_lookups.get());
    m_content->Load(images.root());
    // A broken file the content uses is said by the content, with the count of its uses.
    for (const pf::ContentError& e : m_content->content().errors())
    {
        if (e.file.empty())
        {
            lines.erase(std::remove(lines.begin(), lines.end(), e.message), lines.end());
        }
    }
    for (const std::string& line : m_content->ErrorLines())
    {
        lines.push_back(line);
    }
    for (std::string& line : lines)
    {
        if (line.size() > pf::ContentError::kMaxLine)
        {
            line = pf::Excerpt(line, pf::ContentError::kMaxLine - 3);
        }
    }
    return lines;
}

bool GameStartup::Build(pf::World& world, pf::Assets& images, bool renderSounds, std::string& error)
{
    std::vector<std::string> lines = Read(images, renderSounds, &world.ui());
    if (lines.empty() && m_content->Build(world))
    {
        return true;
    }
    // One bad file is one line, as --check-content says it.
    if (lines.size() == 1)
    {
        error = lines.front();
        return false;
    }
    error = lines.empty() ? "the game scene could not be built" : "the game's content has errors:";
    for (const std::string& line : lines)
    {
        error += "\n" + line;
    }
    return false;
}

int GameStartup::Check(const std::string& assetsDir)
{
    // The images as a headless run reads them (decoded, without textures), the sounds length-only.
    pf::Assets images(assetsDir);
    std::vector<std::string> lines = Read(images, false, nullptr);
    // Every sheet, used by the content or not (the desktop icon's too).
    std::vector<std::string> sheets;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(images.Path("sprites"), ec))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            sheets.push_back(entry.path().stem().string());
        }
    }
    std::sort(sheets.begin(), sheets.end());
    for (const std::string& sheet : sheets)
    {
        std::string error;
        bool said = images.Broken(sheet) != nullptr; // the content or the font said it already
        if (images.LoadSheet(sheet, error) == nullptr && !said)
        {
            lines.push_back(pf::Excerpt(error, pf::ContentError::kMaxLine - 3));
        }
    }
    for (const std::string& line : lines)
    {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return lines.empty() ? 0 : 1;
}

int CheckContent(const std::string& assetsDir)
{
    GameStartup startup;
    return startup.Check(assetsDir);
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
