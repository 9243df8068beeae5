#include "platform/render/PngImage.h"

#include "platform/core/InputText.h"
#include "platform/host/Host.h"

#include <cstring>

namespace pf
{

namespace
{

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

} // namespace

bool PngImage::Decode(const std::uint8_t* data, std::size_t size, std::string& error)
{
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    // The signature and the header chunk come first in every PNG: checked here, before the decoder
    // sees the file, so that no decoder makes pixels for a size the game never draws.
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
    {
        error = "not a PNG image";
        return false;
    }
    if (size < 33 || BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
    {
        error = "not a PNG image (no header chunk)";
        return false;
    }
    const std::uint32_t w = BigEndian32(data + 16);
    const std::uint32_t h = BigEndian32(data + 20);
    if (w == 0 || h == 0 || w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide))
    {
        error = "a " + std::to_string(w) + "x" + std::to_string(h) + " image; the game's images are 1 to " +
                std::to_string(kMaxSide) + " pixels a side";
        return false;
    }
    std::string problem;
    if (!host::DecodePng(data, size, m_pixels, m_width, m_height, problem))
    {
        m_pixels.clear();
        m_width = 0;
        m_height = 0;
        error = "cannot decode the image (" + Excerpt(problem) + ")";
        return false;
    }
    return true;
}

bool PngImage::Load(const std::string& path, std::string& error)
{
    std::string bytes;
    std::string problem;
    ReadResult read = ReadWholeFile(path, kMaxFileBytes, bytes, problem);
    if (read != ReadResult::Ok)
    {
        error = Excerpt(path, 2 * kQuoteLength) + ": " + problem;
        return false;
    }
    if (!Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), problem))
    {
        error = Excerpt(path, 2 * kQuoteLength) + ": " + problem;
        return false;
    }
    return true;
}

} // namespace pf
