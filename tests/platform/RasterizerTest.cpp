// Each drawing operation of the rasterizer against a slow, obvious reference written here,
// compared pixel for pixel over tables of opacities, clips, colour keys and placements.
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// In the 5-6-5 layout that RefBlend unpacks this is red 31, green 0, blue 31. It serves both as
// the colour key set on sources and as the magenta that BlitThroughMagenta replaces.
constexpr std::uint16_t kKey = 0xF81F;

// Deterministic noise, with roughly every fifth pixel the key so keyed paths get exercised.
std::unique_ptr<Surface> Noise(int w, int h, std::uint32_t seed, bool withKeyPixels = true) {
    auto s = Surface::Create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same pixels on every
            // call. The self-blit test depends on this to get three identical surfaces from one
            // seed.
            seed = seed * 1664525u + 1013904223u;
            std::uint16_t v = static_cast<std::uint16_t>(seed >> 16);
            // The choice of key pixels uses other bits than the colour alone does, and overrides
            // it. With withKeyPixels false nothing is forced, though a random colour may still
            // happen to equal the key.
            if (withKeyPixels && (seed >> 8) % 5 == 0) {
                v = kKey;
            }
            s->SetPixel(x, y, v);
        }
    }
    return s;
}

// Flattens the surface row by row, so two surfaces of the same size can be compared whole with one
// EXPECT_EQ.
std::vector<std::uint16_t> Pixels(const Surface& s) {
    std::vector<std::uint16_t> out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            out.push_back(s.Pixel(x, y));
        }
    }
    return out;
}

// Walks the size of the source surface, so the receiving one must be at least as large. Only
// pixels are carried over, not a colour key.
void CopyInto(Surface& to, const Surface& from) {
    for (int y = 0; y < from.Height(); ++y) {
        for (int x = 0; x < from.Width(); ++x) {
            to.SetPixel(x, y, from.Pixel(x, y));
        }
    }
}

// Maps opacity 0..255 to a weight of 0..32, rounding down: 0 to 6 give 0 and leave the target as
// it is, 7 gives 1, 128 gives 16, 254 still gives 31, and only 255 reaches 32, which replaces the
// target.
int RefWeight(int opacity) {
    return (opacity + 1) / 8;
}

