// OptionsScreen: building the six pages, keeping the option bytes in step with the boxes, the
// colour samples and the Extreme spinners, and the layout.
#include "game/screens/OptionsScreen.h"

#include "foundation/MemberDelegate.h"
#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameColourPicker.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameImageView.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameSpinner.h"
#include "framework/CVxFrameTab.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameTabStrip.h"
#include "framework/CVxFrameTabView.h"
#include "framework/CVxTheme.h"
#include "game/GameFlow.h"
#include "game/GameSkin.h"
#include "media/Graphic.h"
#include "media/Graphics.h"

#include <algorithm>

namespace {

constexpr int kPageOpacity = 180;
// 240 x 320 sizes; every one doubles on hi-res screens.
constexpr int kTileSize = 78;
// Rows are 17 high and start every 19, which leaves a gap of 2 between them.
constexpr int kRowPitch = 19;
constexpr int kRowHeight = 17;
constexpr int kStripHeight = 17;
// A faint grey behind the tile chooser, so that a pale tile stands out from the white page.
constexpr uint32_t kTileBackgroundColour = 0x323232;
constexpr int kTileBackgroundOpacity = 25;
// The tabs' fill behind the white captions: the application bar's blue, brighter when chosen.
constexpr uint32_t kTabColour = 0x5E3C26;
constexpr uint32_t kChosenTabColour = 0x9A6A40;

// The order must follow the minimum and maximum counts in Options, because one index picks the
// name and both counts.
constexpr const char16_t* kTechniqueNames[Options::kTechniques] = {
    u"Triples", u"Quads+", u"XWings", u"XYWings", u"Swordfish", u"Jellyfish", u"Colours"};

int Scale() {
    return Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
}

} // namespace

// Builds every page and control once from the current options. Afterwards the boxes and colour
// pickers write to m_options as soon as they change and the tile view holds a link to its option,
// while the Extreme wheels are read back in OnOk. The order matters: pages before the controls
// added to them, boxes before the symmetry group, samples before the signals that recolour them.
OptionsScreen::OptionsScreen(const CVxFrameDialogParams& params, GameFlow& flow)
    : CVxFrameDialog(params), m_flow(flow), m_options(flow.TheOptions()) {
    using Self = OptionsScreen;
    Handler* onOk = CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnOk));
    Handler* onNumber =
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnNumberColourPicked));
    Handler* onPencil =
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnPencilColourPicked));
    m_boxHandler = CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnBoxChanged));
    m_ok = CreateSkinButton(u"OK", CVxTheme::DialogButtonSkin(), this);

    m_tabView = CreateTabView();
    m_pages[kGamePage] = CreateTab(u"Game");
    m_pages[kSymPage] = CreateTab(u"Sym");
    m_pages[kPencilPage] = CreateTab(u"Pencil");
    m_pages[kBoardPage] = CreateTab(u"Board");
    m_pages[kShapesPage] = CreateTab(u"Shapes");
    // Built only to be added: a page the view does not own would be owned by nothing.
    const bool extreme = m_options.m_greaterLess == 0;
    // The page and its wheels exist only if greater/less was off at construction. Later code tests
    // their pointers for null instead of reading the option again, so a change of the option while
    // the screen exists cannot lead it to missing controls.
    if (extreme) {
        m_pages[kExtremePage] = CreateTab(u"Extreme");
    }
    for (CVxFrameTab* page : m_pages) {
        if (page != nullptr) {
            m_tabView->AddPage(page);
        }
    }
    // Must follow the AddPage loop, since it styles the tab buttons the strip has at that moment.
    StyleTabs();

    CreateCheckboxes();
    // Bindings 9 to 12 are the four symmetry boxes, because nine Game rows come before them in the
    // CreateCheckboxes table. Adding, removing or moving a row ahead of them means changing this
    // 9.
    for (int i = 0; i < 4; ++i) {
        m_symmetryGroup.Add(m_bindings[9 + i].m_box->Button());
    }
    m_symmetryGroup.SetEnabled(true);
    if (extreme) {
        CreateExtremeControls();
    }

    m_numberPicker = CreateColourPicker(m_options.m_numberColour);
    m_pencilPicker = CreateColourPicker(m_options.m_pencilColour);
    m_pencilSample = CreatePencilColourSample();
    m_numberSample = CreateNumberColourSample();
    m_tileView = CreateTileView();
    CVxFrameTab* pencil = m_pages[kPencilPage];
    pencil->AddChild(m_numberSample);
    pencil->AddChild(m_numberPicker);
    pencil->AddChild(m_pencilSample);
    pencil->AddChild(m_pencilPicker);
    m_pages[kBoardPage]->AddChild(m_tileView);

    // Connected last: the pickers already have their starting colours and the samples exist, so
    // the handlers have everything they use.
    m_ok->ClickSignal()->Connect(onOk);
    m_numberPicker->ChangedSignal()->Connect(onNumber);
    m_pencilPicker->ChangedSignal()->Connect(onPencil);
}

