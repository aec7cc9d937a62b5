// FileReader: little-endian values and length-prefixed strings from a file in the program's
// folder, and the failure that a truncated or damaged file leads to.
#include "foundation/FileReader.h"

#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class FileReaderTest : public ::testing::Test {
protected:
    // Writes the bytes as "input.bin" in the program's folder and opens it.
    void OpenBytes(const std::string& bytes) {
        // Later calls in the same test replace the file and open it with the same reader, which
        // then starts again at position 0.
        ScratchFolders::Write(m_folders.Program() / "input.bin", bytes);
        ASSERT_TRUE(m_reader.Open(String(u"input.bin")));
    }

    // Declared before the reader, so the reader is destroyed first, while the folder object still
    // exists.
    ScratchFolders m_folders;
    FileReader m_reader;
};

TEST_F(FileReaderTest, ReadsLittleEndianValues) {
    // The bytes split into 1, 2, 4 and 4: 34 12 gives 0x1234, 78 56 34 12 gives 0x12345678, and FE
    // FF FF FF gives -2 when read as signed. Together they make the 11 that Tell reports.
    OpenBytes(std::string("\x01\x34\x12\x78\x56\x34\x12\xFE\xFF\xFF\xFF", 11));
    std::uint8_t b = 0;
    std::uint16_t h = 0;
    std::uint32_t w = 0;
    std::int32_t s = 0;
    ASSERT_TRUE(m_reader.Read8(b));
    ASSERT_TRUE(m_reader.Read16(h));
    ASSERT_TRUE(m_reader.Read32(w));
    ASSERT_TRUE(m_reader.Read32(s));
    EXPECT_EQ(b, 1);
    EXPECT_EQ(h, 0x1234);
    EXPECT_EQ(w, 0x12345678u);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(m_reader.Tell(), 11);
    EXPECT_TRUE(m_reader.IsLoading());
    EXPECT_FALSE(m_reader.Failed());
}

TEST_F(FileReaderTest, ReadsStrings) {
    const struct {
        const char* why;
        std::string bytes;
        std::u16string expected;
        std::int64_t tell;
    } cases[] = {
        {"plain", std::string("\x03\0\0\0ABC", 7), u"ABC", 7},
        {"empty", std::string("\0\0\0\0", 4), u"", 4},
        {"bytes above 0x7F sign-extend", std::string("\x02\0\0\0\x80\xFF", 6), u"\xFF80\xFFFF", 6},
        {"a NUL ends it early", std::string("\x03\0\0\0A\0B", 7), u"A", 7},
        {"255 bytes", std::string("\xFF\0\0\0", 4) + std::string(255, 'z'),
         std::u16string(255, u'z'), 259},
    };
    for (const auto& c : cases) {
        OpenBytes(c.bytes);
        // The capacity includes the closing zero: 255 characters still fit, while the test below
        // shows that 256 are refused.
        char16_t out[FileReader::kStringCapacity];
        ASSERT_TRUE(m_reader.ReadString(out)) << c.why;
        EXPECT_EQ(std::u16string(out), c.expected) << c.why;
        EXPECT_EQ(m_reader.Tell(), c.tell) << c.why;
    }
}

TEST_F(FileReaderTest, RefusesWhatRunsPastTheFileOrTheBuffer) {
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"length cut short", std::string("\x03\0", 2)},
        {"text cut short", std::string("\x05\0\0\0AB", 6)},
        {"longer than the buffer", std::string("\x00\x01\0\0", 4) + std::string(256, 'z')},
        {"negative length", std::string("\xFF\xFF\xFF\xFF"
                                        "ABC",
                                        7)},
    };
    for (const auto& c : cases) {
        OpenBytes(c.bytes);
        // Filled with known text, so the check shows that a refused string writes nothing into the
        // caller's buffer, not even the part that could be read.
        char16_t out[FileReader::kStringCapacity] = u"unchanged";
        EXPECT_FALSE(m_reader.ReadString(out)) << c.why;
        EXPECT_EQ(std::u16string(out), u"unchanged") << c.why;
        EXPECT_TRUE(m_reader.Failed()) << c.why;
    }
}

TEST_F(FileReaderTest, AReadPastTheEndFailsAndEveryLaterReadToo) {
    OpenBytes("\x01\x02\x03");
    // Preset to a value the file could not yield, so that a partial result from the three
    // available bytes would be noticed.
    std::uint32_t w = 7;
    EXPECT_FALSE(m_reader.Read32(w));
    EXPECT_EQ(w, 7u) << "left as it was";
    EXPECT_EQ(m_reader.Tell(), 4) << "the position still advances";
    // At this point the position is already past the end, and the reader has to go on refusing
    // even a single byte.
    std::uint8_t b = 9;
    EXPECT_FALSE(m_reader.Read8(b)) << "failure sticks";
    EXPECT_EQ(b, 9);
}

TEST_F(FileReaderTest, SkipsOnlyWithinTheFile) {
    OpenBytes("0123456789");
    // The steps add up to the file's length: 4 skipped, 1 read and 5 skipped make 10. Standing
    // exactly at the end is allowed, and one byte more is not.
    EXPECT_TRUE(m_reader.Skip(4));
    std::uint8_t b = 0;
    ASSERT_TRUE(m_reader.Read8(b));
    EXPECT_EQ(b, '4');
    EXPECT_TRUE(m_reader.Skip(5)) << "up to the very end";
    EXPECT_EQ(m_reader.Tell(), 10);
    EXPECT_FALSE(m_reader.Skip(1));

    // Opened anew before each refused skip, because a failure sticks: without it, the skip by -1
    // would be refused on account of the one before and prove nothing.
    OpenBytes("0123456789");
    EXPECT_FALSE(m_reader.Skip(-1)) << "never backwards";
    OpenBytes("0123456789");
    // A very large count must fail at once, and the read after it shows that the position was not
    // left somewhere usable.
    EXPECT_FALSE(m_reader.Skip(0x7FFFFFFF));
    EXPECT_FALSE(m_reader.Read8(b));
}

TEST_F(FileReaderTest, OpensNamesInTheProgramFolderOrWholeDevicePaths) {
    // Put in the data folder and not in the program's folder, so the name with a leading backslash
    // can only be found if it is taken as a whole path.
    ScratchFolders::Write(m_folders.Data() / "elsewhere.bin", "\x2A");
    std::uint8_t b = 0;
    ASSERT_TRUE(m_reader.Open(String(u"\\elsewhere.bin")));
    ASSERT_TRUE(m_reader.Read8(b));
    EXPECT_EQ(b, 42);
    EXPECT_FALSE(m_reader.Open(String(u"missing.bin")));
    EXPECT_FALSE(m_reader.Read8(b)) << "nothing to read from";
    // A name that climbs out of the program's folder is refused.
    EXPECT_FALSE(m_reader.Open(String(u"..\\escape.bin")));
    std::filesystem::create_symlink("/dev/zero", m_folders.Program() / "zero.bin");
    {
        // Limited to this block, so it covers just the two calls that could run without end if the
        // device were opened.
        const Watchdog watchdog("opening and reading an endless device");
        EXPECT_FALSE(m_reader.Open(String(u"zero.bin"))) << "only a regular file opens";
        EXPECT_FALSE(m_reader.Read8(b));
    }
}

} // namespace
