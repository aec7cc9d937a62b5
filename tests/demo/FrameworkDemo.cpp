// A small program that runs the framework's frame step in a real window: a root frame painted
// from the theme (panel, title bar, dialog box, button colours, the fonts and the colour
// picker) with three focusable boxes. The arrow keys move the focus, Enter or a tap presses a
// box, Escape quits.
//
//   framework_demo [--screen 240x320] [--scale N] [--frames N]
//
// With --frames it takes the framework's own screenshot ("\sre.bmp" in the user's data folder)
// on that frame and quits on the next.
#include "foundation/String.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameMainWindow.h"
#include "framework/CVxFrameRoot.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"
#include "platform/HardwareKeys.h"
#include "platform/ScreenVariant.h"
#include "tests/support/DemoApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Needs a theme to exist already; main creates it before the application.
CVxTheme& Theme() {
    return *CVxTheme::Instance();
}

// Wraps the painter's long argument list for the root's texts: the literal becomes a String, the
// two offsets are 0, and the theme's scratch image serves as working space.
void Write(CVxTextPainter& painter, const char16_t* text, Image* image, const Rect& clip, int alpha,
           Rect box, bool centred) {
    painter.DrawText(String(text), clip, alpha, box.left, box.top, box.right, box.bottom, 0, 0,
                     Theme().ScratchTextImage(), image, centred, true);
}

// A box that takes the focus and shows the button colours: pressed while the stylus is on it.
class DemoBox : public CVxFrame {
public:
    // Copies the button style out of the theme, so the theme must be loaded before a box is made
    // and a later change to it would not reach the box.
    DemoBox(const CVxFrameParams& params, const char16_t* caption)
        : CVxFrame(params), m_style(Theme().Button()), m_caption(caption) {}

    // The pressed look follows the stylus state on each event, so it clears when the stylus is no
    // longer down. Taps are counted on the release, not on the touch, and the box is repainted
    // either way.
    void OnStylus() override {
        const StylusState& stylus = StylusState::Instance();
        m_pressed = stylus.IsDown();
        if (stylus.IsUp()) {
            ++m_taps;
        }
        Invalidate();
    }
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        const uint32_t fill = m_pressed ? m_style.m_pressedColour : m_style.m_normalColour;
        const int opacity = m_pressed ? m_style.m_pressedOpacity : m_style.m_normalOpacity;
        // The fill blends the frame's alpha with the style's opacity for the current state,
        // whereas the border below uses the alpha alone.
        image->FillRect(clip, Image::CombineOpacity(alpha, opacity), r.left, r.top, r.right,
                        r.bottom, fill);
        image->DrawRect(clip, alpha, r.left, r.top, r.right, r.bottom, m_style.m_borderColour);
        String text(m_caption);
        // The count appears only after the first tap: the box reads "One" at first and "One 3"
        // after three taps.
        if (m_taps > 0) {
            String count;
            count.SetNumber(m_taps, 0);
            text.Append(u" ");
            text.Append(count);
        }
        m_style.m_font.DrawText(text, clip, alpha, r.left, r.top, r.right, r.bottom, 0, 0,
                                Theme().ScratchTextImage(), image, true, true);
    }

private:
    CVxButtonStyle m_style;
    // Only the pointer is kept, so the caption must outlive the box; the string literals passed by
    // CreateContent do.
    const char16_t* m_caption;
    bool m_pressed = false;
    int m_taps = 0;
};

// Paints the theme's samples itself and leaves only the three boxes to child frames, which lie
// along the bottom, clear of the painted part.
class DemoRoot : public CVxFrameRoot {
public:
    // Styles and fonts are taken from the theme once, here, so the theme has to be loaded before
    // the root is constructed.
    explicit DemoRoot(const CVxFrameParams& params)
        : CVxFrameRoot(params), m_panel(Theme().Panel()), m_dialog(Theme().Dialog()) {
        m_white.SetFont(Theme().WhiteFont());
        m_bold.SetFont(Theme().BoldFont());
        m_black.SetFont(Theme().LargeBlackFont());
        m_small.SetFont(Theme().SmallBlackFont());
    }

