// The SDL backend under SDL's dummy video driver: the window, the translation of desktop input
// into device key codes and screen pixels, the rule for X errors, and a whole game started and
// closed through it.
#include "platform/SdlBackend.h"
#include "platform/Game.h"
#include "platform/HardwareKeys.h"
#include "tests/support/PromptEnd.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Last: its macros (None among them) would break the test library's names.
#include <X11/X.h>

// The test library finds this through argument-dependent lookup, so it has to stand in Rect's own
// namespace and not in the unnamed one below. A failed comparison then prints the four edges
// instead of raw bytes.
static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Every test gets a new fixture, and so its own backend with a 240x320 window open and no events
// left over from the opening.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its drivers when it is initialised, so both variables have to be set before
        // the window is opened. The last argument replaces any value that the caller's environment
        // already has.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowSettings s;
        s.title = "test";
        s.width = 240;
        s.height = 320;
        ASSERT_TRUE(backend.OpenWindow(s)) << backend.ErrorText();
        // Opening a window can queue events of its own. They are read away here, because the tests
        // below compare exact event counts.
        PlatformEvent ignored;
        while (backend.PollEvent(ignored)) {
        }
    }

    // Polls until nothing is left and gives the events in the order they came, so a test can check
    // both what arrived and that nothing else did.
    std::vector<PlatformEvent> Drain() {
        std::vector<PlatformEvent> out;
        PlatformEvent e;
        while (backend.PollEvent(e)) {
            out.push_back(e);
        }
        return out;
    }

    SdlBackend backend;
};

TEST_F(SdlBackendTest, DesktopKeysBecomeDeviceKeyCodes) {
    // The expected code is the device's, not SDL's. Keys that the device does not tell apart share
    // one: both shift keys give 16, and the keypad's 5 gives 53 like the digit.
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"A", 65},         {"Z", 90},          {"1", 49},          {"0", 48},
        {"Keypad 5", 53},  {"Keypad 0", 48},   {"Return", 13},     {"Keypad Enter", 13},
        {"Backspace", 8},  {"Delete", 46},     {"Left", 37},       {"Up", 38},
        {"Right", 39},     {"Down", 40},       {"Left Shift", 16}, {"Right Shift", 16},
        {"Left Ctrl", 17}, {"Right Ctrl", 17}, {"F1", 112},        {"F9", 120},
        {"Space", 32},     {"Escape", 27},     {"Tab", 9},         {";", 186},
        {"=", 187},        {",", 188},         {"-", 189},         {".", 190},
        {"/", 191},        {"'", 192},         {"[", 219},         {"\\", 220},
        {"]", 221},        {"`", 223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.PushDesktopKey(c.name, true, false);
        backend.PushDesktopKey(c.name, false, false);
        // Draining after each pair keeps the keys apart: exactly one press and one release, both
        // with the same code, or the row fails.
        const auto events = Drain();
        ASSERT_EQ(2u, events.size());
        EXPECT_EQ(PlatformEvent::Kind::KeyDown, events[0].kind);
        EXPECT_EQ(c.code, events[0].key);
        EXPECT_EQ(PlatformEvent::Kind::KeyUp, events[1].kind);
        EXPECT_EQ(c.code, events[1].key);
    }
}

TEST_F(SdlBackendTest, TheDesktopsOwnKeyRepeatAndUnknownKeysAreDropped) {
    backend.PushDesktopKey("A", true, false);
    // The third argument marks the desktop's own repeat. Of the five pushes, the two repeats and
    // F12, which has no device code, vanish, which leaves the first press and the release of A.
    backend.PushDesktopKey("A", true, true);
    backend.PushDesktopKey("A", true, true);
    backend.PushDesktopKey("F12", true, false);
    backend.PushDesktopKey("A", false, false);
    const auto events = Drain();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(PlatformEvent::Kind::KeyDown, events[0].kind);
    EXPECT_EQ(PlatformEvent::Kind::KeyUp, events[1].kind);
}

