// The text layout engine over a font whose every glyph is 6 pixels wide and 14 high: tokens,
// wrapping, alignment, the scroll range, caret moves, edits, taps and the round trip to text.
//
// In the tables a text's caret is written '^' and a newline '/'.
#include "media/TextLayout.h"
#include "media/ResourceRef.h"
#include "tests/support/StripFonts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// With every glyph this wide, n letters and spaces measure 6 * n pixels and line k, counted from
// 0, starts at 14 * k. The expected positions in the tables follow from these two numbers.
constexpr int kGlyph = 6;
constexpr int kLine = 14;

// The 27 widths belong to the 26 letters and the space at the end of the string, so the count and
// the string have to change together.
KeyedFontResource EvenFont() {
    return KeyedFontResource(std::vector<int>(27, kGlyph), kLine, u"abcdefghijklmnopqrstuvwxyz ");
}

std::u16string Wide(const std::string& text) {
    std::u16string wide;
    for (char c : text) {
        // The slash stands for a carriage return, so a literal slash cannot be tested. A '\n'
        // passes through unchanged, which lets the tests show that it is not treated as a newline.
        wide += c == '/' ? u'\r' : static_cast<char16_t>(c);
    }
    return wide;
}

std::string Narrow(const char16_t* text) {
    std::string narrow;
    // The reverse of Wide. A null buffer gives an empty string, and the cast below only suits the
    // plain ASCII text used here.
    for (const char16_t* c = text; c != nullptr && *c != 0; ++c) {
        narrow += *c == u'\r' ? '/' : static_cast<char>(*c);
    }
    return narrow;
}

// One letter per token: '|' stop, 'w' word, '_' space, 'n' newline, '~' soft break.
std::string Kinds(TextLayout& layout) {
    std::string kinds;
    for (const TextToken* t : layout.Tokens()) {
        // The soft break is what remains when the other four questions are answered no, so a new
        // kind of token would also show up as '~'.
        kinds += t->IsCaretStop() ? '|'
                 : t->IsWord()    ? 'w'
                 : t->IsSpace()   ? '_'
                 : t->IsNewline() ? 'n'
                                  : '~';
    }
    return kinds;
}

// The text the tokens hold, with the caret.
std::string Render(TextLayout& layout) {
    std::string text;
    for (const TextToken* t : layout.Tokens()) {
        // Caret stops and soft breaks add no characters, so a wrapped text renders the same as an
        // unwrapped one. Use Kinds to see the difference.
        std::string chars = t->IsWord() ? Narrow(t->m_text.Buffer()) : t->IsSpace() ? " " : "";
        if (t->IsNewline()) {
            chars = "/";
        }
        if (t == layout.CaretToken()) {
            if (t->IsWord()) {
                // Inside a word the caret index counts letters, so index 2 in "abcd" gives
                // "ab^cd". On other tokens the caret is written after the token's own text, which
                // for a stop is empty.
                chars.insert(static_cast<std::size_t>(layout.CaretIndex()), "^");
            } else {
                chars += "^";
            }
        }
        text += chars;
    }
    return text;
}

// What each line shows, and where its first token starts.
struct LineView {
    std::string text;
    int left;
    // Lets EXPECT_EQ compare whole vectors of lines.
    friend bool operator==(const LineView&, const LineView&) = default;
};
// Makes a failed comparison print text and position, such as 'ab '@9.
std::ostream& operator<<(std::ostream& out, const LineView& line) {
    return out << "'" << line.text << "'@" << line.left;
}

std::vector<LineView> Lines(TextLayout& layout) {
    std::vector<LineView> lines;
    for (TextLayout::Line* line : layout.Lines()) {
        // A line without items has no token to measure, so its left edge is given as 0.
        LineView view{"",
                      line->Items().Count() > 0 ? (*line->Items().begin())->Get()->m_rect.left : 0};
        // Reads the line's own items, not the full token list. A space left out at a wrapped
        // line's start is therefore missing here although Tokens() still holds it.
        for (const ItemRef<TextToken>* ref : line->Items()) {
            const TextToken* t = ref->Get();
            view.text += t->IsWord() ? Narrow(t->m_text.Buffer()) : "";
            view.text += t->IsSpace() ? " " : t->IsNewline() ? "/" : "";
        }
        lines.push_back(view);
    }
    return lines;
}

