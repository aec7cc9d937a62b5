// PuzzleFile: the writer, the token reader and its checks.
//
// Cell (x, y) is column x, row y; each section has one line per row y, character (or group,
// or pair) x per column. Pencil marks are written as the numbers that are marked ("1" for a
// pencilled number), while the board keeps the numbers that are not.
#include "game/PuzzleFile.h"

#include "platform/EndDeadline.h"
#include "platform/ReplacementFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Turns a board and its descriptor into sectioned text and back. Saving builds the whole text in
// memory, then streams it into a replacement that is committed last. Loading bounds the size,
// pulls tokens through one TokenReader and lets the section readers fill a scratch board in file
// order: givens first, since the player's numbers are checked against them. The scratch board must
// then get through ComputeSolution and RebuildMasks before it is copied over the caller's, so a
// refusal at any stage leaves the caller's data alone.
constexpr std::string_view kHeader = "[Orvilane]";
constexpr std::string_view kGreaterLessHeader = "[Meravant]";
constexpr std::string_view kPlayHeader = "[BoardPlay]";
constexpr std::string_view kPencilHeader = "[BoardPen]";
constexpr std::string_view kGreaterLessSection = "[BoardGL]";
constexpr std::string_view kSeedHeader = "[Seed]";

// Shortest tokens of each section: 9 cells; 9 groups of 9 with 8 separators; 9 pairs with 8.
constexpr std::size_t kCellsLength = 9;
// 9 * 9 marks + 8 separators = 89, so the last index ReadPencil touches, 10 * 8 + 8 = 88, is
// inside the token.
constexpr std::size_t kPencilLength = 89;
// 9 * 2 characters + 8 separators = 26; the last index read is 3 * 8 + 1 = 25.
constexpr std::size_t kGreaterLessLength = 26;
constexpr std::size_t kSeedLength = 9;

// Cells are stored column by column while the text runs row by row, so x = 2, y = 3 gives 21. Both
// directions go through this mapping; a swap of x and y in one of them would transpose the board.
int Index(int x, int y) {
    return x * 9 + y;
}

// Gives a single digit for n from 0 to 9 only; a larger value would yield some other character and
// the reader would refuse it.
char Digit(int n) {
    return static_cast<char>('0' + n);
}

bool IsNumber(char c) {
    return c >= '1' && c <= '9';
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

// The section order here is the order ReadSections demands, so the two must change together.
std::string Text(const Board& board, const PuzzleDescriptor& descriptor, bool greaterLess) {
    std::string text;
    auto line = [&text](const std::string& content) {
        text += content;
        text += "\r\n";
    };
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            const int i = Index(x, y);
            row += board.m_givens[i] ? Digit(board.m_values[i]) : '0';
        }
        line(row);
    }
    line(std::string(greaterLess ? kGreaterLessHeader : kHeader));
    line(std::string(kPlayHeader));
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            const int i = Index(x, y);
            // A given is written as 0 here because ReadPlay refuses a number on a given cell; an
            // empty cell also comes out as 0, from its value.
            row += board.m_givens[i] ? '0' : Digit(board.m_values[i]);
        }
        line(row);
    }
    line(std::string(kPencilHeader));
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            if (x > 0) {
                row += '|';
            }
            for (int o = 0; o < 9; ++o) {
                // Bit o stands for number o + 1 and is set while that number is not marked: with
                // only 3 marked, bit 2 is clear and the group reads 001000000.
                row += board.m_pencil[Index(x, y)] & (1 << o) ? '0' : '1';
            }
        }
        line(row);
    }
    if (greaterLess) {
        line(std::string(kGreaterLessSection));
        for (int y = 0; y < 9; ++y) {
            std::string row;
            for (int x = 0; x < 9; ++x) {
                if (x > 0) {
                    row += '|';
                }
                row += Digit(board.m_glKeys[Index(x, y)]);
                // Key and group flag take one character each, so column x starts at 3 * x once the
                // separator is counted.
                row += board.m_glGroups[Index(x, y)] ? '1' : '0';
            }
            line(row);
        }
    }
    line(std::string(kSeedHeader));
    String seedLine;
    descriptor.WriteSeedLine(seedLine);
    for (int i = 0; i < seedLine.Length(); ++i) {
        text += static_cast<char>(seedLine.Buffer()[i]);
    }
    return text;
}

