// The on-screen keyboard driven by taps through the application: the text it types into the
// frame that takes keys, every layer's grid, the held key's repeat and the two layouts.
#include "ControlBench.h"

#include "framework/CVxFrameKeyboard.h"
#include "framework/CVxFrameKeyboardKey.h"
#include "framework/CVxFrameText.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Stands for the editing text frame: takes every key that reaches it and edits its text the
// way a one-line editor would; Enter adds a line break.
class TypingProbe : public CVxFrame {
public:
    // The constructor hands over default parameters only; where the probe lies is decided by the
    // fixture when it places the frame.
    TypingProbe() : CVxFrame(CVxFrameParams{}) {}
    void DispatchKey() override {
        Keyboard& keyboard = Keyboard::Instance();
        if (keyboard.Action()) {
            actions++;
        }
        if (keyboard.Backspace()) {
            // pop_back on an empty string is undefined behaviour, so Backspace with nothing typed
            // must leave the text alone.
            if (!text.empty()) {
                text.pop_back();
            }
        } else if (keyboard.Enter()) {
            text.push_back(u'\n');
        } else if (keyboard.CharacterAvailable()) {
            text.push_back(static_cast<char16_t>(keyboard.Key()));
        }
        keyboard.SetConsumed(true);
    }
    std::u16string text;
    int actions = 0;
};

using Keys = std::vector<std::pair<int, int>>;

constexpr std::pair<int, int> kLayer{0, 0};
constexpr std::pair<int, int> kSpace{8, 0};
constexpr std::pair<int, int> kBackspace{9, 0};
constexpr std::pair<int, int> kEnter{9, 1};

// The probe takes the top 100 rows of the 240x320 screen and the keyboard the bottom 120. The 100
// rows between them stay free for tests that place a further frame there.
class KeyboardTest : public ControlBench {
public:
    void SetUp() override {
        ControlBench::SetUp();
        probe = Place(new TypingProbe, {0, 0, 240, 100});
        keyboard = Place(new CVxFrameKeyboard(CVxFrameParams{}), {0, 200, 240, 320});
    }
    // Keys are 24 wide and 30 high, row 0 at the bottom.
    static int X(int column) { return column * 24 + 12; }
    // Gives the middle of the key: row 0 gives 320 - 15 = 305 and row 3 gives 215, so Backspace at
    // {9, 0} is tapped at (228, 305).
    static int Y(int row) { return 320 - row * 30 - 15; }
    void TapKey(std::pair<int, int> key) { Tap(X(key.first), Y(key.second)); }
    void TapKeys(const Keys& keys) {
        for (const auto& key : keys) {
            TapKey(key);
        }
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            app->Step();
        }
    }

    TypingProbe* probe = nullptr;
    CVxFrameKeyboard* keyboard = nullptr;
};

