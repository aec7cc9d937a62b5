// The text frame over the loaded theme, laid out in a font whose every glyph is 6 pixels wide
// and 14 high: typing, wrapping, scrolling, taps placing the caret, the one editing frame, the
// signals and what it paints.
#include "ControlHarness.h"

#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxFrameText.h"
#include "tests/support/StripFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kGlyph = 6;
constexpr int kLine = 14;
// A read-only text's lines keep this much more room at each end of the view: the theme's
// margin of 2 clear pixels inside the 1-pixel border, less the view's 2-pixel inset.
constexpr int kRoom = 1;

std::string Narrow(const String& text) {
    std::string narrow;
    for (const char16_t* c = text.Buffer(); c != nullptr && *c != 0; ++c) {
        narrow += *c == u'\r' ? '/' : static_cast<char>(*c);
    }
    return narrow;
}

String Wide(const std::string& text) {
    std::u16string wide;
    for (char c : text) {
        wide += c == '/' ? u'\r' : static_cast<char16_t>(c);
    }
    return String(wide.c_str());
}

// Writes the name of each signal it hears, in order.
class SignalLog {
public:
    SignalLog(Signal* signal, std::vector<std::string>& log, std::string name)
        : m_handler(u"", u"", new MemberDelegate<SignalLog>(this, &SignalLog::OnSignal)),
          m_log(log), m_name(std::move(name)) {
        signal->Connect(&m_handler);
    }
    void OnSignal(const EventArgs&) { m_log.push_back(m_name); }

private:
    Handler m_handler;
    std::vector<std::string>& m_log;
    std::string m_name;
};

struct Options {
    bool editable = true;
    bool singleLine = false;
    bool clearOnFirstEdit = false;
    bool scrollBar = false;
};

class TextFrameTest : public ControlHarness {
protected:
    void SetUp() override {
        ControlHarness::SetUp();
        LoadTheme();
        fontRef.Bind(&font, false);
    }

    CVxFrameText* Frame(Rect r, const std::string& text, Options o = {}) {
        CVxFrameTextParams params;
        params.m_editable = o.editable;
        params.m_singleLine = o.singleLine;
        params.m_clearOnFirstEdit = o.clearOnFirstEdit;
        params.m_scrollBar = o.scrollBar;
        auto* frame = Add(new CVxFrameText(params), r);
        frame->SetFont(fontRef);
        frame->SetText(Wide(text));
        return frame;
    }
    // Keys by code; '/' is Enter, '<' Backspace, '#' Delete, '{' and '}' left and right.
    void Type(const std::string& keys) {
        for (char k : keys) {
            switch (k) {
            case '/':
                Press(HardwareKeys::kEnter);
                break;
            case '<':
                Press(HardwareKeys::kBackspace);
                break;
            case '#':
                Press(HardwareKeys::kDelete);
                break;
            case '{':
                Press(HardwareKeys::kLeft);
                break;
            case '}':
                Press(HardwareKeys::kRight);
                break;
            default:
                Press(k == ' ' ? std::uint32_t{HardwareKeys::kSpace}
                               : static_cast<std::uint32_t>(k - 'a' + 'A'));
            }
        }
    }
    // The edited text with the caret as '^'.
    static std::string Caret(CVxFrameText& frame) {
        TextLayout& layout = frame.GetLayout();
        std::string text;
        for (const TextToken* t : layout.Tokens()) {
            std::string chars = t->IsWord()      ? Narrow(t->m_text)
                                : t->IsSpace()   ? " "
                                : t->IsNewline() ? "/"
                                                 : "";
            if (t == layout.CaretToken() && layout.IsEditing()) {
                chars.insert(t->IsWord() ? static_cast<std::size_t>(layout.CaretIndex())
                                         : chars.size(),
                             1, '^');
            }
            text += chars;
        }
        return text;
    }

    KeyedFontResource font{std::vector<int>(27, kGlyph), kLine, u"abcdefghijklmnopqrstuvwxyz "};
    ResourceRef fontRef;
};