// Whitespace-separated tokens of a stream, each at most kTokenCapacity - 1 characters, from its
// first kMaxBytes bytes: a longer stream, like a longer token or a failed read, ends the reading
// as refused.
class TokenReader {
public:
    enum class Result { kToken, kEnd, kRefused };

    explicit TokenReader(std::FILE* in) : m_in(in) {}

    // Skips leading whitespace, then collects up to the next whitespace, which is consumed too. A
    // last token that ends at the end of the stream still counts as kToken; the call after it
    // gives kEnd.
    Result Next(std::string& token) {
        token.clear();
        int c = Get();
        while (c != EOF && IsSpace(c)) {
            c = Get();
        }
        while (c != EOF && !IsSpace(c)) {
            // Checked before the append, so 255 characters pass and a 256th refuses the token.
            if (token.size() == PuzzleFile::kTokenCapacity - 1) {
                return Result::kRefused;
            }
            token += static_cast<char>(c);
            c = Get();
        }
        // Both a read error and the byte bound show up as EOF in the loops above, so they are told
        // apart from a true end here; otherwise a cut-off token would pass as complete.
        if (m_over || std::ferror(m_in)) {
            return Result::kRefused;
        }
        return token.empty() ? Result::kEnd : Result::kToken;
    }

    // The next token, which must be there and be at least length characters long.
    bool Line(std::string& token, std::size_t length) {
        // Characters beyond length are accepted and ignored, which lets callers index the token up
        // to length - 1 without further checks.
        return Next(token) == Result::kToken && token.size() >= length;
    }

    // The next token, which must be exactly the text.
    bool Header(std::string_view text) {
        std::string token;
        return Next(token) == Result::kToken && token == text;
    }

private:
    // The next byte; EOF at the end, and from the first byte past the bound on.
    int Get() {
        if (m_over) {
            return EOF;
        }
        const int c = std::fgetc(m_in);
        // Exactly 65536 bytes are allowed; reading byte 65537 sets m_over, and later calls return
        // EOF without touching the stream.
        if (c != EOF && ++m_read > PuzzleFile::kMaxBytes) {
            m_over = true;
            return EOF;
        }
        return c;
    }

