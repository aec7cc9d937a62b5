// String: each operation as a table of input, operation and expected text; an expected text of
// null means the string must end with no buffer at all.
#include "foundation/String.h"

#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Null builds a string with no buffer, u"" one that is empty with a buffer.
String Make(const char16_t* text) {
    // A new string already has a buffer, so assigning null has to take it away.
    String s;
    s.Assign(text);
    return s;
}

// Assign and Append accept either text or a String. A bare nullptr goes to the text form, so this
// helper is what reaches the String form with no buffer.
String NoBuffer() {
    return Make(nullptr);
}

// Compares text and state; the message names what differs.
testing::AssertionResult Holds(const String& s, const char16_t* expected) {
    // Having no buffer and being empty are different states: null text demands the first, u"" the
    // second. The length must agree in both.
    if (expected == nullptr) {
        if (s.HasBuffer()) {
            return testing::AssertionFailure()
                   << "expected no buffer, holds \""
                   << testing::PrintToString(std::u16string(s.Buffer())) << "\"";
        }
        if (s.Length() != 0) {
            return testing::AssertionFailure() << "no buffer but length " << s.Length();
        }
        return testing::AssertionSuccess();
    }
    // Has to come before the text is read, since building a u16string from a null pointer is
    // undefined.
    if (!s.HasBuffer()) {
        return testing::AssertionFailure()
               << "expected " << testing::PrintToString(std::u16string(expected))
               << ", has no buffer";
    }
    const std::u16string actual(s.Buffer());
    if (actual != expected) {
        return testing::AssertionFailure()
               << "expected " << testing::PrintToString(std::u16string(expected)) << ", holds "
               << testing::PrintToString(actual);
    }
    // The copied text ends at its first terminator, so a stored length left over from a longer
    // text would go unnoticed without this check.
    if (s.Length() != static_cast<int>(actual.size())) {
        return testing::AssertionFailure()
               << "length " << s.Length() << " for " << actual.size() << " characters";
    }
    return testing::AssertionSuccess();
}

// One row of the edit table. The name is only the label printed on failure.
struct EditCase {
    const char* name;
    const char16_t* input;
    // Changes the string in place. A callable lets rows with different operations and arguments
    // share one loop.
    std::function<void(String&)> edit;
    const char16_t* expected;
};

