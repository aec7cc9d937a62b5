// The program itself, started as a process in its headless mode: the command line, the single
// instance, a lock left by a killed instance, and the end on a signal.
#include "platform/Game.h"
#include "platform/HeadlessRun.h"
#include "platform/InstanceLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PromptEnd.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

namespace {

// The tests pass kPromptEnd to Wait to tell an orderly end from one that uses up the patience of
// the game. Were the two times equal, an end at the deadline itself could pass for a prompt one.
static_assert(kPromptEnd * 2 == std::chrono::seconds(Game::kEndPatienceSeconds),
              "a prompt end is half the end's deadline");

using Env = std::vector<std::pair<std::string, std::string>>;

// Until ended by a signal, unless a frame limit is given.
Env Headless(const std::string& frames = "0") {
    // Screen and scale are listed in each environment, because the tests below compare the
    // window's size with fixed numbers.
    return {{HeadlessRun::kVariable, frames}, {"ORVILANE_SCREEN", ""}, {"ORVILANE_SCALE", ""}};
}

// The arguments come in by value, so putting the program's path in front changes this copy and not
// the caller's list.
std::vector<std::string> Program(std::vector<std::string> args = {}) {
    args.insert(args.begin(), ORV_PROGRAM);
    return args;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Program, CommandLineErrorsExitWith2BeforeAnythingStarts) {
    ScratchFolders folders;
    struct Case {
        std::vector<std::string> args;
        Env env;
        const char* message;
    };
    const Case cases[] = {
        {{"--fullscreen"}, {}, "orvilane: unknown option \"--fullscreen\""},
        {{"--screen", "800x600"}, {}, "orvilane: unknown screen size \"800x600\""},
        {{"--scale=0"}, {}, "orvilane: unknown scale \"0\""},
        {{"--screen"}, {}, "orvilane: --screen needs a value"},
        {{"board.sdk"}, {}, "orvilane: unexpected argument \"board.sdk\""},
        {{}, {{"ORVILANE_SCREEN", "1x1"}}, "orvilane: unknown screen size \"1x1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A limit of one frame makes a program that starts in spite of the error end by itself, so
        // the case fails on its exit code and output and does not run until a signal.
        Env env = Headless("1");
        // The case's own variables go behind the defaults. In the last case ORVILANE_SCREEN
        // therefore occurs twice, and the expected message needs the later value, "1x1", to count.
        env.insert(env.end(), c.env.begin(), c.env.end());
        ChildProcess program(Program(c.args), env);
        const std::string out = program.RestOfOutput();
        const std::string errors = program.Errors();
        EXPECT_EQ(2, program.Wait());
        EXPECT_TRUE(Contains(errors, c.message)) << errors;
        EXPECT_TRUE(Contains(errors, "--help")) << errors;
        EXPECT_EQ("", out) << "no window";
    }
    // Looked at once after the cases, since they share one data folder: a lock folder made by one
    // of them would still be there.
    EXPECT_FALSE(std::filesystem::exists(folders.Data() / "locks")) << "no lock taken";
}

TEST(Program, HelpAndVersionAnswerAndEnd) {
    ScratchFolders folders;
    struct Case {
        const char* arg;
        const char* output;
    };
    for (const Case& c : {Case{"--help", "Usage: orvilane [--screen WxH] [--scale N]"},
                          Case{"--version", "Orvilane! V2.00\n"}}) {
        SCOPED_TRACE(c.arg);
        ChildProcess program(Program({c.arg}), Headless("1"));
        const std::string out = program.RestOfOutput();
        EXPECT_EQ(0, program.Wait());
        EXPECT_TRUE(Contains(out, c.output)) << out;
        // The headless mode reports its window in lines that begin with "headless:", so their
        // absence shows that the answer came without one.
        EXPECT_FALSE(Contains(out, "headless:")) << out;
    }
}

TEST(Program, RunsOnTheChosenScreenAndEndsWhenTheWindowCloses) {
    ScratchFolders folders;
    ChildProcess program(Program({"--screen", "320x240"}), Headless("3"));
    // The lines are read one by one, so their order is checked along with their text: open, first
    // frame, limit, close.
    EXPECT_EQ("headless: window opened 320x240 Orvilane! V2.00", program.ReadLine());
    EXPECT_EQ("headless: first frame presented", program.ReadLine());
    EXPECT_EQ("headless: frame limit reached", program.ReadLine());
    EXPECT_EQ("headless: window closed", program.ReadLine());
    EXPECT_EQ(0, program.Wait(kPromptEnd)) << program.Errors();
    // Looked at after Wait, when the process has ended and has had its chance to remove the
    // socket. The path is derived from the same text as the window's title.
    EXPECT_FALSE(std::filesystem::exists(*InstanceLock::SocketPath(u"Orvilane! V2.00")))
        << "the socket goes with the instance";
}

TEST(Program, ASecondStartRaisesTheFirstAndEndsWithoutAWindow) {
    ScratchFolders folders;
    ChildProcess first(Program(), Headless());
    // The first instance must be up before the second starts, or the two would race for the lock.
    // Reading these two lines waits for that; the missing frame limit keeps it running until the
    // signal below.
    ASSERT_EQ("headless: window opened 480x640 Orvilane! V2.00", first.ReadLine());
    ASSERT_EQ("headless: first frame presented", first.ReadLine());

    // A size other than the first one's would be seen in a "window opened" line, should the second
    // start open a window after all.
    ChildProcess second(Program({"--screen", "240x320"}), Headless());
    const std::string secondOut = second.RestOfOutput();
    EXPECT_EQ(0, second.Wait()) << second.Errors();
    EXPECT_EQ("", secondOut) << "the second start shows nothing";
    EXPECT_EQ("headless: window raised", first.ReadLine());

    first.Signal(SIGTERM);
    EXPECT_EQ("headless: window closed", first.ReadLine());
    EXPECT_EQ(0, first.Wait(kPromptEnd));
}

TEST(Program, ALockLeftByAKilledInstanceDoesNotBlockTheNextStart) {
    ScratchFolders folders;
    {
        ChildProcess killed(Program(), Headless());
        ASSERT_EQ("headless: window opened 480x640 Orvilane! V2.00", killed.ReadLine());
        // SIGKILL cannot be caught, so the process gets no chance to remove its socket. That is
        // how the leftover lock is made.
        killed.Signal(SIGKILL);
        // An end by signal is reported the way shells do it, as 128 plus the signal's number: 128
        // + 9 = 137 for SIGKILL.
        EXPECT_EQ(128 + SIGKILL, killed.Wait());
    }
    // The next start proves something only if the killed instance really left its socket, so the
    // test stops here otherwise.
    ASSERT_TRUE(std::filesystem::exists(*InstanceLock::SocketPath(u"Orvilane! V2.00")));
    ChildProcess next(Program(), Headless("2"));
    EXPECT_EQ("headless: window opened 480x640 Orvilane! V2.00", next.ReadLine());
    RestOfRun(next);
    EXPECT_EQ(0, next.Wait()) << next.Errors();
}

TEST(Program, SigintAndSigtermEndTheGameTheOrderlyWay) {
    ScratchFolders folders;
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ChildProcess program(Program(), Headless());
        ASSERT_EQ("headless: window opened 480x640 Orvilane! V2.00", program.ReadLine());
        // The signal is sent after the first frame, so it meets a game that is running and not one
        // still starting up. Each signal gets a process of its own.
        ASSERT_EQ("headless: first frame presented", program.ReadLine());
        program.Signal(signal);
        EXPECT_EQ("headless: window closed", program.ReadLine());
        EXPECT_EQ(0, program.Wait(kPromptEnd));
    }
}

} // namespace
