// GeneratorJob: runs one generation at a time on a worker thread and hands its board back on
// the thread that drains it.
//
// The busy flag is set when a worker starts and cleared by the worker, under the job's mutex,
// in the same step that posts its result to the mailbox; so when the flag reads clear, every
// finished board is in the mailbox. Boards leave the mailbox only through Drain (and the waits,
// which drain), on the UI thread, so the game is never written from the worker. The worker
// shares nothing else with the UI thread: it runs a copy of the task with its own random state
// and solver state. A request while a worker runs is dropped. Cancel stops the worker at its
// next poll; a cancelled run posts nothing. The destructor cancels and joins the worker.
// Every operation is for the one thread that owns the job (the UI thread); only the worker's
// own run happens elsewhere.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/GeneratorListener.h"
#include "engine/GeneratorOptions.h"
#include "engine/GeneratorTask.h"
#include "engine/PuzzleDescriptor.h"
#include "foundation/Object.h"

class GeneratorJob : public Object {
public:
    // The most ladder runs one request may spend: no setting of the player keeps a worker
    // searching for longer, and the same request ends the same way on every machine and load.
    // A greater/less run costs about twenty times a standard one, so each variant has its own
    // count: a release build spends 3000000 standard runs in 10 to 17 s and 200000
    // greater/less runs in 13 to 19 s. tests/data/generator-golden.txt holds what the search
    // of seeds 1 to 100 finds within them.
    static constexpr int32_t kRunLimit = 3000000;
    static constexpr int32_t kGreaterLessRunLimit = 200000;
    static constexpr int32_t RunLimit(bool greaterLess) {
        return greaterLess ? kGreaterLessRunLimit : kRunLimit;
    }

    // The task holds the default request: seed 1, Easy, point symmetry, pure logic.
    GeneratorJob();
    GeneratorJob(const GeneratorJob&) = delete;
    GeneratorJob& operator=(const GeneratorJob&) = delete;
    ~GeneratorJob() override;

    // Where Drain hands finished boards; none drops them.
    void SetListener(GeneratorListener* listener) { m_listener = listener; }
    // For requests started after the call; 0 gives each request its variant's limit.
    void SetRunLimit(int32_t runs) { m_runLimit = runs; }

    // Starts a worker on the request (level 1..5). False, with the task's request unchanged,
    // when a worker is running, the job was cancelled, the level is out of range or no thread
    // could be started.
    bool StartGeneration(const PuzzleDescriptor& request, const GeneratorOptions& options,
                         bool quiet);
    // Whether the last StartGeneration failed because no worker thread could be started (the
    // host had no memory or threads to spare for it).
    bool ThreadFailed() const { return m_threadFailed; }
    bool IsBusy() const;
    // Hands every posted result to the listener, oldest first: a board to AcceptGenerated,
    // after the game clock is set to the time its generation took; a request that found no
    // board within the run limit to GenerationFailed. Returns how many results it handed over.
    int Drain();
    // Waits until no worker runs, draining whatever is posted meanwhile and at the end.
    void WaitWhileBusy();
    // Stops a running worker at its next poll and drops every later request.
    void Cancel();
    // Stops a running worker and waits for it; whatever was posted is dropped, so nothing is
    // handed over afterwards. Later requests run as usual.
    void Stop();

    // The request of the generation running or last started.
    const GeneratorTask& Task() const { return m_task; }

    // For tests: how every worker start fails from now on, as under a memory limit.
    enum class StartFailure {
        kNone,
        kNoThread, // the host has no thread to spare (std::system_error)
        kNoMemory, // nor memory for the thread's start (std::bad_alloc)
    };
    static void FailThreadStarts(StartFailure failure);

private:
    // The worker: generates into its own task and posts it unless it was cancelled.
    void GeneratorThreadProc(GeneratorTask task, int32_t runLimit);

    GeneratorTask m_task;
    GeneratorListener* m_listener = nullptr;
    int32_t m_runLimit = 0;
    bool m_threadFailed = false;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex.
    bool m_busy = false;
    std::deque<GeneratorTask> m_mailbox;
};
