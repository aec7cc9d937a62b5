// Key codes to flags and characters, the character tables, and the repeat timing.
#include "media/Keyboard.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A keyboard with the desktop's key list, as the application sets it up.
struct DesktopKeyboard : Keyboard {
    // The list goes in before the first KeyDown, so the keys named by list position are known from
    // the start. A test that needs another list begins with a plain Keyboard and calls SetKeyList
    // itself.
    DesktopKeyboard() { SetKeyList(HardwareKeys::DefaultList()); }
};

// A code is looked up at code - 32 in a table of 192 entries, so codes 32 to 223 can give
// characters. Shift picks the table: 51 with shift is entry 19 of the shifted table, 0xA3. Each
// row uses a fresh keyboard, so no shift state carries over.
TEST(KeyboardTest, KeyCodesTypeTheTablesCharacters) {
    struct Case {
        const char* name;
        std::uint32_t code;
        bool shift;
        std::uint32_t key;
        // When false, Key() is expected to give back the raw code and no character is reported.
        bool character;
    };
    // Code 100 lands on a blank entry and comes out as a full stop, while 32, whose entry is also
    // a blank, still types a space. Code 116 lies within the tables' range, yet as F5 it yields no
    // character. 27 and 250 fall just outside the range on either side.
    const Case cases[] = {
        {"a", 65, false, 'a', true},
        {"A with shift", 65, true, 'A', true},
        {"z", 90, false, 'z', true},
        {"3 with shift is the pound sign", 51, true, 0xA3, true},
        {"0 with shift", 48, true, ')', true},
        {"2 with shift", 50, true, '"', true},
        {"9", 57, false, '9', true},
        {"an empty entry types a full stop", 100, false, '.', true},
        {"the space bar types a space", 32, false, ' ', true},
        {"semicolon", 186, false, ';', true},
        {"colon", 186, true, ':', true},
        {"apostrophe", 192, false, '\'', true},
        {"at sign", 192, true, '@', true},
        {"hash", 222, false, '#', true},
        {"tilde", 222, true, '~', true},
        {"backquote", 223, false, '`', true},
        {"not sign", 223, true, 0xAC, true},
        {"pipe", 220, true, '|', true},
        {"F5 is a function key", 116, false, 116, false},
        {"below the tables", 27, false, 27, false},
        {"above the tables", 250, false, 250, false},
        {"far above", 0x10000, false, 0x10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopKeyboard k;
        // Shift has to go down first, because the character is settled when the key itself goes
        // down.
        if (c.shift) {
            k.KeyDown(16);
        }
        k.KeyDown(c.code);
        EXPECT_EQ(c.key, k.Key());
        EXPECT_EQ(c.character, k.CharacterAvailable());
        // A shift press leaves Consumed() true, so in the shifted rows this also shows that the
        // character key sets it back to false.
        EXPECT_FALSE(k.Consumed());
        EXPECT_TRUE(k.Held());
    }
}

// Each row compares the whole set of flags, so a key that sets one flag too many fails just as a
// missing flag does. Enter is the one row with two flags.
TEST(KeyboardTest, NamedKeysSetTheirFlags) {
    using Flag = bool (KeyboardBase::*)() const;
    struct Case {
        const char* name;
        std::uint32_t code;
        std::vector<Flag> flags;
    };
    // Keys B, C and D take their codes from entries 5 to 7 of the default list, so these rows
    // follow the list if its codes change.
    const Case cases[] = {
        {"Enter is enter and action", 13, {&KeyboardBase::Enter, &KeyboardBase::Action}},
        {"Backspace", 8, {&KeyboardBase::Backspace}},
        {"Delete", 46, {&KeyboardBase::Delete}},
        {"Left", 37, {&KeyboardBase::Left}},
        {"Up", 38, {&KeyboardBase::Up}},
        {"Right", 39, {&KeyboardBase::Right}},
        {"Down", 40, {&KeyboardBase::Down}},
        {"Shift", 16, {&KeyboardBase::Shift}},
        {"Ctrl", 17, {&KeyboardBase::Ctrl}},
        {"F1", 112, {&KeyboardBase::FunctionKey}},
        {"F9", 120, {&KeyboardBase::FunctionKey}},
        {"key B", HardwareKeys::DefaultList()[5], {&KeyboardBase::KeyB}},
        {"key C", HardwareKeys::DefaultList()[6], {&KeyboardBase::KeyC}},
        {"key D", HardwareKeys::DefaultList()[7], {&KeyboardBase::KeyD}},
    };
    // Both loops below go through this array. A flag left out of it is not checked, neither for
    // being set wrongly nor for staying set after the release.
    const Flag all[] = {&KeyboardBase::Enter,  &KeyboardBase::Action,      &KeyboardBase::Backspace,
                        &KeyboardBase::Delete, &KeyboardBase::Left,        &KeyboardBase::Up,
                        &KeyboardBase::Right,  &KeyboardBase::Down,        &KeyboardBase::Shift,
                        &KeyboardBase::Ctrl,   &KeyboardBase::FunctionKey, &KeyboardBase::KeyB,
                        &KeyboardBase::KeyC,   &KeyboardBase::KeyD};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopKeyboard k;
        k.KeyDown(c.code);
        for (Flag f : all) {
            const bool expected = std::find(c.flags.begin(), c.flags.end(), f) != c.flags.end();
            EXPECT_EQ(expected, (k.*f)());
        }
        // Enter and Backspace are reported through their flags alone and type no control
        // character.
        EXPECT_FALSE(k.CharacterAvailable());
        // The release must undo everything the press did: the flags fall, the key is no longer
        // held, and Consumed() becomes true.
        k.KeyUp(c.code);
        for (Flag f : all) {
            EXPECT_FALSE((k.*f)());
        }
        EXPECT_TRUE(k.Consumed());
        EXPECT_FALSE(k.Held());
    }
}

