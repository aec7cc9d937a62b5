// A small program that shows every control of the framework at once in a real
// window, inside a panel titled "Controls": text, skin, image and tab buttons;
// a plain label and the battery, clock and game-time labels; a radio group over
// check boxes and a lone check box; the colour picker with a sample of the
// picked colour; a scroll bar and a slider; an editable text frame; and a
// movable dialog whose message box asks before the demo quits. Either title
// button of the panel opens the dialog; Escape quits at once. It all sits in
// the main window between its bars, with an application bar ("_" minimises,
// "X" quits) in the top bar and the on-screen keyboard's "K" toggle at the
// right of the bottom bar.
//
//   controls_demo [--screen 240x320] [--scale N] [--frames N] [--dialog]
//                 [--keyboard]
//
// With --frames it takes the framework's own screenshot ("\sre.bmp" in the
// user's data folder) on that frame and quits on the next; --dialog opens the
// dialog and its question at the start, --keyboard shows the keyboard.
#include "foundation/MemberDelegate.h"
#include "foundation/String.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameAppBar.h"
#include "framework/CVxFrameBatteryLabel.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameClockLabel.h"
#include "framework/CVxFrameColourPicker.h"
#include "framework/CVxFrameDialog.h"
#include "framework/CVxFrameGameTimeLabel.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameMainWindow.h"
#include "framework/CVxFramePanel.h"
#include "framework/CVxFrameRoot.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameSlider.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxMessageBox.h"
#include "framework/CVxRadioGroup.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/ResourceSet.h"
#include "platform/HardwareKeys.h"
#include "tests/support/DemoApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Dereferences the instance pointer, so a theme has to exist before anything here is built or laid
// out; main declares one ahead of the application.
CVxTheme& Theme() {
    return *CVxTheme::Instance();
}

// A rectangle filled with one colour, outlined: the picked colour's sample.
class Swatch : public CVxFrame {
public:
    explicit Swatch(const CVxFrameParams& params) : CVxFrame(params) {}
    // Fills first and outlines second, so the black edge stays visible whatever colour is picked.
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, m_colour);
        image->DrawRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x000000);
    }
    // White until the first pick. Writing it does not repaint, so ControlsRoot::OnPick follows the
    // write with Invalidate.
    uint32_t m_colour = 0xFFFFFF;
};

// A small movable dialog with a note and two buttons; "Quit" asks through its
// message box.
class DemoDialog : public CVxFrameDialog {
public:
    // The note is attached with AddChild, while the two buttons get their parent through the last
    // argument of CreateSkinButton. The handlers are kept in members and tie each button's click
    // to a method of this object.
    explicit DemoDialog(const CVxFrameDialogParams& params) : CVxFrameDialog(params) {
        CVxFrameLabelParams label;
        label.m_text.Set(u"A dialog: drag it about");
        label.m_centred = true;
        m_note = new CVxFrameLabel(label);
        AddChild(m_note);
        const ResourceSlot& skin =
            ResourceSet::Instance().FrameworkSlot(CVxTheme::kButtonSkin2Slot);
        m_close = CreateSkinButton(u"Close", skin, this);
        m_quit = CreateSkinButton(u"Quit", skin, this);
        m_closeHandler =
            CreateHandler(u"", u"", new MemberDelegate<DemoDialog>(this, &DemoDialog::OnClose));
        m_quitHandler =
            CreateHandler(u"", u"", new MemberDelegate<DemoDialog>(this, &DemoDialog::OnQuit));
        m_close->ClickSignal()->Connect(m_closeHandler);
        m_quit->ClickSignal()->Connect(m_quitHandler);
    }

