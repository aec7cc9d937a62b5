// Preloaded into the program by tests, it holds each flush of a regular file to the disk, as a
// disk that spins up or a network home folder does: while the file that ORV_SLOW_SYNC names
// exists, fsync and fdatasync first sleep for the milliseconds written in it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

void HoldWhileAsked(int fd) {
    const char* marker = std::getenv("ORV_SLOW_SYNC");
    struct stat file {};
    if (marker == nullptr || ::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        return;
    }
    const int asked = ::open(marker, O_RDONLY | O_CLOEXEC);
    if (asked < 0) {
        return;
    }
    char text[16] = {};
    const ssize_t got = ::read(asked, text, sizeof text - 1);
    ::close(asked);
    const long ms = got > 0 ? std::strtol(text, nullptr, 10) : 0;
    timespec hold{ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&hold, &hold) != 0) {
    }
}

template <typename Call>
Call Real(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    HoldWhileAsked(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    HoldWhileAsked(fd);
    return real(fd);
}
