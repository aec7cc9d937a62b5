// The framework theme: its slots, the references it binds, the defaults for both resolutions,
// its character sets, and the fonts and images it loads from the archives the build makes.
#include "foundation/Vfs.h"
#include "framework/CVxFrame.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/PlainImage.h"
#include "media/ResourceSet.h"
#include "platform/HeadlessBackend.h"
#include "platform/Rasterizer.h"
#include "resources/art/CharacterSets.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Exercises the theme without a window: a headless backend supplies the screen size, a rasterizer
// draws into a surface in memory, and the theme is loaded on top of both. The theme normally comes
// from Loaded, which sets up the screen first because the theme's sizes depend on it. Graphics,
// the active backend, the framework slots and the program folder are shared by the whole process,
// so TearDown detaches Graphics and the backend from this fixture's members before those are
// destroyed. The tests then follow the theme's values, copied styles and slot references through
// to loaded images and painted pixels.
class ThemeTest : public ::testing::Test {
protected:
    // Can be called again within one test to change the resolution. The backend gets its size and
    // becomes active before DetectDisplay, so that the detection meets the new screen.
    void UseScreen(int width, int height) {
        backend.SetScreenSize(width, height);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        // Graphics was given a plain pointer to the old rasterizer, so it lets go before that
        // object is destroyed.
        Graphics::Instance().SetRasterizer(nullptr);
        // The rasterizer was built on the old surface and has to go before the next line replaces
        // that surface.
        kit.reset();
        back = Surface::Create(width, height);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
    }
    // The theme goes first, while Graphics and the backend are still in place. The fixture's
    // members die after this method, so no singleton may keep a pointer to them.
    void TearDown() override {
        theme.reset();
        Graphics::Instance().SetRasterizer(nullptr);
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        // Clears the folder set by Loaded, so that the built archives do not carry over into a
        // later test.
        DeviceFiles::SetProgramHostFolder({});
    }
    // A loaded theme over the archives the build put in the program's folder.
    CVxTheme& Loaded(int width = 240, int height = 320) {
        // The screen comes before the theme: at 480x640 the same Load has to give the doubled
        // sizes. The folder is set before Load for a similar reason, since the archives are looked
        // for there.
        UseScreen(width, height);
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        theme = std::make_unique<CVxTheme>();
        theme->Load();
        return *theme;
    }
    static ResourceSlot& Slot(int index) { return ResourceSet::Instance().FrameworkSlot(index); }

    // Members are destroyed in reverse order, so the theme goes before the rasterizer, the
    // rasterizer before the surface it draws on, and the backend last.
    HeadlessBackend backend{240, 320};
    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    std::unique_ptr<CVxTheme> theme;
};

