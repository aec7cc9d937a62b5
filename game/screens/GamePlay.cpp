// GamePlay: building the screen, its layout and painting, the generation markers and their
// press, the board tile, the overlay keys, and the generator's hand-over and saved game.
#include "game/screens/GamePlay.h"

#include <algorithm>

#include "engine/GeneratorJob.h"
#include "foundation/GameClock.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "foundation/SignalRegistry.h"
#include "framework/CVxFrameAppBar.h"
#include "framework/CVxFrameBatteryLabel.h"
#include "framework/CVxFrameClockLabel.h"
#include "framework/CVxFrameDialog.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameKeyboard.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxMessageBox.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameSkin.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/BoardCell.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/GamePlayScreen.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/OptionsLauncher.h"
#include "game/screens/PuzzleFileDialog.h"
#include "game/screens/ScratchPad.h"
#include "game/screens/StepBrowser.h"
#include "game/screens/VariantDialog.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/ScreenInfo.h"

GamePlay* GamePlay::current = nullptr;

namespace {

// Sizes on a 240 x 320 screen.
constexpr int kBarHeight = 18;
constexpr int kTaskButtonSize = 18;
// How far the panel's top edge is lifted over the board's bottom edge in the overlaid layout. Like
// the other sizes here it is multiplied by Scale(), so it is 62 or 124 pixels.
constexpr int kOverlayRise = 62;
constexpr int kLabelHeight = 15;
// Side of one square tile in the skin's strip of board tiles, which RebuildBoardTile uses to count
// and cut the tiles.
constexpr int kBoardTile = 78;
constexpr int kScratchShadow = 16;

// The task-button strip's cells of the About and Options buttons.
constexpr int kAboutCell = 6;
constexpr int kAboutPressedCell = 7;
constexpr int kOptionsCell = 4;
constexpr int kOptionsPressedCell = 5;

constexpr uint32_t kMarkerColour = 0x0000FF;
constexpr int kMarkerOpacity = 125;
constexpr uint32_t kSideFillColour = 0x828282;
constexpr int kStepBrowserOpacity = 230;
constexpr int kSquareProfile = 4;

// Column and row of each marker, counted from 0 to 8 on the board, or kOffBoardCell for a marker
// that belongs to no cell. Entry k of both arrays describes marker k.
struct MarkerCells {
    int column[GamePlay::kMarkers];
    int row[GamePlay::kMarkers];
};

// The marker cells of the symmetry option that is on, tested in this order.
MarkerCells MarkerCellsFor(const Options& options) {
    // There are four markers whatever the symmetry, so where fewer cells are needed they share.
    // Here all four lie on the centre cell 4,4; the next two cases put two markers on each of two
    // cells at the middle of opposite edges; the last uses the four corners.
    if (options.m_pointSymmetry != 0) {
        return {{4, 4, 4, 4}, {4, 4, 4, 4}};
    }
    if (options.m_verticalSymmetry != 0) {
        return {{4, 4, 4, 4}, {0, 0, 8, 8}};
    }
    if (options.m_horizontalSymmetry != 0) {
        return {{0, 0, 8, 8}, {4, 4, 4, 4}};
    }
    if (options.m_quadSymmetry != 0) {
        return {{0, 8, 0, 8}, {0, 0, 8, 8}};
    }
    constexpr int off = GamePlay::kOffBoardCell;
    return {{off, off, off, off}, {off, off, off, off}};
}

const ScreenInfo& Info() {
    return Graphics::Instance().Screen();
}

// Wide screens have the board at the left and the panel to its right. This and Overlaid() cannot
// both hold; when neither does, the panel lies below the board.
bool Beside() {
    return Info().IsLandscape() && !Info().IsSquare();
}

// On a square screen there is too little height below the board, so the panel covers its lower
// part.
bool Overlaid() {
    return Info().IsSquare() && !Info().IsLandscape();
}

} // namespace

