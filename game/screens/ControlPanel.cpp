// ControlPanel: construction in paint order, the layouts beside and below the board, the
// operations of the mode changes, UpdateButtons, the points and a tap on no control.
#include "game/screens/ControlPanel.h"

#include "engine/HintList.h"
#include "framework/CVxFrameGameTimeLabel.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameLabel.h"
#include "game/BoardActions.h"
#include "game/GameFlow.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/screens/ColourPad.h"
#include "game/screens/ControlPanelHost.h"
#include "game/screens/PencilPad.h"
#include "game/screens/PointsPopup.h"
#include "game/screens/ValuePad.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/ScreenInfo.h"
#include "media/StylusState.h"

#include <algorithm>

namespace {

using enum PanelControl;

enum Strip { kMenuStrip, kStateStrip, kTileStrip };

// One button or toggle; a pressed cell of -1 draws the normal cell in both states.
struct ButtonRow {
    PanelControl control;
    Strip strip;
    int32_t normalCell;
    int32_t pressedCell;
    bool toggle;
    int32_t normalOpacity;
    int32_t pressedOpacity;
};

// In paint order: the buttons before the pads, then the four toggles after them.
constexpr ButtonRow kButtons[] = {
    {pauseButton, kTileStrip, 4, 4, false, 125, 255},
    {stepsButton, kTileStrip, 6, 6, false, 125, 255},
    {fileButton, kMenuStrip, 0, 1, false, 255, 255},
    {newButton, kMenuStrip, 2, 3, false, 255, 255},
    {restartButton, kMenuStrip, 4, 5, false, 255, 255},
    {playButton, kMenuStrip, 4, 5, false, 255, 255},
    {solutionButton, kMenuStrip, 6, 7, false, 255, 255},
    {variantsButton, kMenuStrip, 8, 9, false, 255, 255},
    {checkButton, kMenuStrip, 10, 11, false, 255, 255},
    {loadButton, kStateStrip, 0, -1, false, 255, 125},
    {saveButton, kStateStrip, 1, -1, false, 255, 125},
    {clearButton, kStateStrip, 2, -1, false, 255, 125},
    {newGameButton, kStateStrip, 18, -1, false, 255, 125},
    {actionCheckButton, kStateStrip, 3, -1, false, 255, 125},
    {easyButton, kStateStrip, 4, -1, false, 255, 125},
    {regularButton, kStateStrip, 16, -1, false, 255, 125},
    {mediumButton, kStateStrip, 5, -1, false, 255, 125},
    {hardButton, kStateStrip, 17, -1, false, 255, 125},
    {extremeButton, kStateStrip, 6, -1, false, 255, 125},
    {boxHintButton, kStateStrip, 7, -1, false, 255, 125},
    {numberHintButton, kStateStrip, 8, -1, false, 255, 125},
    {cellHintButton, kStateStrip, 9, -1, false, 255, 125},
    {techniqueHintsButton, kStateStrip, 10, -1, false, 255, 125},
    {pencilHintButton, kStateStrip, 11, -1, false, 255, 125},
    {solveStepButton, kStateStrip, 12, -1, false, 255, 125},
    {leaveSolutionButton, kStateStrip, 13, -1, false, 255, 125},
    {colourPadToggle, kTileStrip, 7, 7, true, 125, 255},
    {historyToggle, kTileStrip, 3, 3, true, 125, 255},
    {solveCellToggle, kTileStrip, 5, 5, true, 125, 255},
    {sketchToggle, kTileStrip, 8, 8, true, 125, 255},
};
constexpr int kButtonsBeforePads = 26;
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));

// The big buttons of the mode row, of which one at a time looks pressed.
constexpr PanelControl kModeButtons[] = {fileButton,     newButton,      restartButton, playButton,
                                         solutionButton, variantsButton, checkButton};

// The action row's four sets by place P0..P5; the modes show one of them.
constexpr PanelControl kFileSet[] = {newGameButton, loadButton, saveButton};
constexpr PanelControl kSetupSet[] = {clearButton,  easyButton, regularButton,
                                      mediumButton, hardButton, extremeButton};
