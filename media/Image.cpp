// Image drawing: each operation works out its clip and combined opacity, points the rasterizer
// at the target, draws, and points it back at the back buffer.
#include "media/Image.h"

#include "foundation/String.h"
#include "foundation/Vfs.h"
#include "media/Graphics.h"
#include "platform/ImageCodec.h"
#include "platform/ProgramResources.h"
#include "platform/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Draws pictures and shapes through the one shared rasterizer, and manages the surface each image
// draws from. Picture operations call BeginDrawing, which needs a surface here and a target to
// draw on; shape operations call BeginShape, which draws onto this image itself. Either one
// answers null when there is nothing to do, and a non-null answer must be matched by EndDrawing,
// or later drawing would land on the wrong surface. Loaders end in StoreSurface, which takes
// ownership and resets the active rectangle, while Attach and Share can leave the surface owned
// elsewhere.
constexpr Rect kEverywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
constexpr Rect kNothingDrawn{-1, -1, -1, -1};

// Combined opacities at or above this draw a keyed picture as a white silhouette.
constexpr int kSilhouetteOpacity = 252;

// Rounds toward minus infinity, where C++ division rounds toward zero. For -1 / 16 the quotient is
// 0 with remainder -1, and as the signs differ the result is -1. DrawTiles needs this when the
// clip starts left of or above the first tile.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Truncation toward zero, kept well inside int so that absurd scales cannot overflow.
int Truncate(double v) {
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The destination of a scaled placement, each edge outside the bounds moved onto them and the
// source edge moved by the same distance divided by the scale. False when either is empty.
bool ScaledRects(const ScaledPlacement& p, double scale, const Rect& bounds, Rect& source,
                 Rect& dest) {
    // A 40 x 20 source at scale 2 centred on (100, 100) becomes 80 x 40, so dest runs from 60 to
    // 140 across and from 80 to 120 down.
    const int dw = Truncate(p.source.Width() * scale);
    const int dh = Truncate(p.source.Height() * scale);
    dest.left = Truncate(p.centreX - dw * 0.5);
    dest.top = Truncate(p.centreY - dh * 0.5);
    dest.right = dest.left + dw;
    dest.bottom = dest.top + dh;
    source = p.source;
    if (dest.left < bounds.left) {
        // With that example and a left bound of 70, dest loses 10 pixels and the source 10 / 2 =
        // 5. The source moves by whole pixels only, the fraction being dropped.
        source.left += Truncate((static_cast<double>(bounds.left) - dest.left) / scale);
        dest.left = bounds.left;
    }
    if (dest.top < bounds.top) {
        source.top += Truncate((static_cast<double>(bounds.top) - dest.top) / scale);
        dest.top = bounds.top;
    }
    if (dest.right > bounds.right) {
        source.right -= Truncate((static_cast<double>(dest.right) - bounds.right) / scale);
        dest.right = bounds.right;
    }
    if (dest.bottom > bounds.bottom) {
        source.bottom -= Truncate((static_cast<double>(dest.bottom) - bounds.bottom) / scale);
        dest.bottom = bounds.bottom;
    }
    return !source.IsEmpty() && !dest.IsEmpty();
}

} // namespace

Image::Image() = default;

// The call is qualified because a derived class's part is already gone when this runs.
Image::~Image() {
    Image::FreeSurface();
}

// Multiplies two opacities, each first forced into 0 to 255. Adding 1 to both keeps full strength
// exact: 255 and 255 give 256 * 256 >> 8, less 1, which is 255, and 128 with 128 gives 64.
// Products below 256 are answered separately, since the formula would give -1 for them.
int Image::CombineOpacity(int opacity, int alpha) {
    const int product = (std::clamp(opacity, 0, 255) + 1) * (std::clamp(alpha, 0, 255) + 1);
    return product < 256 ? 0 : (product >> 8) - 1;
}

std::uint16_t Image::ToRgb565(std::uint32_t colour) {
    return ImageCodec::ToRgb565(static_cast<int>(colour & 0xFF),
                                static_cast<int>((colour >> 8) & 0xFF),
                                static_cast<int>((colour >> 16) & 0xFF));
}

