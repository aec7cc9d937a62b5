// Fuzzes the puzzle-file reader: each input is read as a file of either variant. Beyond the
// sanitizers' checks, a board that loads holds only what a board may hold, and writing it out
// and reading that back gives the same board and descriptor.
#include "game/PuzzleFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::FILE* Stream(const void* data, std::size_t size) {
    // fmemopen refuses an empty buffer; one NUL-free byte of whitespace reads the same.
    static char blank = ' ';
    return size == 0 ? fmemopen(&blank, 1, "r") : fmemopen(const_cast<void*>(data), size, "r");
}

bool Read(const void* data, std::size_t size, bool greaterLess, Board& board,
          PuzzleDescriptor& descriptor) {
    std::FILE* in = Stream(data, size);
    Check(in != nullptr);
    const bool read = PuzzleFile::Read(board, descriptor, greaterLess, in);
    std::fclose(in);
    return read;
}

// A board loads with its solution, or without one (all 0) when its givens have none.
void CheckHoldable(const Board& board) {
    const bool solved = board.m_solution[0] != 0;
    for (int i = 0; i < 81; ++i) {
        Check(board.m_values[i] >= 0 && board.m_values[i] <= 9);
        Check(solved ? board.m_solution[i] >= 1 && board.m_solution[i] <= 9
                     : board.m_solution[i] == 0);
        Check(board.m_glKeys[i] >= 0 && board.m_glKeys[i] <= 9);
        Check(board.m_masks[i] <= 511 && board.m_pencil[i] <= 511);
        Check(!solved || !board.m_givens[i] || board.m_values[i] == board.m_solution[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool greaterLess : {false, true}) {
        Board board;
        PuzzleDescriptor descriptor;
        if (!Read(data, size, greaterLess, board, descriptor)) {
            continue;
        }
        CheckHoldable(board);

        char* text = nullptr;
        std::size_t length = 0;
        std::FILE* out = open_memstream(&text, &length);
        Check(out != nullptr);
        Check(PuzzleFile::Write(board, descriptor, greaterLess, out));
        std::fclose(out);
        Board again;
        PuzzleDescriptor againDescriptor;
        const bool reread = Read(text, length, greaterLess, again, againDescriptor);
        std::free(text);
        Check(reread);
        // Without the variant the keys are read but not written.
        if (!greaterLess) {
            std::memcpy(again.m_glKeys, board.m_glKeys, sizeof board.m_glKeys);
            std::memcpy(again.m_glGroups, board.m_glGroups, sizeof board.m_glGroups);
        }
        Check(std::memcmp(&again.m_values, &board.m_values, sizeof board.m_values) == 0);
        Check(std::memcmp(&again.m_masks, &board.m_masks, sizeof board.m_masks) == 0);
        Check(std::memcmp(&again.m_givens, &board.m_givens, sizeof board.m_givens) == 0);
        Check(std::memcmp(&again.m_pencil, &board.m_pencil, sizeof board.m_pencil) == 0);
        Check(std::memcmp(&again.m_glKeys, &board.m_glKeys, sizeof board.m_glKeys) == 0);
        Check(std::memcmp(&again.m_glGroups, &board.m_glGroups, sizeof board.m_glGroups) == 0);
        Check(std::memcmp(&again.m_solution, &board.m_solution, sizeof board.m_solution) == 0);
        Check(againDescriptor.m_seed == descriptor.m_seed &&
              againDescriptor.m_level == descriptor.m_level &&
              againDescriptor.m_point == descriptor.m_point &&
              againDescriptor.m_vertical == descriptor.m_vertical &&
              againDescriptor.m_horizontal == descriptor.m_horizontal &&
              againDescriptor.m_quad == descriptor.m_quad &&
              againDescriptor.m_pure == descriptor.m_pure);
    }
    return 0;
}
