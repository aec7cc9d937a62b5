// GameSkin: the game's archives, slots, references, sizes and sound effects.
//
// The slots are defined in a fixed order (the blank images first, then the pictures of
// "pkgs.vfs", then the strips and fonts of "pkgst.vfs"); each is defined exactly once per Load.
#include "game/GameSkin.h"

#include "foundation/Vfs.h"
#include "media/GameResourceSet.h"
#include "media/Graphics.h"
#include "media/HssSound.h"

namespace {

GameSkin* g_skin = nullptr;

VfsVariant ScreenVariant() {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    return {screen.IsHiRes(), screen.IsSquare(), screen.IsLandscape()};
}

} // namespace

GameSkin* GameSkin::Instance() {
    return g_skin;
}

GameSkin::GameSkin() {
    const VfsVariant screen = ScreenVariant();
    m_pictures = new Vfs(u"pkgs.vfs", screen);
    m_strips = new Vfs(u"pkgst.vfs", screen);
    g_skin = this;
}

// The held images are given back before the archives their slots name go; the framework part
// goes last.
GameSkin::~GameSkin() {
    if (g_skin == this) {
        g_skin = nullptr;
    }
    for (auto& sound : m_sounds) {
        sound.reset();
    }
    m_spareKeyed.Unbind();
    m_boardView.m_boardTile.Unbind();
    delete m_strips;
    delete m_pictures;
}

void GameSkin::Load() {
    CVxTheme::Load();
    GameResourceSet& set = GameResourceSet::Instance();
    const int scale = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    CreateSounds();
    DefineBlankSlots(set, scale);
    DefineArchiveSlots(set);
    BindFrameworkStyles(set);
    BindReferences(set);
    BindHolders(set);
    WriteSizes(set, scale);
}

// An effect whose resource is missing or unreadable stays, silent.
void GameSkin::CreateSounds() {
    for (auto& sound : m_sounds) {
        sound = std::make_unique<HssSound>();
    }
    for (int i = 0; i < kSoundEffects; ++i) {
        m_sounds[static_cast<std::size_t>(i)]->Load(kSoundIds[static_cast<std::size_t>(i)]);
    }
}

// The spare keyed image is held from here on, so it exists before any frame draws.
void GameSkin::DefineBlankSlots(GameResourceSet& set, int scale) {
    set.DefineBlankImage(set.GameSlot(kBoardTileSlot), 78 * scale, 78 * scale);
    set.DefineBlankKeyedImage(set.GameSlot(kSpareKeyedSlot), 240 * scale, 240 * scale, kColourKey);
    m_spareKeyed.BindTo(set.GameSlot(kSpareKeyedSlot), true);
}

void GameSkin::DefineArchiveSlots(GameResourceSet& set) {
    auto slot = [&set](int index) -> ResourceSlot& { return set.GameSlot(index); };
    set.DefineVfsImage(slot(kLogoSlot), m_pictures, u"Skin_LOGO_fire.jpg");
    set.DefineVfsKeyedImage(slot(kCellStripSlot), m_pictures, u"Skin_TILES.bmp", kColourKey);
    set.DefineVfsAlphaImage(slot(kScratchShadowRightSlot), m_pictures, u"Skin_SCRATCHSHADOWR.bmp",
                            u"Skin_SCRATCHSHADOWR_A.bmp");
    set.DefineVfsAlphaImage(slot(kScratchShadowBottomSlot), m_pictures, u"Skin_SCRATCHSHADOWB.bmp",
                            u"Skin_SCRATCHSHADOWB_A.bmp");
    set.DefineVfsAlphaImage(slot(kTitleSlot), m_pictures, u"Skin_SUDOKU.bmp", u"Skin_SUDOKU_A.bmp");

    set.DefineVfsFont(slot(kStripFontSlot), m_strips, u"Skin_FONT_STRIP.bmp", kColourKey,
                      u" 123456789");
    set.DefineVfsAlphaFont(slot(kNumberFontSlot), m_strips, u"Skin_FONT_BLUNT_FAC.bmp",
                           u" 0123456789?X");
    set.DefineVfsAlphaFont(slot(kSmallNumberFontSlot), m_strips, u"Skin_FONT_SCRATCH_FAC.bmp",
                           u" 0123456789");
    set.DefineVfsAlphaFont(slot(kCaptionFontSlot), m_strips, u"Skin_FONT_CAPTION_FAC.bmp",
                           CharacterSetC());
    const struct {
        int index;
        const char16_t* name;
    } keyed[] = {
        {kBoardTilesSlot, u"Skin_BACKGROUND_SELECT.bmp"},
        {kMenuButtonsSlot, u"Skin_MENUBUTTONS.bmp"},
        {kPlateSlot, u"Skin_PLATE.bmp"},
        {kStateButtonsSlot, u"Skin_STATEBUTTONS.bmp"},
        {kScratchTilesSlot, u"Skin_SCRATCHTILES.bmp"},
        {kPadTilesSlot, u"Skin_SCRATCHTILES2.bmp"},
        {kTaskButtonsSlot, u"Skin_TASKBUTTONS.bmp"},
    };
    for (const auto& entry : keyed) {
        set.DefineVfsKeyedImage(slot(entry.index), m_strips, entry.name, kColourKey);
    }
}