TEST_F(TextFrameTest, TheDefaultRecordShowsFrameTextOnGreyInABorderAndTakesNoEdits) {
    CVxFrameTextParams params;
    auto* frame = Add(new CVxFrameText(params), {10, 10, 110, 40});
    EXPECT_EQ("FrameText", Narrow(frame->GetSourceText()));
    EXPECT_TRUE(frame->GetLayout().IsSingleLine());
    EXPECT_FALSE(frame->GetLayout().IsCentred() || frame->GetLayout().IsRightAligned());
    EXPECT_FALSE(frame->IsFocusable());
    Paint();
    EXPECT_EQ(Image::ToRgb565(0x000000), At(10, 25)) << "the border";
    EXPECT_EQ(Image::ToRgb565(0xE6E6E6), At(105, 35)) << "the background";
    EXPECT_FALSE(AllOf({12, 12, 60, 26}, Image::ToRgb565(0xE6E6E6))) << "the text";
    Tap(20, 20);
    EXPECT_FALSE(frame->GetLayout().IsEditing());
    EXPECT_EQ(nullptr, StylusState::Instance().ActiveText());
    EXPECT_EQ(nullptr, StylusState::Instance().Capture());
}

TEST_F(TextFrameTest, TypingEditsTheTokensAndCommitMakesThemTheSource) {
    CVxFrameText* frame = Frame({0, 0, 200, 40}, "");
    ChangeCounter changes(frame->ChangedSignal());
    Tap(100, 10);
    ASSERT_EQ(frame, StylusState::Instance().ActiveText());
    const struct {
        const char* keys;
        const char* after;
    } steps[] = {
        {"hi", "hi^"},    {" there", "hi there^"},  {"{{{{{{", "hi^ there"}, {"#", "hi^there"},
        {"<", "h^there"}, {"}}}}}}}}}", "hthere^"}, {"<<<<<<<", "^"},        {"ab", "ab^"},
    };
    for (const auto& s : steps) {
        Type(s.keys);
        EXPECT_EQ(s.after, Caret(*frame)) << s.keys;
    }
    EXPECT_EQ(19, changes.count) << "every edit fires, moves do not";
    EXPECT_EQ("", Narrow(frame->GetSourceText())) << "typing leaves the source as it was";
    frame->CommitText();
    EXPECT_EQ("ab", Narrow(frame->GetSourceText()));
}

TEST_F(TextFrameTest, EveryKeyReachingAnEditingFrameIsConsumedAndNoneOtherwise) {
    CVxFrameText* frame = Frame({0, 0, 200, 40}, "ab");
    Keyboard& keyboard = Keyboard::Instance();
    for (std::uint32_t key : {std::uint32_t{HardwareKeys::kF1}, std::uint32_t{'A'},
                              std::uint32_t{HardwareKeys::kLeft}}) {
        keyboard.KeyDown(key);
        top->DispatchKey();
        EXPECT_FALSE(keyboard.Consumed()) << key << " while not editing";
        keyboard.KeyUp(key);
    }
    Tap(5, 5);
    for (std::uint32_t key : {std::uint32_t{HardwareKeys::kF1}, std::uint32_t{HardwareKeys::kTab},
                              std::uint32_t{'A'}}) {
        keyboard.KeyDown(key);
        top->DispatchKey();
        EXPECT_TRUE(keyboard.Consumed()) << key << " while editing";
        keyboard.KeyUp(key);
    }
    EXPECT_EQ("aab", Narrow(frame->GetText())) << "F1 and Tab type nothing, 'a' an 'a'";
}

