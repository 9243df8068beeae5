/*
 * Converts between Rgba pictures and PNG bytes held in memory. Both directions give libpng a
 * callback instead of a file: AppendBytes grows the output vector, and ReadBytes copies from the
 * input through a ReadCursor that remembers the position. A libpng error jumps back to the setjmp
 * in EncodePng or DecodePng, which frees the structs and returns an empty vector or false.
 */
#include "Png.h"

#include <png.h>

#include <cstring>

namespace sg
{

namespace
{

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp)
{
}

struct ReadCursor
{
    const std::vector<uint8_t>* bytes;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below is skipped when fewer than length bytes are
    // left.
    if (cursor->at + length > cursor->bytes->size())
    {
        png_error(png, "truncated");
    }
    std::memcpy(data, cursor->bytes->data() + cursor->at, length);
    cursor->at += length;
}

} // namespace

std::vector<uint8_t> EncodePng(const Rgba& image)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, Flush);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, image.w, image.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.h; ++y)
    {
        // Row y starts at byte y * w * 4; the cast comes first so that the product is not computed
        // in int.
        png_write_row(png, const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.w * 4));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool DecodePng(const std::vector<uint8_t>& bytes, Rgba& out)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&bytes, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, ReadBytes);
    png_read_info(png, info);
    // These steps turn palette, grey and 16-bit input into 8-bit RGBA, with alpha 255 where the
    // picture has none, so that each row fills w * 4 bytes. They must be set before
    // png_read_update_info.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.w = static_cast<int>(png_get_image_width(png, info));
    out.h = static_cast<int>(png_get_image_height(png, info));
    out.pixels.assign(static_cast<size_t>(out.w) * out.h * 4, 0);
    std::vector<png_bytep> rows(out.h);
    for (int y = 0; y < out.h; ++y)
    {
        rows[y] = out.pixels.data() + static_cast<size_t>(y) * out.w * 4;
    }
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace sg
