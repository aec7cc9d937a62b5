// FileSearch: folder + pattern, folders skipped both on the first entry and after it.
#include "foundation/FileSearch.h"

#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets a folder and a pattern on the one search object, walks it from FindFirst through FindNext
// and gathers the names in the order found. The test builds a scratch tree whose folders carry the
// same extension as its files, then compares whole vectors, so a wrong order fails as well as a
// wrong name. Both settings must be made before FindFirst, which takes neither as an argument.
std::vector<std::u16string> Listing(const char16_t* folder, const char16_t* pattern) {
    FileSearch& search = FileSearch::Instance();
    search.SetFolder(String(folder));
    search.SetPattern(String(pattern));
    std::vector<std::u16string> names;
    FileFinder handle;
    FindData record;
    for (bool more = search.FindFirst(handle, record); more;
         more = FileSearch::FindNext(handle, record)) {
        names.push_back(record.name);
    }
    return names;
}

TEST(FileSearch, ListsFilesAndSkipsFolders) {
    ScratchFolders folders;
    const auto root = folders.Data();
    // With case ignored, a.sdk comes before B.sdk and c.sdk between B.sdk and d.SDK, so FindFirst
    // and FindNext both meet a folder that matches.
    std::filesystem::create_directories(root / "Mixed" / "a.sdk");
    std::filesystem::create_directories(root / "Mixed" / "c.sdk");
    ScratchFolders::Write(root / "Mixed" / "B.sdk", "x");
    // The capital extension must still match *.sdk.
    ScratchFolders::Write(root / "Mixed" / "d.SDK", "x");
    ScratchFolders::Write(root / "Mixed" / "e.mvn", "x");
    std::filesystem::create_directories(root / "OnlyFolders" / "x.sdk");
    std::filesystem::create_directories(root / "Empty");
    ScratchFolders::Write(root / "top.sdk", "x");

    using Names = std::vector<std::u16string>;
    const struct {
        const char* why;
        const char16_t* folder;
        const char16_t* pattern;
        Names expected;
    } cases[] = {
        {"folders before, between and after files", u"\\Mixed\\", u"*.sdk", {u"B.sdk", u"d.SDK"}},
        {"other extension", u"\\Mixed\\", u"*.mvn", {u"e.mvn"}},
        {"a folder holding only folders", u"\\OnlyFolders\\", u"*.sdk", {}},
        {"an empty folder", u"\\Empty\\", u"*.sdk", {}},
        {"an empty folder text searches the root", u"", u"*.sdk", {u"top.sdk"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listing(c.folder, c.pattern), c.expected) << c.why;
    }
}

} // namespace
