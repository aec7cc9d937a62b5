// Puzzle files: the exact text written, write-then-read round trips of both variants, the plain
// grid, the seed line, and damaged files, each of which is invalid and changes nothing; the
// bound on what is read, for streams and for large or growing files; saving and loading through
// file paths in the user's folders.
#include "game/PuzzleFile.h"

#include "tests/support/FifoGuard.h"
#include "tests/support/GrowingFile.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A puzzle with one solution, row by row ('.' empty), and that solution.
const char* const kGivens[9] = {
    "53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
    "7...2...6", ".6....28.", "...419..5", "....8..79",
};
const char* const kSolution[9] = {
    "534678912", "672195348", "198342567", "859761423", "426853791",
    "713924856", "961537284", "287419635", "345286179",
};

int Index(int x, int y) {
    return x * 9 + y;
}

int SolutionAt(int x, int y) {
    return kSolution[y][x] - '0';
}

Board Puzzle() {
    Board board;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (kGivens[y][x] != '.') {
                board.m_values[Index(x, y)] = static_cast<int16_t>(kGivens[y][x] - '0');
                board.m_givens[Index(x, y)] = 1;
            }
        }
    }
    board.RebuildMasks();
    return board;
}

// The puzzle part-played: two right numbers, one wrong one, pencil marks and, for the
// greater/less variant, keys that agree with the solution.
Board Played(bool greaterLess) {
    Board board = Puzzle();
    board.m_values[Index(2, 0)] = 4;
    board.m_values[Index(3, 0)] = 6;
    board.m_values[Index(0, 8)] = 2; // wrong: kept all the same
    board.RebuildMasks();
    board.m_pencil[Index(1, 1)] = static_cast<uint16_t>(511 & ~(1 << 1) & ~(1 << 6)); // 2, 7
    board.m_pencil[Index(8, 0)] = 0;                                                  // all
    if (greaterLess) {
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                board.m_glKeys[Index(x, y)] = static_cast<int16_t>(SolutionAt(x, y));
                board.m_glGroups[Index(x, y)] = (x + y) % 2;
            }
        }
    }
    return board;
}

PuzzleDescriptor Descriptor(int32_t seed, int32_t level, char symmetry, bool pure) {
    PuzzleDescriptor d;
    d.m_seed = seed;
    d.m_level = level;
    d.m_point = symmetry == 'S';
    d.m_vertical = symmetry == 'V';
    d.m_horizontal = symmetry == 'H';
    d.m_quad = symmetry == 'Q';
    d.m_pure = pure;
    return d;
}

bool SameBoard(const Board& a, const Board& b) {
    return std::memcmp(a.m_values, b.m_values, sizeof a.m_values) == 0 &&
           std::memcmp(a.m_masks, b.m_masks, sizeof a.m_masks) == 0 &&
           std::memcmp(a.m_givens, b.m_givens, sizeof a.m_givens) == 0 &&
           std::memcmp(a.m_pencil, b.m_pencil, sizeof a.m_pencil) == 0 &&
           std::memcmp(a.m_solution, b.m_solution, sizeof a.m_solution) == 0 &&
           std::memcmp(a.m_glKeys, b.m_glKeys, sizeof a.m_glKeys) == 0 &&
           std::memcmp(a.m_glGroups, b.m_glGroups, sizeof a.m_glGroups) == 0;
}

bool SameDescriptor(const PuzzleDescriptor& a, const PuzzleDescriptor& b) {
    return a.m_seed == b.m_seed && a.m_level == b.m_level && a.m_point == b.m_point &&
           a.m_vertical == b.m_vertical && a.m_horizontal == b.m_horizontal &&
           a.m_quad == b.m_quad && a.m_pure == b.m_pure;
}

std::string WriteText(const Board& board, const PuzzleDescriptor& descriptor, bool greaterLess) {
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    EXPECT_TRUE(PuzzleFile::Write(board, descriptor, greaterLess, out));
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        text += static_cast<char>(c);
    }
    std::fclose(out);
    return text;
}

bool ReadText(const std::string& text, Board& board, PuzzleDescriptor& descriptor, bool greaterLess,
              PuzzleFile::Refusal* refusal = nullptr) {
    std::FILE* in = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
    const bool read = PuzzleFile::Read(board, descriptor, greaterLess, in, refusal);
    std::fclose(in);
    return read;
}

