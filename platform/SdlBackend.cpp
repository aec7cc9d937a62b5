// SDL2 window, renderer and event translation. The back buffer goes into one streaming texture,
// in the window's own format where SDL gives it one: a presentation uploads only the area that
// differs from what the texture holds, and presents nothing when no pixel differs, so that an
// idle game, which repaints the same picture many times a second, costs next to nothing. The
// renderer's logical size and integer scaling take care of the whole-factor enlargement and map
// mouse positions back to screen pixels. The window keeps no picture of its own: what the X
// server uncovers of it is drawn again from the texture at once, in a poll, in a pace and while
// a box stands.
//
// On X11 the X library's own handlers would end the process with exit() from inside whatever
// call met the fault, under live frames. Ours make a window destroyed by another program a
// WindowLost message that the loop ends the game on, and a cut connection the platform's
// display-lost report, which writes the game and ends without unwinding. Only the window's
// DestroyNotify from the server, or a look that finds it no longer there, is its end: a refused
// request (which a flood of input can bring about) is told in one line and play goes on, and a
// DestroyNotify that another program sent is only a claim that the look checks.
#include "platform/SdlBackend.h"

#include "platform/HardwareKeys.h"
#include "platform/PowerSupply.h"
#include "platform/ProcessGroup.h"
#include "platform/ScreenVariant.h"
#include "platform/StopSignal.h"
#include "platform/TickCount.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxFittedScale = 3;
// How many window messages a look for a close request reads.
constexpr int kCloseScanBatch = 64;

// The X window watched, 0 for none; set and read on the UI thread only, as the X library calls
// its handlers from inside the calls that SDL makes there.
Window g_xWindow = 0;
::Display* g_xDisplay = nullptr;
// Told as a WindowLost message on the next poll.
bool g_windowLost = false;
// The window's end was seen: its DestroyNotify, or a look that found no such window.
bool g_windowGone = false;
// Errors that may mean the window is gone, and sent claims of its end, wait for a look at it on
// the next poll, outside the handler, which may make no requests; the errors' lines are told if
// the window is still there.
bool g_lookWanted = false;
bool g_looking = false;
// Of fixed size and trivially destroyed, as the backend's own end may come after the globals'
// at exit; lines past its end are dropped.
char g_heldErrors[2048];
std::size_t g_heldLength = 0;
// The test aid's refusals: how many per poll, and the window they name, made and destroyed by
// this connection so that no other can have its id.
int g_refusalsPerPoll = 0;
Window g_refusedWindow = 0;
// Set once a window that was gone is left to the process's end: SDL's video, whose end would
// destroy it, is never ended from then on.
bool g_windowLeft = false;
// The X server uncovered part of the window, which keeps no picture of its own there: set as
// SDL queues the exposure, which is dropped, and taken by the next tend of the window (a poll, a
// pace, a box's wait), which draws the picture again.
bool g_exposed = false;

void HoldErrorLine(const std::string& line) {
    if (line.size() <= sizeof g_heldErrors - g_heldLength) {
        std::memcpy(g_heldErrors + g_heldLength, line.data(), line.size());
        g_heldLength += line.size();
    }
}

std::string XErrorLine(::Display* display, const XErrorEvent& error) {
    char text[128] = "";
    XGetErrorText(display, error.error_code, text, sizeof text);
    char line[256];
    std::snprintf(line, sizeof line,
                  "orvilane: the display refused a request (%s; request %d.%d, resource 0x%lx); "
                  "the game goes on.\n",
                  text, error.request_code, error.minor_code, error.resourceid);
    return line;
}

int NoteXError(::Display* display, XErrorEvent* error) {
    // The look's own refusal is its answer.
    if (g_looking && error->resourceid == g_xWindow) {
        return 0;
    }
    switch (SdlBackend::MeaningOfXError(error->error_code, error->resourceid, g_xWindow,
                                        g_windowGone)) {
    case SdlBackend::XErrorMeaning::Told:
        std::fputs(XErrorLine(display, *error).c_str(), stderr);
        break;
    case SdlBackend::XErrorMeaning::AskWhetherWindowExists:
        HoldErrorLine(XErrorLine(display, *error));
        g_lookWanted = true;
        break;
    case SdlBackend::XErrorMeaning::Silent:
        break;
    }
    return 0;
}