// The order of the steps matters. The scale comes first because sizes depend on it, the listeners
// before the children that are linked to them, and the screen before the flow that takes it. The
// flow in turn precedes the children, which keep or use references to it and its board.
GamePlay::GamePlay(const CVxFrameParams& params) : CVxFrame(params) {
    m_scale = Info().IsHiRes() ? 2 : 1;
    // Without a skin the plate stays unbound, and the constructor carries on; the size methods
    // have fallback values for that case.
    if (GameSkin* skin = GameSkin::Instance()) {
        m_plate.Reference().BindTo(skin->Plate().Reference(), false);
    }
    current = this;
    m_closeShow = CreateSignal(u"GamePlay", u"CloseShow");
    m_minimiseShow = CreateSignal(u"GamePlay", u"MinimiseShow");
    CreateListeners();
    m_screen = std::make_unique<GamePlayScreen>(*this);
    m_flow = std::make_unique<GameFlow>(PlayState::Instance(), GameBoard::Instance(),
                                        Options::Instance(), *m_screen);
    CreateChildren();
    LinkChildren();
    if (auto* box = dynamic_cast<CVxFrameDialog*>(MessageChild())) {
        box->SetMovable(false);
    }
    // Puts the four press flags at zero, so the first layout places the markers on their cells and
    // the first paint counts no press.
    ReleasePress();
    m_flow->EnterSetupMode();
    ShowBoardInfo(m_flow->TheBoard().Descriptor());
    m_newGameDialog->SetSeed(static_cast<uint32_t>(m_flow->TheBoard().Descriptor().m_seed));
    // Replaces the level that ShowBoardInfo has just taken from the board's descriptor, so the
    // dialog starts at level 1; the seed stays that of the board.
    m_newGameDialog->ShowLevel(1);
    RebuildBoardTile();
    // GameState is a short-lived helper over the flow, the statistics and the clock. The saved
    // game is loaded once the board view, panel and dialogs made by CreateChildren exist.
    GameState(*m_flow, LevelStatsTable::Instance(), GameClock::Instance()).Load();
    // These four are created last and so lie above the earlier children. LayoutChildren tests them
    // for null before it sets their bounds.
    m_optionsLauncher = CreateOptionsLauncher();
    m_boardStatsLauncher = CreateBoardStatsLauncher();
    m_variantDialog = CreateVariantDialog();
    m_stepBrowser = CreateStepBrowser();
}

// Nothing of the generator may reach the screen once it starts to go, and the children go
// before the flow they call into.
GamePlay::~GamePlay() {
    StopGeneration();
    // Saved while the flow still exists, and after the generator has stopped, so the board does
    // not change under the save.
    GameState(*m_flow, LevelStatsTable::Instance(), GameClock::Instance()).Save();
    m_plate.Reference().Release();
    DeleteChildren();
    m_flow.reset();
}

GameScreen& GamePlay::Screen() {
    return *m_screen;
}

void GamePlay::CreateListeners() {
    using Operation = void (GamePlay::*)(const EventArgs&);
    // The position in this list is the listener's index, so the order has to match the constants
    // such as kAboutClicked and kNewGameOk that LinkChildren uses. A handler added in the wrong
    // place would shift those after it to the wrong signals, and a list shorter than kListeners
    // would leave null member pointers at its end.
    const Operation operations[kListeners] = {
        &GamePlay::OnAboutClicked,       &GamePlay::OnOptionsClicked,
        &GamePlay::OnNewGameOk,          &GamePlay::OnNewGameGL,
        &GamePlay::OnMarkerDown,         &GamePlay::OnMarkerUp,
        &GamePlay::ShowKeyboard,         &GamePlay::HideKeyboard,
        &GamePlay::OnOptionsClosed,      &GamePlay::OnBoardStatsClosed,
        &GamePlay::OnNewGameCancelled,   &GamePlay::OnSolveStepCancelled,
        &GamePlay::OnRestartCancelled,   &GamePlay::OnShowSolutionCancelled,
        &GamePlay::OnMessageClosed,      &GamePlay::OnSolveCellConfirmed,
        &GamePlay::OnSolveCellCancelled, &GamePlay::OnNewGameConfirmed,
        &GamePlay::OnPauseClosed,        &GamePlay::OnSolveStepConfirmed,
        &GamePlay::OnRestartConfirmed,   &GamePlay::OnShowSolutionConfirmed,
    };
    for (int i = 0; i < kListeners; ++i) {
        m_listeners[i] = CreateHandler(u"", u"", new MemberDelegate<GamePlay>(this, operations[i]));
    }
}

