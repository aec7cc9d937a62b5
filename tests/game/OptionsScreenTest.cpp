// The Options screen through its launcher, over the real skin and game flow: every page's
// controls write the options record, the record survives a restart through the stored game
// state, the Extreme spinners stay in order and are stored on "OK", the greater/less option
// leaves the Extreme page out, and the launcher builds a fresh modal screen on each show and
// deletes it after the frame step, its own "OK" heard before the game-play screen's.
#include "DialogBench.h"

#include "GameFlowTestSupport.h"
#include "foundation/DeferredCall.h"
#include "framework/CVxFrameButton.h"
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
#include "framework/CVxTextPainter.h"
#include "framework/CVxTheme.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "game/screens/OptionsLauncher.h"
#include "game/screens/OptionsScreen.h"
#include "tests/support/ScratchFolders.h"

#include <memory>
#include <string>

namespace {

using gametest::GameFixture;
using gametest::LauncherBench;

// Copies the child pointers in their order, so that a page can be walked with a range loop.
std::vector<CVxFrame*> Frames(CVxFrame* page) {
    std::vector<CVxFrame*> frames;
    for (int i = 0; i < page->Children().Count(); ++i) {
        frames.push_back(page->Children().GetAt(i));
    }
    return frames;
}

class OptionsScreenTest : public LauncherBench<OptionsLauncher> {
public:
    void SetUp() override {
        LauncherBench::SetUp();
        // Comes after the base SetUp, since it needs the game to exist.
        StartWith(*game);
    }