TEST_F(ThemeTest, SizesDoubleOnHiResScreensAndColoursStay) {
    struct Row {
        const char* name;
        // A plain function pointer is enough because the readers below capture nothing; each gets
        // the theme as its argument.
        int (*read)(const CVxTheme&);
        int normal;
        int hiRes;
    };
    // Lengths double from normal to hi-res, as in 70 to 140 for the button width, while colours,
    // opacities and the minimise cell's index have the same value in both columns.
    const Row rows[] = {
        {"button width", [](const CVxTheme& t) { return t.Button().m_buttonWidth; }, 70, 140},
        {"button height", [](const CVxTheme& t) { return t.Button().m_buttonHeight; }, 25, 50},
        {"check box", [](const CVxTheme& t) { return t.Button().m_smallButtonWidth; }, 17, 34},
        {"list item", [](const CVxTheme& t) { return t.Listitem().m_itemHeight; }, 16, 32},
        {"top bar", [](const CVxTheme& t) { return t.MainWindow().m_topBarHeight; }, 19, 38},
        {"bottom bar", [](const CVxTheme& t) { return t.MainWindow().m_bottomBarHeight; }, 25, 50},
        {"scroll bar", [](const CVxTheme& t) { return t.ScrollBar().m_thickness; }, 8, 16},
        {"keyboard row", [](const CVxTheme& t) { return t.Keyboard().m_rowHeight; }, 15, 30},
        {"slider", [](const CVxTheme& t) { return t.Slider().m_thickness; }, 10, 20},
        {"spinner", [](const CVxTheme& t) { return t.Spinner().m_size; }, 10, 20},
        {"panel title", [](const CVxTheme& t) { return t.Panel().m_titleHeight; }, 17, 34},
        {"tab strip", [](const CVxTheme& t) { return t.TabbedView().m_stripHeight; }, 22, 44},
        {"app bar button", [](const CVxTheme& t) { return t.AppBar().m_buttonSize; }, 18, 36},
        {"scratch text width",
         [](const CVxTheme& t) { return const_cast<CVxTheme&>(t).ScratchTextImage()->GetWidth(); },
         1280, 2560},
        {"scratch text height",
         [](const CVxTheme& t) { return const_cast<CVxTheme&>(t).ScratchTextImage()->GetHeight(); },
         20, 40},
        {"focus colour", [](const CVxTheme& t) { return int(t.Focus().m_focusColour); }, 0x64FF64,
         0x64FF64},
        {"button colour", [](const CVxTheme& t) { return int(t.Button().m_normalColour); },
         0xFF9696, 0xFF9696},
        {"button opacity", [](const CVxTheme& t) { return t.Button().m_normalOpacity; }, 220, 220},
        {"text area", [](const CVxTheme& t) { return int(t.TextFrame().m_backgroundColour); },
         0xE6E6E6, 0xE6E6E6},
        {"dialog opacity", [](const CVxTheme& t) { return t.Dialog().m_backgroundOpacity; }, 200,
         200},
        {"minimise cell", [](const CVxTheme& t) { return t.AppBar().m_minimiseCell; }, 2, 2},
        // The margin tests of the texts measure against this value: it is pinned here once.
        {"text margin", [](const CVxTheme& t) { return t.TextMargin(); }, 2, 4},
    };
    for (bool hiRes : {false, true}) {
        const CVxTheme& t = hiRes ? Loaded(480, 640) : Loaded();
        for (const Row& row : rows) {
            EXPECT_EQ(hiRes ? row.hiRes : row.normal, row.read(t))
                << row.name << (hiRes ? " on 480x640" : " on 240x320");
        }
        // The next Loaded call changes the screen before it assigns a new theme, and the
        // assignment builds the new theme before it destroys the old one. Resetting here keeps the
        // old theme from living through either step.
        theme.reset();
    }
}

TEST_F(ThemeTest, LoadDefinesEverySlotAndBindsTheReferencesToThem) {
    CVxTheme& t = Loaded();
    // Goes through the slots from 0, including those below kTextFontSlot that the image test
    // leaves out.
    for (int i = 0; i < ResourceSet::kFrameworkSlots; ++i) {
        EXPECT_TRUE(Slot(i).IsDefined()) << "slot " << i;
    }
    struct Binding {
        const char* name;
        const ResourceRef& reference;
        int slot;
    };
    // Several rows share a slot on purpose: the button, message and text frame fonts all have to
    // lead to kTextFontSlot, so they use one font resource.
    const Binding bindings[] = {
        {"text font", t.TextFont(), CVxTheme::kTextFontSlot},
        {"bold font", t.BoldFont(), CVxTheme::kBoldFontSlot},
        {"small black font", t.SmallBlackFont(), CVxTheme::kSmallBlackFontSlot},
        {"large black font", t.LargeBlackFont(), CVxTheme::kLargeBlackFontSlot},
        {"white font", t.WhiteFont(), CVxTheme::kWhiteFontSlot},
        {"keyboard symbols", t.KeyboardSymbolFont(), CVxTheme::kKeyboardSymbolFontSlot},
        {"button font", t.Button().m_font.Font(), CVxTheme::kTextFontSlot},
        {"message font", t.MessageFont().m_font.Font(), CVxTheme::kTextFontSlot},
        {"text frame font", t.TextFrame().m_font.Font(), CVxTheme::kTextFontSlot},
        {"keyboard special font", t.Keyboard().m_specialFont.Font(),
         CVxTheme::kKeyboardSymbolFontSlot},
        {"check box", t.CheckBoxImage().Reference(), CVxTheme::kCheckBoxSlot},
        {"spinner vertical up", t.Spinner().m_verticalUpImage, CVxTheme::kSpinVerticalUpSlot},
        {"spinner vertical down", t.Spinner().m_verticalDownImage, CVxTheme::kSpinVerticalDownSlot},
        {"spinner horizontal up", t.Spinner().m_horizontalUpImage, CVxTheme::kSpinHorizontalUpSlot},
        {"spinner horizontal down", t.Spinner().m_horizontalDownImage,
         CVxTheme::kSpinHorizontalDownSlot},
        {"spinner digits", t.Spinner().m_digitsImage, CVxTheme::kSpinDigitsSlot},
        {"spinner overlay", t.Spinner().m_overlayImage, CVxTheme::kSpinOverlaySlot},
    };
    for (const Binding& b : bindings) {
        // Compares the identity of the resource, so a reference bound to another slot fails even
        // if the images look alike. Asking for the target loads nothing, which the next check
        // depends on.
        EXPECT_EQ(Slot(b.slot).Resource(), b.reference.GetTarget()) << b.name;
        EXPECT_FALSE(b.reference.IsHeld()) << b.name << " loads only when first drawn";
    }
    EXPECT_EQ(nullptr, t.Keyboard().m_keyImage.GetTarget()) << "the game skin binds it";
    EXPECT_EQ(nullptr, t.AppBar().m_buttonImage.GetTarget());
    EXPECT_TRUE(t.ColourPicker().IsHeld()) << "the picker is loaded at once";
}