    // Only puts the question. The answer is handled outside: ControlsRoot connects the message
    // box's OK signal to its own OnQuit. The dialog must therefore be created with m_hasMessage
    // set.
    void Ask() { ShowMessageStyled(0x64FFFF, nullptr, u"\r\rQuit the demo?", true); }
    // Hides the dialog without removing it, so ControlsRoot can show the same object again.
    void OnClose(const EventArgs&) { SetVisible(false); }
    void OnQuit(const EventArgs&) { Ask(); }

    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrameDialog::LayoutChildren(left, top, right, bottom);
        const int bh = Theme().Button().m_buttonHeight;
        const int bw = Theme().Button().m_buttonWidth;
        const int m = bh / 5;
        m_note->SetBounds(left + m, top + m, right - m, bottom - bh - 2 * m);
        // Splits the width left over by two buttons into three equal gaps. With a dialog 180 wide
        // and buttons 60 wide the gap is 20: Close spans 20 to 80 and Quit 100 to 160. The note
        // above ends one margin short of the buttons.
        const int gap = (right - left - 2 * bw) / 3;
        m_close->SetBounds(left + gap, bottom - m - bh, left + gap + bw, bottom - m);
        m_quit->SetBounds(left + 2 * gap + bw, bottom - m - bh, left + 2 * gap + 2 * bw,
                          bottom - m);
    }

private:
    CVxFrameLabel* m_note;
    CVxFrameSkinButton* m_close;
    CVxFrameSkinButton* m_quit;
    Handler* m_closeHandler;
    Handler* m_quitHandler;
};

// Holds all the demo's controls. CreateContent builds them, LayoutChildren places them, and the
// handlers turn their signals into a repaint, an opened dialog or a request to quit that the
// application picks up on its next frame.
class ControlsRoot : public CVxFrameRoot {
public:
    explicit ControlsRoot(const CVxFrameParams& params) : CVxFrameRoot(params) {}

    // Has to run before the first layout and before FocusFirst, since both use the pointers set
    // here; CreateRootFrame calls it straight after construction. The int argument is not used.
    void CreateContent(int) override {
        CVxTextParams panel;
        panel.m_text.Set(u"Controls");
        m_panel = new CVxFramePanel(panel);
        AddChild(m_panel);

        CVxFrameButtonParams text;
        text.m_caption.Set(u"Text");
        m_textButton = new CVxFrameButton(text);
        m_panel->AddChild(m_textButton);
        const ResourceSlot& skin =
            ResourceSet::Instance().FrameworkSlot(CVxTheme::kButtonSkin1Slot);
        m_skinButton = CreateSkinButton(u"Skin", skin, m_panel);
        // The button below receives the address of m_arrow, which is why the reference is a member
        // and not a local that would end with this method.
        m_arrow.BindTo(ResourceSet::Instance().FrameworkSlot(CVxTheme::kSpinVerticalUpSlot), false);
        Graphic* arrow = m_arrow.Get();
        // The button takes the arrow's own height and width; if the graphic is not there, Get
        // gives null and 24 is used for both.
        m_imageButton = CreateImageButton(&m_arrow, 0, -1, arrow ? arrow->GetHeight() : 24,
                                          arrow ? arrow->GetWidth() : 24, false, m_panel);
        m_tabGroup.SetEnabled(true);
        // Each tab joins two owners of different kinds: the panel as its parent frame and
        // m_tabGroup for the choice of one among them. The first tab starts checked.
        for (int i = 0; i < 2; ++i) {
            CVxFrameTabButtonParams tab;
            tab.m_toggle = true;
            tab.m_checked = i == 0;
            tab.m_caption.Set(i == 0 ? u"Tab 1" : u"Tab 2");
            m_tabs[i] = new CVxFrameTabButton(tab);
            m_panel->AddChild(m_tabs[i]);
            m_tabGroup.Add(m_tabs[i]);
        }

        CVxFrameLabelParams label;
        label.m_text.Set(u"Plain label");
        m_label = new CVxFrameLabel(label);
        m_panel->AddChild(m_label);
        m_battery = CreateBatteryLabel(nullptr, m_panel);
        m_clock = CreateClockLabel(nullptr, m_panel);
        m_gameTime = CreateGameTimeLabel(nullptr, m_panel);

        const char16_t* levels[] = {u"Easy", u"Medium", u"Hard"};
        m_radio.SetEnabled(true);
        for (int i = 0; i < 3; ++i) {
            // Only index 1 is true, so Medium starts chosen. The check box gets a pointer to this
            // element, so the flags live in the root rather than in this loop.
            m_levels[i] = i == 1;
            CVxFrameCheckboxParams box;
            box.m_value = &m_levels[i];
            box.m_caption.Set(levels[i]);
            m_levelBoxes[i] = new CVxFrameCheckbox(box);
            m_panel->AddChild(m_levelBoxes[i]);
            // The group takes the button inside the check box, not the check box frame itself,
            // which is what the panel gets as a child.
            m_radio.Add(m_levelBoxes[i]->Button());
        }
        CVxFrameCheckboxParams sound;
        // Bound to a member in the same way as the levels, but left out of the radio group, so
        // this box switches on its own.
        sound.m_value = &m_sound;
        sound.m_caption.Set(u"Sound");
        m_soundBox = new CVxFrameCheckbox(sound);
        m_panel->AddChild(m_soundBox);

        CVxFrameParams plain;
        m_picker = new CVxFrameColourPicker(plain);
        m_panel->AddChild(m_picker);
        m_swatch = new Swatch(plain);
        m_panel->AddChild(m_swatch);
        m_pickHandler =
            CreateHandler(u"", u"", new MemberDelegate<ControlsRoot>(this, &ControlsRoot::OnPick));
        m_picker->ChangedSignal()->Connect(m_pickHandler);

        // The bar scrolls nothing, so auto-hiding is turned off and the thumb is given a fixed
        // start and end to have something to drag.
        CVxFrameScrollBarParams bar;
        bar.m_vertical = false;
        bar.m_autoHide = false;
        bar.m_draggable = true;
        bar.m_thumbStart = 20.0f;
        bar.m_thumbEnd = 50.0f;
        m_scrollBar = new CVxFrameScrollBar(bar);
        m_panel->AddChild(m_scrollBar);
        CVxFrameSliderParams slider;
        slider.m_value = 65.0f;
        m_slider = new CVxFrameSlider(slider);
        m_panel->AddChild(m_slider);

        CVxFrameTextParams note;
        note.m_editable = true;
        note.m_singleLine = false;
        note.m_scrollBar = true;
        note.m_text.Set(u"A text frame: tap to edit. The words wrap at the edge, and a scroll "
                        u"bar appears once the text runs past the bottom.");
        m_text = new CVxFrameText(note);
        m_panel->AddChild(m_text);

        // The dialog starts hidden and is a child of the root, not of the panel, so it can lie
        // over the panel. m_hasMessage is needed because the message box's OK signal is connected
        // below.
        CVxFrameDialogParams dialog;
        dialog.m_movable = true;
        dialog.m_modal = true;
        dialog.m_hasMessage = true;
        dialog.m_visible = false;
        m_dialog = new DemoDialog(dialog);
        AddChild(m_dialog);
        m_openHandler = CreateHandler(
            u"", u"", new MemberDelegate<ControlsRoot>(this, &ControlsRoot::OnOpenDialog));
        // The panel's close signal is used to open the dialog; nothing here closes the panel.
        m_panel->CloseSignal()->Connect(m_openHandler);
        m_quitHandler =
            CreateHandler(u"", u"", new MemberDelegate<ControlsRoot>(this, &ControlsRoot::OnQuit));
        m_dialog->MessageBox()->OkSignal()->Connect(m_quitHandler);
    }

