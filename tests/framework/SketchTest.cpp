// The sketch layer in a running application on the headless backend: strokes made with the
// stylus land on its canvas and on the presented screen, the pen is three pixels wide with a
// solid centre, a tap is a dot, the eraser clears a nine-pixel band, and the drawing survives
// hiding and showing until it is cleared.
#include "framework/CVxApplication.h"
#include "framework/CVxFrameSketch.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Colours carry red in the low byte, while RGB565 has it in the top five bits, so 0x0000FF turns
// into 0xF800.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint16_t kRed565 = 0xF800;
// What a canvas pixel holds where nothing is drawn; clearing and erasing both bring it back.
constexpr uint16_t kKey565 = 0xF81F;
// The layer's place on the screen.
constexpr Rect kLayer{20, 30, 120, 130};

// Black under the layer at every paint, as the board is under it in the game.
class Backdrop : public CVxFrame {
public:
    using CVxFrame::CVxFrame;
    // The wash is blended, so it needs a known colour beneath it at each paint. Over black, a
    // pixel the layer leaves alone reads 0.
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x000000);
    }
};

class SketchApplication : public CVxApplication {
public:
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        CVxFrame* root = new Backdrop(params);
        CVxFrameSketchParams sketch;
        sketch.m_colour = kRed;
        sketch.m_fillOpacity = 100;
        // It starts hidden so that the set-up performs the first show, the moment the canvas is
        // made.
        sketch.m_visible = false;
        m_sketch = new CVxFrameSketch(sketch);
        root->AddChild(m_sketch);
        m_sketch->SetBounds(kLayer.left, kLayer.top, kLayer.right, kLayer.bottom);
        return root;
    }

    // A plain pointer into the frame tree, usable only while the application lives.
    CVxFrameSketch* m_sketch = nullptr;
};

class SketchTest : public ::testing::Test {
protected:
    // The order counts: the backend must be active before the display is detected and the
    // application started. The keyboard is a shared instance, so keys left from another test are
    // dropped.
    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
        app = std::make_unique<SketchApplication>();
        ASSERT_TRUE(app->Start());
        Layer().SetVisible(true);
        Settle();
    }
    // The application goes while its backend is still active. The stylus state is shared between
    // tests, so a stroke cut short by a failed check must not leave it down or captured. The
    // backend is deactivated before this fixture's member is destroyed.
    void TearDown() override {
        app.reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().ReleaseCapture();
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
    }

    CVxFrameSketch& Layer() { return *app->m_sketch; }
    // Handles every queued event, then runs both kinds of render step.
    void Settle() {
        while (backend.PendingEvents() > 0) {
            app->Step();
        }
        app->Step();
        app->Step();
    }
    // One straight segment in screen coordinates. The up is at the last move's point, so it adds
    // no length, and settling afterwards brings the result to the screen before a test reads it.
    void Stroke(int x1, int y1, int x2, int y2) {
        backend.StylusDown(x1, y1);
        backend.StylusMove(x2, y2);
        backend.StylusUp(x2, y2);
        Settle();
    }
    // Canvas pixels are in layer coordinates.
    uint16_t Canvas(int x, int y) {
        // Screen (50, 50) is canvas (30, 20) with the layer at (20, 30).
        return Layer().Canvas()->GetPixel(x - kLayer.left, y - kLayer.top);
    }
    uint16_t Screen(int x, int y) { return backend.FramePixel(x, y); }
    // What the wash alone shows.
    uint16_t Wash() { return Screen(kLayer.right - 2, kLayer.bottom - 2); }

    // Declared before the application, so it is destroyed after it.
    HeadlessBackend backend{240, 320};
    std::unique_ptr<SketchApplication> app;
};

TEST_F(SketchTest, FirstShowMakesAClearCanvasOfTheLayersSize) {
    ASSERT_NE(nullptr, Layer().Canvas());
    EXPECT_EQ(100, Layer().Canvas()->GetWidth());
    EXPECT_EQ(100, Layer().Canvas()->GetHeight());
    EXPECT_EQ(kKey565, Canvas(50, 50));
    EXPECT_NE(0, Wash()) << "the white wash lies over the black below";
    EXPECT_EQ(0, Screen(10, 10)) << "nothing outside the layer";
    // The corner diagonally opposite the one Wash() reads has the same colour, so the wash covers
    // the layer evenly.
    EXPECT_EQ(Wash(), Screen(kLayer.left, kLayer.top));
}

