// orvilane-box: one of the game's message boxes, shown apart from the game (ProcessGroup runs
// it) as
//   orvilane-box error|warning TITLE TEXT
// It exits 0 once the box is dismissed, and 1 where no box could be shown or it went another
// way (destroyed by another program, its display cut), so that the game tells the text itself.
// A watch thread ends the whole process group, SDL's own box process with it, as soon as the
// game is gone.
#include "platform/ProcessGroup.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

void WatchTheGame() {
    pollfd game{ProcessGroup::kWatchFd, POLLIN, 0};
    while (::poll(&game, 1, -1) < 0 && errno == EINTR) {
    }
    ::kill(0, SIGKILL);
}

// A box that meets an X error cannot go on: another program destroyed it, say. It ends without
// the X library's report, which would tell the player nothing.
int EndTheBox(::Display*, XErrorEvent*) {
    ::_exit(1);
}

// SDL's box takes its colours as pixel values: where the display's pixels index a colour map
// (8 bits and fewer, or colour maps per channel), its button and label come out black. Without
// an X display the box is left to try its other ways.
bool ColoursShow() {
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return true;
    }
    const int visualClass = DefaultVisual(display, DefaultScreen(display))->c_class;
    XCloseDisplay(display);
    return visualClass == TrueColor;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: orvilane-box error|warning TITLE TEXT\n", stderr);
        return 2;
    }
    // Run by hand, there is no game to watch.
    if (::fcntl(ProcessGroup::kWatchFd, F_GETFD) >= 0) {
        std::thread(WatchTheGame).detach();
    }
    if (!ColoursShow()) {
        return 1;
    }
    XSetErrorHandler(EndTheBox);
    const Uint32 kind =
        std::strcmp(argv[1], "error") == 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    return SDL_ShowSimpleMessageBox(kind, argv[2], argv[3], nullptr) == 0 ? 0 : 1;
}
