// The layout pictures: the program started headless on each of the seven screens, its screen
// taken once the splash is over and kept as artefacts/layout-<W>x<H>.png in the build folder
// for people to look at. Each must be the screen's size and show more than one colour.
#include "tests/program/ProgramRun.h"
#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace program_run;

// The splash lasts 5000 ms of real time. A frame step takes at least the 33 ms period of the
// fastest frame rate, so 180 steps end after 5.9 s at the earliest, whatever the rate.
constexpr int kFramesAfterSplash = 180;

TEST(ProgramLayout, EveryScreenShowsItsLayoutAfterTheSplash) {
    struct Screen {
        int width;
        int height;
    };
    const Screen screens[] = {{240, 320}, {320, 240}, {240, 240}, {320, 320},
                              {480, 640}, {640, 480}, {480, 480}};
    ScratchFolders folders;
    std::filesystem::create_directories(ORV_ARTEFACTS_DIR);

    // All at once, each with a data folder (and so an instance lock) of its own.
    struct Run {
        Screen screen;
        std::string name;
        std::filesystem::path bmp;
        std::unique_ptr<ChildProcess> program;
    };
    std::vector<Run> runs;
    for (const Screen& screen : screens) {
        Run run{screen, std::to_string(screen.width) + "x" + std::to_string(screen.height), {}, {}};
        const std::filesystem::path data = folders.Data() / run.name;
        std::filesystem::create_directories(data);
        run.bmp = data / ("layout-" + run.name + ".bmp");
        const std::filesystem::path script =
            WriteScript(data / "script",
                        std::to_string(kFramesAfterSplash) + " screenshot " + run.bmp.string());
        run.program = std::make_unique<ChildProcess>(
            Program({"--screen", run.name}), Headless(kFramesAfterSplash + 1, data, script));
        runs.push_back(std::move(run));
    }

    for (Run& run : runs) {
        SCOPED_TRACE(run.name);
        const std::string out = run.program->RestOfOutput();
        ASSERT_EQ(0, run.program->Wait()) << run.program->Errors();
        EXPECT_NE(std::string::npos, out.find("headless: screenshot " + run.bmp.string() + "\n"))
            << out;
        const std::optional<Picture> picture = ReadPicture(run.bmp);
        ASSERT_TRUE(picture);
        const std::filesystem::path png =
            std::filesystem::path(ORV_ARTEFACTS_DIR) / ("layout-" + run.name + ".png");
        EXPECT_TRUE(PngFile::Write(png.string(), picture->width, picture->height, picture->pixels))
            << png;
        EXPECT_EQ(run.screen.width, picture->width);
        EXPECT_EQ(run.screen.height, picture->height);
        EXPECT_FALSE(picture->IsFlat()) << "one flat colour: nothing laid out, see " << png;
    }
}

} // namespace
