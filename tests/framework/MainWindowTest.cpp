// The main window, its strip and the application bar: where the bars, the keyboard, its toggle,
// the corner frame and the client go on every screen, the toggle, the client's choice, the bar
// painting, and the application bar's layout, its show handlers and its minimise and shutdown
// through a running application.
#include "FrameProbe.h"
#include "FrameTreeBench.h"

#include "foundation/GameClock.h"
#include "foundation/Handler.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/Signal.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameAppBar.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameFileDialog.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameKeyboard.h"
#include "framework/CVxFrameKeyboardKey.h"
#include "framework/CVxFrameMainWindow.h"
#include "framework/CVxFrameStrip.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A headless screen of any size with the theme loaded for it, and the stylus delivered to one
// frame the way the application delivers it.
class ScreenBench : public FrameTreeBench {
protected:
    // The old theme is dropped before the screen changes, and the new one is loaded after it, so
    // that it is loaded for the new size. With withTheme false this step loads none.
    void UseScreen(int width, int height, bool withTheme = true) {
        theme.reset();
        FrameTreeBench::UseScreen(width, height);
        if (withTheme) {
            LoadTheme();
        }
    }
    // Tests start at 240 x 320; a test that needs another screen calls UseScreen again, which
    // replaces the theme as well.
    void SetUp() override {
        FrameTreeBench::SetUp();
        UseScreen(240, 320);
    }

    // A main window over the whole screen, owned by the bench; the content is the journal's.
    CVxFrameMainWindow* MakeWindow(CVxFrameMainWindowParams params) {
        // The new window is built before top lets go of the previous one. The loops below
        // therefore reset top themselves at the end of a round, so that two windows do not exist
        // side by side.
        auto* window = new CVxFrameMainWindow(params);
        top.reset(window);
        const ScreenInfo& screen = Graphics::Instance().Screen();
        // The bounds are edges, not a size. They come from the current screen, so UseScreen has to
        // be called before the window is made.
        window->SetBounds(0, 0, screen.Width(), screen.Height());
        return window;
    }
    // Asks for the content to be used in every record it fills. Tests about the browser as the
    // client fill a record of their own instead.
    static CVxFrameMainWindowParams WindowRecord(CVxFrame* content, bool bars, bool keyboard,
                                                 bool shown) {
        CVxFrameMainWindowParams params;
        params.m_useContent = true;
        params.m_content = content;
        params.m_showBars = bars;
        params.m_hasKeyboard = keyboard;
        params.m_keyboardShown = shown;
        return params;
    }