TEST_F(TextFrameTest, EnterInASingleLineFrameFiresEnterThenChangedAndInsertsNothing) {
    for (bool singleLine : {true, false}) {
        CVxFrameText* frame = Frame({0, 0, 200, 40}, "ab", {.singleLine = singleLine});
        std::vector<std::string> log;
        SignalLog enter(frame->EnterSignal(), log, "enter");
        SignalLog changed(frame->ChangedSignal(), log, "changed");
        Tap(20, 5);
        Type("/");
        EXPECT_EQ((std::vector<std::string>{"enter", "changed"}), log);
        EXPECT_EQ(singleLine ? "ab^" : "ab/^", Caret(*frame));
        top->RemoveChild(frame);
    }
}

TEST_F(TextFrameTest, BackspaceDeletesTheCharacterBeforeTheCaret) {
    // In a view 30 wide "ab cd" wraps after the space: line two starts with "cd".
    const struct {
        const char* name;
        int x, y; // tap, relative to the view
        const char* after;
    } cases[] = {
        {"inside a word", 8, 5, "^b cd"},
        {"at the start nothing", 1, 5, "^ab cd"},
        {"after the space", 19, 5, "ab^cd"},
        {"at the start of a wrapped line, the space before it", 1, 19, "ab^cd"},
        {"inside the wrapped word", 7, 19, "ab ^d"},
    };
    for (const auto& c : cases) {
        CVxFrameText* frame = Frame({0, 0, 34, 60}, "ab cd");
        Paint();
        ASSERT_EQ(2, frame->GetLayout().Lines().Count());
        ChangeCounter changes(frame->ChangedSignal());
        Tap(2 + c.x, 2 + c.y);
        Type("<");
        EXPECT_EQ(c.after, Caret(*frame)) << c.name;
        EXPECT_EQ(1, changes.count) << c.name << ": changed fires even when nothing goes";
        top->RemoveChild(frame);
    }
}

TEST_F(TextFrameTest, TextWrapsInsideTheInsetView) {
    CVxFrameText* frame = Frame({0, 0, 34, 60}, "abcd efgh", {.editable = false});
    Paint();
    EXPECT_EQ(2 * kLine, frame->GetHeight());
    EXPECT_EQ((Rect{2, 2, 32, 58}), frame->GetLayout().View());
    EXPECT_EQ(Ink(0), At(2 + kRoom, 2)) << "'a' at the view's corner, the room in";
    EXPECT_NE(Ink(0), At(2, 2)) << "the room before 'a'";
    EXPECT_EQ(Ink(4), At(2 + kRoom, 2 + kLine)) << "'e' starts line two";
    EXPECT_TRUE(AllOf({26 + kRoom, 2 + kLine, 32, 2 + 2 * kLine}, Image::ToRgb565(0xE6E6E6)))
        << "nothing after 'efgh'";
}

TEST_F(TextFrameTest, ATapPlacesTheCaretRelativeToTheViewAndTheCaretIsDrawnThere) {
    CVxFrameText* frame = Frame({20, 30, 80, 100}, "abcd efgh");
    Paint();
    Tap(20 + 2 + 11, 30 + 2 + 5);
    EXPECT_EQ("a^bcd efgh", Caret(*frame)) << "11 pixels into the view: after 'a'";
    Paint();
    const std::uint16_t caret = Image::ToRgb565(0x966464);
    EXPECT_EQ(caret, At(28, 40));
    EXPECT_EQ(caret, At(27, 40));
    EXPECT_EQ(caret, At(28, 31)) << "from a pixel above the line";
    EXPECT_NE(caret, At(28, 46)) << "to the line's last row";
    Tap(20 + 2 + 48, 30 + 2 + 5);
    EXPECT_EQ("abcd efg^h", Caret(*frame)) << "later taps only move the caret";
}

TEST_F(TextFrameTest, APlaceholderGoesWithTheFirstTapAndTypingShowsAfterACommitOfNothing) {
    CVxFrameText* frame = Frame({0, 0, 200, 40}, "name", {.clearOnFirstEdit = true});
    ChangeCounter changes(frame->ChangedSignal());
    Tap(30, 10);
    EXPECT_EQ("", Narrow(frame->GetSourceText()));
    EXPECT_EQ(1, changes.count);
    Type("ab");
    Tap(5, 10);
    EXPECT_EQ("^ab", Caret(*frame)) << "the second tap only moves the caret";
    frame->CommitText();
    EXPECT_EQ("ab", Narrow(frame->GetSourceText()));
    Type("##");
    frame->CommitText();
    EXPECT_EQ("", Narrow(frame->GetSourceText()));
    Paint();
    EXPECT_TRUE(AllOf({4, 2, 100, 16}, Image::ToRgb565(0xE6E6E6))) << "only the caret";
    Type("xy");
    Paint();
    EXPECT_EQ("xy^", Caret(*frame));
    EXPECT_EQ(Ink(23), At(2, 2)) << "'x' is drawn";
    EXPECT_EQ(Ink(24), At(8, 2)) << "'y' is drawn";

    frame->CommitText();
    String none;
    none.Set(nullptr);
    frame->SetText(none);
    ASSERT_FALSE(frame->GetSourceText().HasBuffer());
    Type("z");
    Paint();
    EXPECT_EQ("z^", Caret(*frame));
    EXPECT_EQ(Ink(25), At(2, 2)) << "a source without a buffer still lays out what is typed";
}

TEST_F(TextFrameTest, OneFrameEditsAtATime) {
    CVxFrameText* first = Frame({0, 0, 100, 30}, "one");
    CVxFrameText* second = Frame({0, 50, 100, 80}, "two");
    Tap(5, 5);
    EXPECT_TRUE(first->GetLayout().IsEditing());
    Tap(5, 55);
    EXPECT_FALSE(first->GetLayout().IsEditing()) << "the first loses its caret";
    EXPECT_TRUE(second->GetLayout().IsEditing());
    EXPECT_EQ(second, StylusState::Instance().ActiveText());
    second->ReleaseResources();
    EXPECT_FALSE(second->GetLayout().IsEditing()) << "a hidden frame shows no caret";
    top->RemoveChild(second);
    EXPECT_EQ(nullptr, StylusState::Instance().ActiveText());
}

TEST_F(TextFrameTest, SetTextWithTheSameTextFiresButKeepsTheCaret) {
    CVxFrameText* frame = Frame({0, 0, 200, 40}, "abc");
    Tap(2 + 7, 5);
    ASSERT_EQ("a^bc", Caret(*frame));
    ChangeCounter changes(frame->ChangedSignal());
    frame->SetText(String(u"abc"));
    EXPECT_EQ(1, changes.count);
    EXPECT_EQ("a^bc", Caret(*frame));
    frame->SetText(String(u"xyz"));
    EXPECT_EQ(2, changes.count);
    EXPECT_EQ("^xyz", Caret(*frame)) << "a new text starts at the first stop";
}

// Five lines of 14 in a view 26 high: the caret's line is kept in view, scrolling no more than
// it must.
TEST_F(TextFrameTest, MovingTheCaretScrollsItsLineIntoView) {
    CVxFrameText* frame = Frame({0, 0, 100, 30}, "a/b/c/d/e");
    Tap(3, 3);
    Paint();
    const struct {
        const char* key;
        const char* caret;
        int scroll;
    } steps[] = {
        {"down", "a/^b/c/d/e", 2}, {"down", "a/b/^c/d/e", 16}, {"down", "a/b/c/^d/e", 30},
        {"up", "a/b/^c/d/e", 28},  {"up", "a/^b/c/d/e", 14},   {"up", "^a/b/c/d/e", 0},
        {"up", "^a/b/c/d/e", 0},
    };
    for (const auto& s : steps) {
        Press(std::string(s.key) == "down" ? HardwareKeys::kDown : HardwareKeys::kUp);
        Paint();
        EXPECT_EQ(s.caret, Caret(*frame)) << s.key;
        EXPECT_EQ(s.scroll, frame->GetLayout().Scroll()) << s.key << " to " << s.caret;
    }
}