// The low bits lost in RGB565 come back as zeros, so white, 0xFFFF, becomes 0x00F8FCF8 and not
// 0x00FFFFFF.
std::uint32_t Image::FromRgb565(std::uint16_t value) {
    const std::uint32_t red = (value >> 8) & 0xF8, green = (value >> 3) & 0xFC,
                        blue = (value & 0x1F) << 3;
    return red | (green << 8) | (blue << 16);
}

Rasterizer* Image::Kit() {
    return Graphics::Instance().GetRasterizer();
}

// Success is told by the return value, not by the pointer: the screen image yields true with a
// null surface, which the rasterizer takes as the back buffer, while an image with no surface
// yields false.
bool Image::RenderTargetOf(const Image* image, Surface*& surface) {
    if (!image) {
        return false;
    }
    if (image->IsScreen()) {
        surface = nullptr;
        return true;
    }
    surface = image->m_surface;
    return surface != nullptr;
}

// All checks come before the rasterizer is touched, so a refusal there leaves its state alone.
// With toActiveRect the clip is also cut to the target's active rectangle.
Rasterizer* Image::BeginDrawing(Image* target, const Rect& clip, int opacity,
                                bool toActiveRect) const {
    const int combined = CombineOpacity(opacity, m_alpha);
    Rasterizer* kit = Kit();
    Surface* targetSurface = nullptr;
    if (combined == 0 || !m_surface || !kit || !RenderTargetOf(target, targetSurface)) {
        return nullptr;
    }
    // The target is set before the clip, because the rasterizer cuts a clip to its current render
    // target.
    kit->SetRenderTarget(targetSurface);
    kit->SetOpacity(combined);
    kit->SetClip(toActiveRect ? clip.Intersect(target->ActiveRect()) : clip);
    if (kit->Clip().IsEmpty()) {
        // The target has already been switched, and callers do not call EndDrawing on null, so it
        // is put back here.
        EndDrawing(*kit);
        return nullptr;
    }
    return kit;
}

// This image is the target, so the screen image can be drawn on although it has no surface of its
// own to offer. The active rectangle plays no part, and an empty clip is not refused here.
Rasterizer* Image::BeginShape(const Rect& clip, int opacity) {
    const int combined = CombineOpacity(opacity, m_alpha);
    Rasterizer* kit = Kit();
    Surface* targetSurface = nullptr;
    if (combined == 0 || !kit || !RenderTargetOf(this, targetSurface)) {
        return nullptr;
    }
    kit->SetRenderTarget(targetSurface);
    kit->SetOpacity(combined);
    kit->SetClip(clip);
    return kit;
}

void Image::EndDrawing(Rasterizer& kit) {
    kit.SetRenderTarget(nullptr);
}

void Image::Blit(const Rect& clip, int opacity, int sourceLeft, int sourceTop, int sourceRight,
                 int sourceBottom, int x, int y, Image* target) {
    if (Rasterizer* kit = BeginDrawing(target, clip, opacity, false)) {
        kit->Blit(*m_surface, {sourceLeft, sourceTop, sourceRight, sourceBottom}, x, y);
        EndDrawing(*kit);
    }
}

void Image::BlitMasked(const Rect& clip, const int* opacity, int sourceLeft, int sourceTop,
                       int sourceRight, int sourceBottom, int x, int y, int backgroundX,
                       int backgroundY, Image* background, Image* target) {
    if (!opacity || !background) {
        return;
    }
    // The background is checked before BeginDrawing, so that leaving early needs no EndDrawing.
    Surface* backgroundSurface = background->PixelSource();
    if (!backgroundSurface) {
        return;
    }
    if (Rasterizer* kit = BeginDrawing(target, clip, *opacity, false)) {
        kit->BlitThroughMagenta(*m_surface, {sourceLeft, sourceTop, sourceRight, sourceBottom}, x,
                                y, *backgroundSurface, backgroundX, backgroundY);
        EndDrawing(*kit);
    }
}

void Image::BlitClipped(const Rect& clip, int opacity, const Rect& source, int x, int y,
                        Image* target) {
    if (Rasterizer* kit = BeginDrawing(target, clip, opacity, true)) {
        // The test uses the opacity already combined with this image's own alpha. A call with 255
        // on an image of alpha 252 gives 252 and draws the silhouette; alpha 251 gives 251 and
        // draws the picture.
        if (m_surface->HasColorKey() && kit->Opacity() >= kSilhouetteOpacity) {
            kit->BlitSilhouette(*m_surface, source, x, y);
        } else {
            kit->Blit(*m_surface, source, x, y);
        }
        EndDrawing(*kit);
    }
}