// Lines of "a", each but the last ending in a newline.
std::vector<LineView> Column(int lines) {
    // The count must be at least 1: for 0 the subtraction gives -1, which the cast turns into a
    // huge size. Column(10) is nine times "a/" and then "a".
    std::vector<LineView> column(static_cast<std::size_t>(lines - 1), {"a/", 0});
    column.push_back({"a", 0});
    return column;
}

class TextLayoutTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The font must be bound before it is handed to the layout, since without one the layout
        // places nothing.
        fontRef.Bind(&font, false);
        layout.SetFont(fontRef);
        layout.SetSingleLine(false);
    }

    void Lay(const std::string& text, int width, int height = 100) {
        String source(Wide(text).c_str());
        layout.SetSource(source);
        layout.SetView({0, 0, width, height});
        // The full sequence is source and view, then tokens, then lines. Layout works on the
        // tokens Tokenise made, so the two calls cannot be swapped. After it the layout is no
        // longer dirty.
        layout.MarkDirty();
        layout.Tokenise();
        layout.Layout();
    }
    // Lays the text out in a wide view and starts editing with the caret at the '^'.
    void Edit(const std::string& marked, bool singleLine = false) {
        std::string text = marked;
        // The marked text must contain a '^'; without one, find returns npos and erase throws.
        const std::size_t caret = text.find('^');
        text.erase(caret, 1);
        layout.SetSingleLine(singleLine);
        // At 1000 pixels up to 166 glyphs fit on a line, so the short texts used here do not wrap
        // and no soft breaks get in the way of the edits.
        Lay(text, 1000);
        layout.BeginEditing();
        // Editing starts on the first stop and one step right passes one character, so text.size()
        // steps are enough to reach the end. The loop leaves early once the rendering matches.
        for (std::size_t i = 0; i < text.size() && Render(layout) != marked; ++i) {
            layout.CaretRight();
        }
        ASSERT_EQ(marked, Render(layout)) << "the caret could not be placed";
    }
    // Keys: '<' left, '>' right, '#' delete forward, '_' space, '/' newline, else the letter.
    bool Keys(const std::string& keys) {
        // Only the last key's answer survives, and an empty key string gives false.
        bool result = false;
        for (char key : keys) {
            switch (key) {
            case '<':
                result = layout.CaretLeft();
                break;
            case '>':
                result = layout.CaretRight();
                break;
            case '#':
                result = layout.DeleteForward();
                break;
            case '_':
                result = layout.InsertSpace();
                break;
            case '/':
                result = layout.InsertNewline();
                break;
            default:
                result = layout.InsertChar(static_cast<char16_t>(key));
            }
        }
        return result;
    }

    // Declared before the reference and the layout that use it, so it is destroyed after both.
    KeyedFontResource font = EvenFont();
    ResourceRef fontRef;
    TextLayout layout;
};

TEST_F(TextLayoutTest, TokenisingAlternatesCaretStopsWithContent) {
    // An empty text still has one stop, so the caret has somewhere to be. Two spaces are two
    // tokens with a stop between them, and a tab or '\n' stays inside a word: "a\tb\nc" is a
    // single word.
    const struct {
        const char* text;
        const char* kinds;
    } cases[] = {
        {"", "|"}, {"ab cd", "|w|_|w|"}, {"a/b", "|w|n|w|"}, {"  a", "|_|_|w|"}, {"a\tb\nc", "|w|"},
    };
    for (const auto& c : cases) {
        Lay(c.text, 1000);
        EXPECT_EQ(c.kinds, Kinds(layout)) << c.text;
    }
}