// In paint order, the reverse of the order taps reach them.
void GamePlay::CreateChildren() {
    GameSkin* skin = GameSkin::Instance();
    // A null font is passed on to the two labels when there is no skin.
    const ResourceRef* white = skin != nullptr ? &skin->WhiteFont() : nullptr;
    m_clockLabel = CreateClockLabel(white, this);
    m_batteryLabel = CreateBatteryLabel(white, this);
    m_boardView = CreateBoardView();
    m_panel = CreateControlPanel();
    m_screen->SetPanel(m_panel);
    // The pads belong to the panel, so they can be handed over just now, although the board view
    // had to be created earlier to lie beneath the panel.
    m_boardView->SetPads(m_panel->Values(), m_panel->Pencils(), m_panel->Colours());
    m_appBar = CreateAppBar();
    m_aboutButton = CreateTaskButton(kAboutCell, kAboutPressedCell);
    m_optionsButton = CreateTaskButton(kOptionsCell, kOptionsPressedCell);
    m_scratchPad = CreateScratchPad();
    m_newGameDialog = CreateNewGameDialog();
    m_aboutDialog = CreateAboutDialog();
    m_puzzleFileDialog = CreatePuzzleFileDialog();
    for (CVxFrameLabel*& marker : m_markers) {
        marker = CreateMarker();
    }
    // Needs the board view, whose centre cell takes the focus.
    FocusBoard();
    m_keyboard = CreateKeyboard();
}

// Connects signals to the listeners made by CreateListeners, so both that method and
// CreateChildren must have run.
void GamePlay::LinkChildren() {
    // The scratch pad's signals are looked up by name, so these strings must match the names they
    // were registered under. A null result is skipped below, and the screen's own signals still
    // get linked.
    Signal* scratchClose = SignalRegistry::FindSignal(u"Scratch", u"CloseShow");
    Signal* scratchMinimise = SignalRegistry::FindSignal(u"Scratch", u"MinimiseShow");
    // The screen and the scratch pad drive the same app-bar handler, so a close request from
    // either has the same effect.
    for (Signal* signal : {m_closeShow, scratchClose}) {
        if (signal != nullptr) {
            signal->Connect(m_appBar->ShowShutdownHandler());
        }
    }
    for (Signal* signal : {m_minimiseShow, scratchMinimise}) {
        if (signal != nullptr) {
            signal->Connect(m_appBar->ShowMinimiseHandler());
        }
    }
    m_aboutButton->ClickSignal()->Connect(m_listeners[kAboutClicked]);
    m_optionsButton->ClickSignal()->Connect(m_listeners[kOptionsClicked]);
    if (CVxMessageBox* box = MessageBox()) {
        box->OkSignal()->Connect(m_listeners[kMessageClosed]);
    }
    m_newGameDialog->OkButton()->ClickSignal()->Connect(m_listeners[kNewGameOk]);
    m_newGameDialog->GlButton()->ClickSignal()->Connect(m_listeners[kNewGameGL]);
    m_puzzleFileDialog->KeyboardWantedSignal()->Connect(m_listeners[kShowKeyboard]);
    m_puzzleFileDialog->KeyboardDoneSignal()->Connect(m_listeners[kHideKeyboard]);
    // All four markers report to the same pair of listeners, so a press on any of them starts the
    // same handling.
    for (CVxFrameLabel* marker : m_markers) {
        marker->StylusDownSignal()->Connect(m_listeners[kMarkerDown]);
        marker->StylusUpSignal()->Connect(m_listeners[kMarkerUp]);
    }
}