// Mixes each channel on its own in thirty-seconds and rounds down, so the rounding has to match
// exactly for the pixel comparison to hold. Weight 0 returns d and weight 32 returns s unchanged;
// white over black at weight 31 gives red 30, green 61, blue 30.
std::uint16_t RefBlend(std::uint16_t s, std::uint16_t d, int w) {
    const int r = ((s >> 11) * w + (d >> 11) * (32 - w)) / 32;
    const int g = (((s >> 5) & 63) * w + ((d >> 5) & 63) * (32 - w)) / 32;
    const int b = ((s & 31) * w + (d & 31) * (32 - w)) / 32;
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// The surface's own bounds, with right and bottom exclusive. The references use it to check a
// coordinate before they read a pixel there.
Rect Whole(const Surface& s) {
    return {0, 0, s.Width(), s.Height()};
}

// The reference's counterpart of a Rasterizer: it clips and blends one pixel at a time. It holds
// the target by reference, so the surface must outlive it.
struct Ref {
    Surface& target;
    Rect clip;
    int opacity;

    // The clip is cut to the target here because some table clips reach past it, and SetPixel must
    // not be called outside the surface.
    bool Visible(int x, int y) const { return clip.Intersect(Whole(target)).Contains(x, y); }
    // Blends with what the target holds at that moment, so putting the same pixel twice would
    // blend twice. A reference must therefore visit each destination pixel at most once.
    void Put(int x, int y, std::uint16_t p) {
        if (Visible(x, y)) {
            target.SetPixel(x, y, RefBlend(p, target.Pixel(x, y), RefWeight(opacity)));
        }
    }
    // Takes the weight as given and does not apply opacity; callers pass RefCoverage's result,
    // which already includes it.
    void PutWeighted(int x, int y, std::uint16_t p, int w) {
        if (Visible(x, y)) {
            target.SetPixel(x, y, RefBlend(p, target.Pixel(x, y), w));
        }
    }
};

// Runs one operation on a copy of the target through the rasterizer and through the reference,
// and says where the two first differ.
std::string Compare(const Surface& start, const Rect& clip, int opacity,
                    const std::function<void(Rasterizer&, Surface&)>& real,
                    const std::function<void(Ref&, Surface&)>& reference) {
    // Both sides work on copies, so they start from equal pixels and the shared start surface
    // stays untouched for the next case of the table.
    auto a = Surface::Create(start.Width(), start.Height());
    auto b = Surface::Create(start.Width(), start.Height());
    CopyInto(*a, start);
    CopyInto(*b, start);
    Rasterizer r(*a);
    r.SetOpacity(opacity);
    // The clip is passed uncut, as it is to Ref, so the rasterizer's own cutting to the target is
    // under test too.
    r.SetClip(clip);
    real(r, *a);
    Ref ref{*b, clip, opacity};
    reference(ref, *b);
    // The whole surface is compared, not just the clip, so a stray write outside the clip counts
    // as a difference.
    for (int y = 0; y < a->Height(); ++y) {
        for (int x = 0; x < a->Width(); ++x) {
            if (a->Pixel(x, y) != b->Pixel(x, y)) {
                return "first difference at (" + std::to_string(x) + "," + std::to_string(y) +
                       "): got " + std::to_string(a->Pixel(x, y)) + " want " +
                       std::to_string(b->Pixel(x, y));
            }
        }
    }
    // An empty string means no difference. The tests expect "" so that a failure prints the
    // coordinates and both pixel values.
    return "";
}

// Values on both sides of the weight steps: 6 and 7 part weight 0 from 1, 7 and 8 share weight 1,
// and 251, 252 and 254 all give 31 where 255 gives 32. A shortcut for full opacity taken too early
// would show up here.
const int kOpacities[] = {0, 1, 6, 7, 8, 100, 128, 200, 251, 252, 254, 255};

struct ClipCase {
    const char* name;
    Rect clip;
};
// Made for the 40 by 30 target. "beyond" passes all four of its edges and must act like the whole
// target, while "empty" and "off the target" must let nothing through.
const ClipCase kClips[] = {
    {"whole", {0, 0, 40, 30}},
    {"inner", {5, 4, 31, 22}},
    {"empty", {10, 10, 10, 20}},
    {"beyond", {-9, -9, 99, 99}},
    {"off the target", {50, 50, 60, 60}},
};

// A rectangle in source coordinates, and the target position where that rectangle's top left
// corner lands.
struct Placement {
    const char* name;
    Rect source;
    int x, y;
};
// The sources are 16 by 12. The position belongs to the corner of the rectangle as given, even
// where that corner lies off the source: for {-4, -2, 22, 15} at (8, 6), source pixel (0, 0) lands
// at (12, 8), not at (8, 6). Empty and inverted rectangles draw nothing.
const Placement kPlacements[] = {
    {"inside", {2, 3, 14, 11}, 6, 5},
    {"hanging off top left", {0, 0, 16, 12}, -5, -3},
    {"hanging off bottom right", {1, 1, 16, 12}, 30, 22},
    {"source rect beyond its surface", {-4, -2, 22, 15}, 8, 6},
    {"empty source rect", {5, 5, 5, 9}, 3, 3},
    {"inverted source rect", {9, 9, 4, 4}, 3, 3},
};

// Noise whose key pixels come in runs of nine, with rows wholly the key and rows without it, so
// that groups of pixels all of the key, none of it and some of it meet every alignment.
std::unique_ptr<Surface> KeyRuns(int w, int h) {
    auto s = Noise(w, h, 11, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The run's start moves three pixels a row and wraps at the width, which varies its
            // alignment. At width 16, row 2 has its run at 6..14, row 3 starts at 9 and is cut at
            // the right edge to 9..15, and row 6 runs from 2 to 10.
            const int start = (y * 3) % w;
            // Rows 0, 4, 8 are wholly the key; rows 1, 5, 9 get no key pixels at all; the
            // remaining rows get the run of nine.
            const bool key = y % 4 == 0 || (y % 4 != 1 && x >= start && x < start + 9);
            if (key) {
                s->SetPixel(x, y, kKey);
            }
        }
    }
    return s;
}

TEST(RasterizerTest, BlitMatchesReferenceOverOpacitiesClipsKeysAndPlacements) {
    const auto target = Noise(40, 30, 1, false);
    // Pattern 0 sets no colour key although its source contains key-coloured pixels, which must
    // then be drawn like any other colour. Pattern 1 gives the same pixels a key, and pattern 2
    // has the key in runs.
    for (int pattern = 0; pattern < 3; ++pattern) {
        const bool keyed = pattern > 0;
        auto source = pattern == 2 ? KeyRuns(16, 12) : Noise(16, 12, 7);
        if (keyed) {
            source->SetColorKey(kKey);
        }
        for (int opacity : kOpacities) {
            for (const ClipCase& c : kClips) {
                for (const Placement& p : kPlacements) {
                    SCOPED_TRACE(std::string("keyed=") + (keyed ? "yes" : "no") +
                                 (pattern == 2 ? " in runs" : "") + " opacity=" +
                                 std::to_string(opacity) + " clip=" + c.name + " at " + p.name);
                    EXPECT_EQ(
                        "",
                        Compare(
                            *target, c.clip, opacity,
                            [&](Rasterizer& r, Surface&) { r.Blit(*source, p.source, p.x, p.y); },
                            [&](Ref& ref, Surface&) {
                                for (int sy = p.source.top; sy < p.source.bottom; ++sy)
                                    for (int sx = p.source.left; sx < p.source.right; ++sx) {
                                        // Source positions off the surface are skipped, not
                                        // clamped to its edge, so the matching target pixels keep
                                        // their old value.
                                        if (!Whole(*source).Contains(sx, sy))
                                            continue;
                                        const std::uint16_t v = source->Pixel(sx, sy);
                                        // A key pixel is dropped before any blending, so it leaves
                                        // the target alone at every opacity.
                                        if (keyed && v == kKey)
                                            continue;
                                        ref.Put(p.x + sx - p.source.left, p.y + sy - p.source.top,
                                                v);
                                    }
                            }));
                }
            }
        }
    }
}