// Mid, Right, Insert, Append and a Trim that removes everything leave no buffer when the result is
// empty, while assigning u"" or trimming an already empty string keeps one. A negative start in
// Mid uses up part of the count: Mid(-2, 4) covers -2 to 1 and gives "ab", and Mid(-5, 3) ends
// before the text begins. Insert moves its position into 0 to the length.
const EditCase kEdits[] = {
    // Assignment and clearing.
    {"assign text", u"old", [](String& s) { s.Assign(u"new"); }, u"new"},
    {"set text", u"old", [](String& s) { s.Set(u"new"); }, u"new"},
    {"assign empty text keeps a buffer", u"old", [](String& s) { s.Assign(u""); }, u""},
    {"assign null leaves no buffer", u"old", [](String& s) { s.Assign(nullptr); }, nullptr},
    {"set null leaves no buffer", u"old", [](String& s) { s.Set(nullptr); }, nullptr},
    {"assign string without buffer", u"old", [](String& s) { s.Assign(NoBuffer()); }, nullptr},
    {"assign empty string keeps a buffer", u"old", [](String& s) { s.Assign(Make(u"")); }, u""},
    {"clear leaves no buffer", u"abc", [](String& s) { s.Clear(); }, nullptr},
    {"assign itself", u"abc", [](String& s) { s.Assign(s); }, u"abc"},
    {"assign its own tail", u"abc", [](String& s) { s.Set(s.Buffer() + 1); }, u"bc"},
    {"operator= copies", u"old", [](String& s) { s = Make(u"new"); }, u"new"},

    // Append.
    {"append empty to new string", u"", [](String& s) { s.Append(u""); }, nullptr},
    {"append to no buffer", nullptr, [](String& s) { s.Append(u"ab"); }, u"ab"},
    {"append text", u"ab", [](String& s) { s.Append(u"cd"); }, u"abcd"},
    {"append null", u"ab", [](String& s) { s.Append(nullptr); }, u"ab"},
    {"append string without buffer", u"ab", [](String& s) { s.Append(NoBuffer()); }, u"ab"},
    {"append nothing to nothing", nullptr, [](String& s) { s.Append(NoBuffer()); }, nullptr},
    {"append itself", u"ab", [](String& s) { s.Append(s); }, u"abab"},
    {"append its own buffer", u"ab", [](String& s) { s.Append(s.Buffer()); }, u"abab"},

    // Mid, 0-based start.
    {"mid inside", u"abcdef", [](String& s) { s.Mid(1, 3); }, u"bcd"},
    {"mid negative start", u"abcdef", [](String& s) { s.Mid(-2, 4); }, u"ab"},
    {"mid past the end", u"abcdef", [](String& s) { s.Mid(4, 10); }, u"ef"},
    {"mid count 0", u"abcdef", [](String& s) { s.Mid(2, 0); }, nullptr},
    {"mid start beyond length", u"abcdef", [](String& s) { s.Mid(7, 1); }, nullptr},
    {"mid negative start eats count", u"abcdef", [](String& s) { s.Mid(-5, 3); }, nullptr},
    {"mid negative count", u"abcdef", [](String& s) { s.Mid(1, -1); }, nullptr},
    {"mid whole", u"abcdef", [](String& s) { s.Mid(0, INT_MAX); }, u"abcdef"},
    {"mid largest start and count", u"abcdef", [](String& s) { s.Mid(INT_MAX, INT_MAX); }, nullptr},
    {"mid smallest start", u"abcdef", [](String& s) { s.Mid(INT_MIN, INT_MAX); }, nullptr},
    {"mid of empty", u"", [](String& s) { s.Mid(0, 1); }, nullptr},

    // Right.
    {"right 2", u"abcdef", [](String& s) { s.Right(2); }, u"ef"},
    {"right beyond length", u"abcdef", [](String& s) { s.Right(10); }, u"abcdef"},
    {"right length", u"abcdef", [](String& s) { s.Right(6); }, u"abcdef"},
    {"right 0", u"abcdef", [](String& s) { s.Right(0); }, nullptr},
    {"right negative", u"abcdef", [](String& s) { s.Right(INT_MIN); }, nullptr},
    {"right of no buffer", nullptr, [](String& s) { s.Right(2); }, nullptr},

    // Insert, 0-based position.
    {"insert inside", u"abcd", [](String& s) { s.Insert(2, u"XY"); }, u"abXYcd"},
    {"insert at 0", u"abcd", [](String& s) { s.Insert(0, u"XY"); }, u"XYabcd"},
    {"insert at length", u"abcd", [](String& s) { s.Insert(4, u"XY"); }, u"abcdXY"},
    {"insert beyond length", u"abcd", [](String& s) { s.Insert(9, u"XY"); }, u"abcdXY"},
    {"insert at negative keeps the tail", u"abcd", [](String& s) { s.Insert(-3, u"XY"); },
     u"XYabcd"},
    {"insert at smallest int", u"abcd", [](String& s) { s.Insert(INT_MIN, u"XY"); }, u"XYabcd"},
    {"insert null", u"abcd", [](String& s) { s.Insert(2, nullptr); }, u"abcd"},
    {"insert into no buffer", nullptr, [](String& s) { s.Insert(0, u"XY"); }, u"XY"},
    {"insert nothing into empty", u"", [](String& s) { s.Insert(0, u""); }, nullptr},
    {"insert its own text", u"ab", [](String& s) { s.Insert(1, s.Buffer()); }, u"aabb"},

    // Trim removes U+0020 only.
    {"trim both ends", u"  a b  ", [](String& s) { s.Trim(); }, u"a b"},
    {"trim keeps a leading tab", u"\t a ", [](String& s) { s.Trim(); }, u"\t a"},
    {"trim keeps a carriage return", u"a\r ", [](String& s) { s.Trim(); }, u"a\r"},
    {"trim spaces only", u"   ", [](String& s) { s.Trim(); }, nullptr},
    {"trim nothing to trim", u"abc", [](String& s) { s.Trim(); }, u"abc"},
    {"trim empty keeps its buffer", u"", [](String& s) { s.Trim(); }, u""},

    // SetNumber: the sign goes before the zeros, the number is never cut.
    {"number padded", u"x", [](String& s) { s.SetNumber(42, 6); }, u"000042"},
    {"number wider than width", u"x", [](String& s) { s.SetNumber(123456, 3); }, u"123456"},
    {"number negative padded", u"x", [](String& s) { s.SetNumber(-42, 5); }, u"-0042"},
    {"number zero width 0", nullptr, [](String& s) { s.SetNumber(0, 0); }, u"0"},
    {"number widest width", u"x", [](String& s) { s.SetNumber(7, 19); }, u"0000000000000000007"},
    {"number width clamped to 19", u"x", [](String& s) { s.SetNumber(7, 1000); },
     u"0000000000000000007"},
    {"number negative width is no padding", u"x", [](String& s) { s.SetNumber(-7, -5); }, u"-7"},
    {"number smallest value", u"x", [](String& s) { s.SetNumber(INT32_MIN, 0); }, u"-2147483648"},
    {"number smallest value widest", u"x", [](String& s) { s.SetNumber(INT32_MIN, 30); },
     u"-000000002147483648"},
};