BoardView* GamePlay::CreateBoardView() {
    CVxFrameParams params;
    params.m_notStylusTarget = true;
    auto* view =
        new BoardView(params, *this, m_flow->TheBoard(), m_flow->Play(), m_flow->TheOptions());
    AddChild(view);
    return view;
}

ControlPanel* GamePlay::CreateControlPanel() {
    CVxFrameParams params;
    params.m_notStylusTarget = true;
    auto* panel = new ControlPanel(params, *m_flow, *this, *this);
    AddChild(panel);
    return panel;
}

CVxFrameAppBar* GamePlay::CreateAppBar() {
    CVxFrameAppBarParams params;
    params.m_notStylusTarget = true;
    params.m_showShutdown = true;
    params.m_showMinimise = true;
    params.m_centred = false;
    auto* bar = new CVxFrameAppBar(params);
    AddChild(bar);
    return bar;
}

CVxFrameImageButton* GamePlay::CreateTaskButton(int normalCell, int pressedCell) {
    GameSkin* skin = GameSkin::Instance();
    const int size = kTaskButtonSize * Scale();
    return CreateImageButton(skin != nullptr ? &skin->TaskButtons() : nullptr, normalCell,
                             pressedCell, size, size, false, this);
}

ScratchPad* GamePlay::CreateScratchPad() {
    // LayoutChildren places the pad from these two fields, so they need a value before the first
    // layout.
    m_scratchLeft = 0;
    m_scratchTop = 0;
    CVxFrameParams params;
    params.m_modal = true;
    auto* pad =
        new ScratchPad(params, *this, m_flow->TheBoard(), m_flow->Play(), m_flow->TheOptions());
    AddChild(pad);
    pad->SetVisible(false);
    return pad;
}

NewGameDialog* GamePlay::CreateNewGameDialog() {
    CVxFrameDialogParams params;
    params.m_movable = false;
    params.m_modal = true;
    params.m_hasMessage = true;
    auto* dialog = new ::NewGameDialog(params, *m_flow);
    AddChild(dialog);
    dialog->SetVisible(false);
    return dialog;
}

AboutDialog* GamePlay::CreateAboutDialog() {
    CVxFrameDialogParams params;
    params.m_movable = false;
    params.m_modal = true;
    params.m_hasMessage = true;
    auto* dialog = new AboutDialog(params);
    AddChild(dialog);
    dialog->SetVisible(false);
    return dialog;
}

PuzzleFileDialog* GamePlay::CreatePuzzleFileDialog() {
    CVxFrameDialogParams params;
    params.m_movable = false;
    params.m_modal = true;
    params.m_hasMessage = true;
    auto* dialog = new ::PuzzleFileDialog(params, *m_flow);
    AddChild(dialog);
    dialog->SetVisible(false);
    return dialog;
}

// A modal label with no text, drawn as a translucent coloured rectangle. It starts hidden and
// without bounds of its own; PlaceMarkers gives it a place and ShowMarkers makes it visible.
CVxFrameLabel* GamePlay::CreateMarker() {
    CVxFrameLabelParams params;
    params.m_modal = true;
    params.m_centred = true;
    params.m_text.Set(u"");
    auto* marker = new CVxFrameLabel(params);
    marker->Style().m_backgroundShown = true;
    marker->Style().m_backgroundColour = kMarkerColour;
    marker->Style().m_backgroundOpacity = kMarkerOpacity;
    AddChild(marker);
    marker->SetVisible(false);
    return marker;
}

CVxFrameKeyboard* GamePlay::CreateKeyboard() {
    CVxFrameParams params;
    auto* keyboard = new CVxFrameKeyboard(params);
    AddChild(keyboard);
    keyboard->SetVisible(false);
    return keyboard;
}