// What was noted of a window that is no longer watched.
void ForgetWindow() {
    g_exposed = false;
    g_windowLost = false;
    g_windowGone = false;
    g_lookWanted = false;
    g_heldLength = 0;
}

// One round trip: the window's attributes, which a destroyed window has none of.
void LookAtWindowIfAsked() {
    if (!g_lookWanted || g_xDisplay == nullptr || g_xWindow == 0) {
        return;
    }
    g_lookWanted = false;
    g_looking = true;
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(g_xDisplay, g_xWindow, &attributes) != 0;
    g_looking = false;
    if (exists) {
        std::fwrite(g_heldErrors, 1, g_heldLength, stderr);
    } else if (!g_windowGone) {
        g_windowGone = true;
        g_windowLost = true;
    }
    g_heldLength = 0;
}

// The X library ends the process if this returns.
int EndForLostConnection(::Display*) {
    PlatformBackend::ReportDisplayLost(PlatformBackend::kDisplayCut);
}

// Sees every event as SDL queues it: the window's destruction and exposures are noted, and the
// raw X events and the exposures, which nothing else wants, are dropped.
int WatchRawEvents(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_EXPOSED) {
        g_exposed = true;
        return 0;
    }
    if (e->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg* msg = e->syswm.msg;
    if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11 || g_windowGone) {
        return 0;
    }
    const XEvent& x = msg->msg.x11.event;
    switch (SdlBackend::MeaningOfXEvent(x.type, x.xany.send_event != 0, x.xdestroywindow.window,
                                        g_xWindow)) {
    case SdlBackend::XEventMeaning::WindowEnded:
        g_windowGone = true;
        g_windowLost = true;
        break;
    case SdlBackend::XEventMeaning::AskWhetherWindowExists:
        g_lookWanted = true;
        break;
    case SdlBackend::XEventMeaning::Nothing:
        break;
    }
    return 0;
}

void StartRefusals(::Display* display) {
    g_refusalsPerPoll = 0;
    const char* text = std::getenv(SdlBackend::kRefusedRequestsVariable);
    int count = 0;
    if (text == nullptr || *text == '\0' ||
        std::from_chars(text, text + std::strlen(text), count).ec != std::errc() || count <= 0) {
        return;
    }
    constexpr int kMostRefusals = 1000;
    g_refusalsPerPoll = std::min(count, kMostRefusals);
    g_refusedWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, g_refusedWindow);
}

// Each unmap is answered with BadWindow.
void MakeRefusedRequests() {
    if (g_refusalsPerPoll == 0 || g_xDisplay == nullptr || g_windowGone) {
        return;
    }
    for (int i = 0; i < g_refusalsPerPoll; ++i) {
        XUnmapWindow(g_xDisplay, g_refusedWindow);
    }
    XFlush(g_xDisplay);
}

// Why no video driver opened a display: the displays that DISPLAY and WAYLAND_DISPLAY name, and
// the X library's reason for the first where it gives one. Where the X display opens now, the
// reason SDL met is not known.
std::string DisplayProblem() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    x11 = x11 != nullptr ? x11 : "";
    wayland = wayland != nullptr ? wayland : "";
    std::string reason;
    if (*x11 != '\0') {
        errno = 0;
        if (::Display* display = XOpenDisplay(x11)) {
            XCloseDisplay(display);
        } else if (errno != 0) {
            reason = std::strerror(errno);
        }
    }
    return SdlBackend::NoDisplayText(x11, wayland, reason);
}

// Right after SDL's video start, which puts in handlers of its own that end in the default
// ones, and before the window exists, so that a connection cut while it is made is ours too.
void TakeX11Faults() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    g_xWindow = 0;
    ForgetWindow();
    XSetErrorHandler(NoteXError);
    XSetIOErrorHandler(EndForLostConnection);
}

// Whether the X connection may hold what SDL has not taken yet: events the library has queued,
// or bytes waiting on its socket. Without an X connection of ours, anything may.
bool XInputMayWait() {
    if (g_xDisplay == nullptr || XEventsQueued(g_xDisplay, QueuedAlready) > 0) {
        return true;
    }
    pollfd waiting{ConnectionNumber(g_xDisplay), POLLIN, 0};
    return ::poll(&waiting, 1, 0) != 0;
}

