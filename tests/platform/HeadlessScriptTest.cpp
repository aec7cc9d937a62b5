// The headless input script: what each instruction becomes, that each key name presses what the
// desktop's key does, and every kind of line it refuses (the whole script then fails with the
// first fault and its line number).
#include "platform/HeadlessScript.h"

#include "platform/HardwareKeys.h"
#include "platform/SdlBackend.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Kind = HeadlessScript::Step::Kind;

// One step as text, so that a table row reads as the script does.
std::string Describe(const HeadlessScript::Step& s) {
    // Indexed by the numeric value of Kind, so the order must match that of the enumerators: a
    // kind added or moved without its name here gives wrong text or reads past the end.
    const char* names[] = {"down",   "move",       "up",  "key-down",
                           "key-up", "screenshot", "rss", "restore"};
    std::string out = std::to_string(s.frame) + " " + names[static_cast<int>(s.kind)];
    switch (s.kind) {
    case Kind::StylusDown:
    case Kind::StylusMove:
    case Kind::StylusUp:
        return out + " " + std::to_string(s.x) + "," + std::to_string(s.y);
    case Kind::KeyDown:
    case Kind::KeyUp:
        return out + " " + std::to_string(s.key);
    case Kind::Screenshot:
        return out + " " + s.path;
    // These two carry neither a point, a key nor a path, so the frame and the name are their whole
    // text, as in "7 rss".
    case Kind::PrintRss:
    case Kind::Restore:
        break;
    }
    return out;
}

// Parses for a 240 by 320 screen and returns each step as text. A refused script is recorded as a
// failure with its problem, but the caller still gets a list to compare, because an ASSERT cannot
// be used in a function that returns a value.
std::vector<std::string> Parsed(const std::string& text) {
    HeadlessScript script;
    EXPECT_TRUE(script.Parse(text, 240, 320)) << script.Problem();
    std::vector<std::string> out;
    for (const HeadlessScript::Step& s : script.Steps()) {
        out.push_back(Describe(s));
    }
    return out;
}