    // The dialog is raised, shown and laid out before the question is put, so that the message box
    // comes up over a dialog already in its place.
    void OpenDialog(bool ask) {
        BringToFront(m_dialog);
        m_dialog->SetVisible(true);
        Relayout();
        if (ask) {
            m_dialog->Ask();
        }
    }
    void OnOpenDialog(const EventArgs&) { OpenDialog(false); }
    // Only sets a flag. ControlsDemo::OnFrame reads it at the start of a frame and asks the
    // application to quit from there, outside the signal's own call.
    void OnQuit(const EventArgs&) { m_quitRequested = true; }
    void OnPick(const EventArgs&) {
        m_swatch->m_colour = m_picker->Colour();
        m_swatch->Invalidate();
    }
    bool QuitRequested() const { return m_quitRequested; }
    void FocusFirst() { m_textButton->SetFocus(); }

    // Rows of controls on a grid of u = width / 24, so every screen size keeps
    // the arrangement.
    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrameRoot::LayoutChildren(left, top, right, bottom);
        m_panel->SetBounds(left, top, right, bottom);
        const int w = right - left;
        const int h = bottom - top;
        // The unit scales with the width: 240 gives u = 10. Divisions round down, so a few pixels
        // may be left over at the right edge.
        const int u = w / 24;
        const int bh = Theme().Button().m_buttonHeight;
        const int line = bh * 4 / 5;
        // y runs down the panel from here: each block is placed at y, which then grows by the
        // block's height plus a gap.
        int y = top + Theme().Panel().m_titleHeight + u;