TEST_F(TextLayoutTest, WrapsAlignsAndMeasuresTheScrollRange) {
    enum Align { kLeft, kCentred, kRight };
    // Fitting is strict. In "ab cd ef" at width 30, "ab " takes 18 and "cd" would end at 18 + 12 =
    // 30, which is not below 30, so it wraps. In "abcd efgh" the space itself ends at 30, moves to
    // line two and is dropped there.
    const struct {
        const char* name;
        const char* text;
        int width;
        Align align;
        // Right-aligned "abc" starts at 100 - 18 = 82. Centred in 99 it starts at (99 - 18) / 2,
        // cut to 40, and 17 letters give (99 - 102) / 2, cut towards zero to -1. A trailing space
        // is not counted: "ab " in 30 starts at (30 - 12) / 2 = 9.
        std::vector<LineView> lines;
        // This is the text height less the view height and not below 0: ten lines give 140 - 100 =
        // 40, while five lines are 70 high and give 0.
        int scrollRange;  // in a view 100 high
        // Taken off both ends: 3 in a view of 30 leaves 24, so "cd" ending at 30 wraps and lines
        // start at 3. A right-aligned "abc" with 5 starts at 100 - 5 - 18 = 77.
        int sideRoom = 0; // kept free at each end of a line
    } cases[] = {
        {"one line", "ab cd", 100, kLeft, {{"ab cd", 0}}, 0},
        {"the space that does not fit starts line two and is left out",
         "abcd efgh",
         30,
         kLeft,
         {{"abcd", 0}, {"efgh", 0}},
         0},
        {"a word that just fits is no fit: x + width must stay below the width",
         "ab cd ef",
         30,
         kLeft,
         {{"ab ", 0}, {"cd ", 0}, {"ef", 0}},
         0},
        {"a word wider than the view overhangs its own line",
         "abcdefghijklm",
         30,
         kLeft,
         {{"abcdefghijklm", 0}},
         0},
        {"after an overhang the next word wraps",
         "abcdefgh ij",
         30,
         kLeft,
         {{"abcdefgh", 0}, {"ij", 0}},
         0},
        {"newlines end lines", "a/b", 100, kLeft, {{"a/", 0}, {"b", 0}}, 0},
        {"an empty text is one empty line", "", 100, kLeft, {{"", 0}}, 0},
        {"right-aligned", "abc", 100, kRight, {{"abc", 82}}, 0},
        {"centred halves the room, truncating", "abc", 99, kCentred, {{"abc", 40}}, 0},
        {"an overhanging centred line shifts left",
         "abcdefghijklmnopq",
         99,
         kCentred,
         {{"abcdefghijklmnopq", -1}},
         0},
        {"each line aligns by its own width",
         "abcd efgh ij",
         60,
         kRight,
         {{"abcd efgh", 6}, {"ij", 48}},
         0},
        {"ten lines of 14 in a view 100 high scroll by 40", "a/a/a/a/a/a/a/a/a/a", 100, kLeft,
         Column(10), 40},
        {"five lines need no scrolling", "a/a/a/a/a", 100, kLeft, Column(5), 0},
        {"the space a line ends in does not count in centring",
         "ab cd ef",
         30,
         kCentred,
         {{"ab ", 9}, {"cd ", 9}, {"ef", 9}},
         0},
        {"the side room narrows the lines and starts them inside it",
         "ab cd",
         30,
         kLeft,
         {{"ab ", 3}, {"cd", 3}},
         0,
         3},
        {"the side room ends a right-aligned line inside it",
         "abc",
         100,
         kRight,
         {{"abc", 77}},
         0,
         5},
    };
    for (const auto& c : cases) {
        // All the cases share one layout, so both alignment flags and the side room are set afresh
        // for each; left is simply neither flag.
        layout.SetCentred(c.align == kCentred);
        layout.SetRightAligned(c.align == kRight);
        layout.SetSideRoom(c.sideRoom);
        Lay(c.text, c.width);
        EXPECT_EQ(c.lines, Lines(layout)) << c.name;
        EXPECT_EQ(c.scrollRange, layout.ScrollRange()) << c.name;
    }
}

