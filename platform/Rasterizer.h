// The drawing kit: every pixel the program puts on screen or into a surface is written here.
// State: a render target (a surface, or the back buffer), an opacity 0-255 and a clip rectangle
// that always lies inside the render target. Opacity 0 draws nothing; 255 writes source pixels
// unchanged; in between pixels blend in 32 steps per channel. Drawing never allocates and never
// reads or writes outside a surface: source rectangles are cut to their surfaces as well as to
// the clip, with the destination shifted so that visible pixels stay where they would be.
#pragma once

#include "platform/Rect.h"
#include "platform/Surface.h"

#include <cstdint>

class Rasterizer {
public:
    explicit Rasterizer(Surface& backBuffer);

    Surface& BackBuffer() { return m_backBuffer; }
    Surface& RenderTarget() { return *m_target; }
    // Null selects the back buffer. Either way the clip becomes the whole target.
    void SetRenderTarget(Surface* target);

    int Opacity() const { return m_opacity; }
    void SetOpacity(int opacity);

    const Rect& Clip() const { return m_clip; }
    // The clip becomes the given rectangle intersected with the render target.
    void SetClip(const Rect& clip);
    void ResetClip();

    // Copies sourceRect of source to (x, y); pixels of the source's colour key are skipped.
    void Blit(const Surface& source, const Rect& sourceRect, int x, int y);
    // As Blit without a key, but each source pixel of magenta 0xF81F shows the background pixel
    // at the same offset from (backgroundX, backgroundY) instead. The background rectangle of the
    // source's size is cut to the clip and to its surface too.
    void BlitThroughMagenta(const Surface& source, const Rect& sourceRect, int x, int y,
                            const Surface& background, int backgroundX, int backgroundY);
    // Every source pixel that is not the colour key is drawn white.
    void BlitSilhouette(const Surface& source, const Rect& sourceRect, int x, int y);
    // One-pixel soft border: every inner key pixel of sourceRect next to a non-key pixel (every
    // inner pixel when the source has no key) becomes the average of its four neighbours, a key
    // neighbour counting as the destination pixel itself. Run after a Blit of the same rectangle.
    void SoftEdge(const Surface& source, const Rect& sourceRect, int x, int y);
    // Coverage blit: the blue 5 bits of alpha (0 clear, 31 full) weigh colour over the target.
    void BlitAlpha(const Surface& colour, const Surface& alpha, const Rect& sourceRect, int x,
                   int y);
    // Nearest-pixel stretch of sourceRect onto destRect, honouring the colour key.
    void Stretch(const Surface& source, const Rect& sourceRect, const Rect& destRect);
    void StretchAlpha(const Surface& colour, const Surface& alpha, const Rect& sourceRect,
                      const Rect& destRect);
    // The whole source rotated by angle (radians, clockwise on screen) about (centreX, centreY),
    // keyed, into the square of half-side sqrt((w/2)^2 + (h/2)^2) + 1 about the centre.
    void BlitRotated(const Surface& source, int centreX, int centreY, float angle);

    // Both end points are drawn.
    void DrawLine(int x1, int y1, int x2, int y2, std::uint16_t colour);
    // Outline whose corners (left, top) and (right, bottom) are both drawn.
    void DrawRect(int left, int top, int right, int bottom, std::uint16_t colour);
    void FillRect(const Rect& rect, std::uint16_t colour);

    // Raw pixel access on the render target, ignoring clip and opacity; outside it reads 0 and
    // writes nothing.
    std::uint16_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint16_t value);

    // The blend weight 0-32 of an opacity 0-255, and the blend itself: (s * w + d * (32 - w)) / 32
    // per channel, rounding down. Public so that tests and callers share the one definition.
    static int WeightOf(int opacity) { return (opacity + 1) >> 3; }
    static std::uint16_t Blend(std::uint16_t source, std::uint16_t dest, int weight);

private:
    std::uint16_t* TargetRow(int y) { return m_target->UncountedRow(y); }
    void BlitWhite(const Surface& source, const Rect& sourceRect, int x, int y, bool white);
    void StretchImpl(const Surface& source, const Surface* alpha, const Rect& sourceRect,
                     const Rect& destRect);

    Surface& m_backBuffer;
    Surface* m_target;
    int m_opacity = 255;
    Rect m_clip;
};
