// ScratchPad: the twelve buttons, the two modes, showing and hiding, the shadows and what each
// button does to the target cell.
#include "game/screens/ScratchPad.h"

#include "engine/Board.h"
#include "foundation/EventArgs.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameImageButtonParams.h"
#include "game/BoardActions.h"
#include "game/GameBoard.h"
#include "game/GameSkin.h"
#include "game/GameSounds.h"
#include "game/PlayState.h"
#include "game/screens/BoardCell.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/ScreenInfo.h"
#include "media/StylusState.h"

namespace {

// Tile strip cells.
constexpr int kDigitCell = 0;
constexpr int kPencilCell = 5;
// The cell the buttons start with. CreateButtons gives the bottom row its final cells, and
// SetValueMode, the constructor's last step, replaces this one on the nine digit buttons.
constexpr int kCreatedCell = 3;
// The tile that holds the eraser: the erase button has no caption, so its tile says what it does.
constexpr int kEraseCell = 3;
constexpr int kModeCell = 5;
constexpr int kCloseCell = 2;
constexpr int kPressedOpacity = 200;
// Row 3's shown number: never 0, so the buttons draw their captions, never a digit.
constexpr int16_t kCaptionOnly = 10;
// In 240 x 320 pixels; PaintSelf doubles it on hi-res screens.
constexpr int kShadow = 16;

} // namespace

// The order matters. CreateButtons reads the picture and cell size from m_images and connects the
// four listeners, so both must be set up before it. SetValueMode then walks the finished button
// table.
ScratchPad::ScratchPad(const CVxFrameParams& params, BoardActions& actions, GameBoard& board,
                       PlayState& play, const Options& options)
    : CVxFrame(params), m_actions(actions), m_board(board), m_play(play), m_options(options) {
    for (CellState& state : m_states) {
        state.Reset();
    }
    // Without a skin the pad's pictures stay unbound, which is why PaintSelf tests each one before
    // drawing.
    if (GameSkin* skin = GameSkin::Instance()) {
        ImageSet& own = skin->ScratchImages();
        m_images.First().BindTo(own.First(), false);
        m_images.Second().BindTo(own.Second(), false);
        m_images.Third().BindTo(own.Third(), false);
        m_images.Fourth().BindTo(own.Fourth(), false);
        m_images.SetCellSize(own.CellWidth(), own.CellHeight());
    }
    m_closeShow = CreateSignal(u"Scratch", u"CloseShow");
    m_minimiseShow = CreateSignal(u"Scratch", u"MinimiseShow");
    m_eraseListener =
        CreateHandler(u"", u"", new MemberDelegate<ScratchPad>(this, &ScratchPad::OnErase));
    m_digitListener =
        CreateHandler(u"", u"", new MemberDelegate<ScratchPad>(this, &ScratchPad::OnDigit));
    m_closeListener =
        CreateHandler(u"", u"", new MemberDelegate<ScratchPad>(this, &ScratchPad::Close));
    m_modeListener =
        CreateHandler(u"", u"", new MemberDelegate<ScratchPad>(this, &ScratchPad::OnModeButton));
    CreateButtons();
    SetValueMode();
}

ScratchPad::~ScratchPad() = default;