TEST(HeadlessScript, EachInstructionBecomesItsStepsInFrameOrder) {
    struct Case {
        const char* script;
        std::vector<std::string> steps;
    };
    // A tap is two steps, the up one frame after the down: "5 tap 120 160" gives a down at 5 and
    // an up at 6. The up therefore has to be placed among later lines: the key line at frame 5
    // comes before it, and the one at frame 6, written after the tap, comes behind it. The rows
    // also fix that blanks and a carriage return at a line's end are dropped while a space inside
    // a path stays, and that 100000000 is still an accepted frame.
    const Case cases[] = {
        {"", {}},
        {"# a comment\n\n   \n", {}},
        {"0 down 0 0\n3 move 239 319\n4 up 10 20\n",
         {"0 down 0,0", "3 move 239,319", "4 up 10,20"}},
        {"5 tap 120 160", {"5 down 120,160", "6 up 120,160"}},
        {"5 tap 1 2\n5 key enter down\n6 key enter up\n",
         {"5 down 1,2", "5 key-down 13", "6 up 1,2", "6 key-up 13"}},
        {"2 screenshot /tmp/a b/shot.bmp  \r\n", {"2 screenshot /tmp/a b/shot.bmp"}},
        {"\t7\tprint-rss\r\n8 restore", {"7 rss", "8 restore"}},
        {"100000000 print-rss", {"100000000 rss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(c.steps, Parsed(c.script));
    }
}

// The device key code a desktop key sends, through the desktop backend under SDL's dummy
// driver; 0 when it sends none.
int DesktopKeyCode(SdlBackend& desktop, const char* name) {
    desktop.PushDesktopKey(name, true, false);
    PlatformEvent event;
    int code = 0;
    // Empties the queue and passes over events of other kinds; if several key-downs came, the last
    // one counts.
    while (desktop.PollEvent(event)) {
        if (event.kind == PlatformEvent::Kind::KeyDown) {
            code = event.key;
        }
    }
    // The release is sent and its events are drained too, so that the key is not left held and
    // nothing of it is read as part of the next key's answer.
    desktop.PushDesktopKey(name, false, false);
    while (desktop.PollEvent(event)) {
    }
    return code;
}

// A key in a script presses what the desktop key of that name presses in the game; the hardware
// keys that no desktop key sends are the spare ones; any other name is refused.
TEST(HeadlessScript, EachKeyNamePressesWhatTheKeyDoesOnTheDesktop) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy driver has to be chosen before SDL's video starts, since SDL reads the variable
    // then; no real display is needed after that.
    SdlBackend desktop;
    WindowSettings window;
    window.width = 240;
    window.height = 320;
    ASSERT_TRUE(desktop.OpenWindow(window)) << desktop.ErrorText();
    const struct {
        const char* script;
        const char* desktop;
    } keys[] = {
        {"up", "Up"},
        {"down", "Down"},
        {"left", "Left"},
        {"right", "Right"},
        {"enter", "Return"},
        {"escape", "Escape"},
        {"tab", "Tab"},
        {"pause", "Pause"},
        {"backspace", "Backspace"},
        {"delete", "Delete"},
        {"shift", "Left Shift"},
        {"ctrl", "Left Ctrl"},
        {"space", "Space"},
        {"f1", "F1"},
        {"f5", "F5"},
        {"f9", "F9"},
        {"a", "A"},
        {"q", "Q"},
        {"z", "Z"},
        {"0", "0"},
        {"5", "5"},
        {"9", "9"},
    };
    for (const auto& k : keys) {
        const int sent = DesktopKeyCode(desktop, k.desktop);
        // Without this check a pair could agree on nothing: an unknown script name also gives 0,
        // which would equal the 0 of a desktop key that sends none.
        EXPECT_NE(0, sent) << k.desktop << " sends no key";
        EXPECT_EQ(sent, HeadlessScript::KeyCode(k.script)) << '"' << k.script << '"';
    }
    // The device's keys after A, B, C and D have no desktop key: spare1 to spare8 press them in
    // the order of the device's key list, and with them every key of the device has a name.
    const HardwareKeys::List& device = HardwareKeys::DefaultList();
    std::vector<int> spares;
    for (int n = 1; n <= 8; ++n) {
        spares.push_back(HeadlessScript::KeyCode("spare" + std::to_string(n)));
        // The spares start at the ninth entry: spare1 is device[8] and spare8 is device[15], so
        // the list must hold at least sixteen keys in an unchanged order.
        EXPECT_EQ(device[static_cast<std::size_t>(7 + n)], spares.back()) << "spare" << n;
    }
    // Goes the other way round, from the device to the names: a key added to the device's list
    // fails here until a spare or a row of the table above presses it.
    for (const std::uint16_t key : device) {
        bool named = std::count(spares.begin(), spares.end(), key) > 0;
        for (const auto& k : keys) {
            named = named || HeadlessScript::KeyCode(k.script) == key;
        }
        EXPECT_TRUE(named) << "the device key " << key << " cannot be pressed from a script";
    }
    // Names are matched by case, the desktop's "return" is not the script's "enter", and spare0
    // and spare9 lie just outside the numbered range.
    for (const char* refused : {"A", "f10", "spare9", "spare0", "return", "Enter", ""}) {
        EXPECT_EQ(0, HeadlessScript::KeyCode(refused)) << '"' << refused << '"';
    }
    desktop.CloseWindow();
}

TEST(HeadlessScript, ABadLineFailsTheWholeScriptNamingTheLine) {
    struct Case {
        const char* script;
        const char* problem;
    };
    const Case cases[] = {
        {"tap 1 2", "line 1: the frame \"tap\" is not a number from 0 to 100000000"},
        {"-1 tap 1 2", "line 1: the frame \"-1\" is not a number"},
        {"+1 tap 1 2", "line 1: the frame \"+1\" is not a number"},
        {"100000001 print-rss", "line 1: the frame \"100000001\" is not a number"},
        {"99999999999 print-rss", "line 1: the frame \"99999999999\" is not a number"},
        {"1 print-rss\n\n0 print-rss", "line 3: frame 0 goes back from frame 1 above"},
        {"0 jump 1 2", "line 1: unknown instruction \"jump\""},
        {"0", "line 1: unknown instruction \"\""},
        {"0 tap 1", "line 1: expected \"<frame> tap <x> <y>\""},
        {"0 down 1 2 3", "line 1: expected \"<frame> down <x> <y>\""},
        {"0 tap 240 0", "line 1: the point 240 0 is not on the 240x320 screen"},
        {"0 up 0 320", "line 1: the point 0 320 is not on the 240x320 screen"},
        {"0 move -1 5", "line 1: the point -1 5 is not on the 240x320 screen"},
        {"0 tap 1.5 2", "line 1: the point 1.5 2 is not on the 240x320 screen"},
        {"0 key enter", "line 1: expected \"<frame> key <name> down|up\""},
        {"0 key return down", "line 1: unknown key \"return\""},
        {"0 key enter press", "line 1: a key goes down or up, not \"press\""},
        {"0 print-rss now", "line 1: expected \"<frame> print-rss\""},
        {"0 restore 1 2", "line 1: expected \"<frame> restore\""},
        {"0 screenshot", "line 1: a screenshot needs a file name ending in .bmp"},
        {"0 screenshot shot.png", "line 1: a screenshot needs a file name ending in .bmp"},
        {"0 screenshot .bmp", "line 1: a screenshot needs a file name ending in .bmp"},
        {"0 screenshot a\x1b.bmp", "line 1: control character in the line"},
        {"0 print-rss\n1 screenshot $(rm -rf x).bmp\n2 tap 999 1",
         "line 3: the point 999 1 is not on the 240x320 screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new script for each row, so that no steps or problem of the row before can stand in
        // for this one's.
        HeadlessScript script;
        EXPECT_FALSE(script.Parse(c.script, 240, 320));
        // Position 0 means that the problem starts with the expected text; a row may leave out the
        // rest of the message, such as the range of frames.
        EXPECT_EQ(0u, script.Problem().find(c.problem)) << script.Problem();
        EXPECT_TRUE(script.Steps().empty()) << "nothing of a failed script runs";
    }
}

TEST(HeadlessScript, LoadingReadsTheFileAndReportsOneThatIsMissing) {
    ScratchFolders folders;
    const std::filesystem::path path = folders.Data() / "input.txt";
    ScratchFolders::Write(path, "3 tap 5 6\n");
    HeadlessScript script;
    ASSERT_TRUE(script.Load(path.string(), 240, 320)) << script.Problem();
    // The single tap in the file loads as two steps, its down and its up.
    EXPECT_EQ(2u, script.Steps().size());

    // The same object is used again on purpose: it still holds the two steps of the good load, and
    // the failed one must clear them.
    EXPECT_FALSE(script.Load((folders.Data() / "missing.txt").string(), 240, 320));
    EXPECT_NE(std::string::npos, script.Problem().find("cannot read the script"))
        << script.Problem();
    EXPECT_TRUE(script.Steps().empty());
}

} // namespace
