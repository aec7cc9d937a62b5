// The globals' building order before the entry function and their destruction order after it,
// as this test program itself builds them: it runs again as a child with the trace on.
#include "game/StaticObjects.h"

#include "foundation/HandlerRegistry.h"
#include "foundation/SignalRegistry.h"
#include "game/GameBoard.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The order the program depends on: the registries last, so that they are emptied first.
const std::vector<std::string> kBuildOrder = {
    "Platform",        "ScreenInfo", "ResourceSet",   "Options",         "HintList",
    "StateMachine",    "Object",     "LayerManager",  "LevelStatsTable", "GameBoard",
    "LogicSolver",     "Keyboard",   "SoundManager",  "GameClock",       "StylusState",
    "FileSearch",      "FrameLists", "ResourceSlots", "RandomSource",    "SignalRegistry",
    "HandlerRegistry", "EventArgs",
};

std::vector<std::string> ExpectedTrace() {
    std::vector<std::string> trace;
    for (const std::string& name : kBuildOrder) {
        trace.push_back("build " + name);
    }
    trace.push_back("entry: 0 signals, 0 handlers");
    for (auto it = kBuildOrder.rbegin(); it != kBuildOrder.rend(); ++it) {
        trace.push_back("destroy " + *it);
    }
    return trace;
}

std::vector<std::string> TraceLines(const std::string& errors) {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("build ", 0) == 0 || line.rfind("destroy ", 0) == 0 ||
            line.rfind("entry:", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(StaticObjectsTest, TheTableIsTheProgramsOrder) {
    ASSERT_EQ(static_cast<int>(kBuildOrder.size()), StaticObjects::Count());
    for (int i = 0; i < StaticObjects::Count(); ++i) {
        EXPECT_EQ(kBuildOrder[static_cast<std::size_t>(i)], StaticObjects::Name(i)) << i;
    }
    EXPECT_TRUE(StaticObjects::Built());
}

TEST(StaticObjectsTest, BuiltInOrderBeforeEntryAndDestroyedInReverseAtExit) {
    if (std::getenv("ORV_STATICS_CHILD")) {
        // What the entry function sees: the registries hold nothing.
        StaticObjects::TraceEntry();
        const bool empty = SignalRegistry::FindSignal(u"Application", u"Timer") == nullptr &&
                           HandlerRegistry::FindApplicationHandler(u"Shutdown") == nullptr &&
                           HandlerRegistry::FindApplicationHandler(u"Minimise") == nullptr;
        // The game board is destroyed after the registries: it must not delete again what they
        // deleted already.
        GameBoard::Instance().CreateSignal(u"Board", u"Test");
        GameBoard::Instance().CreateHandler(u"Board", u"Test", nullptr);
        std::exit(empty ? 0 : 3);
    }
    ChildProcess child({"/proc/self/exe", "--gtest_filter=StaticObjectsTest."
                                          "BuiltInOrderBeforeEntryAndDestroyedInReverseAtExit"},
                       {{"ORV_STATICS_CHILD", "1"}, {StaticObjects::kTraceVariable, "1"}});
    child.RestOfOutput();
    const std::string errors = child.Errors();
    EXPECT_EQ(0, child.Wait()) << errors;
    EXPECT_EQ(ExpectedTrace(), TraceLines(errors)) << errors;
}

// The program itself builds the same globals in the same order.
TEST(StaticObjectsTest, TheProgramBuildsAndDestroysInTheSameOrder) {
    ChildProcess program({ORV_PROGRAM, "--version"}, {{StaticObjects::kTraceVariable, "1"}});
    program.RestOfOutput();
    const std::string errors = program.Errors();
    EXPECT_EQ(0, program.Wait()) << errors;
    EXPECT_EQ(ExpectedTrace(), TraceLines(errors)) << errors;
}

} // namespace