TEST_F(TextFrameTest, TheScrollBarFollowsTheTextAndScrollsIt) {
    CVxFrameText* shortText = Frame({0, 0, 100, 60}, "a/b", {.scrollBar = true});
    CVxFrameScrollBar* bar = shortText->ScrollBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ((Rect{92, 0, 100, 60}), bar->GetRect()) << "as thick as the theme's bars";
    Paint();
    EXPECT_FALSE(bar->IsNeeded()) << "short text: the thumb spans the range";
    EXPECT_EQ(Image::ToRgb565(0xE6E6E6), At(96, 30)) << "and the bar is not drawn";
    top->RemoveChild(shortText);

    CVxFrameText* frame = Frame({0, 0, 100, 60}, "a/b/c/d/e/f/g", {.scrollBar = true});
    bar = frame->ScrollBar();
    Paint();
    // 7 lines of 14 in a view 56 high, and 2 pixels of room below the last: 44 to scroll; the
    // range is that and the frame's 60.
    EXPECT_FLOAT_EQ(104.0f, bar->Max());
    EXPECT_FLOAT_EQ(0.0f, bar->ThumbStart());
    EXPECT_FLOAT_EQ(60.0f, bar->ThumbEnd());
    Tap(96, 59); // below the thumb (0..34 pixels): one page down, up to the end
    EXPECT_EQ(44, frame->GetLayout().Scroll());
    Paint();
    EXPECT_FLOAT_EQ(44.0f, bar->ThumbStart());
    EXPECT_EQ(Ink(4), At(2, 2 + 4 * kLine - 44)) << "'e' moved up by the scroll";
    // Scrolled to its end, the last line 'g' shows whole and ends 4 pixels above the frame's
    // bottom (the view's inset and the room below the last line), clear of the border.
    int gTop = -1;
    int gBottom = -1;
    for (int y = 0; y < 60; ++y) {
        if (At(2, y) == Ink(6)) {
            gTop = gTop < 0 ? y : gTop;
            gBottom = y + 1;
        }
    }
    EXPECT_EQ(60 - 4 - kLine, gTop) << "the last line's box ends 4 pixels above the bottom";
    EXPECT_EQ(gTop + kLine - 1, gBottom) << "every row of the glyph shows (the strip's marker "
                                            "row takes none of the screen)";
}

// "aaaaaaa bbbbbbb" is 90 pixels wide: it fits the frame's full 96-pixel view (94 with the room
// at its ends), but not the 88 left beside the 8-pixel bar (86), with the same 2-pixel gap to
// the bar as to the border.
TEST_F(TextFrameTest, WhileTheScrollBarShowsTheTextWrapsInTheWidthItLeaves) {
    const struct {
        const char* name;
        const char* text;
        bool bar;
        int bLeft; // where "bbbbbbb" starts on the screen
        int bTop;
    } cases[] = {
        {"fits: the whole width", "aaaaaaa bbbbbbb", false, 2 + kRoom + 8 * kGlyph, 2},
        {"scrolls: wraps beside the bar", "aaaaaaa bbbbbbb/c/d/e", true, 2 + kRoom, 2 + kLine},
    };
    for (const auto& c : cases) {
        CVxFrameText* frame =
            Frame({0, 0, 100, 44}, c.text, {.editable = false, .scrollBar = true});
        Paint();
        EXPECT_EQ(c.bar, frame->ScrollBar()->IsNeeded()) << c.name;
        EXPECT_EQ((Rect{2, 2, c.bar ? 90 : 98, 42}), frame->ViewRect()) << c.name;
        EXPECT_EQ(Ink(1), At(c.bLeft, c.bTop)) << c.name;
        EXPECT_EQ(Ink(1), At(c.bLeft + 7 * kGlyph - 1, c.bTop)) << c.name << ": all of it";
        top->RemoveChild(frame);
    }
}