// Takes in what the X server sent, where it may have sent something. Now and then it pumps all
// the same, for what SDL does on its pumps besides reading events (keeping the screen saver
// off, among them).
void PumpIfInputMayWait() {
    constexpr std::uint32_t kPumpAnywayMs = 1000;
    static std::uint32_t lastPump = 0;
    const std::uint32_t now = SDL_GetTicks();
    if (XInputMayWait() || now - lastPump >= kPumpAnywayMs) {
        lastPump = now;
        SDL_PumpEvents();
    }
}

// The drawing library waits on the connection for its replies and may read events off the
// socket meanwhile; they are moved where the look above finds them.
void QueueEventsReadWhileDrawing() {
    if (g_xDisplay != nullptr) {
        XEventsQueued(g_xDisplay, QueuedAfterReading);
    }
}

void WatchX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    g_xWindow = info.info.x11.window;
    g_xDisplay = info.info.x11.display;
    ForgetWindow();
    StartRefusals(g_xDisplay);
    SDL_SetEventFilter(WatchRawEvents, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// The box program beside the running executable; empty, which runs nothing, where that cannot be
// told.
std::string BoxProgramPath() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || length == sizeof self) {
        return "";
    }
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + "orvilane-box";
}

// A box shown by the box program, whose group a stop signal ends, as the window's own where one
// is given; whether it was dismissed. The wait wakes on the X connection too, where there is one,
// and tends the window on each wake.
bool ShowBox(const char* kind, std::string_view title, std::string_view text, Window window = 0,
             const std::function<void()>& tend = {}) {
    std::vector<std::string> argv{BoxProgramPath(), ProcessGroup::kWatchArgument, kind,
                                  std::string(title), std::string(text)};
    if (window != 0) {
        argv.push_back(std::to_string(window));
    }
    const int wake = tend && g_xDisplay != nullptr ? ConnectionNumber(g_xDisplay) : -1;
    const int code = ProcessGroup::Run(
        argv,
        [&tend] {
            if (tend) {
                tend();
            }
            return StopSignal::Raised();
        },
        wake);
    if (code == ProcessGroup::kNotRun) {
        std::fprintf(stderr, "orvilane: no box could be shown: %s.\n", std::strerror(errno));
    }
    return code == 0;
}

// The texture takes the window's own pixel format where that is 32-bit XRGB, which the renderer
// then only stretches: SDL's scaled copy between two formats goes pixel by pixel through a
// generic conversion and costs milliseconds a picture. Elsewhere it holds the back buffer's.
Uint32 TextureFormatFor(SDL_Window* window) {
    return SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                      : SDL_PIXELFORMAT_RGB565;
}

// An RGB565 pixel as XRGB8888, each channel's top bits repeated into its low ones: white stays
// white, and the window's pixels read back as RGB565 are the back buffer's own.
constexpr std::uint32_t Xrgb8888From(std::uint16_t p) {
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Each byte of an RGB565 pixel brings its own bits of the XRGB8888 one: the high byte red and
// green's top three bits (and so green's low two), the low byte green's other three and blue.
struct ByteHalves {
    std::uint32_t high[256];
    std::uint32_t low[256];
};
constexpr ByteHalves MakeByteHalves() {
    ByteHalves halves{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        halves.high[i] = Xrgb8888From(static_cast<std::uint16_t>(i << 8));
        halves.low[i] = Xrgb8888From(static_cast<std::uint16_t>(i));
    }
    return halves;
}
constexpr ByteHalves kByteHalves = MakeByteHalves();
constexpr bool ByteHalvesMakeEveryPixel() {
    for (std::uint32_t p = 0; p < 0x10000; ++p) {
        if ((kByteHalves.high[p >> 8] | kByteHalves.low[p & 0xFF]) !=
            Xrgb8888From(static_cast<std::uint16_t>(p))) {
            return false;
        }
    }
    return true;
}
static_assert(ByteHalvesMakeEveryPixel());

// The area of the back buffer into the texture; false where the texture would not take it.
bool Upload(SDL_Texture* texture, const Surface& backBuffer, const Rect& area) {
    const SDL_Rect rect{area.left, area.top, area.Width(), area.Height()};
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) {
        return false;
    }
    if (format == SDL_PIXELFORMAT_RGB565) {
        return SDL_UpdateTexture(texture, &rect, backBuffer.Row(area.top) + area.left,
                                 backBuffer.Pitch() * static_cast<int>(sizeof(std::uint16_t))) == 0;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &rect, &pixels, &pitch) != 0) {
        return false;
    }
    for (int y = 0; y < rect.h; ++y) {
        const std::uint16_t* from = backBuffer.Row(area.top + y) + area.left;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < rect.w; ++x) {
            to[x] = kByteHalves.high[from[x] >> 8] | kByteHalves.low[from[x] & 0xFF];
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

int PunctuationKey(int keycode) {
    switch (keycode) {
    case ';':
        return 186;
    case '=':
        return 187;
    case ',':
        return 188;
    case '-':
        return 189;
    case '.':
        return 190;
    case '/':
        return 191;
    case '\'':
        return 192;
    case '[':
        return 219;
    case '\\':
        return 220;
    case ']':
        return 221;
    case '#':
        return 222;
    case '`':
        return 223;
    default:
        return 0;
    }
}

} // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    CloseWindow();
}

