// Find-first and find-next: wildcards, letter case, folders reported as folders, name order,
// and host names the device could not have written left out.
#include "platform/FileFinder.h"

#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// First starts the search and fills in the first match, Next the following ones. Either returns
// false when there is none, so a refused pattern and a missing folder both give an empty list.
std::vector<std::u16string> FindAll(const std::u16string& pattern) {
    std::vector<std::u16string> names;
    FileFinder finder;
    FindData found;
    for (bool more = finder.First(pattern, found); more; more = finder.Next(found)) {
        // The added backslash marks folders, so the expected lists check the kind of each entry
        // along with its name.
        names.push_back(found.name + (found.IsFolder() ? u"\\" : u""));
    }
    return names;
}

TEST(FileFinder, MatchesWildcardsWithoutRegardToCase) {
    ScratchFolders folders;
    const auto puzzles = folders.Data() / "Puzzles";
    // Written out of order on purpose. The results come sorted without regard to case: byte order
    // would put README before b.sdk.
    for (const char* name : {"b.sdk", "A.SDK", "c.mvn", "notes.txt", "README"}) {
        ScratchFolders::Write(puzzles / name, "x");
    }
    std::filesystem::create_directories(puzzles / "d.sdk");
    // To the host a backslash is an ordinary character, and \xFF is not valid UTF-8. Both names
    // end in .sdk, so only leaving them out keeps them from the lists below.
    ScratchFolders::Write(puzzles / "back\\slash.sdk", "x");
    ScratchFolders::Write(puzzles / "\xFF.sdk", "x");

    using Names = std::vector<std::u16string>;
    const struct {
        const char* why;
        std::u16string pattern;
        Names expected;
    } cases[] = {
        {"extension", u"\\Puzzles\\*.sdk", {u"A.SDK", u"b.sdk", u"d.sdk\\"}},
        {"extension in capitals", u"\\puzzles\\*.SDK", {u"A.SDK", u"b.sdk", u"d.sdk\\"}},
        {"one character", u"\\Puzzles\\?.mvn", {u"c.mvn"}},
        {"star dot star takes names without a dot",
         u"\\Puzzles\\*.*",
         {u"A.SDK", u"b.sdk", u"c.mvn", u"d.sdk\\", u"notes.txt", u"README"}},
        {"exact name", u"\\Puzzles\\readme", {u"README"}},
        {"no leading backslash", u"Puzzles\\b*", {u"b.sdk"}},
        {"nothing matches", u"\\Puzzles\\*.xyz", {}},
        {"missing folder", u"\\Missing\\*.sdk", {}},
        {"no name", u"\\Puzzles\\", {}},
        {"escape", u"\\Puzzles\\..\\*", {}},
        {"wildcard in a folder", u"\\P*\\*.sdk", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindAll(c.pattern), c.expected) << c.why;
    }
}

TEST(FileFinder, ReportsSizesAndStartsOverOnFirst) {
    ScratchFolders folders;
    ScratchFolders::Write(folders.Data() / "a.sdk", "12345");
    ScratchFolders::Write(folders.Data() / "b.sdk", "12");
    FileFinder finder;
    FindData found;
    ASSERT_TRUE(finder.First(u"\\*.sdk", found));
    EXPECT_EQ(found.size, 5u);
    EXPECT_EQ(found.attributes & FindData::kDirectory, 0u);
    ASSERT_TRUE(finder.First(u"\\b*", found)) << "a second search replaces the first";
    EXPECT_EQ(found.name, u"b.sdk");
    // The first search still had b.sdk to come, so a Next that carried on with it would return
    // true here.
    EXPECT_FALSE(finder.Next(found));
}

} // namespace
