// Fails every start of a generation's worker thread, the way the host would under a memory
// limit, for as long as the object lives; a failure of kNone stops nothing.
#pragma once

#include "engine/GeneratorJob.h"

class FailingThreadStarts {
public:
    explicit FailingThreadStarts(
        GeneratorJob::StartFailure failure = GeneratorJob::StartFailure::kNoThread) {
        GeneratorJob::FailThreadStarts(failure);
    }
    FailingThreadStarts(const FailingThreadStarts&) = delete;
    FailingThreadStarts& operator=(const FailingThreadStarts&) = delete;
    ~FailingThreadStarts() { GeneratorJob::FailThreadStarts(GeneratorJob::StartFailure::kNone); }
};
