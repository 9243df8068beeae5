// spritegen: regenerates the game's sprite atlases, tilesets and font from their readable sources.
//   spritegen --all ASSETS            write every output under ASSETS (sprites/, tiles/, font/)
//   spritegen --check ASSETS          regenerate in memory; exit 1 naming each output that is out of date
//   spritegen --one ASSETS SRC OUTDIR build one source (with ASSETS' palette) into OUTDIR
//   spritegen --preview PNG SCALE OUT [X Y W H]  write a (cropped) copy of PNG scaled up on a checkerboard
#include "Output.h"
#include "Png.h"
#include "Sheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

// Replaces whatever out held. An empty file still succeeds and leaves out empty; false means the
// file could not be opened, which SamePng and SameText treat as a mismatch and Build as an error.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    // Stream buffer iterators skip no whitespace, and with binary mode they deliver the bytes
    // unchanged, which the exact comparisons below depend on.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The target's directory must already exist. A failed open leaves the stream in a failed state, so
// the write does nothing and the result is false.
bool WriteFile(const fs::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Looks only at the direct children of each folder, and a folder that does not exist is skipped
// rather than reported.
std::vector<fs::path> FindSources(const fs::path& assets)
{
    std::vector<fs::path> sources;
    for (const char* folder : {"sprites", "tiles", "font"})
    {
        fs::path dir = assets / folder;
        if (!fs::is_directory(dir))
        {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(dir))
        {
            const fs::path& p = entry.path();
            // The palette shares the .txt extension but is no sheet; LoadShared reads it
            // separately, so it must not reach Build.
            if (entry.is_regular_file() && p.extension() == ".txt" && p.filename() != "palette.txt")
            {
                sources.push_back(p);
            }
        }
    }
    // Directory iteration order is unspecified, so sorting keeps the build order and the messages
    // the same from run to run.
    std::sort(sources.begin(), sources.end());
    return sources;
}

bool LoadShared(const fs::path& assets, sg::Palette& palette)
{
    std::string error = sg::LoadPalette((assets / "sprites" / "palette.txt").string(), palette);
    if (!error.empty())
    {
        std::cerr << error << "\n";
        return false;
    }
    return true;
}

// Works purely in memory, which lets --check share it with the writing modes. On failure it prints
// the reason and leaves out untouched.
bool Build(const fs::path& source, const sg::Palette& palette, sg::Outputs& out)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(source, bytes))
    {
        std::cerr << source.string() << ": cannot read\n";
        return false;
    }
    sg::Sheet sheet;
    // The stem drops folder and extension, so tiles/cave.txt becomes "cave".
    sheet.name = source.stem().string();
    std::string error =
        sg::ParseSheet(source.string(), std::string(bytes.begin(), bytes.end()), palette, sheet);
    if (!error.empty())
    {
        std::cerr << error << "\n";
        return false;
    }
    out = sg::BuildOutputs(sheet);
    return true;
}

// Equal when the bytes match, or when both decode to the same pixels (another zlib may pack differently).
bool SamePng(const fs::path& path, const std::vector<uint8_t>& fresh, const sg::Rgba& freshImage)
{
    std::vector<uint8_t> old;
    if (!ReadFile(path, old))
    {
        return false;
    }
    if (old == fresh)
    {
        return true;
    }
    sg::Rgba decoded;
    // The dimensions must be compared too: a 2x8 and a 4x4 image both hold 64 bytes of pixels. An
    // old file that does not decode counts as different.
    return sg::DecodePng(old, decoded) && decoded.w == freshImage.w && decoded.h == freshImage.h &&
           decoded.pixels == freshImage.pixels;
}

// Compares every byte, so a copy that differs only in its line endings counts as out of date.
bool SameText(const fs::path& path, const std::string& fresh)
{
    std::vector<uint8_t> old;
    return ReadFile(path, old) && std::string(old.begin(), old.end()) == fresh;
}

// Only files that differ are rewritten, so current outputs keep their bytes and modification
// times. The PNG takes its name from stem, the index from out.indexName.
bool WriteOutputs(const fs::path& dir, const std::string& stem, const sg::Outputs& out)
{
    fs::path png = dir / (stem + ".png");
    fs::path index = dir / out.indexName;
    bool ok = true;
    if (!SamePng(png, out.png, out.image))
    {
        // WriteFile stands left of && so that it runs whatever ok holds, while an earlier failure
        // still keeps ok false.
        ok = WriteFile(png, out.png.data(), out.png.size()) && ok;
        std::cout << "wrote " << png.string() << "\n";
    }
    if (!SameText(index, out.indexText))
    {
        ok = WriteFile(index, out.indexText.data(), out.indexText.size()) && ok;
        std::cout << "wrote " << index.string() << "\n";
    }
    if (!ok)
    {
        std::cerr << dir.string() << ": cannot write the outputs of " << stem << "\n";
    }
    return ok;
}

