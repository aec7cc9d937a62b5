// The program's entry. The globals are already built (StaticObjects) when it runs. It checks the
// command line before anything else, keeps the game to one running instance (a later start
// raises the running game's window and ends), then runs the game until it ends. It returns 0 in
// every case but a command-line error or a broken headless input script, which return 2, a
// start that could not make its window or display or ran out of memory, which returns 1
// (Game::Run), and a later start whose raise request the lock's holder does not answer (a
// stopped or hung game, or another process that has the lock), which says so on standard error
// and returns 3; it leaves the data folder as it is. A game still starting is waited for
// (InstanceLock::AskToRaise), and the waiting start ends at a stop signal as any process does;
// a game that ends or dies while a start asks it leaves its lock to that start, which runs as
// the game.
#include "engine/LogicSolver.h"
#include "game/CommandLine.h"
#include "game/GameApp.h"
#include "game/GameBoard.h"
#include "game/GameState.h"
#include "game/Options.h"
#include "game/StaticObjects.h"
#include "game/screens/PuzzleFileDialog.h"
#include "platform/HeadlessRun.h"
#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"
#include "platform/ProgramResources.h"
#include "platform/RegistryKey.h"
#include "resources/EmbeddedResources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

void TellNoAnswer(const std::optional<NamedMutex::Holder>& holder) {
    const std::string who =
        holder ? "process " + std::to_string(holder->pid) + " (\"" + holder->command + "\")"
               : "a process that cannot be named";
    const std::string lock = NamedMutex::LockPath(GameApp::kTitle).value_or("").string();
    std::fprintf(stderr,
                 "orvilane: %s holds the game's lock \"%s\" but does not answer; this start "
                 "ends and leaves the game's data alone. Start the game again once that process "
                 "has ended.\n",
                 who.c_str(), lock.c_str());
}

// Takes the game's lock, or has the game that holds it raise its window; a game that ends or
// dies meanwhile leaves the lock to this start, which takes it and runs as the game. nullopt
// to run as the game, else the exit code.
std::optional<int> TakeTheLockOrRaiseItsHolder(InstanceLock& instance) {
    for (;;) {
        switch (instance.Acquire(GameApp::kTitle)) {
        case InstanceLock::Result::HeldElsewhere:
            break;
        case InstanceLock::Result::Failed:
            GameState::BlockWriting(GameState::WriteBlock::kNoLock);
            return std::nullopt;
        case InstanceLock::Result::Acquired:
            // No other instance writes now: what an interrupted write left is stale.
            RegistryKey::RemoveStaleTemporaries();
            PuzzleFileDialog::RemoveStaleTemporaries();
            GameState::GuardWith(&instance);
            return std::nullopt;
        }
        switch (InstanceLock::AskToRaise(GameApp::kTitle)) {
        case InstanceLock::Reply::Raised:
            return 0;
        case InstanceLock::Reply::Free:
            continue;
        case InstanceLock::Reply::Unanswered:
            break;
        }
        // Only a lock still held is told of: the holder may have ended since the last look.
        const std::optional<NamedMutex::Holder> holder = NamedMutex::FindHolder(GameApp::kTitle);
        if (!holder && NamedMutex::IsFree(GameApp::kTitle)) {
            continue;
        }
        TellNoAnswer(holder);
        return InstanceLock::kNoAnswerExitCode;
    }
}

} // namespace

int main(int argc, char** argv) {
    StaticObjects::TraceEntry();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line =
        CommandLine::Parse(args, std::getenv("ORVILANE_SCREEN"), std::getenv("ORVILANE_SCALE"));
    switch (line.GetAction()) {
    case CommandLine::Action::Error:
        std::fprintf(stderr, "orvilane: %s\nTry \"orvilane --help\" for the options.\n",
                     line.Problem().c_str());
        return CommandLine::kErrorExitCode;
    case CommandLine::Action::Help:
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(CommandLine::VersionText(), stdout);
        return 0;
    case CommandLine::Action::Run:
        break;
    }
    // A headless run's input script is read while the globals are built; a broken one ends the
    // run here, before anything is shown.
    if (const std::string& problem = HeadlessRun::ScriptProblem(); !problem.empty()) {
        std::fprintf(stderr, "orvilane: %s\n", problem.c_str());
        return CommandLine::kErrorExitCode;
    }

    // Held until the process ends. Without a lock (a data folder that cannot be written, say)
    // the game still runs, but never writes its saved state: another copy may be running.
    InstanceLock instance;
    if (const std::optional<int> ended = TakeTheLockOrRaiseItsHolder(instance)) {
        return *ended;
    }

    const char* headless = std::getenv(HeadlessRun::kVariable);
    const char* runLimit = std::getenv(GameApp::kHeadlessRunLimitVariable);
    if (headless != nullptr && *headless != '\0' && runLimit != nullptr) {
        GameBoard::Instance().Job().SetRunLimit(std::max(0, std::atoi(runLimit)));
    }

    ProgramResources::Install(&EmbeddedResource);
    StaticObjects::Solver().SetGreaterLessOption(&Options::Instance().m_greaterLess);
    GameApp app;
    app.SetInstanceLock(&instance);
    return app.Run();
}