TEST_F(ThemeTest, TheFontsAndImagesLoadFromTheBuiltArchives) {
    CVxTheme& t = Loaded();
    EXPECT_EQ(Vfs::State::Complete, t.FontArchive()->GetState());
    EXPECT_EQ(Vfs::State::Complete, t.ButtonSkinArchive()->GetState());
    EXPECT_EQ(Vfs::State::Complete, t.FrameworkArchive()->GetState());
    EXPECT_GT(t.ColourPicker().Get()->GetWidth(), 0);
    for (int slot = CVxTheme::kTextFontSlot; slot < ResourceSet::kFrameworkSlots; ++slot) {
        // A fresh reference for each slot makes the slot itself load its image, whichever of the
        // theme's own references are bound to it.
        ResourceRef reference;
        reference.BindTo(Slot(slot), false);
        Graphic* image = reference.Get();
        // Stops the test on null, because the next check dereferences the image.
        ASSERT_NE(nullptr, image) << "slot " << slot;
        EXPECT_GT(image->GetWidth(), 0) << "slot " << slot;
    }
    CVxTextPainter painter = t.Label().m_font;
    // Besides plain letters the text has a backslash, which has two places in set A, and a
    // character beyond ASCII.
    String text(u"Orvilane \\ \u00C6");
    EXPECT_GT(painter.TextWidth(text), 0);
}

TEST_F(ThemeTest, MissingArchivesGiveImagesThatDrawNothing) {
    // Loaded is not used here because it would point the program folder at the built archives. The
    // scratch folders have to exist before Load looks for its files.
    ScratchFolders empty;
    UseScreen(240, 320);
    theme = std::make_unique<CVxTheme>();
    theme->Load();
    EXPECT_EQ(Vfs::State::Missing, theme->FontArchive()->GetState());
    // Get still returns an image when the archive is missing, with width 0, so callers can measure
    // it without a null check.
    EXPECT_EQ(0, theme->ColourPicker().Get()->GetWidth());
    CVxTextPainter painter = theme->Label().m_font;
    EXPECT_EQ(0, painter.TextWidth(String(u"text")));
    EXPECT_EQ(1280, theme->ScratchTextImage()->GetWidth()) << "the blank image needs no archive";
}