int SdlBackend::DeviceKeyFor(int sdlKeycode, int sdlScancode) {
    // Letters follow the layout, as the device's key codes do; digits follow the key's place,
    // so that layouts that need Shift for digits still give them.
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z') {
        return 'A' + (sdlKeycode - 'a');
    }
    const auto sc = static_cast<SDL_Scancode>(sdlScancode);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        return 'A' + (sc - SDL_SCANCODE_A);
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return '1' + (sc - SDL_SCANCODE_1);
    }
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        return '1' + (sc - SDL_SCANCODE_KP_1);
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F9) {
        return HardwareKeys::kF1 + (sc - SDL_SCANCODE_F1);
    }
    switch (sc) {
    case SDL_SCANCODE_0:
    case SDL_SCANCODE_KP_0:
        return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return HardwareKeys::kEnter;
    case SDL_SCANCODE_BACKSPACE:
        return HardwareKeys::kBackspace;
    case SDL_SCANCODE_DELETE:
        return HardwareKeys::kDelete;
    case SDL_SCANCODE_LEFT:
        return HardwareKeys::kLeft;
    case SDL_SCANCODE_RIGHT:
        return HardwareKeys::kRight;
    case SDL_SCANCODE_UP:
        return HardwareKeys::kUp;
    case SDL_SCANCODE_DOWN:
        return HardwareKeys::kDown;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return HardwareKeys::kShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return HardwareKeys::kCtrl;
    case SDL_SCANCODE_SPACE:
        return HardwareKeys::kSpace;
    case SDL_SCANCODE_ESCAPE:
        return HardwareKeys::kEscape;
    case SDL_SCANCODE_TAB:
        return HardwareKeys::kTab;
    case SDL_SCANCODE_PAUSE:
        return HardwareKeys::kPause;
    case SDL_SCANCODE_KP_PERIOD:
        return 190;
    case SDL_SCANCODE_KP_MINUS:
        return 189;
    case SDL_SCANCODE_KP_DIVIDE:
        return 191;
    default:
        break;
    }
    return PunctuationKey(sdlKeycode);
}

int SdlBackend::WindowScaleFor(int width, int height, int chosenScale, int desktopWidth,
                               int desktopHeight) {
    if (chosenScale > 0) {
        return chosenScale;
    }
    if (desktopWidth > 0 && desktopHeight > 0) {
        // Leave room for the window's frame and title.
        const int usableW = desktopWidth * 15 / 16, usableH = desktopHeight * 15 / 16;
        for (int s = kMaxFittedScale; s >= 1; --s) {
            if (width * s <= usableW && height * s <= usableH) {
                return s;
            }
        }
        return 1;
    }
    return width <= 240 ? 2 : 1;
}

SdlBackend::XErrorMeaning SdlBackend::MeaningOfXError(int errorCode, unsigned long resource,
                                                      unsigned long window, bool windowGone) {
    const bool mayBeTheWindow =
        window != 0 && (resource == window || errorCode == BadWindow || errorCode == BadDrawable);
    if (!mayBeTheWindow) {
        return XErrorMeaning::Told;
    }
    return windowGone ? XErrorMeaning::Silent : XErrorMeaning::AskWhetherWindowExists;
}

