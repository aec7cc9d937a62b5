// A full-screen repaint at 480x640 as the game draws one: a fill, a tiled background, the 81
// keyed board cells and a few alpha-blended skins, all through the image layer onto the screen
// image; and a caption drawn in a tinted alpha font. Presenting through SDL (the comparison with
// the picture shown, the upload of what changed and the render, under whatever video driver the
// environment selects; dummy when none) is measured on its own.
#include "media/AlphaImage.h"
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "platform/Display.h"
#include "platform/ImageCodec.h"
#include "platform/Rasterizer.h"
#include "platform/SdlBackend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 480, kHeight = 640;
const Rect kScreen{0, 0, kWidth, kHeight};

std::unique_ptr<PlainImage> Picture(int w, int h, std::uint32_t seed, bool keyed) {
    auto image = std::make_unique<PlainImage>();
    image->Create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            image->SetPixel(x, y,
                            keyed && border ? 0xF81F : static_cast<std::uint16_t>(seed >> 16));
        }
    }
    if (keyed) {
        image->SetColorKey(0xFF00FF);
    }
    return image;
}

struct Scene {
    std::unique_ptr<Surface> back = Surface::Create(kWidth, kHeight);
    Rasterizer kit{*back};
    std::unique_ptr<PlainImage> tile = Picture(64, 64, 1, false);
    std::unique_ptr<PlainImage> cell = Picture(48, 48, 2, true);
    std::unique_ptr<Surface> skin = Surface::Create(200, 60);
    std::unique_ptr<Surface> coverage = Surface::Create(200, 60);

    Scene() {
        Graphics::Instance().SetRasterizer(&kit);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                skin->SetPixel(x, y, static_cast<std::uint16_t>(x * 331 + y * 17));
                coverage->SetPixel(x, y, static_cast<std::uint16_t>((x + y) % 32));
            }
        }
    }
    ~Scene() { Graphics::Instance().SetRasterizer(nullptr); }

    void Paint() {
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        screen->FillRect(kScreen, 255, 0, 0, kWidth, kHeight, 0x202020);
        tile->TileFill(kScreen, 255, screen, 0, 0, kWidth, kHeight);
        for (int i = 0; i < 81; ++i) {
            const int x = 24 + (i % 9) * 48, y = 24 + (i / 9) * 48;
            cell->Blit(kScreen, 255, 0, 0, 48, 48, x, y, screen);
        }
        // The alpha skins go straight to the kit: the alpha image class sits on top of it.
        for (int i = 0; i < 4; ++i) {
            kit.SetOpacity(255);
            kit.BlitAlpha(*skin, *coverage, {0, 0, 200, 60}, 20 + i * 60, 470 + i * 30);
        }
    }
};

void BM_FullScreenRepaint(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Paint();
        benchmark::DoNotOptimize(scene.back->Row(0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullScreenRepaint)->Unit(benchmark::kMicrosecond);

void BM_KeyedCellBlits(benchmark::State& state) {
    Scene scene;
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    for (auto _ : state) {
        for (int i = 0; i < 81; ++i) {
            scene.cell->Blit(kScreen, 255, 0, 0, 48, 48, 24 + (i % 9) * 48, 24 + (i / 9) * 48,
                             screen);
        }
        benchmark::DoNotOptimize(scene.back->Row(0));
    }
}
BENCHMARK(BM_KeyedCellBlits)->Unit(benchmark::kMicrosecond);

void BM_HalfOpacityFill(benchmark::State& state) {
    Scene scene;
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    for (auto _ : state) {
        screen->FillRect(kScreen, 128, 0, 0, kWidth, kHeight, 0x64FFFF);
        benchmark::DoNotOptimize(scene.back->Row(0));
    }
}
BENCHMARK(BM_HalfOpacityFill)->Unit(benchmark::kMicrosecond);

// A caption in an alpha font as a button draws one: the font tinted, then four glyphs drawn from
// its strip, as wide as the game's (3501 x 36). Argument: 1 where every other caption asks for
// another colour, as captions in black and in white alternate on a screen.
void BM_TintedCaption(benchmark::State& state) {
    Scene scene;
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    auto strip = Surface::Create(3501, 36);
    for (int x = 0; x < 3501; x += 2) {
        for (int y = 4; y < 30; ++y) {
            strip->SetPixel(x, y, 0xFFFF);
        }
    }
    AlphaImage font;
    font.LoadFromMemory(ImageCodec::EncodeBmp565(*strip, {0, 0, 3501, 36}));
    const bool alternate = state.range(0) != 0;
    std::uint32_t colour = 0;
    for (auto _ : state) {
        if (alternate) {
            colour ^= 0xFFFFFF;
        }
        font.Tint(colour);
        for (int i = 0; i < 4; ++i) {
            font.Blit(kScreen, 255, i * 20, 0, i * 20 + 20, 36, 100 + i * 20, 300, screen);
        }
        benchmark::DoNotOptimize(scene.back->Row(0));
    }
}
BENCHMARK(BM_TintedCaption)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Each presentation finds a changed area of the given size at the top left (the whole screen:
// every pixel new, as on a change of screen; none: the same picture again, as while the game
// idles), which alone is uploaded.
void BM_PresentThroughSdl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlBackend backend;
    WindowSettings settings;
    settings.title = "bench";
    settings.width = kWidth;
    settings.height = kHeight;
    if (!backend.OpenWindow(settings)) {
        state.SkipWithError("no window");
        return;
    }
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto back = Surface::Create(kWidth, kHeight);
    std::uint16_t colour = 0;
    for (auto _ : state) {
        ++colour;
        for (int y = 0; y < h; ++y) {
            std::fill_n(back->Row(y), w, colour);
        }
        backend.Present(*back);
    }
    backend.CloseWindow();
}
BENCHMARK(BM_PresentThroughSdl)
    ->ArgNames({"w", "h"})
    ->Args({kWidth, kHeight})
    ->Args({100, 30})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
