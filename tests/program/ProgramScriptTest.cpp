// Scripted input for the headless program: a broken script ends the run before its window
// opens, and a good one takes screenshots and memory readings between frame steps, writing
// nowhere but the files it names.
#include "tests/program/ProgramRun.h"
#include "tests/support/PromptEnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace program_run;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// Each case is a run of its own that must end with exit code 2, name its script and the mistake on
// the error output, and print nothing on the standard output, where an opened window would be
// reported.
TEST(ProgramScript, ABrokenScriptEndsTheRunWith2BeforeTheWindowOpens) {
    ScratchFolders folders;
    struct Case {
        std::string script; // empty: no such file
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"", {}, "cannot read the script"},
        {"0 tap 1 1\n1 press 1 1\n", {}, "line 2: unknown instruction \"press\""},
        {"0 tap 300 300\n", {"--screen", "240x320"}, "line 1: the point 300 300 is not on the"},
        {"0 screenshot /tmp/x.png\n", {}, "line 1: a screenshot needs a file name ending in .bmp"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The number goes up for each case, script1 to script4, so no case finds a file an earlier
        // one wrote. The first case relies on this: its script1 is never written and so cannot be
        // read.
        const std::filesystem::path script = folders.Data() / ("script" + std::to_string(++n));
        if (!c.script.empty()) {
            WriteScript(script, c.script);
        }
        // The limit of 5 frames lets a run that wrongly accepts its script end by itself; 0 would
        // keep it going until signalled.
        ChildProcess program(Program(c.args), Headless(5, folders.Data(), script));
        const std::string out = program.RestOfOutput();
        const std::string errors = program.Errors();
        EXPECT_EQ(2, program.Wait());
        EXPECT_TRUE(Contains(errors, "orvilane: script " + script.string() + ": ")) << errors;
        EXPECT_TRUE(Contains(errors, c.message)) << errors;
        EXPECT_EQ("", out) << "no window";
    }
    // One look after the loop covers all four runs, since they share the data folder.
    EXPECT_FALSE(std::filesystem::exists(folders.Data() / "locks")) << "no lock taken";
}

TEST(ProgramScript, ScreenshotsAndMemoryReadingsComeBetweenFrameSteps) {
    ScratchFolders folders;
    const std::filesystem::path early = folders.Data() / "early.bmp";
    const std::filesystem::path later = folders.Data() / "later.bmp";
    // The two instructions at step 4 check that those of the same step run in the order written.
    // The limit of 6 frames below leaves room for the last of them.
    const std::filesystem::path script =
        WriteScript(folders.Data() / "script", "0 print-rss\n2 screenshot " + early.string() +
                                                   "\n# comment\n4 screenshot " + later.string() +
                                                   "\n4 print-rss\n");
    ChildProcess program(Program({"--screen", "320x240"}), Headless(6, folders.Data(), script));
    std::vector<std::string> lines;
    std::istringstream out(RestOfRun(program));
    for (std::string line; std::getline(out, line);) {
        lines.push_back(line);
    }
    const std::string errors = program.Errors();
    ASSERT_EQ(0, program.Wait()) << errors;

    // The checks below index lines[0] to lines[7], so any other count has to end the test here.
    ASSERT_EQ(8u, lines.size()) << Lines(lines);
    EXPECT_EQ("headless: window opened 320x240 Orvilane! V2.00", lines[0]);
    long rss = 0;
    // The return value counts the numbers read: 1 means the text before the number matched too. It
    // does not tell whether \" kB\" follows.
    EXPECT_EQ(1, std::sscanf(lines[1].c_str(), "headless: rss %ld kB", &rss)) << lines[1];
    EXPECT_GT(rss, 1000) << "a resident set of a few megabytes at least";
    // The reading asked for at step 0 comes before this line, so step 0 lies ahead of the first
    // frame.
    EXPECT_EQ("headless: first frame presented", lines[2]);
    EXPECT_EQ("headless: screenshot " + early.string(), lines[3]);
    EXPECT_EQ("headless: screenshot " + later.string(), lines[4]);
    // Only the start of the line is compared, as the amount differs from run to run.
    EXPECT_EQ(0u, lines[5].find("headless: rss ")) << lines[5];
    EXPECT_EQ("headless: frame limit reached", lines[6]);
    EXPECT_EQ("headless: window closed", lines[7]);

    for (const std::filesystem::path& bmp : {early, later}) {
        const std::optional<Picture> picture = ReadPicture(bmp);
        ASSERT_TRUE(picture) << bmp;
        EXPECT_EQ(320, picture->width);
        EXPECT_EQ(240, picture->height);
    }
}

// The named file is the only thing a screenshot writes: it does not follow a link put in its
// place, nor make a missing folder.
TEST(ProgramScript, AScreenshotWritesOnlyTheNamedFile) {
    ScratchFolders folders;
    const std::filesystem::path kept = folders.Data() / "kept.txt";
    ScratchFolders::Write(kept, "the player's own");
    const std::filesystem::path link = folders.Data() / "link.bmp";
    // The target comes first: link.bmp points to kept.txt, so a screenshot that followed the link
    // would overwrite the text checked at the end.
    std::filesystem::create_symlink(kept, link);
    const std::filesystem::path missing = folders.Data() / "missing" / "shot.bmp";
    const std::filesystem::path script =
        WriteScript(folders.Data() / "script",
                    "1 screenshot " + link.string() + "\n1 screenshot " + missing.string() + "\n");

    ChildProcess program(Program(), Headless(2, folders.Data(), script));
    const std::string out = RestOfRun(program);
    // A failed screenshot does not end the run: both failures are reported and the exit code is
    // still 0.
    EXPECT_EQ(0, program.Wait()) << program.Errors();
    EXPECT_TRUE(Contains(out, "headless: screenshot failed " + link.string() + "\n")) << out;
    EXPECT_TRUE(Contains(out, "headless: screenshot failed " + missing.string() + "\n")) << out;
    std::ifstream in(kept);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("the player's own", text.str());
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace
