// CVxTheme: the framework's look. The one theme object opens the framework's three archives,
// defines the framework's 17 slots of the skin resource set when it loads, and holds one style
// record per control kind. Controls copy their record when they are built, so changes to a copy
// stay with its control, and the theme itself never changes after Load.
//
// Sizes are given for 240x320 screens and doubled on hi-res ones. The game's skin derives from
// the theme, runs this Load first and rebinds a few references (the keyboard's key image, the
// application bar's buttons). The framework slots refer to the archives: nothing may load from
// them once the theme is gone.
#pragma once

#include "framework/CVxAppBarStyle.h"
#include "framework/CVxButtonStyle.h"
#include "framework/CVxDialogStyle.h"
#include "framework/CVxFocusStyle.h"
#include "framework/CVxFontStyle.h"
#include "framework/CVxImageViewStyle.h"
#include "framework/CVxKeyboardStyle.h"
#include "framework/CVxLabelStyle.h"
#include "framework/CVxListStyle.h"
#include "framework/CVxListitemStyle.h"
#include "framework/CVxMainWindowStyle.h"
#include "framework/CVxPanelStyle.h"
#include "framework/CVxScrollBarStyle.h"
#include "framework/CVxSliderStyle.h"
#include "framework/CVxSpinnerStyle.h"
#include "framework/CVxTabButtonStyle.h"
#include "framework/CVxTabStripStyle.h"
#include "framework/CVxTabStyle.h"
#include "framework/CVxTabbedViewStyle.h"
#include "framework/CVxTextFrameStyle.h"
#include "media/ResourceRef.h"
#include "media/SkinImage.h"

#include <cstdint>

class Image;
class ResourceSet;
class ResourceSlot;
class Vfs;

class CVxTheme {
public:
    // The framework's slots of the skin resource set.
    enum Slot {
        kScratchTextSlot = 0,
        kTextFontSlot = 1,
        kBoldFontSlot = 2,
        kSmallBlackFontSlot = 3,
        kLargeBlackFontSlot = 4,
        kWhiteFontSlot = 5,
        kKeyboardSymbolFontSlot = 6,
        kButtonSkin1Slot = 7,
        kButtonSkin2Slot = 8,
        kCheckBoxSlot = 9,
        kSpinDigitsSlot = 10,
        kSpinHorizontalUpSlot = 11,
        kSpinHorizontalDownSlot = 12,
        kSpinOverlaySlot = 13,
        kSpinVerticalUpSlot = 14,
        kSpinVerticalDownSlot = 15,
        kColourPickerSlot = 16,
    };
    static constexpr std::uint32_t kColourKey = 0xFF00FF;

    // The one theme: the most recently built one still alive, null before any.
    static CVxTheme* Instance();

    // Opens "fonts.vfs", "plindor.vfs" and "varnix.vfs" in the program's folder; every record
    // stays 0 and every reference unbound until Load.
    CVxTheme();
    CVxTheme(const CVxTheme&) = delete;
    CVxTheme& operator=(const CVxTheme&) = delete;
    virtual ~CVxTheme();

    // Defines the slots, binds the fonts and images and writes the defaults for the screen.
    virtual void Load();

    // The glyph orders of the font strips (see the .cpp).
    static const char16_t* CharacterSetA();
    static const char16_t* CharacterSetB();
    static const char16_t* CharacterSetC();

    Vfs* FontArchive() const { return m_fonts; }
    Vfs* ButtonSkinArchive() const { return m_buttonSkins; }
    Vfs* FrameworkArchive() const { return m_images; }

    // Every text painter draws through the scratch text image; null until it can be made.
    Image* ScratchTextImage();
    // The one theme's scratch text image; null without a theme.
    static Image* ScratchText();
    // The skin of the dialogs' buttons, "Plindor02.bmp".
    static const ResourceSlot& DialogButtonSkin();
    ResourceRef& ColourPicker() { return m_colourPicker; }
    const ResourceRef& TextFont() const { return m_textFont; }
    const ResourceRef& BoldFont() const { return m_boldFont; }
    const ResourceRef& SmallBlackFont() const { return m_smallBlackFont; }
    const ResourceRef& LargeBlackFont() const { return m_largeBlackFont; }
    const ResourceRef& WhiteFont() const { return m_whiteFont; }
    const ResourceRef& KeyboardSymbolFont() const { return m_keyboardSymbolFont; }

    const CVxFocusStyle& Focus() const { return m_focus; }
    const CVxButtonStyle& Button() const { return m_button; }
    const CVxTabButtonStyle& TabButton() const { return m_tabButton; }
    const SkinImage& CheckBoxImage() const { return m_checkBox; }
    const CVxPanelStyle& Panel() const { return m_panel; }
    const CVxImageViewStyle& ImageView() const { return m_imageView; }
    const CVxLabelStyle& Label() const { return m_label; }
    const CVxListStyle& List() const { return m_list; }
    const CVxListitemStyle& Listitem() const { return m_listitem; }
    const CVxMainWindowStyle& MainWindow() const { return m_mainWindow; }
    const CVxScrollBarStyle& ScrollBar() const { return m_scrollBar; }
    const CVxKeyboardStyle& Keyboard() const { return m_keyboard; }
    const CVxSliderStyle& Slider() const { return m_slider; }
    const CVxSpinnerStyle& Spinner() const { return m_spinner; }
    const CVxTabStyle& Tab() const { return m_tab; }
    const CVxTabStripStyle& TabStrip() const { return m_tabStrip; }
    const CVxTabbedViewStyle& TabbedView() const { return m_tabbedView; }
    const CVxAppBarStyle& AppBar() const { return m_appBar; }
    const CVxTextFrameStyle& TextFrame() const { return m_textFrame; }
    const CVxDialogStyle& Dialog() const { return m_dialog; }
    const CVxFontStyle& MessageFont() const { return m_messageFont; }
    // The clear pixels a text keeps between its ink and the border or edge of what holds it:
    // 2, 4 on hi-res screens.
    int TextMargin() const { return m_textMargin; }

protected:
    static ResourceSet& Resources();

    // Load's steps.
    void DefineSlots(ResourceSet& set);
    void BindFontsAndImages(ResourceSet& set);
    void WriteDefaults(bool hiRes);

    Vfs* m_fonts = nullptr;
    Vfs* m_buttonSkins = nullptr;
    Vfs* m_images = nullptr;

    ResourceRef m_scratchText;
    ResourceRef m_colourPicker;
    ResourceRef m_textFont;
    ResourceRef m_boldFont;
    ResourceRef m_smallBlackFont;
    ResourceRef m_largeBlackFont;
    ResourceRef m_whiteFont;
    ResourceRef m_keyboardSymbolFont;

    CVxFocusStyle m_focus;
    CVxButtonStyle m_button;
    CVxTabButtonStyle m_tabButton;
    SkinImage m_checkBox;
    CVxPanelStyle m_panel;
    CVxImageViewStyle m_imageView;
    CVxLabelStyle m_label;
    CVxListStyle m_list;
    CVxListitemStyle m_listitem;
    CVxMainWindowStyle m_mainWindow;
    CVxScrollBarStyle m_scrollBar;
    CVxKeyboardStyle m_keyboard;
    CVxSliderStyle m_slider;
    CVxSpinnerStyle m_spinner;
    CVxTabStyle m_tab;
    CVxTabStripStyle m_tabStrip;
    CVxTabbedViewStyle m_tabbedView;
    CVxAppBarStyle m_appBar;
    CVxTextFrameStyle m_textFrame;
    CVxDialogStyle m_dialog;
    CVxFontStyle m_messageFont;
    int m_textMargin = 0;
};