// Source and destination overlap on one surface, so a plain forward copy could read pixels it has
// already overwritten. The reference avoids the question by reading from a copy that is never
// written.
TEST(RasterizerTest, BlitOntoItsOwnSurfaceReadsEverySourcePixelBeforeOverwritingIt) {
    struct Case {
        const char* name;
        Rect source;
        int x, y;
    };
    // Each direction needs its own copying order. Moving (2, 2) to (6, 5) makes a top-down copy
    // overwrite pixel (6, 5) before it is read for (10, 8); moves within one row depend on the
    // order along the row instead. Drawing onto itself must change nothing even at opacity 128, as
    // blending equal colours gives the same colour back.
    const Case cases[] = {
        {"down and right", {2, 2, 20, 14}, 6, 5},  {"up and left", {6, 5, 24, 17}, 2, 2},
        {"same row, right", {2, 4, 20, 14}, 7, 4}, {"same row, left", {7, 4, 25, 14}, 2, 4},
        {"straight down", {3, 3, 20, 14}, 3, 9},   {"onto itself", {3, 3, 20, 14}, 3, 3},
    };
    for (bool keyed : {false, true}) {
        for (int opacity : {128, 255}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (keyed ? " keyed" : "") + " opacity " +
                             std::to_string(opacity));
                auto surface = Noise(32, 24, 3);
                if (keyed) {
                    surface->SetColorKey(kKey);
                }
                auto expected = Noise(32, 24, 3);
                // The same seed as surface and expected, so all three begin equal. The reference
                // reads here and writes only to expected.
                const auto snapshot = Noise(32, 24, 3);
                Ref ref{*expected, Whole(*expected), opacity};
                for (int sy = c.source.top; sy < c.source.bottom; ++sy)
                    for (int sx = c.source.left; sx < c.source.right; ++sx) {
                        const std::uint16_t v = snapshot->Pixel(sx, sy);
                        if (!(keyed && v == kKey))
                            ref.Put(c.x + sx - c.source.left, c.y + sy - c.source.top, v);
                    }
                Rasterizer r(*surface);
                r.SetOpacity(opacity);
                // The same surface is source and target, and no clip is set, which is why the
                // reference clips to the whole surface.
                r.Blit(*surface, c.source, c.x, c.y);
                EXPECT_EQ(Pixels(*expected), Pixels(*surface));
            }
        }
    }
}

// Only the shape of the source counts here, not its colours. Without a colour key every pixel
// belongs to the shape, so the rectangle becomes solid white, key-coloured pixels included.
TEST(RasterizerTest, SilhouetteDrawsEveryNonKeyPixelWhite) {
    const auto target = Noise(40, 30, 2, false);
    for (bool keyed : {false, true}) {
        auto source = Noise(16, 12, 9);
        if (keyed) {
            source->SetColorKey(kKey);
        }
        for (int opacity : {0, 100, 252, 255}) {
            for (const ClipCase& c : kClips) {
                for (const Placement& p : kPlacements) {
                    SCOPED_TRACE(std::string("keyed=") + (keyed ? "yes" : "no") + " opacity=" +
                                 std::to_string(opacity) + " clip=" + c.name + " at " + p.name);
                    EXPECT_EQ("", Compare(
                                      *target, c.clip, opacity,
                                      [&](Rasterizer& r, Surface&) {
                                          r.BlitSilhouette(*source, p.source, p.x, p.y);
                                      },
                                      [&](Ref& ref, Surface&) {
                                          for (int sy = p.source.top; sy < p.source.bottom; ++sy)
                                              for (int sx = p.source.left; sx < p.source.right;
                                                   ++sx) {
                                                  if (!Whole(*source).Contains(sx, sy) ||
                                                      (keyed && source->Pixel(sx, sy) == kKey))
                                                      continue;
                                                  // White still goes through opacity and clip: at
                                                  // opacity 100 the weight is 12, so the target keeps
                                                  // 20 parts of 32.
                                                  ref.Put(p.x + sx - p.source.left,
                                                          p.y + sy - p.source.top, 0xFFFF);
                                              }
                                      }));
                }
            }
        }
    }
}

