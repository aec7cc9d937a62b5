// GeneratorJob: starting the worker, its run, and the hand-over through the mailbox.
#include "engine/GeneratorJob.h"

#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "engine/PuzzleGenerator.h"
#include "foundation/GameClock.h"

namespace {

// Runs one puzzle search on a worker thread and brings its result back to the owner's thread.
// StartGeneration claims the busy flag and launches the worker with its own copy of the task; the
// worker posts that copy to the mailbox, and Drain passes it to the listener. The mutex guards the
// flag and the mailbox, while the atomic cancel flag reaches the worker without it.
GeneratorJob::StartFailure g_failThreadStarts = GeneratorJob::StartFailure::kNone;

} // namespace

GeneratorJob::GeneratorJob() {
    m_task.m_request.m_seed = 1;
    m_task.m_request.m_level = PuzzleDescriptor::kEasy;
    m_task.m_request.m_point = 1;
    m_task.m_request.m_pure = 1;
}

GeneratorJob::~GeneratorJob() {
    Cancel();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool GeneratorJob::StartGeneration(const PuzzleDescriptor& request, const GeneratorOptions& options,
                                   bool quiet) {
    m_threadFailed = false;
    if (request.m_level < PuzzleDescriptor::kEasy || request.m_level > PuzzleDescriptor::kExtreme) {
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        // A set cancel flag refuses requests until Stop clears it.
        if (m_busy || m_cancel.load()) {
            return false;
        }
        m_busy = true;
    }
    // A previous worker has cleared the flag and is only returning.
    if (m_thread.joinable()) {
        // Assigning to a std::thread that is still joinable would end the program, so the old one
        // is joined first.
        m_thread.join();
    }
    GeneratorTask task;
    task.m_request = request;
    task.m_options = options;
    task.m_quiet = quiet;
    try {
        const int32_t runLimit =
            m_runLimit != 0 ? m_runLimit : RunLimit(options.m_greaterLess != 0);
        switch (g_failThreadStarts) {
        case StartFailure::kNone:
            break;
        case StartFailure::kNoThread:
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        case StartFailure::kNoMemory:
            throw std::bad_alloc();
        }
        m_thread = std::thread(&GeneratorJob::GeneratorThreadProc, this, task, runLimit);
    } catch (const std::exception&) {
        // No thread (std::system_error) or no memory for its start (std::bad_alloc).
        std::lock_guard lock(m_mutex);
        // No worker exists to clear the flag, so it is undone here; otherwise every later request
        // would be refused.
        m_busy = false;
        m_threadFailed = true;
        return false;
    }
    // Stored only after the thread has started, so a failed start leaves the previous request in
    // place.
    m_task = std::move(task);
    return true;
}

bool GeneratorJob::IsBusy() const {
    std::lock_guard lock(m_mutex);
    return m_busy;
}

void GeneratorJob::GeneratorThreadProc(GeneratorTask task, int32_t runLimit) {
    {
        const auto generator = std::make_unique<PuzzleGenerator>();
        generator->Generate(task, &m_cancel, runLimit);
    }
    {
        std::lock_guard lock(m_mutex);
        if (task.m_outcome != GeneratorTask::Outcome::kCancelled) {
            m_mailbox.push_back(std::move(task));
        }
        m_busy = false;
    }
    // A cancelled run posts nothing but still notifies, since a waiter also wakes on the busy
    // flag.
    m_changed.notify_all();
}

int GeneratorJob::Drain() {
    int handed = 0;
    for (;;) {
        GeneratorTask task;
        {
            std::lock_guard lock(m_mutex);
            if (m_mailbox.empty()) {
                return handed;
            }
            // The task is moved out and the lock released before the listener runs, so the
            // listener may call IsBusy or StartGeneration, which take the same mutex.
            task = std::move(m_mailbox.front());
            m_mailbox.pop_front();
        }
        ++handed;
        if (task.m_outcome == GeneratorTask::Outcome::kGenerated) {
            GameClock::Instance().SetElapsed(task.m_duration);
            if (m_listener != nullptr) {
                m_listener->AcceptGenerated(task);
            }
        } else if (m_listener != nullptr) {
            m_listener->GenerationFailed(task);
        }
    }
}

void GeneratorJob::WaitWhileBusy() {
    for (;;) {
        bool busy = false;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_busy || !m_mailbox.empty(); });
            // Read under the same lock as the wait: if it is clear, the result is already posted
            // and the Drain below collects it.
            busy = m_busy;
        }
        Drain();
        if (!busy) {
            return;
        }
    }
}

void GeneratorJob::FailThreadStarts(StartFailure failure) {
    // The setting is shared by every job in the process and lasts until kNone is set.
    g_failThreadStarts = failure;
}

void GeneratorJob::Cancel() {
    m_cancel.store(true, std::memory_order_release);
}

void GeneratorJob::Stop() {
    Cancel();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    {
        std::lock_guard lock(m_mutex);
        m_mailbox.clear();
        m_busy = false;
    }
    // Cleared only after the join; earlier, the worker could miss the request to stop.
    m_cancel.store(false, std::memory_order_release);
}
