// Hint: one explained finding of the logic solver, or one piece of help the game gives. It
// marks the 81 global cell display records and writes a short text for the player.
//
// A hint copies what it needs when it is made: the values and excluded-candidate masks of the
// board at that moment (x*9 + y) and the row highlight masks of its step record (entry y, bit
// x: the cells its eliminations apply to). Texts are composed piece by piece through a 512
// character buffer; a line break inside a text is a single carriage return.
#pragma once

#include <cstdint>

class CellState;
class String;
struct StepNode;

class Hint {
public:
    enum Type : int32_t {
        kCell = 1,
        kSingle = 2,
        kElimination = 3,
        kReduction = 4,
        kProjection = 5,
        kNRule = 6,
        kXWing = 7,
        kSwordfish = 8,
        kJellyfish = 9,
        kXYWing = 10,
        kStuck = 11,
        kBroken = 12,
        kColours = 13,
        kGLSingle = 14,
        kGLDirect = 15,
        kGLIndirect = 16,
        kBox = 17,
        kNextNumber = 18,
        kIncorrect = 19,
        kPencil = 20,
        kCellOnly = 21,
        kPlacedNumber = 22,
        kSelectedNumbers = 23,
    };

    // Copies the values and masks; takes the step's row highlight masks (nine low bits).
    Hint(int32_t type, const StepNode& step, const int16_t values[81], const uint16_t masks[81]);
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;
    virtual ~Hint() = default;

    // Sets (x, y) in the highlight masks; returns 1.
    virtual int MarkCell(int x, int y);
    // Marks the display records and, with an output, appends the explanation.
    virtual void Show(String* output);
    // Marks the eliminated candidates red: in the current-hint mask when current is set, else
    // in the other-hints mask.
    virtual void MarkEliminations(bool current);
    virtual void Highlight();
    // Read from the copy taken when the hint was made; n is 1..9.
    virtual bool IsCandidate(int x, int y, int n) const;
    virtual int CandidateCount(int x, int y) const;
    // Whether the hint still applies after n is placed at (x, y): every kind says yes.
    virtual bool IsRelevant(int x, int y, int n) const;
    virtual CellState& CellStateAt(int x, int y) const;
    virtual void EmitText(String& output) const;
    // "(x+1,y+1)".
    virtual void EmitCell(String& output, int x, int y);
    // The numbers whose bit is clear in mask, separated by single blanks.
    virtual void EmitNumbers(String& output, unsigned mask);

    int32_t Type() const { return m_type; }
    const int16_t* Values() const { return m_values; }
    const uint16_t* Masks() const { return m_masks; }
    bool Highlights(int x, int y) const { return (m_highlight[y] >> x) & 1; }

protected:
    // Formats one piece into the text buffer and appends it.
    void Emit(String& output, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Adds numbers (bit n-1 for n) to the red mask of every highlighted cell.
    void MarkHighlightedRed(unsigned numbers, bool current);
    static uint16_t& Red(CellState& cell, bool current);
    // A cell marked as an answer, a subset or a formation by an earlier hint keeps that mark
    // against the covering marks of later ones.
    static bool HoldsEarlierMark(const CellState& cell);
    static const char* UnitName(int kind);

    int32_t m_type;

private:
    char16_t m_text[512] = {};
    int16_t m_values[81];
    uint16_t m_masks[81];
    uint16_t m_highlight[9];
};