    // Meant to run once: m_count moves on with each box and m_boxes has room for exactly the three
    // captions. The boxes are made focusable so that the arrow keys can reach them.
    void CreateContent(int) override {
        CVxFrameParams params;
        params.m_focusable = true;
        const char16_t* captions[] = {u"One", u"Two", u"Three"};
        for (const char16_t* caption : captions) {
            m_boxes[m_count++] = new DemoBox(params, caption);
            AddChild(m_boxes[m_count - 1]);
        }
    }
    // Uses the first box, so CreateContent must have run.
    void FocusFirst() { m_boxes[0]->SetFocus(); }

    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrameRoot::LayoutChildren(left, top, right, bottom);
        const int unit = (right - left) / 24;
        // Three boxes and four gaps share the width: 240 gives a unit of 10 and boxes 66 wide,
        // starting at 10, 86 and 162. They are four units high and end two units above the bottom.
        const int width = (right - left - 4 * unit) / 3;
        const int boxTop = bottom - 6 * unit;
        for (int i = 0; i < m_count; ++i) {
            const int x = left + unit + i * (width + unit);
            m_boxes[i]->SetBounds(x, boxTop, x + width, boxTop + 4 * unit);
        }
    }

    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        const int unit = r.Width() / 24;
        const int title = Theme().Panel().m_titleHeight;
        // Painted from back to front: background, title strip, then the border, which would be
        // covered if it were drawn before the fills.
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, m_panel.m_backgroundColour);
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.top + title, m_panel.m_titleColour);
        image->DrawRect(clip, alpha, r.left, r.top, r.right, r.bottom, m_panel.m_borderColour);
        Write(m_white, u"Orvilane framework", image, clip, alpha,
              {r.left, r.top, r.right, r.top + title}, true);

        const Rect box{r.left + unit, r.top + title + unit, r.right - unit, r.top + r.Height() / 2};
        image->FillRect(clip, m_dialog.m_backgroundOpacity, box.left, box.top, box.right,
                        box.bottom, Theme().TextFrame().m_backgroundColour);
        image->DrawRect(clip, m_dialog.m_borderOpacity, box.left, box.top, box.right, box.bottom,
                        m_dialog.m_borderColour);
        // Five rows of equal height. The last one runs to box.bottom instead of a fifth multiple,
        // so it takes up the rounding: a height of 103 gives four rows of 20 and one of 23.
        const int line = box.Height() / 5;
        Write(m_bold, u"THE THEME", image, clip, alpha,
              {box.left + unit, box.top, box.right, box.top + line}, false);
        // Write takes its painter by non-const reference, so the label font is copied into a
        // local, which serves two of the rows.
        CVxTextPainter text = Theme().Label().m_font;
        Write(text, u"Text font: Sudoku \u00E9\u00E8 \\ 123", image, clip, alpha,
              {box.left + unit, box.top + line, box.right, box.top + 2 * line}, false);
        Write(m_black, u"Large black 0123", image, clip, alpha,
              {box.left + unit, box.top + 2 * line, box.right, box.top + 3 * line}, false);
        Write(m_small, u"small black font (a-z, 0-9)", image, clip, alpha,
              {box.left + unit, box.top + 3 * line, box.right, box.top + 4 * line}, false);
        Write(text, u"Arrows: focus; Enter: tap", image, clip, alpha,
              {box.left + unit, box.top + 4 * line, box.right, box.bottom}, false);

        // Without the picker graphic this part is left out and the rest of the frame still shows.
        if (Graphic* picker = Theme().ColourPicker().Get()) {
            // The height is chosen to end one title height above the boxes. With a height of 320,
            // a title of 20 and a unit of 10, side is 160 - 20 - 70 = 70: the picker runs from 170
            // to 240 and the boxes begin at 260. It is stretched to twice as wide as high.
            const int side = r.Height() / 2 - title - 7 * unit;
            const int top = r.top + r.Height() / 2 + unit;
            picker->StretchBlit(clip, alpha, 0, 0, picker->GetWidth(), picker->GetHeight(),
                                r.left + unit, top, r.left + unit + side * 2, top + side, image);
        }
    }

private:
    CVxPanelStyle m_panel;
    CVxDialogStyle m_dialog;
    CVxTextPainter m_white;
    CVxTextPainter m_bold;
    CVxTextPainter m_black;
    CVxTextPainter m_small;
    DemoBox* m_boxes[3] = {};
    int m_count = 0;
};

class FrameworkDemo : public DemoApplication {
public:
    FrameworkDemo() { SetTitle(u"Orvilane framework demo"); }

    bool OnInit() override {
        // Loading comes first because DemoRoot copies styles and fonts as it is constructed. The
        // focus is set after the base OnInit, once the root frame exists.
        Theme().Load();
        const bool started = CVxApplication::OnInit();
        static_cast<DemoRoot*>(Root())->FocusFirst();
        return started;
    }
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        DemoRoot* root = new DemoRoot(params);
        // Fills the root before it is handed over, so the boxes are there for the first layout and
        // for FocusFirst.
        root->CreateContent(0);
        return root;
    }
};

} // namespace

int main(int argc, char** argv) {
    // A problem with the chosen screen is reported on stderr but does not stop the demo, which
    // goes on to run.
    if (const std::string& problem = ScreenVariant::Chosen().Problem(); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
    }
    // Stands before the application so that it outlives it; locals are destroyed in reverse order.
    CVxTheme theme;
    FrameworkDemo app;
    app.ReadFrames(argc, argv);
    return app.RunAndReport();
}
