// Collects the entries the art program makes: each goes into its archive and onto the
// contact sheet. Variants are labelled by the screens they serve.
#pragma once

#include "tools/Bitmap.h"
#include "tools/ContactSheet.h"
#include "tools/VfsWriter.h"

#include <map>
#include <string>

class ArtOutput {
public:
    // An archive to write even if nothing is added to it.
    void DeclareArchive(const std::string& archive) { Archive(archive); }
    void Section(const std::string& title) { m_sheet.AddSection(title); }
    // A picture for the contact sheet only.
    void Preview(const std::string& label, const Bitmap& picture) {
        m_sheet.AddOpaque(label, picture);
    }
    // A picture for the glyph sheet, which shows every glyph of every font enlarged.
    void GlyphPreview(const std::string& label, const Bitmap& picture) {
        m_glyphSheet.AddOpaque(label, picture);
    }
    void Keyed(const std::string& archive, const std::string& name, VfsVariant v,
               const Bitmap& picture);
    void Opaque(const std::string& archive, const std::string& name, VfsVariant v,
                const Bitmap& picture);
    // A colour entry and its grey "_A" companion under companionName.
    void AlphaPair(const std::string& archive, const std::string& name,
                   const std::string& companionName, VfsVariant v, const Bitmap& colour,
                   const Bitmap& coverage);
    // An alpha font: one grey strip that is both colour and coverage.
    void AlphaFont(const std::string& archive, const std::string& name, VfsVariant v,
                   const Bitmap& strip);
    void Jpeg(const std::string& archive, const std::string& name, VfsVariant v,
              const Bitmap& picture, int quality);

    // Writes every archive into folder, the contact sheet to sheetPath and the glyph sheet to
    // glyphSheetPath.
    void Write(const std::string& folder, const std::string& sheetPath,
               const std::string& glyphSheetPath) const;

    static std::string Label(const std::string& name, VfsVariant v);

    // What was added under a name and variant, to compose mock screens from; the coverage
    // is empty for pictures without a companion. Throws std::out_of_range when absent.
    const Bitmap& Picture(const std::string& name, VfsVariant v) const;
    const Bitmap& CoverageOf(const std::string& name, VfsVariant v) const;

private:
    VfsWriter& Archive(const std::string& archive);

    void Keep(const std::string& name, VfsVariant v, const Bitmap& picture,
              const Bitmap& coverage = Bitmap());

    struct Kept {
        Bitmap picture;
        Bitmap coverage;
    };
    std::map<std::string, VfsWriter> m_archives;
    std::map<std::string, Kept> m_kept;
    ContactSheet m_sheet;
    ContactSheet m_glyphSheet;
};