int RunAll(const fs::path& assets, bool checkOnly)
{
    sg::Palette palette;
    if (!LoadShared(assets, palette))
    {
        return 1;
    }
    int failures = 0;
    std::vector<fs::path> sources = FindSources(assets);
    for (const fs::path& source : sources)
    {
        sg::Outputs out;
        if (!Build(source, palette, out))
        {
            // A broken source is counted and the loop goes on, so one run reports the problems of
            // all sources.
            ++failures;
            continue;
        }
        fs::path dir = source.parent_path();
        std::string stem = source.stem().string();
        if (!checkOnly)
        {
            failures += WriteOutputs(dir, stem, out) ? 0 : 1;
            continue;
        }
        // PNG and index are checked independently, so one stale source can add two to failures.
        if (!SamePng(dir / (stem + ".png"), out.png, out.image))
        {
            std::cerr << (dir / (stem + ".png")).string() << ": out of date with " << source.string() << "\n";
            ++failures;
        }
        if (!SameText(dir / out.indexName, out.indexText))
        {
            std::cerr << (dir / out.indexName).string() << ": out of date with " << source.string() << "\n";
            ++failures;
        }
    }
    if (checkOnly && failures == 0)
    {
        std::cout << sources.size() << " sources, every output up to date\n";
    }
    return failures == 0 ? 0 : 1;
}

int RunOne(const fs::path& assets, const fs::path& source, const fs::path& outDir)
{
    sg::Palette palette;
    sg::Outputs out;
    // Order matters here: the palette must be loaded before Build parses with it, and a failure in
    // either stops before outDir is created.
    if (!LoadShared(assets, palette) || !Build(source, palette, out))
    {
        return 1;
    }
    // Opening an output stream does not create missing folders; a folder that already exists is
    // fine here.
    fs::create_directories(outDir);
    return WriteOutputs(outDir, source.stem().string(), out) ? 0 : 1;
}

// Optionally crops to x y w h first, to look at a few frames closely.
int RunPreview(const fs::path& png, int scale, const fs::path& out, const std::vector<int>& crop)
{
    std::vector<uint8_t> bytes;
    sg::Rgba image;
    if (!ReadFile(png, bytes) || !sg::DecodePng(bytes, image))
    {
        std::cerr << png.string() << ": cannot read as PNG\n";
        return 1;
    }
    // main passes either no crop values or all four, so any other size means the whole image is
    // used.
    if (crop.size() == 4)
    {
        sg::Rgba part;
        // Only the size is clamped, to between one pixel and the full image; the origin may lie
        // outside and is handled per pixel below.
        part.w = std::clamp(crop[2], 1, image.w);
        part.h = std::clamp(crop[3], 1, image.h);
        // Starting from zeros makes pixels outside the source transparent. With a 32 pixel wide
        // image, x 30 and width 4, columns 0 and 1 copy source columns 30 and 31, while 2 and 3
        // stay clear.
        part.pixels.assign(static_cast<size_t>(part.w) * part.h * 4, 0);
        for (int y = 0; y < part.h; ++y)
        {
            for (int x = 0; x < part.w; ++x)
            {
                int sx = crop[0] + x, sy = crop[1] + y;
                if (sx >= 0 && sy >= 0 && sx < image.w && sy < image.h)
                {
                    // Pixels are stored row by row with four bytes each: in an image 10 wide, the
                    // pixel at (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
                    std::copy_n(&image.pixels[(static_cast<size_t>(sy) * image.w + sx) * 4], 4,
                                &part.pixels[(static_cast<size_t>(y) * part.w + x) * 4]);
                }
            }
        }
        // Must wait until the loops finish, since they still read from image.
        image = std::move(part);
    }
    // A scale of 0, which atoi also gives for text that is no number, becomes 1, and 40 becomes
    // 16.
    std::vector<uint8_t> scaled = sg::EncodePng(sg::Preview(image, std::clamp(scale, 1, 16)));
    return WriteFile(out, scaled.data(), scaled.size()) ? 0 : 1;
}

// Returns 2 so that scripts can tell a wrong command line from a failed run, which returns 1.
int Usage()
{
    std::cerr << "usage: spritegen --all ASSETS | --check ASSETS | --one ASSETS SRC OUTDIR | --preview PNG "
                 "SCALE OUT [X Y W H]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Each mode tests the argument count before reading args[0], so an empty command line falls
    // through to Usage.
    if (args.size() == 2 && (args[0] == "--all" || args[0] == "--check"))
    {
        return RunAll(args[1], args[0] == "--check");
    }
    if (args.size() == 4 && args[0] == "--one")
    {
        return RunOne(args[1], args[2], args[3]);
    }
    if ((args.size() == 4 || args.size() == 8) && args[0] == "--preview")
    {
        std::vector<int> crop;
        for (size_t i = 4; i < args.size(); ++i)
        {
            crop.push_back(std::atoi(args[i].c_str()));
        }
        return RunPreview(args[1], std::atoi(args[2].c_str()), args[3], crop);
    }
    return Usage();
}