// The group lets go of its buttons before the dialog deletes them.
OptionsScreen::~OptionsScreen() = default;

// The table's order becomes the order of m_bindings, which the constructor relies on for the
// symmetry group. Row numbers count from 0 on each page. The Pencil page stops at row 4 because
// the colour samples and pickers take rows 5 to 8, and the Board page has just row 0 because the
// tile chooser starts at row 1. The table must have exactly kCheckboxes rows: too many do not
// compile, and too few leave null options that CreateCheckbox would read.
void OptionsScreen::CreateCheckboxes() {
    const struct {
        Page page;
        int row;
        const char16_t* caption;
        uint8_t* option;
    } boxes[kCheckboxes] = {
        {kGamePage, 0, u"Show splashscreen", &m_options.m_showSplash},
        {kGamePage, 1, u"Play sound effects", &m_options.m_playSound},
        {kGamePage, 2, u"Highlight obvious mistakes", &m_options.m_highlightObvious},
        {kGamePage, 3, u"Highlight incorrect answer", &m_options.m_highlightIncorrect},
        {kGamePage, 4, u"Ensure pure logic solutions", &m_options.m_pureLogic},
        {kGamePage, 5, u"Show numbers over highlights", &m_options.m_numbersOverHighlights},
        {kGamePage, 6, u"Default save name to board seed", &m_options.m_saveNameIsSeed},
        {kGamePage, 7, u"Show stats after generation", &m_options.m_statsAfterGeneration},
        {kGamePage, 8, u"Screenshot on help", &m_options.m_screenshotOnHelp},
        {kSymPage, 0, u"Point Symmetrical", &m_options.m_pointSymmetry},
        {kSymPage, 1, u"Vertically Symmetrical", &m_options.m_verticalSymmetry},
        {kSymPage, 2, u"Horizontally Symmetrical", &m_options.m_horizontalSymmetry},
        {kSymPage, 3, u"Quad Symmetrical", &m_options.m_quadSymmetry},
        {kBoardPage, 0, u"Tint Regions", &m_options.m_tintRegions},
        {kPencilPage, 0, u"Enable auto-pencil", &m_options.m_autoPencil},
        {kPencilPage, 1, u"Enable auto-pencil remove", &m_options.m_autoPencilRemove},
        {kPencilPage, 2, u"Enable sticky-pencil", &m_options.m_stickyPencil},
        {kPencilPage, 3, u"Enable auto-complete", &m_options.m_autoComplete},
        {kPencilPage, 4, u"Pencil hint solves candidates", &m_options.m_pencilHintSolves},
        {kShapesPage, 0, u"Show Projection hints",
         &m_options.m_hintSwitches[Options::kProjectionHints]},
        {kShapesPage, 1, u"Show NRule Pair hints", &m_options.m_hintSwitches[Options::kPairHints]},
        {kShapesPage, 2, u"Show NRule Triple hints",
         &m_options.m_hintSwitches[Options::kTripleHints]},
        {kShapesPage, 3, u"Show NRule Quad+ hints", &m_options.m_hintSwitches[Options::kQuadHints]},
        {kShapesPage, 4, u"Show XWing hints", &m_options.m_hintSwitches[Options::kXWingHints]},
        {kShapesPage, 5, u"Show XYWing hints", &m_options.m_hintSwitches[Options::kXYWingHints]},
        {kShapesPage, 6, u"Show Swordfish hints",
         &m_options.m_hintSwitches[Options::kSwordfishHints]},
        {kShapesPage, 7, u"Show Jellyfish hints",
         &m_options.m_hintSwitches[Options::kJellyfishHints]},
        {kShapesPage, 8, u"Show Colour hints", &m_options.m_hintSwitches[Options::kColourHints]},
    };
    // All boxes are made before the font pass, because that pass looks up every box of a page
    // through BoxFor.
    for (const auto& box : boxes) {
        CreateCheckbox(box.caption, box.option, box.page, box.row);
    }
    // The small font has no "+": a page with a caption it cannot draw keeps the text font for
    // all its captions, which fit there ("Show NRule Quad+ hints" is the widest).
    const CVxTheme* theme = CVxTheme::Instance();
    for (const auto& box : boxes) {
        CVxFrameLabel* label = BoxFor(box.option)->Label();
        if (theme == nullptr || label->Style().m_font.Holds(label->Text())) {
            continue;
        }
        // Switches the whole page, including boxes already passed, so its captions look alike.
        // Later captions of that page are then tested against the text font they now have.
        for (const auto& other : boxes) {
            if (other.page == box.page) {
                BoxFor(other.option)->Label()->Style().m_font.SetFont(theme->TextFont());
            }
        }
    }
}

