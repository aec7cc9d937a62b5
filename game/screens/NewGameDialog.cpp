// NewGameDialog: building and laying out the dialog, the seed on its wheels, the level's
// statistics and their reset.
#include "game/screens/NewGameDialog.h"

#include "foundation/GameClock.h"
#include "foundation/MemberDelegate.h"
#include "foundation/RandomSource.h"
#include "foundation/Signal.h"
#include "foundation/String.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameSpinner.h"
#include "framework/CVxMessageBox.h"
#include "framework/CVxTheme.h"
#include "game/GameFlow.h"
#include "game/GameScreen.h"
#include "game/LevelStatsTable.h"
#include "game/PlayState.h"
#include "media/Graphics.h"
#include "media/SoundManager.h"
#include "platform/TickCount.h"

namespace {

// One more than the largest seed the dialog sets, so seeds run from 0 to 999999.
constexpr int kSeedModulus = 1000000;
// The ground of the level's name (0x00BBGGRR), the plate's darkest blue: the levels' light
// colours cannot be read on the dialog's near white.
constexpr uint32_t kTitleGround = 0x452B1B;

// The colour has blue in the high byte and red in the low one: 0x6464FF is red 255, green 100,
// blue 100, a light red.
struct LevelTitle {
    const char16_t* text;
    uint32_t colour;
};

// Levels 1 to 5, then every other level.
constexpr LevelTitle kTitles[] = {
    {u"Easy", 0x64FF64}, {u"Regular", 0x64FFAF}, {u"Medium", 0x64FFFF},
    {u"Hard", 0x64AFFF}, {u"eXtreme", 0x6464FF}, {u"Unsolved", 0x969696},
};

// Adds no separator, so each caption passed in ends with its own space.
String Timed(const char16_t* caption, uint32_t milliseconds) {
    String text(caption);
    text.Append(FormatClock(milliseconds));
    return text;
}

} // namespace

// The daily flag is read once, here. It fixes both the caption of the statistics button and what a
// click on it does, so a later change in the play state does not reach this dialog. The flow is
// kept by reference and must outlive it.
NewGameDialog::NewGameDialog(const CVxFrameDialogParams& params, GameFlow& flow)
    : CVxFrameDialog(params), m_flow(flow), m_daily(flow.Play().m_dailyAvailable != 0) {
    m_title = CreateLabel(u"LEVEL");
    m_title->Style().m_backgroundShown = true;
    m_title->Style().m_backgroundColour = kTitleGround;
    m_title->Style().m_backgroundOpacity = 255;
    m_seedCaption = CreateLabel(u"Enter Board Seed:");
    const char16_t* const captions[kStatisticsLines] = {
        u"GAMES PLAYED", u"AVERAGE TIME", u"BEST TIME", u"WORST TIME", u"BEST SCORE",
    };
    for (int i = 0; i < kStatisticsLines; ++i) {
        // These captions are placeholders: ShowLevel replaces all five lines with the figures of a
        // level.
        m_lines[i] = CreateLabel(captions[i]);
    }
    m_cancel = CreateSkinButton(u"Cancel", CVxTheme::DialogButtonSkin(), this);
    m_random = CreateSkinButton(u"Random", CVxTheme::DialogButtonSkin(), this);
    m_ok = CreateSkinButton(u"OK", CVxTheme::DialogButtonSkin(), this);
    m_gl = CreateSkinButton(u"GL", CVxTheme::DialogButtonSkin(), this);
    m_statistics = CreateSkinButton(m_daily ? u"Generate Daily" : u"Reset Stats",
                                    CVxTheme::DialogButtonSkin(), this);
    for (CVxFrameSpinner*& wheel : m_wheels) {
        wheel = CreateWheel();
    }

    using Self = NewGameDialog;
    m_cancel->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnCancelClicked)));
    m_random->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnRandomClicked)));
    m_ok->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnOkClicked)));
    m_gl->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnGLClicked)));
    m_statistics->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnStatisticsClicked)));
    // The two answer handlers are created but not connected yet. They are kept as members because
    // the message box's signals are linked to them for each question and need the same handlers
    // again to disconnect.
    m_resetConfirmed =
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnResetConfirmedEvent));
    m_resetRefused =
        CreateHandler(u"", u"", new MemberDelegate<Self>(this, &Self::OnResetRefusedEvent));
}

NewGameDialog::~NewGameDialog() = default;

CVxFrameLabel* NewGameDialog::CreateLabel(const char16_t* text) {
    return CreateCentredTextLabel(text, this);
}