    // The tap goes to a position, not to the frame itself: for {216, 295, 240, 320} it lands at
    // 228, 307. The frame must be laid out first, since an empty rectangle would send the tap to
    // its corner.
    void TapCentre(CVxFrame* frame) {
        const Rect& r = frame->GetRect();
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Shared by the probes of a test, so entries from several probes stand in the order they
    // happened. As a fixture member it outlives probes declared inside a test body.
    Journal journal;
};

using MainWindowTest = ScreenBench;

// Builds a window with bars and a visible keyboard on seven screens and compares five rectangles
// on each. The sides 240 and 320 use the small measures, 480 and 640 the doubled ones, for square
// screens too.
TEST_F(MainWindowTest, EveryScreenPlacesTheBarsTheKeyboardItsToggleAndTheClient) {
    // Bars 19 and 25 high (38 and 50 hi-res), keyboard rows 15 (30), toggle 24 (48) wide; the
    // corner frame keeps its 240 x 320 size everywhere.
    struct Row {
        int width, height;
        Rect client, keyboard, strip, toggle, corner;
    };
    // The numbers stack from the bottom up. On 480 x 640 the strip starts at 640 - 50 = 590, the
    // keyboard's four rows of 30 start at 590 - 120 = 470, and the client ends there. It begins at
    // 39, one line below the 38 of the top bar. The toggle starts at 480 - 48 = 432. The corner
    // frame is 115 x 35 on both kinds of screen: 480 - 115 = 365 and 640 - 35 = 605.
    const Row rows[] = {
        {240,
         320,
         {0, 20, 240, 235},
         {0, 235, 240, 295},
         {0, 295, 240, 320},
         {216, 295, 240, 320},
         {125, 285, 240, 320}},
        {320,
         240,
         {0, 20, 320, 155},
         {0, 155, 320, 215},
         {0, 215, 320, 240},
         {296, 215, 320, 240},
         {205, 205, 320, 240}},
        {240,
         240,
         {0, 20, 240, 155},
         {0, 155, 240, 215},
         {0, 215, 240, 240},
         {216, 215, 240, 240},
         {125, 205, 240, 240}},
        {320,
         320,
         {0, 20, 320, 235},
         {0, 235, 320, 295},
         {0, 295, 320, 320},
         {296, 295, 320, 320},
         {205, 285, 320, 320}},
        {480,
         640,
         {0, 39, 480, 470},
         {0, 470, 480, 590},
         {0, 590, 480, 640},
         {432, 590, 480, 640},
         {365, 605, 480, 640}},
        {640,
         480,
         {0, 39, 640, 310},
         {0, 310, 640, 430},
         {0, 430, 640, 480},
         {592, 430, 640, 480},
         {525, 445, 640, 480}},
        {480,
         480,
         {0, 39, 480, 310},
         {0, 310, 480, 430},
         {0, 430, 480, 480},
         {432, 430, 480, 480},
         {365, 445, 480, 480}},
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(row.width) + "x" + std::to_string(row.height);
        // The screen comes before the window, which takes its bounds from it and is laid out with
        // the theme loaded for it.
        UseScreen(row.width, row.height);
        FrameProbe content(journal, "content");
        CVxFrameMainWindow* window = MakeWindow(WindowRecord(&content, true, true, true));
        EXPECT_EQ(row.client, content.GetRect()) << name;
        EXPECT_EQ(row.keyboard, window->Keyboard()->GetRect()) << name;
        EXPECT_EQ(row.strip, window->Strip()->GetRect()) << name;
        EXPECT_EQ(row.toggle, window->KeyboardToggle()->GetRect()) << name;
        EXPECT_EQ(row.corner, window->CornerFrame()->GetRect()) << name;
        // The window goes while the content it points to is still alive; the content is a local
        // that ends with this round, and the next round changes the screen.
        top.reset();
    }
}

// Without bars the client starts at 0 instead of 20, and the strip shrinks to zero height at the
// bottom edge. The keyboard then stands on the screen's edge, and a visible one takes 4 * 15 = 60
// lines from the client: 320 - 60 = 260. A hidden one takes nothing.
TEST_F(MainWindowTest, WithoutBarsTheClientHasTheScreenLessTheVisibleKeyboard) {
    struct Row {
        const char* name;
        bool keyboard, shown;
        Rect client, strip;
    };
    const Row rows[] = {
        {"no keyboard", false, false, {0, 0, 240, 320}, {0, 320, 240, 320}},
        {"hidden keyboard", true, false, {0, 0, 240, 320}, {0, 320, 240, 320}},
        {"shown keyboard", true, true, {0, 0, 240, 260}, {0, 320, 240, 320}},
    };
    for (const Row& row : rows) {
        FrameProbe content(journal, "content");
        CVxFrameMainWindow* window =
            MakeWindow(WindowRecord(&content, false, row.keyboard, row.shown));
        EXPECT_EQ(row.client, content.GetRect()) << row.name;
        EXPECT_EQ(row.strip, window->Strip()->GetRect()) << row.name << ": an empty strip";
        // The hidden keyboard is checked too: layout gives it its place even while it is not
        // shown, so a later tap on the toggle can reveal it there without a new layout.
        if (row.keyboard) {
            EXPECT_EQ((Rect{0, 260, 240, 320}), window->Keyboard()->GetRect()) << row.name;
        }
        top.reset();
    }
}

TEST_F(MainWindowTest, TheToggleShowsAndHidesTheKeyboardAndTheClientMovesOnlyOnLayout) {
    FrameProbe content(journal, "content");
    CVxFrameMainWindow* window = MakeWindow(WindowRecord(&content, true, true, false));
    CVxFrameKeyboard* keyboard = window->Keyboard();
    CVxFrameButton* toggle = window->KeyboardToggle();
    ASSERT_NE(nullptr, keyboard);
    ASSERT_NE(nullptr, toggle);
    EXPECT_EQ(u"K", std::u16string(toggle->Caption().Buffer()));
    EXPECT_TRUE(toggle->IsToggle());
    // The window is the keyboard's direct parent, not the strip: the keyboard lies above the
    // strip's rectangle.
    EXPECT_EQ(window, keyboard->GetParent());
    struct Step {
        const char* name;
        bool relayout;
        bool keyboardShown;
        Rect client;
    };
    // The steps form one sequence, each starting from the state the previous one left, so they
    // cannot be reordered or run singly. The client's bottom goes 295, 235, 235, 295 while the
    // visibility goes on, on, off, off.
    const Step steps[] = {
        {"tap: shown over the client", false, true, {0, 20, 240, 295}},
        {"laid out: the client shrinks", true, true, {0, 20, 240, 235}},
        {"tap: hidden, the client stays", false, false, {0, 20, 240, 235}},
        {"laid out: the client grows", true, false, {0, 20, 240, 295}},
    };
    // The starting state is checked before the loop, because the first step would not show that
    // the tap changed something if the keyboard were already visible.
    EXPECT_FALSE(keyboard->IsVisible());
    for (const Step& step : steps) {
        if (step.relayout) {
            window->Relayout();
        } else {
            TapCentre(toggle);
        }
        EXPECT_EQ(step.keyboardShown, keyboard->IsVisible()) << step.name;
        EXPECT_EQ(step.keyboardShown, toggle->IsPressed()) << step.name;
        EXPECT_EQ(step.client, content.GetRect()) << step.name;
    }
}

// The toggle has to start in step with the keyboard. A tap flips it, so here it goes from pressed
// to released and the keyboard from shown to hidden; the client is not looked at.
TEST_F(MainWindowTest, AKeyboardShownAtStartIsHiddenByTheFirstTap) {
    FrameProbe content(journal, "content");
    CVxFrameMainWindow* window = MakeWindow(WindowRecord(&content, true, true, true));
    EXPECT_TRUE(window->KeyboardToggle()->IsPressed()) << "the toggle starts checked";
    TapCentre(window->KeyboardToggle());
    EXPECT_FALSE(window->Keyboard()->IsVisible());
}

TEST_F(MainWindowTest, TheKeyboardTypesIntoTheContent) {
    FrameProbe content(journal, "content");
    // The probe is told to consume keys, so that it takes the key that the keyboard sends it.
    content.m_consumesKeys = true;
    CVxFrameMainWindow* window = MakeWindow(WindowRecord(&content, true, true, true));
    TapCentre(window->Keyboard()->Key(3, 1));
    // Counts this one entry and ignores whatever else the journal holds. The tap is a press and a
    // release, yet it must type a single key.
    EXPECT_EQ(1, std::count(journal.events.begin(), journal.events.end(), "key content"));
}

// The content becomes the client when the record both asks for it and gives it; if either is
// missing, the window falls back to its browser. The browser exists in all three rows, with its
// title and filter set, even when the content is shown.
TEST_F(MainWindowTest, TheClientIsTheContentOnlyWhenAskedForAndGiven) {
    struct Row {
        const char* name;
        bool useContent;
        bool giveContent;
        bool showsContent;
    };
    const Row rows[] = {
        {"content given and used", true, true, true},
        {"content given, not used", false, true, false},
        {"use asked, none given", true, false, false},
    };
    for (const Row& row : rows) {
        FrameProbe content(journal, "content");
        CVxFrameMainWindowParams params;
        params.m_useContent = row.useContent;
        params.m_content = row.giveContent ? &content : nullptr;
        params.m_showBars = true;
        CVxFrameMainWindow* window = MakeWindow(params);
        // Both branches are cast to the common base because a conditional expression needs one
        // type for its two results, and the probe and the browser are different classes.
        CVxFrame* expected = row.showsContent ? static_cast<CVxFrame*>(&content)
                                              : static_cast<CVxFrame*>(window->Browser());
        EXPECT_EQ(expected, window->GetClient()) << row.name;
        EXPECT_EQ(row.showsContent, window->UsesContent()) << row.name;
        // A content that was given but not used keeps no parent: being named in the record does
        // not put it into the tree.
        EXPECT_EQ(row.showsContent ? window : nullptr, content.GetParent()) << row.name;
        EXPECT_EQ(u"Select Document", std::u16string(window->Browser()->Title().Buffer()));
        EXPECT_EQ(u"*.*", std::u16string(window->Browser()->Filter().Buffer()));
        EXPECT_EQ((Rect{0, 20, 240, 295}), expected->GetRect()) << row.name;
        // This holds even in the rows where the browser is the client, so walking the window's
        // children does not find it. Code that needs the browser has to ask for it through Browser
        // or GetClient.
        EXPECT_EQ(-1, window->Children().IndexOf(window->Browser())) << "never a child";
        // Emptied here so that whatever is written next can come only from the window's
        // destruction.
        journal.events.clear();
        top.reset();
        EXPECT_TRUE(journal.events.empty()) << row.name << ": the content is not the window's";
    }
}

// The content fills the screen and the corner frame lies over part of it. A tap inside the corner
// frame must still reach the content, both as press and as release.
TEST_F(MainWindowTest, TheCornerFrameRepaintsAndLetsTheStylusThrough) {
    FrameProbe content(journal, "content");
    CVxFrameMainWindow* window = MakeWindow(WindowRecord(&content, false, false, false));
    EXPECT_EQ(1000, window->CornerFrame()->RepaintCountdown());
    EXPECT_EQ(nullptr, window->KeyboardToggle()) << "no toggle without a keyboard";
    // The point lies just inside the corner frame, which spans 125 to 240 by 285 to 320 on this
    // screen. A point outside it would reach the content without proving anything.
    Tap(130, 290);
    EXPECT_EQ((std::vector<std::string>{"content down 130,290", "content up 130,290"}),
              journal.events);
}

TEST_F(MainWindowTest, TheBarsArePaintedOnlyWhenShown) {
    // A background to tell painted from untouched pixels. The rows are meaningful only while it
    // differs from the theme's bar and line colours. The three are compared in RGB565, the form in
    // which the pixels are read back.
    const std::uint16_t paper = 0x0841;
    const std::uint16_t bar = Image::ToRgb565(theme->MainWindow().m_barColour);
    const std::uint16_t line = Image::ToRgb565(theme->MainWindow().m_barLineColour);
    struct Row {
        const char* name;
        bool bars;
        int x, y;
        std::uint16_t expected;
    };
    // The rows look at both sides of each edge. The top bar's line is at 19 and the paper begins
    // at 20, where the client starts; the bottom line is at 295, the strip's first line, and 294
    // is still paper. The last two rows repeat two bar pixels with the bars off.
    const Row rows[] = {
        {"top bar", true, 5, 5, bar},
        {"top bar's line", true, 239, 19, line},
        {"below the top line", true, 5, 20, paper},
        {"above the bottom line", true, 5, 294, paper},
        {"bottom bar's line", true, 5, 295, line},
        {"bottom bar", true, 120, 319, bar},
        {"no top bar", false, 5, 5, paper},
        {"no bottom bar", false, 120, 319, paper},
    };
    for (const Row& row : rows) {
        CVxFrameMainWindowParams params;
        params.m_showBars = row.bars;
        MakeWindow(params);
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        // Filling the whole screen wipes what the previous round painted, so that a bar left over
        // from it cannot satisfy this row.
        screen->FillRect565({0, 0, 240, 320}, 255, 0, 0, 240, 320, paper);
        // The browser would cover the middle; only the bars are looked at.
        static_cast<CVxFrameMainWindow*>(top.get())->PaintBars(screen, {0, 0, 240, 320}, 255);
        EXPECT_EQ(row.expected, back->Pixel(row.x, row.y)) << row.name;
        top.reset();
    }
}

// The strip does not divide its room: two children get the same rectangle and lie over each other.
// A child that should fill just part of the strip has to see to that itself.
TEST_F(MainWindowTest, TheStripGivesEveryChildItsWholeRectangle) {
    CVxFrameStrip strip(CVxFrameParams{});
    auto* a = new FrameProbe(journal, "a");
    auto* b = new FrameProbe(journal, "b");
    strip.AddChild(a);
    strip.AddChild(b);
    strip.SetBounds(0, 295, 240, 320);
    EXPECT_EQ((Rect{0, 295, 240, 320}), a->GetRect());
    EXPECT_EQ((Rect{0, 295, 240, 320}), b->GetRect());
}

using AppBarTest = ScreenBench;

// Checks both arrangements for lying and standing bars. The buttons are squares of 18, or 36 on
// the hi-res screen, and the bar's shape decides the direction: it counts as horizontal when it is
// wider than high.
TEST_F(AppBarTest, TheButtonsPackAtTheEndOrSpreadWhenCentred) {
    struct Row {
        const char* name;
        int width, height;
        bool centred;
        Rect bar, shutdown, minimise;
    };
    // Packed buttons start at the right end of a horizontal bar, 240 - 18 = 222 and then 204, or
    // at the top of a vertical one, 0 and then 18, against its right edge. Centred, each sits in
    // the middle of its half: in a 240 wide bar the halves have their centres at 60 and 180, which
    // gives 60 - 9 = 51 and 180 - 9 = 171, and across the bar (30 - 18) / 2 = 6. Shutdown is on
    // the right when horizontal and first when vertical.
    const Row rows[] = {
        {"bottom bar",
         240,
         320,
         false,
         {0, 302, 240, 320},
         {222, 302, 240, 320},
         {204, 302, 222, 320}},
        {"centred, horizontal",
         240,
         320,
         true,
         {0, 0, 240, 30},
         {171, 6, 189, 24},
         {51, 6, 69, 24}},
        {"vertical", 320, 240, false, {290, 0, 320, 200}, {302, 0, 320, 18}, {302, 18, 320, 36}},
        {"centred, vertical",
         320,
         240,
         true,
         {290, 0, 320, 200},
         {296, 41, 314, 59},
         {296, 141, 314, 159}},
        {"square counts as vertical",
         240,
         320,
         false,
         {0, 0, 40, 40},
         {22, 0, 40, 18},
         {22, 18, 40, 36}},
        {"hi-res bottom bar",
         480,
         640,
         false,
         {0, 604, 480, 640},
         {444, 604, 480, 640},
         {408, 604, 444, 640}},
    };
    for (const Row& row : rows) {
        // The screen, not the bar's bounds, decides the button size, so it is set before the bar
        // is built.
        UseScreen(row.width, row.height);
        CVxFrameAppBarParams params;
        params.m_centred = row.centred;
        CVxFrameAppBar bar(params);
        // Setting the bounds is enough to place the buttons; the bar needs no parent and no
        // running application for it.
        bar.SetBounds(row.bar.left, row.bar.top, row.bar.right, row.bar.bottom);
        EXPECT_EQ(row.shutdown, bar.ShutdownButton()->GetRect()) << row.name;
        EXPECT_EQ(row.minimise, bar.MinimiseButton()->GetRect()) << row.name;
    }
}

// Both buttons are built whatever the record says, and the record's flags decide only their
// visibility. That is why the rows may ask a hidden button for its cells.
TEST_F(AppBarTest, TheButtonsUseTheirCellsOfTheStripAndTheRecordsVisibility) {
    struct Row {
        const char* name;
        bool showShutdown, showMinimise;
    };
    const Row rows[] = {
        {"both", true, true}, {"shutdown only", true, false}, {"minimise only", false, true}};
    for (const Row& row : rows) {
        CVxFrameAppBarParams params;
        params.m_showShutdown = row.showShutdown;
        params.m_showMinimise = row.showMinimise;
        CVxFrameAppBar bar(params);
        CVxFrameImageButton* shutdown = bar.ShutdownButton();
        CVxFrameImageButton* minimise = bar.MinimiseButton();
        EXPECT_EQ(row.showShutdown, shutdown->IsVisible()) << row.name;
        EXPECT_EQ(row.showMinimise, minimise->IsVisible()) << row.name;
        // One image strip serves both buttons: cells 0 and 1 are shutdown's normal and pressed
        // looks, 2 and 3 minimise's. Reordering the picture means changing these pairs.
        EXPECT_EQ((std::pair{0, 1}), (std::pair{shutdown->NormalCell(), shutdown->PressedCell()}));
        EXPECT_EQ((std::pair{2, 3}), (std::pair{minimise->NormalCell(), minimise->PressedCell()}));
        EXPECT_EQ(18, shutdown->CellWidth());
        EXPECT_EQ(18, minimise->CellHeight());
        EXPECT_EQ(255, shutdown->Style().m_normalOpacity);
        EXPECT_EQ(255, minimise->Style().m_pressedOpacity);
    }
}

TEST_F(AppBarTest, TheShowHandlersSetTheButtonsVisibility) {
    CVxFrameAppBar bar(CVxFrameAppBarParams{});
    // The signals are declared after the bar, so they are destroyed before it and do not outlive
    // the handlers connected to them.
    Signal closeShow(u"Owner", u"CloseShow");
    Signal minimiseShow(u"Owner", u"MinimiseShow");
    closeShow.Connect(bar.ShowShutdownHandler());
    minimiseShow.Connect(bar.ShowMinimiseHandler());
    struct Row {
        const char* name;
        Signal* signal;
        bool shown;
        bool shutdownVisible, minimiseVisible;
    };
    // Each row continues from the state the one before left, beginning with both buttons visible.
    // Hiding shutdown gives off and on, hiding minimise then off and off, so a handler that
    // touched the other button would be noticed.
    const Row rows[] = {
        {"hide shutdown", &closeShow, false, false, true},
        {"hide minimise", &minimiseShow, false, false, false},
        {"show shutdown", &closeShow, true, true, false},
        {"show minimise", &minimiseShow, true, true, true},
    };
    for (const Row& row : rows) {
        bool shown = row.shown;
        // The flag travels as the address of a bool, not as its value. It points to a local of
        // this round, so the handler has to read it during Fire and must not keep the address.
        row.signal->Fire(0, reinterpret_cast<intptr_t>(&shown), nullptr, 0);
        EXPECT_EQ(row.shutdownVisible, bar.ShutdownButton()->IsVisible()) << row.name;
        EXPECT_EQ(row.minimiseVisible, bar.MinimiseButton()->IsVisible()) << row.name;
    }
    closeShow.FireEmpty();
    EXPECT_TRUE(bar.ShutdownButton()->IsVisible()) << "no flag to read changes nothing";
}

TEST_F(AppBarTest, WithoutTheApplicationsHandlersTheButtonsClickToNoEffect) {
    // A precondition, not the subject: a handler still registered by an application would be
    // linked to the buttons and make the counts below differ from zero.
    ASSERT_EQ(nullptr, HandlerRegistry::FindApplicationHandler(u"Minimise"));
    auto* bar = new CVxFrameAppBar(CVxFrameAppBarParams{});
    CVxFrameParams params;
    // A plain frame serves as the root, because the taps below are delivered through the tree
    // under top.
    top = std::make_unique<CVxFrame>(params);
    top->AddChild(bar);
    bar->SetBounds(0, 302, 240, 320);
    EXPECT_EQ(0, bar->MinimiseButton()->ClickSignal()->LinkCount());
    EXPECT_EQ(0, bar->ShutdownButton()->ClickSignal()->LinkCount());
    TapCentre(bar->MinimiseButton());
    TapCentre(bar->ShutdownButton());
    // The press must end with the release even though the click has no listener.
    EXPECT_FALSE(bar->MinimiseButton()->IsPressed());
}

// An application whose main window shows the root as its whole content, as the game's does,
// with an application bar along the bottom.
class BarApplication : public CVxApplication {
public:
    // With defaultTop the base class chooses the top frame; otherwise the override below builds a
    // window around the root.
    explicit BarApplication(bool defaultTop) : m_defaultTop(defaultTop) {}