SdlBackend::XEventMeaning SdlBackend::MeaningOfXEvent(int eventType, bool sent,
                                                      unsigned long eventWindow,
                                                      unsigned long window) {
    if (window == 0 || eventType != DestroyNotify || eventWindow != window) {
        return XEventMeaning::Nothing;
    }
    return sent ? XEventMeaning::AskWhetherWindowExists : XEventMeaning::WindowEnded;
}

std::string SdlBackend::NoDisplayText(std::string_view x11Display, std::string_view waylandDisplay,
                                      std::string_view x11Reason) {
    if (x11Display.empty() && waylandDisplay.empty()) {
        return "there is no display to show the window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    }
    const std::string x11 = "the display " + std::string(x11Display);
    const std::string reason = x11Reason.empty() ? "" : " (" + std::string(x11Reason) + ")";
    const std::string wayland = "the Wayland display " + std::string(waylandDisplay);
    if (waylandDisplay.empty()) {
        return x11 + " could not be opened" + reason;
    }
    if (x11Display.empty()) {
        return wayland + " could not be opened";
    }
    return "neither " + x11 + reason + " nor " + wayland + " could be opened";
}

int SdlBackend::ScreenWidth() {
    return ScreenVariant::Chosen().Width();
}

int SdlBackend::ScreenHeight() {
    return ScreenVariant::Chosen().Height();
}

bool SdlBackend::OpenWindow(const WindowSettings& settings) {
    CloseWindow();
    // The game class installs its own SIGINT and SIGTERM handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL's own renderer and the window's plain framebuffer: a picture this small needs no GPU,
    // and where OpenGL is the software driver (no GPU, a remote or virtual display) that driver
    // runs a thread per processor, keeps them busy, waits for ever for a thread that a thread
    // limit kept from being made, and can crash in them when another program destroys the window
    // as it draws. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION set in the environment win.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked != nullptr && *asked != '\0';
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = driverAsked ? SDL_GetError() : DisplayProblem();
        return false;
    }
    // Without a display SDL falls back to drawing off screen, which would leave the game
    // running where no one can see it; that driver counts only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0 &&
        !(driverAsked && std::strcmp(asked, "offscreen") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_error = DisplayProblem();
        return false;
    }
    TakeX11Faults();
    m_width = settings.width;
    m_height = settings.height;
    SDL_Rect desktop{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        desktop = {0, 0, 0, 0};
    }
    m_scale =
        WindowScaleFor(m_width, m_height, ScreenVariant::Chosen().Scale(), desktop.w, desktop.h);
    // Shown once its renderer is made: a renderer that draws through OpenGL makes the window
    // again, and the first would flash up and go.
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, m_width * m_scale, m_height * m_scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (m_window) {
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer) {
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (m_renderer) {
        SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
        SDL_RenderSetIntegerScale(m_renderer, SDL_TRUE);
        m_texture = SDL_CreateTexture(m_renderer, TextureFormatFor(m_window),
                                      SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    }
    if (!m_texture) {
        m_error = SDL_GetError();
        CloseWindow();
        return false;
    }
    m_shown.Forget();
    SDL_SetWindowMinimumSize(m_window, m_width, m_height);
    SDL_StopTextInput();
    WatchX11Window(m_window);
    SDL_ShowWindow(m_window);
    m_stylusDown = false;
    m_error.clear();
    return true;
}

// A window that is gone is never handed back to SDL: its hide, which both its destruction and the
// video's end begin with, cannot read the state of a window that is not there, takes it for
// mapped, unmaps it and waits for an UnmapNotify that never comes (under a window manager, about
// every other time). So a window seen gone, its renderer and the video are left to the
// process's end, which follows.
void SdlBackend::CloseWindow() {
    const bool leftToTheEnd = m_window != nullptr && g_windowGone;
    g_windowLeft = g_windowLeft || leftToTheEnd;
    if (!leftToTheEnd) {
        if (m_texture) {
            SDL_DestroyTexture(m_texture);
        }
        if (m_renderer) {
            SDL_DestroyRenderer(m_renderer);
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
    }
    const bool hadWindow = m_window != nullptr;
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    // SDL puts the X library's own handler back before it closes the connection: the errors
    // that a window destroyed elsewhere still has coming must reach ours first, while it is
    // still the one watched.
    if (g_xDisplay != nullptr) {
        XSync(g_xDisplay, False);
        g_xDisplay = nullptr;
    }
    g_xWindow = 0;
    ForgetWindow();
    if ((hadWindow || SDL_WasInit(SDL_INIT_VIDEO)) && !g_windowLeft) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlBackend::PollEvent(PlatformEvent& event) {
    if (!m_window) {
        return false;
    }
    PumpIfInputMayWait();
    RedrawIfExposed();
    LookAtWindowIfAsked();
    MakeRefusedRequests();
    if (g_windowLost) {
        g_windowLost = false;
        event = PlatformEvent{};
        event.kind = PlatformEvent::Kind::WindowLost;
        return true;
    }
    // What SDL holds already, without the pump that SDL_PollEvent would make first.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (Translate(e, event)) {
            return true;
        }
    }
    return false;
}

bool SdlBackend::CloseRequested() {
    if (!m_window) {
        return false;
    }
    // Only the poll looks at the window: what is held meanwhile is told there, once a loop
    // turn, and a window that the look finds gone is ended there.
    PumpIfInputMayWait();
    if (g_windowLost || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
        return true;
    }
    // Window messages are few: a close among them is within the first batch.
    SDL_Event events[kCloseScanBatch];
    const int count =
        SDL_PeepEvents(events, kCloseScanBatch, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) {
            return true;
        }
    }
    return false;
}

// One wait in poll() for the X connection, the stop signal's wake-up pipe and the descriptor,
// for the time left: X input ends the wait, and the close check then reads it; what it uncovered
// of the window is drawn again at once. Without an X connection of ours (another video driver) it
// sleeps in slices.
void SdlBackend::Pace(std::uint32_t milliseconds, int descriptor) {
    if (g_xDisplay == nullptr) {
        PlatformBackend::Pace(milliseconds, descriptor);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    const int wake = StopSignal::WakeDescriptor();
    while (!StopSignal::Raised() && !CloseRequested()) {
        RedrawIfExposed();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        if (XEventsQueued(g_xDisplay, QueuedAlready) > 0) {
            continue;
        }
        pollfd watched[] = {
            {ConnectionNumber(g_xDisplay), POLLIN, 0}, {wake, POLLIN, 0}, {descriptor, POLLIN, 0}};
        ++m_paceWaits;
        const int ready = ::poll(watched, std::size(watched), static_cast<int>(left.count()));
        // The time is up with nothing come, the descriptor has something, or the wait failed.
        if ((ready < 0 && errno != EINTR) || ready == 0 || watched[2].revents != 0) {
            return;
        }
        if (watched[1].revents != 0) {
            // A byte whose raise was already taken is only read away.
            StopSignal::EmptyWakePipe();
        }
    }
}

bool SdlBackend::Translate(const SDL_Event& e, PlatformEvent& out) {
    out = PlatformEvent{};
    switch (e.type) {
    case SDL_QUIT:
        out.kind = PlatformEvent::Kind::Quit;
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = PlatformEvent::Kind::Quit;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = PlatformEvent::Kind::Deactivated;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            out.kind = PlatformEvent::Kind::Activated;
            return true;
        // Under X11 the exposures never come here: the event filter takes them.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Redraw();
            return false;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || m_stylusDown) {
            return false;
        }
        m_stylusDown = true;
        out.kind = PlatformEvent::Kind::StylusDown;
        out.x = e.button.x;
        out.y = e.button.y;
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !m_stylusDown) {
            return false;
        }
        m_stylusDown = false;
        out.kind = PlatformEvent::Kind::StylusUp;
        out.x = e.button.x;
        out.y = e.button.y;
        return true;
    case SDL_MOUSEMOTION:
        // A stylus only moves while it touches the screen.
        if (!m_stylusDown) {
            return false;
        }
        out.kind = PlatformEvent::Kind::StylusMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The framework repeats held keys itself.
        if (e.key.repeat != 0) {
            return false;
        }
        out.key = DeviceKeyFor(e.key.keysym.sym, e.key.keysym.scancode);
        if (out.key == 0) {
            return false;
        }
        out.kind =
            e.type == SDL_KEYDOWN ? PlatformEvent::Kind::KeyDown : PlatformEvent::Kind::KeyUp;
        return true;
    default:
        return false;
    }
}

