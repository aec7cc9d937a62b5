// EndDeadline: an alarm whose handler ends the process. Nothing need be made by then, where
// even a thread may not be: the handler only reads atomics, writes to standard error and exits.
// The stored files are only ever replaced whole, so an end at any point outside a save leaves
// what was saved last.
#include "platform/EndDeadline.h"

#include "platform/SignalSafeText.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string_view>

#include <time.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_set{false};
std::atomic<bool> g_started{false};
std::atomic<int> g_signal{0};
std::atomic<EndDeadline::Stage> g_stage{EndDeadline::Stage::Playing};
std::atomic<int> g_endStatus{0};
// When the deadline started, in ms on the monotonic clock.
std::atomic<std::int64_t> g_startedAt{0};
// Saves under way, a deadline that came during one, and whether the end's closing save is made.
std::atomic<int> g_saves{0};
std::atomic<bool> g_overdue{false};
std::atomic<bool> g_closingSaveMade{false};
struct sigaction g_previousAlarm;

static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read in a signal handler");
static_assert(std::atomic<EndDeadline::Stage>::is_always_lock_free, "read in a signal handler");

std::int64_t NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

using SignalSafeText::TellError;

// Tenths of a second as "12.3".
void TellSeconds(std::int64_t ms) {
    const auto tenths = static_cast<unsigned long long>((ms + 50) / 100);
    char digits[24];
    char* end = digits + sizeof digits;
    *--end = static_cast<char>('0' + tenths % 10);
    *--end = '.';
    char* begin = SignalSafeText::DecimalBefore(end, tenths / 10);
    TellError(std::string_view(begin, static_cast<std::size_t>(digits + sizeof digits - begin)));
}

// The stop signals by name; any other by number, as "signal 10".
void TellSignal(int signal) {
    switch (signal) {
    case SIGINT:
        TellError("SIGINT");
        return;
    case SIGTERM:
        TellError("SIGTERM");
        return;
    case SIGHUP:
        TellError("SIGHUP");
        return;
    default:
        break;
    }
    char digits[24];
    char* end = digits + sizeof digits;
    TellError("signal ");
    TellError(
        std::string_view(SignalSafeText::DecimalBefore(end, static_cast<unsigned>(signal)), end));
}

// The alarm the process was given (one set before its exec lives on) goes off as it would have.
void GoOffAsGiven(siginfo_t* info, void* context) {
    const struct sigaction& given = g_previousAlarm;
    if ((given.sa_flags & SA_SIGINFO) != 0) {
        given.sa_sigaction(SIGALRM, info, context);
    } else if (given.sa_handler == SIG_DFL) {
        sigaction(SIGALRM, &given, nullptr);
        std::raise(SIGALRM);
    } else if (given.sa_handler != SIG_IGN) {
        given.sa_handler(SIGALRM);
    }
}

void EndAtDeadline(int, siginfo_t* info, void* context) {
    if (!g_started) {
        GoOffAsGiven(info, context);
        return;
    }
    // The save ends first; its end starts the deadline again.
    if (g_saves > 0) {
        g_overdue = true;
        return;
    }
    const EndDeadline::Stage stage = g_stage;
    if (stage == EndDeadline::Stage::Ended) {
        ::_exit(g_endStatus);
    }
    const int signal = g_signal;
    const bool saved = stage == EndDeadline::Stage::Ending && g_closingSaveMade;
    TellError("orvilane: ");
    TellSignal(signal);
    TellError(stage == EndDeadline::Stage::Playing ? " came, but the game was held up"
              : saved ? " came, but the game's end was held up after its "
                        "closing save"
                      : " came, but the game's end was held up");
    TellError(", so it ended ");
    TellSeconds(NowMs() - g_startedAt);
    TellError(saved ? " s later; the game is as its closing save left it.\n"
                    : " s later without its closing save; the game is as it was last saved.\n");
    ::_exit(128 + signal);
}

} // namespace

void EndDeadline::SetUp(int endStatus) {
    if (!g_set) {
        struct sigaction action {};
        action.sa_sigaction = EndAtDeadline;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &g_previousAlarm);
        g_set = true;
    }
    if (g_started.exchange(false)) {
        ::alarm(0);
    }
    g_overdue = false;
    g_closingSaveMade = false;
    g_stage = Stage::Playing;
    g_endStatus = endStatus;
}

bool EndDeadline::IsSetUp() {
    return g_set;
}

void EndDeadline::TakeDown() {
    if (g_set.exchange(false)) {
        if (g_started.exchange(false)) {
            ::alarm(0);
        }
        sigaction(SIGALRM, &g_previousAlarm, nullptr);
    }
}

void EndDeadline::SetStage(Stage stage) {
    g_stage = stage;
}

void EndDeadline::SetEndStatus(int status) {
    g_endStatus = status;
}

void EndDeadline::Start(int signal) {
    if (g_set && !g_started.exchange(true)) {
        g_signal = signal;
        g_startedAt = NowMs();
        ::alarm(kPatienceSeconds);
    }
}

EndDeadline::SaveHold::SaveHold() {
    ++g_saves;
}

// The alarm came and went during the save, so it is set again: once only, since the handler
// that came was the alarm's one going off.
EndDeadline::SaveHold::~SaveHold() {
    if (--g_saves == 0 && g_overdue.exchange(false) && g_started) {
        ::alarm(kPatienceSeconds);
    }
}

void EndDeadline::SaveHold::Made() {
    if (g_stage == Stage::Ending) {
        g_closingSaveMade = true;
    }
}