TEST_F(SdlBackendTest, MouseIsTheStylusInScreenPixels) {
    // Desktop positions count window pixels, and the window shows each screen pixel as a square of
    // s by s. Multiplying by s here makes the expected screen positions hold at whatever scale the
    // window was given: 100 * s comes back as 100.
    const int s = backend.WindowScale();
    // No button is down yet, so this move yields no event, and neither does the last one after the
    // release. Five pushes therefore give three events.
    backend.PushDesktopMouse(SdlBackend::MouseAction::Move, 10 * s, 10 * s);
    backend.PushDesktopMouse(SdlBackend::MouseAction::Press, 100 * s, 60 * s);
    backend.PushDesktopMouse(SdlBackend::MouseAction::Move, 101 * s, 62 * s);
    backend.PushDesktopMouse(SdlBackend::MouseAction::Release, 102 * s, 64 * s);
    backend.PushDesktopMouse(SdlBackend::MouseAction::Move, 110 * s, 70 * s);
    const auto events = Drain();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(PlatformEvent::Kind::StylusDown, events[0].kind);
    EXPECT_EQ(100, events[0].x);
    EXPECT_EQ(60, events[0].y);
    EXPECT_EQ(PlatformEvent::Kind::StylusMove, events[1].kind);
    EXPECT_EQ(101, events[1].x);
    EXPECT_EQ(PlatformEvent::Kind::StylusUp, events[2].kind);
    EXPECT_EQ(64, events[2].y);
}

TEST_F(SdlBackendTest, ClosingTheWindowIsAQuitMessage) {
    backend.PushWindowClose();
    const auto events = Drain();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(PlatformEvent::Kind::Quit, events[0].kind);
}

TEST_F(SdlBackendTest, PresentsTheBackBuffer) {
    auto back = Surface::Create(240, 320);
    backend.Present(*back);
    auto wrongSize = Surface::Create(10, 10);
    // A surface that does not match the 240x320 window must not bring the presentation down. The
    // test checks only that both calls return.
    backend.Present(*wrongSize);
    SUCCEED();
}

// Each frame painted over the last and presented: what reaches the window, the area uploaded,
// and the picture shown, read back pixel by pixel.
TEST_F(SdlBackendTest, OnlyAChangedFrameIsPresentedAndOnlyItsChangeUploaded) {
    // The steps build on each other, since the back buffer and the backend's counters carry over.
    // The pictures field is the running total, and upload is the last area sent, which stays as it
    // was when a frame is not presented.
    struct Step {
        const char* what;
        std::vector<Rect> painted;
        std::uint16_t colour;
        int pictures;
        Rect upload;
    };
    // Right and bottom edges lie outside the rectangle, so {10, 20, 30, 40} is 20 by 20 pixels. In
    // the last step the union takes the smallest left and top, 100 and 50, and the largest right
    // and bottom, 240 and 320.
    const Step steps[] = {
        {"the first frame goes up whole", {}, 0, 1, {0, 0, 240, 320}},
        {"the same frame again is not presented", {}, 0, 1, {0, 0, 240, 320}},
        {"a changed cell goes up alone", {{10, 20, 30, 40}}, 0xF81F, 2, {10, 20, 30, 40}},
        {"painted the same again, nothing goes up",
         {{10, 20, 30, 40}},
         0xF81F,
         2,
         {10, 20, 30, 40}},
        {"two changes go up in the one rectangle that holds both",
         {{200, 300, 240, 320}, {100, 50, 101, 51}},
         0x07E0,
         3,
         {100, 50, 240, 320}},
    };
    auto back = Surface::Create(240, 320);
    // Neighbouring pixels get different values, the sum wrapping at 16 bits, so a picture shifted
    // by a pixel or a row would not compare equal.
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            back->SetPixel(x, y, static_cast<std::uint16_t>(x * 31 + y * 2049));
        }
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const Rect& r : step.painted) {
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    back->SetPixel(x, y, step.colour);
                }
            }
        }
        backend.Present(*back);
        EXPECT_EQ(step.pictures, backend.PicturesShown());
        EXPECT_EQ(step.upload, backend.LastUpload());
        // The picture comes back as rows of 240 pixels without padding, so pixel (x, y) is at y *
        // 240 + x. Comparing all of it also shows that the parts not uploaded kept their earlier
        // content.
        const std::vector<std::uint16_t> shown = backend.ShownPicture();
        ASSERT_EQ(240u * 320u, shown.size());
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                // A fatal check, so the first wrong pixel ends the test instead of reporting up to
                // 76800 of them.
                ASSERT_EQ(back->Pixel(x, y), shown[y * 240 + x]) << x << ", " << y;
            }
        }
    }
}