// Works in two passes. The first creates all twelve buttons and fills m_buttons; the second finds
// them through ButtonAt and gives each its record, caption and click handler.
void ScratchPad::CreateButtons() {
    CVxFrameImageButtonParams record;
    record.m_image.BindTo(m_images.First(), false);
    record.m_normalCell = kCreatedCell;
    record.m_cellWidth = m_images.CellWidth();
    record.m_cellHeight = m_images.CellHeight();
    GameSkin* skin = GameSkin::Instance();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            auto* button = new BoardCell(record, m_play, m_options);
            // The button gets the address of a pad member, so m_states must stay where it is while
            // the buttons use it. Both tables share one index: column 2, row 1 is 4 * 2 + 1 = 9.
            button->SetGlobalState(&m_states[kRows * c + r]);
            // OnDigit reads these coordinates back to work out which digit was tapped.
            button->SetCoordinates(c, r);
            button->Style().m_normalOpacity = 255;
            button->Style().m_pressedOpacity = kPressedOpacity;
            button->Style().m_borderShown = false;
            if (skin != nullptr) {
                button->Style().m_font.SetFont(skin->NumberFont());
            }
            AddChild(button);
            m_buttons[kRows * c + r] = button;
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows - 1; ++r) {
            BoardCell* button = ButtonAt(c, r);
            // Digits run across the rows although the buttons are stored down the columns: column
            // 2, row 1 gives 3 * 1 + 2 + 1 = 6.
            const int digit = 3 * r + c + 1;
            CellState& own = button->OwnState();
            own.m_number = static_cast<int16_t>(digit);
            // One bit for each digit, with digit 1 in bit 0, so 6 gives 1 << 5 = 32. The mode
            // switches never touch this mark, so it is set only here.
            own.m_pencil = static_cast<uint16_t>(1u << (digit - 1));
            own.ValueText(button->Caption());
            button->ClickSignal()->Connect(m_digitListener);
        }
        // The bottom row is set up once: both mode switches stop before row kRows - 1, so its
        // number, captions and tiles hold in either mode.
        BoardCell* button = ButtonAt(c, kRows - 1);
        button->OwnState().m_number = kCaptionOnly;
        button->OwnState().m_pencil = 0;
        if (c == 0) {
            button->Caption().Clear();
            button->SetNormalCell(kEraseCell);
            button->ClickSignal()->Connect(m_eraseListener);
        } else if (c == 1) {
            button->Caption().Set(u"?");
            button->SetNormalCell(kModeCell);
            button->ClickSignal()->Connect(m_modeListener);
            // OnVisibleChange uses this pointer without a null test, so it must be set before the
            // pad is first shown.
            m_modeButton = button;
        } else {
            button->Caption().Set(u"X");
            button->SetNormalCell(kCloseCell);
            button->ClickSignal()->Connect(m_closeListener);
        }
    }
}

// Puts back the numbers that SetPencilMode zeroed. It changes only the records and tiles and asks
// for no repaint; OnModeButton does that after a switch.
void ScratchPad::SetValueMode() {
    m_valueMode = 1;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows - 1; ++r) {
            BoardCell* button = ButtonAt(c, r);
            button->OwnState().m_number = static_cast<int16_t>(3 * r + c + 1);
            button->SetNormalCell(kDigitCell);
        }
    }
}

// With shown number 0 a button draws its one pencil mark in that digit's place of a 3 x 3 grid.
void ScratchPad::SetPencilMode() {
    // OnDigit and OnErase choose their action by this flag, so it has to change together with the
    // buttons' look.
    m_valueMode = 0;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows - 1; ++r) {
            BoardCell* button = ButtonAt(c, r);
            button->OwnState().m_number = 0;
            button->SetNormalCell(kPencilCell);
        }
    }
}

int ScratchPad::SetVisible(bool visible) {
    if (visible) {
        // Done before the base call, so the pad is back in value mode by the time it appears.
        // Hiding leaves the mode alone, and OnErase depends on that.
        SetValueMode();
    }
    return CVxFrame::SetVisible(visible);
}

int ScratchPad::OnVisibleChange(bool visible) {
    if (visible) {
        // Chosen again on each show, since the edit mode may have changed since the last one.
        m_modeButton->Caption().Set(m_play.m_editMode != 0 ? u"X" : u"?");
        // The focus starts on the middle digit, 3 * 1 + 1 + 1 = 5; hiding the pad gives it back.
        SwitchFocus(ButtonAt(1, 1));
    } else {
        RestoreFocus();
    }
    return 1;
}

// A tap inside the pad that no button takes (on the shadow) closes it.
void ScratchPad::DispatchStylusToChildren() {
    // The buttons get the tap first, because only afterwards does Handled tell whether one of them
    // took it.
    CVxFrame::DispatchStylusToChildren();
    if (!StylusState::Instance().Handled()) {
        SetVisible(false);
    }
}

