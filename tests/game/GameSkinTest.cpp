// The game skin over the archives the build writes and the embedded sound effects: on each of
// the seven screens every image and font it names loads at the size its users lay out with,
// the sizes double on hi-res screens, only the two images the skin keeps are loaded after Load,
// the seven effects load and play (and play nothing with sound off), and a missing archive
// leaves only its own images blank.
#include "game/GameSkin.h"

#include "foundation/Vfs.h"
#include "media/AlphaImage.h"
#include "media/GameResourceSet.h"
#include "media/GlyphImage.h"
#include "media/Graphics.h"
#include "media/HssSound.h"
#include "media/HssSpeaker.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/SoundManager.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "platform/Rasterizer.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The name only labels failure messages. Width and height set up the headless screen and are also
// the size the logo must have.
struct Screen {
    const char* name;
    int width;
    int height;
};
// Four screens are narrower than 480 and three are 480 wide or more, so a loop over the table
// covers both the normal and the doubled sizes, each in portrait, landscape and square.
const Screen kScreens[] = {
    {"240x320", 240, 320}, {"320x240", 320, 240}, {"240x240", 240, 240}, {"320x320", 320, 320},
    {"480x640", 480, 640}, {"640x480", 640, 480}, {"480x480", 480, 480},
};

// Members are destroyed in reverse order of declaration: the skin first, then the rasterizer, then
// the surface it was built on, then the backend. Keep that order when adding members, since each
// later one relies on those before it.
class GameSkinTest : public ::testing::Test {
protected:
    // Installed before any skin is made, because what is installed when Loaded runs decides
    // whether the effects have sound data.
    void SetUp() override { ProgramResources::Install(&EmbeddedResource); }
    // The skin goes first, while the resources, rasterizer and backend it was loaded with are
    // still in place. The process-wide pointers are then cleared, since they would otherwise
    // outlive the fixture members they point to.
    void TearDown() override {
        skin.reset();
        ProgramResources::Install(nullptr);
        Graphics::Instance().SetRasterizer(nullptr);
        PlatformBackend::SetActive(nullptr);
        // Runs after the backend is withdrawn, so the shared Graphics object does not carry this
        // test's screen size into the next test.
        Graphics::Instance().DetectDisplay();
        DeviceFiles::SetProgramHostFolder({});
    }
    // Can be called repeatedly within a test. The old skin is dropped before the screen changes,
    // and the display is detected only once the resized backend is active.
    void UseScreen(int width, int height) {
        skin.reset();
        backend.SetScreenSize(width, height);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        // Graphics holds a plain pointer to the rasterizer, so it is cleared before the rasterizer
        // is destroyed. The rasterizer in turn goes before the surface it refers to is replaced on
        // the next step.
        Graphics::Instance().SetRasterizer(nullptr);
        kit.reset();
        back = Surface::Create(width, height);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
    }
    // A loaded skin over the folder's archives (the build's by default).
    GameSkin& Loaded(int width = 240, int height = 320,
                     const std::filesystem::path& folder = ORV_PROGRAM_DIR) {
        // The screen has to be set before the skin is loaded, because the skin's sizes depend on
        // it: a board cell is 26 wide at 240x320 and 52 at 480x640. The returned reference is good
        // only until the next call, which destroys this skin.
        UseScreen(width, height);
        DeviceFiles::SetProgramHostFolder(folder);
        skin = std::make_unique<GameSkin>();
        skin->Load();
        return *skin;
    }
    // The slots belong to one shared set and not to the skin, so their contents mean something
    // only after Loaded has run.
    static ResourceSlot& GameSlot(int index) { return GameResourceSet::Instance().GameSlot(index); }

    HeadlessBackend backend{240, 320};
    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    std::unique_ptr<GameSkin> skin;
};

// How an image must measure, in low-resolution pixels (doubled on hi-res screens).
enum class Fit {
    Exact,   // cells x cell width by cell height
    Strip,   // at least that many whole cells, cell height high
    Screen,  // the screen's own size
    Surface, // any size, as long as it has pixels
};

struct ImageRow {
    const char* name;
    // A lambda without captures, so the table can be a constant built before any skin exists. It
    // is given the current skin on each screen.
    ResourceRef (*reference)(GameSkin&);
    Fit fit;
    // The zero defaults suit the Screen and Surface rows, which ignore the cell size. A Strip row
    // must give a cell width, because the check divides by it.
    int cellWidth = 0;
    int cellHeight = 0;
    int cells = 1;
};