// One keyboard and one probe serve all the rows, so a row must hand layer 0 and empty text on to
// the next.
TEST_F(KeyboardTest, TappedKeysTypeTheExactText) {
    struct Row {
        const char* name;
        Keys keys;
        std::u16string typed;
        int layerAfter;
    };
    // Layer 1 lasts for one character, while layers 2 and 3 stay. In the first row the layer key
    // leads to layer 1, {0, 2} types Q and drops back to layer 0, and {1, 2} therefore types a
    // small w. In the row with the space, "s d" loses its d and then its space.
    const Row rows[] = {
        {"upper case lasts one character", {kLayer, {0, 2}, {1, 2}}, u"Qw", 0},
        {"a word", {{4, 2}, {7, 3}, {0, 1}}, u"t8a", 0},
        {"four layer keys come back to lower case",
         {kLayer, kLayer, kLayer, kLayer, {0, 1}},
         u"a",
         0},
        {"punctuation layers stay", {kLayer, kLayer, {5, 0}, {6, 0}, {2, 1}}, u",. ", 2},
        {"a blank key types a space", {kLayer, kLayer, kLayer, {3, 2}}, u" ", 3},
        {"space and Backspace", {{1, 1}, kSpace, {2, 1}, kBackspace, kBackspace}, u"s", 0},
        {"Enter breaks the line", {{1, 1}, kEnter, {2, 1}}, u"s\nd", 0},
        {"the layer key types nothing", {kLayer}, u"", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TapKeys(row.keys);
        EXPECT_EQ(row.typed, probe->text);
        EXPECT_EQ(row.layerAfter, keyboard->Layer());
        EXPECT_EQ(0, probe->actions) << "no key of the keyboard is the action key";
        EXPECT_FALSE(Keyboard::Instance().CharacterAvailable()) << "the state is cleared after";
        EXPECT_FALSE(Keyboard::Instance().Enter());
        // The layer key steps through the layers in a ring, so tapping it until layer 0 is back
        // works from wherever a row ended: the punctuation row ends on layer 2 and takes two taps.
        while (keyboard->Layer() != 0) {
            TapKey(kLayer);
        }
        probe->text.clear();
    }
}

TEST_F(KeyboardTest, EachLayerShowsAndTypesItsCharacters) {
    struct Row {
        int layer;
        int column;
        int row;
        char16_t typed;
    };
    const Row rows[] = {
        {0, 1, 0, u'z'},  {0, 7, 0, u'm'}, {0, 0, 1, u'a'}, {0, 8, 1, u'l'}, {0, 9, 2, u'p'},
        {0, 0, 3, u'1'},  {0, 9, 3, u'0'}, {1, 1, 0, u'Z'}, {1, 8, 1, u'L'}, {1, 0, 2, u'Q'},
        {1, 0, 3, u'!'},  {1, 1, 3, u'"'}, {1, 2, 3, u'£'}, {1, 5, 3, u'^'}, {1, 9, 3, u')'},
        {2, 1, 0, u'\\'}, {2, 2, 0, u' '}, {2, 5, 0, u','}, {2, 7, 0, u'/'}, {2, 6, 1, u';'},
        {2, 7, 1, u'\''}, {2, 8, 1, u'#'}, {2, 8, 2, u'['}, {2, 9, 2, u']'}, {2, 0, 3, u'`'},
        {2, 8, 3, u'-'},  {2, 9, 3, u'='}, {3, 1, 0, u'|'}, {3, 5, 0, u'<'}, {3, 6, 0, u'>'},
        {3, 7, 0, u'?'},  {3, 6, 1, u':'}, {3, 7, 1, u'@'}, {3, 8, 1, u'~'}, {3, 8, 2, u'{'},
        {3, 9, 2, u'}'},  {3, 0, 3, u'¬'}, {3, 4, 3, u' '}, {3, 8, 3, u'_'}, {3, 9, 3, u'+'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "layer " << row.layer << " key " << row.column << "," << row.row);
        for (int i = 0; i < row.layer; ++i) {
            TapKey(kLayer);
        }
        // The caption has to be read before the tap: typing from layer 1 falls back to layer 0,
        // after which the same key shows its lower case character.
        EXPECT_EQ(std::u16string(1, row.typed),
                  std::u16string(keyboard->Key(row.column, row.row)->Caption().Buffer()));
        TapKey({row.column, row.row});
        EXPECT_EQ(std::u16string(1, row.typed), probe->text);
        probe->text.clear();
        while (keyboard->Layer() != 0) {
            TapKey(kLayer);
        }
    }
}

TEST_F(KeyboardTest, TheSpecialKeysShowTheirGlyphsInEveryLayer) {
    const std::pair<std::pair<int, int>, char16_t> rows[] = {
        {kLayer, u'A'}, {kSpace, u'B'}, {kBackspace, u'D'}, {kEnter, u'C'}};
    // The four captions are compared again after a layer tap, since a layer change gives the
    // character keys new captions and must leave these as they are.
    for (int layer = 0; layer < CVxFrameKeyboard::kLayers; ++layer) {
        for (const auto& [key, glyph] : rows) {
            EXPECT_EQ(std::u16string(1, glyph),
                      std::u16string(keyboard->Key(key.first, key.second)->Caption().Buffer()))
                << "layer " << layer;
        }
        TapKey(kLayer);
    }
}

// The release counts as a click only if no repeat came before it. The first repeat falls on step
// 21 and the next ones 3 steps apart, so from 21 steps on the count is 1 + (held - 21) / 3 in
// whole numbers: 23 steps delete 1, 24 delete 2 and 30 delete 4.
TEST_F(KeyboardTest, AHeldKeyRepeatsOnlyWhileItIsHeldOnTheKey) {
    struct Row {
        const char* name;
        int held;
        // Where the stylus goes after 10 steps, before it is lifted there.
        std::pair<int, int> slideTo;
        int deleted;
    };
    const Row rows[] = {
        {"a tap deletes one", 0, kBackspace, 1},
        {"held 20 steps: no repeat yet, the release deletes", 20, kBackspace, 1},
        {"held 21 steps: the first repeat, nothing more on release", 21, kBackspace, 1},
        {"held 23 steps", 23, kBackspace, 1},
        {"held 24 steps: the second repeat", 24, kBackspace, 2},
        {"held 30 steps: repeats on steps 21, 24, 27 and 30", 30, kBackspace, 4},
        {"slid off onto another key: no repeat, no click", 40, {3, 2}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        probe->text = u"abcdefghijklmnop";
        Down(X(kBackspace.first), Y(kBackspace.second));
        // The slide row spends 10 of its 40 steps on Backspace and the other 30 on {3, 2}, so the
        // whole hold runs well past step 21 without a repeat.
        if (row.slideTo != kBackspace) {
            Steps(10);
            Move(X(row.slideTo.first), Y(row.slideTo.second));
            Steps(row.held - 10);
        } else {
            Steps(row.held);
        }
        Up(X(row.slideTo.first), Y(row.slideTo.second));
        EXPECT_EQ(16u - row.deleted, probe->text.size());
        Steps(40);
        EXPECT_EQ(16u - row.deleted, probe->text.size()) << "nothing after the release";
    }
}

TEST_F(KeyboardTest, TypesIntoTheEditingTextFrameWithEnterAsALineBreak) {
    CVxFrameTextParams params;
    params.m_editable = true;
    params.m_singleLine = false;
    params.m_text.Set(u"");
    auto* text = Place(new CVxFrameText(params), {0, 110, 240, 190});
    // The tap makes this frame the one being edited, so that it takes the keys ahead of the probe.
    Tap(120, 150);
    // The keys give Q, w, a line break, a, a space, s and d, and Backspace takes the d away. The
    // text frame stores the break as \r, where the probe uses \n.
    TapKeys({kLayer, {0, 2}, {1, 2}, kEnter, {0, 1}, kSpace, {1, 1}, {2, 1}, kBackspace});
    EXPECT_EQ(u"Qw\ra s", std::u16string(text->GetText().Buffer()));
    EXPECT_EQ(u"", probe->text) << "the editing frame consumed every key";
    EXPECT_EQ(0, keyboard->Layer());
}

// A stylus target beside the keyboard that notes every down it receives.
class DownCounter : public CVxFrame {
public:
    DownCounter() : CVxFrame(CVxFrameParams{}) {}
    void OnStylus() override {
        // A repeated press would arrive as a further call with the stylus down and raise the
        // count; the release does not count.
        if (StylusState::Instance().IsDown()) {
            ++downs;
        }
    }
    int downs = 0;
};

TEST_F(KeyboardTest, ALongPressElsewhereAfterAKeyDoesNotRepeat) {
    auto* other = Place(new DownCounter, {0, 120, 240, 190});
    probe->text = u"abcdef";
    Down(X(kBackspace.first), Y(kBackspace.second));
    // Holding for 24 steps brings the repeats of steps 21 and 24, which leaves abcd, and the
    // release deletes nothing more. The tap that follows takes the d.
    Steps(24);
    Up(X(kBackspace.first), Y(kBackspace.second));
    ASSERT_EQ(u"abcd", probe->text);
    TapKey(kBackspace);
    ASSERT_EQ(u"abc", probe->text);

    Down(100, 150);
    Steps(60);
    Up(100, 150);
    EXPECT_EQ(1, other->downs) << "the press arrived once and was never repeated";
    EXPECT_EQ(u"abc", probe->text);
    EXPECT_EQ(nullptr, StylusState::Instance().Repeater());
}

TEST_F(KeyboardTest, TheKeysFillTheKeyboardUprightOrOnItsSide) {
    struct Row {
        const char* name;
        Rect bounds;
        std::pair<int, int> key;
        Rect expected;
    };
    // Upright, a key is 240 / 10 = 24 wide and 120 / 4 = 30 high. On its side the columns run
    // upwards and the rows run from right to left, so a key is 80 / 4 = 20 wide and 320 / 10 = 32
    // high, with its right edge at 240 - 20 * row and its bottom edge at 320 - 32 * column. Enter
    // at {9, 1} gets the right edge 220 and the bottom edge 32.
    const Row rows[] = {
        {"upright: the layer key bottom left", {0, 200, 240, 320}, kLayer, {0, 290, 24, 320}},
        {"upright: Backspace bottom right", {0, 200, 240, 320}, kBackspace, {216, 290, 240, 320}},
        {"upright: Enter above it", {0, 200, 240, 320}, kEnter, {216, 260, 240, 290}},
        {"upright: 1 top left", {0, 200, 240, 320}, {0, 3}, {0, 200, 24, 230}},
        {"on its side: the layer key bottom right",
         {160, 0, 240, 320},
         kLayer,
         {220, 288, 240, 320}},
        {"on its side: space top right, below Backspace",
         {160, 0, 240, 320},
         kSpace,
         {220, 32, 240, 64}},
        {"on its side: Backspace at the top right",
         {160, 0, 240, 320},
         kBackspace,
         {220, 0, 240, 32}},
        {"on its side: Enter left of Backspace", {160, 0, 240, 320}, kEnter, {200, 0, 220, 32}},
        {"on its side: 1 bottom left", {160, 0, 240, 320}, {0, 3}, {160, 288, 180, 320}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        keyboard->SetBounds(row.bounds.left, row.bounds.top, row.bounds.right, row.bounds.bottom);
        CVxFrameKeyboardKey* key = keyboard->Key(row.key.first, row.key.second);
        const Rect& r = key->GetRect();
        EXPECT_EQ((std::vector<int>{row.expected.left, row.expected.top, row.expected.right,
                                    row.expected.bottom}),
                  (std::vector<int>{r.left, r.top, r.right, r.bottom}));
        EXPECT_EQ(r.right - r.left, key->CellWidth()) << "the image cell is the key's size";
        EXPECT_EQ(r.bottom - r.top, key->CellHeight());
    }
    // Asked while the keyboard still has the last row's bounds, 320 high, so the answer does not
    // come from the current bounds.
    EXPECT_EQ(60, keyboard->GetHeight()) << "four rows of 15 on a 240x320 screen";
}

} // namespace
