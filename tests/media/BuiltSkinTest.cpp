// Every skin image and font that the themes define, loaded from the archives the build wrote
// through the game's own recipes, on each of the seven screens: each has its picture, each
// font finds one marker run per character of its set, text drawn in a real font lands on the
// back buffer, and the text font's word space parts words on every screen.
#include "foundation/Vfs.h"
#include "media/AlphaImage.h"
#include "media/GameResourceSet.h"
#include "media/GlyphStrip.h"
#include "media/PlainImage.h"
#include "media/ResourceRef.h"
#include "media/Text.h"
#include "platform/DeviceFiles.h"
#include "resources/art/FontArt.h"
#include "tests/support/StripFonts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

struct Screen {
    const char* name;
    VfsVariant variant;
};
const Screen kScreens[] = {
    {"240x320", {false, false, false}}, {"320x240", {false, false, true}},
    {"240x240", {false, true, false}},  {"320x320", {false, true, true}},
    {"480x640", {true, false, false}},  {"640x480", {true, false, true}},
    {"480x480", {true, true, false}},
};

enum class Kind { Keyed, Plain, Alpha, KeyedFont, AlphaFont };

struct Picture {
    const char* archive;
    const char16_t* entry;
    Kind kind;
    const char16_t* alphaEntry = nullptr;
};

// The framework theme's and the game skin's archive slots.
const Picture kPictures[] = {
    {"fonts.vfs", u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", Kind::AlphaFont},
    {"fonts.vfs", u"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", Kind::AlphaFont},
    {"fonts.vfs", u"Skin_FONT_RGB_20_BLACK.bmp", Kind::KeyedFont},
    {"fonts.vfs", u"Skin_FONT_RGB_26_BLACK.bmp", Kind::KeyedFont},
    {"fonts.vfs", u"Skin_FONT_RGB_28_WHITE.bmp", Kind::KeyedFont},
    {"fonts.vfs", u"Skin_FONT_SIPSPECIAL.bmp", Kind::KeyedFont},
    {"plindor.vfs", u"Plindor01.bmp", Kind::Alpha, u"Plindor01_A.bmp"},
    {"plindor.vfs", u"Plindor02.bmp", Kind::Alpha, u"Plindor02_A.bmp"},
    {"varnix.vfs", u"Skin_CHECKBOX.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_SPINDIGITS.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_SPINHUP.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_SPINHDOWN.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_SPINOVERLAY.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_SPINVUP.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_SPINVDOWN.bmp", Kind::Keyed},
    {"varnix.vfs", u"Skin_COLOURPICKER.bmp", Kind::Plain},
    {"pkgst.vfs", u"Skin_PLATE.bmp", Kind::Keyed},
    {"pkgst.vfs", u"Skin_MENUBUTTONS.bmp", Kind::Keyed},
    {"pkgst.vfs", u"Skin_STATEBUTTONS.bmp", Kind::Keyed},
    {"pkgst.vfs", u"Skin_TASKBUTTONS.bmp", Kind::Keyed},
    {"pkgs.vfs", u"Skin_LOGO_fire.jpg", Kind::Plain},
    {"pkgst.vfs", u"Skin_SCRATCHTILES.bmp", Kind::Keyed},
    {"pkgst.vfs", u"Skin_SCRATCHTILES2.bmp", Kind::Keyed},
    {"pkgs.vfs", u"Skin_TILES.bmp", Kind::Keyed},
    {"pkgst.vfs", u"Skin_BACKGROUND_SELECT.bmp", Kind::Keyed},
    {"pkgs.vfs", u"Skin_SCRATCHSHADOWR.bmp", Kind::Alpha, u"Skin_SCRATCHSHADOWR_A.bmp"},
    {"pkgs.vfs", u"Skin_SCRATCHSHADOWB.bmp", Kind::Alpha, u"Skin_SCRATCHSHADOWB_A.bmp"},
    {"pkgs.vfs", u"Skin_SUDOKU.bmp", Kind::Alpha, u"Skin_SUDOKU_A.bmp"},
    {"pkgst.vfs", u"Skin_FONT_STRIP.bmp", Kind::KeyedFont},
    {"pkgst.vfs", u"Skin_FONT_BLUNT_FAC.bmp", Kind::AlphaFont},
    {"pkgst.vfs", u"Skin_FONT_SCRATCH_FAC.bmp", Kind::AlphaFont},
    {"pkgst.vfs", u"Skin_FONT_CAPTION_FAC.bmp", Kind::AlphaFont},
};

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; *s; ++s) {
        out += static_cast<char>(*s);
    }
    return out;
}

