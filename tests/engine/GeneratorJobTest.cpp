// The generator job: one worker at a time, dropped requests (also for want of a thread), the
// mailbox drained on the caller's thread in order, cancelling, the run limit, and waiting while
// busy.
#include "engine/GeneratorJob.h"

#include "foundation/GameClock.h"
#include "tests/engine/GeneratorTestSupport.h"
#include "tests/support/FailingThreadStarts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace generatortest;
using namespace std::chrono_literals;

// Records what the job hands over, on the thread that drains it.
class Recorder : public GeneratorListener {
public:
    // Runs inside Drain or WaitWhileBusy, since those calls empty the mailbox. A worker that
    // called the listener directly would fail the thread check here.
    void AcceptGenerated(const GeneratorTask& task) override {
        EXPECT_EQ(std::this_thread::get_id(), m_thread);
        m_accepted.push_back(task);
        // Read during the call, so a test can tell that the job had set the game clock before
        // handing the board over, not after.
        m_clockAtHandOver.push_back(GameClock::Instance().Elapsed());
    }
    void GenerationFailed(const GeneratorTask& task) override {
        EXPECT_EQ(std::this_thread::get_id(), m_thread);
        m_failed.push_back(task);
    }

    // Taken when the recorder is constructed, so a test must build it on the same thread that
    // later drains the job.
    std::thread::id m_thread = std::this_thread::get_id();
    std::vector<GeneratorTask> m_accepted;
    std::vector<GeneratorTask> m_failed;
    std::vector<uint32_t> m_clockAtHandOver;
};

// A request that no board can meet: every eXtreme counter must be exactly 9.
GeneratorTask Endless() {
    // One array serves as both limits, which leaves 9 as the sole value allowed. With no run limit
    // set, a worker on this request ends by Cancel or by the job's destruction, so a test can rely
    // on the job still being busy.
    GeneratorTask task = Request(3, 5, kQuad, false);
    const int16_t nine[7] = {9, 9, 9, 9, 9, 9, 9};
    task.m_options.SetExtremeLimits(nine, nine);
    return task;
}

// Passes on the request, the options and the quiet flag; whatever else the task holds does not
// reach the job. False means the request was dropped.
bool Start(GeneratorJob& job, const GeneratorTask& t) {
    return job.StartGeneration(t.m_request, t.m_options, t.m_quiet);
}