OptionsLauncher* GamePlay::CreateOptionsLauncher() {
    CVxFrameParams params;
    params.m_modal = true;
    params.m_notStylusTarget = true;
    auto* launcher = new ::OptionsLauncher(params, *m_flow);
    AddChild(launcher);
    launcher->SetVisible(false);
    // The listener must exist already, which is why CreateListeners runs at the start of the
    // constructor.
    launcher->SetOkHandler(m_listeners[kOptionsClosed]);
    return launcher;
}

BoardStatsLauncher* GamePlay::CreateBoardStatsLauncher() {
    CVxFrameParams params;
    params.m_modal = true;
    params.m_notStylusTarget = true;
    auto* launcher = new ::BoardStatsLauncher(params, *m_flow);
    AddChild(launcher);
    launcher->SetVisible(false);
    // This link brings OnBoardStatsClosed into play when the statistics are closed with OK,
    // including the press made from code in ShowBoardStatsAfterGeneration.
    launcher->SetOkHandler(m_listeners[kBoardStatsClosed]);
    return launcher;
}

VariantDialog* GamePlay::CreateVariantDialog() {
    CVxFrameDialogParams params;
    params.m_movable = false;
    params.m_modal = true;
    auto* dialog = new VariantDialog(params, *m_flow);
    dialog->SetVisible(false);
    AddChild(dialog);
    return dialog;
}

// Over the control panel, above everything else.
StepBrowser* GamePlay::CreateStepBrowser() {
    CVxFrameDialogParams params;
    params.m_movable = false;
    params.m_modal = true;
    auto* browser = new StepBrowser(params, *m_flow);
    browser->DialogStyle().m_backgroundOpacity = kStepBrowserOpacity;
    browser->SetVisible(false);
    AddChild(browser);
    return browser;
}

// Nine cells, the two gaps between the three boxes and one pixel more. Without a skin at scale 1
// that is 9 * 26 + 2 * 3 + 1 = 241, and at scale 2 it is 9 * 52 + 2 * 6 + 1 = 481.
int GamePlay::BoardWidth() {
    const BoardViewStyle* style =
        GameSkin::Instance() ? &GameSkin::Instance()->BoardStyle() : nullptr;
    const int cell = style != nullptr ? style->m_cellWidth : 26 * Scale();
    const int gap = style != nullptr ? style->m_boxGap : 3 * Scale();
    return 9 * cell + 2 * gap + 1;
}

// Like BoardWidth but without the extra pixel: 9 * 26 + 2 * 3 = 240 without a skin at scale 1.
int GamePlay::BoardHeight() {
    const BoardViewStyle* style =
        GameSkin::Instance() ? &GameSkin::Instance()->BoardStyle() : nullptr;
    const int cell = style != nullptr ? style->m_cellHeight : 26 * Scale();
    const int gap = style != nullptr ? style->m_boxGap : 3 * Scale();
    return 9 * cell + 2 * gap;
}

// Beside the panel the board starts at -1, which puts its first pixel column off the screen.
// Otherwise it is centred; on a frame 240 wide a board of 241 gives -1 / 2, which integer division
// rounds to 0.
int GamePlay::BoardLeft() {
    if (Beside()) {
        return -1;
    }
    const Rect& r = GetRect();
    return (r.right - BoardWidth() - r.left) / 2;
}

// The board starts at the very top in the overlaid and side-by-side layouts, and below the bar in
// the stacked one, at 18 or 36 pixels.
int GamePlay::BoardTop() {
    return Overlaid() || Beside() ? 0 : kBarHeight * Scale();
}

