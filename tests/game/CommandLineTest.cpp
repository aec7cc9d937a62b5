// The program's command line: what each form asks for, and the problem reported for the rest.
#include "game/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// The arguments stand without the program name, and the two environment strings are handed to
// Parse as parameters, so no row depends on the environment the tests run in. A null string stands
// for a variable that is not set.
TEST(CommandLine, EachFormAndItsProblem) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* screenEnv;
        const char* scaleEnv;
        Action action;
        const char* problem; // a part of the message, for errors
    };
    // Several rows fix an order of precedence. Help wins although "--version" comes first, yet
    // "-x" after "--help" is still an error, so Parse has to look at the arguments behind a help
    // request. "100x100" in the environment is an error by itself, but with "--screen 240x320"
    // given the same string must not matter.
    const Case cases[] = {
        {"nothing", {}, nullptr, nullptr, Action::Run, ""},
        {"screen", {"--screen", "240x320"}, nullptr, nullptr, Action::Run, ""},
        {"screen joined", {"--screen=640x480"}, nullptr, nullptr, Action::Run, ""},
        {"scale", {"--scale", "2", "--screen", "480x480"}, nullptr, nullptr, Action::Run, ""},
        {"good environment", {}, "320x320", "3", Action::Run, ""},
        {"help", {"--help"}, nullptr, nullptr, Action::Help, ""},
        {"short help", {"-h"}, nullptr, nullptr, Action::Help, ""},
        {"help beats version", {"--version", "--help"}, nullptr, nullptr, Action::Help, ""},
        {"version", {"--version"}, nullptr, nullptr, Action::Version, ""},
        {"unknown option",
         {"--fullscreen"},
         nullptr,
         nullptr,
         Action::Error,
         "unknown option \"--fullscreen\""},
        {"unknown after help",
         {"--help", "-x"},
         nullptr,
         nullptr,
         Action::Error,
         "unknown option \"-x\""},
        {"argument",
         {"puzzle.sdk"},
         nullptr,
         nullptr,
         Action::Error,
         "unexpected argument \"puzzle.sdk\""},
        {"screen without value",
         {"--screen"},
         nullptr,
         nullptr,
         Action::Error,
         "--screen needs a value"},
        {"scale without value",
         {"--screen", "240x240", "--scale"},
         nullptr,
         nullptr,
         Action::Error,
         "--scale needs a value"},
        {"unknown screen",
         {"--screen", "800x600"},
         nullptr,
         nullptr,
         Action::Error,
         "unknown screen size \"800x600\""},
        {"screen not a size",
         {"--screen=big"},
         nullptr,
         nullptr,
         Action::Error,
         "unknown screen size \"big\""},
        {"scale out of range",
         {"--scale", "9"},
         nullptr,
         nullptr,
         Action::Error,
         "unknown scale \"9\""},
        {"unknown screen in environment",
         {},
         "100x100",
         nullptr,
         Action::Error,
         "unknown screen size \"100x100\""},
        {"option wins over environment",
         {"--screen", "240x320"},
         "100x100",
         nullptr,
         Action::Run,
         ""},
        {"bad scale in environment", {}, nullptr, "0", Action::Error, "unknown scale \"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace names the row in a failure, and the checks below are EXPECT, so one bad row
        // does not hide the rest.
        const CommandLine line = CommandLine::Parse(c.args, c.screenEnv, c.scaleEnv);
        EXPECT_EQ(c.action, line.GetAction()) << line.Problem();
        // An error message needs to contain just the row's part, so its other wording is free to
        // change. For the other actions the row's part is not read: the message must be exactly
        // empty, which catches a Parse that succeeds but leaves a problem behind.
        if (c.action == Action::Error) {
            EXPECT_NE(std::string::npos, line.Problem().find(c.problem)) << line.Problem();
        } else {
            EXPECT_EQ("", line.Problem());
        }
    }
}

} // namespace