void SdlBackend::Present(const Surface& backBuffer) {
    if (!m_texture || backBuffer.Width() != m_width || backBuffer.Height() != m_height) {
        return;
    }
    const Rect changed = m_shown.Take(backBuffer);
    if (changed.IsEmpty()) {
        return;
    }
    if (!Upload(m_texture, backBuffer, changed)) {
        // What the texture holds is not known: the next presentation uploads it all.
        m_shown.Forget();
    }
    m_lastUpload = changed;
    Redraw();
}

void SdlBackend::RedrawIfExposed() {
    if (g_exposed && !g_windowGone) {
        g_exposed = false;
        Redraw();
    }
}

void SdlBackend::Redraw() {
    if (!m_renderer) {
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    QueueEventsReadWhileDrawing();
    ++m_picturesShown;
}

std::vector<std::uint16_t> SdlBackend::ShownPicture() {
    if (!m_renderer) {
        return {};
    }
    const int width = m_width * m_scale, height = m_height * m_scale;
    std::vector<std::uint16_t> window(static_cast<std::size_t>(width) * height);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderReadPixels(m_renderer, &whole, SDL_PIXELFORMAT_RGB565, window.data(),
                         width * static_cast<int>(sizeof(std::uint16_t)));
    std::vector<std::uint16_t> screen;
    screen.reserve(static_cast<std::size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            screen.push_back(window[static_cast<std::size_t>(y) * m_scale * width + x * m_scale]);
        }
    }
    return screen;
}