    // The assertion here leaves only this helper, not the calling test, so a test goes on after a
    // failed choice and its later checks may fail as well.
    void Choose(OptionsScreen::Page page) {
        CVxFrameTabStrip* strip = launcher->ShownScreen()->TabView()->Strip();
        // The page number doubles as the tab index. Leaving out the Extreme page does not shift
        // the others, because its tab is the last.
        TapOn(strip->TabButton(page));
        ASSERT_EQ(page, launcher->ShownScreen()->TabView()->CurrentIndex());
    }
    // Goes through the launcher's button with a real tap, so the screen must be open and the
    // button within reach.
    void Ok() { TapOn(launcher->OkButton()); }
};

TEST_F(OptionsScreenTest, EveryBoxWritesItsOptionByteAsItIsTicked) {
    // A reference into the live record: the table below holds addresses of its bytes, so a row can
    // set a byte, tap its box and read the same byte back.
    Options& o = game->options;
    const struct {
        OptionsScreen::Page page;
        const char* caption;
        uint8_t* option;
    } cases[] = {
        {OptionsScreen::kGamePage, "Show splashscreen", &o.m_showSplash},
        {OptionsScreen::kGamePage, "Play sound effects", &o.m_playSound},
        {OptionsScreen::kGamePage, "Highlight obvious mistakes", &o.m_highlightObvious},
        {OptionsScreen::kGamePage, "Highlight incorrect answer", &o.m_highlightIncorrect},
        {OptionsScreen::kGamePage, "Ensure pure logic solutions", &o.m_pureLogic},
        {OptionsScreen::kGamePage, "Show numbers over highlights", &o.m_numbersOverHighlights},
        {OptionsScreen::kGamePage, "Default save name to board seed", &o.m_saveNameIsSeed},
        {OptionsScreen::kGamePage, "Show stats after generation", &o.m_statsAfterGeneration},
        {OptionsScreen::kGamePage, "Screenshot on help", &o.m_screenshotOnHelp},
        {OptionsScreen::kSymPage, "Point Symmetrical", &o.m_pointSymmetry},
        {OptionsScreen::kSymPage, "Vertically Symmetrical", &o.m_verticalSymmetry},
        {OptionsScreen::kSymPage, "Horizontally Symmetrical", &o.m_horizontalSymmetry},
        {OptionsScreen::kSymPage, "Quad Symmetrical", &o.m_quadSymmetry},
        {OptionsScreen::kBoardPage, "Tint Regions", &o.m_tintRegions},
        {OptionsScreen::kPencilPage, "Enable auto-pencil", &o.m_autoPencil},
        {OptionsScreen::kPencilPage, "Enable auto-pencil remove", &o.m_autoPencilRemove},
        {OptionsScreen::kPencilPage, "Enable sticky-pencil", &o.m_stickyPencil},
        {OptionsScreen::kPencilPage, "Enable auto-complete", &o.m_autoComplete},
        {OptionsScreen::kPencilPage, "Pencil hint solves candidates", &o.m_pencilHintSolves},
        {OptionsScreen::kShapesPage, "Show Projection hints",
         &o.m_hintSwitches[Options::kProjectionHints]},
        {OptionsScreen::kShapesPage, "Show NRule Pair hints",
         &o.m_hintSwitches[Options::kPairHints]},
        {OptionsScreen::kShapesPage, "Show NRule Triple hints",
         &o.m_hintSwitches[Options::kTripleHints]},
        {OptionsScreen::kShapesPage, "Show NRule Quad+ hints",
         &o.m_hintSwitches[Options::kQuadHints]},
        {OptionsScreen::kShapesPage, "Show XWing hints", &o.m_hintSwitches[Options::kXWingHints]},
        {OptionsScreen::kShapesPage, "Show XYWing hints", &o.m_hintSwitches[Options::kXYWingHints]},
        {OptionsScreen::kShapesPage, "Show Swordfish hints",
         &o.m_hintSwitches[Options::kSwordfishHints]},
        {OptionsScreen::kShapesPage, "Show Jellyfish hints",
         &o.m_hintSwitches[Options::kJellyfishHints]},
        {OptionsScreen::kShapesPage, "Show Colour hints", &o.m_hintSwitches[Options::kColourHints]},
    };
    // A new checkbox on the screen stops the build until it has a row in this table.
    static_assert(std::size(cases) == OptionsScreen::kCheckboxes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // A stored byte may hold any value: it shows ticked and is written back as 1 or 0.
        *c.option = 5;
        // The byte is set before this call, as the new screen's box takes its first state from it.
        // Each row gets its own screen, so no box pointer is kept from one row to the next.
        OptionsScreen* screen = Show();
        // The box is looked up by the address of its option byte, not by its caption, so the
        // caption can be checked separately.
        CVxFrameCheckbox* box = screen->BoxFor(c.option);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(c.caption, Narrow(box->Label()->Text()));
        EXPECT_EQ(screen->PageAt(c.page), box->GetParent()) << "the box is on another page";
        EXPECT_TRUE(box->GetValue());
        // The box can be tapped only while its page is the one shown. The checks above need no tap
        // and come first.
        Choose(c.page);
        // The stored 5 counts as ticked, so the first tap writes 0 and the second writes 1, not
        // the old 5.
        TapOn(box->Button());
        EXPECT_EQ(0, *c.option) << "unticking did not clear the byte";
        TapOn(box->Button());
        EXPECT_EQ(1, *c.option) << "ticking did not set the byte";
        Ok();
        EXPECT_FALSE(launcher->IsVisible());
    }
}

// Every tab lies inside the strip without a drag, and every box's caption inside its label,
// the theme's margin clear of the box, on the small screen and the hi-res one.
TEST_F(OptionsScreenTest, EveryTabAndEveryCaptionFitsTheScreen) {
    Options& o = game->options;
    for (const int width : {240, 480}) {
        SCOPED_TRACE(width);
        // Calls the ScreenBench versions by name, because this class's own SetUp would start the
        // game without the wanted size. The game and the reference to its options stay in use
        // across both rounds.
        ScreenBench::TearDown();
        ScreenBench::SetUp();
        // The height follows from the width: 320 for 240 and 640 for 480.
        StartWith(*game, width, width * 4 / 3);
        OptionsScreen* screen = Show();
        CVxFrameTabStrip* strip = screen->TabView()->Strip();
        const Rect& inside = strip->GetRect();
        for (int page = 0; page < OptionsScreen::kPages; ++page) {
            const Rect& tab = strip->TabButton(page)->GetRect();
            EXPECT_GE(tab.left, inside.left) << Narrow(strip->TabButton(page)->Caption());
            EXPECT_LE(tab.right, inside.right) << Narrow(strip->TabButton(page)->Caption());
        }
        // These boxes lie on several pages, but no page is chosen: only text widths and rectangles
        // are read, and these are there for hidden pages too.
        for (uint8_t* option : {&o.m_showSplash, &o.m_saveNameIsSeed, &o.m_pencilHintSolves,
                                &o.m_horizontalSymmetry, &o.m_hintSwitches[Options::kQuadHints]}) {
            CVxFrameCheckbox* box = screen->BoxFor(option);
            CVxFrameLabel* label = box->Label();
            const int text = label->Style().m_font.TextWidth(label->Text());
            // A width of 0 would let the next check pass without a readable caption.
            EXPECT_GT(text, 0);
            // The text margin is added once, so a caption that fills its label to the last pixel
            // fails even though it would still be drawn whole.
            EXPECT_LE(text + CVxTheme::Instance()->TextMargin(),
                      label->GetRect().right - label->GetRect().left)
                << Narrow(label->Text()) << " runs up to its box";
            EXPECT_LE(label->GetRect().right, box->Button()->GetRect().left);
        }
        // Closes the screen before the next round takes the bench down.
        Ok();
    }
}

// Each caption in a font that draws all of it, and the captions of one page in one font.
TEST_F(OptionsScreenTest, APagesCaptionsShareOneFontThatHoldsThemAll) {
    OptionsScreen* screen = Show();
    for (int page = 0; page < OptionsScreen::kPages; ++page) {
        // Null until the page's first checkbox, whose font then becomes the measure for the rest
        // of that page. Each page starts anew, so two pages may differ.
        const ImageResource* font = nullptr;
        for (CVxFrame* child : Frames(screen->PageAt(static_cast<OptionsScreen::Page>(page)))) {
            auto* box = dynamic_cast<CVxFrameCheckbox*>(child);
            // Other kinds of children are passed over. A page without checkboxes, such as Extreme,
            // therefore checks nothing.
            if (box == nullptr) {
                continue;
            }
            CVxTextPainter& painter = box->Label()->Style().m_font;
            SCOPED_TRACE(Narrow(box->Label()->Text()));
            EXPECT_TRUE(painter.Holds(box->Label()->Text()));
            if (font == nullptr) {
                font = painter.Font().GetTarget();
            }
            // Compares the font resources by address: an equal-looking font loaded as another
            // resource would count as different.
            EXPECT_EQ(font, painter.Font().GetTarget()) << "another font than its page's";
        }
    }
}

TEST_F(OptionsScreenTest, SymmetriesAreOneChoiceOrNone) {
    Options& o = game->options;
    // One symmetry is ticked before the screen is built, so that the first tap has something to
    // replace. The steps go from point to vertical to quad and then to none.
    o.m_pointSymmetry = 1;
    o.m_verticalSymmetry = o.m_horizontalSymmetry = o.m_quadSymmetry = 0;
    OptionsScreen* screen = Show();
    Choose(OptionsScreen::kSymPage);
    TapOn(screen->BoxFor(&o.m_verticalSymmetry)->Button());
    EXPECT_EQ(0, o.m_pointSymmetry) << "Vertically Symmetrical left Point Symmetrical ticked";
    EXPECT_EQ(1, o.m_verticalSymmetry);
    // The record and the box are checked separately, since clearing the byte alone would leave a
    // stale tick on the screen.
    EXPECT_FALSE(screen->BoxFor(&o.m_pointSymmetry)->GetValue());
    TapOn(screen->BoxFor(&o.m_quadSymmetry)->Button());
    EXPECT_EQ(0, o.m_verticalSymmetry);
    EXPECT_EQ(1, o.m_quadSymmetry);
    TapOn(screen->BoxFor(&o.m_quadSymmetry)->Button());
    EXPECT_EQ(0, o.m_quadSymmetry) << "the ticked symmetry cannot be taken back to none";
}

TEST_F(OptionsScreenTest, TheTileViewAndTheColourPickersWriteTheirFields) {
    Options& o = game->options;
    // Starts from the first tile, so that one step forward must store 1 and one step back 0.
    o.m_boardTile = 0;
    OptionsScreen* screen = Show();
    CVxFrameImageView* tiles = screen->TileView();
    // With a single tile the step forward could not move, and the checks below would fail for the
    // wrong reason.
    ASSERT_GT(tiles->CellCount(), 1) << "the board-tile strip did not load";
    EXPECT_EQ(78, tiles->CellWidth());
    Choose(OptionsScreen::kBoardPage);
    TapOn(tiles->NextButton());
    EXPECT_EQ(1, o.m_boardTile);
    TapOn(tiles->PrevButton());
    EXPECT_EQ(0, o.m_boardTile);

    // Filled only after the screen is shown, because its pickers and labels belong to that screen.
    const struct {
        const char* name;
        CVxFrameColourPicker* picker;
        CVxFrameLabel* sample;
        uint32_t* colour;
    } pickers[] = {
        {"number", screen->NumberPicker(), screen->NumberSample(), &o.m_numberColour},
        {"pencil", screen->PencilPicker(), screen->PencilSample(), &o.m_pencilColour},
    };
    Choose(OptionsScreen::kPencilPage);
    Settle();
    for (const auto& c : pickers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.colour, c.sample->Style().m_font.Colour()) << "the sample starts elsewhere";
        *c.colour = 0x123456;
        const Rect& r = c.picker->GetRect();
        // Two pixels inside the left edge, at half height. Which colour lies there does not
        // matter, only that the picker, the record and the sample agree on it afterwards.
        Tap(r.left + 2, (r.top + r.bottom) / 2);
        // The value was written straight into the record just before the tap, so a different one
        // can only have come from the picker.
        EXPECT_NE(0x123456u, *c.colour) << "picking did not store the colour";
        EXPECT_EQ(c.picker->Colour(), *c.colour);
        EXPECT_EQ(*c.colour, c.sample->Style().m_font.Colour()) << "the sample kept its colour";
    }
}

