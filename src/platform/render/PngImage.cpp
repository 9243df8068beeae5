#include "platform/render/PngImage.h"

#include "platform/core/InputText.h"
#include "platform/host/Host.h"

#include <array>
#include <cstring>

namespace pf
{

namespace
{

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// The CRC-32 that ends each chunk, over its type and data.
std::uint32_t ChunkCrc(const std::uint8_t* bytes, std::size_t size)
{
    static const auto kTable = []()
    {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
            {
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i)
    {
        c = kTable[(c ^ bytes[i]) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

} // namespace

bool PngImage::Decode(const std::uint8_t* data, std::size_t size, std::string& error, bool keepPixels)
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
    // The chunks the picture is made of, each within the file: a chunk that says it is longer than the
    // file would have the decoder make a buffer of that size first, and the text, colour-profile and other
    // notes (some compressed, so small in the file and huge once inflated) are not the game's business.
    std::vector<std::uint8_t> picture(data, data + 8);
    picture.reserve(size);
    std::size_t at = 8;
    bool ended = false;
    while (!ended)
    {
        if (size - at < 12)
        {
            error = "cut short: the file ends before its IEND chunk";
            return false;
        }
        const std::uint32_t length = BigEndian32(data + at);
        const std::uint8_t* type = data + at + 4;
        if (length > size - at - 12)
        {
            bool named = true;
            for (int i = 0; i < 4; ++i)
            {
                named = named && ((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'));
            }
            const std::string chunk =
                named ? std::string(reinterpret_cast<const char*>(type), 4) + " chunk" : "chunk";
            error = "cut short: its " + chunk + " of " + std::to_string(length) +
                    " bytes goes past the end of the file (" + std::to_string(size) + " bytes)";
            return false;
        }
        ended = std::memcmp(type, "IEND", 4) == 0;
        const bool kept = ended || std::memcmp(type, "IHDR", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0 ||
                          std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "tRNS", 4) == 0;
        if (kept)
        {
            // Checked here for every chunk the picture keeps: the decoder stops reading at the last row
            // and never comes to the CRC of the last pixel chunk.
            if (ChunkCrc(type, 4 + std::size_t(length)) != BigEndian32(type + 4 + length))
            {
                error = "cannot decode the image (" + std::string(reinterpret_cast<const char*>(type), 4) +
                        ": CRC error)";
                return false;
            }
            picture.insert(picture.end(), data + at, data + at + 12 + length);
        }
        at += 12 + std::size_t(length);
    }
    std::string problem;
    if (!host::DecodePng(picture.data(), picture.size(), m_pixels, m_width, m_height, problem, keepPixels))
    {
        m_pixels.clear();
        m_width = 0;
        m_height = 0;
        error = "cannot decode the image (" + Excerpt(problem, 64) + ")";
        return false;
    }
    return true;
}

bool PngImage::Load(const std::string& path, std::string& error, bool keepPixels)
{
    std::string bytes;
    std::string problem;
    ReadResult read = ReadWholeFile(path, kMaxFileBytes, bytes, problem);
    if (read != ReadResult::Ok)
    {
        error = Excerpt(path, 2 * kQuoteLength) + ": " + problem;
        return false;
    }
    if (!Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), problem, keepPixels))
    {
        error = Excerpt(path, 2 * kQuoteLength) + ": " + problem;
        return false;
    }
    return true;
}

} // namespace pf