void Image::BlitEffect(const Rect& clip, int opacity, const Rect& source, int x, int y,
                       Image* target) {
    if (Rasterizer* kit = BeginDrawing(target, clip, opacity, true)) {
        kit->Blit(*m_surface, source, x, y);
        // The edge comes after the picture, with the same source, position, clip and opacity.
        kit->SoftEdge(*m_surface, source, x, y);
        EndDrawing(*kit);
    }
}

void Image::TileFill(const Rect& clip, int opacity, Image* target, int areaLeft, int areaTop,
                     int areaRight, int areaBottom) {
    Rasterizer* kit = BeginDrawing(target, clip, opacity, true);
    if (!kit) {
        return;
    }
    // The whole surface is the tile. The last column and row may reach past the area, where only
    // the clip cuts them.
    DrawTiles(*kit, {0, 0, m_surface->Width(), m_surface->Height()}, areaLeft, areaTop, areaRight,
              areaBottom);
    EndDrawing(*kit);
}

void Image::DrawSubRectTiles(const Rect& clip, int opacity, Image* target, const Rect& area,
                             const Rect& source) {
    // DrawTiles divides by the tile's width and height, so an empty source must stop here.
    if (source.IsEmpty()) {
        return;
    }
    Rasterizer* kit = BeginDrawing(target, clip, opacity, true);
    if (!kit) {
        return;
    }
    // Unlike TileFill, the tiles stop at the area's right and bottom edges.
    const Rect& c = kit->Clip();
    kit->SetClip(c.Intersect({INT_MIN, INT_MIN, area.right, area.bottom}));
    if (!kit->Clip().IsEmpty()) {
        DrawTiles(*kit, source, area.left, area.top, area.right, area.bottom);
    }
    EndDrawing(*kit);
}

// (right - left) / w + 1 columns and as many rows of the tile, each placed at left + i * w,
// top + j * h; only those that reach into the rasterizer's clip are drawn, however large the
// area.
void Image::DrawTiles(Rasterizer& kit, const Rect& tile, int left, int top, int right, int bottom) {
    const std::int64_t w = tile.Width(), h = tile.Height();
    // The count runs one past a whole multiple: an area 64 wide with a tile of 32 gives 3 columns,
    // the last starting at the right edge. The 64-bit type keeps the difference of two distant
    // edges from overflowing.
    const std::int64_t columns = (static_cast<std::int64_t>(right) - left) / w + 1;
    const std::int64_t rows = (static_cast<std::int64_t>(bottom) - top) / h + 1;
    const Rect& c = kit.Clip();
    // Narrows the columns to those the clip touches. With left 0, w 32, 4 columns and a clip from
    // 40 to 70, i0 is 40 / 32 = 1 and i1 is 69 / 32 + 1 = 3, so the tiles at 32 and 64 are drawn.
    // The 1 is taken off because the clip's right edge is exclusive.
    const std::int64_t i0 = std::max<std::int64_t>(0, FloorDiv(c.left - left, w));
    const std::int64_t i1 = std::min(columns, FloorDiv(c.right - 1 - left, w) + 1);
    const std::int64_t j0 = std::max<std::int64_t>(0, FloorDiv(c.top - top, h));
    const std::int64_t j1 = std::min(rows, FloorDiv(c.bottom - 1 - top, h) + 1);
    for (std::int64_t j = j0; j < j1; ++j) {
        for (std::int64_t i = i0; i < i1; ++i) {
            DrawTile(kit, tile, static_cast<int>(left + i * w), static_cast<int>(top + j * h));
        }
    }
}

void Image::DrawTile(Rasterizer& kit, const Rect& source, int x, int y) {
    kit.Blit(*m_surface, source, x, y);
}

void Image::BlitRotated(const Rect&, int opacity, int centreX, int centreY, Image* target,
                        float angle) {
    // The caller's clip is replaced by one without limits, which leaves just the target's own
    // edges to cut the picture.
    if (Rasterizer* kit = BeginDrawing(target, kEverywhere, opacity, false)) {
        kit->BlitRotated(*m_surface, centreX, centreY, angle);
        EndDrawing(*kit);
    }
}

