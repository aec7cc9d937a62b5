// Tabbed views driven by taps and drags through the application: choosing pages, the page that
// is painted and receives the stylus, the one checked tab and the strip's drag scrolling.
#include "ControlBench.h"

#include "framework/CVxFrameTab.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameTabStrip.h"
#include "framework/CVxFrameTabView.h"
#include "media/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A control on a page that counts the taps it receives.
class TapCounter : public CVxFrame {
public:
    TapCounter() : CVxFrame(CVxFrameParams{}) {}
    void OnStylus() override {
        // Only the release is counted, so a press and its release make one tap and moves in
        // between add nothing.
        if (StylusState::Instance().IsUp()) {
            ++taps;
        }
        StylusState::Instance().SetCapture(this);
    }
    int taps = 0;
};

// Each page gets its own background so that a single pixel tells which page was painted.
CVxFrameTab* NewPage(const char16_t* title, std::uint32_t background) {
    CVxFrameTabParams params;
    params.m_text.Set(title);
    auto* page = new CVxFrameTab(params);
    page->Style().m_backgroundColour = background;
    return page;
}

class TabsTest : public ControlBench {
public:
    // Three pages over the whole screen; the strip is the bottom 23 rows.
    void SetUp() override {
        ControlBench::SetUp();
        view = Place(new CVxFrameTabView(CVxFrameParams{}), {0, 0, 240, 320});
        const char16_t* titles[] = {u"One", u"Two", u"Three"};
        for (int i = 0; i < 3; ++i) {
            CVxFrameTab* page = NewPage(titles[i], kBackgrounds[i]);
            counters[i] = new TapCounter;
            page->AddChild(counters[i]);
            view->AddPage(page);
        }
        // TapTab() aims by the buttons' rectangles, so the strip must be laid out once all three
        // tabs are in it.
        view->Relayout();
        // Connected last, so nothing signalled while the pages are being added can reach the log.
        Listen(view->Strip()->TabChosenSignal(), "chosen");
    }
    // Returns the state of every tab, not just the chosen one, so that a comparison also catches
    // an earlier tab left checked.
    std::vector<bool> Checked() {
        std::vector<bool> checked;
        for (int i = 0; i < view->Strip()->TabCount(); ++i) {
            checked.push_back(view->Strip()->TabButton(i)->IsPressed());
        }
        return checked;
    }
    void TapTab(int index) {
        // The middle of the button is clear of the edge column that neighbouring tabs share.
        const Rect& r = view->Strip()->TabButton(index)->GetRect();
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static constexpr std::uint32_t kBackgrounds[3] = {0xFFFFFF, 0x0000FF, 0x00FF00};
    CVxFrameTabView* view = nullptr;
    TapCounter* counters[3] = {};
};

TEST_F(TabsTest, TappingATabShowsItsPageAndCodeSelectsWithoutTheSignal) {
    struct Row {
        const char* name;
        std::function<void(TabsTest&)> action;
        int current;
        std::vector<bool> checked;
        Events fired;
    };
    // The rows run in order on one view and each starts where the last one ended. The tap on the
    // chosen tab, for example, relies on the row before it having chosen tab 1.
    const Row rows[] = {
        {"the first page added is current", [](TabsTest&) {}, 0, {true, false, false}, {}},
        {"a tap on the second tab",
         [](TabsTest& t) { t.TapTab(1); },
         1,
         {false, true, false},
         {"chosen"}},
        {"a tap on the chosen tab keeps it",
         [](TabsTest& t) { t.TapTab(1); },
         1,
         {false, true, false},
         {}},
        {"a tap on the third tab",
         [](TabsTest& t) { t.TapTab(2); },
         2,
         {false, false, true},
         {"chosen"}},
        {"SelectPage from code",
         [](TabsTest& t) { t.view->SelectPage(0); },
         0,
         {true, false, false},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the signals of earlier rows would count towards this one.
        events.clear();
        row.action(*this);
        EXPECT_EQ(row.current, view->CurrentIndex());
        EXPECT_EQ(view->Page(row.current), view->GetClient());
        EXPECT_EQ(row.checked, Checked());
        EXPECT_EQ(row.fired, events);
    }
    EXPECT_EQ(1, view->Children().Count()) << "only the strip is a child; pages are not";
}

TEST_F(TabsTest, OnlyTheCurrentPageIsPaintedAndReceivesTaps) {
    for (int i = 0; i < 3; ++i) {
        // All three counters cover the same area, so the tap at (50, 50) would hit any of them and
        // only the current page decides which one counts it.
        counters[i]->SetBounds(20, 20, 100, 100);
    }
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE(testing::Message() << "page " << shown);
        TapTab(shown);
        const Rect& page = view->Page(shown)->GetRect();
        EXPECT_EQ((std::vector<int>{0, 0, 240, 298}),
                  (std::vector<int>{page.left, page.top, page.right, page.bottom}))
            << "the page takes the view less the strip";
        Paint();
        // Pixel() gives 16-bit values, so the page's colour is converted before comparing. The
        // point lies outside the counter and shows bare background.
        EXPECT_EQ(Image::ToRgb565(kBackgrounds[shown]), Pixel(150, 150));
        EXPECT_NE(Image::ToRgb565(kBackgrounds[shown]), Pixel(0, 150)) << "its border";
        Tap(50, 50);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(i == shown ? 1 : 0, counters[i]->taps) << "counter " << i;
            // Back to 0 so that the next round again expects exactly one tap on the shown page and
            // none on the others.
            counters[i]->taps = 0;
        }
    }
}

