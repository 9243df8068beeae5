// The game scene (assets/scene.json), read against no templates and no maps so a run reads one file.
#include "FuzzContent.h"
#include "FuzzScratch.h"

namespace
{
std::string s_assets;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzContent::Get();
    fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::Get();
    s_assets = scratch.Folder("scene");
    scratch.Folder("scene/templates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzScratch::Get().Write("scene/scene.json", data, size);
    fuzz::FuzzContent& shared = fuzz::FuzzContent::Get();
    pf::Content content(shared.registry(), shared.assets());
    bool loaded = content.Load(s_assets, "scene.json");
    shared.Finish(content, loaded, nullptr);
    return 0;
}