TEST(RasterizerTest, MagentaShowsTheBackgroundAtTheSameOffset) {
    const auto target = Noise(40, 30, 4, false);
    // No colour key is set on this source; the magenta pixels alone decide where the background
    // shows.
    const auto source = Noise(16, 12, 5);
    const auto background = Noise(24, 20, 6, false);
    // The background position that matches the source rectangle's top left corner. Both then
    // advance by the same i and j.
    struct BgCase {
        const char* name;
        int bx, by;
    };
    // The background is 24 by 20, so from (15, 12) only nine columns and eight rows remain, and
    // from (-4, -3) the first four columns and three rows have no background.
    const BgCase bgs[] = {
        {"same place", 6, 5}, {"offset", 1, 2}, {"half outside", 15, 12}, {"negative", -4, -3}};
    for (int opacity : {0, 128, 255}) {
        for (const ClipCase& c : kClips) {
            for (const Placement& p : kPlacements) {
                for (const BgCase& bg : bgs) {
                    SCOPED_TRACE(std::string("opacity=") + std::to_string(opacity) +
                                 " clip=" + c.name + " at " + p.name + " background " + bg.name);
                    EXPECT_EQ(
                        "",
                        Compare(
                            *target, c.clip, opacity,
                            [&](Rasterizer& r, Surface&) {
                                r.BlitThroughMagenta(*source, p.source, p.x, p.y, *background,
                                                     bg.bx, bg.by);
                            },
                            [&](Ref& ref, Surface&) {
                                // The clip cut to the target, used below on background positions
                                // as well as, through Put, on destination positions.
                                const Rect cut = c.clip.Intersect(Whole(*target));
                                for (int j = 0; j < p.source.Height(); ++j)
                                    for (int i = 0; i < p.source.Width(); ++i) {
                                        const int sx = p.source.left + i, sy = p.source.top + j;
                                        // A pixel is dropped when its background position lies off
                                        // the background or outside the clip, even if the source
                                        // pixel is not magenta and needs no background. With the
                                        // inner clip starting at x = 5 and bx = 1, columns i =
                                        // 0..3 are left out although their destination at 6 + i is
                                        // inside the clip.
                                        if (!Whole(*source).Contains(sx, sy) ||
                                            !Whole(*background).Contains(bg.bx + i, bg.by + j) ||
                                            !cut.Contains(bg.bx + i, bg.by + j))
                                            continue;
                                        std::uint16_t v = source->Pixel(sx, sy);
                                        // Replaced before the blend, so a background pixel shown
                                        // through magenta gets the same opacity as a source pixel.
                                        if (v == kKey)
                                            v = background->Pixel(bg.bx + i, bg.by + j);
                                        ref.Put(p.x + i, p.y + j, v);
                                    }
                            }));
                }
            }
        }
    }
}

// Sums each channel apart and divides once, rounding down, so that no channel carries into its
// neighbour. Three reds of 31 and one of 0 give 93 / 4 = 23.
std::uint16_t RefAverage(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    auto ch = [&](int shift, int mask) {
        return (((a >> shift) & mask) + ((b >> shift) & mask) + ((c >> shift) & mask) +
                ((d >> shift) & mask)) /
               4;
    };
    return static_cast<std::uint16_t>(ch(11, 31) << 11 | ch(5, 63) << 5 | ch(0, 31));
}

// Two behaviours share one operation: without a key each inner pixel becomes the average of its
// four neighbours, and with a key only the key pixels that border the shape are drawn.
TEST(RasterizerTest, SoftEdgeAveragesAroundKeyedShapes) {
    const auto target = Noise(40, 30, 8, false);
    for (bool keyed : {false, true}) {
        auto source = Noise(16, 12, 10);
        if (keyed) {
            source->SetColorKey(kKey);
        }
        for (int opacity : {0, 128, 255}) {
            for (const ClipCase& c : kClips) {
                for (const Placement& p : kPlacements) {
                    SCOPED_TRACE(std::string("keyed=") + (keyed ? "yes" : "no") + " opacity=" +
                                 std::to_string(opacity) + " clip=" + c.name + " at " + p.name);
                    EXPECT_EQ("",
                              Compare(
                                  *target, c.clip, opacity,
                                  [&](Rasterizer& r, Surface&) {
                                      r.SoftEdge(*source, p.source, p.x, p.y);
                                  },
                                  [&](Ref& ref, Surface& t) {
                                      // The rectangle is first cut to the surface, then the loops
                                      // leave out a border one pixel wide, so all four neighbours
                                      // lie inside the cut rectangle. {2, 3, 14, 11} yields sx
                                      // 3..12 and sy 4..9. The destination is still measured from
                                      // the uncut corner.
                                      const Rect cut = p.source.Intersect(Whole(*source));
                                      for (int sy = cut.top + 1; sy < cut.bottom - 1; ++sy)
                                          for (int sx = cut.left + 1; sx < cut.right - 1; ++sx) {
                                              const int dx = p.x + sx - p.source.left,
                                                        dy = p.y + sy - p.source.top;
                                              if (!ref.Visible(dx, dy))
                                                  continue;
                                              std::uint16_t n[4] = {source->Pixel(sx - 1, sy),
                                                                    source->Pixel(sx + 1, sy),
                                                                    source->Pixel(sx, sy - 1),
                                                                    source->Pixel(sx, sy + 1)};
                                              // The shape's own pixels are left undrawn, and so
                                              // are key pixels with no neighbour of the shape;
                                              // what remains is the one-pixel rim just outside it.
                                              if (keyed) {
                                                  if (source->Pixel(sx, sy) != kKey)
                                                      continue;
                                                  bool any = false;
                                                  for (auto& v : n)
                                                      any |= v != kKey;
                                                  if (!any)
                                                      continue;
                                                  // Neighbours that are the key take the target's
                                                  // pixel at the destination, so the rim fades into
                                                  // what lies behind it instead of into the key
                                                  // colour. This must follow the test for a non-key
                                                  // neighbour, which needs the original values.
                                                  for (auto& v : n)
                                                      if (v == kKey)
                                                          v = t.Pixel(dx, dy);
                                              }
                                              ref.Put(dx, dy, RefAverage(n[0], n[1], n[2], n[3]));
                                          }
                                  }));
                }
            }
        }
    }
}