// The six captions in the text font are wider than the strip on every screen (293 pixels of
// 231 on 240 x 320); the theme's white font, its narrowest, fits them.
void OptionsScreen::StyleTabs() {
    const CVxTheme* theme = CVxTheme::Instance();
    if (theme == nullptr) {
        return;
    }
    // Runs until the strip returns null for an index, so it covers five tabs or six without
    // knowing whether the Extreme page exists.
    for (int i = 0; CVxFrameTabButton* tab = m_tabView->Strip()->TabButton(i); ++i) {
        tab->Style().m_font.SetFont(theme->WhiteFont());
        CVxTabButtonStyle& style = tab->TabStyle();
        style.m_normalColour = kTabColour;
        style.m_normalOpacity = 255;
        style.m_checkedColour = kChosenTabColour;
        style.m_checkedOpacity = 255;
    }
}

void OptionsScreen::CreateExtremeControls() {
    CVxFrameTab* page = m_pages[kExtremePage];
    m_minLabel = CreateLabel(u"Min", true);
    m_maxLabel = CreateLabel(u"Max", true);
    page->AddChild(m_minLabel);
    page->AddChild(m_maxLabel);
    for (int t = 0; t < Options::kTechniques; ++t) {
        // Both wheels of a technique are created, with their stored values, before they are
        // linked, since each link needs the other wheel's value to exist.
        m_minimum[t] = CreateSpinner(m_options.m_minimumCounts[t]);
        m_names[t] = CreateLabel(kTechniqueNames[t], true);
        m_maximum[t] = CreateSpinner(m_options.m_maximumCounts[t]);
        // Each wheel stops at the other's value, so the minimum never passes the maximum.
        m_minimum[t]->SetUpperLink(m_maximum[t]->ValueLink());
        // With a minimum of 2 and a maximum of 5, the left wheel can rise to 5 and the right one
        // fall to 2. Each wheel refers to the other's value, so the two must live equally long;
        // here one page holds both.
        m_maximum[t]->SetLowerLink(m_minimum[t]->ValueLink());
        page->AddChild(m_minimum[t]);
        page->AddChild(m_names[t]);
        page->AddChild(m_maximum[t]);
    }
}

