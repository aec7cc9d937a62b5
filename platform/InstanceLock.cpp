// InstanceLock: the named mutex and a Unix stream socket named "<lock name>.sock".
//
// A socket address holds at most 107 bytes of path, and the user's data folder may lie deeper
// than that; the socket is therefore named through the folder's descriptor,
// "/proc/self/fd/<n>/<name>", which is short whatever the folder's path.
#include "platform/InstanceLock.h"

#include "platform/EndDeadline.h"
#include "platform/StopSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Connecting is the request; the holder's loop answers it with these bytes.
constexpr char kAnswer[] = "raising\n";
constexpr std::size_t kAnswerSize = sizeof kAnswer - 1;
constexpr int kQueueLength = 8;
constexpr auto kRetryPause = std::chrono::milliseconds(50);

enum class Answer { Given, Closed, Late };

// What the holder answers on the connection before the deadline: Closed for a connection that
// ends without the answer, as one queued at a holder that closes its socket does.
Answer AnswerOn(int connection, Clock::time_point deadline) {
    std::string received;
    while (received.size() < kAnswerSize) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{connection, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return Answer::Late;
        }
        char chunk[kAnswerSize];
        const ssize_t n = ::recv(connection, chunk, kAnswerSize - received.size(), 0);
        if (n < 0 && errno == EAGAIN) {
            continue;
        }
        if (n <= 0) {
            return Answer::Closed;
        }
        received.append(chunk, static_cast<std::size_t>(n));
    }
    return received == kAnswer ? Answer::Given : Answer::Closed;
}

// The socket's folder, open for naming paths through it.
class FolderHandle {
public:
    explicit FolderHandle(const std::filesystem::path& folder)
        : m_fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int Fd() const { return m_fd; }
    // False when the name does not fit an address.
    bool Address(const std::string& name, sockaddr_un& address) const {
        address = {};
        address.sun_family = AF_UNIX;
        const std::string path = "/proc/self/fd/" + std::to_string(m_fd) + "/" + name;
        if (m_fd < 0 || path.size() >= sizeof address.sun_path) {
            return false;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

private:
    int m_fd;
};

// When a holder, seen refusing at now, stops counting as still starting: now for one whose age
// cannot be told.
Clock::time_point StartEnds(const std::optional<NamedMutex::Holder>& holder,
                            std::chrono::milliseconds grace, Clock::time_point now) {
    return holder && holder->age ? now + (grace - *holder->age) : now;
}

// When a holder, seen at now and first seen ending at seen, stops counting as still ending: now
// for one that noted no end. An end noted ahead of this start's clock (in another time
// namespace, or a note not the game's) counts from when this start first saw it.
Clock::time_point EndEnds(const std::optional<NamedMutex::Holder>& holder,
                          std::chrono::milliseconds grace, Clock::time_point seen,
                          Clock::time_point now) {
    return holder && holder->ending ? std::min(now + (grace - *holder->ending), seen + grace) : now;
}

bool FromThisUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

std::optional<std::filesystem::path> InstanceLock::SocketPath(std::u16string_view name) {
    std::optional<std::filesystem::path> path = NamedMutex::LockPath(name);
    if (path) {
        path->replace_extension(".sock");
    }
    return path;
}

InstanceLock::Result InstanceLock::Acquire(std::u16string_view name,
                                           std::chrono::milliseconds launched) {
    Release();
    switch (m_mutex.Create(name, launched)) {
    case NamedMutex::Result::AlreadyExists:
        return Result::HeldElsewhere;
    case NamedMutex::Result::Failed:
        return Result::Failed;
    case NamedMutex::Result::Created:
        break;
    }
    const std::optional<std::filesystem::path> socket = SocketPath(name);
    const FolderHandle folder(socket->parent_path());
    const std::string file = socket->filename().string();
    sockaddr_un address;
    if (!folder.Address(file, address)) {
        return Result::Acquired;
    }
    // Holding the lock, nothing else can be using a socket file of this name: it is a leftover.
    ::unlinkat(folder.Fd(), file.c_str(), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return Result::Acquired;
    }
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(listener);
        return Result::Acquired;
    }
    m_listener = listener;
    m_socket = *socket;
    return Result::Acquired;
}

// Work on the data folder, which the end's deadline waits for as it waits for a save.
void InstanceLock::Release() {
    const EndDeadline::SaveHold hold;
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
        m_listening = false;
        // Removed while the lock is still held, so that it cannot be a newer holder's socket;
        // with the lock file gone from under this holder, a newer one may have replaced it.
        if (m_mutex.IsStillAtItsPath()) {
            const FolderHandle folder(m_socket.parent_path());
            ::unlinkat(folder.Fd(), m_socket.filename().c_str(), 0);
        }
        m_socket.clear();
    }
    m_mutex.Close();
}