// Coverage is the low five bits, with 31 raised to 32 so that full coverage at opacity 255 gives
// weight 32 and replaces the target. Coverage 16 at opacity 128 gives 16 * 129 / 256 = 8, and at
// opacity 0 even full coverage rounds down to 0.
int RefCoverage(std::uint16_t a, int opacity) {
    const int c = (a & 31) == 31 ? 32 : (a & 31);
    return c * (opacity + 1) / 256;
}

TEST(RasterizerTest, AlphaBlitWeighsColourByTheBlueCoverage) {
    const auto target = Noise(40, 30, 11, false);
    const auto colour = Noise(16, 12, 12, false);
    // The same size as colour, so the single bounds check against colour below also covers the
    // reads of alpha.
    const auto alpha = Noise(16, 12, 13, false);
    for (int opacity : kOpacities) {
        for (const ClipCase& c : kClips) {
            for (const Placement& p : kPlacements) {
                SCOPED_TRACE(std::string("opacity=") + std::to_string(opacity) + " clip=" + c.name +
                             " at " + p.name);
                EXPECT_EQ("", Compare(
                                  *target, c.clip, opacity,
                                  [&](Rasterizer& r, Surface&) {
                                      r.BlitAlpha(*colour, *alpha, p.source, p.x, p.y);
                                  },
                                  [&](Ref& ref, Surface&) {
                                      for (int sy = p.source.top; sy < p.source.bottom; ++sy)
                                          for (int sx = p.source.left; sx < p.source.right; ++sx) {
                                              if (!Whole(*colour).Contains(sx, sy))
                                                  continue;
                                              // PutWeighted and not Put: RefCoverage has already
                                              // taken opacity into the weight, and Put would work
                                              // from opacity alone and lose the coverage.
                                              ref.PutWeighted(
                                                  p.x + sx - p.source.left, p.y + sy - p.source.top,
                                                  colour->Pixel(sx, sy),
                                                  RefCoverage(alpha->Pixel(sx, sy), opacity));
                                          }
                                  }));
            }
        }
    }
}