// The keyboard's key image is bound to a slot nothing defines, so the keyboard draws no keys
// of its own.
void GameSkin::BindFrameworkStyles(GameResourceSet& set) {
    m_appBar.m_buttonImage.BindTo(set.GameSlot(kTaskButtonsSlot), false);
    m_keyboard.m_keyImage.BindTo(set.GameSlot(kKeyboardKeySlot), false);
}

void GameSkin::BindReferences(GameResourceSet& set) {
    const struct {
        ResourceRef& reference;
        int slot;
    } bindings[] = {
        {m_taskButtons, kTaskButtonsSlot}, {m_menuButtons, kMenuButtonsSlot},
        {m_plateStrip, kPlateSlot},        {m_stateButtons, kStateButtonsSlot},
        {m_padTiles, kPadTilesSlot},       {m_titlePicture, kTitleSlot},
        {m_cellStrip, kCellStripSlot},     {m_boardTiles, kBoardTilesSlot},
        {m_numberFont, kNumberFontSlot},   {m_smallNumberFont, kSmallNumberFontSlot},
        {m_spareKeyed, kSpareKeyedSlot},   {m_captionFont, kCaptionFontSlot},
    };
    for (const auto& b : bindings) {
        b.reference.BindTo(set.GameSlot(b.slot), false);
    }
}

// The board tile image is held from here on: the game-play screen draws into it.
void GameSkin::BindHolders(GameResourceSet& set) {
    m_boardView.m_signFont.BindTo(set.FrameworkSlot(kTextFontSlot), false);
    m_boardView.m_boardTile.BindTo(set.GameSlot(kBoardTileSlot), true);
    m_plate.Reference().BindTo(set.GameSlot(kPlateSlot), false);
    m_logo.Reference().BindTo(set.GameSlot(kLogoSlot), false);
    m_title.Reference().BindTo(set.GameSlot(kTitleSlot), false);
    m_padImage.Reference().BindTo(set.GameSlot(kPadTilesSlot), false);
    m_boardCell.m_cellStrip.BindTo(set.GameSlot(kCellStripSlot), false);
    m_boardCell.m_pencilFont.BindTo(set.GameSlot(kSmallNumberFontSlot), false);
}

void GameSkin::WriteSizes(GameResourceSet& set, int scale) {
    m_boardCell.m_cellWidth = 26 * scale;
    m_boardCell.m_cellHeight = 26 * scale;

    m_boardView.m_cellWidth = 26 * scale;
    m_boardView.m_cellHeight = 26 * scale;
    m_boardView.m_boxGap = 3 * scale;
    m_boardView.m_gridColour = 0x646464;
    m_boardView.m_gridOpacity = 255;

    m_scratchImages.First().BindTo(set.GameSlot(kScratchTilesSlot), false);
    m_scratchImages.SetCellSize(20 * scale, 20 * scale);
    m_scratchImages.Second().BindTo(set.GameSlot(kScratchShadowRightSlot), false);
    m_scratchImages.Third().BindTo(set.GameSlot(kScratchShadowBottomSlot), false);
    m_scratchImages.Fourth().BindTo(set.GameSlot(kScratchTilesSlot), false);

    m_padButtonHeight = 14 * scale;
    m_padButtonWidth = 16 * scale;
}
