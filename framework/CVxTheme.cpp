// CVxTheme: the archives, the framework slots and the defaults of every style record.
//
// The character sets give the order of the glyphs in each font strip. Set C: printable ASCII
// (space to '~'), then '_', U+00AC and U+00A6. Set B: printable ASCII, '_', then code page
// 1252's positions 0x80 to 0xFF in order, its undefined positions kept as U+0081, U+008D,
// U+008F, U+0090 and U+009D and 0xA0 as a plain space. Set A: set B with the backslash written
// twice, so glyphs 60 and 61 are both the backslash (the text font's strip was drawn so).
#include "framework/CVxTheme.h"

#include "foundation/Vfs.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/ResourceSet.h"

#include <string>

namespace {

// Sets up the shared look in two stages. The constructor opens three archives for the current
// screen and registers the object as the current theme; Load then defines the framework slots over
// those archives, binds fonts and images to the slots, and fills the style records with colours
// and sizes. The slots live in the shared ResourceSet but read from archives this object owns, so
// the theme has to outlive their loading.
CVxTheme* g_theme = nullptr;

// Code page 1252 from 0x80 to 0x9F; 0 marks an undefined position, which keeps its own code.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Gives 95 characters, each at index code minus 0x20: 'A' (0x41) is glyph 33 and the backslash
// (0x5C) glyph 60.
std::u16string Ascii() {
    std::u16string s;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        s += c;
    }
    return s;
}

// Adds exactly one character for each of the 128 positions, since leaving one out would shift
// every later glyph. 0x80 becomes U+20AC from the table, 0x81 finds 0 there and stays U+0081, and
// 0xE9 lies past the table and goes through unchanged.
std::u16string CodePageHigh() {
    std::u16string s;
    for (char16_t c = 0x80; c <= 0xFF; ++c) {
        if (c < 0xA0) {
            s += kHighControls[c - 0x80] != 0 ? kHighControls[c - 0x80] : c;
        } else {
            s += c == 0xA0 ? u' ' : c;
        }
    }
    return s;
}

// The three flags are positional: high resolution, square, landscape. The constructor hands one
// result to all three archives, so they agree on the screen.
VfsVariant ScreenVariant() {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    return {screen.IsHiRes(), screen.IsSquare(), screen.IsLandscape()};
}

} // namespace

// The string is built on the first call and kept in a function static, so the returned pointer
// stays valid after the call. The other two sets work the same way. This one has 95 + 3 = 98
// characters.
const char16_t* CVxTheme::CharacterSetC() {
    static const std::u16string set = Ascii() + u"_\u00AC\u00A6";
    return set.c_str();
}

// 95 + 1 + 128 = 224 characters, in the order of the strip.
const char16_t* CVxTheme::CharacterSetB() {
    static const std::u16string set = Ascii() + u"_" + CodePageHigh();
    return set.c_str();
}

const char16_t* CVxTheme::CharacterSetA() {
    static const std::u16string set = [] {
        // Copying from a plain pointer stops at the first NUL. Set B has none, because
        // CodePageHigh replaces the zeros of its table with the position's own code.
        std::u16string s = CharacterSetB();
        // Index 60 is the backslash's own place (0x5C - 0x20), so the old one moves to 61 and
        // everything after it moves up by one, for 225 characters in all.
        s.insert(s.begin() + 60, u'\\');
        return s;
    }();
    return set.c_str();
}

// Null before a theme is constructed and after the current one is destroyed, so callers have to
// check.
CVxTheme* CVxTheme::Instance() {
    return g_theme;
}

ResourceSet& CVxTheme::Resources() {
    return ResourceSet::Instance();
}

CVxTheme::CVxTheme() {
    const VfsVariant screen = ScreenVariant();
    m_fonts = new Vfs(u"fonts.vfs", screen);
    m_buttonSkins = new Vfs(u"plindor.vfs", screen);
    m_images = new Vfs(u"varnix.vfs", screen);
    // The latest theme constructed becomes the current one, replacing any earlier one.
    g_theme = this;
}

// The references go first (the members would release them anyway), then the archives their
// slots load from.
CVxTheme::~CVxTheme() {
    // If a newer theme has taken over, its registration must survive the end of this one.
    if (g_theme == this) {
        g_theme = nullptr;
    }
    m_scratchText.Unbind();
    m_colourPicker.Unbind();
    delete m_images;
    delete m_buttonSkins;
    delete m_fonts;
}