// What a board and descriptor hold before a read that must change neither.
Board Untouched() {
    Board board = Played(true);
    board.m_solution[0] = 7;
    return board;
}
const PuzzleDescriptor kUntouched = Descriptor(777, 3, 'Q', false);

std::string Repeat(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

const std::string kEmptyRow = "000000000\r\n";
const std::string kNoPencil = "000000000|000000000|000000000|000000000|000000000|000000000|"
                              "000000000|000000000|000000000\r\n";

TEST(PuzzleFile, WritesTheTextLineByLine) {
    const PuzzleDescriptor descriptor = Descriptor(42, 4, 'S', true);
    const std::string common = Repeat(kEmptyRow, 9);
    const std::string plain = common + "[Orvilane]\r\n[BoardPlay]\r\n" + Repeat(kEmptyRow, 9) +
                              "[BoardPen]\r\n" + Repeat(kNoPencil, 9) + "[Seed]\r\n000042HSP";
    const std::string greaterLess = common + "[Meravant]\r\n[BoardPlay]\r\n" +
                                    Repeat(kEmptyRow, 9) + "[BoardPen]\r\n" + Repeat(kNoPencil, 9) +
                                    "[BoardGL]\r\n" + Repeat("00|00|00|00|00|00|00|00|00\r\n", 9) +
                                    "[Seed]\r\n000042HSP";
    EXPECT_EQ(WriteText(Board(), descriptor, false), plain);
    EXPECT_EQ(WriteText(Board(), descriptor, true), greaterLess);
}

TEST(PuzzleFile, PutsEachCellInItsSection) {
    Board board = Played(true);
    board.m_glKeys[Index(1, 0)] = 9;
    board.m_glGroups[Index(1, 0)] = 1;
    std::istringstream text(WriteText(board, Descriptor(123, 2, 'N', false), true));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 42u);
    const struct {
        const char* what;
        std::size_t line;
        std::string expected;
    } cases[] = {
        {"givens of row 0", 0, "530070000\r"},
        {"givens of row 8", 8, "000080079\r"},
        {"player's numbers of row 0", 11, "004600000\r"},
        {"player's wrong number in row 8", 19, "200000000\r"},
        {"pencil marks 2 and 7 at (1, 1)", 22,
         "000000000|010000100|000000000|000000000|"
         "000000000|000000000|000000000|000000000|"
         "000000000\r"},
        {"every pencil mark at (8, 0)", 21,
         "000000000|000000000|000000000|000000000|"
         "000000000|000000000|000000000|000000000|"
         "111111111\r"},
        {"keys and groups of row 0", 31, "50|91|40|61|70|81|90|11|20\r"},
        {"seed line", 41, "000123RNN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines[c.line], c.expected) << c.what;
    }
}

TEST(PuzzleFile, WrittenFilesReadBackWhole) {
    const struct {
        const char* name;
        bool greaterLess;
        PuzzleDescriptor descriptor;
    } cases[] = {
        {"plain, Hard, point, pure", false, Descriptor(42, 4, 'S', true)},
        {"plain, Custom, no symmetry", false, Descriptor(0, 6, 'N', false)},
        {"greater/less, Extreme, quad", true, Descriptor(999999, 5, 'Q', true)},
        {"greater/less, Easy, vertical", true, Descriptor(1, 1, 'V', false)},
        {"greater/less, Medium, horizontal", true, Descriptor(500000, 3, 'H', true)},
    };
    for (const auto& c : cases) {
        const Board written = Played(c.greaterLess);
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        ASSERT_TRUE(ReadText(WriteText(written, c.descriptor, c.greaterLess), board, descriptor,
                             c.greaterLess))
            << c.name;
        Board expected = written;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                expected.m_solution[Index(x, y)] = static_cast<int16_t>(SolutionAt(x, y));
            }
        }
        EXPECT_TRUE(SameBoard(board, expected)) << c.name;
        EXPECT_TRUE(SameDescriptor(descriptor, c.descriptor)) << c.name;
    }
}

TEST(PuzzleFile, GreaterLessDataIsDroppedWhenTheVariantIsOff) {
    Board board;
    PuzzleDescriptor descriptor;
    ASSERT_TRUE(ReadText(WriteText(Played(true), kUntouched, false), board, descriptor, false));
    for (int i = 0; i < 81; ++i) {
        ASSERT_EQ(board.m_glKeys[i], 0) << i;
        ASSERT_EQ(board.m_glGroups[i], 0) << i;
    }
}