void SdlBackend::MinimiseWindow() {
    if (m_window) {
        SDL_MinimizeWindow(m_window);
    }
}

void SdlBackend::RaiseWindow() {
    if (m_window) {
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
    }
}

void SdlBackend::SetWindowIcon(std::span<const std::uint8_t> imageBytes) {
    if (!m_window || imageBytes.empty()) {
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(imageBytes.data(), static_cast<int>(imageBytes.size()));
    if (SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr) {
        SDL_SetWindowIcon(m_window, icon);
        SDL_FreeSurface(icon);
    }
}

// The window is closed by now; the box is another program, so that a failed start ends on a stop
// signal, or on the box's end, however it comes.
void SdlBackend::ShowFatalError(std::string_view title, std::string_view text) {
    const std::string t(title), m(text);
    std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
    ShowBox("error", title, text);
}

// The window stands behind the box: what is uncovered of it meanwhile is drawn again.
bool SdlBackend::ShowMessage(std::string_view title, std::string_view text) {
    return ShowBox("warning", title, text, g_windowGone ? 0 : g_xWindow, [this] {
        PumpIfInputMayWait();
        RedrawIfExposed();
    });
}

std::uint32_t SdlBackend::TickCount() {
    return ::TickCount();
}

void SdlBackend::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

SystemTime SdlBackend::LocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    SystemTime st;
    st.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    st.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    st.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    st.day = static_cast<std::uint16_t>(local.tm_mday);
    st.hour = static_cast<std::uint16_t>(local.tm_hour);
    st.minute = static_cast<std::uint16_t>(local.tm_min);
    st.second = static_cast<std::uint16_t>(std::min(local.tm_sec, 59));
    st.millisecond = static_cast<std::uint16_t>(
        duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return st;
}

// Straight from the kernel's files: asked on every battery label repaint, four times a second.
PowerStatus SdlBackend::Power() {
    return PowerSupply::Read();
}

void SdlBackend::PushDesktopKey(const char* keyName, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDL_GetKeyFromName(keyName);
    e.key.keysym.scancode = SDL_GetScancodeFromName(keyName);
    if (e.key.keysym.scancode == SDL_SCANCODE_UNKNOWN) {
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    }
    e.key.windowID = m_window ? SDL_GetWindowID(m_window) : 0;
    SDL_PushEvent(&e);
}

void SdlBackend::PushDesktopMouse(MouseAction action, int windowX, int windowY) {
    SDL_Event e{};
    const Uint32 id = m_window ? SDL_GetWindowID(m_window) : 0;
    if (action == MouseAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = windowX;
        e.motion.y = windowY;
        e.motion.state = m_stylusDown ? SDL_BUTTON_LMASK : 0;
    } else {
        e.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = windowX;
        e.button.y = windowY;
    }
    SDL_PushEvent(&e);
}

void SdlBackend::PushWindowClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = m_window ? SDL_GetWindowID(m_window) : 0;
    SDL_PushEvent(&e);
}
