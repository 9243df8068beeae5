#include "game/GameContent.h"

#include "game/GameRegistry.h"
#include "platform/World.h"

#include <cstdio>

namespace game
{

namespace
{

pf::Registry& Registered(pf::Registry& registry)
{
    pf::RegisterEngineComponents(registry);
    RegisterGameBehaviours(registry);
    return registry;
}

} // namespace

GameContent::GameContent(pf::ContentAssets* assets) : m_content(Registered(m_registry), assets) {}

bool GameContent::Load(const std::string& assetsDir) { return m_content.Load(assetsDir); }

bool GameContent::Build(pf::World& world) { return m_content.BuildScene(world); }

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