TEST_F(SketchTest, APenStrokeIsThreePixelsWideWithASolidCentre) {
    Stroke(40, 60, 90, 60);
    const struct {
        const char* name;
        int x, y;
        // Drawn means no longer the key colour, solid means exactly the pen's red. The pixels
        // around the centre are the first but not the second, so the edge is a blend. At either
        // end the pen reaches one pixel further, to 39 and 91.
        bool drawn;
        bool solid;
    } pixels[] = {
        {"start", 40, 60, true, true},
        {"middle", 65, 60, true, true},
        {"end", 90, 60, true, true},
        {"above", 65, 59, true, false},
        {"below", 65, 61, true, false},
        {"before the start", 39, 60, true, false},
        {"after the end", 91, 60, true, false},
        {"two above", 65, 58, false, false},
        {"two below", 65, 62, false, false},
        {"two after the end", 92, 60, false, false},
    };
    for (const auto& p : pixels) {
        const uint16_t canvas = Canvas(p.x, p.y);
        EXPECT_EQ(p.drawn, canvas != kKey565) << p.name;
        EXPECT_EQ(p.solid, canvas == kRed565) << p.name;
        EXPECT_EQ(p.drawn, Screen(p.x, p.y) != Wash()) << p.name << " on the screen";
    }
    EXPECT_NE(Screen(65, 60), Screen(65, 59)) << "the centre differs from its edge";
    // The shift takes the five red bits and the mask the five blue ones, so the two compare
    // directly. In plain grey they would be equal.
    EXPECT_GT(Screen(65, 60) >> 11, Screen(65, 60) & 0x1F) << "the centre shows red";
}

TEST_F(SketchTest, ATapWithoutAMoveDrawsADotOfThePensSize) {
    backend.StylusDown(70, 90);
    backend.StylusUp(70, 90);
    Settle();
    // The loops cover 5 by 5 pixels, so the ring around the 3 by 3 dot is checked to be empty too.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const bool inside = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
            EXPECT_EQ(inside, Canvas(70 + dx, 90 + dy) != kKey565) << dx << "," << dy;
        }
    }
    EXPECT_EQ(kRed565, Canvas(70, 90));
}

TEST_F(SketchTest, TheEraserClearsANinePixelBandAndTheBoardShowsThroughIt) {
    // Read before the canvas is filled: Wash() samples the screen near the layer's lower right
    // corner, which the red is about to cover.
    const uint16_t wash = Wash();
    PlainImage* canvas = Layer().Canvas();
    // Filled directly with solid red, so each erased pixel stands out from those the eraser never
    // reached.
    canvas->FillRect({0, 0, 100, 100}, 255, 0, 0, 100, 100, kRed);
    Layer().SetPenColour(CVxFrameSketch::kEraserColour);
    Stroke(50, 80, 70, 80);
    EXPECT_EQ(CVxFrameSketch::kEraserColour, Layer().GetPenColour());
    // Rows 75 to 85 are checked and 76 to 84 must be clear, which is nine, with two red rows as
    // the limits.
    for (int dy = -5; dy <= 5; ++dy) {
        const bool erased = dy >= -4 && dy <= 4;
        EXPECT_EQ(erased, Canvas(60, 80 + dy) == kKey565) << "row " << dy;
        EXPECT_EQ(erased, Screen(60, 80 + dy) == wash) << "screen row " << dy;
    }
    EXPECT_EQ(kKey565, Canvas(46, 80)) << "the band reaches 4 past the start";
    EXPECT_EQ(kRed565, Canvas(45, 80));
    // (74, 84) is the band's outermost corner, 4 past the end and 4 below the centre, so the ends
    // are square.
    EXPECT_EQ(kKey565, Canvas(74, 84));
    EXPECT_EQ(kRed565, Canvas(75, 80));
}

TEST_F(SketchTest, StrokesAreClippedToTheCanvas) {
    // The stroke runs along the layer's first row, so the upper third of the pen, at y = 29, and
    // its left side, at x = 19, fall outside the canvas.
    Stroke(kLayer.left, kLayer.top, kLayer.left + 10, kLayer.top);
    EXPECT_EQ(kRed565, Canvas(kLayer.left, kLayer.top));
    EXPECT_EQ(0, Screen(kLayer.left + 5, kLayer.top - 1)) << "nothing drawn above the layer";
}

TEST_F(SketchTest, HidingAndShowingKeepsTheDrawingUntilItIsCleared) {
    Stroke(40, 100, 80, 100);
    const uint16_t drawn = Screen(60, 100);
    ASSERT_NE(Wash(), drawn);
    // Kept to show that a second show reuses the canvas and doesn't allocate a blank one.
    PlainImage* canvas = Layer().Canvas();
    Layer().SetVisible(false);
    Settle();
    // Only the black backdrop is left to see.
    EXPECT_EQ(0, Screen(60, 100)) << "hidden, the layer shows nothing";
    Layer().SetVisible(true);
    Settle();
    EXPECT_EQ(canvas, Layer().Canvas()) << "the same canvas";
    EXPECT_EQ(drawn, Screen(60, 100));

    Layer().ClearCanvas();
    // The canvas changes at once, but the screen follows only after the next render steps.
    Settle();
    EXPECT_EQ(kKey565, Canvas(60, 100));
    EXPECT_EQ(Wash(), Screen(60, 100));
}

TEST_F(SketchTest, TheWashFollowsItsOpacity) {
    const uint16_t light = Wash();
    Layer().SetFillOpacity(200);
    Settle();
    // Both values are greys, so the whiter one is also the larger number in RGB565.
    EXPECT_GT(Wash(), light) << "a stronger wash is whiter over black";
    Layer().SetFillOpacity(0);
    Settle();
    EXPECT_EQ(0, Wash());
}

} // namespace