TEST_F(ThemeTest, AControlsCopyKeepsItsChangeAndTheThemeKeepsItsValues) {
    CVxTheme& t = Loaded();
    // Both copies are taken before anything changes, so a value shared between copies, or with the
    // theme, would show up in the checks below.
    CVxButtonStyle faded = t.Button();
    CVxButtonStyle plain = t.Button();
    faded.m_normalOpacity = 90;
    faded.m_font.SetColour(0xFFFFFF);
    EXPECT_EQ(90, faded.m_normalOpacity);
    EXPECT_EQ(220, plain.m_normalOpacity);
    EXPECT_EQ(220, t.Button().m_normalOpacity);
    // The font painter is part of the copied style: colouring the copy's text white leaves the
    // theme's text at colour 0.
    EXPECT_EQ(0u, t.Button().m_font.Colour());
    // Changing the colour does not rebind the font; the copy still leads to the theme's text font.
    EXPECT_EQ(t.TextFont().GetTarget(), faded.m_font.Font().GetTarget());
}

TEST_F(ThemeTest, TheFocusOutlineTakesTheThemesColour) {
    CVxTheme& t = Loaded();
    CVxFrameParams params;
    params.m_focusable = true;
    CVxFrame frame(params);
    frame.SetBounds(10, 10, 30, 30);
    frame.SetFocus();
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    frame.Paint(screen, {0, 0, 240, 320}, 255);
    // The surface holds 16-bit pixels, so the colour is converted before comparing: 0x64FF64
    // becomes 12, 63 and 12 in its three fields, which is 0x67EC.
    const uint16_t outline = Image::ToRgb565(t.Focus().m_focusColour);
    EXPECT_EQ(outline, back->Pixel(10, 10));
    EXPECT_EQ(outline, back->Pixel(11, 11));
    // The outline is two pixels thick: going inwards from the corner, offsets 0 and 1 have the
    // colour and offset 2 no longer does.
    EXPECT_NE(outline, back->Pixel(12, 12));
}

TEST_F(ThemeTest, TheCharacterSetsHoldTheirGlyphsInStripOrder) {
    const std::u16string a = CVxTheme::CharacterSetA();
    const std::u16string b = CVxTheme::CharacterSetB();
    const std::u16string c = CVxTheme::CharacterSetC();
    EXPECT_EQ(225u, a.size());
    EXPECT_EQ(224u, b.size());
    EXPECT_EQ(98u, c.size());
    // The first 95 places are followed by three extra glyphs, which makes the 98 above.
    EXPECT_EQ(u"_\u00AC\u00A6", c.substr(95));
    // Counting from the space at place 0, the backslash 0x5C falls on 0x5C - 0x20 = 60. Set A
    // holds it twice, which is why it has one glyph more than set B.
    EXPECT_EQ(u'\\', a[60]);
    EXPECT_EQ(u'\\', a[61]);
    EXPECT_EQ(b.substr(61), a.substr(62)) << "every later glyph one place further on";
    struct Position {
        int codePage;
        char16_t expected;
    };
    // The table follows Windows-1252: 0x80 is the euro sign, and the five codes it leaves
    // unassigned, such as 0x81, keep their own number. 0xA0 is expected as a plain space.
    const Position positions[] = {{0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'},
                                  {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'},
                                  {0x9F, u'\u0178'}, {0xA0, u' '},      {0xFF, u'\u00FF'}};
    for (const Position& p : positions) {
        // Set B starts at code 0x20, so 0x80 sits at place 96 and 0xFF at 96 + 127 = 223, the last
        // of its 224 places.
        EXPECT_EQ(p.expected, b[96 + p.codePage - 0x80]) << std::hex << p.codePage;
    }
}

TEST_F(ThemeTest, TheCharacterSetsAreTheOnesTheFontStripsWereDrawnWith) {
    // The two columns come from different functions of the same name: the theme's static ones and
    // the free ones of the art header. A difference in order would make text pick the wrong glyph
    // from a strip.
    const struct {
        const char* name;
        std::u16string theme;
        std::u32string art;
    } sets[] = {
        {"A", CVxTheme::CharacterSetA(), CharacterSetA()},
        {"B", CVxTheme::CharacterSetB(), CharacterSetB()},
        {"C", CVxTheme::CharacterSetC(), CharacterSetC()},
    };
    for (const auto& set : sets) {
        // Widens each 16-bit unit to one character, which is right only while the sets hold no
        // surrogate pairs; a pair would become two characters and fail the comparison.
        EXPECT_EQ(std::u32string(set.theme.begin(), set.theme.end()), set.art) << set.name;
    }
}

} // namespace
