// The globals' building order before the entry function and their destruction order after it,
// as this test program itself builds them: it runs again as a child with the trace on.
#include "game/StaticObjects.h"

#include "foundation/HandlerRegistry.h"
#include "foundation/SignalRegistry.h"
#include "game/GameBoard.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The table as the program builds it.
std::vector<std::string> BuildOrder() {
    std::vector<std::string> order;
    for (int i = 0; i < StaticObjects::Count(); ++i) {
        order.emplace_back(StaticObjects::Name(i));
    }
    return order;
}

std::vector<std::string> ExpectedTrace() {
    const std::vector<std::string> order = BuildOrder();
    std::vector<std::string> trace;
    for (const std::string& name : order) {
        trace.push_back("build " + name);
    }
    trace.push_back("entry: 0 signals, 0 handlers");
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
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

// What each global relies on: built after what it uses, so destroyed before it.
TEST(StaticObjectsTest, TheTableKeepsWhatTheGlobalsRelyOn) {
    const std::vector<std::string> order = BuildOrder();
    auto at = [&](const std::string& name) {
        const auto it = std::find(order.begin(), order.end(), name);
        EXPECT_NE(order.end(), it) << name << " is not built";
        EXPECT_EQ(1, std::count(order.begin(), order.end(), name)) << name;
        return it - order.begin();
    };
    EXPECT_EQ(0, at("Platform")) << "the screen information reads the screen through it";
    // The registries are emptied first at exit, so that what goes after them (the game board
    // among them) finds them empty and deletes only its own references.
    for (const std::string& name : order) {
        if (name == "SignalRegistry" || name == "HandlerRegistry" || name == "EventArgs") {
            continue;
        }
        EXPECT_LT(at(name), at("SignalRegistry")) << name;
        EXPECT_LT(at(name), at("HandlerRegistry")) << name;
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
