// The game's scrolling texts on every screen, in the real program: every message in the box that
// shows it and every step of the step browser reads whole (no word past the text area or under
// its scroll bar), a message that fits its box shows no scroll bar, and a text scrolled to its
// end keeps its last line clear of the bottom border. The new-game dialog's level names stand
// out from their ground.
#include "engine/GeneratorJob.h"
#include "framework/CVxFrameFileList.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxTheme.h"
#include "game/GameScreen.h"
#include "game/GameState.h"
#include "game/Options.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/PuzzleFileDialog.h"
#include "game/screens/StepBrowser.h"
#include "media/Image.h"
#include "platform/RegistryKey.h"
#include "platform/ReplacementFile.h"
#include "tests/game/GameAppBench.h"
#include "tests/game/StateBlob.h"
#include "tests/support/FailingStep.h"
#include "tests/support/FailingThreadStarts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pixels between a scrolled text's last line and the bottom edge of its area: the 2-pixel view
// inset and as much again, so that no descender meets the border.
constexpr int kBottomRoom = 4;

class GameTextsTest : public GameAppBench {
protected:
    void TearDown() override {
        GameState::BlockWriting(GameState::WriteBlock::kNone);
        GameAppBench::TearDown();
    }

    // The words of the box's text as they lie on the screen now.
    static std::vector<Rect> Words(CVxFrameText* text) {
        std::vector<Rect> words;
        const Rect view = text->ViewRect();
        TextLayout& layout = text->GetLayout();
        for (TextLayout::Line* line : layout.Lines()) {
            for (const ItemRef<TextToken>* ref : line->Items()) {
                const TextToken& token = *ref->Get();
                if (token.IsWord()) {
                    const Rect& r = token.m_rect;
                    words.push_back({view.left + r.left, view.top + r.top - layout.Scroll(),
                                     view.left + r.right, view.top + r.bottom - layout.Scroll()});
                }
            }
        }
        return words;
    }

    // Checks the text on screen now and scrolled to its end; returns whether its scroll bar
    // shows.
    bool CheckShown(CVxFrameText* text) {
        CVxFrameScrollBar* bar = text->ScrollBar();
        const Rect area = text->GetRect();
        const bool scrolls = bar->IsNeeded();
        const int right = scrolls ? bar->GetRect().left : area.right - 2;
        std::vector<Rect> words = Words(text);
        if (words.empty()) {
            ADD_FAILURE() << "no text";
            return scrolls;
        }
        for (const Rect& w : words) {
            EXPECT_GE(w.left, area.left + 2);
            EXPECT_LE(w.right, right) << (scrolls ? "under the scroll bar" : "past the area");
        }
        EXPECT_GE(words.front().top, area.top + 2) << "the first line shows whole";
        if (!scrolls) {
            EXPECT_LE(words.back().bottom, area.bottom - kBottomRoom) << "the last line";
            return false;
        }
        text->GetLayout().SetScroll(1 << 20);
        text->Invalidate();
        Settle();
        words = Words(text);
        EXPECT_LE(words.back().bottom, area.bottom - kBottomRoom) << "the last line at the end";
        for (const Rect& w : words) {
            EXPECT_LE(w.right, right) << "under the scroll bar at the end";
        }
        return true;
    }

    // Shows the message, checks it and closes it with its OK.
    void Check(const char* name, const std::function<CVxFrameMessage*()>& show, bool scrolls) {
        SCOPED_TRACE(name);
        CVxFrameMessage* box = show();
        Settle();
        ASSERT_NE(nullptr, box);
        EXPECT_TRUE(box->IsVisible());
        EXPECT_EQ(scrolls, CheckShown(box->TextFrame()));
        TapCentreOf(box->OkButton());
        EXPECT_FALSE(box->IsVisible());
    }

    static CVxFrameMessage* BoxOf(CVxFrame* owner) {
        return dynamic_cast<CVxFrameMessage*>(owner->MessageChild());
    }

    // Opens the load dialog and loads the first file of its list; the box that answers.
    CVxFrameMessage* LoadFirstFile() {
        PuzzleFileDialog* dialog = Screen().PuzzleFile();
        dialog->Open(GameBoard::Instance(), true);
        dialog->SetVisible(true);
        Settle();
        dialog->FileList()->SelectAt(0);
        dialog->OnOk();
        return BoxOf(dialog);
    }

    static std::vector<PuzzleDescriptor> FailedRequests(int count) {
        std::vector<PuzzleDescriptor> requests;
        for (int level = 1; level <= count; ++level) {
            PuzzleDescriptor r{};
            r.m_level = level;
            r.m_seed = 100000 * (level - 1);
            r.m_horizontal = true;
            requests.push_back(r);
        }
        return requests;
    }
};

const int kScreens[][2] = {{240, 320}, {240, 240}, {320, 240}, {320, 320},
                           {480, 640}, {640, 480}, {480, 480}};