std::string PuzzleRows(const std::string& lineEnd) {
    std::string text;
    for (const char* row : kGivens) {
        text += std::string(row) + lineEnd;
    }
    return text;
}

TEST(PuzzleFile, PlainGridsLoadWithTheDescriptorAsItWas) {
    std::string dashes = PuzzleRows("\n");
    for (char& c : dashes) {
        c = c == '.' ? '-' : c;
    }
    const struct {
        const char* name;
        std::string text;
        bool solvedGivens;
    } cases[] = {
        {"dots, Unix line ends", PuzzleRows("\n"), true},
        {"dashes", dashes, true},
        {"zeros, spaces between rows",
         "530070000 600195000 098000060 800060003 400803001 "
         "700020006 060000280 000419005 000080079",
         true},
        {"longer rows, the rest ignored", PuzzleRows("xyz\r\n"), true},
        {"anything but a header after the grid", PuzzleRows("\r\n") + "notes follow", true},
        {"an empty grid has many solutions", Repeat(".........\n", 9), false},
    };
    for (const auto& c : cases) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        ASSERT_TRUE(ReadText(c.text, board, descriptor, false)) << c.name;
        EXPECT_TRUE(SameDescriptor(descriptor, kUntouched)) << c.name;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const int i = Index(x, y);
                const int given = c.solvedGivens && kGivens[y][x] != '.' ? kGivens[y][x] - '0' : 0;
                ASSERT_EQ(board.m_values[i], given) << c.name << " at " << x << "," << y;
                ASSERT_EQ(board.m_givens[i], given != 0) << c.name;
                ASSERT_EQ(board.m_pencil[i], 511) << c.name;
                ASSERT_EQ(board.m_glKeys[i], 0) << c.name;
                ASSERT_NE(board.m_solution[i], 0) << c.name;
            }
        }
    }
}

// A whole file of the puzzle with the given seed line and, when wanted, a greater/less section.
std::string FileWithSeedLine(const std::string& seedLine) {
    const std::string text = WriteText(Puzzle(), Descriptor(0, 1, 'N', false), false);
    return text.substr(0, text.size() - 9) + seedLine;
}

TEST(PuzzleFile, SeedLineGivesSeedLevelSymmetryAndPure) {
    const struct {
        const char* line;
        int32_t seed, level;
        char symmetry;
        bool pure;
    } cases[] = {
        {"000042HSP", 42, 4, 'S', true},     {"123456QVN", 123456, 3, 'V', false},
        {"999999CNP", 999999, 6, 'N', true}, {"000001EQx", 1, 1, 'Q', false},
        {"000010XHP", 10, 5, 'H', true},     {"0000002RS", 0, 3, 'N', false},
        {"000007RSPextra", 7, 2, 'S', true}, {"000008M?P", 8, 3, 'N', true},
    };
    for (const auto& c : cases) {
        Board board;
        PuzzleDescriptor descriptor = Descriptor(555, 3, 'Q', false);
        ASSERT_TRUE(ReadText(FileWithSeedLine(c.line), board, descriptor, false)) << c.line;
        EXPECT_TRUE(SameDescriptor(descriptor, Descriptor(c.seed, c.level, c.symmetry, c.pure)))
            << c.line;
    }
}

// The file of Played(true) with one token, or the text from a point on, replaced.
std::string Damaged(std::size_t line, const std::string& replacement) {
    std::istringstream text(WriteText(Played(true), Descriptor(42, 4, 'S', true), true));
    std::string out;
    std::size_t n = 0;
    for (std::string l; std::getline(text, l); ++n) {
        out += (n == line ? replacement : l) + "\n";
    }
    return out;
}

std::string Cut(std::size_t lines) {
    std::istringstream text(WriteText(Played(true), Descriptor(42, 4, 'S', true), true));
    std::string out;
    std::string l;
    for (std::size_t n = 0; n < lines && std::getline(text, l); ++n) {
        out += l + "\n";
    }
    return out;
}

