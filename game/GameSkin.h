// GameSkin: the game's look and sound, the program's one theme. On top of the framework theme it
// opens the game's two archives ("pkgs.vfs" and "pkgst.vfs") when it is built, and its Load,
// run once after the sound device is open, loads the framework theme, the seven sound effects
// and the game slots of the skin resource set, and binds the references, style values and sizes
// that the game's screens read when they are built.
//
// Sizes are chosen once, at Load, from the screen's hi-res flag: every hi-res size is exactly
// twice the other. Only the board tile image and the spare keyed image stay loaded from Load to
// exit; every other image loads when a frame first draws it. A missing archive or entry is not
// reported: its images have no surface and draw nothing.
#pragma once

#include "framework/CVxTheme.h"
#include "game/BoardCellStyle.h"
#include "game/BoardViewStyle.h"
#include "media/ImageSet.h"
#include "media/ResourceRef.h"
#include "media/SkinImage.h"

#include <array>
#include <memory>

class GameResourceSet;
class HssSound;
class Vfs;

class GameSkin : public CVxTheme {
public:
    // The game's slots of the skin resource set; slot 1 holds the caption font, slot 2 stays
    // empty.
    enum Slot {
        kBoardTileSlot = 0,
        kCaptionFontSlot = 1,
        kKeyboardKeySlot = 2,
        kPlateSlot = 3,
        kMenuButtonsSlot = 4,
        kStateButtonsSlot = 5,
        kTaskButtonsSlot = 6,
        kLogoSlot = 7,
        kScratchTilesSlot = 8,
        kPadTilesSlot = 9,
        kCellStripSlot = 10,
        kBoardTilesSlot = 11,
        kScratchShadowRightSlot = 12,
        kScratchShadowBottomSlot = 13,
        kTitleSlot = 14,
        kStripFontSlot = 15,
        kNumberFontSlot = 16,
        kSmallNumberFontSlot = 17,
        kSpareKeyedSlot = 18,
    };
    // The effects by role, in the order they load.
    enum SoundEffect {
        kClickSound,
        kChimeSound,
        kEntrySound,
        kGameStartSound,
        kTierHighlightSound,
        kTierExpiredSound,
        kErrorSound,
        kSoundEffects,
    };
    // The program resource each effect loads from, by role.
    static constexpr std::array<int, kSoundEffects> kSoundIds = {122, 132, 145, 133, 123, 176, 134};

    // The most recently built skin still alive, null before any.
    static GameSkin* Instance();

    // Opens the framework's archives, then "pkgs.vfs" and "pkgst.vfs" in the program's folder;
    // nothing is bound and no sound exists until Load.
    GameSkin();
    ~GameSkin() override;

    void Load() override;

    // Null before Load.
    HssSound* Effect(SoundEffect effect) const {
        return m_sounds[static_cast<std::size_t>(effect)].get();
    }

    Vfs* PictureArchive() const { return m_pictures; }
    Vfs* StripArchive() const { return m_strips; }

    ResourceRef& TaskButtons() { return m_taskButtons; }
    ResourceRef& MenuButtons() { return m_menuButtons; }
    ResourceRef& PlateStrip() { return m_plateStrip; }
    ResourceRef& StateButtons() { return m_stateButtons; }
    ResourceRef& PadTiles() { return m_padTiles; }
    ResourceRef& TitlePicture() { return m_titlePicture; }
    ResourceRef& CellStrip() { return m_cellStrip; }
    ResourceRef& BoardTiles() { return m_boardTiles; }
    ResourceRef& NumberFont() { return m_numberFont; }
    ResourceRef& SmallNumberFont() { return m_smallNumberFont; }
    ResourceRef& SpareKeyedImage() { return m_spareKeyed; }
    // A small font for the captions of buttons too low for the text font (the step browser's).
    ResourceRef& CaptionFont() { return m_captionFont; }

    const BoardViewStyle& BoardStyle() const { return m_boardView; }
    const BoardCellStyle& CellStyle() const { return m_boardCell; }
    // Board view and game-play screen draw into the board tile image.
    ResourceRef& BoardTileImage() { return m_boardView.m_boardTile; }

    const SkinImage& Plate() const { return m_plate; }
    const SkinImage& Logo() const { return m_logo; }
    const SkinImage& Title() const { return m_title; }
    // The scratch pad's tiles, their cell size and its two shadows.
    ImageSet& ScratchImages() { return m_scratchImages; }
    const SkinImage& PadImage() const { return m_padImage; }
    int PadButtonWidth() const { return m_padButtonWidth; }
    int PadButtonHeight() const { return m_padButtonHeight; }

private:
    // Load's steps after the framework theme.
    void CreateSounds();
    void DefineBlankSlots(GameResourceSet& set, int scale);
    void DefineArchiveSlots(GameResourceSet& set);
    void BindFrameworkStyles(GameResourceSet& set);
    void BindReferences(GameResourceSet& set);
    void BindHolders(GameResourceSet& set);
    void WriteSizes(GameResourceSet& set, int scale);

    ResourceRef m_taskButtons;
    ResourceRef m_menuButtons;
    ResourceRef m_plateStrip;
    ResourceRef m_stateButtons;
    ResourceRef m_padTiles;
    ResourceRef m_titlePicture;
    ResourceRef m_cellStrip;
    ResourceRef m_boardTiles;
    ResourceRef m_numberFont;
    ResourceRef m_smallNumberFont;
    ResourceRef m_spareKeyed;
    ResourceRef m_captionFont;
    std::array<std::unique_ptr<HssSound>, kSoundEffects> m_sounds;
    BoardViewStyle m_boardView;
    BoardCellStyle m_boardCell;
    SkinImage m_plate;
    SkinImage m_logo;
    SkinImage m_title;
    ImageSet m_scratchImages;
    SkinImage m_padImage;
    int m_padButtonWidth = 0;
    int m_padButtonHeight = 0;
    Vfs* m_pictures = nullptr;
    Vfs* m_strips = nullptr;
};