// A text laid out once takes a new side room at its next Layout, with nothing else changed.
TEST_F(TextLayoutTest, ANewSideRoomTakesEffectAtTheNextLayout) {
    // At width 40 the text needs 30 and fits. A room of 6 leaves 40 - 12 = 28, so "cd" wraps.
    // Going back to 0 must also remove the soft break again.
    const struct {
        int sideRoom;
        std::vector<LineView> lines;
    } steps[] = {
        {0, {{"ab cd", 0}}},
        {6, {{"ab ", 6}, {"cd", 6}}},
        {0, {{"ab cd", 0}}},
    };
    // Laid out just once, outside the loop. The steps neither mark the layout dirty nor tokenise,
    // so SetSideRoom alone has to make the next Layout do its work.
    Lay("ab cd", 40);
    for (const auto& s : steps) {
        layout.SetSideRoom(s.sideRoom);
        layout.Layout();
        EXPECT_EQ(s.lines, Lines(layout)) << "room " << s.sideRoom;
    }
}

// Asked to, the layout breaks a word too wide for a line of its own after as many letters as
// fit, and joins it again when it lays out anew.
TEST_F(TextLayoutTest, AWordTooWideForItsLineIsBrokenWhereTheLineEndsWhenAsked) {
    // A broken piece may fill the line exactly: five letters of 6 make 30 in a view of 30. The
    // remainder follows the usual strict rule, so "fgh " takes 24 and "ij", ending at 36, wraps.
    // At width 5 no letter fits, yet one is placed per line so the layout moves on.
    const struct {
        const char* name;
        const char* text;
        int width;
        std::vector<LineView> lines;
    } cases[] = {
        {"five letters of 6 fill 30",
         "abcdefghijklm",
         30,
         {{"abcde", 0}, {"fghij", 0}, {"klm", 0}}},
        {"the rest wraps on as usual", "abcdefgh ij", 30, {{"abcde", 0}, {"fgh ", 0}, {"ij", 0}}},
        {"a word as wide as the view stays whole", "abcde", 30, {{"abcde", 0}}},
        {"one letter a line when none fits", "abc", 5, {{"a", 0}, {"b", 0}, {"c", 0}}},
    };
    layout.SetBreakLongWords(true);
    for (const auto& c : cases) {
        Lay(c.text, c.width);
        EXPECT_EQ(c.lines, Lines(layout)) << c.name;
        // The breaks are a matter of display only, so the text read back must hold no trace of
        // them.
        EXPECT_EQ(c.text, Narrow(layout.GetText().Buffer())) << c.name << ": the same text";
        // Only the view changes here, without a new Tokenise, so Layout itself has to put the
        // pieces back together.
        layout.SetView({0, 0, 1000, 100});
        layout.Layout();
        EXPECT_EQ((std::vector<LineView>{{c.text, 0}}), Lines(layout)) << c.name;
        Lay(c.text, 1000);
        // Lines would look right even if a word stayed in two pieces side by side. Comparing the
        // token kinds before narrowing and after widening catches pieces or stops left behind.
        const std::string whole = Kinds(layout);
        layout.SetView({0, 0, c.width, 100});
        layout.Layout();
        layout.SetView({0, 0, 1000, 100});
        layout.Layout();
        EXPECT_EQ(whole, Kinds(layout)) << c.name << ": joined again, token for token";
    }
}

TEST_F(TextLayoutTest, SoftBreaksComeAndGoWithEachLayout) {
    Lay("abcd efgh", 30);
    // The soft break goes in ahead of the space that did not fit and has a caret stop on either
    // side, so stops and content still alternate.
    EXPECT_EQ("|w|~|_|w|", Kinds(layout));
    layout.SetView({0, 0, 100, 100});
    layout.Layout();
    EXPECT_EQ("|w|_|w|", Kinds(layout));
    EXPECT_EQ(1u, Lines(layout).size());
}