// The strips' cell counts are the cells their users index.
const ImageRow kImages[] = {
    {"board tile image", [](GameSkin& s) { return s.BoardStyle().m_boardTile; }, Fit::Exact, 78,
     78},
    {"spare keyed image", [](GameSkin& s) { return s.SpareKeyedImage(); }, Fit::Exact, 240, 240},
    {"cell strip", [](GameSkin& s) { return s.CellStyle().m_cellStrip; }, Fit::Strip, 26, 26, 11},
    {"cell strip reference", [](GameSkin& s) { return s.CellStrip(); }, Fit::Strip, 26, 26, 11},
    {"scratch tiles", [](GameSkin& s) { return s.ScratchImages().First(); }, Fit::Strip, 20, 20, 6},
    {"pad tiles", [](GameSkin& s) { return s.PadImage().Reference(); }, Fit::Strip, 16, 14, 9},
    {"pad tiles reference", [](GameSkin& s) { return s.PadTiles(); }, Fit::Strip, 16, 14, 9},
    {"board tile strip", [](GameSkin& s) { return s.BoardTiles(); }, Fit::Strip, 78, 78, 2},
    {"menu buttons", [](GameSkin& s) { return s.MenuButtons(); }, Fit::Strip, 40, 15, 12},
    {"state buttons", [](GameSkin& s) { return s.StateButtons(); }, Fit::Strip, 40, 15, 19},
    {"task buttons", [](GameSkin& s) { return s.TaskButtons(); }, Fit::Strip, 18, 18, 8},
    {"app bar buttons", [](GameSkin& s) { return s.AppBar().m_buttonImage; }, Fit::Strip, 18, 18,
     8},
    {"logo", [](GameSkin& s) { return s.Logo().Reference(); }, Fit::Screen},
    {"plate", [](GameSkin& s) { return s.Plate().Reference(); }, Fit::Surface},
    {"plate reference", [](GameSkin& s) { return s.PlateStrip(); }, Fit::Surface},
    {"title", [](GameSkin& s) { return s.Title().Reference(); }, Fit::Surface},
    {"title reference", [](GameSkin& s) { return s.TitlePicture(); }, Fit::Surface},
    {"right shadow", [](GameSkin& s) { return s.ScratchImages().Second(); }, Fit::Surface},
    {"bottom shadow", [](GameSkin& s) { return s.ScratchImages().Third(); }, Fit::Surface},
};

struct FontRow {
    const char* name;
    ResourceRef (*reference)(GameSkin&);
    // The exact number of glyphs, which is the same on normal and hi-res screens.
    int glyphs;
};

const FontRow kFonts[] = {
    {"number font", [](GameSkin& s) { return s.NumberFont(); }, 13},
    {"number font slot",
     [](GameSkin&) {
         // Reads the shared slot directly and ignores the skin argument. It dereferences what the
         // slot returns, so it may run only after a skin has been loaded.
         return *GameResourceSet::Instance().GameSlot(GameSkin::kNumberFontSlot).Reference();
     },
     13},
    {"small number font", [](GameSkin& s) { return s.SmallNumberFont(); }, 11},
    {"pencil font", [](GameSkin& s) { return s.CellStyle().m_pencilFont; }, 11},
    {"strip font slot",
     [](GameSkin&) {
         return *GameResourceSet::Instance().GameSlot(GameSkin::kStripFontSlot).Reference();
     },
     10},
    {"sign font", [](GameSkin& s) { return s.BoardStyle().m_signFont; }, 225},
};

