// Baseline JPEG with 4:4:4 sampling so the splash's thin lines keep their colour.
#include "tools/Jpeg.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>

// Feeds the picture to libjpeg one RGB row at a time and returns the compressed bytes from a
// memory buffer that libjpeg allocates and grows.
std::vector<std::uint8_t> Jpeg::Encode(const Bitmap& picture, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.Width());
    info.image_height = static_cast<JDIMENSION>(picture.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they overwrite the sampling
    // factors, so those are changed only afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t c = picture.At(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(c >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(c >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(c);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and size are final only once compression has finished.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor leaves the memory destination's buffer to the caller.
    std::free(buffer);
    return out;
}
