// Stops every step of one kind of a file write with an error number for as long as it lives;
// an error of 0 stops nothing. Writer is the class whose steps a test may stop (RegistryKey,
// ReplacementFile).
#pragma once

template <typename Writer>
class FailingStep {
public:
    FailingStep(typename Writer::Step failing, int error) {
        if (error != 0) {
            Writer::SetStepHook(
                [=](typename Writer::Step step) { return step == failing ? error : 0; });
        }
    }
    FailingStep(const FailingStep&) = delete;
    FailingStep& operator=(const FailingStep&) = delete;
    ~FailingStep() { Writer::SetStepHook(nullptr); }
};
