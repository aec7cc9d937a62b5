// NumberPad: the buttons, their layout, the selection queries and the key helpers.
#include "game/screens/NumberPad.h"

#include "foundation/EventArgs.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameImageButton.h"
#include "game/GameSkin.h"
#include "media/GameResourceSet.h"
#include "media/Keyboard.h"

namespace {

// An unselected button is drawn at about half the strength of a selected one (125 against 255), so
// the opacity shows the selection as well as the strip cell.
constexpr int kNormalOpacity = 125;
constexpr int kSelectedOpacity = 255;
// The blank button's strip cell in both states.
constexpr int kBlankCell = 2;

} // namespace

NumberPad::NumberPad(const NumberPadParams& params, BoardActions& actions, PlayState& play)
    : CVxFrame(params), m_actions(actions), m_play(play), m_stripCell(params.m_stripCell),
      m_columns(params.m_columns), m_rows(params.m_rows), m_columnSpacing(params.m_columnSpacing),
      m_rowSpacing(params.m_rowSpacing) {
    // Without a skin the image stays unbound and the cell size keeps the header's 16 x 14, so
    // layout still has usable numbers.
    if (GameSkin* skin = GameSkin::Instance()) {
        m_image.Reference().BindTo(skin->PadImage().Reference(), false);
        m_cellWidth = skin->PadButtonWidth();
        m_cellHeight = skin->PadButtonHeight();
    }
    // One pair of listeners serves all ten buttons, so a handler finds the button through IndexOf.
    // The member pointers name virtual methods, so an override in a derived pad is the one called.
    m_checkedListener =
        CreateHandler(u"", u"", new MemberDelegate<NumberPad>(this, &NumberPad::OnButtonChecked));
    m_uncheckedListener =
        CreateHandler(u"", u"", new MemberDelegate<NumberPad>(this, &NumberPad::OnButtonUnchecked));
}

NumberPad::~NumberPad() = default;

// The blank button is left out because index 0 has no bit. With buttons 1 and 3 pressed, bits 0
// and 2 are set and the result is 5; all nine give 511.
uint16_t NumberPad::Selection() const {
    uint16_t selection = 0;
    for (int i = 1; i < kButtons; ++i) {
        if (m_buttons[i] != nullptr && m_buttons[i]->IsPressed()) {
            selection = static_cast<uint16_t>(selection | (1u << (i - 1)));
        }
    }
    return selection;
}

void NumberPad::SetGrid(int columns, int rows, int columnSpacing, int rowSpacing) {
    m_columns = columns;
    m_rows = rows;
    m_columnSpacing = columnSpacing;
    m_rowSpacing = rowSpacing;
}

void NumberPad::OnReleaseResources() {
    m_image.Reference().Release();
}

// The spacing belongs to each button's rectangle, so neighbouring buttons touch.
void NumberPad::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    // Guards the division and remainder by m_columns below.
    if (m_columns <= 0) {
        return;
    }
    const int w = m_cellWidth + m_columnSpacing;
    const int h = m_cellHeight + m_rowSpacing;
    for (int index = 0; index < kButtons; ++index) {
        if (m_buttons[index] == nullptr) {
            continue;
        }
        // Fills row by row: with 5 columns, index 7 lands in row 1, column 2. If the cell is 16
        // wide with spacing 2, it spans left + 36 to left + 54.
        const int i = index / m_columns;
        const int j = index % m_columns;
        m_buttons[index]->SetBounds(left + j * w, top + i * h, left + (j + 1) * w,
                                    top + (i + 1) * h);
    }
}

void NumberPad::OnBuilt() {}

CVxFrameImageButtonParams NumberPad::ButtonRecord() {
    CVxFrameImageButtonParams record;
    record.m_toggle = true;
    record.m_normalCell = m_stripCell;
    record.m_cellHeight = m_cellHeight;
    record.m_cellWidth = m_cellWidth;
    record.m_image.BindTo(m_image.Reference(), false);
    return record;
}

CVxFrameImageButtonParams NumberPad::RecordFor(const CVxFrameImageButtonParams& record, int index,
                                               const char16_t* text) {
    // Works on a copy because CreateButtons passes one record for all ten buttons; changing it in
    // place would give the digits the blank cell too.
    CVxFrameImageButtonParams own = record;
    own.m_caption.Set(index == 0 ? u"" : text);
    if (index == 0) {
        own.m_normalCell = kBlankCell;
        own.m_pressedCell = kBlankCell;
    }
    return own;
}