TEST_F(TextLayoutTest, DeleteAtTheEndOfAWrappedLineJoinsTheNextLine) {
    Lay("abcd efgh", 30);
    ASSERT_EQ("|w|~|_|w|", Kinds(layout)) << "the line wraps after abcd";
    layout.BeginEditing();
    // Three steps go through the word at 1, 2 and 3, and the fourth lands on the stop after it.
    // That stop lies before the soft break, not directly before the space.
    Keys(">>>>");
    ASSERT_EQ("abcd^ efgh", Render(layout));
    EXPECT_TRUE(Keys("#")) << "the soft break is stepped over";
    // The space was deleted and not the soft break, which would have left the text unchanged.
    EXPECT_EQ("abcdefgh", Narrow(layout.GetText().Buffer()));
}

TEST_F(TextLayoutTest, ALetterTypedAfterAWordJoinsThatWord) {
    const struct {
        const char* before;
        const char* kinds;
    } cases[] = {
        {"ab^", "|w|"},
        {"ab^ cd", "|w|_|w|"},
        {"ab/cd^", "|w|n|w|"},
    };
    for (const auto& c : cases) {
        Edit(c.before);
        ASSERT_TRUE(Keys("x")) << c.before;
        // Two neighbouring words with only a stop between them would render just like one, so the
        // token kinds are compared and not the text.
        EXPECT_EQ(c.kinds, Kinds(layout)) << c.before << ": one word, not the word and a new one";
    }
}

TEST_F(TextLayoutTest, WithoutAFontOrAViewNothingIsPlaced) {
    // Has a source and a view but no font, so the font alone accounts for the missing tokens.
    TextLayout bare;
    bare.SetSource(String(u"ab cd"));
    bare.SetView({0, 0, 100, 100});
    bare.Tokenise();
    bare.Layout();
    EXPECT_EQ("|", Kinds(bare)) << "no font: only the first stop";
    EXPECT_EQ(0, bare.ScrollRange());

    // Here the font is present and the width is 0. No lines are made and the range is 0, although
    // the ten lines would be 140 high in a view of 100.
    Lay("a/a/a/a/a/a/a/a/a/a", 0);
    EXPECT_EQ(0, layout.Lines().Count());
    EXPECT_EQ(0, layout.ScrollRange());
}

TEST_F(TextLayoutTest, TheTextComesBackFromTheTokens) {
    for (const char* text : {"", "a", "ab cd", "a/b", "  lead", "trail  ", "a// b", "x\ty\nz",
                             "abcdefgh ijklmnop qrst uvwx"}) {
        // The widths give no wrapping, some wrapping and the extreme: at 7 a single glyph of 6
        // fits and nothing more. Soft breaks and left-out spaces must not reach the text read
        // back.
        for (int width : {1000, 30, 7}) {
            Lay(text, width);
            EXPECT_EQ(text, Narrow(layout.GetText().Buffer())) << text << " in " << width;
        }
    }
}