// Loads a fresh skin for each screen and fetches every table row through it, which makes the
// images load on demand. Size mismatches are collected with EXPECT, while a missing archive or
// image ends the test, because the later steps would dereference it.
TEST_F(GameSkinTest, EveryImageAndFontLoadsAtItsSizeOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        GameSkin& s = Loaded(screen.width, screen.height);
        ASSERT_EQ(Vfs::State::Complete, s.PictureArchive()->GetState());
        ASSERT_EQ(Vfs::State::Complete, s.StripArchive()->GetState());
        // Only the width decides: 320x320 gives 1, while 480x480 and 640x480 give 2.
        const int scale = screen.width >= 480 ? 2 : 1;
        for (const ImageRow& row : kImages) {
            const std::string what = std::string(row.name) + " on " + screen.name;
            // A copy names the image without touching the skin's own hold.
            ResourceRef reference = row.reference(s);
            // The cast yields null both when there is no object and when it is of another kind, so
            // the next check covers both cases.
            auto* image = dynamic_cast<Image*>(reference.Get());
            ASSERT_NE(nullptr, image) << what;
            ASSERT_NE(nullptr, image->GetSurface()) << what;
            const int w = image->GetWidth();
            const int h = image->GetHeight();
            // Table sizes are for normal screens: a menu button of 40 by 15 is expected as 80 by
            // 30 at 480x640.
            const int cw = row.cellWidth * scale;
            const int ch = row.cellHeight * scale;
            switch (row.fit) {
            case Fit::Exact:
                EXPECT_EQ(row.cells * cw, w) << what;
                EXPECT_EQ(ch, h) << what;
                break;
            case Fit::Strip:
                // For the cell strip at normal size, a width of 286 passes as 11 cells of 26, and
                // 312 passes with one to spare. A width of 300 fails here with 14 pixels left
                // over, and 260 passes here but fails the count below with only 10 cells.
                EXPECT_EQ(0, w % cw) << what << ": whole cells of " << cw;
                EXPECT_GE(w / cw, row.cells) << what;
                EXPECT_EQ(ch, h) << what;
                break;
            case Fit::Screen:
                // Not scaled, because the screen table already holds real pixels.
                EXPECT_EQ(screen.width, w) << what;
                EXPECT_EQ(screen.height, h) << what;
                break;
            case Fit::Surface:
                EXPECT_GT(w * h, 0) << what;
                break;
            }
            // Only images with an alpha channel have a second surface to check; the other kinds
            // skip this.
            if (auto* alpha = dynamic_cast<AlphaImage*>(image)) {
                EXPECT_NE(nullptr, alpha->GetAlphaSurface()) << what << " has its coverage";
            }
        }
        for (const FontRow& row : kFonts) {
            ResourceRef reference = row.reference(s);
            auto* font = dynamic_cast<GlyphImage*>(reference.Get());
            ASSERT_NE(nullptr, font) << row.name << " on " << screen.name;
            EXPECT_EQ(row.glyphs, font->GlyphCount()) << row.name << " on " << screen.name;
            EXPECT_GT(font->LineHeight(), 0) << row.name << " on " << screen.name;
        }
    }
}

// Reads the same values from a normal and a hi-res skin. The colour and opacity rows expect the
// same number twice, which catches a doubling applied too widely: 0x646464 would become 0xC8C8C8.
TEST_F(GameSkinTest, SizesDoubleOnHiResScreensAndColoursStay) {
    struct Row {
        const char* name;
        int (*read)(GameSkin&);
        int normal;
        int hiRes;
    };
    const Row rows[] = {
        {"board cell width", [](GameSkin& s) { return s.CellStyle().m_cellWidth; }, 26, 52},
        {"board cell height", [](GameSkin& s) { return s.CellStyle().m_cellHeight; }, 26, 52},
        {"board view cell width", [](GameSkin& s) { return s.BoardStyle().m_cellWidth; }, 26, 52},
        {"board view cell height", [](GameSkin& s) { return s.BoardStyle().m_cellHeight; }, 26, 52},
        {"box gap", [](GameSkin& s) { return s.BoardStyle().m_boxGap; }, 3, 6},
        {"scratch cell width", [](GameSkin& s) { return s.ScratchImages().CellWidth(); }, 20, 40},
        {"scratch cell height", [](GameSkin& s) { return s.ScratchImages().CellHeight(); }, 20, 40},
        {"pad button width", [](GameSkin& s) { return s.PadButtonWidth(); }, 16, 32},
        {"pad button height", [](GameSkin& s) { return s.PadButtonHeight(); }, 14, 28},
        {"board tile width", [](GameSkin& s) { return s.BoardTileImage().Get()->GetWidth(); }, 78,
         156},
        {"board tile height", [](GameSkin& s) { return s.BoardTileImage().Get()->GetHeight(); }, 78,
         156},
        {"spare width", [](GameSkin& s) { return s.SpareKeyedImage().Get()->GetWidth(); }, 240,
         480},
        {"grid colour", [](GameSkin& s) { return int(s.BoardStyle().m_gridColour); }, 0x646464,
         0x646464},
        {"grid opacity", [](GameSkin& s) { return s.BoardStyle().m_gridOpacity; }, 255, 255},
        {"framework sizes still double", [](GameSkin& s) { return s.AppBar().m_buttonSize; }, 18,
         36},
    };
    // The normal skin is loaded first and replaced by the hi-res one, so a value doubled on top of
    // an earlier load would show up as well.
    for (bool hiRes : {false, true}) {
        GameSkin& s = hiRes ? Loaded(480, 640) : Loaded();
        for (const Row& row : rows) {
            EXPECT_EQ(hiRes ? row.hiRes : row.normal, row.read(s))
                << row.name << (hiRes ? " on 480x640" : " on 240x320");
        }
    }
}

