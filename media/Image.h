// An image over one RGB565 surface of the kit, drawn through the graphics object's rasterizer.
//
// Every blit and shape combines the caller's opacity with the image's own alpha; a combined 0
// draws nothing. Drawing onto an image needs a surface, except for the screen image, which has
// none and draws onto the back buffer; any other image without a surface takes no drawing, and
// one without a surface draws nothing from itself. Rectangles are (left, top, right, bottom)
// with right and bottom exclusive.
#pragma once

#include "media/Graphic.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

class Rasterizer;

class Image : public Graphic {
public:
    Image();
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // ((a + 1) * (b + 1) >> 8) - 1, and 0 when the product is below 256.
    static int CombineOpacity(int opacity, int alpha);
    // 0x00BBGGRR to RGB565 by truncation, and back (the low bits come back as 0).
    static std::uint16_t ToRgb565(std::uint32_t colour);
    static std::uint32_t FromRgb565(std::uint16_t value);

    int Alpha() const { return m_alpha; }
    void SetAlpha(int alpha) { m_alpha = alpha; }
    // Text drawn with this image as its font gets the soft edge.
    bool HasEffect() const { return m_effect; }
    void SetEffect(bool effect) { m_effect = effect; }
    const Rect& ActiveRect() const { return m_activeRect; }
    Surface* GetSurface() const { return m_surface; }
    bool IsSurfaceNotOwned() const { return m_surfaceNotOwned; }
    virtual bool IsScreen() const { return false; }

    virtual void Attach(Surface* surface, bool notOwned);
    virtual void Share(Image& other);

    void Blit(const Rect& clip, int opacity, int sourceLeft, int sourceTop, int sourceRight,
              int sourceBottom, int x, int y, Image* target) override;
    void BlitMasked(const Rect& clip, const int* opacity, int sourceLeft, int sourceTop,
                    int sourceRight, int sourceBottom, int x, int y, int backgroundX,
                    int backgroundY, Image* background, Image* target) override;
    void BlitClipped(const Rect& clip, int opacity, const Rect& source, int x, int y,
                     Image* target) override;
    void BlitEffect(const Rect& clip, int opacity, const Rect& source, int x, int y,
                    Image* target) override;
    void TileFill(const Rect& clip, int opacity, Image* target, int areaLeft, int areaTop,
                  int areaRight, int areaBottom) override;
    void BlitRotated(const Rect& clip, int opacity, int centreX, int centreY, Image* target,
                     float angle) override;
    void BlitScaledCentred(Rect* result, const Rect& clip, int opacity,
                           const ScaledPlacement& placement) override;
    void StretchBlit(const Rect& clip, int opacity, int sourceLeft, int sourceTop, int sourceRight,
                     int sourceBottom, int destLeft, int destTop, int destRight, int destBottom,
                     Image* target) override;
    void DrawLine(const Rect& clip, int opacity, int x1, int y1, int x2, int y2,
                  std::uint32_t colour) override;
    void DrawRect(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                  std::uint32_t colour) override;
    void FillRect(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                  std::uint32_t colour) override;
    void FillRect565(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                     std::uint16_t colour) override;
    int GetWidth() const override;
    int GetHeight() const override;
    // Outside the image reads 0 and writes nothing.
    std::uint16_t GetPixel(int x, int y) const override;
    void SetPixel(int x, int y, std::uint16_t value) override;
    void FreeSurface() override;
    void FreeAndOwn() override;
    void LoadFromFile(const std::string& path) override;
    void LoadFromResource(const void* module, int resourceId, int resourceType) override;
    void LoadFromOwnResource(int resourceId, int resourceType) override;
    void LoadFromMemory(std::span<const std::uint8_t> bytes) override;
    void LoadFromVfs(Vfs& archive, const String& name) override;
    void Create(int width, int height) override;
    void ResetActiveRect() override;
    bool SetActiveRect(const Rect& rect) override;
    void SetColorKey(int red, int green, int blue) override;
    void SetColorKey(std::uint32_t colour) override;

protected:
    static Rasterizer* Kit();
    // The surface that drawing onto the image lands on: null for the back buffer. False when
    // nothing may be drawn onto the image.
    static bool RenderTargetOf(const Image* image, Surface*& surface);
    // The surface that reading the image's pixels reads; null when there is none.
    virtual Surface* PixelSource() const { return m_surface; }
    // Frees the old surface, takes the new one (owned) and resets the active rectangle.
    void StoreSurface(std::unique_ptr<Surface> surface);
    void ForgetSurface() { m_surface = nullptr; }
    void DrawTiles(Rasterizer& kit, const Rect& tile, int left, int top, int right, int bottom);

    // Sets the rasterizer up for drawing this image onto target at the combined opacity, with
    // the clip cut to the target's active rectangle (or to its whole surface); null when
    // nothing is to be drawn. The caller hands the rasterizer back with EndDrawing.
    Rasterizer* BeginDrawing(Image* target, const Rect& clip, int opacity, bool toActiveRect) const;
    // The same for shapes drawn onto this image itself.
    Rasterizer* BeginShape(const Rect& clip, int opacity);
    static void EndDrawing(Rasterizer& kit);
    // The entry's original bytes; none when it is missing or damaged.
    static std::vector<std::uint8_t> ExtractEntry(Vfs& archive, const String& name);
    // The stretch of BlitScaledCentred at a scale other than 1.
    virtual void StretchOnto(Rasterizer& kit, const Rect& source, const Rect& dest);
    // One tile of TileFill and of the sub-rectangle tiling.
    virtual void DrawTile(Rasterizer& kit, const Rect& source, int x, int y);
    // The tiling of TileSubRect for the classes that support it: the source rectangle repeated
    // over the area, cut at the area's right and bottom edges and by the clip. An empty source
    // rectangle or an image without a surface draws nothing.
    void DrawSubRectTiles(const Rect& clip, int opacity, Image* target, const Rect& area,
                          const Rect& source);

    bool m_surfaceNotOwned = false;
    int m_alpha = 255;
    Rect m_activeRect;
    bool m_effect = false;
    Surface* m_surface = nullptr;
};
