// orv_icon ICON.bmp
// Draws the window icon and writes it as a 24-bit BMP, which the build embeds in the program
// as resource 103.
#include "resources/art/WindowIcon.h"

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv_icon ICON.bmp\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> bytes = DrawWindowIcon().EncodeBmp();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "orv_icon: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