TEST(PuzzleFile, DamagedFilesAreInvalidAndChangeNothing) {
    const std::string pencil = "000000000|000000000|000000000|000000000|000000000|000000000|"
                               "000000000|000000000|000000000";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"only whitespace", " \r\n\t\n"},
        {"eight given rows", Cut(8)},
        {"a given row of eight", Damaged(3, "80006000")},
        {"a letter among the givens", Damaged(0, "53a070000")},
        {"a colon among the givens", Damaged(0, "53:070000")},
        {"a sign among the givens", Damaged(0, "53+070000")},
        {"a token past 255 characters", Damaged(0, "530070000" + std::string(300, '0'))},
        {"no play header", Damaged(10, "[BoardPlays]")},
        {"the play header missing", Damaged(10, "")},
        {"a player's number on a given", Damaged(11, "104600000")},
        {"a player's number out of range", Damaged(11, "00460000:")},
        {"an empty mark where a number belongs", Damaged(11, "00.600000")},
        {"a play row of eight", Damaged(12, "00000000")},
        {"no pencil header", Damaged(20, "[BoardPencil]")},
        {"a pencil row of 88", Damaged(21, pencil.substr(0, 88))},
        {"cut inside the pencil rows", Cut(25)},
        {"a key that is no number", Damaged(31, "z0|91|40|61|70|81|90|11|20")},
        {"a negative key", Damaged(31, "-0|91|40|61|70|81|90|11|20")},
        {"a key row of 25", Damaged(32, "00|00|00|00|00|00|00|00|0")},
        {"cut inside the key rows", Cut(35)},
        {"no seed header", Damaged(40, "[Seeds]")},
        {"nothing after the seed header", Cut(41)},
        {"a seed line of eight", Damaged(41, "00042HSP")},
        {"a letter in the seed", Damaged(41, "0a0042HSP")},
        {"a seed line past 255 characters", Damaged(41, "000042HSP" + std::string(250, 'P'))},
    };
    for (const auto& c : cases) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        auto refusal = PuzzleFile::Refusal::kTooHardToCheck;
        EXPECT_FALSE(ReadText(c.text, board, descriptor, true, &refusal)) << c.name;
        EXPECT_EQ(refusal, PuzzleFile::Refusal::kInvalid) << c.name;
        EXPECT_TRUE(SameBoard(board, Untouched())) << c.name;
        EXPECT_TRUE(SameDescriptor(descriptor, kUntouched)) << c.name;
    }
}

// Text padded with whitespace to the given size.
std::string Padded(std::string text, long size) {
    text.resize(static_cast<std::size_t>(size), ' ');
    return text;
}

// A stream of the head and then whitespace without end, as a file that keeps growing reads.
std::FILE* EndlessStream(const std::string& head) {
    struct Source {
        std::string head;
        std::size_t at = 0;
    };
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        Source& source = *static_cast<Source*>(cookie);
        for (std::size_t i = 0; i < size; ++i, ++source.at) {
            buffer[i] = source.at < source.head.size() ? source.head[source.at] : '\n';
        }
        return static_cast<ssize_t>(size);
    };
    functions.close = [](void* cookie) {
        delete static_cast<Source*>(cookie);
        return 0;
    };
    return ::fopencookie(new Source{head}, "r", functions);
}

// A stream is read no further than the bound: text that needs more is invalid, whitespace and
// all, and one that never ends is refused after a bounded read.
TEST(PuzzleFile, StreamsAreReadNoFurtherThanTheBound) {
    const std::string grid = PuzzleRows("\r\n");
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"a plain grid padded to the bound", Padded(grid, PuzzleFile::kMaxBytes), true},
        {"a plain grid padded one byte past it", Padded(grid, PuzzleFile::kMaxBytes + 1), false},
        {"padding to the bound before the grid",
         Padded("", PuzzleFile::kMaxBytes - static_cast<long>(grid.size())) + grid, true},
        {"padding that pushes the grid past the bound",
         Padded("", PuzzleFile::kMaxBytes - static_cast<long>(grid.size()) + 1) + grid, false},
    };
    for (const auto& c : cases) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        Watchdog watchdog(c.name);
        EXPECT_EQ(ReadText(c.text, board, descriptor, false), c.reads) << c.name;
        EXPECT_EQ(SameBoard(board, Untouched()), !c.reads) << c.name;
    }

    std::FILE* endless = EndlessStream(grid);
    ASSERT_NE(endless, nullptr);
    Board board = Untouched();
    PuzzleDescriptor descriptor = kUntouched;
    {
        Watchdog watchdog("reading a stream without end");
        EXPECT_FALSE(PuzzleFile::Read(board, descriptor, false, endless));
    }
    std::fclose(endless);
    EXPECT_TRUE(SameBoard(board, Untouched()));
    EXPECT_TRUE(SameDescriptor(descriptor, kUntouched));
}