// The character set the art drew the strip in, which is the set the themes give the font.
std::u16string Characters(const char16_t* entry) {
    for (const FontDefinition& f : FontDefinitions()) {
        if (f.entry == Narrow(entry)) {
            return std::u16string(f.characters.begin(), f.characters.end());
        }
    }
    ADD_FAILURE() << "no font " << Narrow(entry);
    return u"";
}

class BuiltSkinTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        previousFolder = DeviceFiles::ProgramHostFolder();
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
    }
    void TearDown() override {
        DeviceFiles::SetProgramHostFolder(previousFolder);
        ScreenTest::TearDown();
    }
    std::map<std::string, std::unique_ptr<Vfs>> Open(VfsVariant variant) {
        std::map<std::string, std::unique_ptr<Vfs>> archives;
        for (const char16_t* name :
             {u"fonts.vfs", u"plindor.vfs", u"varnix.vfs", u"pkgs.vfs", u"pkgst.vfs"}) {
            auto archive = std::make_unique<Vfs>(name, variant);
            EXPECT_EQ(Vfs::State::Complete, archive->GetState()) << Narrow(name);
            archives.emplace(Narrow(name), std::move(archive));
        }
        return archives;
    }

    std::filesystem::path previousFolder;
    GameResourceSet set;
};

TEST_F(BuiltSkinTest, EveryPictureAndFontLoadsOnEveryScreen) {
    for (const Screen& screenKind : kScreens) {
        auto archives = Open(screenKind.variant);
        for (const Picture& p : kPictures) {
            const std::string what = Narrow(p.entry) + " on " + screenKind.name;
            ResourceSlot& slot = set.FrameworkSlot(0);
            Vfs* archive = archives.at(p.archive).get();
            const std::u16string characters =
                p.kind == Kind::KeyedFont || p.kind == Kind::AlphaFont ? Characters(p.entry) : u"";
            switch (p.kind) {
            case Kind::Keyed:
                set.DefineVfsKeyedImage(slot, archive, p.entry, 0xFF00FF);
                break;
            case Kind::Plain:
                set.DefineVfsImage(slot, archive, p.entry);
                break;
            case Kind::Alpha:
                set.DefineVfsAlphaImage(slot, archive, p.entry, p.alphaEntry);
                break;
            case Kind::KeyedFont:
                set.DefineVfsFont(slot, archive, p.entry, 0xFF00FF, characters.c_str());
                break;
            case Kind::AlphaFont:
                set.DefineVfsAlphaFont(slot, archive, p.entry, characters.c_str());
                break;
            }
            ResourceRef ref;
            ref.BindTo(slot, false);
            auto* image = dynamic_cast<Image*>(ref.Get());
            ASSERT_NE(nullptr, image) << what;
            ASSERT_NE(nullptr, image->GetSurface()) << what;
            EXPECT_GT(image->GetWidth(), 0) << what;
            if (auto* alpha = dynamic_cast<AlphaImage*>(image)) {
                ASSERT_NE(nullptr, alpha->GetAlphaSurface()) << what;
                EXPECT_EQ(alpha->GetWidth(), alpha->GetAlphaSurface()->Width()) << what;
                EXPECT_EQ(alpha->GetHeight(), alpha->GetAlphaSurface()->Height()) << what;
            }
            if (!characters.empty()) {
                auto* font = dynamic_cast<GlyphImage*>(image);
                const int n = static_cast<int>(characters.size());
                ASSERT_EQ(n, font->GlyphCount()) << what;
                Surface* strip = image->GetSurface();
                EXPECT_EQ(n,
                          GlyphStrip(strip->Lock(), strip->Width(), strip->Height(), strip->Pitch())
                              .MarkerRuns())
                    << what << ": one marker run per character";
                for (int k = 0; k < n; ++k) {
                    EXPECT_GT(font->GetGlyphs()[k].Width(), 0) << what << " glyph " << k;
                }
            }
            ref.Unbind();
        }
    }
}