TEST(SdlWindowScaleTest, WholeFactorsThatFitTheDesktop) {
    // A chosen scale of 0 leaves the choice to the desktop's size, and a desktop of 0 by 0 stands
    // for one whose size is not known.
    struct Case {
        const char* name;
        int w, h, chosen, desktopW, desktopH, scale;
    };
    // The tighter side decides: 240x320 on 1920x1080 could go 8 times across but only 3 times
    // down. An exact fit is not taken: 640x480 at 3 would fill all 1440 rows, so the answer is 2.
    // The scale does not go below 1, even where the window is larger than the desktop.
    const Case cases[] = {
        {"small screen on full HD", 240, 320, 0, 1920, 1080, 3},
        {"small screen on a laptop", 240, 320, 0, 1366, 768, 2},
        {"VGA on full HD", 480, 640, 0, 1920, 1080, 1},
        {"VGA on 4K", 480, 640, 0, 3840, 2160, 3},
        {"landscape VGA on 1440p", 640, 480, 0, 2560, 1440, 2},
        {"chosen beats fitting", 480, 640, 2, 1920, 1080, 2},
        {"tiny desktop", 480, 640, 0, 320, 200, 1},
        {"no desktop known, small screen", 240, 240, 0, 0, 0, 2},
        {"no desktop known, VGA", 480, 480, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.scale, SdlBackend::WindowScaleFor(c.w, c.h, c.chosen, c.desktopW, c.desktopH))
            << c.name;
    }
}

// Only the window's destruction, or a look that finds it gone, ends the game: a refused request
// that names the window (as a focus change on a window being unmapped is), or a destruction that
// another program sent, only asks for a look, and every other error is told and play goes on.
TEST(SdlXErrorTest, OnlyTheWindowsEndEndsTheGame) {
    using Meaning = SdlBackend::XErrorMeaning;
    constexpr unsigned long kWindow = 0x1a00005, kOther = 0x1a00009;
    // BadWindow and BadDrawable ask for a look even when they name another resource, while
    // BadMatch does so only when it names the window. Once the window is gone, its own errors are
    // silent but unrelated ones are still told. A window of 0 means that none is watched.
    const struct {
        const char* name;
        int code;
        unsigned long resource, window;
        bool gone;
        Meaning meaning;
    } errors[] = {
        {"a refused focus on the window", BadMatch, kWindow, kWindow, false,
         Meaning::AskWhetherWindowExists},
        {"a bad window", BadWindow, kOther, kWindow, false, Meaning::AskWhetherWindowExists},
        {"a bad drawable", BadDrawable, kOther, kWindow, false, Meaning::AskWhetherWindowExists},
        {"a bad atom", BadAtom, 0x15e, kWindow, false, Meaning::Told},
        {"a refused request on another resource", BadMatch, kOther, kWindow, false, Meaning::Told},
        {"the gone window's last errors", BadWindow, kWindow, kWindow, true, Meaning::Silent},
        {"another error after the window went", BadAtom, 0x15e, kWindow, true, Meaning::Told},
        {"no window watched", BadWindow, kWindow, 0, false, Meaning::Told},
    };
    for (const auto& e : errors) {
        EXPECT_EQ(e.meaning, SdlBackend::MeaningOfXError(e.code, e.resource, e.window, e.gone))
            << e.name;
    }
    using EventMeaning = SdlBackend::XEventMeaning;
    // The sent flag separates the server's own notice from one that a client made up, which proves
    // nothing by itself. In the last row both ids are 0 and so equal, yet nothing may follow: a
    // match counts only while a window is watched.
    const struct {
        const char* name;
        int type;
        bool sent;
        unsigned long destroyed, window;
        EventMeaning meaning;
    } events[] = {
        {"the window destroyed", DestroyNotify, false, kWindow, kWindow, EventMeaning::WindowEnded},
        {"its destruction sent by another program", DestroyNotify, true, kWindow, kWindow,
         EventMeaning::AskWhetherWindowExists},
        {"another window destroyed", DestroyNotify, false, kOther, kWindow, EventMeaning::Nothing},
        {"another window's destruction sent", DestroyNotify, true, kOther, kWindow,
         EventMeaning::Nothing},
        {"the window unmapped", UnmapNotify, false, kWindow, kWindow, EventMeaning::Nothing},
        {"no window watched", DestroyNotify, false, 0, 0, EventMeaning::Nothing},
    };
    for (const auto& e : events) {
        EXPECT_EQ(e.meaning, SdlBackend::MeaningOfXEvent(e.type, e.sent, e.destroyed, e.window))
            << e.name;
    }
}