// In the SetNumber rows the width includes the sign, so -42 at width 5 is "-0042". Widths above 19
// count as 19, which gives the smallest 32-bit value its sign, eight zeros and ten digits.
TEST(String, Edits) {
    for (const EditCase& c : kEdits) {
        String s = Make(c.input);
        // Some rows pass the string's own buffer as the argument. The operation must finish
        // reading it before it frees or overwrites it: inserting "ab" into itself at 1 has to give
        // "aabb".
        c.edit(s);
        EXPECT_TRUE(Holds(s, c.expected)) << c.name;
    }
}

// Differs from a string that was assigned null, which has no buffer and does not even equal u"".
TEST(String, NewStringIsEmptyWithBuffer) {
    String s;
    EXPECT_TRUE(Holds(s, u""));
    EXPECT_TRUE(s.Equals(u""));
}

// All three states must survive copying. A copy that turned a missing buffer into an empty one
// would change what Equals answers.
TEST(String, CopyKeepsTheState) {
    const struct {
        const char* name;
        const char16_t* source;
    } cases[] = {{"text", u"abc"}, {"empty with buffer", u""}, {"no buffer", nullptr}};
    for (const auto& c : cases) {
        const String source = Make(c.source);
        const String copy(source);
        EXPECT_TRUE(Holds(copy, c.source)) << c.name;
        if (copy.HasBuffer()) {
            // With one buffer between them, changing or destroying either string would affect the
            // other.
            EXPECT_NE(copy.Buffer(), source.Buffer()) << c.name << ": the copy shares the buffer";
        }
    }
}