TEST_F(TextLayoutTest, CaretMovesAndEdits) {
    // Inside a word the caret index runs from 1 to length - 1, and both ends belong to the stops.
    // That is why deleting the "c" in "ab^c" moves the caret to the stop after "ab", and why
    // stepping right past a one-letter word goes from stop to stop.
    const struct {
        const char* name;
        const char* before;
        const char* keys;
        const char* after;
        // In "#<<<>>>>" on "a^b" the delete leaves "a^", the lefts stop at the start and the first
        // right reaches the end, so the last right returns false.
        bool result; // of the last key
        bool singleLine = false;
    } cases[] = {
        {"right from a stop enters a word at 1", "^abc", ">", "a^bc", true},
        {"right leaves a word onto its stop", "ab^c", ">", "abc^", true},
        {"right passes over a space", "^ ab", ">", " ^ab", true},
        {"right passes over a one-letter word", "^a b", ">", "a^ b", true},
        {"right stops at the end", "ab^", ">", "ab^", false},
        {"left from a stop enters a word at length - 1", "abc^", "<", "ab^c", true},
        {"left passes over a newline", "a/^b", "<", "a^/b", true},
        {"left stops at the start", "^abc", "<<", "^abc", false},
        {"a letter inside a word", "a^b", "x", "ax^b", true},
        {"a letter on the stop after a word joins it", "ab^", "x", "abx^", true},
        {"a letter on the stop before a word starts it", "^ab", "x", "x^ab", true},
        {"a letter between two spaces is a new word", "ab ^ cd", "x", "ab x^ cd", true},
        {"letters into an empty text", "^", "xy", "xy^", true},
        {"a space inside a word splits it", "ab^cd", "_", "ab ^cd", true},
        {"a space on a stop", "ab^", "_", "ab ^", true},
        {"a newline inside a word", "ab^cd", "/", "ab/^cd", true},
        {"no newline in single-line mode", "ab^cd", "/", "ab^cd", false, true},
        {"delete a one-letter word and its stop", "^a b", "#", "^ b", true},
        {"delete the first letter of a word", "^ab", "#", "^b", true},
        {"delete inside a word", "a^bc", "#", "a^c", true},
        {"delete the last letter leaves the caret after the word", "ab^c", "#", "ab^", true},
        {"delete a space joins the words", "ab^ cd", "#", "ab^cd", true},
        {"delete a newline", "a^/b", "#", "a^b", true},
        {"delete at the end deletes nothing", "abc^", "#", "abc^", false},
        {"delete in an empty text", "^", "#", "^", false},
        {"typing after a joined pair extends the first word", "ab^ cd", "#x", "abx^cd", true},
        {"a word deleted letter by letter", "^abc", "###", "^", true},
        {"edits then moves stay in the text", "a^b", "#<<<>>>>", "a^", false},
    };
    for (const auto& c : cases) {
        Edit(c.before, c.singleLine);
        EXPECT_EQ(c.result, Keys(c.keys)) << c.name;
        EXPECT_EQ(c.after, Render(layout)) << c.name;
        // Render reads the tokens and GetText rebuilds the text, so removing the caret mark allows
        // the two to be checked against each other.
        std::string plain = c.after;
        plain.erase(plain.find('^'), 1);
        EXPECT_EQ(plain, Narrow(layout.GetText().Buffer())) << c.name;
    }
}

TEST_F(TextLayoutTest, NothingMovesOrChangesWhileNotEditing) {
    // BeginEditing is left out on purpose: without it the keys below return false and the tap is
    // ignored.
    Lay("ab cd", 1000);
    EXPECT_FALSE(layout.CaretRight());
    EXPECT_FALSE(layout.CaretLeft());
    EXPECT_FALSE(layout.InsertChar(u'x'));
    EXPECT_FALSE(layout.InsertSpace());
    EXPECT_FALSE(layout.InsertNewline());
    EXPECT_FALSE(layout.DeleteForward());
    layout.HitTest(20, 5);
    EXPECT_EQ("^ab cd", Render(layout)) << "the caret stays on the first stop";
    EXPECT_FALSE(layout.IsDirty());
}

TEST_F(TextLayoutTest, ATapPlacesTheCaret) {
    // A tap takes the glyph it falls in and goes before it: x 13 is in "c" (12 to 18), and x 53 is
    // in "h" (48 to 54) and still goes before it. Line two covers y 14 to 28, so 7,20 hits the "j"
    // at 6 to 12.
    const struct {
        const char* name;
        int x, y;
        const char* after;
    } cases[] = {
        // "abcd efgh ij" in 60: line one "abcd efgh" (0..54), line two "ij".
        {"on a letter's left part: before it", 13, 5, "ab^cd efgh ij"},
        {"on the first letter: the stop before the word", 3, 5, "^abcd efgh ij"},
        {"on the last letter: before it, never past the word", 53, 5, "abcd efg^h ij"},
        {"on a space: before it", 26, 5, "abcd^ efgh ij"},
        {"right of a line's end: the end of that line", 58, 5, "abcd efgh^ ij"},
        {"below the text: the end of the text", 5, 90, "abcd efgh ij^"},
        {"second line", 7, 20, "abcd efgh i^j"},
        {"above the view: nothing", 7, -1, "^abcd efgh ij"},
    };
    for (const auto& c : cases) {
        // Laying out again before each tap brings the caret back to the first stop, which is what
        // the tap above the view relies on.
        Lay("abcd efgh ij", 60);
        layout.BeginEditing();
        layout.HitTest(c.x, c.y);
        EXPECT_EQ(c.after, Render(layout)) << c.name;
    }
}