void NumberPad::Adopt(CVxFrameImageButton* button, int index) {
    button->Style().m_normalOpacity = kNormalOpacity;
    button->Style().m_pressedOpacity = kSelectedOpacity;
    // When the slot holds no font, the button keeps the one it was created with.
    if (const ResourceRef* font =
            GameResourceSet::Instance().GameSlot(GameSkin::kStripFontSlot).Reference()) {
        button->Style().m_font.SetFont(*font);
    }
    m_buttons[index] = button;
    AddChild(button);
    button->CheckedSignal()->Connect(m_checkedListener);
    button->UncheckedSignal()->Connect(m_uncheckedListener);
}

void NumberPad::CreateButtons() {
    CVxFrameImageButtonParams record = ButtonRecord();
    CreateButton(record, 0, u" ");
    // The character is stepped from '1' to '9' in place, which is right for ten buttons at most;
    // an eleventh would be captioned ':'.
    char16_t digit[2] = {u'1', 0};
    for (int index = 1; index < kButtons; ++index) {
        CreateButton(record, index, digit);
        ++digit[0];
    }
}

void NumberPad::CreateButton(CVxFrameImageButtonParams& record, int index, const char16_t* text) {
    Adopt(new CVxFrameImageButton(RecordFor(record, index, text)), index);
}

// Kept out of the constructor because virtual calls made there would not reach a derived pad's
// CreateButton or OnBuilt.
void NumberPad::Build() {
    CreateButtons();
    OnBuilt();
}

bool NumberPad::HasNumberSelected() {
    return Selection() != 0;
}

bool NumberPad::IsBlankSelected() {
    return IsSelected(0);
}

bool NumberPad::IsSelected(int index) {
    return index >= 0 && index < kButtons && m_buttons[index] != nullptr &&
           m_buttons[index]->IsPressed();
}

void NumberPad::OnButtonChecked(const EventArgs&) {}

void NumberPad::OnButtonUnchecked(const EventArgs&) {}

void NumberPad::SelectOnly(int index) {
    // Clearing comes first, so the old buttons' unchecked signals have fired before the new one is
    // set. An index outside 0 to 8 leaves nothing selected.
    ClearSelection();
    if (index >= 0 && index + 1 < kButtons && m_buttons[index + 1] != nullptr) {
        m_buttons[index + 1]->SetPressed(true);
    }
    Invalidate();
}

void NumberPad::ClearSelection() {
    for (CVxFrameImageButton* button : m_buttons) {
        if (button != nullptr) {
            button->Uncheck();
        }
    }
}

int NumberPad::IndexOf(const EventArgs& args) const {
    for (int i = 0; i < kButtons; ++i) {
        // The null test keeps an empty slot from matching an event without a sender.
        if (m_buttons[i] != nullptr && m_buttons[i] == args.Sender()) {
            return i;
        }
    }
    return -1;
}

// A keep that matches no button, such as -1, unselects all ten.
void NumberPad::UnselectAllBut(int keep) {
    for (int i = 0; i < kButtons; ++i) {
        if (i != keep) {
            Unselect(i);
        }
    }
}

void NumberPad::Unselect(int index) {
    if (m_buttons[index] != nullptr && m_buttons[index]->IsPressed()) {
        m_buttons[index]->SetPressed(false);
        m_buttons[index]->Invalidate();
    }
}

// Typing 5 clicks this pad's 5; typing it again while that is selected clicks the pencil pad's 5
// and leaves this one selected. The digit indexes the array unchecked, so a -1 from TypedDigit
// must be filtered out first.
void NumberPad::ClickForDigit(int digit, NumberPad* pencilPad) {
    NumberPad* pad = IsSelected(digit) && pencilPad != nullptr ? pencilPad : this;
    if (pad->m_buttons[digit] != nullptr) {
        pad->m_buttons[digit]->Click();
    }
    // Marked even when the button is missing, so that another pad calling TypedDigit for the same
    // key gets -1.
    Keyboard::Instance().SetConsumed(true);
}

int NumberPad::TypedDigit(bool withCtrl) {
    const Keyboard& keyboard = Keyboard::Instance();
    // Ctrl must match withCtrl exactly: true accepts digits typed with Ctrl held and refuses plain
    // ones.
    if (keyboard.Consumed() || !keyboard.CharacterAvailable() || keyboard.Ctrl() != withCtrl) {
        return -1;
    }
    const uint32_t key = keyboard.Key();
    return key >= '0' && key <= '9' ? static_cast<int>(key - '0') : -1;
}