// Expected values are written out here instead of taken from RefCoverage, so a mistake shared by
// the reference and the rasterizer would still be noticed at the two ends of the range.
TEST(RasterizerTest, CoverageExtremesLeaveOrReplaceTheTarget) {
    struct Case {
        const char* name;
        std::uint16_t coverage;
        int opacity;
        std::uint16_t expected;
    };
    // The colour is 0xF800 and the target 0x1234, so each result is one or the other. 0x001F and
    // 0xFFE0 are complements: the first has all five blue bits and draws fully, the second has
    // none and draws nothing despite its full red and green.
    const Case cases[] = {
        {"black coverage leaves the target", 0x0000, 255, 0x1234},
        {"white coverage at full opacity shows the colour", 0xFFFF, 255, 0xF800},
        {"blue alone is full coverage", 0x001F, 255, 0xF800},
        {"red and green are ignored", 0xFFE0, 255, 0x1234},
        {"white coverage at opacity 0 draws nothing", 0xFFFF, 0, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Surface::Create(1, 1);
        auto colour = Surface::Create(1, 1);
        auto alpha = Surface::Create(1, 1);
        target->SetPixel(0, 0, 0x1234);
        colour->SetPixel(0, 0, 0xF800);
        alpha->SetPixel(0, 0, c.coverage);
        Rasterizer r(*target);
        r.SetOpacity(c.opacity);
        r.BlitAlpha(*colour, *alpha, {0, 0, 1, 1}, 0, 0);
        EXPECT_EQ(c.expected, target->Pixel(0, 0));
    }
}

// A source rectangle and the destination rectangle it is scaled to fill.
struct StretchCase {
    const char* name;
    Rect source, dest;
};
// The factors differ in kind: exactly two both ways, a reduction from 16 by 12 to 7 by 5, and one
// of 3 across but 26 / 9 down, beginning left of the target. Where the source rectangle passes its
// surface, the scale still comes from the full rectangle.
const StretchCase kStretches[] = {
    {"double", {0, 0, 8, 6}, {2, 2, 18, 14}},
    {"shrink", {0, 0, 16, 12}, {5, 5, 12, 10}},
    {"odd ratio", {3, 2, 14, 11}, {-3, 1, 30, 27}},
    {"source beyond its surface", {-3, -2, 20, 14}, {0, 0, 40, 30}},
    {"empty source", {4, 4, 4, 8}, {0, 0, 20, 20}},
    {"empty destination", {0, 0, 8, 8}, {5, 5, 5, 25}},
    {"inverted destination", {0, 0, 8, 8}, {20, 20, 5, 5}},
};

// Serves both stretching tests: with an alpha surface each sample is weighed by its coverage and
// keyed is ignored, without one the key and opacity apply. The alpha surface must cover the same
// coordinates as source, as only source is checked.
void RefStretch(Ref& ref, const Surface& source, const Surface* alpha, bool keyed,
                const StretchCase& s) {
    // An empty source needs this exit: with a width of 0 every column would map to source.left,
    // and {4, 4, 4, 8} would still draw column 4 across the destination.
    if (s.source.IsEmpty() || s.dest.IsEmpty()) {
        return;
    }
    for (int y = s.dest.top; y < s.dest.bottom; ++y)
        for (int x = s.dest.left; x < s.dest.right; ++x) {
            // The offset into the destination is scaled by integer division, which rounds down.
            // For 16 pixels shrunk to 7, the last column has offset 6 and takes 6 * 16 / 7 = 13.
            // Offsets count from the unclipped left edge, so clipping never shifts which pixel is
            // sampled.
            const int sx = s.source.left + (x - s.dest.left) * s.source.Width() / s.dest.Width();
            const int sy = s.source.top + (y - s.dest.top) * s.source.Height() / s.dest.Height();
            if (!Whole(source).Contains(sx, sy))
                continue;
            const std::uint16_t v = source.Pixel(sx, sy);
            if (alpha) {
                ref.PutWeighted(x, y, v, RefCoverage(alpha->Pixel(sx, sy), ref.opacity));
            } else if (!(keyed && v == kKey)) {
                ref.Put(x, y, v);
            }
        }
}

// The key is tested on the sampled pixel itself, so enlarging repeats holes along with colours and
// never mixes the key into a neighbour.
TEST(RasterizerTest, StretchSamplesTheNearestPixelAndHonoursTheKey) {
    const auto target = Noise(40, 30, 14, false);
    for (bool keyed : {false, true}) {
        auto source = Noise(16, 12, 15);
        if (keyed) {
            source->SetColorKey(kKey);
        }
        for (int opacity : {0, 128, 255}) {
            for (const ClipCase& c : kClips) {
                for (const StretchCase& s : kStretches) {
                    SCOPED_TRACE(std::string("keyed=") + (keyed ? "yes" : "no") + " opacity=" +
                                 std::to_string(opacity) + " clip=" + c.name + " " + s.name);
                    EXPECT_EQ("", Compare(
                                      *target, c.clip, opacity,
                                      [&](Rasterizer& r, Surface&) {
                                          r.Stretch(*source, s.source, s.dest);
                                      },
                                      [&](Ref& ref, Surface&) {
                                          // The null alpha selects the path with key and plain
                                          // opacity.
                                          RefStretch(ref, *source, nullptr, keyed, s);
                                      }));
                }
            }
        }
    }
}

// Colour and coverage are sampled at the same source position, so they stay in step at each scale.
TEST(RasterizerTest, StretchedAlphaBlitWeighsEachSampleByItsCoverage) {
    const auto target = Noise(40, 30, 16, false);
    const auto colour = Noise(16, 12, 17, false);
    const auto alpha = Noise(16, 12, 18, false);
    for (int opacity : {0, 128, 255}) {
        for (const ClipCase& c : kClips) {
            for (const StretchCase& s : kStretches) {
                SCOPED_TRACE(std::string("opacity=") + std::to_string(opacity) + " clip=" + c.name +
                             " " + s.name);
                EXPECT_EQ("", Compare(
                                  *target, c.clip, opacity,
                                  [&](Rasterizer& r, Surface&) {
                                      r.StretchAlpha(*colour, *alpha, s.source, s.dest);
                                  },
                                  [&](Ref& ref, Surface&) {
                                      RefStretch(ref, *colour, alpha.get(), false, s);
                                  }));
            }
        }
    }
}

// The reference goes from each target pixel back to a source pixel, not the other way round, so a
// turned image has no gaps and each target pixel is drawn at most once.
TEST(RasterizerTest, RotationSamplesTheInverselyTurnedSourceInsideItsSquare) {
    const auto target = Noise(40, 30, 19, false);
    auto source = Noise(12, 8, 20);
    source->SetColorKey(kKey);
    struct Case {
        const char* name;
        int cx, cy;
        float angle;
    };
    // The last centre, (2, 3), puts part of the square at negative target coordinates, which the
    // clip has to remove.
    const Case cases[] = {{"unturned", 20, 15, 0.0f},
                          {"quarter turn", 20, 15, 1.5707964f},
                          {"a little", 10, 12, 0.3f},
                          {"near the corner", 2, 3, -2.0f}};
    for (int opacity : {0, 128, 255}) {
        for (const ClipCase& c : kClips) {
            for (const Case& k : cases) {
                SCOPED_TRACE(std::string("opacity=") + std::to_string(opacity) + " clip=" + c.name +
                             " " + k.name);
                EXPECT_EQ("", Compare(
                                  *target, c.clip, opacity,
                                  [&](Rasterizer& r, Surface&) {
                                      r.BlitRotated(*source, k.cx, k.cy, k.angle);
                                  },
                                  [&](Ref& ref, Surface&) {
                                      // Half of the 12 by 8 source; these and the limits 12 and 8
                                      // below must change together with its size.
                                      const double hw = 6, hh = 4;
                                      // Half the diagonal is about 7.2, so reach is 8 and the 16
                                      // by 16 square around the centre holds the image at any
                                      // angle.
                                      const int reach =
                                          static_cast<int>(std::sqrt(hw * hw + hh * hh)) + 1;
                                      const double cs = std::cos(double(k.angle)),
                                                   sn = std::sin(double(k.angle));
                                      for (int y = k.cy - reach; y < k.cy + reach; ++y)
                                          for (int x = k.cx - reach; x < k.cx + reach; ++x) {
                                              // Measured from pixel centres, hence the half.
                                              // Unturned about x = 20, column 14 has dx = -5.5 and
                                              // samples floor(0.5) = 0, and column 25 samples 11,
                                              // so the 12 columns map one to one.
                                              const double dx = x + 0.5 - k.cx, dy = y + 0.5 - k.cy;
                                              // Turns the offset back by the angle, then adds half
                                              // the size to count from the source's top left.
                                              // floor sends small negative values to -1, where a
                                              // cast to int would make them 0 and smear the edge
                                              // row or column outwards.
                                              const double fx = std::floor(cs * dx + sn * dy + hw);
                                              const double fy = std::floor(-sn * dx + cs * dy + hh);
                                              if (fx < 0 || fy < 0 || fx >= 12 || fy >= 8)
                                                  continue;
                                              const std::uint16_t v =
                                                  source->Pixel(int(fx), int(fy));
                                              if (v != kKey)
                                                  ref.Put(x, y, v);
                                          }
                                  }));
            }
        }
    }
}

// Neither opacity nor clip is set, so an exact copy also shows that a new Rasterizer draws at full
// opacity over its whole target. The 6 by 4 image about (10, 10) starts at (10 - 3, 10 - 2), which
// is (7, 8).
TEST(RasterizerTest, UnturnedRotationCopiesTheImageAboutItsCentre) {
    auto target = Surface::Create(20, 20);
    auto source = Noise(6, 4, 21, false);
    Rasterizer r(*target);
    r.BlitRotated(*source, 10, 10, 0.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(source->Pixel(x, y), target->Pixel(7 + x, 8 + y)) << x << "," << y;
}

// Lists the pixels that are not 0, so it suits surfaces that start out black and are drawn on with
// another colour. The order is by row, then by column, whatever order they were drawn in.
std::vector<std::pair<int, int>> Drawn(const Surface& s) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != 0)
                out.emplace_back(x, y);
    return out;
}