// Positions every child from one board rectangle, so BoardLeft, BoardTop, BoardWidth and
// BoardHeight decide the whole arrangement. The dialogs cover exactly the board, and the panel
// takes what is left.
void GamePlay::LayoutChildren(int left, int top, int right, int bottom) {
    const int s = Scale();
    m_appBar->SetBounds(left, top, right, kBarHeight * s);
    // Run on each layout, so a change of the symmetry option or of the press flags shows on the
    // markers after the next one.
    PlaceMarkers();
    // Room for three buttons across and four down, plus the shadow at the right and bottom.
    const int padWidth = 3 * m_scratchPad->ButtonWidth() + kScratchShadow * s;
    const int padHeight = 4 * m_scratchPad->ButtonHeight() + kScratchShadow * s;
    m_scratchPad->SetBounds(m_scratchLeft, m_scratchTop, m_scratchLeft + padWidth,
                            m_scratchTop + padHeight);

    const int bl = BoardLeft();
    const int bt = BoardTop();
    const Rect board{bl, bt, bl + BoardWidth(), bt + BoardHeight()};
    CVxFrame* boardSized[] = {MessageChild(),    m_optionsLauncher, m_boardStatsLauncher,
                              m_variantDialog,   m_newGameDialog,   m_aboutDialog,
                              m_puzzleFileDialog};
    for (CVxFrame* frame : boardSized) {
        // MessageChild() may give null, and a layout may run before the launchers and the variant
        // dialog are created.
        if (frame != nullptr) {
            frame->SetBounds(board.left, board.top, board.right, board.bottom);
        }
    }

    const int task = kTaskButtonSize * s;
    // The two task buttons begin where the board ends when the panel is beside it, and otherwise
    // at the left edge of the bar.
    const int buttonsLeft = Beside() ? board.right : 0;
    m_aboutButton->SetBounds(buttonsLeft, 0, buttonsLeft + task, task);
    m_optionsButton->SetBounds(buttonsLeft + task, 0, buttonsLeft + 2 * task, task);
    m_boardView->SetBounds(board.left, board.top, board.right, board.bottom);

    Rect panel{0, board.bottom, right, bottom};
    if (Beside()) {
        panel = {board.right, kBarHeight * s, right, bottom};
    } else if (Overlaid()) {
        // With a board of 240 starting at 0 and scale 1, the panel begins at 240 - 62 = 178 and
        // overlaps the board's last 62 pixels.
        panel.top = board.bottom - kOverlayRise * s;
    }
    // The keyboard and the step browser get the panel's own rectangle, so each covers the panel
    // while it is shown.
    for (CVxFrame* frame : {static_cast<CVxFrame*>(m_panel), static_cast<CVxFrame*>(m_keyboard),
                            static_cast<CVxFrame*>(m_stepBrowser)}) {
        if (frame != nullptr) {
            frame->SetBounds(panel.left, panel.top, panel.right, panel.bottom);
        }
    }

    // The labels are centred on the thirds of the width. For 240 at scale 1 the battery label
    // spans 50 to 110 around 80, and the clock label 136 to 185 around 160.
    const int x1 = (right - left) / 3;
    m_batteryLabel->SetBounds(x1 - 30 * s, 0, x1 + 30 * s, kLabelHeight * s);
    const int x2 = 2 * (right - left) / 3;
    if (s == 1) {
        m_clockLabel->SetBounds(x2 - 24, 0, x2 + 25, kLabelHeight);
    } else {
        m_clockLabel->SetBounds(x2 - 49, 0, x2 + 49, kLabelHeight * s);
    }
}

// Draws the bar's strip of the plate, if there is one, and on the square profile fills the areas
// left and right of the board. It reads the panel's top edge, so the layout must have run for the
// fill to end where the panel begins.
void GamePlay::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    if (Graphic* plate = m_plate.Reference().Get()) {
        plate->Blit(clip, alpha, 0, 0, r.right, kBarHeight * Scale(), 0, 0, image);
    }
    if (Graphics::Instance().Screen().GetProfile() == kSquareProfile) {
        const int bl = BoardLeft();
        const int right = bl + BoardWidth();
        const int top = kBarHeight * Scale();
        const int panelTop = m_panel->GetRect().top;
        image->FillRect(clip, 255, 0, top, bl, panelTop, kSideFillColour);
        image->FillRect(clip, 255, right, top, r.right, panelTop, kSideFillColour);
    }
}

