// An image drawn through per-pixel coverage: a colour surface (the image's surface) and an alpha
// surface of the same size whose blue 5 bits give each pixel's coverage, 0 clear to 31 full
// (black is transparent, white covers). Skins load the two from two pictures; alpha fonts load
// one strip as both, which makes the image tintable: Tint fills the colour surface with the text
// colour, which then shows through the strip's coverage. A colour surface with a colour key
// draws as a plain keyed picture, without the alpha surface; an image missing either surface
// draws nothing.
//
// As a font it ignores the caller's opacity: every glyph draws at full strength.
#pragma once

#include "media/GlyphImage.h"

class AlphaImage : public GlyphImage {
public:
    AlphaImage();
    ~AlphaImage() override;

    Surface* GetAlphaSurface() const { return m_alphaSurface; }
    bool IsTintable() const { return m_tintable; }

    void Blit(const Rect& clip, int opacity, int sourceLeft, int sourceTop, int sourceRight,
              int sourceBottom, int x, int y, Image* target) override;
    // No soft edge: the same as Blit.
    void BlitEffect(const Rect& clip, int opacity, const Rect& source, int x, int y,
                    Image* target) override;
    void TileSubRect(const Rect& clip, int opacity, Image* target, int areaLeft, int areaTop,
                     int areaRight, int areaBottom, int sourceLeft, int sourceTop, int sourceRight,
                     int sourceBottom) override;
    // The scratch image is not used.
    void DrawText(const Rect& clip, int opacity, int left, int top, int right, int bottom, int dx,
                  int dy, Image* scratch, Image* target, bool centreVertically,
                  bool centreHorizontally, int textWidth, int textHeight,
                  const PlainPtrArray<Rect>& glyphs) override;
    void FreeSurface() override;
    // One picture as both surfaces: tintable.
    void LoadFromMemory(std::span<const std::uint8_t> bytes) override;
    void LoadPairFromMemory(std::span<const std::uint8_t> colour,
                            std::span<const std::uint8_t> alpha) override;
    void LoadPairFromVfs(Vfs& archive, const String& colourName, const String& alphaName) override;
    void Create(int width, int height) override;
    // Fills the colour surface's active rectangle when the image is tintable.
    void Tint(std::uint32_t colour) override;
    void PackGlyphStrip(bool oneSeparator) override;

protected:
    void StretchOnto(Rasterizer& kit, const Rect& source, const Rect& dest) override;
    void DrawTile(Rasterizer& kit, const Rect& source, int x, int y) override;

private:
    // Frees both surfaces and takes the new ones (owned); the active rectangle is reset.
    void StorePair(std::unique_ptr<Surface> colour, std::unique_ptr<Surface> alpha);

    Surface* m_alphaSurface = nullptr;
    bool m_tintable = false;
    // What the last tint left in the colour surface, as long as nothing has written there since:
    // the surface's serial (0 for none) and write count, the colour and the rectangle.
    struct TintNote {
        std::uint64_t serial = 0;
        std::uint64_t writes = 0;
        std::uint16_t colour = 0;
        Rect rect;
    };
    TintNote m_tinted;
};