// "No display" only where neither variable names one; otherwise the display named, with the X
// library's reason where there is one.
TEST(SdlNoDisplayTest, TheReasonNamesTheDisplayThatWouldNotOpen) {
    // The reason belongs to the X display alone. It is left out where no X display is named, as in
    // the second row, and where both displays are named it stands beside the X one.
    const struct {
        const char* x11;
        const char* wayland;
        const char* reason;
        const char* text;
    } cases[] = {
        {"", "", "",
         "there is no display to show the window on (is DISPLAY or WAYLAND_DISPLAY set?)"},
        {"", "", "Connection refused",
         "there is no display to show the window on (is DISPLAY or WAYLAND_DISPLAY set?)"},
        {":0", "", "", "the display :0 could not be opened"},
        {":7", "", "Connection refused", "the display :7 could not be opened (Connection refused)"},
        {"", "wayland-0", "", "the Wayland display wayland-0 could not be opened"},
        {":1", "wayland-1", "Cannot allocate memory",
         "neither the display :1 (Cannot allocate memory) nor the Wayland display wayland-1 could "
         "be opened"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, SdlBackend::NoDisplayText(c.x11, c.wayland, c.reason))
            << c.x11 << " / " << c.wayland;
    }
}

// Asks for its own end from inside a frame and counts frames and ends, so that the test can tell a
// clean run from one that stopped early or ended twice.
class ClosingGame : public Game {
public:
    int frames = 0, ends = 0;
    void OnFrame() override {
        if (++frames == 3) {
            // The cast holds only while the active backend is the SDL one. The equality test above
            // it pushes the close once, on the third frame, however many frames follow.
            static_cast<SdlBackend&>(PlatformBackend::Active()).PushWindowClose();
        }
        // Drawing goes on after the close was pushed, so the frame that asks for the end is still
        // completed and shown.
        Display* d = GetDisplay();
        d->GetRasterizer().FillRect({0, 0, 50, 50}, 0xF800);
        d->Update();
    }
    void OnEnd() override { ++ends; }
};

TEST(SdlGameTest, RunsUntilTheWindowIsClosed) {
    // There is no fixture here to choose the driver, so it is set before Run opens the window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // An end held up would end this process at the deadline, with the status of a pass.
    const Watchdog watchdog("the game's run", kPromptEnd);
    ClosingGame game;
    game.SetTitle("Orvilane! V2.00");
    EXPECT_EQ(0, game.Run());
    // The close is only queued in the third frame, so further frames may run before it is read.
    // The end, in contrast, must come exactly once.
    EXPECT_GE(game.frames, 3);
    EXPECT_EQ(1, game.ends);
}

// The first five are up, down, left, right and return, by the same codes as in the desktop key
// table above.
TEST(HardwareKeysTest, DefaultListStartsWithDirectionsAndAction) {
    const auto& k = HardwareKeys::DefaultList();
    EXPECT_EQ(38, k[0]);
    EXPECT_EQ(40, k[1]);
    EXPECT_EQ(37, k[2]);
    EXPECT_EQ(39, k[3]);
    EXPECT_EQ(13, k[4]);
    // The remaining keys must lie outside 32 to 223, the span from the space to the last character
    // key in the table above, so that none of them doubles as a typed character.
    for (std::size_t i = 5; i < k.size(); ++i) {
        EXPECT_TRUE(k[i] < 32 || k[i] > 223) << "key " << i << " would type a character";
    }
}

} // namespace

namespace {

// With no driver forced and no display named, opening has to fail with a text for the player. The
// variables stay unset afterwards, so a test that needs the dummy driver sets it itself.
TEST(SdlNoDisplayTest, WithoutADisplayTheWindowFailsInsteadOfDrawingOffScreen) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlBackend backend;
    WindowSettings s;
    s.title = "test";
    s.width = 240;
    s.height = 320;
    // SDL may have a video driver that needs no display server, and then a window that opens is no
    // failure.
    if (backend.OpenWindow(s)) {
        GTEST_SKIP() << "this machine can show windows without a display server";
    }
    EXPECT_NE(std::string::npos, backend.ErrorText().find("no display")) << backend.ErrorText();
}

} // namespace