// Compares targets and hold flags without fetching any image, because a fetch would load it and
// spoil the loaded check on the slots further down.
TEST_F(GameSkinTest, LoadBindsEachReferenceToItsSlotAndHoldsOnlyTheTwoKeptImages) {
    GameSkin& s = Loaded();
    struct Binding {
        const char* name;
        // Bound by reference, so the hold flag is asked of the skin's own reference and not of a
        // copy made for the table.
        const ResourceRef& reference;
        const ResourceSlot& slot;
        bool held;
    };
    // The sign font is the one binding that points to a framework slot instead of a game slot.
    const ResourceSlot& textFont =
        GameResourceSet::Instance().FrameworkSlot(CVxTheme::kTextFontSlot);
    // Slot numbers are written out, so a renumbering in the skin shows up here. Several references
    // share a slot, such as both cell strips on slot 10; only slots 0 and 18 are expected to be
    // held.
    const Binding bindings[] = {
        {"task buttons", s.TaskButtons(), GameSlot(6), false},
        {"menu buttons", s.MenuButtons(), GameSlot(4), false},
        {"plate strip", s.PlateStrip(), GameSlot(3), false},
        {"state buttons", s.StateButtons(), GameSlot(5), false},
        {"pad tiles", s.PadTiles(), GameSlot(9), false},
        {"title picture", s.TitlePicture(), GameSlot(14), false},
        {"cell strip", s.CellStrip(), GameSlot(10), false},
        {"board tile strip", s.BoardTiles(), GameSlot(11), false},
        {"number font", s.NumberFont(), GameSlot(16), false},
        {"small number font", s.SmallNumberFont(), GameSlot(17), false},
        {"spare keyed image", s.SpareKeyedImage(), GameSlot(18), true},
        {"caption font", s.CaptionFont(), GameSlot(1), false},
        {"board tile image", s.BoardStyle().m_boardTile, GameSlot(0), true},
        {"sign font", s.BoardStyle().m_signFont, textFont, false},
        {"board cell strip", s.CellStyle().m_cellStrip, GameSlot(10), false},
        {"pencil font", s.CellStyle().m_pencilFont, GameSlot(17), false},
        {"plate", s.Plate().Reference(), GameSlot(3), false},
        {"logo", s.Logo().Reference(), GameSlot(7), false},
        {"title", s.Title().Reference(), GameSlot(14), false},
        {"scratch tiles", s.ScratchImages().First(), GameSlot(8), false},
        {"right shadow", s.ScratchImages().Second(), GameSlot(12), false},
        {"bottom shadow", s.ScratchImages().Third(), GameSlot(13), false},
        {"scratch tiles again", s.ScratchImages().Fourth(), GameSlot(8), false},
        {"pad image", s.PadImage().Reference(), GameSlot(9), false},
        {"app bar buttons", s.AppBar().m_buttonImage, GameSlot(6), false},
    };
    for (const Binding& b : bindings) {
        // Without this check, an undefined slot and an unbound reference would compare equal as
        // two nulls on the next line.
        ASSERT_NE(nullptr, b.slot.Resource()) << b.name << ": its slot is defined";
        EXPECT_EQ(b.slot.Resource(), b.reference.GetTarget()) << b.name;
        EXPECT_EQ(b.held, b.reference.IsHeld()) << b.name;
    }
    // Goes through the whole range of game slots, including those with no row in the table above.
    for (int slot = 0; slot < GameResourceSet::kGameSlots; ++slot) {
        const bool defined = slot != GameSkin::kKeyboardKeySlot;
        // Stops the test on a mismatch, because the resource of a slot expected to be defined is
        // dereferenced below.
        ASSERT_EQ(defined, GameSlot(slot).IsDefined()) << "game slot " << slot;
        const bool kept = slot == GameSkin::kBoardTileSlot || slot == GameSkin::kSpareKeyedSlot;
        if (defined) {
            EXPECT_EQ(kept, GameSlot(slot).Resource()->IsLoaded()) << "game slot " << slot;
        }
    }
    EXPECT_EQ(nullptr, s.Keyboard().m_keyImage.GetTarget()) << "the keyboard draws no key image";
}

