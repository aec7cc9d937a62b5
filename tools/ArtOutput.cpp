// Entry collection; see ArtOutput.h.
#include "tools/ArtOutput.h"

#include "tools/Jpeg.h"

// Registers each finished picture three ways: encoded into a named archive, drawn on the contact
// sheet, and kept in memory so mock screens can be composed from it. The add methods follow one
// path, fetching or creating the archive writer, adding the entry, then using Label's text both as
// the sheet caption and as the key of the kept copy. Files appear only when Write runs, so it
// belongs after the last add.
std::string ArtOutput::Label(const std::string& name, VfsVariant v) {
    std::string tag = v.hiRes ? "hi-res" : "low-res";
    if (v.square && v.landscape) {
        tag += " 320 square";
    } else if (v.square) {
        tag += " square";
    } else if (v.landscape) {
        tag += " landscape";
    }
    return name + " (" + tag + ")";
}

void ArtOutput::Keep(const std::string& name, VfsVariant v, const Bitmap& picture,
                     const Bitmap& coverage) {
    // Assignment replaces an earlier entry with the same label. The archive is not part of the
    // key, so one name and variant used in two archives shares a single kept copy.
    m_kept[Label(name, v)] = Kept{picture, coverage};
}

const Bitmap& ArtOutput::Picture(const std::string& name, VfsVariant v) const {
    return m_kept.at(Label(name, v)).picture;
}

const Bitmap& ArtOutput::CoverageOf(const std::string& name, VfsVariant v) const {
    return m_kept.at(Label(name, v)).coverage;
}

VfsWriter& ArtOutput::Archive(const std::string& archive) {
    // operator[] creates an empty writer on first use, which is how DeclareArchive gets an archive
    // written with no entries.
    return m_archives[archive];
}

void ArtOutput::Keyed(const std::string& archive, const std::string& name, VfsVariant v,
                      const Bitmap& picture) {
    Archive(archive).Add(name, v, picture.EncodeBmp());
    m_sheet.AddKeyed(Label(name, v), picture);
    Keep(name, v, picture);
}

void ArtOutput::Opaque(const std::string& archive, const std::string& name, VfsVariant v,
                       const Bitmap& picture) {
    Archive(archive).Add(name, v, picture.EncodeBmp());
    m_sheet.AddOpaque(Label(name, v), picture);
    Keep(name, v, picture);
}

void ArtOutput::AlphaPair(const std::string& archive, const std::string& name,
                          const std::string& companionName, VfsVariant v, const Bitmap& colour,
                          const Bitmap& coverage) {
    Archive(archive).Add(name, v, colour.EncodeBmp());
    Archive(archive).Add(companionName, v, coverage.EncodeBmp());
    m_sheet.AddAlpha(Label(name, v), colour, coverage);
    // The pair is kept under name alone; companionName cannot be used to look it up.
    Keep(name, v, colour, coverage);
}

void ArtOutput::AlphaFont(const std::string& archive, const std::string& name, VfsVariant v,
                          const Bitmap& strip) {
    Archive(archive).Add(name, v, strip.EncodeBmp());
    m_sheet.AddOpaque(Label(name, v), strip);
    Keep(name, v, strip, strip);
}

void ArtOutput::Jpeg(const std::string& archive, const std::string& name, VfsVariant v,
                     const Bitmap& picture, int quality) {
    // The leading :: is needed because Jpeg alone would name this method. The sheet and the kept
    // copy take the picture as it was before compression.
    Archive(archive).Add(name, v, ::Jpeg::Encode(picture, quality));
    m_sheet.AddOpaque(Label(name, v), picture);
    Keep(name, v, picture);
}

void ArtOutput::Write(const std::string& folder, const std::string& sheetPath,
                      const std::string& glyphSheetPath) const {
    for (const auto& [archive, writer] : m_archives) {
        writer.WriteFile(folder + "/" + archive);
    }
    m_sheet.WritePng(sheetPath, 1400);
    m_glyphSheet.WritePng(glyphSheetPath, 1400);
}