// Givens that repeat a number or have no solution load without one (solution 0), as the game
// writes such a custom board.
TEST(PuzzleFile, GivensWithoutASolutionLoadWithoutOne) {
    // A file that holds row 0, an optional key section, and empty rows elsewhere.
    auto file = [](const std::string& row0, const std::string& row1, const std::string& keys) {
        std::string text = row0 + "\n" + row1 + "\n" + Repeat(".........\n", 7);
        text += "[Meravant]\n[BoardPlay]\n" + Repeat("000000000\n", 9) + "[BoardPen]\n";
        text += Repeat(std::string(89, '0') + "\n", 9);
        if (!keys.empty()) {
            text += "[BoardGL]\n" + keys + "\n" + Repeat("00|00|00|00|00|00|00|00|00\n", 8);
        }
        return text + "[Seed]\n000000CNN";
    };
    // (0, 0) holds 1 with key 2; its related neighbour (1, 0) has key 1 and so must hold less.
    const std::string smallerThanOne = "21|11|00|00|00|00|00|00|00";
    const struct {
        const char* name;
        std::string text;
        bool greaterLess;
        bool solved;
    } cases[] = {
        {"an empty board", file(".........", ".........", ""), false, true},
        {"a cell left without a number", file("12345678.", "........9", ""), false, false},
        {"a number twice in a row", file("1.......1", ".........", ""), false, false},
        {"a number twice in a column", file("1........", "1........", ""), false, false},
        {"a number twice in a box", file("1........", ".1.......", ""), true, false},
        {"a board whose keys cannot be met", file("1........", ".........", smallerThanOne), true,
         false},
        {"the same keys, the variant off", file("1........", ".........", smallerThanOne), false,
         true},
    };
    for (const auto& c : cases) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        ASSERT_TRUE(ReadText(c.text, board, descriptor, c.greaterLess)) << c.name;
        EXPECT_EQ(board.m_values[Index(0, 0)], c.text[0] == '1' ? 1 : 0) << c.name;
        EXPECT_EQ(board.m_solution[Index(0, 0)] != 0, c.solved) << c.name;
        EXPECT_EQ(board.m_solution[Index(8, 8)] != 0, c.solved) << c.name;
    }
}

// Found by fuzzing: a plain grid of sparse givens with several solutions, the first of which
// the search once took a minute to reach. Sparing the branches without a solution, the search
// settles it at once, on the same solution, whatever the variant.
TEST(PuzzleFile, SparseGivensSettleOnTheFirstSolutionInTheSearchOrder) {
    std::ifstream in(ORV_TEST_DATA_DIR "/slow-first-solution.sdk", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    // Found by the search without a budget.
    const std::string first =
        "534678192627195438198234567812763945349582671756941823263819754471356289985427316";
    for (bool greaterLess : {true, false}) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        ASSERT_TRUE(ReadText(bytes.str(), board, descriptor, greaterLess)) << greaterLess;
        std::string solution;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                solution += static_cast<char>('0' + board.m_solution[Index(x, y)]);
            }
        }
        EXPECT_EQ(solution, first) << greaterLess;
    }
}

// Keys and groups whose contradictions only a deep search finds: the search runs out of work
// and the file, well-formed, is refused as too hard to check, not as invalid, with the player
// told so (BoundedSearchBench measures how long that takes).
TEST(PuzzleFile, GivensTheSearchCannotSettleAreTooHardToCheck) {
    std::ifstream in(ORV_TEST_DATA_DIR "/crafted-exhausting.mvn", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    Board board = Untouched();
    PuzzleDescriptor descriptor = kUntouched;
    auto refusal = PuzzleFile::Refusal::kInvalid;
    EXPECT_FALSE(ReadText(bytes.str(), board, descriptor, true, &refusal));
    EXPECT_EQ(refusal, PuzzleFile::Refusal::kTooHardToCheck);
    EXPECT_TRUE(SameBoard(board, Untouched()));
    EXPECT_TRUE(SameDescriptor(descriptor, kUntouched));
    EXPECT_EQ(std::u16string(PuzzleFile::RefusalText(refusal)),
              u"\r\r\r\rThis board is too hard\rto check.");
    EXPECT_EQ(std::u16string(PuzzleFile::RefusalText(PuzzleFile::Refusal::kInvalid)),
              u"\r\r\r\rThe file is invalid.");
}

TEST(PuzzleFile, WriteReportsAFailedStream) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(PuzzleFile::Write(Played(false), kUntouched, false, full));
    std::fclose(full);
}

class PuzzleFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folders.Data() / "Puzzles"); }

    static void Point(FilePath& path, const char16_t* name,
                      const char16_t* folder = u"\\Puzzles\\") {
        path.Set(String(name), String(folder));
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_folders.Data() / "Puzzles")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string Contents(const char* name) const {
        std::ifstream in(m_folders.Data() / "Puzzles" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScratchFolders m_folders;
};

TEST_F(PuzzleFileOnDisk, SavedFilesLoadBack) {
    const PuzzleDescriptor descriptor = Descriptor(42, 4, 'S', true);
    FilePath path;
    Point(path, u"mine.sdk");
    ASSERT_TRUE(PuzzleFile::Save(Played(false), descriptor, false, path));
    EXPECT_EQ(Contents("mine.sdk"), WriteText(Played(false), descriptor, false));
    EXPECT_EQ(Entries(), std::vector<std::string>{"mine.sdk"}) << "no temporary file is left";

    Board board = Untouched();
    PuzzleDescriptor loaded = kUntouched;
    FilePath other;
    Point(other, u"MINE.SDK");
    ASSERT_TRUE(PuzzleFile::Load(board, loaded, false, other));
    EXPECT_FALSE(other.IsOpen()) << "the file is closed again";
    EXPECT_TRUE(SameDescriptor(loaded, descriptor));
    EXPECT_EQ(board.m_values[Index(2, 0)], 4);

    std::filesystem::create_symlink("mine.sdk", m_folders.Data() / "Puzzles" / "link.sdk");
    Board linked = Untouched();
    PuzzleDescriptor linkedDescriptor = kUntouched;
    FilePath link;
    Point(link, u"link.sdk");
    ASSERT_TRUE(PuzzleFile::Load(linked, linkedDescriptor, false, link)) << "a link to a file";
    EXPECT_TRUE(SameBoard(linked, board));
}

TEST_F(PuzzleFileOnDisk, SavingAgainReplacesTheFile) {
    FilePath path;
    Point(path, u"mine.sdk");
    ASSERT_TRUE(PuzzleFile::Save(Played(false), Descriptor(1, 1, 'S', true), false, path));
    FilePath otherCase;
    Point(otherCase, u"Mine.sdk");
    ASSERT_TRUE(PuzzleFile::Save(Puzzle(), Descriptor(2, 2, 'V', false), false, otherCase));
    EXPECT_EQ(Contents("mine.sdk"), WriteText(Puzzle(), Descriptor(2, 2, 'V', false), false));
    EXPECT_EQ(Entries(), std::vector<std::string>{"mine.sdk"});
}

TEST_F(PuzzleFileOnDisk, FailedSavesCreateNothingAndKeepWhatWasThere) {
    ScratchFolders::Write(m_folders.Data() / "Puzzles" / "old.sdk", "old contents");
    const struct {
        const char* name;
        const char16_t* file;
        const char16_t* folder;
    } cases[] = {
        {"an empty name names the folder", u"", u"\\Puzzles\\"},
        {"a folder that does not exist", u"mine.sdk", u"\\Nowhere\\"},
        {"a name the device refuses", u"mi:ne.sdk", u"\\Puzzles\\"},
        {"a name that climbs out", u"..\\old.sdk", u"\\Puzzles\\"},
    };
    for (const auto& c : cases) {
        FilePath path;
        Point(path, c.file, c.folder);
        EXPECT_FALSE(PuzzleFile::Save(Played(false), kUntouched, false, path)) << c.name;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.sdk"});
    EXPECT_EQ(Contents("old.sdk"), "old contents");
    EXPECT_FALSE(std::filesystem::exists(m_folders.Data() / "Nowhere"));
}

TEST_F(PuzzleFileOnDisk, FilesThatCannotBeReadLoadNothing) {
    const std::filesystem::path puzzles = m_folders.Data() / "Puzzles";
    ScratchFolders::Write(puzzles / "broken.sdk", "53007000");
    ASSERT_EQ(::mkfifo((puzzles / "fifo.sdk").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo.sdk", puzzles / "to-fifo.sdk");
    std::filesystem::create_directory(puzzles / "folder.sdk");
    std::filesystem::create_symlink("folder.sdk", puzzles / "to-folder.sdk");
    std::filesystem::create_symlink("/dev/zero", puzzles / "to-device.sdk");
    const struct {
        const char* name;
        const char16_t* file;
        const char16_t* folder;
    } cases[] = {
        {"a missing file", u"missing.sdk", u"\\Puzzles\\"},
        {"an invalid file", u"broken.sdk", u"\\Puzzles\\"},
        {"a folder", u"Puzzles", u"\\"},
        {"a FIFO, refused without waiting for a writer", u"fifo.sdk", u"\\Puzzles\\"},
        {"a link to a FIFO", u"to-fifo.sdk", u"\\Puzzles\\"},
        {"a folder named as a puzzle", u"folder.sdk", u"\\Puzzles\\"},
        {"a link to a folder", u"to-folder.sdk", u"\\Puzzles\\"},
        {"a link to a device", u"to-device.sdk", u"\\Puzzles\\"},
    };
    for (const auto& c : cases) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        FilePath path;
        Point(path, c.file, c.folder);
        FifoGuard guard(puzzles / "fifo.sdk");
        Watchdog watchdog(c.name);
        EXPECT_FALSE(PuzzleFile::Load(board, descriptor, false, path)) << c.name;
        EXPECT_FALSE(guard.Released()) << c.name << ": waited on the FIFO";
        EXPECT_FALSE(path.IsOpen()) << c.name;
        EXPECT_TRUE(SameBoard(board, Untouched())) << c.name;
        EXPECT_TRUE(SameDescriptor(descriptor, kUntouched)) << c.name;
    }
}

// A file larger than the bound is refused unread as invalid, whatever it starts with, and one at
// the bound loads; a file that keeps growing while it is read ends the load all the same.
TEST_F(PuzzleFileOnDisk, LargeAndGrowingFilesAreRefusedAfterABoundedRead) {
    const std::filesystem::path puzzles = m_folders.Data() / "Puzzles";
    const PuzzleDescriptor saved = Descriptor(42, 4, 'S', true);
    const std::string text = WriteText(Played(false), saved, false) + "\r\n";
    ScratchFolders::Write(puzzles / "at.sdk", Padded(text, PuzzleFile::kMaxBytes));
    ScratchFolders::Write(puzzles / "past.sdk", Padded(text, PuzzleFile::kMaxBytes + 1));
    ScratchFolders::Write(puzzles / "huge.sdk", text);
    std::filesystem::resize_file(puzzles / "huge.sdk", std::uintmax_t{1} << 30); // sparse
    const struct {
        const char* name;
        const char16_t* file;
        bool loads;
    } cases[] = {
        {"a saved file padded to the bound", u"at.sdk", true},
        {"a saved file padded one byte past it", u"past.sdk", false},
        {"a saved file in 1 GiB", u"huge.sdk", false},
    };
    for (const auto& c : cases) {
        Board board = Untouched();
        PuzzleDescriptor descriptor = kUntouched;
        FilePath path;
        Point(path, c.file);
        Watchdog watchdog(c.name);
        auto refusal = PuzzleFile::Refusal::kTooHardToCheck;
        EXPECT_EQ(PuzzleFile::Load(board, descriptor, false, path, &refusal), c.loads) << c.name;
        EXPECT_EQ(refusal,
                  c.loads ? PuzzleFile::Refusal::kTooHardToCheck : PuzzleFile::Refusal::kInvalid)
            << c.name;
        EXPECT_FALSE(path.IsOpen()) << c.name;
        EXPECT_EQ(SameDescriptor(descriptor, saved), c.loads) << c.name;
        EXPECT_EQ(SameBoard(board, Untouched()), !c.loads) << c.name;
    }

    // Whether the load sees the file past the bound depends on how far the other thread got;
    // either way it ends, and a refused load changes nothing.
    const GrowingFile growing(puzzles / "growing.sdk", PuzzleRows("\r\n"), ' ');
    Board board = Untouched();
    PuzzleDescriptor descriptor = kUntouched;
    FilePath path;
    Point(path, u"growing.sdk");
    bool loaded = false;
    {
        Watchdog watchdog("loading a growing file");
        loaded = PuzzleFile::Load(board, descriptor, false, path);
    }
    EXPECT_TRUE(SameDescriptor(descriptor, kUntouched));
    if (loaded) {
        EXPECT_EQ(board.m_values[Index(0, 0)], 5);
    } else {
        EXPECT_TRUE(SameBoard(board, Untouched()));
    }
}

} // namespace
