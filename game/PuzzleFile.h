// PuzzleFile: the text format in which a board is saved and loaded ("*.sdk", or "*.mvn" for the
// greater/less variant): nine lines of givens, then the sections "[Orvilane]" (or "[Meravant]"),
// "[BoardPlay]" with the player's numbers, "[BoardPen]" with the pencil marks, "[BoardGL]" with
// the greater/less keys and groups when the variant is on, and "[Seed]" with the seed line. A
// file of the nine given lines alone (a plain grid, typed in elsewhere) loads as well.
//
// The text is ASCII, lines end in "\r\n" and the seed line has no line end; the reader takes
// whitespace-separated tokens of at most 255 characters. A file is outside input: every
// character that stands for a number, key or seed digit is checked, and the givens must be
// settled by the search within its work budget: their first solution found, or none proved
// (givens that repeat a number or have no solution load without a solution, as the game saves
// such a custom board). A file that fails any check is invalid and changes nothing; so does a
// well-formed one whose givens the search cannot settle, which the player is told is too hard
// to check rather than invalid.
//
// A file the game writes is under 1.5 KiB; one larger than kMaxBytes is invalid unread, and a
// stream is read no further than that, so a huge file or one that keeps growing never holds
// the game.
#pragma once

#include <cstdio>

#include "engine/Board.h"
#include "engine/PuzzleDescriptor.h"
#include "foundation/FilePath.h"

class PuzzleFile {
public:
    // The buffer a token is read into; a longer token makes the file invalid.
    static constexpr int kTokenCapacity = 256;
    // The most a file may hold, far above anything written by hand or by the game.
    static constexpr long kMaxBytes = 64 * 1024;
    // Why a file was not read.
    enum class Refusal { kInvalid, kTooHardToCheck };
    // What the file dialog tells the player, in its message box.
    static constexpr const char16_t* kInvalidText = u"\r\r\r\rThe file is invalid.";
    static constexpr const char16_t* kTooHardText = u"\r\r\r\rThis board is too hard\rto check.";
    static constexpr const char16_t* kCreateFailedText =
        u"\r\r\r\rError creating file.\rThe filename may be invalid.";

    // Writes the board and descriptor; greaterLess (the game's option) picks the header and
    // adds the greater/less section. False when a write to the stream failed.
    static bool Write(const Board& board, const PuzzleDescriptor& descriptor, bool greaterLess,
                      std::FILE* out);
    // Reads one file into board and descriptor: the givens and the player's numbers with their
    // masks rebuilt, the pencil marks, the greater/less data and the descriptor of the seed line
    // (a plain grid keeps the descriptor as it was); the solution array holds the givens' first
    // solution, under the greater/less relations when greaterLess is on, or zeros when they have
    // none. False for an invalid file (one that needs more than kMaxBytes read counts as such, as
    // does a stream that fails), and then neither changes and refusal (when not null) receives
    // why.
    static bool Read(Board& board, PuzzleDescriptor& descriptor, bool greaterLess, std::FILE* in,
                     Refusal* refusal = nullptr);

    // Writes folder + name of the file whole, replacing an existing file only once everything
    // is written; false, keeping what was there, when it cannot be created or written, and then
    // error (when not null) receives the host's error number, or 0 when the host gave none (a
    // refused name, say).
    static bool Save(const Board& board, const PuzzleDescriptor& descriptor, bool greaterLess,
                     const FilePath& file, int* error = nullptr);
    // Opens, reads and closes the file; false when it cannot be opened (only a regular file
    // opens, and nothing else is waited on: invalid), is larger than kMaxBytes (invalid) or Read
    // refuses it, with refusal as there.
    static bool Load(Board& board, PuzzleDescriptor& descriptor, bool greaterLess, FilePath& file,
                     Refusal* refusal = nullptr);
    // The message box text for a refusal.
    static const char16_t* RefusalText(Refusal refusal);
};
