/*
 * Keeps one process-wide set of registry, images and sounds, which the content targets lend to the
 * Content object they make for each run. After a load the target hands that object to Finish,
 * which checks its error lines and builds the result in a throwaway world.
 */
#include "FuzzContent.h"

#include "FuzzProbe.h"
#include "FuzzScratch.h"

#include "platform/content/Template.h"
#include "platform/core/World.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz
{

FuzzContent& FuzzContent::Get()
{
    static FuzzContent content;
    return content;
}

FuzzContent::FuzzContent() : m_images(ShippedAssets())
{
    FuzzProbe::Register(m_registry);
    pf::AudioBankOptions options;
    options.render = false;
    std::vector<std::string> errors;
    if (!m_sounds.Load(ShippedAssets() + "/sounds", options, errors))
    {
        std::fprintf(stderr, "fuzz: the shipped sounds do not load: %s\n",
                     errors.empty() ? "" : errors[0].c_str());
        std::abort();
    }
    // Holds a pointer to m_sounds, which is declared earlier in the class and so outlives it.
    m_lookups = std::make_unique<pf::StandardContentAssets>(m_images, &m_sounds);
}

void FuzzContent::Finish(pf::Content& content, bool loaded, const char* templateName)
{
    // Checked before the early return, so failed loads have their messages checked too.
    CheckErrorLines(content.ErrorLines());
    if (!loaded)
    {
        return;
    }
    pf::World world;
    if (templateName == nullptr)
    {
        content.BuildScene(world);
        return;
    }
    const pf::Template* t = content.FindTemplate(templateName);
    if (t != nullptr)
    {
        t->Build(world.scene());
    }
}

} // namespace fuzz
