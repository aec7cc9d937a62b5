// The message loop and the orderly shutdown. SIGINT, SIGTERM and SIGHUP only raise a flag, which
// also wakes the loop's wait, and the loop reads it at the start of each turn, so that shutdown
// always runs on the loop's own thread.
// Under Run they also start the end's deadline (EndDeadline), which ends the process should the
// loop's thread be held, outside its writes, in a call that never returns.
#include "platform/Game.h"

#include "platform/EndDeadline.h"
#include "platform/InstanceLock.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformEvent.h"
#include "platform/ProgramResources.h"
#include "platform/SignalSafeText.h"
#include "platform/StopSignal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <utility>

#include <unistd.h>

namespace {

constexpr std::uint32_t kSuspendedSleepMs = 200;

// The signals that end the game, and the actions others take while it runs; the actions they had
// before the first start are put back when that game goes, and so is the mask. A launcher may
// leave SIGCHLD ignored, and then how a box ended could not be seen; it may block any of these
// signals, which the game then unblocks.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct SetSignal {
    int signal;
    void (*action)(int);
};
const SetSignal kSetSignals[] = {
    {SIGPIPE, SIG_IGN}, {SIGTTOU, SIG_IGN}, {SIGXFSZ, SIG_IGN}, {SIGCHLD, SIG_DFL}};
struct sigaction g_previousStop[std::size(kStopSignals)];
struct sigaction g_previousSet[std::size(kSetSignals)];
sigset_t g_previousMask;

// The game whose display a lost connection ends; one runs at a time.
Game* g_displayOwner = nullptr;

// The lock of the running game, whose note tells a later start that the game is ending.
std::atomic<const InstanceLock*> g_endingLock{nullptr};

// The note is a write of the end: the deadline waits for it as it waits for a save.
void NoteStopSignal(int signal) {
    const int saved = errno;
    StopSignal::Raise();
    const EndDeadline::SaveHold hold;
    EndDeadline::Start(signal);
    if (const InstanceLock* lock = g_endingLock) {
        lock->NoteEnding();
    }
    errno = saved;
}

void EndForLostDisplay(std::string_view why) {
    if (Game* game = std::exchange(g_displayOwner, nullptr)) {
        game->OnDisplayLost(why);
    }
}

// Held while a start runs, and given back when its memory runs out, so that the box can be
// shown.
char* g_startReserve = nullptr;
constexpr std::size_t kStartReserveBytes = 1 << 20;

// Memory ran out during the start: the box says so, or standard error where even the box finds
// none, and the process ends there.
void EndStartForLackOfMemory() {
    static bool telling = false;
    delete[] std::exchange(g_startReserve, nullptr);
    if (!std::exchange(telling, true)) {
        PlatformBackend::Active().ShowFatalError(Game::kFatalErrorTitle, Game::kNoMemoryText);
    } else {
        const std::string_view parts[] = {Game::kFatalErrorTitle, ": ", Game::kNoMemoryText, "\n"};
        for (const std::string_view part : parts) {
            SignalSafeText::TellError(part);
        }
    }
    std::_Exit(Game::kStartFailedExitCode);
}

std::string Utf8From(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

Game::Game() {
    PlatformBackend& backend = PlatformBackend::Active();
    m_config.width = backend.ScreenWidth();
    m_config.height = backend.ScreenHeight();
}

// A game destroyed while running closes its window without OnEnd: the derived part that OnEnd
// would reach is already gone.
Game::~Game() {
    if (m_running) {
        m_running = false;
        PlatformBackend::Active().CloseWindow();
    }
    if (g_displayOwner == this) {
        g_displayOwner = nullptr;
        PlatformBackend::SetDisplayLostHandler(nullptr);
    }
    // The deadline is called off first: a process that goes on without the game (a test's) is
    // not the game's to end. The mask goes back before the actions, so that a signal the
    // launcher blocked waits for it as it did.
    EndDeadline::TakeDown();
    if (g_endingLock == m_instanceLock) {
        g_endingLock = nullptr;
    }
    if (m_signalsInstalled) {
        pthread_sigmask(SIG_SETMASK, &g_previousMask, nullptr);
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            sigaction(kStopSignals[i], &g_previousStop[i], nullptr);
        }
        for (std::size_t i = 0; i < std::size(kSetSignals); ++i) {
            sigaction(kSetSignals[i].signal, &g_previousSet[i], nullptr);
        }
    }
}