        // Five columns with six gaps, counting both edges: at a width of 240, bw = (240 - 60) / 5
        // = 36. The columns start at 10, 56, 102, 148 and 194, and the last ends at 230, one unit
        // from the edge.
        const int bw = (w - 6 * u) / 5;
        // The order here is the order on screen. The image button's index, 2, is used again below
        // to find its column.
        CVxFrame* buttons[] = {m_textButton, m_skinButton, m_imageButton, m_tabs[0], m_tabs[1]};
        for (int i = 0; i < 5; ++i) {
            const int x = left + u + i * (bw + u);
            buttons[i]->SetBounds(x, y, x + bw, y + bh);
        }
        // The image button blits its strip unscaled: it gets the strip's size, centred.
        const int iw = m_imageButton->CellWidth();
        const int ih = m_imageButton->CellHeight();
        // Column 2 begins at left + u + 2 * (bw + u); half the spare width is added to centre the
        // strip. With u = 10, bw = 36 and a strip 24 wide that is 102 + 6 = 108. This replaces the
        // bounds the loop gave the button.
        const int ix = left + u + 2 * (bw + u) + (bw - iw) / 2;
        m_imageButton->SetBounds(ix, y + (bh - ih) / 2, ix + iw, y + (bh - ih) / 2 + ih);
        y += bh + u;

        // Two columns with three gaps: at a width of 240 each is 105 wide, the left one from 10 to
        // 115 and the right one from 125 to 230.
        const int half = (w - 3 * u) / 2;
        m_label->SetBounds(left + u, y, left + u + half, y + line);
        m_battery->SetBounds(left + 2 * u + half, y, right - u, y + line);
        y += line;
        m_clock->SetBounds(left + u, y, left + u + half, y + line);
        m_gameTime->SetBounds(left + 2 * u + half, y, right - u, y + line);
        y += line + u;

        for (int i = 0; i < 3; ++i) {
            m_levelBoxes[i]->SetBounds(left + u, y + i * line, left + u + half, y + (i + 1) * line);
        }
        m_soundBox->SetBounds(left + 2 * u + half, y, right - u, y + line);
        // The swatch and the picker share the two lines beside Medium and Hard, under the sound
        // box. The swatch is 2 * u wide and the picker starts 3 * u after the swatch's left edge,
        // which leaves one unit between them.
        m_swatch->SetBounds(left + 2 * u + half, y + line + u / 2, left + 2 * u + half + 2 * u,
                            y + 3 * line);
        m_picker->SetBounds(left + 5 * u + half, y + line + u / 2, right - u, y + 3 * line);
        y += 3 * line + u;

        const int thickness = Theme().ScrollBar().m_thickness * 2;
        m_scrollBar->SetBounds(left + u, y, left + u + half, y + thickness);
        m_slider->SetBounds(left + 2 * u + half, y, right - u, y + thickness);
        y += thickness + u;

        // Takes whatever height the rows above have left, so a taller row or an added one shrinks
        // this frame.
        m_text->SetBounds(left + u, y, right - u, bottom - u);

        // Three quarters of the width and two fifths of the height, centred: an area of 240 by 300
        // gives 180 by 120 at (30, 90). As this is set in every layout, a dialog that was dragged
        // goes back to the middle, also when OpenDialog lays out again.
        const int dw = w * 3 / 4;
        const int dh = h * 2 / 5;
        const int dx = left + (w - dw) / 2;
        const int dy = top + (h - dh) / 2;
        m_dialog->SetBounds(dx, dy, dx + dw, dy + dh);
    }