void ScratchPad::OnReleaseResources() {
    m_images.First().Release();
    m_images.Second().Release();
    m_images.Third().Release();
    m_images.Fourth().Release();
}

// Draws only the shadow, as the buttons are children that paint themselves. At normal resolution
// the buttons cover 60 x 80 pixels, so the right strip is 16 x 80 at x offset 60 and the bottom
// strip 76 x 16 at y offset 80, which includes the corner. The fixed 20 must match the cell size
// LayoutChildren uses, or the shadow and buttons no longer meet.
void ScratchPad::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    const int buttonsWidth = kColumns * 20 * s;
    const int buttonsHeight = kRows * 20 * s;
    if (Graphic* right = m_images.Second().Get()) {
        right->Blit(clip, alpha, 0, 0, kShadow * s, buttonsHeight, r.left + buttonsWidth, r.top,
                    image);
    }
    if (Graphic* bottom = m_images.Third().Get()) {
        bottom->Blit(clip, alpha, 0, 0, buttonsWidth + kShadow * s, kShadow * s, r.left,
                     r.top + buttonsHeight, image);
    }
}

void ScratchPad::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    // Buttons are placed from the top left by cell size alone; the right and bottom edges are not
    // used, which leaves the rest of the pad to the shadow.
    const int cw = m_images.CellWidth();
    const int ch = m_images.CellHeight();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            ButtonAt(c, r)->SetBounds(left + cw * c, top + ch * r, left + cw * (c + 1),
                                      top + ch * (r + 1));
        }
    }
}

void ScratchPad::OnDigit(const EventArgs& args) {
    auto* sender = static_cast<CVxFrame*>(args.Sender());
    BoardCell* button = nullptr;
    // One handler serves all nine digits, so the sender is looked up in the table; a sender that
    // is not one of the pad's buttons is ignored.
    for (BoardCell* candidate : m_buttons) {
        if (candidate == sender) {
            button = candidate;
        }
    }
    if (button == nullptr || ButtonAt(button->X(), button->Y()) != button) {
        return;
    }
    // Worked out from the position, not from the record's number, which is 0 in pencil mode.
    const int digit = 3 * button->Y() + button->X() + 1;
    if (m_valueMode != 0) {
        m_actions.PlaceNumber(m_targetX, m_targetY, digit);
    } else {
        m_actions.TogglePencilMark(m_targetX, m_targetY, digit, true);
    }
    m_actions.CheckSolved();
}

// Straight to the game board, past the game flow: the shown hints stay, and erasing a number
// never plays the error sound.
void ScratchPad::OnErase(const EventArgs&) {
    PlayEntrySound();
    // The pad hides before the cell changes. The target and the mode survive hiding, so the code
    // below can still read them.
    SetVisible(false);
    Board& grid = m_board.Grid();
    // The grid is indexed with x counting in nines: target x 2, y 4 is cell 2 * 9 + 4 = 22.
    const int cell = m_targetX * 9 + m_targetY;
    if (m_valueMode != 0 && grid.m_values[cell] != 0) {
        m_board.SetCellByUser(m_targetX, m_targetY, 0);
    } else {
        // Reached in pencil mode, and in value mode when the cell holds no number. 511 is 0x1FF,
        // the nine low bits all set, one for each digit.
        grid.m_pencil[cell] = 511;
    }
    m_actions.CheckSolved();
}

void ScratchPad::Close(const EventArgs&) {
    SetVisible(false);
}

void ScratchPad::OnModeButton(const EventArgs&) {
    // In Setup this button only closes the pad, so pencil mode cannot be entered from here.
    if (m_play.m_editMode != 0) {
        SetVisible(false);
        return;
    }
    if (m_valueMode != 0) {
        SetPencilMode();
    } else {
        SetValueMode();
    }
    // The mode methods change records and tiles without a repaint, so the pad asks for one here.
    Invalidate();
}
