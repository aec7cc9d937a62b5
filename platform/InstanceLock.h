// InstanceLock: the program's single running instance on the desktop. The first process to
// acquire a name holds its named mutex (a lock file in the user's data folder) for as long as it
// runs, and listens on a local socket beside the lock file; a later process finds the name held,
// asks the holder over that socket to raise its window, and ends. The holder answers from its
// message loop, so one that is stopped or hung, or a process that got the lock without being
// the game, gives no answer; one that has begun its end says so in its lock file's note, and a
// start waits for it to be gone. The socket listens only from the loop's first turn: before that a
// start is refused rather than queued, and so tells a holder still starting, which it waits for,
// from one that ran its loop and stopped answering. A holder still starting counts from its
// launch as it noted it (NamedMutex), not from its process's start: a wrapper may run for long
// before it execs the game.
//
// A process that ends in any way, a crash included, drops the lock, so a lock file left behind
// never blocks the next start; the holder replaces any socket file it finds. Requests are taken
// without blocking by the thread that runs the message loop, and only from processes of the
// same user.
#pragma once

#include "platform/NamedMutex.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

class InstanceLock {
public:
    enum class Result {
        Acquired,
        HeldElsewhere, // another instance runs
        Failed,        // no lock could be made; the program runs without one
    };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { Release(); }

    // The socket file of a name, beside its lock file.
    static std::optional<std::filesystem::path> SocketPath(std::u16string_view name);

    // Takes the name and makes its socket, which listens from the first TakeRaiseRequest on. A
    // name held but without a socket (one that could not be made) still counts as acquired.
    // The holder's launch, as NamedMutex counts it, tells a later start how long it has run.
    Result Acquire(std::u16string_view name,
                   std::chrono::milliseconds launched = NamedMutex::Launched());
    void Release();
    bool IsHeld() const { return m_mutex.IsHeld(); }
    // Held, and the lock file held is still the one at its path: no later start can have taken
    // the name anew.
    bool IsStillHeld() const { return m_mutex.IsStillAtItsPath(); }
    // The same told in full: Unknown with the host's error number when it cannot be told.
    NamedMutex::Standing CheckStillHeld(int& error) const { return m_mutex.CheckItsPath(error); }

    // The exit status of a start that found the name held and got no answer.
    static constexpr int kNoAnswerExitCode = 3;

    // How long after its launch a holder that has not yet run its loop counts as still starting:
    // generous, since a loaded machine may take many seconds to start the game.
    static constexpr std::chrono::seconds kStartGrace{30};

    // How long after a holder began its end it counts as still ending: its saves may take
    // long on a slow disk, and its deadline counts only the time outside them (EndDeadline).
    static constexpr std::chrono::seconds kEndGrace{30};

    // Tells a later start that this holder has begun its end, so that it waits for the name
    // rather than for an answer. Safe in a signal handler.
    void NoteEnding() const { m_mutex.NoteEnding(); }

    // What became of a raise request.
    enum class Reply {
        Raised,     // the holder answered: its window comes to the front
        Unanswered, // a holder runs, or cannot be told from one, but gave no answer
        Free,       // nobody holds the name any more: the asking start may take it
    };

    // Asks the holder of the name to raise its window and waits for its answer, for up to
    // patience. A holder still starting (it has not run its loop, and its launch is less than
    // startGrace ago) is waited for until it runs its loop or its grace ends, and patience
    // counts from then; a holder whose age cannot be told is given patience only. So is a
    // holder that has begun its end (NoteEnding), until its end began endGrace ago, or this
    // start first saw it ending that long ago, whichever is sooner (a note may give an end
    // that lies ahead). The lock is looked at on each try, so a holder that ends or dies
    // meanwhile is told as Free at once; another process that takes the name from it
    // meanwhile is asked as a holder of its own, with patience from when it was first seen.
    // Gives up at once when a stop signal is raised (StopSignal).
    static Reply AskToRaise(std::u16string_view name,
                            std::chrono::milliseconds patience = std::chrono::seconds(1),
                            std::chrono::milliseconds startGrace = kStartGrace,
                            std::chrono::milliseconds endGrace = kEndGrace);
    // True when at least one raise request has arrived since the last call; each is answered.
    // The first call begins listening: it marks the loop as running. Never blocks.
    bool TakeRaiseRequest();
    // Readable while a raise request waits; -1 before the first TakeRaiseRequest or without a
    // socket.
    int RaiseRequestDescriptor() const { return m_listening ? m_listener : -1; }

private:
    NamedMutex m_mutex;
    int m_listener = -1; // bound from Acquire on, listening from the first TakeRaiseRequest
    bool m_listening = false;
    std::filesystem::path m_socket;
};
