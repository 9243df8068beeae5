#pragma once

#include "platform/audio/AudioBank.h"
#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "platform/render/SpriteAtlas.h"

#include <memory>
#include <string>

namespace fuzz
{

// What the content targets share across runs, read once: the registry, the shipped sprite sheets and
// the shipped sounds (length-only), so that a run reads only the one file being fuzzed.
class FuzzContent
{
public:
    static FuzzContent& Get();

    const pf::Registry& registry() const { return m_registry; }
    pf::ContentAssets* assets() { return m_lookups.get(); }

    // Checks every error line of a load; builds what loaded cleanly (the scene, or the named template)
    // into a fresh world.
    void Finish(pf::Content& content, bool loaded, const char* templateName);

private:
    FuzzContent();

    pf::Registry m_registry;
    pf::Assets m_images;
    pf::AudioBank m_sounds;
    std::unique_ptr<pf::StandardContentAssets> m_lookups;
};

} // namespace fuzz