TEST(RasterizerTest, LinesDrawBothEndPointsInsideTheClip) {
    using Points = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        Rect clip;
        Points expected;
    };
    // Expected points follow the order of Drawn, so the backwards vertical line is listed from the
    // top. Clips exclude their right edge: {2, 0, 5, 8} keeps x 2..4. On the shallow slope the
    // exact heights at x = 1 and x = 3 are 0.5 and 1.5, and both go to the larger y.
    const Case cases[] = {
        {"horizontal", 1, 2, 4, 2, {0, 0, 8, 8}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"backwards vertical", 3, 4, 3, 1, {0, 0, 8, 8}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"diagonal", 0, 0, 3, 3, {0, 0, 8, 8}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"one point", 5, 5, 5, 5, {0, 0, 8, 8}, {{5, 5}}},
        {"clipped", 0, 1, 7, 1, {2, 0, 5, 8}, {{2, 1}, {3, 1}, {4, 1}}},
        {"from far outside", -100, 3, 2, 3, {0, 0, 8, 8}, {{0, 3}, {1, 3}, {2, 3}}},
        {"shallow slope", 0, 0, 4, 2, {0, 0, 8, 8}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Surface::Create(8, 8);
        Rasterizer r(*s);
        r.SetClip(c.clip);
        r.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
        EXPECT_EQ(c.expected, Drawn(*s));
    }
}

