// Object templates (assets/templates/NAME.json): one file per run, checked and, when clean, built.
#include "FuzzContent.h"
#include "FuzzScratch.h"

namespace
{
std::string s_assets;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Loads the shared assets up front, so a failure to load them stops the process before the
    // first input.
    fuzz::FuzzContent::Get();
    s_assets = fuzz::FuzzScratch::Get().Folder("template");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The file's base name must stay the same as the "Fuzz" passed to Finish, which looks the
    // template up by that name.
    fuzz::FuzzScratch::Get().Write("template/templates/Fuzz.json", data, size);
    fuzz::FuzzContent& shared = fuzz::FuzzContent::Get();
    pf::Content content(shared.registry(), shared.assets());
    bool loaded = content.LoadTemplates(s_assets);
    shared.Finish(content, loaded, "Fuzz");
    return 0;
}