void Image::BlitScaledCentred(Rect* result, const Rect& clip, int opacity,
                              const ScaledPlacement& p) {
    Rect ignored;
    Rect& out = result ? *result : ignored;
    // Set first, so that every early return below reports that nothing was drawn.
    out = kNothingDrawn;
    const double scale = p.scale;
    // Written as a negation so that a NaN scale is refused as well; infinity is caught by the next
    // test. ScaledRects divides by the scale, so zero must not get through.
    if (!m_surface || p.source.IsEmpty() || !(scale > 0.0) || !std::isfinite(scale) ||
        CombineOpacity(opacity, m_alpha) == 0) {
        return;
    }
    Rect source, dest;
    // A scale of exactly 1 goes through the virtual Blit, so a derived class's own way of drawing
    // applies and nothing is stretched.
    if (p.scale == 1.0f) {
        Blit(clip, opacity, p.source.left, p.source.top, p.source.right, p.source.bottom,
             p.centreX - p.source.Width() / 2, p.centreY - p.source.Height() / 2, p.target);
        if (ScaledRects(p, 1.0, p.bounds, source, dest)) {
            out = dest;
        }
        return;
    }
    if (!p.target) {
        return;
    }
    // All limits are merged before scaling, so that ScaledRects trims source and destination
    // together and the picture keeps its scale at a cut edge.
    const Rect bounds = p.bounds.Intersect(clip).Intersect(p.target->ActiveRect());
    if (bounds.IsEmpty() || !ScaledRects(p, scale, bounds, source, dest)) {
        return;
    }
    if (Rasterizer* kit = BeginDrawing(p.target, bounds, opacity, false)) {
        StretchOnto(*kit, source, dest);
        EndDrawing(*kit);
        out = dest;
    }
}

void Image::StretchOnto(Rasterizer& kit, const Rect& source, const Rect& dest) {
    kit.Stretch(*m_surface, source, dest);
}

void Image::StretchBlit(const Rect& clip, int opacity, int sourceLeft, int sourceTop,
                        int sourceRight, int sourceBottom, int destLeft, int destTop, int destRight,
                        int destBottom, Image* target) {
    const Rect source{sourceLeft, sourceTop, sourceRight, sourceBottom};
    const Rect dest{destLeft, destTop, destRight, destBottom};
    if (source.IsEmpty() || dest.IsEmpty()) {
        return;
    }
    if (Rasterizer* kit = BeginDrawing(target, clip, opacity, true)) {
        kit->Stretch(*m_surface, source, dest);
        EndDrawing(*kit);
    }
}

void Image::DrawLine(const Rect& clip, int opacity, int x1, int y1, int x2, int y2,
                     std::uint32_t colour) {
    if (Rasterizer* kit = BeginShape(clip, opacity)) {
        kit->DrawLine(x1, y1, x2, y2, ToRgb565(colour));
        EndDrawing(*kit);
    }
}

void Image::DrawRect(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                     std::uint32_t colour) {
    if (Rasterizer* kit = BeginShape(clip, opacity)) {
        // The right and bottom given are exclusive, so the last column and row inside are passed
        // on: an outline from 0 to 10 ends at 9.
        kit->DrawRect(left, top, right - 1, bottom - 1, ToRgb565(colour));
        EndDrawing(*kit);
    }
}

void Image::FillRect(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                     std::uint32_t colour) {
    FillRect565(clip, opacity, left, top, right, bottom, ToRgb565(colour));
}

void Image::FillRect565(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                        std::uint16_t colour) {
    if (Rasterizer* kit = BeginShape(clip, opacity)) {
        kit->FillRect({left, top, right, bottom}, colour);
        EndDrawing(*kit);
    }
}

int Image::GetWidth() const {
    return m_surface ? m_surface->Width() : 0;
}

int Image::GetHeight() const {
    return m_surface ? m_surface->Height() : 0;
}

// A position outside the surface and a missing surface both answer 0, which cannot be told from a
// black pixel.
std::uint16_t Image::GetPixel(int x, int y) const {
    const Surface* s = PixelSource();
    if (!s || x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) {
        return 0;
    }
    return s->Pixel(x, y);
}