private:
    CVxFramePanel* m_panel = nullptr;
    CVxFrameButton* m_textButton = nullptr;
    CVxFrameSkinButton* m_skinButton = nullptr;
    CVxFrameImageButton* m_imageButton = nullptr;
    ResourceRef m_arrow;
    CVxFrameTabButton* m_tabs[2] = {};
    CVxRadioGroup m_tabGroup;
    CVxFrameLabel* m_label = nullptr;
    CVxFrameBatteryLabel* m_battery = nullptr;
    CVxFrameClockLabel* m_clock = nullptr;
    CVxFrameGameTimeLabel* m_gameTime = nullptr;
    // The check boxes hold pointers into this array, so it must stay at its address as long as
    // they are in use.
    bool m_levels[3] = {};
    CVxFrameCheckbox* m_levelBoxes[3] = {};
    CVxRadioGroup m_radio;
    bool m_sound = true;
    CVxFrameCheckbox* m_soundBox = nullptr;
    CVxFrameColourPicker* m_picker = nullptr;
    Swatch* m_swatch = nullptr;
    Handler* m_pickHandler = nullptr;
    CVxFrameScrollBar* m_scrollBar = nullptr;
    CVxFrameSlider* m_slider = nullptr;
    CVxFrameText* m_text = nullptr;
    DemoDialog* m_dialog = nullptr;
    Handler* m_openHandler = nullptr;
    Handler* m_quitHandler = nullptr;
    bool m_quitRequested = false;
};

// The main window with an application bar over its top bar. The framework's
// theme has no button strip, so the bar's buttons show captions instead.
class DemoWindow : public CVxFrameMainWindow {
public:
    // The bar is made here and added as a child of the window itself, beside the content frame
    // that arrives through the parameters.
    explicit DemoWindow(const CVxFrameMainWindowParams& params) : CVxFrameMainWindow(params) {
        m_bar = new CVxFrameAppBar(CVxFrameAppBarParams{});
        m_bar->ShutdownButton()->Caption().Set(u"X");
        m_bar->MinimiseButton()->Caption().Set(u"_");
        AddChild(m_bar);
    }
    void LayoutChildren(int left, int top, int right, int bottom) override {
        // The base class places its own parts first; the application bar is then laid across the
        // strip its style reserves at the top.
        CVxFrameMainWindow::LayoutChildren(left, top, right, bottom);
        m_bar->SetBounds(left, top, right, top + Style().m_topBarHeight);
    }

private:
    CVxFrameAppBar* m_bar;
};

// Ties the pieces together: the root frame is created with its content, then becomes the content
// of the main window. The command-line flags are read while the frames are created and in OnInit,
// so they must be set before the run starts.
class ControlsDemo : public DemoApplication {
public:
    bool m_openDialog = false;
    bool m_keyboardShown = false;

    ControlsDemo() { SetTitle(u"Orvilane controls demo"); }

    bool OnInit() override {
        // The theme is loaded before the base OnInit because the frames built during start-up read
        // its styles and skins. Focus and dialog come after it, as they need the finished root
        // frame.
        Theme().Load();
        const bool started = CVxApplication::OnInit();
        Demo()->FocusFirst();
        if (m_openDialog) {
            Demo()->OpenDialog(true);
        }
        return started;
    }
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        auto* root = new ControlsRoot(params);
        root->CreateContent(0);
        return root;
    }
    // Passes Root() on as the window's content, so the root frame has to exist by the time this is
    // called.
    CVxFrame* CreateTopFrame() override {
        CVxFrameMainWindowParams params;
        params.m_notStylusTarget = true;
        params.m_useContent = true;
        params.m_content = Root();
        params.m_showBars = true;
        params.m_hasKeyboard = true;
        params.m_keyboardShown = m_keyboardShown;
        return new DemoWindow(params);
    }
    void OnFrame() override {
        // Turns the flag set by the message box's OK into a quit request, then lets the normal
        // frame step run as usual.
        if (Demo()->QuitRequested()) {
            RequestQuit();
        }
        DemoApplication::OnFrame();
    }

private:
    // The cast holds because CreateRootFrame makes nothing but a ControlsRoot.
    ControlsRoot* Demo() { return static_cast<ControlsRoot*>(Root()); }
};

} // namespace

int main(int argc, char** argv) {
    // Declared before the application, so it is there when the frames are built and is destroyed
    // only after the application is gone.
    CVxTheme theme;
    ControlsDemo app;
    app.ReadFrames(argc, argv);
    // Starts at 1 to pass over the program name. Arguments not known here are ignored, since
    // ReadFrames goes through the same list for its own.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dialog") == 0) {
            app.m_openDialog = true;
        } else if (std::strcmp(argv[i], "--keyboard") == 0) {
            app.m_keyboardShown = true;
        }
    }
    return app.RunAndReport();
}
