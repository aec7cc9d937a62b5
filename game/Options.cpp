// Options: defaults, and the stored record in each of its versions 8 to 28.
//
// Every older version stores the values of version 28 in the same order, less the ones it did
// not have yet, plus two bytes that are read and dropped (after highlight obvious in versions 8
// and 9, after quad symmetry in version 13). Versions 8 to 22 store colour A, colour B and the
// board tile as signed 16-bit values; versions 12 to 19 store a shorter block of minimum counts
// and no maximum counts.
#include "game/Options.h"

#include "media/SoundManager.h"

bool g_skipSplash = false;

namespace {

bool Skip8(MemoryArchive& archive) {
    uint8_t unused;
    return archive.Read8(unused);
}

// A 32-bit value, or a signed 16-bit one widened with its sign.
bool Wide(MemoryArchive& archive, bool wide, int32_t& field) {
    if (wide) {
        return archive.Read32(field);
    }
    int16_t narrow;
    if (!archive.Read16(narrow)) {
        return false;
    }
    field = narrow;
    return true;
}

} // namespace

Options& Options::Instance() {
    static Options options;
    return options;
}

void Options::SetDefaults() {
    m_pureLogic = 1;
    m_keepPadOpen = 0;
    m_pointSymmetry = 1;
    m_verticalSymmetry = 0;
    m_horizontalSymmetry = 0;
    m_quadSymmetry = 0;
    m_highlightIncorrect = 1;
    m_highlightObvious = 1;
    m_numbersOverHighlights = 1;
    m_saveNameIsSeed = 1;
    m_statsAfterGeneration = 1;
    m_autoPencil = 0;
    m_autoPencilRemove = 0;
    m_playSound = 1;
    m_stickyPencil = 0;
    m_pencilHintSolves = 0;
    m_autoComplete = 0;
    m_greaterLess = 0;
    m_blackout = 0;
    m_scramble = 0;
    m_colourA = 0;
    m_numberColour = 0xFF0000;
    m_pencilColour = 0xFF3200;
    m_colourB = 0;
    m_boardTile = 0;
    m_tintRegions = 0;
    m_showSplash = 1;
    m_screenshotOnHelp = 0;
    const int16_t minimums[kTechniques] = {0, 0, 0, 1, 0, 0, 1};
    for (int i = 0; i < kTechniques; ++i) {
        m_minimumCounts[i] = minimums[i];
        m_maximumCounts[i] = 9;
    }
    for (uint8_t& hints : m_hintSwitches) {
        hints = 1;
    }
}

bool Options::Serialize(MemoryArchive& archive) {
    if (!archive.IsLoading()) {
        Save(archive);
        return !archive.Failed();
    }
    uint16_t version = 0;
    const bool haveVersion = archive.Read16(version);
    m_screenshotOnHelp = 0;
    if (!haveVersion || version < kOldestVersion || version > kVersion) {
        return false;
    }
    Options loaded = *this;
    if (!loaded.Load(archive, version)) {
        return false;
    }
    *this = loaded;
    SoundManager::Instance().SetSoundOff(m_playSound == 0);
    g_skipSplash = m_showSplash == 0;
    return true;
}

void Options::Save(MemoryArchive& archive) const {
    archive.Write16(kVersion);
    for (uint8_t flag :
         {m_pureLogic, m_keepPadOpen, m_pointSymmetry, m_verticalSymmetry, m_horizontalSymmetry,
          m_quadSymmetry, m_highlightObvious, m_playSound, m_numbersOverHighlights, m_autoPencil,
          m_autoPencilRemove, m_stickyPencil, m_pencilHintSolves, m_autoComplete, m_greaterLess,
          m_blackout, m_scramble, m_screenshotOnHelp}) {
        archive.Write8(flag);
    }
    archive.Write32(static_cast<uint32_t>(m_colourA));
    archive.Write32(m_numberColour);
    archive.Write32(m_pencilColour);
    archive.Write32(static_cast<uint32_t>(m_colourB));
    archive.Write32(static_cast<uint32_t>(m_boardTile));
    for (uint8_t flag : {m_tintRegions, m_showSplash, m_highlightIncorrect, m_saveNameIsSeed,
                         m_statsAfterGeneration}) {
        archive.Write8(flag);
    }
    for (int16_t count : m_minimumCounts) {
        archive.Write16(static_cast<uint16_t>(count));
    }
    for (int16_t count : m_maximumCounts) {
        archive.Write16(static_cast<uint16_t>(count));
    }
    for (uint8_t hints : m_hintSwitches) {
        archive.Write8(hints);
    }
}

