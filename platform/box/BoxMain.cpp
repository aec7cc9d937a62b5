// orvilane-box: one of the game's message boxes, shown apart from the game (ProcessGroup runs
// it) as
//   orvilane-box [--watch] error|warning TITLE TEXT [WINDOW]
// where WINDOW, the X id of the game's window, makes the box that window's own, standing over it
// (BoxPlacement). It exits 0 once the box is dismissed, and 1 where no box could be shown or it
// went another way (destroyed by another program, its display cut), so that the game tells the
// text itself.
//
// Run by the game, it is given --watch before the kind, and reads the watch pipe on descriptor 3:
// when the game is gone, a watch thread ends the box, and SDL's own box process, a child that
// ends with its parent, goes with it. Without --watch (run by hand, from a shell or a script
// that left any descriptor 3 open) it watches nothing, and it only ever ends itself.
#include "platform/ProcessGroup.h"
#include "platform/box/BoxPlacement.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// This process, the parent of SDL's box process.
pid_t g_box = 0;

// What the game gives with --watch: descriptor 3 the read end of a pipe.
bool IsTheGamesWatch() {
    struct stat watch {};
    if (::fstat(ProcessGroup::kWatchFd, &watch) != 0 || !S_ISFIFO(watch.st_mode)) {
        return false;
    }
    const int flags = ::fcntl(ProcessGroup::kWatchFd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
}

// Ends the box once the game is gone, when the pipe's write end closes.
void* EndWithTheGame(void*) {
    pollfd game{ProcessGroup::kWatchFd, POLLIN, 0};
    while (::poll(&game, 1, -1) < 0 && errno == EINTR) {
    }
    ::_exit(1);
}

bool StartWatch() {
    pthread_t thread;
    if (::pthread_create(&thread, nullptr, EndWithTheGame, nullptr) != 0) {
        return false;
    }
    ::pthread_detach(thread);
    return true;
}

// Runs in SDL's box process as it is forked: it ends with this one, however this one ends. This
// one, where it is stopped as the game is killed, ends once it runs again: its watch finds the
// game gone.
// The system ends it (SIGHUP, then SIGCONT, to the whole group) only where the game's end leaves
// its group orphaned: where init, or a subreaper of another session, takes it up. Taken up by a
// subreaper of the game's own session, the group stays, stopped, until something continues it.
void JoinTheBox() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_box) {
        ::_exit(1);
    }
}

// A box that meets an X error cannot go on: another program destroyed it, say. It ends without
// the X library's report, which would tell the player nothing.
int EndTheBox(::Display* display, XErrorEvent*) {
    if (BoxPlacement::IsItsDisplay(display)) {
        return 0;
    }
    ::_exit(1);
}

// The refusal of a look at a window that is not there is told by the look itself.
int IgnoreRefusal(::Display*, XErrorEvent*) {
    return 0;
}

// The window named on the command line, where it is a number and there is such a window.
Window ParentWindow(::Display* display, const char* given) {
    char* end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(given, &end, 0);
    if (errno != 0 || end == given || *end != '\0' || id == 0) {
        return 0;
    }
    const XErrorHandler previous = XSetErrorHandler(IgnoreRefusal);
    XWindowAttributes attributes;
    const bool found = XGetWindowAttributes(display, id, &attributes) != 0;
    XSetErrorHandler(previous);
    return found ? id : 0;
}

struct DisplayLook {
    bool coloursShow = true;
    Window parent = 0;
};

// SDL's box takes its colours as pixel values, which only a TrueColor visual takes as colours:
// where the display's default visual is of any other class (a colour map, whole or per channel,
// fixed or not, or a grey scale), its button and label come out black. Without an X display the
// box is left to try its other ways.
DisplayLook LookAtTheDisplay(const char* parent) {
    DisplayLook look;
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return look;
    }
    look.coloursShow = DefaultVisual(display, DefaultScreen(display))->c_class == TrueColor;
    if (parent != nullptr) {
        look.parent = ParentWindow(display, parent);
    }
    XCloseDisplay(display);
    return look;
}

// SDL's stand-in for the game's window, whose box is then its own; null where SDL does not draw
// on X.
SDL_Window* ForeignWindow(Window window) {
    // The stop signals keep their default action: SDL's handlers would only queue a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (window == 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return nullptr;
    }
    return SDL_CreateWindowFrom(reinterpret_cast<const void*>(window));
}

} // namespace

int main(int argc, char** argv) {
    const bool watched = argc > 1 && std::strcmp(argv[1], ProcessGroup::kWatchArgument) == 0;
    if (watched) {
        --argc;
        ++argv;
    }
    if (argc != 4 && argc != 5) {
        std::fputs("usage: orvilane-box error|warning TITLE TEXT [WINDOW]\n", stderr);
        return 2;
    }
    g_box = ::getpid();
    // A box that is to watch the game and cannot is not shown: it could outlive the game.
    if (watched && (!IsTheGamesWatch() || !StartWatch())) {
        return 1;
    }
    if (::pthread_atfork(nullptr, nullptr, JoinTheBox) != 0) {
        return 1;
    }
    const DisplayLook look = LookAtTheDisplay(argc == 5 ? argv[4] : nullptr);
    if (!look.coloursShow) {
        return 1;
    }
    SDL_Window* parent = ForeignWindow(look.parent);
    XSetErrorHandler(EndTheBox);
    if (parent != nullptr) {
        BoxPlacement::Start(look.parent);
    }
    const Uint32 kind =
        std::strcmp(argv[1], "error") == 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    return SDL_ShowSimpleMessageBox(kind, argv[2], argv[3], parent) == 0 ? 0 : 1;
}