CVxFrameSpinner* NewGameDialog::CreateWheel() {
    CVxFrameSpinnerParams params;
    params.m_vertical = true;
    params.m_rollStep = 0.2f;
    // Each wheel holds one decimal digit; Seed() and SetSeed() rely on the range 0 to 9.
    params.m_max = 9;
    params.m_min = 0;
    auto* wheel = new CVxFrameSpinner(params);
    AddChild(wheel);
    return wheel;
}

int32_t NewGameDialog::Level() const {
    return m_level;
}

// Wheel 0 holds the units, so the digits are gathered from the highest wheel down. With 3, 2 and 1
// on wheels 0, 1 and 2 and 0 on the others, the seed grows 1, 12, 123.
int32_t NewGameDialog::Seed() const {
    int32_t seed = 0;
    for (int k = kWheels - 1; k >= 0; --k) {
        seed = seed * 10 + m_wheels[k]->Value();
    }
    return seed;
}

void NewGameDialog::OnCancel() {
    SetVisible(false);
}

// Only turns the wheels to a new seed; no game starts until the player chooses OK or GL.
void NewGameDialog::OnRandom() {
    PlayEffect(GameSound::kChime);
    RandomSource& random = RandomSource::Shared();
    // The platform's millisecond tick, not the frame's count of 250 ms ticks.
    random.Seed(::TickCount());
    SetSeed(random.Next() % kSeedModulus);
}

// Empty because the game is started by the screen: GamePlay::StartNewGame reads Seed() and Level()
// and hides the dialog. The same goes for OnGL, which differs there by the greaterLess argument.
void NewGameDialog::OnOk() {}

void NewGameDialog::OnGL() {}

// Nothing is reset here, only asked; without a message box the request is dropped and the
// statistics stay.
void NewGameDialog::OnResetRequest() {
    CVxMessageBox* box = MessageBox();
    if (box == nullptr) {
        return;
    }
    SetMessageColour(kQuestionColour);
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        ResourceRef font(theme->TextFont());
        SetMessageFont(&font);
    }
    ShowMessageString(String(kResetQuestion), true);
    // A question left open by a dialog closed under it is still linked.
    DisconnectReset();
    // Linked anew for each question, since either answer takes both handlers off again.
    box->OkSignal()->Connect(m_resetConfirmed);
    box->CancelSignal()->Connect(m_resetRefused);
}

// The wheels keep their digits while hidden, so the seed can be read after closing. The level
// shown plays no part.
void NewGameDialog::OnGenerateDaily() {
    SetVisible(false);
    m_flow.GenerateDailyBoards(Seed());
}

void NewGameDialog::OnResetConfirmed() {
    // Detached first, so that the OK of a later, unrelated message cannot reset the statistics
    // again.
    DisconnectReset();
    LevelStatsTable::Instance().ForLevel(m_level).Reset();
    ShowLevel(m_level);
    Invalidate();
    PlayEffect(GameSound::kClick);
}

void NewGameDialog::OnResetRefused() {
    DisconnectReset();
    PlayEffect(GameSound::kClick);
}

// The reverse of Seed(): the units go to wheel 0. 1234567 is first cut to 234567, then the wheels
// from 0 up get 7, 6, 5, 4, 3, 2.
void NewGameDialog::SetSeed(uint32_t seed) {
    uint32_t rest = seed % kSeedModulus;
    for (CVxFrameSpinner* wheel : m_wheels) {
        wheel->SetValue(static_cast<int>(rest % 10), true);
        rest /= 10;
    }
}

// Remembers the level, so that Level() and a confirmed reset act on the one shown. Any level
// outside 1 to 5 takes the last title, but its statistics are still looked up by the number given.
void NewGameDialog::ShowLevel(int32_t level) {
    m_level = level;
    const LevelTitle& title = level >= 1 && level <= 5 ? kTitles[level - 1] : kTitles[5];
    m_title->Text().Set(title.text);
    m_title->Style().m_font.SetColour(title.colour);
    const LevelStats& stats = LevelStatsTable::Instance().ForLevel(level);
    m_lines[0]->Text().Assign(
        FormatAscii("Games Solved: %d", static_cast<int>(stats.GamesPlayed())));
    m_lines[1]->Text().Assign(Timed(u"Average Time: ", stats.Average()));
    m_lines[2]->Text().Assign(Timed(u"Best Time: ", stats.Best()));
    m_lines[3]->Text().Assign(Timed(u"Longest Time: ", stats.Worst()));
    m_lines[4]->Text().Assign(FormatAscii("Best Score: %d", static_cast<int>(stats.BestScore())));
    Invalidate();
}