    static bool IsSpace(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    std::FILE* m_in;
    long m_read = 0;
    bool m_over = false;
};

// Dots and dashes count as blanks besides 0, for grids typed elsewhere. On failure the board is
// left partly filled, so callers pass a scratch one.
bool ReadGivens(TokenReader& in, Board& board) {
    std::string token;
    for (int y = 0; y < 9; ++y) {
        if (!in.Line(token, kCellsLength)) {
            return false;
        }
        for (int x = 0; x < 9; ++x) {
            const char c = token[static_cast<std::size_t>(x)];
            if (c == '0' || c == '.' || c == '-') {
                continue;
            }
            if (!IsNumber(c)) {
                return false;
            }
            board.PlaceDigit(x, y, c - '0');
            // ReadPlay relies on this flag to reject a player's number on a given cell.
            board.m_givens[Index(x, y)] = 1;
        }
    }
    return true;
}

// Blank here is 0 alone; the dots and dashes ReadGivens takes make this section invalid.
bool ReadPlay(TokenReader& in, Board& board) {
    std::string token;
    for (int y = 0; y < 9; ++y) {
        if (!in.Line(token, kCellsLength)) {
            return false;
        }
        for (int x = 0; x < 9; ++x) {
            const char c = token[static_cast<std::size_t>(x)];
            if (c == '0') {
                continue;
            }
            if (!IsNumber(c) || board.m_givens[Index(x, y)]) {
                return false;
            }
            board.PlaceDigit(x, y, c - '0');
        }
    }
    return true;
}

// Marks are applied by clearing bits and no bit is ever set, so the result depends on the fresh
// board's starting masks. Any character but 0 counts as a mark, and separators are skipped
// unchecked.
bool ReadPencil(TokenReader& in, Board& board) {
    std::string token;
    for (int y = 0; y < 9; ++y) {
        if (!in.Line(token, kPencilLength)) {
            return false;
        }
        for (int x = 0; x < 9; ++x) {
            for (int o = 0; o < 9; ++o) {
                if (token[static_cast<std::size_t>(10 * x + o)] != '0') {
                    board.m_pencil[Index(x, y)] &= static_cast<uint16_t>(~(1 << o));
                }
            }
        }
    }
    return true;
}

// The key must be a decimal digit, while any group character but 0 means true. For x = 4 the key
// is at index 12 and the group at 13.
bool ReadGreaterLess(TokenReader& in, Board& board) {
    std::string token;
    for (int y = 0; y < 9; ++y) {
        if (!in.Line(token, kGreaterLessLength)) {
            return false;
        }
        for (int x = 0; x < 9; ++x) {
            const char key = token[static_cast<std::size_t>(3 * x)];
            if (!IsDecimal(key)) {
                return false;
            }
            board.m_glKeys[Index(x, y)] = static_cast<int16_t>(key - '0');
            board.m_glGroups[Index(x, y)] = token[static_cast<std::size_t>(3 * x + 1)] != '0';
        }
    }
    return true;
}

// Six seed digits, then one letter each for level, symmetry and purity: 012345MSP gives seed
// 12345, level 3, point symmetry and pure. Six digits reach 999999 at most, so the seed cannot
// overflow.
bool ReadSeedLine(const std::string& token, PuzzleDescriptor& descriptor) {
    if (token.size() < kSeedLength) {
        return false;
    }
    int32_t seed = 0;
    for (int i = 0; i < 6; ++i) {
        if (!IsDecimal(token[static_cast<std::size_t>(i)])) {
            return false;
        }
        seed = seed * 10 + (token[static_cast<std::size_t>(i)] - '0');
    }
    descriptor.m_seed = seed;
    // Any other level letter leaves the level as it was.
    constexpr std::string_view kLevels = "ERMHXC";
    const std::size_t level = kLevels.find(token[6]);
    if (level != std::string_view::npos) {
        descriptor.m_level = static_cast<int32_t>(level + 1);
    }
    const char symmetry = token[7];
    // An unrecognised letter clears all four flags, which means no symmetry.
    descriptor.m_point = symmetry == 'S';
    descriptor.m_vertical = symmetry == 'V';
    descriptor.m_horizontal = symmetry == 'H';
    descriptor.m_quad = symmetry == 'Q';
    descriptor.m_pure = token[8] == 'P';
    return true;
}

// The sections after the givens; false for an invalid file. A plain grid ends at the header.
bool ReadSections(TokenReader& in, Board& board, PuzzleDescriptor& descriptor) {
    std::string token;
    switch (in.Next(token)) {
    case TokenReader::Result::kEnd:
        return true;
    case TokenReader::Result::kRefused:
        return false;
    case TokenReader::Result::kToken:
        break;
    }
    // Any other token after the nine lines is treated as trailing text of a plain grid and the
    // rest stays unread; once a header matches, the sections up to the seed are compulsory.
    if (token != kHeader && token != kGreaterLessHeader) {
        return true;
    }
    if (!in.Header(kPlayHeader) || !ReadPlay(in, board) || !in.Header(kPencilHeader) ||
        !ReadPencil(in, board)) {
        return false;
    }
    if (in.Next(token) != TokenReader::Result::kToken) {
        return false;
    }
    // Whether this section is read depends on its presence, not on which header came first or on
    // the game's option. After it, token is refilled so that the seed header test below works on
    // both paths.
    if (token == kGreaterLessSection) {
        if (!ReadGreaterLess(in, board) || in.Next(token) != TokenReader::Result::kToken) {
            return false;
        }
    }
    return token == kSeedHeader && in.Line(token, kSeedLength) && ReadSeedLine(token, descriptor);
}

} // namespace