// A pale tile would melt into the white page: the chooser lays a faint grey under it.
TEST_F(OptionsScreenTest, TheTileChooserShowsItsGreyBackground) {
    OptionsScreen* screen = Show();
    Choose(OptionsScreen::kBoardPage);
    // The pixels below are read from the painted frame, so the page must be painted after it is
    // chosen.
    Paint();
    CVxImageViewStyle& style = screen->TileView()->Style();
    EXPECT_TRUE(style.m_backgroundShown);
    EXPECT_EQ(0x323232u, style.m_backgroundColour);
    EXPECT_EQ(25, style.m_backgroundOpacity);
    // Beside the tile (no "<" at the first tile) and on the page below the chooser.
    const Rect& view = screen->TileView()->GetRect();
    // Half the chooser's height, with x two tenths of the way across: 40 pixels in for a view 200
    // wide. Both samples use the same x, so only the height differs.
    const int y = (view.top + view.bottom) / 2;
    const std::uint16_t behind = Pixel(view.left + 2 * (view.right - view.left) / 10, y);
    const std::uint16_t page =
        Pixel(view.left + 2 * (view.right - view.left) / 10, view.bottom + 2);
    // Asks only for a difference, because the shown colour is a blend of the background with the
    // page under it.
    EXPECT_NE(page, behind) << "the chooser's background does not show";
}