CVxFrameCheckbox* OptionsScreen::CreateCheckbox(const char16_t* caption, uint8_t* option, Page page,
                                                int row) {
    // Takes the next free slot, so calls must not outnumber the slots in m_bindings.
    Binding& binding = m_bindings[m_boxCount++];
    binding.m_option = option;
    // The box works on a bool while the option is a byte, so the binding keeps a bool beside it.
    // Any nonzero byte shows as checked and is left as it is until the box changes, when
    // OnBoxChanged writes 1 or 0.
    binding.m_value = *option != 0;
    binding.m_row = row;
    CVxFrameCheckboxParams params;
    params.m_caption.Set(caption);
    // The box gets the address of this field, so the binding must stay where it is for as long as
    // the box lives.
    params.m_value = &binding.m_value;
    auto* box = new CVxFrameCheckbox(params);
    // The text font runs "Default save name to board seed" under its box; the theme's small
    // font fits every caption beside it.
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        box->Label()->Style().m_font.SetFont(theme->SmallBlackFont());
    }
    // All boxes share one handler, which tells them apart by the sender.
    box->ChangedSignal()->Connect(m_boxHandler);
    binding.m_box = box;
    m_pages[page]->AddChild(box);
    return box;
}

// Sets the colour but connects nothing and adds it to no page; the constructor does both.
CVxFrameColourPicker* OptionsScreen::CreateColourPicker(uint32_t colour) {
    auto* picker = new CVxFrameColourPicker(CVxFrameParams{});
    picker->SetColour(colour);
    return picker;
}

// A stored tile index outside the strip shows the first tile until the player steps.
CVxFrameImageView* OptionsScreen::CreateTileView() {
    const int s = Scale();
    CVxFrameImageViewParams params;
    params.m_buttons = true;
    params.m_cellWidth = kTileSize * s;
    params.m_cellHeight = kTileSize * s;
    // The view is given the address of the option itself, so the constructor connects no change
    // handler for the tile.
    params.m_cellLink = &m_options.m_boardTile;
    int cells = 0;
    if (GameSkin* skin = GameSkin::Instance()) {
        params.m_image.BindTo(skin->BoardTiles(), false);
        if (const Graphic* strip = params.m_image.Get()) {
            // Whole tiles only: a strip 400 wide holds 5 cells of 78, and the remaining 10 pixels
            // are ignored. Without a skin or a strip the count stays 0 and the check below falls
            // back to tile 0.
            cells = strip->GetWidth() / params.m_cellWidth;
        }
    }
    const int tile = m_options.m_boardTile;
    // With 5 tiles, a stored 5 or -1 starts at 0. This sets just the cell shown first; the stored
    // option is not rewritten here.
    params.m_cell = tile >= 0 && tile < cells ? tile : 0;
    auto* view = new CVxFrameImageView(params);
    CVxImageViewStyle& style = view->Style();
    style.m_backgroundShown = true;
    style.m_backgroundColour = kTileBackgroundColour;
    style.m_backgroundOpacity = kTileBackgroundOpacity;
    return view;
}

// A digit in the board's own number font and the chosen colour. Without a skin it keeps the
// label's font.
CVxFrameLabel* OptionsScreen::CreateNumberColourSample() {
    CVxFrameLabel* sample = CreateLabel(u"0", true);
    if (GameSkin* skin = GameSkin::Instance()) {
        sample->Style().m_font.SetFont(skin->NumberFont());
    }
    sample->Style().m_font.SetColour(m_options.m_numberColour);
    return sample;
}

// The same for pencil marks, with the small number font.
CVxFrameLabel* OptionsScreen::CreatePencilColourSample() {
    CVxFrameLabel* sample = CreateLabel(u"0", true);
    if (GameSkin* skin = GameSkin::Instance()) {
        sample->Style().m_font.SetFont(skin->SmallNumberFont());
    }
    sample->Style().m_font.SetColour(m_options.m_pencilColour);
    return sample;
}

CVxFrameLabel* OptionsScreen::CreateLabel(const char16_t* text, bool centred) {
    CVxFrameLabelParams params;
    params.m_text.Set(text);
    params.m_centred = centred;
    return new CVxFrameLabel(params);
}

// The range 0 to 9 also guarantees that the counts fit the int16_t fields OnOk stores them in.
CVxFrameSpinner* OptionsScreen::CreateSpinner(int value) {
    CVxFrameSpinnerParams params;
    params.m_vertical = false;
    params.m_min = 0;
    params.m_max = 9;
    auto* spinner = new CVxFrameSpinner(params);
    spinner->SetValue(value, false);
    return spinner;
}