TEST_F(TextLayoutTest, ATapCountsTheScroll) {
    Lay("a/b/c/d", 60, 28);
    layout.BeginEditing();
    // Four lines are 56 high in a view of 28, so the range is 28 and this scrolls to the very end.
    layout.SetScroll(layout.ScrollRange());
    ASSERT_EQ(28, layout.Scroll());
    // View y 5 plus the scroll of 28 is 33 in the text, inside the third line (28 to 42). x 1 is
    // on its first letter, so the caret takes the stop before "c".
    layout.HitTest(1, 5);
    EXPECT_EQ("a/b/^c/d", Render(layout));
}

// A space left out at a line's start keeps no rectangle from an earlier layout in which it was
// drawn: the tap lands beyond the end of the line, not on the ghost of the space.
TEST_F(TextLayoutTest, ATapNeverLandsOnALeftOutSpace) {
    // At width 40 "aaaa " ends at 30 and "bb" would end at 42, so it wraps. At 62 the first ten
    // glyphs take 60 and the following space would end at 66, so that space moves to line two.
    Lay("aaaa bb cc dd", 40);        // line two "bb cc " with the last space at 30..36
    layout.SetView({0, 0, 62, 100}); // now that space starts line two and is left out
    layout.Layout();
    ASSERT_EQ((std::vector<LineView>{{"aaaa bb cc", 0}, {"dd", 0}}), Lines(layout));
    for (const TextToken* t : layout.Tokens()) {
        if (t->IsSpace() && t->m_rect.top == kLine) {
            EXPECT_TRUE(t->m_rect.IsEmpty());
        }
    }
    layout.BeginEditing();
    // The point lies where the space was drawn in the first layout. Line two now holds only "dd",
    // ending at 12, so the tap counts as right of the line's end.
    layout.HitTest(32, 20);
    EXPECT_EQ("aaaa bb cc dd^", Render(layout));
}

TEST_F(TextLayoutTest, OneWordWiderThanTheViewKeepsEveryIndexInside) {
    Lay("abcdefghijklmnop", 30);
    layout.BeginEditing();
    // The word is 96 wide in a view of 30 and can still be hit outside it. 80 / 6 is 13, so the
    // caret goes before the 14th letter, and its offset in the token is 13 * 6 = 78.
    layout.HitTest(80, 5);
    EXPECT_EQ("abcdefghijklm^nop", Render(layout)) << "on the overhang";
    EXPECT_EQ(78, layout.CaretOffsetInToken());
    layout.HitTest(500, 5);
    // Past the end of the word the caret sits on the last stop, so there is nothing left to delete
    // or to step over.
    EXPECT_EQ("abcdefghijklmnop^", Render(layout)) << "beyond the word";
    EXPECT_FALSE(layout.DeleteForward());
    EXPECT_FALSE(layout.CaretRight());
}

TEST_F(TextLayoutTest, AnEmptyTextTakesEveryKeyAndTapSafely) {
    Lay("", 60);
    layout.BeginEditing();
    // The points lie at the corner, below and right of the text, and left of the view. There is
    // just one stop, so the caret cannot go anywhere else.
    for (auto [x, y] : {std::pair{0, 0}, {100, 100}, {-5, 3}}) {
        layout.HitTest(x, y);
        EXPECT_EQ("^", Render(layout));
    }
    EXPECT_FALSE(Keys("<"));
    EXPECT_FALSE(Keys(">"));
    EXPECT_FALSE(Keys("#"));
    EXPECT_EQ(0, layout.CaretOffsetInToken());
}