bool PuzzleFile::Write(const Board& board, const PuzzleDescriptor& descriptor, bool greaterLess,
                       std::FILE* out) {
    const std::string text = Text(board, descriptor, greaterLess);
    // The flush matters because buffered output may fail only when it is pushed out, after fwrite
    // has already reported success.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
           !std::ferror(out);
}

bool PuzzleFile::Read(Board& board, PuzzleDescriptor& descriptor, bool greaterLess, std::FILE* in,
                      Refusal* refusal) {
    Board read;
    // Starts as a copy of the caller's descriptor, so a plain grid or an unknown level letter
    // keeps the old values.
    PuzzleDescriptor readDescriptor = descriptor;
    TokenReader tokens(in);
    if (!ReadGivens(tokens, read) || !ReadSections(tokens, read, readDescriptor)) {
        if (refusal != nullptr) {
            *refusal = Refusal::kInvalid;
        }
        return false;
    }
    // Givens that repeat a number or have no solution load without one (solution 0), as the
    // game saved them; only givens the bounded search cannot settle refuse the file.
    if (!read.ComputeSolution(greaterLess, true)) {
        if (refusal != nullptr) {
            *refusal = Refusal::kTooHardToCheck;
        }
        return false;
    }
    read.RebuildMasks();
    // Both outputs are assigned only after the last check that can fail.
    board = read;
    descriptor = readDescriptor;
    return true;
}

bool PuzzleFile::Save(const Board& board, const PuzzleDescriptor& descriptor, bool greaterLess,
                      const FilePath& file, int* error) {
    String path(file.Folder());
    path.Append(file.Name());
    // Declared before replacement, so it is destroyed after it and covers the replacement's
    // clean-up as well.
    const EndDeadline::SaveHold hold;
    ReplacementFile replacement;
    // A view must not be built from a null pointer, hence the empty one; path has to outlive this
    // view.
    const std::u16string_view devicePath =
        path.Buffer() ? std::u16string_view(path.Buffer()) : std::u16string_view();
    int failure = 0;
    const bool saved = [&] {
        if (!replacement.Open(devicePath)) {
            failure = replacement.Error();
            return false;
        }
        // Cleared so that a stale error is not reported for this write; if the write fails without
        // setting errno, EIO stands in.
        errno = 0;
        if (!Write(board, descriptor, greaterLess, replacement.Stream())) {
            failure = errno != 0 ? errno : EIO;
            // Comes after errno has been copied, since the clean-up could overwrite it.
            replacement.Discard();
            return false;
        }
        if (!replacement.Commit()) {
            failure = replacement.Error();
            return false;
        }
        return true;
    }();
    // Also written on success, as 0.
    if (error != nullptr) {
        *error = failure;
    }
    return saved;
}

bool PuzzleFile::Load(Board& board, PuzzleDescriptor& descriptor, bool greaterLess, FilePath& file,
                      Refusal* refusal) {
    if (!file.OpenRead()) {
        if (refusal != nullptr) {
            *refusal = Refusal::kInvalid;
        }
        return false;
    }
    struct stat info {};
    // The size is that of the open stream, so it belongs to the file being read; growth after this
    // point is caught by the TokenReader's own bound.
    const bool fits = ::fstat(fileno(file.Stream()), &info) == 0 && info.st_size <= kMaxBytes;
    if (!fits && refusal != nullptr) {
        *refusal = Refusal::kInvalid;
    }
    // Read is skipped when the size check failed, and it sets refusal itself; both outcomes
    // continue to the Close below.
    const bool read = fits && Read(board, descriptor, greaterLess, file.Stream(), refusal);
    file.Close();
    return read;
}

const char16_t* PuzzleFile::RefusalText(Refusal refusal) {
    return refusal == Refusal::kTooHardToCheck ? kTooHardText : kInvalidText;
}