// The two operations read the same four numbers differently: a fill stops before right and bottom,
// an outline includes them. So {10, 10, 11, 11} fills one pixel but outlines four, and {7, 7, 7,
// 12} fills nothing yet outlines a column of six.
TEST(RasterizerTest, RectangleOutlineAndFillAgainstReference) {
    const auto target = Noise(40, 30, 22, false);
    const Rect rects[] = {
        {3, 4, 20, 15}, {-5, -5, 50, 50}, {7, 7, 7, 12}, {9, 9, 3, 3}, {10, 10, 11, 11}};
    for (int opacity : kOpacities) {
        for (const ClipCase& c : kClips) {
            for (const Rect& rc : rects) {
                SCOPED_TRACE(std::string("opacity=") + std::to_string(opacity) + " clip=" + c.name +
                             " rect " + std::to_string(rc.left) + "," + std::to_string(rc.top) +
                             "," + std::to_string(rc.right) + "," + std::to_string(rc.bottom));
                EXPECT_EQ("", Compare(
                                  *target, c.clip, opacity,
                                  [&](Rasterizer& r, Surface&) { r.FillRect(rc, 0x7BEF); },
                                  [&](Ref& ref, Surface&) {
                                      for (int y = rc.top; y < rc.bottom; ++y)
                                          for (int x = rc.left; x < rc.right; ++x)
                                              ref.Put(x, y, 0x7BEF);
                                  }));
                EXPECT_EQ("", Compare(
                                  *target, c.clip, opacity,
                                  [&](Rasterizer& r, Surface&) {
                                      r.DrawRect(rc.left, rc.top, rc.right, rc.bottom, 0x07E0);
                                  },
                                  [&](Ref& ref, Surface&) {
                                      // One pass over the rectangle with a test for the border
                                      // puts each corner just once. Drawing four separate sides
                                      // would blend the corners twice, which shows at partial
                                      // opacity. An inverted rectangle runs no loop and draws
                                      // nothing.
                                      for (int y = rc.top; y <= rc.bottom; ++y)
                                          for (int x = rc.left; x <= rc.right; ++x)
                                              if (x == rc.left || x == rc.right || y == rc.top ||
                                                  y == rc.bottom)
                                                  ref.Put(x, y, 0x07E0);
                                  }));
            }
        }
    }
}

TEST(RasterizerTest, RenderTargetAndClipStayInsideTheTarget) {
    auto back = Surface::Create(10, 10);
    auto other = Surface::Create(4, 3);
    Rasterizer r(*back);
    // Clip() returns the clip already cut to the 10 by 10 target, not the rectangle that was
    // passed in.
    r.SetClip({-5, 2, 20, 8});
    EXPECT_EQ((Rect{0, 2, 10, 8}), r.Clip());
    // Changing the target also resets the clip to the whole of the new one, so a clip has to be
    // set after the target is chosen.
    r.SetRenderTarget(other.get());
    EXPECT_EQ(other.get(), &r.RenderTarget());
    EXPECT_EQ((Rect{0, 0, 4, 3}), r.Clip());
    r.SetClip({1, 1, 9, 9});
    EXPECT_EQ((Rect{1, 1, 4, 3}), r.Clip());
    // Null goes back to the surface given at construction. The clip set on it earlier, {0, 2, 10,
    // 8}, does not come back; the whole surface is open again.
    r.SetRenderTarget(nullptr);
    EXPECT_EQ(back.get(), &r.RenderTarget());
    EXPECT_EQ((Rect{0, 0, 10, 10}), r.Clip());
}

TEST(RasterizerTest, PixelAccessOutsideTheTargetReadsZeroAndWritesNothing) {
    auto s = Surface::Create(3, 3);
    Rasterizer r(*s);
    r.SetPixel(1, 1, 0xABCD);
    EXPECT_EQ(0xABCD, r.GetPixel(1, 1));
    // One position just past each side. In a buffer stored row by row, an unchecked write to (3,
    // 0) could land on (0, 1), which reading back the outside position alone would not reveal.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}}) {
        r.SetPixel(x, y, 0xFFFF);
        EXPECT_EQ(0, r.GetPixel(x, y));
    }
    // The inner pixel is still the only one drawn, so none of the four outside writes reached
    // another place on the surface.
    const std::vector<std::pair<int, int>> only{{1, 1}};
    EXPECT_EQ(only, Drawn(*s));
}

TEST(RasterizerTest, BlendAtTheWeightExtremes) {
    struct Case {
        int opacity;
        std::uint16_t expected;
    };
    // 0xF800 over 0x001F: red fades in as blue fades out.
    const Case cases[] = {{0, 0x001F}, {255, 0xF800}, {128, RefBlend(0xF800, 0x001F, 16)}};
    // Calls the rasterizer's own Blend and WeightOf directly, without a surface. Opacity 128 gives
    // weight 16, so red and blue each become 31 * 16 / 32 = 15, which packs to 0x780F.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Rasterizer::Blend(0xF800, 0x001F, Rasterizer::WeightOf(c.opacity)))
            << c.opacity;
    }
}

} // namespace
