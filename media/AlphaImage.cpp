// Coverage blits, tinting and the packing of alpha font strips.
#include "media/AlphaImage.h"

#include "media/GlyphStrip.h"
#include "platform/ImageCodec.h"
#include "platform/Rasterizer.h"

#include <algorithm>

namespace {

// Columns [0, width) of source, or null when there is no source or no room.
std::unique_ptr<Surface> CopyOf(const Surface* source, int width) {
    if (!source) {
        return nullptr;
    }
    auto copy = Surface::Create(width, source->Height());
    if (copy) {
        // A smaller width crops columns on the right; a larger one copies only the columns the
        // source has, so no row is read past its end.
        const int w = std::min(width, source->Width());
        for (int y = 0; y < source->Height(); ++y) {
            std::copy_n(source->Row(y), w, copy->Row(y));
        }
    }
    return copy;
}

} // namespace

AlphaImage::AlphaImage() = default;

AlphaImage::~AlphaImage() {
    // The qualified call names the version that runs here, since a destructor does not dispatch to
    // subclasses. The alpha surface has to go now, because the base destructor cannot reach it.
    AlphaImage::FreeSurface();
}

void AlphaImage::Blit(const Rect& clip, int opacity, int sourceLeft, int sourceTop, int sourceRight,
                      int sourceBottom, int x, int y, Image* target) {
    // EndDrawing is called only for a drawing that BeginDrawing opened; a null kit skips both.
    if (Rasterizer* kit = BeginDrawing(target, clip, opacity, true)) {
        DrawTile(*kit, {sourceLeft, sourceTop, sourceRight, sourceBottom}, x, y);
        EndDrawing(*kit);
    }
}

void AlphaImage::BlitEffect(const Rect& clip, int opacity, const Rect& source, int x, int y,
                            Image* target) {
    Blit(clip, opacity, source.left, source.top, source.right, source.bottom, x, y, target);
}

void AlphaImage::TileSubRect(const Rect& clip, int opacity, Image* target, int areaLeft,
                             int areaTop, int areaRight, int areaBottom, int sourceLeft,
                             int sourceTop, int sourceRight, int sourceBottom) {
    DrawSubRectTiles(clip, opacity, target, {areaLeft, areaTop, areaRight, areaBottom},
                     {sourceLeft, sourceTop, sourceRight, sourceBottom});
}

void AlphaImage::DrawTile(Rasterizer& kit, const Rect& source, int x, int y) {
    // The colour key wins even when an alpha surface exists. m_surface is used without a null
    // test, so this must be reached only with a colour surface present.
    if (m_surface->HasColorKey()) {
        kit.Blit(*m_surface, source, x, y);
    } else if (m_alphaSurface) {
        kit.BlitAlpha(*m_surface, *m_alphaSurface, source, x, y);
    }
}

void AlphaImage::StretchOnto(Rasterizer& kit, const Rect& source, const Rect& dest) {
    // The same choice as in DrawTile, so a picture looks alike whether tiled or stretched.
    if (m_surface->HasColorKey()) {
        kit.Stretch(*m_surface, source, dest);
    } else if (m_alphaSurface) {
        kit.StretchAlpha(*m_surface, *m_alphaSurface, source, dest);
    }
}

void AlphaImage::DrawText(const Rect& clip, int, int left, int top, int right, int bottom, int dx,
                          int dy, Image*, Image* target, bool centreVertically,
                          bool centreHorizontally, int textWidth, int textHeight,
                          const PlainPtrArray<Rect>& glyphs) {
    int x = 0, y = 0;
    PlaceText(left, top, right, bottom, centreVertically, centreHorizontally, textWidth, textHeight,
              x, y);
    // dx and dy shift the whole text after it is placed. With x 20, dx 1 and glyphs 6 and 8 wide,
    // they are drawn at 21 and 27 and the pen ends at 35.
    int pen = x + dx;
    for (const Rect* glyph : glyphs) {
        Blit(clip, 255, glyph->left, glyph->top, glyph->right, glyph->bottom, pen, y + dy, target);
        pen += glyph->Width();
    }
}

void AlphaImage::FreeSurface() {
    // One ownership flag covers both surfaces. A borrowed alpha surface is only forgotten, not
    // deleted.
    if (m_alphaSurface && !m_surfaceNotOwned) {
        delete m_alphaSurface;
    }
    m_alphaSurface = nullptr;
    Image::FreeSurface();
}