void NewGameDialog::PlayEffect(GameSound sound) {
    if (!SoundManager::Instance().IsSoundOff()) {
        m_flow.Screen().PlaySound(sound);
    }
}

// Also called when nothing is linked, before a new question is connected.
void NewGameDialog::DisconnectReset() {
    if (CVxMessageBox* box = MessageBox()) {
        box->OkSignal()->Disconnect(m_resetConfirmed);
        box->CancelSignal()->Disconnect(m_resetRefused);
    }
}

void NewGameDialog::OnCancelClicked(const EventArgs&) {
    OnCancel();
}

void NewGameDialog::OnRandomClicked(const EventArgs&) {
    OnRandom();
}

void NewGameDialog::OnOkClicked(const EventArgs&) {
    OnOk();
}

void NewGameDialog::OnGLClicked(const EventArgs&) {
    OnGL();
}

// Goes by the same flag as the button's caption, so the two always agree.
void NewGameDialog::OnStatisticsClicked(const EventArgs&) {
    if (m_daily) {
        OnGenerateDaily();
    } else {
        OnResetRequest();
    }
}

void NewGameDialog::OnResetConfirmedEvent(const EventArgs&) {
    OnResetConfirmed();
}

void NewGameDialog::OnResetRefusedEvent(const EventArgs&) {
    OnResetRefused();
}

// A dialog closed while the stylus is held on one of its wheels (a finished generation closes
// it) keeps neither the capture nor the arrow's repeat.
int NewGameDialog::OnVisibleChange(bool visible) {
    // IsVisible() still gives the old state here, so these steps run only on a real change and
    // must stay ahead of the base call. The focus moved to Random on opening is given back on
    // closing.
    if (visible && !IsVisible()) {
        SwitchFocus(m_random);
    } else if (!visible && IsVisible()) {
        ReleaseStylusHeldInside();
        RestoreFocus();
    }
    return CVxFrameDialog::OnVisibleChange(visible);
}

// Sizes are for 240 x 320 screens and double on hi-res ones.
void NewGameDialog::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameDialog::LayoutChildren(left, top, right, bottom);
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    const int width = right - left;
    const int height = bottom - top;
    // All the buttons share one skin, so the size of OK serves for the whole row.
    const CVxButtonStyle& style = m_ok->Style();
    const int bw = style.m_buttonWidth;
    const int bh = style.m_buttonHeight;

    m_seedCaption->SetBounds(left + 10 * s, top + 10 * s, right - 10 * s, top + 27 * s);
    const int x0 = left + (width - 120 * s) / 2;
    m_title->SetBounds(x0, top + 33 * s, x0 + 120 * s, top + 50 * s);
    // Places the wheels' top 51 units above where centring would put it: with a height of 300 at
    // single scale that is 130 - 51 = 79 below the dialog's top.
    const int y0 = top + (height - 40 * s) / 2 - 51 * s;
    for (int k = 0; k < kWheels; ++k) {
        // Wheel 0 goes to the far right, so that the digits read as an ordinary number.
        const int x = x0 + (kWheels - 1 - k) * 20 * s;
        m_wheels[k]->SetBounds(x, y0, x + 20 * s, y0 + 40 * s);
    }
    for (int i = 0; i < kStatisticsLines; ++i) {
        // Counted up from the bottom: the first line starts 149 units above it, the fifth 81,
        // ending at 64, just clear of the button row at 60.
        const int lineTop = bottom - (149 - 17 * i) * s;
        m_lines[i]->SetBounds(left + 10 * s, lineTop, right - 10 * s, lineTop + 17 * s);
    }
    // Three buttons leave four equal gaps. A width of 220 with buttons of 60 gives gaps of 10, and
    // the buttons start at 10, 80 and 150.
    const int g = (width - 3 * bw) / 4;
    const int buttonTop = bottom - bh - 10 * s;
    m_cancel->SetBounds(left + g, buttonTop, left + g + bw, buttonTop + bh);
    m_random->SetBounds(left + 2 * g + bw, buttonTop, left + 2 * g + 2 * bw, buttonTop + bh);
    m_ok->SetBounds(left + 3 * g + 2 * bw, buttonTop, left + 3 * g + 3 * bw, buttonTop + bh);
    // GL stands in the column of OK, and the statistics button spans those of Cancel and Random
    // with the gap between them. Its height is a fixed 25 units, not the style's.
    m_gl->SetBounds(left + 3 * g + 2 * bw, bottom - 60 * s, left + 3 * g + 3 * bw,
                    bottom - 60 * s + bh);
    m_statistics->SetBounds(left + g, bottom - 60 * s, left + 2 * g + 2 * bw, bottom - 35 * s);
}