void Image::SetPixel(int x, int y, std::uint16_t value) {
    Surface* s = PixelSource();
    if (s && x >= 0 && y >= 0 && x < s->Width() && y < s->Height()) {
        s->SetPixel(x, y, value);
    }
}

// A borrowed surface is just let go, since its owner will delete it. The flag is cleared so that
// the next surface counts as owned unless said otherwise.
void Image::FreeSurface() {
    if (m_surface && !m_surfaceNotOwned) {
        delete m_surface;
    }
    m_surface = nullptr;
    m_surfaceNotOwned = false;
}

void Image::FreeAndOwn() {
    FreeSurface();
    m_surfaceNotOwned = false;
}

// A null pointer is accepted and leaves the image without a surface. The active rectangle is reset
// last because it is taken from the new surface's size, or is empty without one.
void Image::StoreSurface(std::unique_ptr<Surface> surface) {
    FreeSurface();
    m_surface = surface.release();
    m_surfaceNotOwned = false;
    ResetActiveRect();
}

void Image::LoadFromFile(const std::string& path) {
    // The old surface goes before decoding starts, so a failed load leaves no picture rather than
    // the previous one.
    FreeSurface();
    StoreSurface(ImageCodec::DecodeFile(path));
}

void Image::LoadFromResource(const void*, int resourceId, int resourceType) {
    LoadFromOwnResource(resourceId, resourceType);
}

// The program has one module, so every resource is its own; the type is not needed to find it.
void Image::LoadFromOwnResource(int resourceId, int) {
    LoadFromMemory(ProgramResources::Find(resourceId));
}

void Image::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    FreeSurface();
    StoreSurface(ImageCodec::Decode(bytes));
}

// A failed extraction is not reported here; the decoder gets whatever bytes there are.
std::vector<std::uint8_t> Image::ExtractEntry(Vfs& archive, const String& name) {
    std::vector<std::uint8_t> bytes;
    archive.Extract(name.HasBuffer() ? name.Buffer() : u"", bytes);
    return bytes;
}

// Through LoadFromMemory, so that an alpha image takes the one picture as both its surfaces.
void Image::LoadFromVfs(Vfs& archive, const String& name) {
    LoadFromMemory(ExtractEntry(archive, name));
}

void Image::Create(int width, int height) {
    FreeSurface();
    StoreSurface(Surface::Create(width, height));
}

void Image::ResetActiveRect() {
    m_activeRect = {0, 0, GetWidth(), GetHeight()};
}

bool Image::SetActiveRect(const Rect& rect) {
    // Resetting first means the new rectangle is cut to the whole picture and not to the previous
    // active part. On a 100 x 50 picture, left 20 and right 200 become 20 and 100, whatever was
    // active before.
    ResetActiveRect();
    const Rect cut = rect.Intersect(m_activeRect);
    if (cut.IsEmpty()) {
        m_activeRect = {0, 0, 0, 0};
        return false;
    }
    m_activeRect = cut;
    return true;
}

// Just the low byte of each component counts. The key belongs to the surface, so it has to be set
// after loading and again after each reload, and images sharing that surface see it too.
void Image::SetColorKey(int red, int green, int blue) {
    if (m_surface) {
        m_surface->SetColorKey(ImageCodec::ToRgb565(red & 0xFF, green & 0xFF, blue & 0xFF));
    }
}

void Image::SetColorKey(std::uint32_t colour) {
    if (m_surface) {
        m_surface->SetColorKey(ToRgb565(colour));
    }
}

// The old surface is freed first, so the one passed must not be one this image already owns. The
// active rectangle is left as it was.
void Image::Attach(Surface* surface, bool notOwned) {
    FreeSurface();
    m_surface = surface;
    m_surfaceNotOwned = notOwned;
}

void Image::Share(Image& other) {
    // Sharing with itself would free the surface first and then have nothing left to point at.
    if (&other == this) {
        return;
    }
    FreeSurface();
    m_surfaceNotOwned = true;
    // Just the pointer is taken, so the other image must keep its surface for as long as this one
    // uses it; a later load there is not followed here.
    m_surface = other.m_surface;
    ResetActiveRect();
}