void GamePlay::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintBackground(image, clip, alpha);
    // A paint that takes the press towards held notes it, so that the second kind's repeat is
    // made and counts as the press's second paint.
    if (m_markerPressed != 0 && m_pressHeld == 0) {
        // A press passes through two paints. The first sets m_pressPainted, the second finds it
        // set and sets m_pressHeld, and from then on the outer test fails until ReleasePress
        // clears the flags.
        if (m_pressPainted != 0) {
            m_pressHeld = 1;
        }
        m_pressPainted = 1;
        NotePaintChange();
    }
}

void GamePlay::OnReleaseResources() {
    CVxFrame::OnReleaseResources();
    m_plate.Reference().Release();
}

void GamePlay::PlaceMarkers() {
    const int bl = BoardLeft();
    const int bt = BoardTop();
    // Once a press has been painted, the markers leave their cells and all four cover the whole
    // board. They keep doing so on each layout until ReleasePress clears the flag.
    if (m_pressPainted != 0) {
        for (CVxFrameLabel* marker : m_markers) {
            marker->SetBounds(bl, bt, bl + BoardWidth(), bt + BoardHeight());
        }
        return;
    }
    // The same fallback sizes as in BoardWidth and BoardHeight. They have to agree, or the markers
    // would drift from the cells on a screen without a skin.
    int cw = 26 * Scale();
    int ch = 26 * Scale();
    int gap = 3 * Scale();
    if (GameSkin* skin = GameSkin::Instance()) {
        cw = skin->BoardStyle().m_cellWidth;
        ch = skin->BoardStyle().m_cellHeight;
        gap = skin->BoardStyle().m_boxGap;
    }
    const MarkerCells cells = MarkerCellsFor(m_flow->TheOptions());
    for (int k = 0; k < kMarkers; ++k) {
        const int column = cells.column[k];
        const int row = cells.row[k];
        // The integer division counts the box gaps before the cell. With cells of 26 and a gap of
        // 3, column 4 starts at 3 * 1 + 4 * 26 = 107 and column 8 at 3 * 2 + 8 * 26 = 214, both
        // from the board's left edge.
        const int left = bl + gap * (column / 3) + column * cw;
        const int top = bt + gap * (row / 3) + row * ch;
        m_markers[k]->SetBounds(left, top, left + cw, top + ch);
    }
}

void GamePlay::ShowMarkers() {
    for (CVxFrameLabel* marker : m_markers) {
        marker->SetVisible(true);
    }
}

// Changes visibility alone; the press flags stay as they are until ReleasePress.
void GamePlay::HideMarkers() {
    for (CVxFrameLabel* marker : m_markers) {
        marker->SetVisible(false);
    }
}

// The tile index comes from stored options; a tile the strip does not hold shows the last one.
void GamePlay::RebuildBoardTile() {
    GameSkin* skin = GameSkin::Instance();
    if (skin == nullptr) {
        return;
    }
    Graphic* strip = skin->BoardTiles().Get();
    // The tile has to be an Image because it is drawn into, whereas the strip is just read. If
    // either is unavailable the old tile stays.
    auto* tile = dynamic_cast<Image*>(skin->BoardTileImage().Get());
    if (strip == nullptr || tile == nullptr) {
        return;
    }
    const int size = kBoardTile * Scale();
    // At least one tile is assumed even when the strip is narrower than that, because std::clamp
    // needs an upper bound not below the lower one. A strip 390 wide with tiles of 78 has five, so
    // a stored index of 7 becomes 4 and the cut runs from 312 to 390.
    const int tiles = std::max(1, strip->GetWidth() / size);
    const int t = std::clamp(static_cast<int>(m_flow->TheOptions().m_boardTile), 0, tiles - 1);
    const Rect all{0, 0, tile->GetWidth(), tile->GetHeight()};
    strip->Blit(all, 255, size * t, 0, size * (t + 1), size, 0, 0, tile);
    // The board view is repainted so that it picks up the new tile.
    if (m_boardView != nullptr) {
        m_boardView->Invalidate();
    }
}