constexpr PanelControl kPlaySet[] = {boxHintButton,        numberHintButton, cellHintButton,
                                     techniqueHintsButton, pencilHintButton, solveStepButton};
// The mode row by place P6..P11; restart and play share P8.
constexpr PanelControl kModeRow[] = {fileButton,     newButton,      restartButton,
                                     solutionButton, variantsButton, checkButton};

// Sizes on a 240 x 320 screen.
constexpr int kTileWidth = 16;
constexpr int kTileHeight = 14;
constexpr int kButtonWidth = 40;
constexpr int kRowHeight = 15;
constexpr int kPlateHeight = 61;
constexpr int kBesideWidth = 80;
// On a square portrait screen the panel lies over the board, which shows through the plate.
constexpr int kOverlayOpacity = 200;

// The panel stands beside the board only on landscape screens that are not square.
bool Beside() {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    return screen.IsLandscape() && !screen.IsSquare();
}

ResourceRef* StripImage(Strip strip) {
    GameSkin* skin = GameSkin::Instance();
    if (skin == nullptr) {
        return nullptr;
    }
    switch (strip) {
    case kMenuStrip:
        return &skin->MenuButtons();
    case kStateStrip:
        return &skin->StateButtons();
    default:
        return &skin->PadTiles();
    }
}

} // namespace

ControlPanel::ControlPanel(const CVxFrameParams& params, GameFlow& flow, BoardActions& actions,
                           ControlPanelHost& host)
    : CVxFrame(params), m_flow(flow), m_actions(actions), m_host(host),
      m_scale(Graphics::Instance().Screen().IsHiRes() ? 2 : 1) {
    CreateBackground();
    CreateButtons(0, kButtonsBeforePads);
    CreatePads();
    CreateButtons(kButtonsBeforePads, kButtonCount);
    CreateLabels();
    m_pointsPopup = PointsPopup::Create(this);
    LinkHandlers();
    if (m_flow.TheOptions().m_greaterLess != 0) {
        Control(clearButton)->SetVisible(false);
    }
}

ControlPanel::~ControlPanel() = default;

CVxFrameButton* ControlPanel::Button(PanelControl control) const {
    for (const ButtonRow& row : kButtons) {
        if (row.control == control) {
            return static_cast<CVxFrameButton*>(Control(control));
        }
    }
    return nullptr;
}

NumberPad* ControlPanel::Pad(PanelControl control) const {
    switch (control) {
    case colourPad:
        return m_colourPad;
    case valuePad:
        return m_valuePad;
    case pencilPad:
        return m_pencilPad;
    default:
        return nullptr;
    }
}

void ControlPanel::Hold(PanelControl control, CVxFrame* frame) {
    m_controls[static_cast<int>(control)] = frame;
}

// Cell 0 of the plate, drawn unscaled from the top-left corner: the screen width by 61 rows
// below the board, 80 by the screen height beside it.
void ControlPanel::CreateBackground() {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    CVxFrameImageButtonParams params;
    params.m_focusable = false;
    params.m_notStylusTarget = true;
    params.m_inert = true;
    params.m_alpha = screen.IsSquare() && !screen.IsLandscape() ? kOverlayOpacity : 255;
    if (Beside()) {
        params.m_cellWidth = kBesideWidth * m_scale;
        params.m_cellHeight = screen.Height();
    } else {
        params.m_cellWidth = screen.Width();
        params.m_cellHeight = kPlateHeight * m_scale;
    }
    if (GameSkin* skin = GameSkin::Instance()) {
        params.m_image.BindTo(skin->PlateStrip(), false);
    }
    auto* background = new CVxFrameImageButton(params);
    background->Style().m_normalOpacity = 255;
    background->Style().m_borderShown = false;
    m_background = background;
    AddChild(background);
}