// A frame 60 high: a view of 56, four lines of 14. Empty lines at the start only centre a short
// text: a read-only one gives up as few of them as it must, and those at the end do not count,
// before it scrolls; scrolling, it keeps 2 pixels of room below its last line.
TEST_F(TextFrameTest, AReadOnlyTextGivesUpItsEmptyLinesBeforeItScrolls) {
    const struct {
        const char* name;
        const char* text;
        bool editable;
        int first; // the scroll positions
        int last;
    } cases[] = {
        {"fits: nothing given up", "/a/b", false, 0, 0},
        {"fits to the pixel: the room below from a leading line", "//a/b", false, 2, 2},
        {"gives up as few leading lines as will do", "///a/b/c", false, 30, 30},
        {"the empty lines at its end do not count", "a/b/c/d//", false, 0, 0},
        {"too long anyway: all given up, then it scrolls", "//a/b/c/d/e", false, 28, 44},
        {"an edited text keeps its empty lines", "///a/b/c", true, 0, 30},
    };
    for (const auto& c : cases) {
        CVxFrameText* frame =
            Frame({0, 0, 100, 60}, c.text, {.editable = c.editable, .scrollBar = true});
        Paint();
        EXPECT_EQ(c.first, frame->FirstScroll()) << c.name;
        EXPECT_EQ(c.last, frame->LastScroll()) << c.name;
        EXPECT_EQ(c.last > c.first, frame->ScrollBar()->IsNeeded()) << c.name;
        EXPECT_EQ(c.first, frame->GetLayout().Scroll()) << c.name << ": shown from its start";
        std::string text = c.text;
        const int aLine = static_cast<int>(text.find('a'));
        EXPECT_EQ(Ink(0), At(2 + (c.editable ? 0 : kRoom), 2 + aLine * kLine - c.first))
            << c.name << ": 'a' drawn there";
        frame->GetLayout().SetScroll(1000);
        frame->ScrollToStart();
        Paint();
        EXPECT_EQ(c.first, frame->GetLayout().Scroll()) << c.name << ": back at its start";
        top->RemoveChild(frame);
    }
}

class TallLineTest : public TextFrameTest {
protected:
    // The rows of column x from top to bottom (ends exclusive): 'B' border, 'C' caret, '.' the
    // frame's background, 'a' the ink of 'a', '?' anything else.
    std::string Column(int x, int top, int bottom) const {
        std::string rows;
        for (int y = top; y < bottom; ++y) {
            const std::uint16_t p = At(x, y);
            rows += p == Image::ToRgb565(0x000000)   ? 'B'
                    : p == Image::ToRgb565(0x966464) ? 'C'
                    : p == Image::ToRgb565(0xE6E6E6) ? '.'
                    : p == Ink(0)                    ? 'a'
                                                     : '?';
        }
        return rows;
    }

    // 16 rows high: 15 glyph rows under the marker row.
    KeyedFontResource tall{std::vector<int>(27, kGlyph), 16, u"abcdefghijklmnopqrstuvwxyz "};
    ResourceRef tallRef;
};

// In a frame 18 high the view is 14 rows and the inside of the border 16: a single line of 15
// glyph rows is centred on the inside, drawn over the view's edges, and its caret runs from the
// row above the line to the row below it.
TEST_F(TallLineTest, ASingleLineTallerThanItsViewIsCentredInsideTheBorder) {
    tallRef.Bind(&tall, false);
    CVxFrameText* frame = Frame({10, 10, 70, 28}, "ab", {.singleLine = true});
    frame->SetFont(tallRef);
    Paint();
    EXPECT_EQ("Baaaaaaaaaaaaaaa.B", Column(14, 10, 28)) << "through 'a'";
    Tap(13, 18);
    ASSERT_EQ("^ab", Caret(*frame));
    Paint();
    EXPECT_EQ("CCCCCCCCCCCCCCCCCB", Column(11, 10, 28)) << "the caret before 'a'";
    EXPECT_EQ("Baaaaaaaaaaaaaaa.B", Column(14, 10, 28)) << "through 'a' while editing";
}

} // namespace
