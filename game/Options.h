// Options: the one record of the player's settings, edited in place by the Options screen and
// the new-game and variant dialogs, read directly by the game and saved inside the game state.
//
// Flags are raw bytes, 0 off and anything else on; a stored byte is kept as it was read.
// Colours are 0x00BBGGRR. The stored record is version 28; versions 8 to 28 are read, each
// with its own layout, and what an older version lacks is kept or set to a fixed value. The
// declared order of the fields is not the stored order.
#pragma once

#include <cstdint>

#include "foundation/MemoryArchive.h"

// Set by every accepted load to the inverse of "Show splashscreen"; the splash screen ends at
// once while it is set.
extern bool g_skipSplash;

class Options {
public:
    static constexpr uint16_t kVersion = 28;
    static constexpr uint16_t kOldestVersion = 8;
    // Order of the Extreme technique counts.
    enum Technique { kTriples, kQuads, kXWings, kXYWings, kSwordfish, kJellyfish, kColours };
    static constexpr int kTechniques = 7;
    // Order of the hint switches.
    enum HintSwitch {
        kProjectionHints,
        kPairHints,
        kTripleHints,
        kQuadHints,
        kXWingHints,
        kXYWingHints,
        kSwordfishHints,
        kJellyfishHints,
        kColourHints
    };
    static constexpr int kHintSwitches = 9;

    Options() { SetDefaults(); }

    // The program's one record, holding the defaults until the saved game state is read.
    static Options& Instance();

    void SetDefaults();

    // Saving writes version 28 and changes nothing. Loading first clears screenshot on help,
    // whatever follows; a version outside 8 to 28, or a record cut short, then changes nothing
    // more and returns false. A record read whole replaces the fields and sets the sound
    // manager's sound-off switch and g_skipSplash from it.
    bool Serialize(MemoryArchive& archive);

    bool operator==(const Options&) const = default;

    uint8_t m_pureLogic;
    // While 0 the pop-up number pad closes after each entry.
    uint8_t m_keepPadOpen;
    // One exclusive choice in the Options screen; all four 0 means no symmetry.
    uint8_t m_pointSymmetry;
    uint8_t m_verticalSymmetry;
    uint8_t m_horizontalSymmetry;
    uint8_t m_quadSymmetry;
    uint8_t m_highlightIncorrect;
    uint8_t m_highlightObvious;
    uint8_t m_numbersOverHighlights;
    uint8_t m_saveNameIsSeed;
    uint8_t m_statsAfterGeneration;
    uint8_t m_autoPencil;
    uint8_t m_autoPencilRemove;
    uint8_t m_playSound;
    uint8_t m_stickyPencil;
    uint8_t m_pencilHintSolves;
    uint8_t m_autoComplete;
    uint8_t m_greaterLess;
    uint8_t m_blackout;
    uint8_t m_scramble;
    // Kept and saved; nothing reads it.
    int32_t m_colourA;
    uint32_t m_numberColour;
    uint32_t m_pencilColour;
    // Kept and saved; nothing reads it.
    int32_t m_colourB;
    // Index of the board's background tile; the screens that draw it keep it in range.
    int32_t m_boardTile;
    uint8_t m_tintRegions;
    uint8_t m_showSplash;
    uint8_t m_screenshotOnHelp;
    int16_t m_minimumCounts[kTechniques];
    int16_t m_maximumCounts[kTechniques];
    uint8_t m_hintSwitches[kHintSwitches];

private:
    void Save(MemoryArchive& archive) const;
    // Reads the fields of one version into this record; false when the stream ends early.
    bool Load(MemoryArchive& archive, uint16_t version);
};