void ControlPanel::CreateButtons(int first, int end) {
    for (int i = first; i < end; ++i) {
        const ButtonRow& row = kButtons[i];
        const bool tile = row.strip == kTileStrip;
        CVxFrameImageButton* button =
            CreateImageButton(StripImage(row.strip), row.normalCell, row.pressedCell,
                              (tile ? kTileHeight : kRowHeight) * m_scale,
                              (tile ? kTileWidth : kButtonWidth) * m_scale, row.toggle, this);
        button->Style().m_normalOpacity = row.normalOpacity;
        button->Style().m_pressedOpacity = row.pressedOpacity;
        button->Style().m_borderShown = false;
        Hold(row.control, button);
    }
}

// The value and colour pads know the pencil pad, and it knows them both.
void ControlPanel::CreatePads() {
    PlayState& play = m_flow.Play();
    NumberPadParams params;
    params.m_stripCell = 0;
    m_colourPad = new ColourPad(params, m_actions, play);
    m_valuePad = new ValuePad(params, m_actions, play);
    params.m_stripCell = 1;
    m_pencilPad = new PencilPad(params, m_actions, play);
    CVxFrameSketch* sketch = m_host.SketchLayer();
    m_colourPad->SetPencilPad(m_pencilPad);
    m_colourPad->SetSketchLayer(sketch);
    m_valuePad->SetPencilPad(m_pencilPad);
    m_pencilPad->SetPads(m_valuePad, m_colourPad);
    m_pencilPad->SetSketchLayer(sketch);
    for (NumberPad* pad :
         {static_cast<NumberPad*>(m_colourPad), static_cast<NumberPad*>(m_valuePad),
          static_cast<NumberPad*>(m_pencilPad)}) {
        pad->Build();
        AddChild(pad);
    }
    Hold(colourPad, m_colourPad);
    Hold(valuePad, m_valuePad);
    Hold(pencilPad, m_pencilPad);
}

// Beside the board both labels centre their text.
void ControlPanel::CreateLabels() {
    GameSkin* skin = GameSkin::Instance();
    CVxFrameLabelParams params;
    params.m_centred = Beside();
    params.m_text.Set(u"0");
    m_scoreLabel = new CVxFrameLabel(params);
    params.m_ticking = true;
    params.m_text.Set(u"");
    m_gameTimeLabel = new CVxFrameGameTimeLabel(params);
    for (CVxFrameLabel* label : {m_scoreLabel, static_cast<CVxFrameLabel*>(m_gameTimeLabel)}) {
        label->Style().m_backgroundShown = false;
        if (skin != nullptr) {
            label->Style().m_font.SetFont(skin->WhiteFont());
        }
        AddChild(label);
    }
    Hold(scoreLabel, m_scoreLabel);
    Hold(gameTimeLabel, m_gameTimeLabel);
}

void ControlPanel::LatchModeButton(PanelControl control) {
    for (PanelControl mode : kModeButtons) {
        CVxFrameButton* button = Button(mode);
        button->SetPressed(mode == control);
        button->Invalidate();
    }
}

void ControlPanel::UncheckToggle(PanelControl control) {
    if (CVxFrameButton* button = Button(control)) {
        button->SetPressed(false);
        button->Invalidate();
    }
}

void ControlPanel::ClearPadSelections() {
    m_colourPad->ClearSelection();
    m_valuePad->ClearSelection();
    m_pencilPad->ClearSelection();
}

void ControlPanel::ShowScore(int32_t score) {
    m_scoreLabel->Text().SetNumber(score, 0);
    m_scoreLabel->Invalidate();
}

void ControlPanel::ShowPoints(int32_t delta) {
    m_pointsPopup->ShowPoints(delta);
}

void ControlPanel::UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints,
                                 bool playing, bool hasMoves) {
    Control(gameTimeLabel)->SetVisible(timing);
    Control(pauseButton)->SetVisible(timing || scoring);
    Control(scoreLabel)->SetVisible(scoring);
    Control(stepsButton)->SetVisible(hasHints);
    Control(colourPadToggle)->SetVisible(playing);
    m_host.ResetStepBrowser(HintList::Instance().Count());
    if (playing) {
        CVxFrame* history = Control(historyToggle);
        if (hasMoves && !scoring) {
            history->SetVisible(!scramble);
        } else {
            UncheckToggle(historyToggle);
            history->SetVisible(false);
        }
    }
    Invalidate();
}