// Shift alone counts as consumed, so it does not look like a key waiting to be read. The second
// press of 65 shows that the case follows the shift state at that moment: after KeyUp(16) the same
// code gives 'a'.
TEST(KeyboardTest, ShiftIsConsumedAndShiftsTheNextLetter) {
    DesktopKeyboard k;
    k.KeyDown(16);
    EXPECT_TRUE(k.Consumed());
    k.KeyDown(65);
    EXPECT_EQ('A', k.Key());
    EXPECT_FALSE(k.Consumed());
    k.KeyUp(16);
    k.KeyDown(65);
    EXPECT_EQ('a', k.Key());
}

// Entry 4 of the list is the one that sets Action. 0xC1 is 193, inside the tables' range of 32 to
// 223, so the absence of a character shows that a match in the list wins over the table lookup.
TEST(KeyboardTest, ActionKeyOfTheListSetsAction) {
    Keyboard k;
    HardwareKeys::List keys = HardwareKeys::DefaultList();
    keys[4] = 0xC1;
    k.SetKeyList(keys);
    k.KeyDown(0xC1);
    EXPECT_TRUE(k.Action());
    EXPECT_FALSE(k.CharacterAvailable());
}

// The base class notes that a key is held but leaves Key() at 0. Turning codes into keys and
// characters is the work of Keyboard.
TEST(KeyboardTest, TheBaseClassTurnsNoCodeIntoFlags) {
    KeyboardBase k;
    k.KeyDown(65);
    EXPECT_FALSE(k.CharacterAvailable());
    EXPECT_EQ(0u, k.Key());
    EXPECT_TRUE(k.Held());
}