// The action key taps the focused tab: after a tab is chosen it must be that one.
TEST_F(OptionsScreenTest, TheFocusFollowsTheChosenTab) {
    OptionsScreen* screen = Show();
    CVxFrameTabStrip* strip = screen->TabView()->Strip();
    // Showing the screen puts the focus on the first tab. Without that start, the next check would
    // not show that the focus moved.
    ASSERT_EQ(strip->TabButton(OptionsScreen::kGamePage), CVxFrame::Focused());
    Choose(OptionsScreen::kSymPage);
    EXPECT_EQ(strip->TabButton(OptionsScreen::kSymPage), CVxFrame::Focused());
    // If the focus had stayed on the first tab, this key would tap it and bring the Game page
    // back.
    PressKey(HardwareKeys::kEnter);
    Settle();
    EXPECT_EQ(OptionsScreen::kSymPage, screen->TabView()->CurrentIndex())
        << "the action key went back to another page";

    // From a control of the page the tab replaces.
    CVxFrameCheckbox* box = screen->BoxFor(&game->options.m_pointSymmetry);
    box->Button()->SetFocus();
    // Confirms that the box really took the focus, which the choice of another page must then take
    // away from it.
    ASSERT_EQ(box->Button(), CVxFrame::Focused());
    Choose(OptionsScreen::kShapesPage);

    EXPECT_EQ(strip->TabButton(OptionsScreen::kShapesPage), CVxFrame::Focused());
}