// The box covers the board, 240 pixels square (480 on hi-res) whatever the screen's height, and
// only the daily batch's report of five levels without a board is too long for it.
TEST_F(GameTextsTest, EveryMessageReadsWholeAndOnlyTheLongestScrolls) {
    for (const auto& size : kScreens) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        // A saved game that cannot be used, in a run that may not write: both start-up messages.
        const uint8_t junk[] = {'j', 'u', 'n', 'k'};
        ASSERT_TRUE(WriteStateBlob(junk, sizeof junk));
        GameState::BlockWriting(GameState::WriteBlock::kNoLock);
        Start(size[0], size[1]);
        Check(
            "start-up", [&] { return Box(); }, false);
        GameState::BlockWriting(GameState::WriteBlock::kNone);

        Check(
            "no board",
            [&] {
                const std::vector<PuzzleDescriptor> one = FailedRequests(5);
                Flow().Screen().ShowMessage(kErrorColour, GameFlow::NoBoardMessage(&one.back(), 1));
                return Box();
            },
            false);
        Check(
            "the daily batch",
            [&] {
                const std::vector<PuzzleDescriptor> all = FailedRequests(5);
                Flow().Screen().ShowMessage(kErrorColour, GameFlow::NoBoardMessage(all.data(), 5));
                return Box();
            },
            true);
        Check(
            "a question",
            [&] {
                Play().m_timingActive = 1;
                Flow().SolveStep();
                return Box();
            },
            false);
        Check(
            "solved",
            [&] {
                // Every line the message can have: the score with the best, the time with the
                // best and the average.
                const int32_t level = GameBoard::Instance().Descriptor().m_level;
                LevelStats& stats = LevelStatsTable::Instance().ForLevel(level);
                stats.SubmitScore(99999);
                stats.AddTime(3600000);
                Play().m_mode = kPlayMode;
                Play().m_timingActive = 1;
                Play().m_scoringActive = 1;
                Flow().ShowSolvedMessage();
                return Box();
            },
            false);
        Check(
            "reset statistics",
            [&] {
                Screen().ShowNewGameDialog(1);
                Settle();
                Screen().NewGame()->OnResetRequest();
                return BoxOf(Screen().NewGame());
            },
            false);
        Screen().NewGame()->SetVisible(false);
        Check(
            "the file is invalid",
            [&] {
                ScratchFolders::Write(folders.Data() / "Puzzles" / "bad.sdk", "junk");
                return LoadFirstFile();
            },
            false);
        Screen().PuzzleFile()->OnCancel();
        Check(
            "the board is too hard to check",
            [&] {
                std::filesystem::copy_file(ORV_TEST_DATA_DIR "/crafted-exhausting.mvn",
                                           folders.Data() / "Puzzles" / "hard.mvn",
                                           std::filesystem::copy_options::overwrite_existing);
                Options::Instance().m_greaterLess = 1;
                return LoadFirstFile();
            },
            false);
        Screen().PuzzleFile()->OnCancel();
        Options::Instance().m_greaterLess = 0;
        Check(
            "a save the disk refuses, with the longest reason",
            [&] {
                PuzzleFileDialog* dialog = Screen().PuzzleFile();
                dialog->Open(GameBoard::Instance(), false);
                dialog->SetVisible(true);
                Settle();
                dialog->NameField()->SetText(String(u"saved"));
                const FailingStep<ReplacementFile> failing(ReplacementFile::Step::Create, EIO);
                dialog->OnOk();
                return BoxOf(dialog);
            },
            false);
        Screen().PuzzleFile()->OnCancel();
        Check(
            "no worker for a new game",
            [&] {
                const FailingThreadStarts failing;
                Flow().GenerateBoard(1, PuzzleDescriptor::kEasy);
                return Box();
            },
            false);
        Check(
            "help",
            [&] {
                Screen().About()->SetVisible(true);
                Screen().About()->OnHelp();
                return BoxOf(Screen().About());
            },
            false);
        Screen().About()->SetVisible(false);
        End();
        ResetGlobals();
    }
}

