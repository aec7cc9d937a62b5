// The screen and scale options, from the command line and the environment.
#include "platform/ScreenVariant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Read while the globals are built, before main, as the program's screen information is.
const int g_widthBeforeMain = ScreenVariant::Chosen().Width();

TEST(ScreenVariantTest, OptionsAndEnvironmentChooseTheScreen) {
    using Args = std::vector<std::string>;
    // A null screenEnv or scaleEnv is a variable that is not set. A scale of 0 means that none was
    // chosen, which is also the result of a refused scale, so only the problem flag tells the two
    // apart.
    struct Case {
        const char* name;
        Args args;
        const char* screenEnv;
        const char* scaleEnv;
        int width, height, scale;
        bool problem;
    };
    // A refused size falls back to 480x640 and leaves a problem text. A trailing "--screen"
    // without a value is no problem: it counts as not given, so the environment's 320x240 is
    // taken.
    const Case cases[] = {
        {"nothing given", {}, nullptr, nullptr, 480, 640, 0, false},
        {"option", {"--screen", "240x320"}, nullptr, nullptr, 240, 320, 0, false},
        {"option with equals", {"--screen=320x240"}, nullptr, nullptr, 320, 240, 0, false},
        {"environment", {}, "240x240", nullptr, 240, 240, 0, false},
        {"option beats environment",
         {"--screen", "640x480"},
         "240x240",
         nullptr,
         640,
         480,
         0,
         false},
        {"last option wins",
         {"--screen", "240x320", "--screen=480x480"},
         nullptr,
         nullptr,
         480,
         480,
         0,
         false},
        {"320x320", {"--screen", "320x320"}, nullptr, nullptr, 320, 320, 0, false},
        {"unsupported size", {"--screen", "800x600"}, nullptr, nullptr, 480, 640, 0, true},
        {"doubled square 320 is no device",
         {"--screen", "640x640"},
         nullptr,
         nullptr,
         480,
         640,
         0,
         true},
        {"garbage", {"--screen", "big"}, nullptr, nullptr, 480, 640, 0, true},
        {"option without value", {"--screen"}, "320x240", nullptr, 320, 240, 0, false},
        {"other arguments around",
         {"-v", "--screen", "240x320", "file.sdk"},
         nullptr,
         nullptr,
         240,
         320,
         0,
         false},
        {"scale option", {"--scale", "3"}, nullptr, nullptr, 480, 640, 3, false},
        {"scale environment", {}, nullptr, "2", 480, 640, 2, false},
        {"scale zero", {"--scale=0"}, nullptr, nullptr, 480, 640, 0, true},
        {"scale too big", {"--scale=9"}, nullptr, nullptr, 480, 640, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenVariant v = ScreenVariant::FromArguments(c.args, c.screenEnv, c.scaleEnv);
        EXPECT_EQ(c.width, v.Width());
        EXPECT_EQ(c.height, v.Height());
        EXPECT_EQ(c.scale, v.Scale());
        EXPECT_EQ(c.problem, !v.Problem().empty()) << v.Problem();
    }
}

// Runs this test program again with a screen option; the child answers through its exit code.
TEST(ScreenVariantTest, TheCommandLineIsReadBeforeMain) {
    // In the child this ends the process before the test library can report, so the exit code is
    // the answer: 0 for 320x240, else 3.
    if (std::getenv("ORV_SCREEN_CHILD")) {
        std::exit(g_widthBeforeMain == 320 && ScreenVariant::Chosen().Height() == 240 ? 0 : 3);
    }
    // The pid is put in here because /proc/self would name the shell. The environment asks for
    // 240x240, so a width of 320 can only come from the option.
    const std::string command =
        "ORV_SCREEN_CHILD=1 ORVILANE_SCREEN=240x240 /proc/" + std::to_string(getpid()) +
        "/exe --screen 320x240 --gtest_filter=ScreenVariantTest.TheCommandLineIsReadBeforeMain "
        ">/dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str()));
}

TEST(ScreenVariantTest, ChosenAtStartupIsOneOfTheSevenScreens) {
    const ScreenVariant& v = ScreenVariant::Chosen();
    EXPECT_TRUE(ScreenVariant::IsSupported(v.Width(), v.Height()));
    // The same object must come back from each call, hence the comparison of addresses.
    EXPECT_EQ(&v, &ScreenVariant::Chosen());
}

} // namespace