TEST_F(OptionsScreenTest, AStoredTileOutsideTheStripShowsTheFirstTile) {
    // Stored before the screen is built, as a damaged or older record might hold it. Showing the
    // first tile instead must not change the record.
    game->options.m_boardTile = 999;
    OptionsScreen* screen = Show();
    EXPECT_EQ(0, screen->TileView()->Cell());
    EXPECT_EQ(999, game->options.m_boardTile) << "only the player's step writes the tile";
}

TEST_F(OptionsScreenTest, ExtremeCountsStayInOrderAndAreStoredOnOk) {
    Options& o = game->options;
    for (int t = 0; t < Options::kTechniques; ++t) {
        o.m_minimumCounts[t] = 3;
        // Techniques with an even number get the range 3 to 3, those with an odd number 3 to 4.
        // This gives both a range with no room and one with a single step of room.
        o.m_maximumCounts[t] = static_cast<int16_t>(3 + t % 2);
    }
    OptionsScreen* screen = Show();
    Choose(OptionsScreen::kExtremePage);
    const struct {
        const char* name;
        int technique;
        bool minimum;
        bool up;
        // These two are the counts after all the taps, not after the row's own. Both Triples rows
        // can expect 3 and 3 because neither tap may move a count past the other.
        int16_t minimumAfter;
        int16_t maximumAfter;
    } cases[] = {
        {"Triples minimum up to its maximum", Options::kTriples, true, true, 3, 3},
        {"Triples maximum down to its minimum", Options::kTriples, false, false, 3, 3},
        {"Quads+ minimum up below its maximum", Options::kQuads, true, true, 4, 4},
        {"XWings minimum down", Options::kXWings, true, false, 2, 3},
        {"XYWings maximum up", Options::kXYWings, false, true, 3, 5},
    };
    for (const auto& c : cases) {
        CVxFrameSpinner* spinner =
            c.minimum ? screen->MinimumSpinner(c.technique) : screen->MaximumSpinner(c.technique);
        // The bottom right button raises the count and the top left one lowers it.
        TapOn(c.up ? spinner->BottomRightButton() : spinner->TopLeftButton());
    }
    // The spinner for Quads+ already stands at 4 here, while the record must still hold the old 3.
    EXPECT_EQ(3, o.m_minimumCounts[Options::kQuads]) << "the counts changed before OK";
    Ok();
    for (const auto& c : cases) {
        EXPECT_EQ(c.minimumAfter, o.m_minimumCounts[c.technique]) << c.name;
        EXPECT_EQ(c.maximumAfter, o.m_maximumCounts[c.technique]) << c.name;
    }
    // Listed in the order of the technique numbers, since the index also picks the spinners and
    // the counts.
    const char* names[] = {"Triples",   "Quads+",    "XWings", "XYWings",
                           "Swordfish", "Jellyfish", "Colours"};
    // The pointer is fetched again because the earlier screen was closed. Its spinners must not be
    // used any more.
    screen = Show();
    for (int t = 0; t < Options::kTechniques; ++t) {
        EXPECT_EQ(names[t], Narrow(screen->TechniqueLabel(t)->Text()));
        EXPECT_EQ(o.m_minimumCounts[t], screen->MinimumSpinner(t)->Value()) << names[t];
        EXPECT_EQ(o.m_maximumCounts[t], screen->MaximumSpinner(t)->Value()) << names[t];
    }
}

TEST_F(OptionsScreenTest, TheGreaterLessVariantLeavesTheExtremePageOut) {
    Options& o = game->options;
    // Must be set before the screen is shown: the pages are chosen when it is built.
    o.m_greaterLess = 1;
    o.m_minimumCounts[Options::kTriples] = 2;
    OptionsScreen* screen = Show();
    EXPECT_EQ(5, screen->TabView()->PageCount());
    EXPECT_EQ(nullptr, screen->PageAt(OptionsScreen::kExtremePage));
    // Asking for a spinner of the missing page gives null, so callers must check for it under this
    // option.
    EXPECT_EQ(nullptr, screen->MinimumSpinner(Options::kTriples));
    const char* titles[] = {"Game", "Sym", "Board", "Pencil", "Shapes"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(titles[i], Narrow(screen->TabView()->Strip()->TabButton(i)->Caption()));
    }
    Ok();
    // "OK" normally copies the spinners into the record. With no spinners it has to leave the
    // counts alone, not write zeros over them.
    EXPECT_EQ(2, o.m_minimumCounts[Options::kTriples]);

    o.m_greaterLess = 0;
    // The next screen is built from the changed option, so the sixth page is back without a
    // restart.
    screen = Show();
    EXPECT_EQ(6, screen->TabView()->PageCount());
    EXPECT_EQ("Extreme", Narrow(screen->TabView()->Strip()->TabButton(5)->Caption()));
}