    CVxFrame* CreateTopFrame() override {
        if (m_defaultTop) {
            return CVxApplication::CreateTopFrame();
        }
        CVxFrameMainWindowParams params;
        // Bars and keyboard are not asked for, so the root gets the whole screen and the bar added
        // to it can reach the bottom edge.
        params.m_useContent = true;
        params.m_content = Root();
        return new CVxFrameMainWindow(params);
    }
    void OnEnd() override {
        // Counts the calls before passing them on, so that a test can tell a single end from a
        // repeated one.
        ++m_ends;
        CVxApplication::OnEnd();
    }
    // Call it after Start, since it needs the root. The layout runs first and the bar gets its
    // bounds by hand afterwards. The returned pointer leads into the application's tree, so it
    // must not be used once a quit has taken the frames down.
    CVxFrameAppBar* AddBar() {
        LayoutOnce();
        m_bar = new CVxFrameAppBar(CVxFrameAppBarParams{});
        Root()->AddChild(m_bar);
        m_bar->SetBounds(0, 302, 240, 320);
        return m_bar;
    }

    int m_ends = 0;
    CVxFrameAppBar* m_bar = nullptr;

private:
    bool m_defaultTop;
};

class AppBarApplicationTest : public ScreenBench {
protected:
    void StartApp(bool defaultTop = false) {
        // The clock is shared by the whole process, so it is stopped and set to zero here;
        // otherwise the test would begin with whatever an earlier one left in it.
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetElapsed(0);
        CVxApplication::SetFrameRate(30);
        app = std::make_unique<BarApplication>(defaultTop);
        ASSERT_TRUE(app->Start());
    }
    // The application goes first, while the bench it runs on still stands. The clock outlives it
    // and is stopped here for the next test.
    void TearDown() override {
        app.reset();
        GameClock::Instance().SetRunning(false);
        ScreenBench::TearDown();
    }
    // The tap as window messages, run through the loop.
    void TapOnScreen(CVxFrame* frame) {
        const Rect& r = frame->GetRect();
        backend.StylusDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        backend.StylusUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // Steps until the queue is empty, so messages that a step adds to it are handled as well
        // before the test goes on.
        while (backend.PendingEvents() > 0) {
            app->Step();
        }
    }