InstanceLock::Reply InstanceLock::AskToRaise(std::u16string_view name,
                                             std::chrono::milliseconds patience,
                                             std::chrono::milliseconds startGrace,
                                             std::chrono::milliseconds endGrace) {
    const std::optional<std::filesystem::path> socket = SocketPath(name);
    if (!socket) {
        return Reply::Unanswered;
    }
    const FolderHandle folder(socket->parent_path());
    sockaddr_un address;
    if (!folder.Address(socket->filename().string(), address)) {
        return Reply::Unanswered;
    }
    Clock::time_point deadline = Clock::now() + patience;
    // The holder the patience is for, 0 for one that cannot be told; nullopt before the first
    // look. A holder that takes the name from it is given patience of its own.
    std::optional<pid_t> askedHolder;
    // The holder seen ending, and when this start first saw it so.
    pid_t endingHolder = 0;
    Clock::time_point endSeen;
    for (;;) {
        // Not blocking: a connect blocks while the holder's queue is full, and a stopped
        // holder never empties it.
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connection < 0) {
            return Reply::Unanswered;
        }
        int error = 0;
        if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
            0) {
            // The kernel queues a connection without the holder: only its answer shows that it
            // still runs its loop. A holder that is ending closes the connection unanswered.
            const Answer answer = AnswerOn(connection, deadline);
            ::close(connection);
            if (answer == Answer::Given) {
                return Reply::Raised;
            }
        } else {
            error = errno;
            ::close(connection);
        }
        // Told anew on each try, since a holder's note may come after its lock, and its end
        // at any time; and told before the name is found held, so that a holder that dies
        // between the two looks is still seen ending, and its name is free on the next try.
        const std::optional<NamedMutex::Holder> holder = NamedMutex::FindHolder(name);
        if (NamedMutex::IsFree(name)) {
            return Reply::Free;
        }
        const Clock::time_point now = Clock::now();
        const pid_t seenHolder = holder ? holder->pid : 0;
        if (askedHolder && *askedHolder != seenHolder) {
            deadline = std::max(deadline, now + patience);
        }
        askedHolder = seenHolder;
        if (holder && holder->ending && holder->pid != endingHolder) {
            endingHolder = holder->pid;
            endSeen = now;
        }
        if (now < EndEnds(holder, endGrace, endSeen, now)) {
            // A holder ending answers no more, but is gone soon.
            deadline = std::max(deadline, now + patience);
        } else if (error == ENOENT || error == ECONNREFUSED) {
            // No socket file, or nobody listening behind it: a holder that has not run its
            // loop yet.
            if (now < StartEnds(holder, startGrace, now)) {
                deadline = std::max(deadline, now + patience);
            }
        } else if (error != 0 && error != EAGAIN) { // EAGAIN: a queue full for now
            return Reply::Unanswered;
        }
        if (now >= deadline || StopSignal::Raised()) {
            return Reply::Unanswered;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool InstanceLock::TakeRaiseRequest() {
    if (m_listener < 0) {
        return false;
    }
    if (!m_listening) {
        if (::listen(m_listener, kQueueLength) != 0) {
            return false;
        }
        m_listening = true;
    }
    // Asked on every turn of the loop: an accept that finds nothing still costs the kernel a
    // socket, and a look costs it none.
    pollfd waiting{m_listener, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0 || (waiting.revents & POLLIN) == 0) {
        return false;
    }
    bool requested = false;
    for (;;) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            break;
        }
        if (FromThisUser(connection)) {
            requested = true;
            ::send(connection, kAnswer, kAnswerSize, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        ::close(connection);
    }
    return requested;
}