// A tap between the controls puts the board back to plain play.
void ControlPanel::DispatchStylusToChildren() {
    CVxFrame::DispatchStylusToChildren();
    if (StylusState::Instance().Handled()) {
        return;
    }
    m_flow.ResetHints();
    ClearPadSelections();
    UncheckToggle(historyToggle);
    UncheckToggle(solveCellToggle);
    m_flow.RefreshCandidates(true);
    m_host.ClearHistoryMarks();
    m_flow.Screen().HideScratchPad();
}

// Device profile 4, the 320 x 320 screen, read from the flags it is made of: the profile itself
// is computed once per process. There the mode row's buttons stand 56 pixels apart, 16 more than
// they are wide, and the background ends above the row: the plate's own rows go on under it,
// opaque, so the gaps show the panel and not black. Without the plate's picture the row is black.
void ControlPanel::Paint(Image* image, const Rect& clip, int alpha) {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    if (screen.IsSquare() && screen.Width() == 320) {
        const Rect& r = GetRect();
        const int rowTop = Control(fileButton)->GetRect().top;
        Graphic* plate = static_cast<CVxFrameImageButton*>(m_background)->Strip().Get();
        if (plate != nullptr && plate->GetWidth() >= r.Width() &&
            plate->GetHeight() >= r.Height()) {
            plate->Blit(clip, 255, 0, rowTop - r.top, r.Width(), r.Height(), r.left, rowTop, image);
        } else {
            image->FillRect(clip, 255, r.left, rowTop, r.right, r.bottom, 0);
        }
    }
    CVxFrame::Paint(image, clip, alpha);
}

void ControlPanel::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    const int s = m_scale;
    m_pointsPopup->SetBounds(left + 5 * s, top + 5 * s, left + 75 * s, bottom - 21 * s);
    m_background->SetBounds(left, top, right, bottom - kRowHeight * s);
    const bool beside = Beside();
    LayoutPlaces(left, top, right, bottom, beside);
    for (int k = 0; k < 6; ++k) {
        const Rect& upper = m_places[k];
        for (const PanelControl* set : {kSetupSet, kPlaySet}) {
            Put(Control(set[k]), upper.left, upper.top, upper.right, upper.bottom);
        }
        if (k < 3) {
            Put(Control(kFileSet[k]), upper.left, upper.top, upper.right, upper.bottom);
        }
        const Rect& lower = m_places[6 + k];
        Put(Control(kModeRow[k]), lower.left, lower.top, lower.right, lower.bottom);
    }
    // The Solution set: Leave at P0, the board's level button where Setup has it.
    Put(Control(leaveSolutionButton), m_places[0].left, m_places[0].top, m_places[0].right,
        m_places[0].bottom);
    Put(Control(actionCheckButton), m_places[1].left, m_places[1].top, m_places[1].right,
        m_places[1].bottom);
    Put(Control(playButton), m_places[8].left, m_places[8].top, m_places[8].right,
        m_places[8].bottom);
    if (beside) {
        LayoutBeside(left, top, right, bottom);
    } else {
        LayoutBelow(left, top, right, bottom);
    }
}

void ControlPanel::Put(CVxFrame* frame, int left, int top, int right, int bottom) {
    frame->SetBounds(left, top, right, bottom);
}

// Beside the board two columns of six rows end at the bottom; below it two rows of six, at a
// pitch measured from x = 0.
void ControlPanel::LayoutPlaces(int left, int, int right, int bottom, bool beside) {
    const int s = m_scale;
    const int w = kButtonWidth * s;
    const int g = kRowHeight * s;
    if (beside) {
        for (int k = 0; k < kPlaces; ++k) {
            const int x = right - 2 * w + (k % 2) * w;
            const int y = bottom - 6 * g + (k / 2) * g;
            m_places[k] = {x, y, x + w, y + g};
        }
        return;
    }
    const int pitch = (right - w - left) / 5;
    for (int k = 0; k < 6; ++k) {
        m_places[k] = {k * pitch, bottom - 2 * g, k * pitch + w, bottom - g};
        m_places[6 + k] = {k * pitch, bottom - g, k * pitch + w, bottom};
    }
}