    std::unique_ptr<BarApplication> app;
};

TEST_F(AppBarApplicationTest, MinimiseIconifiesAndStopsTheClockUntilTheWindowComesBack) {
    StartApp();
    CVxFrameAppBar* bar = app->AddBar();
    GameClock& clock = GameClock::Instance();
    // The clock must be running beforehand, or its being stopped after the tap would prove
    // nothing.
    clock.SetRunning(true);
    app->OnFrame();
    TapOnScreen(bar->MinimiseButton());
    EXPECT_TRUE(backend.Minimised());
    EXPECT_TRUE(app->IsSuspended());
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_FALSE(bar->MinimiseButton()->IsPressed()) << "the button is not left pressed";
    // Taken while minimised, as the mark against which the return is measured. The backend then
    // advances by 60000 and the window is activated, which the application notices in its next
    // step. The check allows any growth below 60000, as the clock is running again by then.
    const uint32_t stopped = clock.Elapsed();
    backend.Advance(60000);
    backend.Activate();
    app->Step();
    EXPECT_FALSE(app->IsSuspended());
    EXPECT_TRUE(clock.IsRunning());
    EXPECT_GT(60000u, clock.Elapsed() - stopped) << "the minimised minute is not counted";
    EXPECT_TRUE(app->IsRunning());
}

TEST_F(AppBarApplicationTest, ShutdownEndsTheProgramOnceAtTheEndOfTheStep) {
    StartApp();
    CVxFrameAppBar* bar = app->AddBar();
    app->OnFrame();
    // Two taps before the frame step ask for the quit twice. The request is only noted, and
    // OnFrame carries it out, so the end must still be counted once. The bar's pointer is not to
    // be used after that call.
    TapOnScreen(bar->ShutdownButton());
    TapOnScreen(bar->ShutdownButton());
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_TRUE(app->IsRunning()) << "the quit waits for the frame step";
    EXPECT_EQ(0, app->m_ends);
    app->OnFrame();
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(1, app->m_ends);
    EXPECT_EQ(nullptr, app->Top());
    EXPECT_EQ(nullptr, app->Root());
    EXPECT_EQ(1, backend.WindowsClosed());
    // The handlers must leave the registry with the application, or frames built later would find
    // and link them.
    EXPECT_EQ(nullptr, HandlerRegistry::FindApplicationHandler(u"Shutdown"));
}

TEST_F(AppBarApplicationTest, TheDefaultTopFrameIsAMainWindowShowingItsBrowser) {
    StartApp(true);
    auto* window = dynamic_cast<CVxFrameMainWindow*>(app->Top());
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->ShowsBars());
    EXPECT_EQ(nullptr, window->Keyboard());
    // The record names the root as content without asking for its use, so Content returns it while
    // the browser is the client and the root stays without a parent.
    EXPECT_EQ(app->Root(), window->Content());
    EXPECT_EQ(window->Browser(), window->GetClient());
    EXPECT_EQ(nullptr, app->Root()->GetParent()) << "named, not shown";
    app->OnFrame();
    // The browser ends at 295 although there is no keyboard: the bars alone reserve the bottom 25
    // lines.
    EXPECT_EQ((Rect{0, 20, 240, 295}), window->Browser()->GetRect());
}

