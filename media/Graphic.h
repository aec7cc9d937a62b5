// The drawing interface every image implements. Every operation has a default that does
// nothing and answers 0, null, false or an empty rectangle (the line height answers 14), so a
// class overrides only what it supports.
//
// Colours are 0x00BBGGRR (red in the low byte); RGB565 values are passed as such only where the
// name says 565. Every drawing operation takes its clip rectangle and opacity (0-255) first,
// except BlitScaledCentred, which takes its result rectangle before them. Targets are images;
// the screen image stands for the back buffer.
#pragma once

#include "foundation/PlainPtrArray.h"
#include "media/ScaledPlacement.h"
#include "platform/Rect.h"

#include <cstdint>
#include <span>
#include <string>

class Image;
class String;
class Vfs;

class Graphic {
public:
    virtual ~Graphic();

    virtual void Blit(const Rect& clip, int opacity, int sourceLeft, int sourceTop, int sourceRight,
                      int sourceBottom, int x, int y, Image* target);
    // The opacity is read through the pointer.
    virtual void BlitMasked(const Rect& clip, const int* opacity, int sourceLeft, int sourceTop,
                            int sourceRight, int sourceBottom, int x, int y, int backgroundX,
                            int backgroundY, Image* background, Image* target);
    virtual void BlitClipped(const Rect& clip, int opacity, const Rect& source, int x, int y,
                             Image* target);
    virtual void BlitEffect(const Rect& clip, int opacity, const Rect& source, int x, int y,
                            Image* target);
    virtual void TileSubRect(const Rect& clip, int opacity, Image* target, int areaLeft,
                             int areaTop, int areaRight, int areaBottom, int sourceLeft,
                             int sourceTop, int sourceRight, int sourceBottom);
    virtual void TileFill(const Rect& clip, int opacity, Image* target, int areaLeft, int areaTop,
                          int areaRight, int areaBottom);
    // The angle is in radians; the clip is not used.
    virtual void BlitRotated(const Rect& clip, int opacity, int centreX, int centreY, Image* target,
                             float angle);
    virtual void BlitScaledCentred(Rect* result, const Rect& clip, int opacity,
                                   const ScaledPlacement& placement);
    virtual void StretchBlit(const Rect& clip, int opacity, int sourceLeft, int sourceTop,
                             int sourceRight, int sourceBottom, int destLeft, int destTop,
                             int destRight, int destBottom, Image* target);
    // A laid-out text with this image as its font.
    virtual void DrawText(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                          int dx, int dy, Image* scratch, Image* target, bool centreVertically,
                          bool centreHorizontally, int textWidth, int textHeight,
                          const PlainPtrArray<Rect>& glyphs);
    // The same cut to textClip as well; no image of the program draws it.
    virtual void DrawTextClipped(const Rect& clip, int opacity, int left, int top, int right,
                                 int bottom, int dx, int dy, Image* scratch, Image* target,
                                 bool centreVertically, bool centreHorizontally, int textWidth,
                                 int textHeight, const PlainPtrArray<Rect>& glyphs,
                                 const Rect& textClip);
    virtual void DrawLine(const Rect& clip, int opacity, int x1, int y1, int x2, int y2,
                          std::uint32_t colour);
    virtual void DrawRect(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                          std::uint32_t colour);
    virtual void FillRect(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                          std::uint32_t colour);
    virtual void FillRect565(const Rect& clip, int opacity, int left, int top, int right,
                             int bottom, std::uint16_t colour);
    virtual void SetFont(const String& face, int size);
    virtual void SetCharset(const String& characters);
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int LayoutText(const String& text, PlainPtrArray<Rect>& glyphs);
    virtual int LineHeight() const;
    virtual std::uint16_t GetPixel(int x, int y) const;
    virtual void SetPixel(int x, int y, std::uint16_t value);
    virtual void FreeGlyphs();
    virtual void FreeSurface();
    virtual void FreeAndOwn();
    virtual const String* GetCharset() const;
    virtual const Rect* GetGlyphs() const;
    virtual void SetText(const String* text);
    // Loaders replace the surface; none reports success: bytes that do not decode leave an
    // image without a surface, which draws nothing.
    virtual void LoadFromFile(const std::string& path);
    virtual void LoadFromResource(const void* module, int resourceId, int resourceType);
    virtual void LoadFromOwnResource(int resourceId, int resourceType);
    virtual void LoadFromMemory(std::span<const std::uint8_t> bytes);
    // A colour picture and its coverage picture (alpha images only).
    virtual void LoadPairFromMemory(std::span<const std::uint8_t> colour,
                                    std::span<const std::uint8_t> alpha);
    // The entry expanded and decoded; a missing or damaged entry leaves no surface.
    virtual void LoadFromVfs(Vfs& archive, const String& name);
    // A colour entry and its coverage entry (alpha images only).
    virtual void LoadPairFromVfs(Vfs& archive, const String& colourName, const String& alphaName);
    virtual void Create(int width, int height);
    virtual void ResetActiveRect();
    virtual bool SetActiveRect(const Rect& rect);
    virtual void SetColorKey(int red, int green, int blue);
    virtual void SetColorKey(std::uint32_t colour);
    virtual void Tint(std::uint32_t colour);
    virtual void PackGlyphStrip(bool oneSeparator);
};