// Polls instead of calling WaitWhileBusy, which would also drain the mailbox; here finished boards
// stay undelivered. With an Endless request and no run limit this loop would not return.
void WaitUntilIdle(const GeneratorJob& job) {
    while (job.IsBusy()) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(GeneratorJob, StartsWithTheDefaultRequest) {
    GeneratorJob job;
    const PuzzleDescriptor& d = job.Task().m_request;
    EXPECT_EQ(d.m_seed, 1);
    EXPECT_EQ(d.m_level, 1);
    // The sum together with the next check shows that point symmetry is set and the other three
    // are 0.
    EXPECT_EQ(d.m_point + d.m_vertical + d.m_horizontal + d.m_quad, 1);
    EXPECT_EQ(d.m_point, 1);
    EXPECT_EQ(d.m_pure, 1);
    EXPECT_FALSE(job.IsBusy());
}

TEST(GeneratorJob, HandsTheBoardOverOnTheDrainingThread) {
    Recorder recorder;
    GeneratorJob job;
    job.SetListener(&recorder);
    GeneratorTask request = Request(14, 3, kPoint, true);
    request.m_quiet = true;
    ASSERT_TRUE(Start(job, request));
    job.WaitWhileBusy();
    EXPECT_FALSE(job.IsBusy());
    ASSERT_EQ(recorder.m_accepted.size(), 1u);
    const GeneratorTask& got = recorder.m_accepted[0];
    // The same request is generated again on this thread. Result includes the run count, so the
    // worker must reach the same board in the same number of runs.
    EXPECT_EQ(Result(got), Result(Generate(request)));
    EXPECT_TRUE(got.m_quiet);
    EXPECT_EQ(recorder.m_clockAtHandOver[0], got.m_duration);
    // WaitWhileBusy has already delivered the board, and a second drain must not deliver it again.
    EXPECT_EQ(job.Drain(), 0);
}

TEST(GeneratorJob, BoardsFinishedBeforeADrainAreHandedOverInOrder) {
    Recorder recorder;
    GeneratorJob job;
    job.SetListener(&recorder);
    const GeneratorTask first = Request(7, 1, kPoint, false);
    const GeneratorTask second = Request(8, 2, kVertical, false);
    ASSERT_TRUE(Start(job, first));
    // The second request would be dropped if the first worker were still running.
    WaitUntilIdle(job);
    ASSERT_TRUE(Start(job, second));
    WaitUntilIdle(job);
    EXPECT_TRUE(recorder.m_accepted.empty());
    EXPECT_EQ(job.Drain(), 2);
    ASSERT_EQ(recorder.m_accepted.size(), 2u);
    EXPECT_EQ(Result(recorder.m_accepted[0]), Result(Generate(first)));
    EXPECT_EQ(Result(recorder.m_accepted[1]), Result(Generate(second)));
}

TEST(GeneratorJob, DropsRequestsItCannotRun) {
    using Failure = GeneratorJob::StartFailure;
    struct Case {
        const char* name;
        int level;
        bool whileBusy;
        // With kNone, thread starts are left to work, so in the first three cases the refusal must
        // come from the job's own checks.
        Failure start = Failure::kNone;
    };
    const Case cases[] = {
        {"a second request while busy", 2, true},
        {"level 0", 0, false},
        {"Custom level", 6, false},
        {"no thread to be had", 3, false, Failure::kNoThread},
        {"no memory for the thread", 3, false, Failure::kNoMemory},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        GeneratorJob job;
        job.SetListener(&recorder);
        if (c.whileBusy) {
            ASSERT_TRUE(Start(job, Endless())) << c.name;
        }
        // Taken after the optional first start: seed 3 and level 5 in the busy case, the default
        // seed 1 and level 1 otherwise. A dropped request that was stored anyway would show up as
        // seed 99.
        const PuzzleDescriptor before = job.Task().m_request;
        const GeneratorTask dropped = Request(99, c.level, kNone, false);
        const bool noThread = c.start != Failure::kNone;
        {
            // The inner scope ends the forced failure before the follow-up request below, which
            // needs a real thread.
            const FailingThreadStarts failing(c.start);
            EXPECT_FALSE(Start(job, dropped)) << c.name;
        }
        // Tells a missing thread apart from a request refused for its level or because the job is
        // busy.
        EXPECT_EQ(job.ThreadFailed(), noThread) << c.name;
        EXPECT_EQ(job.Task().m_request.m_seed, before.m_seed) << c.name;
        EXPECT_EQ(job.Task().m_request.m_level, before.m_level) << c.name;
        EXPECT_EQ(job.IsBusy(), c.whileBusy) << c.name;
        if (noThread) {
            // Nothing is left half started: the next request runs.
            ASSERT_TRUE(Start(job, Request(7, 1, kPoint, false))) << c.name;
            // A successful start clears the flag left by the failed one.
            EXPECT_FALSE(job.ThreadFailed()) << c.name;
            job.WaitWhileBusy();
            EXPECT_EQ(recorder.m_accepted.size(), 1u) << c.name;
            continue;
        }
        // Without this the wait would hang in the busy case. In the idle cases it checks that
        // cancelling with no worker is harmless and yields no callbacks.
        job.Cancel();
        job.WaitWhileBusy();
        EXPECT_TRUE(recorder.m_accepted.empty()) << c.name;
        EXPECT_TRUE(recorder.m_failed.empty()) << c.name;
    }
}

TEST(GeneratorJob, ACancelledRunHandsNothingOverAndLaterRequestsAreDropped) {
    Recorder recorder;
    GeneratorJob job;
    job.SetListener(&recorder);
    ASSERT_TRUE(Start(job, Endless()));
    job.Cancel();
    job.WaitWhileBusy();
    EXPECT_FALSE(job.IsBusy());
    EXPECT_TRUE(recorder.m_accepted.empty());
    EXPECT_TRUE(recorder.m_failed.empty());
    // The worker has ended by now, so being busy is not the reason for the refusal: cancelling is
    // permanent for this job. The same request is accepted elsewhere in these tests.
    EXPECT_FALSE(Start(job, Request(7, 1, kPoint, false)));
    EXPECT_FALSE(job.IsBusy());
}

TEST(GeneratorJob, ARequestPastTheRunLimitEndsWithoutABoard) {
    Recorder recorder;
    GeneratorJob job;
    job.SetListener(&recorder);
    // A board still waiting in the mailbox when the next worker starts.
    const GeneratorTask waiting = Request(7, 1, kPoint, false);
    ASSERT_TRUE(Start(job, waiting));
    WaitUntilIdle(job);
    job.SetRunLimit(100);
    // Starting a new worker must not discard the board still in the mailbox; the single accepted
    // board below is that earlier one.
    ASSERT_TRUE(Start(job, Endless()));
    job.WaitWhileBusy();
    EXPECT_FALSE(job.IsBusy());
    ASSERT_EQ(recorder.m_accepted.size(), 1u);
    EXPECT_EQ(Result(recorder.m_accepted[0]), Result(Generate(waiting)));
    ASSERT_EQ(recorder.m_failed.size(), 1u);
    EXPECT_EQ(recorder.m_failed[0].m_outcome, GeneratorTask::Outcome::kNoBoard);
    // The limit is met exactly: the run that reaches 100 is counted and no further one starts.
    EXPECT_EQ(recorder.m_failed[0].m_rating.m_runs, 100);

    // The job takes the next request as usual.
    job.SetRunLimit(0);
    // A limit of 0 does not mean zero runs, as this request still gets its board.
    ASSERT_TRUE(Start(job, Request(8, 2, kVertical, false)));
    job.WaitWhileBusy();
    EXPECT_EQ(recorder.m_accepted.size(), 2u);
}

TEST(GeneratorJob, OptionsChangedAfterTheRequestChangeNothing) {
    GeneratorTask request = Request(12, 3, kPoint, false);
    // A separate copy, so that request keeps the original options for the comparison at the end.
    GeneratorOptions options = request.m_options;
    Recorder recorder;
    GeneratorJob job;
    job.SetListener(&recorder);
    ASSERT_TRUE(job.StartGeneration(request.m_request, options, false));
    // The worker may still be running here. If the job kept a reference to the caller's options,
    // these changes could leak into the board.
    options.m_greaterLess = 1;
    options.m_pureLogic = 0;
    job.WaitWhileBusy();
    ASSERT_EQ(recorder.m_accepted.size(), 1u);
    EXPECT_EQ(Result(recorder.m_accepted[0]), Result(Generate(request)));
}

TEST(GeneratorJob, DestroyingTheJobStopsAndJoinsItsWorker) {
    Recorder recorder;
    {
        // The recorder is declared outside this scope and so outlives the job. The destructor
        // meets a worker that would not finish by itself, so merely joining without stopping it
        // would hang the test.
        GeneratorJob job;
        job.SetListener(&recorder);
        ASSERT_TRUE(Start(job, Endless()));
    }
    EXPECT_TRUE(recorder.m_accepted.empty());
    EXPECT_TRUE(recorder.m_failed.empty());
}

} // namespace