// Pads of 2 x 5 buttons side by side, the small buttons in a column at their right, the labels
// and Pause below them.
void ControlPanel::LayoutBeside(int left, int top, int right, int) {
    const int s = m_scale;
    const int tw = kTileWidth * s;
    const int th = kTileHeight * s;
    const int padWidth = 2 * tw;
    const int padHeight = 75 * s;
    const int y0 = top + 16 * s;
    for (NumberPad* pad :
         {static_cast<NumberPad*>(m_valuePad), static_cast<NumberPad*>(m_colourPad),
          static_cast<NumberPad*>(m_pencilPad)}) {
        pad->SetGrid(2, 5, 0, 1);
    }
    m_valuePad->SetBounds(left, y0, left + padWidth, y0 + padHeight);
    m_colourPad->SetBounds(left, y0, left + padWidth, y0 + padHeight);
    m_pencilPad->SetBounds(left + padWidth, y0, left + 2 * padWidth, y0 + padHeight);
    Put(Control(colourPadToggle), left + padWidth, y0, left + padWidth + tw, y0 + th);
    const int column = left + 2 * padWidth;
    const PanelControl stack[] = {solveCellToggle, stepsButton, historyToggle, sketchToggle};
    for (int i = 0; i < 4; ++i) {
        const int y = y0 + i * kRowHeight * s;
        Put(Control(stack[i]), column, y, column + tw, y + th);
    }
    const int labels = y0 + padHeight;
    const int g = kRowHeight * s;
    Put(m_gameTimeLabel, left, labels, right - tw, labels + g);
    Put(Control(pauseButton), right - tw, labels, right, labels + g);
    Put(m_scoreLabel, left, labels + g, right, labels + 2 * g);
}

// Pads of 10 x 1 buttons at the right above the action row, the labels and the small buttons at
// the left. Steps comes before the history toggle, and the score label starts at the history
// toggle's place and stops at the sketch toggle: the score shows only while scoring, which always
// hides the history toggle, and so no control covers the score's digits.
void ControlPanel::LayoutBelow(int, int, int right, int bottom) {
    const int s = m_scale;
    const int tw = kTileWidth * s;
    const int g = kRowHeight * s;
    const int padWidth = 10 * tw;
    const int y0 = bottom - 60 * s;
    for (NumberPad* pad :
         {static_cast<NumberPad*>(m_valuePad), static_cast<NumberPad*>(m_colourPad),
          static_cast<NumberPad*>(m_pencilPad)}) {
        pad->SetGrid(10, 1, 0, s);
    }
    const int padRight = right - s;
    const int padLeft = padRight - padWidth;
    m_valuePad->SetBounds(padLeft, y0, padRight, y0 + g);
    m_colourPad->SetBounds(padLeft, y0, padRight, y0 + g);
    m_pencilPad->SetBounds(padLeft, y0 + g, padRight, y0 + 2 * g);
    const int toggleBottom = y0 + g + kTileHeight * s;
    Put(Control(colourPadToggle), padLeft, y0 + g, padLeft + tw, toggleBottom);
    Put(Control(sketchToggle), padLeft - tw, y0 + g, padLeft, toggleBottom);
    const int labelLeft = 26 * s;
    const int labelRight = 75 * s;
    Put(m_gameTimeLabel, labelLeft, y0 - s, labelRight, y0 + kTileHeight * s);
    Put(Control(pauseButton), s, y0, s + tw, y0 + g);
    const int scoreLeft = s + 2 * tw;
    Put(m_scoreLabel, scoreLeft, y0 + g, std::min(labelRight, padLeft - tw), y0 + 2 * g);
    const PanelControl row[] = {solveCellToggle, stepsButton, historyToggle};
    for (int i = 0; i < 3; ++i) {
        Put(Control(row[i]), s + i * tw, y0 + g, s + (i + 1) * tw, y0 + 2 * g);
    }
}