void Game::OnDisplayLost(std::string_view why) {
    const std::string line(why);
    std::fprintf(stderr, "%s.\n", line.c_str());
}

void Game::SetTitle(std::u16string_view utf16) {
    m_config.title = Utf8From(utf16);
}

int Game::Run() {
    // A game run again starts with none of its last end's deadline.
    EndDeadline::SetUp(kStartFailedExitCode);
    if (!Start()) {
        return kStartFailedExitCode;
    }
    EndDeadline::SetEndStatus(0);
    while (Step()) {
    }
    return 0;
}

bool Game::Start() {
    if (m_running) {
        return false;
    }
    // Before the window exists, so that a signal during the start still ends the game on the
    // loop's first turn rather than killing it; the wake-up pipe before the handlers that write
    // it.
    StopSignal::WakeDescriptor();
    StopSignal::Clear();
    g_endingLock = m_instanceLock;
    if (!m_signalsInstalled) {
        struct sigaction action {};
        action.sa_handler = NoteStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            sigaction(kStopSignals[i], nullptr, &g_previousStop[i]);
            // A game started under nohup keeps running when its terminal goes.
            if (kStopSignals[i] != SIGHUP || g_previousStop[i].sa_handler != SIG_IGN) {
                sigaction(kStopSignals[i], &action, nullptr);
            }
        }
        for (std::size_t i = 0; i < std::size(kSetSignals); ++i) {
            action.sa_handler = kSetSignals[i].action;
            sigaction(kSetSignals[i].signal, &action, &g_previousSet[i]);
        }
        sigset_t relied;
        sigemptyset(&relied);
        for (const int signal : kStopSignals) {
            sigaddset(&relied, signal);
        }
        sigaddset(&relied, SIGCHLD);
        if (EndDeadline::IsSetUp()) {
            sigaddset(&relied, SIGALRM);
        }
        pthread_sigmask(SIG_UNBLOCK, &relied, &g_previousMask);
        m_signalsInstalled = true;
    }
    g_displayOwner = this;
    PlatformBackend::SetDisplayLostHandler(EndForLostDisplay);
    // Unwinding a half-built game could end it, and so write it over what is stored, or meet
    // a destructor that itself runs out of memory.
    const std::new_handler previous = std::set_new_handler(EndStartForLackOfMemory);
    g_startReserve = new char[kStartReserveBytes];
    const bool started = OpenAndInit();
    std::set_new_handler(previous);
    delete[] std::exchange(g_startReserve, nullptr);
    return started;
}

bool Game::OpenAndInit() {
    PlatformBackend& backend = PlatformBackend::Active();
    WindowSettings settings;
    settings.title = m_config.title;
    settings.width = m_config.width;
    settings.height = m_config.height;
    if (!backend.OpenWindow(settings)) {
        ShowFatalError("The window could not be created: " + backend.ErrorText());
        return false;
    }
    m_display = Display::Create(m_config.width, m_config.height);
    if (!m_display) {
        backend.CloseWindow();
        ShowFatalError("The display could not be created.");
        return false;
    }
    m_running = true;
    m_suspended = false;
    m_stylusDown = false;
    if (!OnInit()) {
        Shutdown();
        return false;
    }
    return m_running;
}