bool Options::Load(MemoryArchive& archive, uint16_t v) {
    archive.Read8(m_pureLogic);
    archive.Read8(m_keepPadOpen);
    archive.Read8(m_pointSymmetry);
    if (v >= 13) {
        archive.Read8(m_verticalSymmetry);
        archive.Read8(m_horizontalSymmetry);
        archive.Read8(m_quadSymmetry);
    } else {
        m_verticalSymmetry = m_horizontalSymmetry = m_quadSymmetry = 0;
    }
    if (v == 13) {
        Skip8(archive);
    }
    archive.Read8(m_highlightObvious);
    if (v <= 9) {
        Skip8(archive);
    }
    archive.Read8(m_playSound);
    archive.Read8(m_numbersOverHighlights);
    archive.Read8(m_autoPencil);
    archive.Read8(m_autoPencilRemove);
    archive.Read8(m_stickyPencil);
    m_pencilHintSolves = 0;
    if (v >= 19) {
        archive.Read8(m_pencilHintSolves);
    }
    m_autoComplete = 0;
    if (v >= 18) {
        archive.Read8(m_autoComplete);
    }
    m_greaterLess = 0;
    if (v >= 27) {
        archive.Read8(m_greaterLess);
    }
    archive.Read8(m_blackout);
    m_scramble = 0;
    if (v >= 9) {
        archive.Read8(m_scramble);
    }
    if (v >= 26) {
        archive.Read8(m_screenshotOnHelp);
    }

    const bool wide = v >= 23;
    Wide(archive, wide, m_colourA);
    if (v >= 28) {
        archive.Read32(m_numberColour);
        archive.Read32(m_pencilColour);
    }
    Wide(archive, wide, m_colourB);
    Wide(archive, wide, m_boardTile);
    archive.Read8(m_tintRegions);
    archive.Read8(m_showSplash);
    m_highlightIncorrect = 1;
    if (v >= 11) {
        archive.Read8(m_highlightIncorrect);
    }
    m_saveNameIsSeed = 1;
    if (v >= 24) {
        archive.Read8(m_saveNameIsSeed);
    }
    m_statsAfterGeneration = 1;
    if (v >= 25) {
        archive.Read8(m_statsAfterGeneration);
    }

    if (v >= 20) {
        for (int16_t& count : m_minimumCounts) {
            archive.Read16(count);
        }
        for (int16_t& count : m_maximumCounts) {
            archive.Read16(count);
        }
    } else if (v >= 12) {
        // Four counts of techniques the game no longer limits, then the Triples minimum.
        int16_t unused;
        for (int i = 0; i < 4; ++i) {
            archive.Read16(unused);
        }
        archive.Read16(m_minimumCounts[kTriples]);
        archive.Read16(m_minimumCounts[kQuads]);
        archive.Read16(m_minimumCounts[kXWings]);
        if (v >= 16) {
            archive.Read16(m_minimumCounts[kXYWings]);
        }
        archive.Read16(m_minimumCounts[kSwordfish]);
        if (v >= 15) {
            archive.Read16(m_minimumCounts[kJellyfish]);
        }
        if (v >= 17) {
            archive.Read16(m_minimumCounts[kColours]);
        }
    }

    const int firstHint = v >= 22 ? kProjectionHints : v >= 21 ? kTripleHints : kHintSwitches;
    for (int i = firstHint; i < kHintSwitches; ++i) {
        archive.Read8(m_hintSwitches[i]);
    }
    // A read past the end fails and every read after it too, so one check here covers all.
    return !archive.Failed();
}