TEST_F(BuiltSkinTest, TextInARealFontLandsOnTheBackBuffer) {
    for (VfsVariant variant : {kScreens[0].variant, kScreens[4].variant}) {
        SetUp();
        auto archives = Open(variant);
        const std::u16string characters = Characters(u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
        set.DefineVfsAlphaFont(set.FrameworkSlot(1), archives.at("fonts.vfs").get(),
                               u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", characters.c_str());
        Text text;
        text.SetFont(*set.FrameworkSlot(1).Reference());
        text.Set(u"Orvilane");
        text.SetStyle(0x0000FF);
        ASSERT_GT(text.GetWidth(), 20);
        ASSERT_LT(text.GetWidth(), 120);
        text.Draw(kEverywhere, 255, 0, 0, 120, 60, 0, 0, scratch.get(), screen, true, true);
        const Rect touched = Touched();
        ASSERT_NE(INT_MAX, touched.left) << "hi-res " << variant.hiRes;
        EXPECT_GE(touched.left, 60 - text.GetWidth() / 2);
        EXPECT_LE(touched.right, 60 + text.GetWidth() / 2 + 1);
        int red = 0;
        for (int y = touched.top; y < touched.bottom; ++y) {
            for (int x = touched.left; x < touched.right; ++x) {
                red += At(x, y) == 0xF800;
            }
        }
        EXPECT_GT(red, 10) << "the ink at full coverage is the text colour";
    }
}

// The text font's word space parts words on every screen at least as clearly as on 480 x 640:
// the gap between two words (the space and the blank columns the letters leave at their sides)
// stands against the gap between two letters as it does there. A space that only keeps its
// share of the em does not: the small face's letters stand further apart for their size.
TEST_F(BuiltSkinTest, TheTextFontsWordSpacePartsWordsAsClearlyOnEveryScreen) {
    struct Spacing {
        int space = 0;
        double letterGap = 0; // the blank columns at both sides of a to z, on average
    };
    auto measure = [&](VfsVariant variant) {
        auto archives = Open(variant);
        const std::u16string characters = Characters(u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
        set.DefineVfsAlphaFont(set.FrameworkSlot(1), archives.at("fonts.vfs").get(),
                               u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", characters.c_str());
        ResourceRef ref;
        ref.BindTo(set.FrameworkSlot(1), false);
        auto* font = dynamic_cast<AlphaImage*>(ref.Get());
        Spacing spacing;
        if (font == nullptr) {
            ADD_FAILURE() << "no text font";
            return spacing;
        }
        const Surface& coverage = *font->GetAlphaSurface();
        auto blank = [&](int x) {
            for (int y = 1; y < coverage.Height(); ++y) {
                if ((coverage.Pixel(x, y) & 0x1F) != 0) {
                    return false;
                }
            }
            return true;
        };
        const Rect* glyphs = font->GetGlyphs();
        spacing.space = glyphs[characters.find(u' ')].Width();
        int columns = 0;
        for (char16_t c = u'a'; c <= u'z'; ++c) {
            const Rect g = glyphs[characters.find(c)];
            for (int x = g.left; x < g.right && blank(x); ++x) {
                ++columns;
            }
            for (int x = g.right - 1; x >= g.left && blank(x); --x) {
                ++columns;
            }
        }
        spacing.letterGap = columns / 26.0;
        return spacing;
    };
    const Spacing hiRes = measure(kScreens[4].variant);
    const double hiResContrast = (hiRes.space + hiRes.letterGap) / hiRes.letterGap;
    for (const Screen& screen : kScreens) {
        const Spacing s = measure(screen.variant);
        const int scale = screen.variant.hiRes ? 1 : 2;
        // In the screen's own pixels: the face's 6 on hi-res, 4 where the face would give 3.
        EXPECT_EQ(s.space, screen.variant.hiRes ? 6 : 4) << screen.name;
        EXPECT_GE(s.space * scale, hiRes.space) << screen.name << ": less than its share of the em";
        EXPECT_GE((s.space + s.letterGap) / s.letterGap, hiResContrast)
            << screen.name << ": a space of " << s.space << " beside letter gaps of "
            << s.letterGap;
    }
}

} // namespace