TEST_F(OptionsScreenTest, SoundFollowsItsBoxOnlyOnOk) {
    game->options.m_playSound = 1;
    // The sound manager is shared by the whole program, so its state is set here and again at the
    // end, or this test would affect others.
    SoundManager::Instance().SetSoundOff(false);
    OptionsScreen* screen = Show();
    TapOn(screen->BoxFor(&game->options.m_playSound)->Button());
    // The record changes at the tap, the sound itself only at "OK".
    EXPECT_EQ(0, game->options.m_playSound);
    EXPECT_FALSE(SoundManager::Instance().IsSoundOff()) << "sound went off before OK";
    Ok();
    EXPECT_TRUE(SoundManager::Instance().IsSoundOff());
    // The recording screen holds one entry for each update of the board information, and "OK" must
    // cause exactly one.
    EXPECT_EQ(1u, game->screen.m_boardInfo.size()) << "OK did not redraw the board information";
    SoundManager::Instance().SetSoundOff(false);
}

TEST_F(OptionsScreenTest, EachShowBuildsAFreshModalScreenDeletedAfterTheFrameStep) {
    OptionsScreen* first = Show();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, launcher->GetClient());
    EXPECT_EQ(launcher->GetRect(), first->GetRect()) << "the screen does not cover the launcher";
    EXPECT_TRUE(first->IsModal());
    EXPECT_FALSE(first->IsMovable());
    EXPECT_EQ(first->TabView()->Strip()->TabButton(0), CVxFrame::Focused())
        << "the focus stayed beneath the screen";
    // Showing a launcher that is already shown must keep the current screen, or the edits made in
    // it and the focus would be lost.
    launcher->SetVisible(true);
    EXPECT_EQ(first, launcher->ShownScreen()) << "a second show built another screen";

    // One tap near the top and one near the bottom, so that the cover is tried at both ends of the
    // screen beneath.
    Tap(120, 5);
    Tap(120, 300);
    EXPECT_EQ(0, below->m_downs) << "a tap reached the screen beneath";
    PressKey(HardwareKeys::kEnter);
    EXPECT_EQ(0, below->m_downs) << "the action key tapped the screen beneath";

    Ok();
    // Lets the deferred deletion run. From here on the first screen's pointer must not be
    // followed.
    Settle();
    ASSERT_EQ(1u, closes.size());
    // The recorded flag is false because the screen had already taken its "OK" when the outer
    // listener was told.
    EXPECT_FALSE(closes[0]) << "the game-play screen heard OK before the screen did";
    EXPECT_EQ(nullptr, launcher->GetClient());
    EXPECT_EQ(below, CVxFrame::Focused()) << "the focus did not come back";
    EXPECT_EQ(0, DeferredCalls().Count()) << "the closed screen was not deleted";
    // The same tap that was held back before now arrives, which shows that the modal state ended
    // with the screen.
    Tap(120, 300);
    EXPECT_EQ(1, below->m_downs);

    OptionsScreen* second = Show();
    ASSERT_NE(nullptr, second);
    // The button is triggered without the stylus, a second way in that has to close the screen and
    // tell the listener just the same.
    second->OkButton()->OnClicked();
    EXPECT_EQ(2u, closes.size()) << "OK from code did not close the screen";
    EXPECT_FALSE(launcher->IsVisible());
}