// Pressing "OK" from code runs the statistics' own handler and then OnBoardStatsClosed, which
// starts the new board at once.
void GamePlay::ShowBoardStatsAfterGeneration(bool closeAtOnce) {
    HideMarkers();
    FocusBoard();
    m_boardView->Invalidate();
    // The statistics are made visible even when they are to close at once, so both ways pass
    // through the same steps.
    ShowBoardStats();
    if (closeAtOnce) {
        if (CVxFrameSkinButton* ok = m_boardStatsLauncher->OkButton()) {
            ok->OnClicked();
        }
    }
}

void GamePlay::ShowBoardStats() {
    m_boardStatsLauncher->SetVisible(true);
}

// Copies the seed and level of a board into the new-game dialog, and does nothing while there is
// no dialog.
void GamePlay::ShowBoardInfo(const PuzzleDescriptor& descriptor) {
    if (m_newGameDialog != nullptr) {
        m_newGameDialog->SetSeed(static_cast<uint32_t>(descriptor.m_seed));
        m_newGameDialog->ShowLevel(descriptor.m_level);
    }
}

// The focus goes to the centre cell, counted from 0, so 4,4 is the fifth column and row.
void GamePlay::FocusBoard() {
    if (m_boardView != nullptr) {
        m_boardView->Cell(4, 4)->SetFocus();
    }
}

// Shows or hides the panel, the bar, its buttons and its labels together and records the state in
// the play state. The board view is not in the list, so it stays visible with the overlay gone.
void GamePlay::SetOverlayShown(bool shown) {
    m_flow->Play().m_overlayShown = shown ? 1 : 0;
    CVxFrame* frames[] = {m_panel,  m_aboutButton, m_optionsButton,
                          m_appBar, m_clockLabel,  m_batteryLabel};
    for (CVxFrame* frame : frames) {
        frame->SetVisible(shown);
    }
}

void GamePlay::DispatchKey() {
    ::Keyboard& keyboard = ::Keyboard::Instance();
    // The keys act just in the overlay layout and when nothing has consumed the key before. Up
    // brings the overlay back and Down takes it away.
    if (m_flow->Play().m_overlayLayout != 0 && !keyboard.Consumed()) {
        if (keyboard.Up()) {
            SetOverlayShown(true);
        } else if (keyboard.Down()) {
            SetOverlayShown(false);
        }
    }
    // Called in each case, so a key that moved the overlay is still passed on to the base class's
    // handling.
    CVxFrame::DispatchKey();
}

// Clears the four flags as one, since they describe stages of a single press. The markers return
// to their cells at the next layout, so a caller that ends a visible press also requests one, as
// StepGeneration does.
void GamePlay::ReleasePress() {
    m_markerPressed = 0;
    m_pressPainted = 0;
    m_pressHeld = 0;
    m_releasePending = 0;
}

// Takes over what the generator job has delivered and finishes a release that was waiting for it.
// The result is true when something was drained or the press was released.
bool GamePlay::StepGeneration() {
    GeneratorJob& job = m_flow->TheBoard().Job();
    bool changed = job.Drain() > 0;
    // Tested after Drain, so a job that becomes idle during the draining is noticed in the same
    // call. While the job is busy the release waits and the markers keep their place.
    if (m_releasePending != 0 && !job.IsBusy()) {
        ReleasePress();
        RequestLayout();
        changed = true;
    }
    return changed;
}

// Called first in the destructor, before the game is saved and the children go.
void GamePlay::StopGeneration() {
    m_flow->TheBoard().StopGeneration();
}

// Uses the same three objects as the load in the constructor and the save in the destructor, but
// through SaveWithoutLeaving, whose result is handed to the caller.
bool GamePlay::SaveRunningGame() {
    return GameState(*m_flow, LevelStatsTable::Instance(), GameClock::Instance())
        .SaveWithoutLeaving();
}