// The second kind's repaints are left out while nothing happens between the two kinds; each one
// left out is checked against the repaint it stands for.
TEST_F(AppBarApplicationTest, TheScreenRepaintsOnEveryFirstKindStepForTheFirst2000) {
    StartApp();
    // The check is a static setting that would stay on for later tests, so it is turned off again
    // below.
    CVxApplication::CheckLeftOutRepaints(true);
    int presented = 0;
    for (int step = 0; step < 2000; ++step) {
        // Measured as a difference for each step, because the backend's count also holds what was
        // presented earlier.
        const int before = backend.Presented();
        app->OnFrame();
        presented += backend.Presented() - before;
    }
    // The two kinds of step alternate, so 2000 steps hold 1000 of the first kind, each presenting
    // once. The second kind presents nothing, and the comparison must find no repaint that would
    // have changed the picture.
    EXPECT_EQ(1000, presented);
    EXPECT_EQ(0, CVxApplication::LeftOutRepaintsThatDiffered());
    CVxApplication::CheckLeftOutRepaints(false);
    const int before = backend.Presented();
    // Four steps cover both kinds, so a first-kind step that still repainted by itself would show
    // up here.
    for (int step = 0; step < 4; ++step) {
        app->OnFrame();
    }
    EXPECT_EQ(0, backend.Presented() - before) << "then only what changes repaints";
}

} // namespace