TEST(KeyboardTest, TablesHoldTheUnitedKingdomLayout) {
    Keyboard k;
    const std::u16string unshifted(k.UnshiftedTable().Buffer());
    const std::u16string shifted(k.ShiftedTable().Buffer());
    // 192 entries reach from code 32 to code 223. The asserts end the test before the substr
    // calls, which throw when the start lies past the end of the string.
    ASSERT_EQ(192u, unshifted.size());
    ASSERT_EQ(192u, shifted.size());
    EXPECT_EQ(u"0123456789", unshifted.substr(48 - 32, 10));
    EXPECT_EQ(u")!\"\u00a3$%^&*(", shifted.substr(48 - 32, 10));
    EXPECT_EQ(u"abcdefghijklmnopqrstuvwxyz", unshifted.substr(65 - 32, 26));
    EXPECT_EQ(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", shifted.substr(65 - 32, 26));
    EXPECT_EQ(u";=,-./'", unshifted.substr(186 - 32, 7));
    EXPECT_EQ(u":+<_>?@", shifted.substr(186 - 32, 7));
    EXPECT_EQ(u"[\\]#`", unshifted.substr(219 - 32, 5));
    EXPECT_EQ(u"{|}~\u00ac", shifted.substr(219 - 32, 5));
    EXPECT_EQ(u' ', unshifted[0]);
    EXPECT_EQ(u' ', shifted[100 - 32]);
}

// The first repeat comes after the delay of 30 updates. Later ones are 16 updates apart, one more
// than the interval of 15: 30, 46, 62, 78, with the next at 94, beyond the loop.
TEST(KeyboardTest, AHeldKeyRepeatsAtFrame30ThenEvery16th) {
    DesktopKeyboard k;
    k.KeyDown(65);
    std::vector<int> due;
    for (int frame = 1; frame <= 80; ++frame) {
        k.Update();
        if (k.RepeatDue()) {
            due.push_back(frame);
            // The reader takes the flag down itself, so that each frame noted stands for a new
            // repeat.
            k.ClearRepeatDue();
        }
    }
    EXPECT_EQ((std::vector<int>{30, 46, 62, 78}), due);
    k.KeyUp(65);
    // 100 updates are well past both the delay and the interval, so a repeat still running after
    // the release would show.
    for (int frame = 0; frame < 100; ++frame) {
        k.Update();
    }
    EXPECT_FALSE(k.RepeatDue());
}

// Pins both edges: 29 updates are too few and the 30th is enough, then 15 are too few and the 16th
// is enough. The key is Up, so repeating is not limited to keys that type characters.
TEST(KeyboardTest, The30thUpdateSetsTheFirstRepeat) {
    DesktopKeyboard k;
    k.KeyDown(38);
    for (int i = 0; i < 29; ++i) {
        k.Update();
    }
    EXPECT_FALSE(k.RepeatDue());
    k.Update();
    EXPECT_TRUE(k.RepeatDue());
    k.ClearRepeatDue();
    for (int i = 0; i < 15; ++i) {
        k.Update();
    }
    EXPECT_FALSE(k.RepeatDue());
    k.Update();
    EXPECT_TRUE(k.RepeatDue());
}

// The first key is not released before the second goes down. Without a restart the count would run
// through 25 + 29 = 54 updates and pass the delay of 30; with it, the count is 29 and nothing is
// due.
TEST(KeyboardTest, ANewPressRestartsTheRepeat) {
    DesktopKeyboard k;
    k.KeyDown(65);
    for (int i = 0; i < 25; ++i) {
        k.Update();
    }
    k.KeyDown(66);
    for (int i = 0; i < 29; ++i) {
        k.Update();
    }
    EXPECT_FALSE(k.RepeatDue());
    EXPECT_EQ(29, k.RepeatCount());
}

// The key held beforehand and the consumed mark are there to be undone: CharInput ends the hold
// and makes the character unread again. With nothing held, Update leaves the repeat count at 0.
TEST(KeyboardTest, CharInputTypesWithoutHoldingAKey) {
    DesktopKeyboard k;
    k.KeyDown(65);
    k.SetConsumed(true);
    k.CharInput(u'\u00e9');
    EXPECT_TRUE(k.CharacterAvailable());
    EXPECT_EQ(0xE9u, k.Key());
    EXPECT_FALSE(k.Consumed());
    EXPECT_FALSE(k.Held());
    k.Update();
    EXPECT_EQ(0, k.RepeatCount());
}

TEST(KeyboardTest, ResetClearsTheFlagsAndTheKey) {
    DesktopKeyboard k;
    k.KeyDown(16);
    k.KeyDown(17);
    k.KeyDown(13);
    k.KeyDown(37);
    // The letter goes last so that Reset has a key and a character to clear besides the flags.
    k.KeyDown(65);
    k.Reset();
    EXPECT_FALSE(k.Shift() || k.Ctrl() || k.Enter() || k.Action() || k.Left());
    EXPECT_FALSE(k.CharacterAvailable());
    EXPECT_EQ(0u, k.Key());
    // Unlike KeyUp, which leaves Consumed() true, Reset leaves it false.
    EXPECT_FALSE(k.Consumed());
    EXPECT_EQ(30, k.RepeatDelay());
    EXPECT_EQ(15, k.RepeatInterval());
}

} // namespace
