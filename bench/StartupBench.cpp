// The headless game's start-up in process: everything before the first step (the world, fresh settings in
// memory, the null audio device, the sounds, the font, the shipped content read and checked, the scene
// built). Reported in milliseconds, as a share of the 16.7 ms frame budget, and as a multiple of what bare
// nlohmann-json takes to parse the same content files into DOMs (x_raw_parse): that is the floor a
// loader built on parsed DOMs could reach, and start-up has been brought below it.
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/render/SpriteAtlas.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string AssetsDir()
{
    return (fs::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// Every JSON file the content loader reads: the templates, the scene, the maps, their tilesets and
// object templates.
std::vector<std::string> ContentTexts()
{
    std::vector<std::string> texts;
    const fs::path root = AssetsDir();
    std::vector<fs::path> files = {root / "scene.json"};
    for (const char* dir : {"templates", "stages", "stages/templates", "tiles"})
    {
        for (const auto& entry : fs::directory_iterator(root / dir))
        {
            const std::string ext = entry.path().extension().string();
            if (ext == ".json" || ext == ".tmj" || ext == ".tj" || ext == ".tsj")
            {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
    {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

double RawParseSeconds(const std::vector<std::string>& texts)
{
    auto t0 = Clock::now();
    for (const std::string& text : texts)
    {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(j);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_HeadlessStartup(benchmark::State& state)
{
    const std::vector<std::string> texts = ContentTexts();
    std::vector<double> starts;
    std::vector<double> raws;
    for (auto _ : state)
    {
        raws.push_back(RawParseSeconds(texts));
        auto t0 = Clock::now();
        pf::World world(12345);
        world.settings().Open("");
        pf::Assets assets(AssetsDir());
        pf::AudioDevice audio(pf::AudioBackend::Null);
        game::GameStartup startup;
        std::string error;
        if (!startup.Build(world, assets, false, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        starts.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    // Medians: one slow run on a shared machine says little.
    auto median = [](std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double start = median(starts);
    const double raw = median(raws);
    state.counters["start_ms"] = 1000.0 * start;
    state.counters["budget_frames"] = start / (1.0 / 60.0);
    state.counters["raw_parse_ms"] = 1000.0 * raw;
    state.counters["x_raw_parse"] = raw > 0.0 ? start / raw : 0.0;
}
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
