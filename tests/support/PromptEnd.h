// How long a test gives a game to end once it is told to: a stop signal, its window closed or
// destroyed, or its connection cut. From then on the game's end deadline (3 s,
// Game::kEndPatienceSeconds) runs, which ends a game held in its end with the status that it
// would have had, and past the closing save without a word: a wait that long could not tell a
// held end from a prompt one. Half the deadline can, and is still many times what an end takes
// under the sanitizers on a busy machine. (Game.h is not included here: its Display would clash
// with the X library's in the tests that are X clients too. tests/game/ProgramTest.cpp checks
// the two against each other.)
#pragma once

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <optional>
#include <string>

inline constexpr std::chrono::milliseconds kPromptEnd{1500};

// The rest of a headless run's standard output, read to its end, for a run that closes its
// window itself (at its frame limit, or as its script says) or is told to. Its end is waited
// for from the close for as long as a prompt end takes: a run still going then is killed, and
// its Wait() gives ChildProcess::kNeverEnded.
inline std::string RestOfRun(ChildProcess& run) {
    std::string output;
    while (const std::optional<std::string> line = run.ReadLine(std::chrono::minutes(1))) {
        output += *line + "\n";
        if (*line == "headless: window closed") {
            run.Wait(kPromptEnd);
            break;
        }
    }
    return output + run.RestOfOutput();
}
