// The colouring engine: for one number, links the cells where it has only two places in a
// unit, joins the links into chains whose two states alternate, finds which states of which
// chains see each other and applies four tests, in a fixed order, that eliminate the number.
//
// Built on the stack for one number and one step record. Chains are numbered from 1; the
// relation table holds chains 1 to 9 only, so links of further chains take no part in the
// tests that read relations. Colour index 2c-1 is state 0 of chain c and 2c its state 1.
#pragma once

#include "engine/ColourLink.h"

#include <cstdint>

class String;
struct StepNode;

class ColourEngine {
public:
    // Result kinds written into the step record.
    enum Result : uint32_t {
        kStrongContradiction = 2,
        kStrongIntersection = 3,
        kWeakContradiction = 4,
        kWeakIntersection = 5,
    };
    static constexpr int kMaxLinks = 27;
    // Chains 0 to 9 have a place in the relation table.
    static constexpr int kTableChains = 10;

    ColourEngine() = default;
    ColourEngine(const ColourEngine&) = delete;
    ColourEngine& operator=(const ColourEngine&) = delete;
    virtual ~ColourEngine() = default;

    // Works on the solver's working views (box, row and column position masks indexed
    // n*9 + unit, cell masks x*9 + y) for number 0..8 and fills the record, whose type is
    // COLOURS afterwards in every case. True when a test eliminated something.
    virtual bool Run(uint16_t* boxPositions, uint16_t* rowPositions, uint16_t* columnPositions,
                     uint16_t* cellMasks, int number, StepNode* record);
    virtual bool FindStrongIntersection();
    virtual bool FindStrongContradiction();
    virtual bool FindWeakContradiction();
    virtual bool FindWeakIntersection();
    virtual void EliminateColourState(int chain, int state);
    virtual bool IsCellInLinks(int x, int y) const;
    // Some end of (c1, s1) and some end of (c2, s2) each share the column, row or box of
    // (x, y); an end on (x, y) itself counts.
    virtual bool SeesBothStates(int x, int y, int c1, int s1, int c2, int s2) const;
    // A unit that is itself a conjugate pair links its cells strongly: it does not count.
    virtual bool SeeEachOther(const ColourLink::End& e1, const ColourLink::End& e2) const;
    virtual void WriteColourMap(int16_t map[81]) const;
    virtual void CollectPairs();
    virtual void CollectUnitPairs(int kind);
    virtual void NumberChains();
    virtual void SpreadChainColour(int i);
    virtual bool ScanWeakIntersection(int c1, int s1, int c2, int s2);
    virtual void MarkRelation(const ColourLink::End& e1, const ColourLink::End& e2);
    virtual bool RelateColours();

    // The name of a chain's state: "red", "green", ... "light", else "undefined".
    static void FormatColourName(String& text, int chain, int state);

    int LinkCount() const { return m_count; }
    const ColourLink& Link(int i) const { return m_links[i]; }
    // The number of chains; valid once the chains are numbered.
    int ChainCount() const { return m_nextChain - 1; }
    // Whether state s1 of chain c1 sees state s2 of chain c2; false beyond the table.
    bool Related(int c1, int s1, int c2, int s2) const;

private:
    void Eliminate(int x, int y);
    void SetResult(Result kind, int c1, int s1, int c2, int s2);
    // The last chain the relation table holds.
    int LastTableChain() const;

    ColourLink m_links[kMaxLinks] = {};
    int16_t m_count = 0;
    // Bit u: unit u holds a conjugate pair of the number.
    uint16_t m_rowUnits = 0;
    uint16_t m_columnUnits = 0;
    uint16_t m_boxUnits = 0;
    int16_t m_nextChain = 1;
    // [c1][c2][2*s1 + s2] for c1 <= c2.
    uint8_t m_relations[kTableChains][kTableChains][4] = {};
    int16_t m_number = 0;
    StepNode* m_record = nullptr;

    uint16_t* m_boxPositions = nullptr;
    uint16_t* m_rowPositions = nullptr;
    uint16_t* m_columnPositions = nullptr;
    uint16_t* m_cellMasks = nullptr;
    // Duplicate links found while chains are spread: the outer walks go on over them and
    // they leave the list only once numbering is over, so no walk skips or repeats a link.
    uint32_t m_dropped = 0;
};