// As a text frame emptied and committed leaves it: typing must still lay out.
TEST_F(TextLayoutTest, ASourceWithoutABufferLaysOutLikeTheEmptyText) {
    String none;
    none.Set(nullptr);
    // Confirms the setup: the rest is only worth testing if the string really has no buffer, as
    // opposed to an empty one.
    ASSERT_FALSE(none.HasBuffer());
    layout.SetSource(none);
    layout.SetView({0, 0, 60, 100});
    layout.MarkDirty();
    layout.Tokenise();
    layout.Layout();
    // One line is needed even without characters, as it gives the caret a place.
    EXPECT_EQ(1, layout.Lines().Count());
    layout.BeginEditing();
    Keys("ab");
    layout.Layout();
    EXPECT_EQ((std::vector<LineView>{{"ab", 0}}), Lines(layout));
    // The caret stands on the stop after "ab", at 2 * 6 = 12. A stop has no width but takes the
    // full line height.
    EXPECT_EQ((Rect{12, 0, 12, kLine}), layout.CaretToken()->m_rect) << "the caret is drawn";
}

// A random walk of keys, taps and view changes: after each step the caret names a token and
// sits inside it, the tokens alternate stops and content, and the text survives a re-tokenise.
TEST_F(TextLayoutTest, NoSequenceOfKeysAndTapsLeavesTheText) {
    // The fixed seed makes a failure repeatable: the start text and step number in the message
    // lead back to the same sequence.
    std::mt19937 random(20240611);
    // Repeated characters weight the choice: of 14 entries, left, right and delete have three
    // each, and a space, a newline and the three letters have one each.
    const std::string keys = "<<<>>>###_/abz";
    for (const char* start : {"", "ab cd/ef  gh", "abcdefghijklmnopqrstu vw"}) {
        Lay(start, 40);
        layout.BeginEditing();
        for (int step = 0; step < 600; ++step) {
            // Of the 20 values, 14 press a key, 4 tap and 2 change the view.
            const int what = static_cast<int>(random() % 20);
            if (what < 14) {
                Keys(std::string(1, keys[random() % keys.size()]));
            } else if (what < 18) {
                layout.Layout();
                // Coordinates run from -10 to 69, so some taps fall left of, above, right of or
                // below the text.
                layout.HitTest(static_cast<int>(random() % 80) - 10,
                               static_cast<int>(random() % 80) - 10);
            } else {
                // Widths run from 7 to 66. At the lower end one glyph of 6 still fits, and the
                // changes make soft breaks come and go under the caret.
                layout.SetView({0, 0, 7 + static_cast<int>(random() % 60), 50});
            }
            layout.Layout();
            // Read after Layout, which may add or remove tokens. The search in the list below
            // fails if the caret still points at a token that has been removed.
            const TextToken* caret = layout.CaretToken();
            ASSERT_GE(layout.Tokens().IndexOf(caret), 0) << start << " step " << step;
            if (caret->IsCaretStop()) {
                ASSERT_EQ(0, layout.CaretIndex());
            } else {
                // The caret rests on a stop or inside a word, not on a space, a newline or a soft
                // break. Index 0 and the full length are excluded because those places belong to
                // the stops on either side.
                ASSERT_TRUE(caret->IsWord());
                ASSERT_GE(layout.CaretIndex(), 1);
                ASSERT_LT(layout.CaretIndex(), caret->Length());
            }
            const std::string kinds = Kinds(layout);
            ASSERT_EQ('|', kinds.front());
            ASSERT_EQ('|', kinds.back());
            for (std::size_t i = 1; i < kinds.size(); ++i) {
                // Two content tokens in a row would leave no caret position between them.
                ASSERT_FALSE(kinds[i] != '|' && kinds[i - 1] != '|') << kinds << " step " << step;
            }
        }
        // Whatever the walk produced is taken as a new source and must come back unchanged.
        const std::string text = Narrow(layout.GetText().Buffer());
        Lay(text, 40);
        EXPECT_EQ(text, Narrow(layout.GetText().Buffer()));
    }
}

} // namespace
