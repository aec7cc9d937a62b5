// One PNG of every entry the build made, with its name, so a person can review the art at a
// glance. Transparent parts (the key colour, zero coverage) show a checkerboard.
#pragma once

#include "tools/Bitmap.h"

#include <string>
#include <vector>

// Pictures wider than this are shown in several pieces, one under the other.
constexpr int kContactSheetPieceWidth = 1300;

class ContactSheet {
public:
    void AddSection(const std::string& title);
    // A keyed picture: magenta shows as checkerboard.
    void AddKeyed(const std::string& label, const Bitmap& picture);
    // A picture shown as it is.
    void AddOpaque(const std::string& label, const Bitmap& picture);
    // A colour picture through its grey coverage.
    void AddAlpha(const std::string& label, const Bitmap& colour, const Bitmap& coverage);

    // Throws std::runtime_error when the file cannot be written.
    void WritePng(const std::string& path, int width) const;

private:
    struct Item {
        std::string label;
        Bitmap picture; // RGB with transparency already resolved
        bool section = false;
    };
    void Add(const std::string& label, const Bitmap& shown);

    std::vector<Item> m_items;
};