TEST_F(OptionsScreenTest, AScreenStillShownOrWaitingGoesWithTheGame) {
    Show();
    // Shown when the game-play screen goes: the launcher takes its screen along.
    root->RemoveChild(launcher);
    // Closed and waiting for the end of the frame step when the program ends.
    auto* other = new OptionsLauncher(CVxFrameParams{}, game->flow);
    root->AddChild(other);
    other->SetVisible(true);
    other->SetVisible(false);
    // Hiding the launcher only queues the deletion, and no frame step has run since, so one call
    // is still waiting.
    EXPECT_EQ(1, DeferredCalls().Count());
    // Ends the program with that call still queued. The queue must be empty afterwards, or the
    // call would run or leak later.
    app.reset();
    EXPECT_EQ(0, DeferredCalls().Count());
}

TEST_F(OptionsScreenTest, ClosingWhileAGenerationRunsLosesNothing) {
    Options& o = game->options;
    // Starts unticked, so that the single tap below must leave 1.
    o.m_tintRegions = 0;
    // The generation goes on in a job while the screen is opened, edited and closed. The test
    // needs it to start, hence the assertion.
    ASSERT_TRUE(game->flow.GenerateBoard(4711, PuzzleDescriptor::kEasy));
    OptionsScreen* screen = Show();
    Choose(OptionsScreen::kBoardPage);
    TapOn(screen->BoxFor(&o.m_tintRegions)->Button());
    Ok();
    Settle();
    EXPECT_EQ(1, o.m_tintRegions);
    // A screen deleted while it still held the stylus would leave a dangling pointer behind.
    EXPECT_EQ(nullptr, StylusState::Instance().Capture()) << "the closed screen kept the stylus";
    EXPECT_EQ(below, CVxFrame::Focused());
    // Waits for the job, so that the checks on the board do not depend on how fast the generation
    // runs.
    game->board.Job().WaitWhileBusy();
    EXPECT_EQ(4711, game->board.Descriptor().m_seed) << "the generated board was lost";
    EXPECT_EQ(1u, game->screen.m_stats.size()) << "the end of the generation was not shown";
    // Checked a second time, because the end of the generation must not put an older copy of the
    // options back.
    EXPECT_EQ(1, o.m_tintRegions);
}

class OptionsRestartTest : public OptionsScreenTest {
public:
    // A member rather than a local of the test, so the folders exist before SetUp starts the game
    // and are removed only after TearDown.
    ScratchFolders folders;
};

TEST_F(OptionsRestartTest, TheEditedRecordSurvivesARestart) {
    Options& o = game->options;
    OptionsScreen* screen = Show();
    const struct {
        OptionsScreen::Page page;
        uint8_t* option;
    } ticks[] = {
        {OptionsScreen::kGamePage, &o.m_highlightObvious},
        {OptionsScreen::kSymPage, &o.m_horizontalSymmetry},
        {OptionsScreen::kBoardPage, &o.m_tintRegions},
        {OptionsScreen::kPencilPage, &o.m_stickyPencil},
        {OptionsScreen::kShapesPage, &o.m_hintSwitches[Options::kJellyfishHints]},
    };
    // One option from each page that has checkboxes. Each tap flips whatever the default is, so no
    // starting value is assumed.
    for (const auto& t : ticks) {
        Choose(t.page);
        TapOn(screen->BoxFor(t.option)->Button());
    }
    Choose(OptionsScreen::kBoardPage);
    TapOn(screen->TileView()->NextButton());
    Choose(OptionsScreen::kExtremePage);
    TapOn(screen->MaximumSpinner(Options::kColours)->TopLeftButton());
    Ok();
    // Without a change, a restart that merely came up with default options would pass the
    // comparison below.
    ASSERT_NE(Options{}, o) << "the screen changed nothing";

    LevelStatsTable stats;
    ASSERT_TRUE(GameState(game->flow, stats, GameClock::Instance()).Save());
    // A second game with its own options, so what it holds after loading can only be its defaults
    // or the stored state.
    GameFixture restarted;
    // An assertion, since the comparisons below mean nothing unless the state was really restored.
    ASSERT_EQ(GameState::LoadResult::kRestored,
              GameState(restarted.flow, stats, GameClock::Instance()).Load().m_result);
    EXPECT_TRUE(o == restarted.options) << "the options changed across the restart";
    EXPECT_EQ(o.m_boardTile, restarted.options.m_boardTile);
    // One step down from 9, made on the spinner and written by "OK" before the save, so this value
    // has passed through each stage.
    EXPECT_EQ(8, restarted.options.m_maximumCounts[Options::kColours]);
}

} // namespace