// A saved game cut to half its length between two runs: every line of the message that says
// so is centred in the width it has, with the theme's margin between its ink and the border (or
// the scroll bar) on both sides. Ink is the message's dark glyph pixels over the light area.
TEST_F(GameTextsTest, TheDamagedStateMessageIsCentredWithItsMargins) {
    for (const auto& size : kScreens) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Start(size[0], size[1]);
        End();
        std::vector<uint8_t> bytes = ReadStateBlob();
        ASSERT_GT(bytes.size(), 2u);
        bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(WriteStateBlob(bytes.data(), bytes.size()));
        ResetGlobals();
        Start(size[0], size[1]);
        ASSERT_TRUE(Box()->IsVisible());
        CVxFrameText* text = Box()->TextFrame();
        const Rect area = text->GetRect();
        const int margin = CVxTheme::Instance()->TextMargin();
        CVxFrameScrollBar* bar = text->ScrollBar();
        // The columns inside the border, up to the bar where it shows.
        const int first = area.left + 1;
        const int last = (bar->IsNeeded() ? bar->GetRect().left : area.right - 1) - 1;
        TextLayout& layout = text->GetLayout();
        const int h = layout.LineHeight();
        int inkedLines = 0;
        for (int i = 0; i < layout.Lines().Count(); ++i) {
            const int top = text->ViewRect().top + i * h - layout.Scroll();
            int left = area.right;
            int right = area.left - 1;
            for (int y = std::max(top, area.top + 1); y < std::min(top + h, area.bottom - 1); ++y) {
                for (int x = first; x <= last; ++x) {
                    if (((backend.FramePixel(x, y) >> 5) & 63) < 24) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            if (right < left) {
                continue;
            }
            SCOPED_TRACE("line " + std::to_string(i));
            ++inkedLines;
            EXPECT_GE(left - first, margin) << "against the left border";
            EXPECT_GE(last - right, margin) << "against the right border";
            // Glyphs' side bearings differ by a pixel or so, two on hi-res screens: as much as
            // the margin.
            EXPECT_LE(std::abs((left - first) - (last - right)), margin) << "off centre";
        }
        EXPECT_GE(inkedLines, 2) << "the message is not drawn";
        TapCentreOf(Box()->OkButton());
        End();
        ResetGlobals();
    }
}

// Easy seed 000000, its technique hints, then Steps: every step the browser walks to. Beside the
// board on a landscape screen the column is narrower than a technique's name ("PROJECTION:")
// or a list of cells once the scroll bar shows: such a word is broken where the line ends.
TEST_F(GameTextsTest, EveryStepOfTheStepBrowserReadsWhole) {
    for (const auto& size : kScreens) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Start(size[0], size[1]);
        StartEasyGame(0);
        TapCentreOf(Panel().Button(PanelControl::techniqueHintsButton));
        TapCentreOf(Panel().Button(PanelControl::stepsButton));
        StepBrowser* browser = Screen().Steps();
        ASSERT_TRUE(browser->IsVisible());
        ASSERT_GE(browser->Count(), 2) << "a chain of steps";
        int scrolled = 0;
        for (int step = browser->Count() - 1; step >= 0; --step) {
            SCOPED_TRACE("step " + std::to_string(step));
            ASSERT_EQ(step, browser->Index());
            scrolled += CheckShown(browser->TextFrame()) ? 1 : 0;
            if (step > 0) {
                TapCentreOf(browser->NextButton());
            }
        }
        EXPECT_GT(scrolled, 0) << "no step needs the scroll bar: the check sees nothing";
        TapCentreOf(browser->OkButton());
        End();
        ResetGlobals();
    }
}

// The contrast of two RGB565 pixels as the web's accessibility rules reckon it, from 1 (the same
// lightness) to 21 (black on white).
double Contrast(std::uint16_t a, std::uint16_t b) {
    const auto luminance = [](std::uint16_t v) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear((v >> 11) / 31.0) + 0.7152 * linear((v >> 5 & 63) / 63.0) +
               0.0722 * linear((v & 31) / 31.0);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every level's name shows in its colour at 4.5 to 1 or more against the ground of each corner
// of its label, which the text does not reach, on every screen.
TEST_F(GameTextsTest, TheLevelNamesStandOutFromTheirGround) {
    const struct {
        int level;
        std::uint32_t colour;
    } levels[] = {{1, 0x64FF64}, {2, 0x64FFAF}, {3, 0x64FFFF},
                  {4, 0x64AFFF}, {5, 0x6464FF}, {6, 0x969696}};
    for (const auto& size : kScreens) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Start(size[0], size[1]);
        NewGameDialog* dialog = Screen().NewGame();
        for (const auto& l : levels) {
            SCOPED_TRACE("level " + std::to_string(l.level));
            Screen().ShowNewGameDialog(l.level);
            Settle();
            ASSERT_TRUE(dialog->IsVisible());
            const Rect r = dialog->TitleLabel()->GetRect();
            const std::uint16_t ink = Image::ToRgb565(l.colour);
            int inked = 0;
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    inked += backend.FramePixel(x, y) == ink ? 1 : 0;
                }
            }
            EXPECT_GT(inked, 10) << "the name is not drawn in its colour";
            for (const auto& [x, y] :
                 {std::pair{r.left, r.top}, std::pair{r.right - 1, r.top},
                  std::pair{r.left, r.bottom - 1}, std::pair{r.right - 1, r.bottom - 1}}) {
                EXPECT_GE(Contrast(ink, backend.FramePixel(x, y)), 4.5)
                    << "at (" << x << ", " << y << ")";
            }
            dialog->SetVisible(false);
        }
        End();
        ResetGlobals();
    }
}

} // namespace