TEST_F(GameSkinTest, TheSevenEffectsLoadAndPlayAndSoundOffPlaysNone) {
    GameSkin& s = Loaded();
    SoundManager sounds;
    sounds.Init(nullptr);
    // The cast reaches the headless device's count of started sounds, which is how the test tells
    // that something played.
    auto* speaker = dynamic_cast<HssSpeaker*>(sounds.GetSpeaker());
    ASSERT_NE(nullptr, speaker);
    const struct {
        GameSkin::SoundEffect effect;
        int id;
    } effects[] = {
        {GameSkin::kClickSound, 122},         {GameSkin::kChimeSound, 132},
        {GameSkin::kEntrySound, 145},         {GameSkin::kGameStartSound, 133},
        {GameSkin::kTierHighlightSound, 123}, {GameSkin::kTierExpiredSound, 176},
        {GameSkin::kErrorSound, 134},
    };
    for (const auto& e : effects) {
        // The effect's value is the index into the id table, so reordering either one without the
        // other fails here.
        EXPECT_EQ(e.id, GameSkin::kSoundIds[e.effect]) << "effect " << e.effect;
        HssSound* sound = s.Effect(e.effect);
        ASSERT_NE(nullptr, sound) << "effect " << e.id;
        EXPECT_TRUE(sound->Device().IsLoaded()) << "effect " << e.id;
        // Taken anew for each effect, so every one must start exactly one sound, and a silent
        // effect cannot be hidden by another.
        const int before = speaker->Device().SoundsStarted();
        sounds.PlaySound(*sound);
        EXPECT_EQ(before + 1, speaker->Device().SoundsStarted()) << "effect " << e.id;
    }
    // Switched off only after each effect has been played, so an unchanged count below comes from
    // the switch and not from sounds that never loaded.
    sounds.SetSoundOff(true);
    const int before = speaker->Device().SoundsStarted();
    for (const auto& e : effects) {
        sounds.PlaySound(*s.Effect(e.effect));
    }
    EXPECT_EQ(before, speaker->Device().SoundsStarted()) << "nothing plays with sound off";
    sounds.Close();
}

TEST_F(GameSkinTest, EffectsMissingFromTheProgramStaySilent) {
    // Undoes the installation made in SetUp. It has to come before Loaded, while the skin has not
    // yet looked for its effects.
    ProgramResources::Install(nullptr);
    GameSkin& s = Loaded();
    SoundManager sounds;
    sounds.Init(nullptr);
    auto* speaker = dynamic_cast<HssSpeaker*>(sounds.GetSpeaker());
    // Walks the effects by number, which relies on their values running from 0 to kSoundEffects -
    // 1 without gaps.
    for (int e = 0; e < GameSkin::kSoundEffects; ++e) {
        HssSound* sound = s.Effect(static_cast<GameSkin::SoundEffect>(e));
        ASSERT_NE(nullptr, sound) << "the object exists all the same";
        EXPECT_FALSE(sound->Device().IsLoaded());
        sounds.PlaySound(*sound);
    }
    // The sound manager is new in this test, so the total itself must be zero and no earlier count
    // is needed.
    EXPECT_EQ(0, speaker->Device().SoundsStarted());
    sounds.Close();
}

// Builds a program folder with four of the archives and leaves out the one behind PictureArchive.
// Images from that archive must come back empty, while those from the others still load.
TEST_F(GameSkinTest, WithoutPkgsOnlyItsPicturesDrawNothing) {
    ScratchFolders folders;
    for (const char* archive : {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgst.vfs"}) {
        std::filesystem::copy_file(std::filesystem::path(ORV_PROGRAM_DIR) / archive,
                                   folders.Program() / archive);
    }
    GameSkin& s = Loaded(240, 320, folders.Program());
    EXPECT_EQ(Vfs::State::Missing, s.PictureArchive()->GetState());
    const struct {
        const char* name;
        ResourceRef reference;
        // Whether the image should have any width once its reference is fetched.
        bool draws;
    } rows[] = {
        {"title", s.Title().Reference(), false},
        {"logo", s.Logo().Reference(), false},
        {"cell strip", s.CellStyle().m_cellStrip, false},
        {"right shadow", s.ScratchImages().Second(), false},
        {"bottom shadow", s.ScratchImages().Third(), false},
        {"plate", s.Plate().Reference(), true},
        {"pad tiles", s.PadImage().Reference(), true},
        {"number font", s.NumberFont(), true},
        {"board tile image", s.BoardStyle().m_boardTile, true},
    };
    for (const auto& row : rows) {
        ResourceRef reference = row.reference;
        Graphic* image = reference.Get();
        // A missing archive is expected to give an image object of zero width, not a null pointer,
        // so users can fetch it without a special case.
        ASSERT_NE(nullptr, image) << row.name << " still makes an image";
        // Compares two truth values, so it fails both when a missing picture has a width and when
        // an available one has none.
        EXPECT_EQ(row.draws, image->GetWidth() > 0) << row.name;
    }
    // The scratch folders are local and go away when this function ends, before TearDown runs.
    // Dropping the skin here keeps it from outliving the folder its archives came from.
    skin.reset();
}

} // namespace