// The comparison is exact: case counts, a prefix is not enough in either direction, and a string
// without a buffer equals none of the texts.
TEST(String, Equals) {
    const struct {
        const char16_t* string;
        const char16_t* text;
        bool equal;
    } cases[] = {
        {u"", u"", true},       {nullptr, u"", false},   {nullptr, u"a", false},
        {u"abc", u"abc", true}, {u"abc", u"abd", false}, {u"abc", u"ab", false},
        {u"ab", u"abc", false}, {u"ABC", u"abc", false}, {u"", u"a", false},
        {u"a", u"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Make(c.string).Equals(c.text), c.equal)
            << testing::PrintToString(c.string ? std::u16string(c.string) : u"<no buffer>")
            << " vs " << testing::PrintToString(std::u16string(c.text));
    }
}

// Zero means not found, which is why positions start at 1: "lo" begins at index 3 of "hello" and
// gives 4. Empty and null texts are not found. In "aab" the match for "ab" fails at its second
// letter, and the search has to take up again at the next index to give 2.
TEST(String, FindIsOneBased) {
    const struct {
        const char16_t* string;
        const char16_t* text;
        int position;
    } cases[] = {
        {u"hello", u"lo", 4},   {u"hello", u"hello!", 0}, {u"hello", u"", 0},
        {u"hello", nullptr, 0}, {u"", u"a", 0},           {nullptr, u"a", 0},
        {u"hello", u"h", 1},    {u"hello", u"hello", 1},  {u"abab", u"ab", 1},
        {u"aab", u"ab", 2},     {u"Hello", u"h", 0},      {u"hello", u"o", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Make(c.string).Find(c.text), c.position)
            << testing::PrintToString(c.string ? std::u16string(c.string) : u"<no buffer>")
            << " find " << testing::PrintToString(c.text ? std::u16string(c.text) : u"<null>");
    }
}

// Font-bound text redoes each changing operation; the plain operations and assignment must
// reach its overrides.
class MidCountingString : public String {
public:
    // Both counters run on through the whole test, so each later expectation includes the earlier
    // calls.
    int m_mids = 0;
    int m_assigns = 0;

    void Mid(int start, int count) override {
        ++m_mids;
        // The qualified name calls the base version directly. A plain Mid here would call this
        // override again without end.
        String::Mid(start, count);
    }
    // Counts assignment from another String only. Declaring this one form hides the other Assign
    // forms in this class, so the using line below is needed to keep them callable.
    void Assign(const String& other) override {
        ++m_assigns;
        String::Assign(other);
    }
    using String::Assign;
};

// Works through a subclass because only an override can show which virtual function the base class
// went through.
TEST(String, PlainOperationsReachOverrides) {
    MidCountingString s;
    s.Set(u"  abc  ");
    // Two spaces are dropped at each end in a single Mid call, not one for each side.
    s.Trim();
    EXPECT_EQ(s.m_mids, 1) << "Trim";
    s.Right(2);
    EXPECT_EQ(s.m_mids, 2) << "Right";
    // Right worked on the trimmed "abc". With the trailing spaces still there it would have given
    // two spaces.
    EXPECT_TRUE(Holds(s, u"bc"));
    // The subclass has its own implicit assignment operator, which hides the one in String. The
    // cast picks the base operator, which must still reach the override.
    static_cast<String&>(s) = Make(u"x");
    // Exactly one also shows that Set, Trim and Right did not go through this form of Assign.
    EXPECT_EQ(s.m_assigns, 1) << "operator=";
}

// Texts of any length are widened whole: a message is never cut short.
TEST(String, AsciiTextIsWidenedWhole) {
    // 306 characters with carriage returns at the front and near the end, so both a fixed limit
    // and any change to control characters would show.
    const std::string longText = "\r\r" + std::string(300, 'x') + "\rend";
    const std::u16string longWide = u"\r\r" + std::u16string(300, u'x') + u"\rend";
    EXPECT_TRUE(Holds(WidenAscii(longText.c_str()), longWide.c_str())) << "300 characters";
    EXPECT_TRUE(Holds(WidenAscii(""), u"")) << "the empty text keeps a buffer";
    EXPECT_TRUE(Holds(WidenAscii(nullptr), nullptr));
    // Where char is signed this byte is negative, and widening it directly would give U+FFA3. It
    // has to pass through an unsigned type first.
    EXPECT_TRUE(Holds(WidenAscii("\xA3"), u"\u00A3")) << "a byte above 127 is its Latin-1 letter";

    // The precision pads 4711 to six digits, and %02u turns 3 and 7 into 03 and 07.
    EXPECT_TRUE(Holds(FormatAscii("%.6d / %02u:%02u", 4711, 3u, 7u), u"004711 / 03:07"));
    // The result has 309 characters, with the number at the very end, so a cut anywhere would lose
    // it.
    EXPECT_TRUE(Holds(FormatAscii("%s%d", longText.c_str(), -42), (longWide + u"-42").c_str()))
        << "a long result";
    // A format that produces nothing keeps a buffer, unlike a Mid that selects nothing.
    EXPECT_TRUE(Holds(FormatAscii("%s", ""), u""));
}

} // namespace