// The page is returned without an owner, so the caller has to add it to the tab view.
CVxFrameTab* OptionsScreen::CreateTab(const char16_t* title) {
    CVxFrameTabParams params;
    params.m_text.Set(title);
    auto* page = new CVxFrameTab(params);
    page->Style().m_backgroundOpacity = kPageOpacity;
    return page;
}

// Unlike the other Create methods for controls, this one adds its result to the dialog itself.
CVxFrameTabView* OptionsScreen::CreateTabView() {
    auto* view = new CVxFrameTabView(CVxFrameParams{});
    view->SetStripHeight(kStripHeight * Scale());
    AddChild(view);
    return view;
}

// Looks a box up by the address of its option, so no two boxes may share one. Null means no box is
// bound to it.
CVxFrameCheckbox* OptionsScreen::BoxFor(const uint8_t* option) const {
    for (int i = 0; i < m_boxCount; ++i) {
        if (m_bindings[i].m_option == option) {
            return m_bindings[i].m_box;
        }
    }
    return nullptr;
}

void OptionsScreen::OnBoxChanged(const EventArgs& args) {
    for (int i = 0; i < m_boxCount; ++i) {
        Binding& binding = m_bindings[i];
        // Relies on the box having stored its new state in m_value before it signals; this step
        // just carries that state over to the option byte.
        if (binding.m_box == args.Sender()) {
            *binding.m_option = binding.m_value ? 1 : 0;
        }
    }
}

// Stores the Extreme counts, the one setting that waits for OK. Hiding first loses nothing, since
// OnVisibleChange leaves the wheels alone when the screen closes.
void OptionsScreen::OnOk(const EventArgs&) {
    SetVisible(false);
    for (int t = 0; t < Options::kTechniques; ++t) {
        // Null when the Extreme page was not built; the stored counts then stay untouched.
        if (m_minimum[t] != nullptr) {
            m_options.m_minimumCounts[t] = static_cast<int16_t>(m_minimum[t]->Value());
            m_options.m_maximumCounts[t] = static_cast<int16_t>(m_maximum[t]->Value());
        }
    }
    // OnBoxChanged has already stored the sound byte by now; this call makes the game act on it.
    m_flow.ApplySoundOption();
}

// Stores the colour at once, without waiting for OK, then recolours the sample and asks for it to
// be redrawn.
void OptionsScreen::OnNumberColourPicked(const EventArgs&) {
    m_options.m_numberColour = m_numberPicker->Colour();
    m_numberSample->Style().m_font.SetColour(m_options.m_numberColour);
    m_numberSample->Invalidate();
}

// The pencil counterpart, which touches only the pencil colour and its sample.
void OptionsScreen::OnPencilColourPicked(const EventArgs&) {
    m_options.m_pencilColour = m_pencilPicker->Colour();
    m_pencilSample->Style().m_font.SetColour(m_options.m_pencilColour);
    m_pencilSample->Invalidate();
}

// The focus goes to the current page's tab, inside the screen, so that the action key taps
// nothing beneath it.
int OptionsScreen::OnVisibleChange(bool visible) {
    // IsVisible still gives the old state here, so each branch runs on a real change. Showing a
    // screen that is already shown neither resets the wheels nor moves the focus a second time.
    if (visible && !IsVisible()) {
        for (int t = 0; t < Options::kTechniques; ++t) {
            if (m_minimum[t] != nullptr) {
                // Reloads the stored counts, so wheel positions that were never confirmed with OK
                // do not come back at the next show.
                m_minimum[t]->SetValue(m_options.m_minimumCounts[t], false);
                m_maximum[t]->SetValue(m_options.m_maximumCounts[t], false);
            }
        }
        SwitchFocus(m_tabView->Strip()->TabButton(m_tabView->CurrentIndex()));
    } else if (!visible && IsVisible()) {
        // Undoes the SwitchFocus made when the screen was shown.
        RestoreFocus();
    }
    return 1;
}