// Null when the image cannot be had or is some other kind of Graphic; the cast passes a null
// through.
Image* CVxTheme::ScratchTextImage() {
    return dynamic_cast<Image*>(m_scratchText.Get());
}

Image* CVxTheme::ScratchText() {
    CVxTheme* theme = Instance();
    return theme != nullptr ? theme->ScratchTextImage() : nullptr;
}

const ResourceSlot& CVxTheme::DialogButtonSkin() {
    return Resources().FrameworkSlot(kButtonSkin2Slot);
}

// The order matters: slots are defined before references are bound to them, and two of those
// bindings take hold of their slot at once. Calling it again puts the fields written by
// WriteDefaults back to their defaults.
void CVxTheme::Load() {
    ResourceSet& set = Resources();
    DefineSlots(set);
    BindFontsAndImages(set);
    WriteDefaults(Graphics::Instance().Screen().IsHiRes());
}

void CVxTheme::DefineSlots(ResourceSet& set) {
    const bool hiRes = Graphics::Instance().Screen().IsHiRes();
    const int scale = hiRes ? 2 : 1;
    auto slot = [&set](int index) -> ResourceSlot& { return set.FrameworkSlot(index); };
    // A blank image of 1280 x 20 pixels, or 2560 x 40 on a high-resolution screen.
    set.DefineBlankKeyedImage(slot(kScratchTextSlot), 1280 * scale, 20 * scale, kColourKey);
    // The string lists the glyphs in strip order, so it has to change together with the bitmap:
    // the space is glyph 0, '0' glyph 3 and 'A' glyph 13.
    set.DefineVfsFont(slot(kSmallBlackFontSlot), m_fonts, u"Skin_FONT_RGB_20_BLACK.bmp", kColourKey,
                      u" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-");
    set.DefineVfsAlphaFont(slot(kTextFontSlot), m_fonts, u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp",
                           CharacterSetA());
    // This set has no lower-case letters or punctuation, so captions in the bold font need
    // capitals, digits and spaces.
    set.DefineVfsAlphaFont(slot(kBoldFontSlot), m_fonts, u"Skin_FONT_FAC_20_XCELSION_BOLD.bmp",
                           u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    set.DefineVfsFont(slot(kLargeBlackFontSlot), m_fonts, u"Skin_FONT_RGB_26_BLACK.bmp", kColourKey,
                      CharacterSetB());
    set.DefineVfsFont(slot(kWhiteFontSlot), m_fonts, u"Skin_FONT_RGB_28_WHITE.bmp", kColourKey,
                      CharacterSetC());
    // The symbols are reached through the letters A to D: a caption "B" stands for the second
    // glyph.
    set.DefineVfsFont(slot(kKeyboardSymbolFontSlot), m_fonts, u"Skin_FONT_SIPSPECIAL.bmp",
                      kColourKey, u"ABCD");
    // Each button skin is defined from a pair of bitmaps as an alpha image, the kind CVxSkinSlices
    // needs to tile its middle pieces.
    set.DefineVfsAlphaImage(slot(kButtonSkin1Slot), m_buttonSkins, u"Plindor01.bmp",
                            u"Plindor01_A.bmp");
    set.DefineVfsAlphaImage(slot(kButtonSkin2Slot), m_buttonSkins, u"Plindor02.bmp",
                            u"Plindor02_A.bmp");
    const struct {
        int index;
        const char16_t* name;
    } keyed[] = {
        {kCheckBoxSlot, u"Skin_CHECKBOX.bmp"},
        {kSpinDigitsSlot, u"Skin_SPINDIGITS.bmp"},
        {kSpinHorizontalUpSlot, u"Skin_SPINHUP.bmp"},
        {kSpinHorizontalDownSlot, u"Skin_SPINHDOWN.bmp"},
        {kSpinOverlaySlot, u"Skin_SPINOVERLAY.bmp"},
        {kSpinVerticalUpSlot, u"Skin_SPINVUP.bmp"},
        {kSpinVerticalDownSlot, u"Skin_SPINVDOWN.bmp"},
    };
    for (const auto& entry : keyed) {
        set.DefineVfsKeyedImage(slot(entry.index), m_images, entry.name, kColourKey);
    }
    // Defined without a colour key, unlike the seven images above.
    set.DefineVfsImage(slot(kColourPickerSlot), m_images, u"Skin_COLOURPICKER.bmp");
}

void CVxTheme::BindFontsAndImages(ResourceSet& set) {
    auto slot = [&set](int index) -> ResourceSlot& { return set.FrameworkSlot(index); };
    m_smallBlackFont.BindTo(slot(kSmallBlackFontSlot), false);
    m_textFont.BindTo(slot(kTextFontSlot), false);
    m_boldFont.BindTo(slot(kBoldFontSlot), false);
    m_largeBlackFont.BindTo(slot(kLargeBlackFontSlot), false);
    m_whiteFont.BindTo(slot(kWhiteFontSlot), false);
    m_keyboardSymbolFont.BindTo(slot(kKeyboardSymbolFontSlot), false);

    // Must follow the binding of m_textFont, since each painter takes over what that reference
    // names at this moment. Only the font is set; the painters' colours are left alone.
    for (CVxTextPainter* painter :
         {&m_button.m_font, &m_panel.m_font, &m_label.m_font, &m_listitem.m_font,
          &m_tabStrip.m_font, &m_keyboard.m_keyFont, &m_tabbedView.m_font, &m_textFrame.m_font,
          &m_messageFont.m_font}) {
        painter->SetFont(m_textFont);
    }
    m_keyboard.m_specialFont.SetFont(m_keyboardSymbolFont);
    m_checkBox.Reference().BindTo(slot(kCheckBoxSlot), false);
    m_spinner.m_verticalUpImage.BindTo(slot(kSpinVerticalUpSlot), false);
    m_spinner.m_verticalDownImage.BindTo(slot(kSpinVerticalDownSlot), false);
    m_spinner.m_horizontalUpImage.BindTo(slot(kSpinHorizontalUpSlot), false);
    m_spinner.m_horizontalDownImage.BindTo(slot(kSpinHorizontalDownSlot), false);
    m_spinner.m_digitsImage.BindTo(slot(kSpinDigitsSlot), false);
    m_spinner.m_overlayImage.BindTo(slot(kSpinOverlaySlot), false);

    // Bound with true, unlike the references above: the theme holds these two until its destructor
    // unbinds them.
    m_scratchText.BindTo(slot(kScratchTextSlot), true);
    m_colourPicker.BindTo(slot(kColourPickerSlot), true);
}

// Pixel sizes are written for a normal screen and multiplied by s; colours, opacities and flags
// are not. A button of 70 x 25 becomes 140 x 50 on a high-resolution screen. A new size field
// needs the factor as well.
void CVxTheme::WriteDefaults(bool hiRes) {
    const int s = hiRes ? 2 : 1;
    m_textMargin = 2 * s;

    m_focus.m_focusColour = 0x64FF64;

    // Blue is the high byte: 0xFF9696 is blue 255, green 150, red 150, a light blue. Opacity 220
    // of 255 is about 86 percent.
    m_button.m_normalColour = 0xFF9696;
    m_button.m_normalOpacity = 220;
    m_button.m_pressedColour = 0x78FF78;
    m_button.m_pressedOpacity = 150;
    // The border is off, yet its colours and opacities are filled in, so a skin can turn it on
    // with the flag alone.
    m_button.m_borderShown = false;
    m_button.m_borderColour = 0x000000;
    m_button.m_pressedBorderColour = 0x329632;
    m_button.m_borderOpacity = 220;
    m_button.m_pressedBorderOpacity = 150;
    m_button.m_smallButtonHeight = 17 * s;
    m_button.m_smallButtonWidth = 17 * s;
    m_button.m_buttonHeight = 25 * s;
    m_button.m_buttonWidth = 70 * s;
    m_button.m_clickSound = nullptr;

    m_tabButton.m_normalColour = 0xC8C8C8;
    m_tabButton.m_normalOpacity = 255;
    m_tabButton.m_checkedColour = 0xFFFFFF;
    m_tabButton.m_checkedOpacity = 255;
    m_tabButton.m_normalBorderColour = 0x000000;
    m_tabButton.m_checkedBorderColour = 0x000000;
    m_tabButton.m_normalBorderOpacity = 255;
    m_tabButton.m_checkedBorderOpacity = 255;

    m_panel.m_backgroundColour = 0xFFFFFF;
    m_panel.m_backgroundOpacity = 255;
    // Blue 0, green 50, red 50: a dark olive, not a dark teal.
    m_panel.m_borderColour = 0x003232;
    m_panel.m_borderOpacity = 255;
    m_panel.m_titleHeight = 17 * s;
    m_panel.m_titleColour = 0x969696;
    m_panel.m_titleOpacity = 255;

    m_imageView.m_backgroundShown = false;
    m_imageView.m_backgroundColour = 0xC8C8C8;
    m_imageView.m_backgroundOpacity = 255;
    m_imageView.m_imageOpacity = 255;

    m_label.m_backgroundShown = false;
    m_label.m_backgroundColour = 0xFFFFFF;
    m_label.m_backgroundOpacity = 255;

    m_list.m_borderShown = true;
    m_list.m_borderColour = 0x000000;
    m_list.m_borderOpacity = 255;
    m_list.m_backgroundShown = true;
    m_list.m_backgroundColour = 0xC8C8C8;
    m_list.m_backgroundOpacity = 255;

    m_listitem.m_borderShown = true;
    m_listitem.m_borderColour = 0x000000;
    m_listitem.m_borderOpacity = 255;
    m_listitem.m_backgroundShown = true;
    // Items are light yellow (red and green 255, blue 100), and light blue when selected.
    m_listitem.m_backgroundColour = 0x64FFFF;
    m_listitem.m_backgroundOpacity = 255;
    m_listitem.m_selectedColour = 0xFF6464;
    m_listitem.m_selectedOpacity = 255;
    m_listitem.m_itemHeight = 16 * s;

    // Pure blue in this byte order, while the scroll bar's thumb, 0x0000FF, is pure red.
    m_mainWindow.m_barColour = 0xFF0000;
    m_mainWindow.m_barLineColour = 0x000000;
    m_mainWindow.m_topBarHeight = 19 * s;
    m_mainWindow.m_bottomBarHeight = 25 * s;

    m_scrollBar.m_trackColour = 0xFFFFFF;
    m_scrollBar.m_thumbColour = 0x0000FF;
    // One opacity serves the whole bar apart from its border, which has its own.
    m_scrollBar.m_opacity = 150;
    m_scrollBar.m_thickness = 8 * s;
    m_scrollBar.m_borderShown = true;
    m_scrollBar.m_borderColour = 0x000000;
    m_scrollBar.m_borderOpacity = 100;

    // A pressed key is drawn fainter than a resting one, 100 against 255.
    m_keyboard.m_pressedOpacity = 100;
    m_keyboard.m_normalOpacity = 255;
    m_keyboard.m_backgroundColour = 0x646464;
    m_keyboard.m_rowHeight = 15 * s;

    m_slider.m_backgroundColour = 0x000000;
    m_slider.m_inset = 0;
    m_slider.m_backgroundOpacity = 150;
    m_slider.m_frameBorderColour = 0x000000;
    m_slider.m_emptyColour = 0xFFFFFF;
    m_slider.m_filledColour = 0x969696;
    m_slider.m_barBorderColour = 0x000000;
    m_slider.m_thickness = 10 * s;
    m_slider.m_notBelowDefault = false;
    m_slider.m_barOpacity = 150;
    m_slider.m_barBorderShown = true;

    m_spinner.m_size = 10 * s;
    m_spinner.m_overlayOpacity = 100;

    m_tab.m_borderColour = 0x000000;
    m_tab.m_borderOpacity = 200;
    m_tab.m_backgroundColour = 0xFFFFFF;
    m_tab.m_backgroundOpacity = 255;

    m_tabStrip.m_buttonBorderColour = 0x000000;
    m_tabStrip.m_buttonBorderOpacity = 200;

    m_tabbedView.m_stripHeight = 22 * s;

    m_appBar.m_buttonSize = 18 * s;
    // Cell numbers rather than pixels, so they are not scaled; cell 1 lies between the two.
    m_appBar.m_shutdownCell = 0;
    m_appBar.m_minimiseCell = 2;

    m_textFrame.m_borderShown = true;
    m_textFrame.m_borderColour = 0x000000;
    m_textFrame.m_borderOpacity = 255;
    m_textFrame.m_caretColour = 0x966464;
    m_textFrame.m_backgroundShown = true;
    m_textFrame.m_backgroundColour = 0xE6E6E6;
    m_textFrame.m_backgroundOpacity = 255;
    m_textFrame.m_textOpacity = 255;

    m_dialog.m_backgroundShown = true;
    m_dialog.m_backgroundColour = 0xFFFFFF;
    // About 78 percent, so what lies behind a dialog shows through, whereas panels are opaque at
    // 255.
    m_dialog.m_backgroundOpacity = 200;
    m_dialog.m_borderShown = true;
    m_dialog.m_borderColour = 0x000000;
    m_dialog.m_borderOpacity = 200;
}