// Drives a strip on its own, without a tab view around it, so the fixture does by hand what the
// view otherwise does: it keeps the pages, checks the first tab and lays the strip out.
class StripTest : public ControlBench {
public:
    CVxFrameTabStrip* Strip(const std::vector<const char16_t*>& titles) {
        auto* strip = Place(new CVxFrameTabStrip(CVxFrameParams{}), {0, 200, 240, 222});
        for (const char16_t* title : titles) {
            CVxFrameTabParams params;
            params.m_text.Set(title);
            pages.push_back(std::make_unique<CVxFrameTab>(params));
            strip->AddTab(pages.back().get());
        }
        strip->CheckTab(0);
        strip->Relayout();
        Listen(strip->TabChosenSignal(), "chosen");
        return strip;
    }
    // Row 210 lies inside the strip's rows 200 to 221. The stop halfway, 117 for a drag from 230
    // to 5, gives the strip a move before the final one, and the stylus lifts where it last moved
    // to.
    void Drag(int fromX, int toX) {
        Down(fromX, 210);
        Move((fromX + toX) / 2, 210);
        Move(toX, 210);
        Up(toX, 210);
    }

    // The strip is given plain pointers, so the pages are owned here and live until the test ends.
    // They add up when Strip() is called more than once.
    std::vector<std::unique_ptr<CVxFrameTab>> pages;
};

TEST_F(StripTest, DraggingScrollsOnlyWhileTheTabsAreWiderThanTheStrip) {
    const std::vector<const char16_t*> narrow = {u"A", u"B", u"C", u"D", u"E", u"F"};
    const std::vector<const char16_t*> wide = {u"Generation", u"Techniques",     u"Statistics",
                                               u"Appearance", u"Sound and time", u"Hints"};
    struct Row {
        const char* name;
        const std::vector<const char16_t*>* titles;
        std::vector<std::pair<int, int>> drags;
        // 1: the last tab ends at the strip's right edge; 0: scrollX is 0.
        bool atRightEnd;
    };
    // Each row builds a new strip, so the last one repeats the two drags to the left before going
    // right. Two drags of 225 pixels are meant to overshoot, so that the scroll ends at its limit
    // and not where the stylus stopped.
    const Row rows[] = {
        {"narrow tabs do not move", &narrow, {{200, 20}}, false},
        {"narrow tabs dragged right stay", &narrow, {{20, 200}}, false},
        {"wide tabs dragged far left stop at the last tab", &wide, {{230, 5}, {230, 5}}, true},
        {"then dragged far right stop at 0",
         &wide,
         {{230, 5}, {230, 5}, {5, 230}, {5, 230}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVxFrameTabStrip* strip = Strip(*row.titles);
        events.clear();
        for (const auto& [from, to] : row.drags) {
            Drag(from, to);
        }
        const int last = strip->TabCount() - 1;
        if (row.atRightEnd) {
            EXPECT_LT(strip->ScrollX(), 0);
            // Right edges are exclusive, so 240 means that the last tab ends flush with the strip,
            // with no gap after it and nothing cut off.
            EXPECT_EQ(240, strip->TabButton(last)->GetRect().right);
        } else {
            EXPECT_EQ(0, strip->ScrollX());
            EXPECT_EQ(0, strip->TabButton(0)->GetRect().left);
        }
        // Compares addresses, not titles: row.titles points at one of the two vectors above. The
        // narrow rows leave open whether a drag chooses a tab.
        if (row.titles == &wide) {
            EXPECT_TRUE(events.empty()) << "a drag chooses no tab";
            EXPECT_TRUE(strip->TabButton(0)->IsPressed());
        }
        Root()->RemoveChild(strip);
    }
}

TEST_F(StripTest, NeighbouringTabsShareOnePixelColumn) {
    CVxFrameTabStrip* strip = Strip({u"One", u"Two", u"Three"});
    for (int i = 0; i + 1 < strip->TabCount(); ++i) {
        // As the right edge is exclusive, right - 1 is a tab's last column, and the next tab
        // starts on that same column instead of the one after.
        EXPECT_EQ(strip->TabButton(i)->GetRect().right - 1,
                  strip->TabButton(i + 1)->GetRect().left);
    }
    Tap((strip->TabButton(2)->GetRect().left + strip->TabButton(2)->GetRect().right) / 2, 210);
    EXPECT_EQ(Events{"chosen"}, events) << "a tap without a drag chooses the tab";
    EXPECT_TRUE(strip->TabButton(2)->IsPressed());
    EXPECT_FALSE(strip->TabButton(0)->IsPressed());
}

} // namespace