// Sizes are for 240 x 320 screens and double on hi-res ones; every control is placed in the
// screen's coordinates, whichever page holds it.
void OptionsScreen::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameDialog::LayoutChildren(left, top, right, bottom);
    const int s = Scale();
    const int w = m_ok->Style().m_buttonWidth;
    const int h = m_ok->Style().m_buttonHeight;
    // Centres the button: in a width of 240, a button 60 wide runs from 90 to 150. Its size comes
    // from its style and is not multiplied by s.
    const int okLeft = left + (right - left - w) / 2;
    m_ok->SetBounds(okLeft, bottom - 5 * s - h, okLeft + w, bottom - 5 * s);
    // Ends 10 units plus the button's height above the bottom, which leaves 5 units between the
    // pages and "OK".
    m_tabView->SetBounds(left + 5 * s, top + 5 * s, right - 5 * s, bottom - h - 10 * s);

    const int rowLeft = left + 10 * s;
    const int rowRight = right - 10 * s;
    // Row 3 starts at 10 + 19 * 3 = 67 below the top, or 134 on a hi-res screen.
    auto rowTop = [&](int row) { return top + (10 + kRowPitch * row) * s; };
    // Places the boxes of all pages in one pass, shown or not. Boxes with equal row numbers on
    // different pages get the same rectangle.
    for (int i = 0; i < m_boxCount; ++i) {
        const int y = rowTop(m_bindings[i].m_row);
        m_bindings[i].m_box->SetBounds(rowLeft, y, rowRight, y + kRowHeight * s);
    }
    // Runs from 29 to 124 below the top, a height of 95: the tile's 78 and 17 more.
    m_tileView->SetBounds(rowLeft, rowTop(1), rowRight, rowTop(0) + (17 + 19 + kTileSize) * s);
    const int sampleRight = left + 40 * s;
    const int pickerLeft = left + 50 * s;
    // Each colour control is two rows high: the number pair covers 105 to 141 and the pencil pair
    // 143 to 179, below the five boxes of that page.
    const int numberBottom = rowTop(6) + kRowHeight * s;
    const int pencilBottom = rowTop(8) + kRowHeight * s;
    m_numberSample->SetBounds(rowLeft, rowTop(5), sampleRight, numberBottom);
    m_numberPicker->SetBounds(pickerLeft, rowTop(5), rowRight, numberBottom);
    m_pencilSample->SetBounds(rowLeft, rowTop(7), sampleRight, pencilBottom);
    m_pencilPicker->SetBounds(pickerLeft, rowTop(7), rowRight, pencilBottom);
    if (m_pages[kExtremePage] != nullptr) {
        LayoutExtreme(left, top, right, s);
    }
}

// Needs the Extreme controls to exist, which the caller checks through the page. Minimum wheels
// stand at the left edge, maximum wheels at the right, and the names between them.
void OptionsScreen::LayoutExtreme(int left, int top, int right, int s) {
    const int a = left + 10 * s;
    const int m = right - 10 * s;
    const int y0 = top + 10 * s;
    const int u = 21 * s;
    m_minLabel->SetBounds(a + 5 * s, y0 + 4 * s, a + 45 * s, y0 + 14 * s);
    m_maxLabel->SetBounds(m - 45 * s, y0 + 4 * s, m - 5 * s, y0 + 14 * s);
    for (int k = 0; k < Options::kTechniques; ++k) {
        // The 0.8 of a row moves the first wheel below the "Min" and "Max" labels, which end at
        // 14. At normal size the fraction is cut off, so the tops are 16, 37, 58 and so on; wheels
        // 20 high on a pitch of 21 do not overlap.
        const int y = y0 + static_cast<int>((0.8 + k) * u);
        m_minimum[k]->SetBounds(a + 5 * s, y, a + 45 * s, y + 20 * s);
        m_maximum[k]->SetBounds(m - 45 * s, y, m - 5 * s, y + 20 * s);
        // Starts 5 units after the left wheel and ends 5 before the right one; in a width of 240
        // that leaves 120 for the name.
        m_names[k]->SetBounds(a + 50 * s, y + 3 * s, m - 50 * s, y + 20 * s);
    }
}