void AlphaImage::StorePair(std::unique_ptr<Surface> colour, std::unique_ptr<Surface> alpha) {
    // The old pair is freed while the flag still describes it; clearing the flag first would
    // delete borrowed surfaces. Either new pointer may be null, as after a failed decode.
    FreeSurface();
    m_surface = colour.release();
    m_alphaSurface = alpha.release();
    m_surfaceNotOwned = false;
    ResetActiveRect();
}

void AlphaImage::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<Surface> colour = ImageCodec::Decode(bytes);
    // Tint overwrites the colour surface, so the coverage needs pixels of its own. After a failed
    // decode the width is taken as 0 and both surfaces end up null.
    std::unique_ptr<Surface> alpha = CopyOf(colour.get(), colour ? colour->Width() : 0);
    StorePair(std::move(colour), std::move(alpha));
    m_tintable = true;
}

void AlphaImage::LoadPairFromMemory(std::span<const std::uint8_t> colour,
                                    std::span<const std::uint8_t> alpha) {
    StorePair(ImageCodec::Decode(colour), ImageCodec::Decode(alpha));
    // The colours belong to the picture here, so Tint must leave them alone.
    m_tintable = false;
}

void AlphaImage::LoadPairFromVfs(Vfs& archive, const String& colourName, const String& alphaName) {
    LoadPairFromMemory(ExtractEntry(archive, colourName), ExtractEntry(archive, alphaName));
}

void AlphaImage::Create(int width, int height) {
    StorePair(Surface::Create(width, height), Surface::Create(width, height));
}

// A font is tinted before each text it draws, mostly in the colour it already has: its strip is
// filled again only when the colour, the rectangle or the strip changed since the last fill. Only
// an opaque fill is noted, since a blended one changes the strip again each time.
void AlphaImage::Tint(std::uint32_t colour) {
    if (!m_tintable) {
        return;
    }
    // Colours are compared after reduction to 565, so two that reduce to the same value share one
    // fill.
    const std::uint16_t value = ToRgb565(colour);
    // The serial is compared rather than the pointer, since a new strip may be allocated at a
    // freed one's address.
    if (m_surface && m_tinted.serial == m_surface->Serial() &&
        m_tinted.writes == m_surface->Writes() && m_tinted.colour == value &&
        m_tinted.rect == m_activeRect) {
        return;
    }
    // Forgotten before the fill, so a fill that writes nothing or blends leaves no note and the
    // next call fills again.
    m_tinted = {};
    const std::uint64_t before = m_surface ? m_surface->Writes() : 0;
    FillRect565(m_activeRect, 255, m_activeRect.left, m_activeRect.top, m_activeRect.right,
                m_activeRect.bottom, value);
    // The write count must have moved, and the combined opacity must reach weight 32, which is
    // full cover. The count noted is the one after the fill, so the fill itself does not pass for
    // a later change.
    if (m_surface && m_surface->Writes() != before &&
        Rasterizer::WeightOf(CombineOpacity(255, m_alpha)) == 32) {
        m_tinted = {m_surface->Serial(), m_surface->Writes(), value, m_activeRect};
    }
}

// The packed strip becomes both surfaces, narrowed to the packed width; the active rectangle
// keeps the stored strip's size.
void AlphaImage::PackGlyphStrip(bool oneSeparator) {
    if (!m_surface) {
        return;
    }
    // Pack works on the locked pixels in place, so the copies below are taken only afterwards.
    // Both come from the colour surface, so packing must precede the first Tint: a tinted strip
    // would pass its text colour on as coverage.
    const GlyphStrip::Packing packing =
        GlyphStrip(m_surface->Lock(), m_surface->Width(), m_surface->Height(), m_surface->Pitch())
            .Pack(oneSeparator);
    m_surface->Unlock();
    std::unique_ptr<Surface> colour = CopyOf(m_surface, packing.width);
    std::unique_ptr<Surface> alpha = CopyOf(m_surface, packing.width);
    if (!colour || !alpha) {
        return;
    }
    // Saved because StorePair resets it.
    const Rect active = m_activeRect;
    StorePair(std::move(colour), std::move(alpha));
    m_activeRect = active;
}
