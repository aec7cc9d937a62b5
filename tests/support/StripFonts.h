// Font strips made in memory for the tests, recipes that load them as image resources, and a
// back buffer behind the graphics singleton for them to draw on.
#pragma once

#include "foundation/String.h"
#include "media/AlphaImage.h"
#include "media/Graphics.h"
#include "media/ImageResource.h"
#include "media/PlainImage.h"
#include "platform/ImageCodec.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

constexpr std::uint16_t kBackground = 0x0841;
constexpr std::uint16_t kMagenta565 = 0xF81F;
const Rect kEverywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// The ink of glyph k of a keyed strip: distinct per glyph, never white, magenta or black.
inline std::uint16_t Ink(int k) {
    return static_cast<std::uint16_t>(0x2000 + 0x0421 * k);
}

// A keyed strip: a magenta column, then each glyph's white marker run over its ink with a
// magenta column after it.
inline std::unique_ptr<PlainImage> KeyedStrip(const std::vector<int>& widths, int height) {
    int w = 1;
    for (int width : widths) {
        w += width + 1;
    }
    auto strip = std::make_unique<PlainImage>();
    strip->Create(w, height);
    strip->FillRect565(kEverywhere, 255, 0, 0, w, height, kMagenta565);
    int x = 1;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        strip->FillRect565(kEverywhere, 255, x, 0, x + widths[k], 1, 0xFFFF);
        strip->FillRect565(kEverywhere, 255, x, 1, x + widths[k], height, Ink(static_cast<int>(k)));
        x += widths[k] + 1;
    }
    strip->SetColorKey(0xFF00FFu);
    return strip;
}

// An alpha strip as stored, as BMP bytes: glyph k is widths[k] wide once packed (its ink one
// column less, at full coverage). Only the first is marked; two empty columns follow each glyph
// and one ends the strip.
inline std::vector<std::uint8_t> AlphaStripBytes(const std::vector<int>& widths, int height) {
    int w = 0;
    for (int width : widths) {
        w += width - 1 + 2;
    }
    auto s = Surface::Create(w, height);
    int x = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const int ink = widths[k] - 1;
        for (int c = 0; c < ink; ++c) {
            for (int y = 1; y < height; ++y) {
                s->SetPixel(x + c, y, 0xFFFF);
            }
        }
        if (k == 0) {
            for (int c = 0; c <= ink; ++c) {
                s->SetPixel(c, 0, 0xFFFF);
            }
            x += ink + 1 + 2;
        } else {
            x += ink + 2;
        }
    }
    return ImageCodec::EncodeBmp565(*s, {0, 0, s->Width(), s->Height()});
}

// A keyed font made from KeyedStrip on first use.
class KeyedFontResource : public ImageResource {
public:
    KeyedFontResource(std::vector<int> widths, int height, std::u16string characters)
        : m_widths(std::move(widths)), m_height(height), m_characters(std::move(characters)) {}
    bool Load() override {
        ++loads;
        PlainImage* font = KeyedStrip(m_widths, m_height).release();
        Store(font);
        font->SetCharset(String(m_characters.c_str()));
        return true;
    }
    int loads = 0;

private:
    std::vector<int> m_widths;
    int m_height;
    std::u16string m_characters;
};

// An alpha font loaded, packed and given its set the way the archive recipe does it.
class AlphaFontResource : public ImageResource {
public:
    AlphaFontResource(std::vector<int> widths, int height, std::u16string characters)
        : m_bytes(AlphaStripBytes(widths, height)), m_characters(std::move(characters)) {}
    bool Load() override {
        AlphaImage* font = new AlphaImage;
        Store(font);
        font->LoadFromMemory(m_bytes);
        font->PackGlyphStrip(true);
        font->SetCharset(String(m_characters.c_str()));
        return true;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::u16string m_characters;
};

// A 120 x 60 back buffer of one colour behind the graphics singleton, and a keyed scratch.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        back = Surface::Create(120, 60);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
        screen = Graphics::Instance().GetScreenImage();
        screen->FillRect565(kEverywhere, 255, 0, 0, 120, 60, kBackground);
        scratch = std::make_unique<PlainImage>();
        scratch->Create(256, 24);
        scratch->SetColorKey(0xFF00FFu);
    }
    void TearDown() override { Graphics::Instance().SetRasterizer(nullptr); }

    // The smallest rectangle holding every pixel that is no longer the background; left is
    // INT_MAX when nothing was drawn.
    Rect Touched() const {
        Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < back->Height(); ++y) {
            for (int x = 0; x < back->Width(); ++x) {
                if (back->Pixel(x, y) != kBackground) {
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
                }
            }
        }
        return r;
    }
    std::uint16_t At(int x, int y) const { return back->Pixel(x, y); }

    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    PlainImage* screen = nullptr;
    std::unique_ptr<PlainImage> scratch;
};