bool Game::Step() {
    if (!m_running) {
        return false;
    }
    if (StopSignal::Raised()) {
        StopSignal::Clear();
        OnStopSignal();
        if (!m_running) {
            return false;
        }
    }
    PlatformEvent event;
    if (PollEvent(event)) {
        Dispatch(event);
    } else if (m_suspended) {
        Pace(kSuspendedSleepMs);
    } else {
        OnFrame();
    }
    return m_running;
}

// A raise request goes first: it is rare, and answering it late would look like no answer.
bool Game::PollEvent(PlatformEvent& event) {
    if (m_instanceLock && m_instanceLock->TakeRaiseRequest()) {
        event = PlatformEvent{};
        event.kind = PlatformEvent::Kind::Raise;
        return true;
    }
    return PlatformBackend::Active().PollEvent(event);
}

// A raise request ends it too, so that the next turn answers it.
void Game::Pace(std::uint32_t milliseconds) {
    const int raiseRequests = m_instanceLock ? m_instanceLock->RaiseRequestDescriptor() : -1;
    PlatformBackend::Active().Pace(milliseconds, raiseRequests);
}

void Game::Shutdown() {
    if (!m_running) {
        return;
    }
    m_running = false;
    if (m_instanceLock) {
        const EndDeadline::SaveHold hold;
        m_instanceLock->NoteEnding();
    }
    EndDeadline::SetStage(EndDeadline::Stage::Ending);
    OnEnd();
    // The game has said it ended: what follows is only the libraries' to do.
    EndDeadline::SetStage(EndDeadline::Stage::Ended);
    EndDeadline::Start(0);
    if (m_display) {
        m_display->Release();
    }
    PlatformBackend::Active().CloseWindow();
}

void Game::Minimise() {
    if (m_running) {
        PlatformBackend::Active().MinimiseWindow();
    }
}

// A press that reaches the window shows it is in front and in use: a window manager that
// ignores the request to minimise sends no restore, and the game would stay frozen.
void Game::ResumeOnInput() {
    if (m_suspended) {
        OnResume();
    }
}

void Game::ShowFatalError(std::string_view text) {
    PlatformBackend::Active().ShowFatalError(kFatalErrorTitle, text);
}

bool Game::ShowMessage(std::string_view text) {
    return PlatformBackend::Active().ShowMessage(m_config.title, text);
}

void Game::SetWindowIcon(int resourceId) {
    if (m_running) {
        PlatformBackend::Active().SetWindowIcon(ProgramResources::Find(resourceId));
    }
}

void Game::ClampToScreen(int& x, int& y) const {
    x = std::clamp(x, 0, std::max(0, m_config.width - 1));
    y = std::clamp(y, 0, std::max(0, m_config.height - 1));
}

void Game::Dispatch(const PlatformEvent& event) {
    int x = event.x, y = event.y;
    ClampToScreen(x, y);
    switch (event.kind) {
    case PlatformEvent::Kind::Quit:
        Shutdown();
        break;
    case PlatformEvent::Kind::WindowLost:
        OnWindowLost();
        break;
    case PlatformEvent::Kind::Deactivated:
        if (!m_suspended) {
            OnSuspend();
        }
        break;
    case PlatformEvent::Kind::Activated:
        if (m_suspended) {
            OnResume();
        }
        break;
    case PlatformEvent::Kind::StylusDown:
        ResumeOnInput();
        if (!m_stylusDown) {
            m_stylusDown = true;
            OnStylusDown(x, y);
        }
        break;
    case PlatformEvent::Kind::StylusMove:
        if (m_stylusDown) {
            OnStylusMove(x, y);
        }
        break;
    case PlatformEvent::Kind::StylusUp:
        if (m_stylusDown) {
            m_stylusDown = false;
            OnStylusUp(x, y);
        }
        break;
    case PlatformEvent::Kind::KeyDown:
        ResumeOnInput();
        OnKeyDown(event.key);
        break;
    case PlatformEvent::Kind::KeyUp:
        OnKeyUp(event.key);
        break;
    case PlatformEvent::Kind::Raise:
        PlatformBackend::Active().RaiseWindow();
        break;
    }
}
