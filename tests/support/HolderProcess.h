// HolderProcess: another process that holds a name for a test until the object goes. It holds
// the named mutex alone, as a game does between taking its lock and making its socket, or an
// instance lock whose loop takes raise requests only from RunLoop on, as a game still starting
// and then running, or one that has begun its end. It notes its launch as having been the time
// given ago. With lockerEnds, the process that locks forks the holder and ends, leaving the lock
// with the fork alone.
#pragma once

#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

class HolderProcess {
public:
    enum class Holds { Mutex, InstanceLock };
    struct Options {
        Holds holds = Holds::InstanceLock;
        bool lockerEnds = false;
        std::chrono::milliseconds launchedAgo{0};
        // Runs its loop's first turn and then begins its end, as a game does at a stop signal:
        // it notes its end and takes no request from then on.
        bool ending = false;
        // With ending, the time its note gives for the end in place of the clock's.
        std::string endingNoted = {};
    };

    explicit HolderProcess(std::u16string_view name) : HolderProcess(name, Options()) {}
    HolderProcess(std::u16string_view name, Options options) {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        m_locker = ::fork();
        if (m_locker == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const std::chrono::milliseconds launched =
                NamedMutex::SinceBoot() - options.launchedAgo;
            NamedMutex mutex;
            InstanceLock lock;
            const bool held = options.holds == Holds::Mutex
                                  ? mutex.Create(name, launched) == NamedMutex::Result::Created
                                  : lock.Acquire(name, launched) == InstanceLock::Result::Acquired;
            if (!held || (options.lockerEnds && ::fork() != 0)) {
                ::_exit(0);
            }
            if (options.ending) {
                lock.TakeRaiseRequest();
                if (options.endingNoted.empty()) {
                    lock.NoteEnding();
                } else {
                    std::ofstream(*NamedMutex::LockPath(name), std::ios::app)
                        << "ending " << options.endingNoted << "\n";
                }
            }
            const pid_t self = ::getpid();
            char byte = 0;
            if (::write(ready[1], &self, sizeof self) == sizeof self &&
                ::read(hold[0], &byte, 1) == 1) {
                // The loop's turns, until the test ends it.
                pollfd p{hold[0], POLLIN, 0};
                while (::poll(&p, 1, 5) == 0) {
                    lock.TakeRaiseRequest();
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        if (::read(ready[0], &m_holder, sizeof m_holder) != sizeof m_holder) {
            m_holder = 0;
        }
        ::close(ready[0]);
        if (options.lockerEnds || m_holder == 0) {
            ::waitpid(m_locker, nullptr, 0);
        }
    }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;
    ~HolderProcess() {
        ::close(m_hold);
        Reap();
    }

    bool Holding() const { return m_holder > 0; }
    pid_t Locker() const { return m_locker; }
    pid_t Holder() const { return m_holder; }

    void RunLoop() { [[maybe_unused]] const ssize_t written = ::write(m_hold, "r", 1); }
    // Ends the holder at once, as a crash or kill -9 would. For a holder that is its own locker,
    // the name is free on return.
    void Kill() {
        ::kill(m_holder, SIGKILL);
        Reap();
    }

private:
    // The fork of a locker that ended is another's to wait for.
    void Reap() {
        if (m_holder != 0 && m_holder == m_locker) {
            ::waitpid(m_locker, nullptr, 0);
            m_holder = 0;
        }
    }

    pid_t m_locker = 0;
    pid_t m_holder = 0;
    int m_hold = -1;
};
