// The puzzle file dialog over the board in a running application, with the real game flow and
// a scratch user data folder: the save folder from the registry, the pattern and the file name
// per variant, saving and loading through the dialog and back, the two error messages with the
// dialog still open (a save the host refuses telling why, its old file whole), files that are no
// regular file or that are huge or growing, refused names written nowhere, delete without a
// question, the keyboard signals, the placeholder of the name field, modality, the focus and the
// action key, and the rows' texts clear of their borders.
#include "DialogBench.h"

#include "GameFlowTestSupport.h"
#include "foundation/EventOwner.h"
#include "foundation/MemberDelegate.h"
#include "framework/CVxFrameFileList.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxTextPainter.h"
#include "framework/CVxTheme.h"
#include "game/GameState.h"
#include "game/screens/PuzzleFileDialog.h"
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "platform/HardwareKeys.h"
#include "platform/RegistryKey.h"
#include "platform/ReplacementFile.h"
#include "platform/UserDataFolder.h"
#include "tests/support/EnvironmentValue.h"
#include "tests/support/FailingStep.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GrowingFile.h"
#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gametest::FlowDialogBench;
using gametest::RecordingScreen;

// Counts the fires of a signal and whether the dialog was shown at each.
class SignalCounter {
public:
    // The dialog is taken as a reference to the pointer, so OnFire looks at the frame the pointer
    // names at the time of the fire. The handler calls back into this object, which therefore has
    // to stay alive and in place while the signal can fire.
    SignalCounter(Signal* signal, CVxFrame*& dialog)
        : m_dialog(dialog),
          m_handler(u"", u"", new MemberDelegate<SignalCounter>(this, &SignalCounter::OnFire)) {
        signal->Connect(&m_handler);
    }
    void OnFire(const EventArgs&) {
        ++count;
        // Visibility is noted during the fire itself, because a look after the action could not
        // tell whether the signal came before or after the dialog was shown.
        shownAtFire.push_back(m_dialog->IsVisible());
    }
    int count = 0;
    std::vector<bool> shownAtFire;

private:
    CVxFrame*& m_dialog;
    Handler m_handler;
};

// A file that cannot be opened gives an empty text and no failure of its own. Comparing the result
// with "old" therefore also catches a file that has disappeared.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test starts with a puzzle in File mode and the dialog created but not yet opened. Tests
// open it with OpenFor, act through taps and keys, and then look at three places: the dialog, the
// flow's mode and board, and the scratch folder on disk.
class PuzzleFileDialogTest : public FlowDialogBench<PuzzleFileDialog> {
public:
    void SetUp() override {
        FlowDialogBench::SetUp();
        // The height follows from the width at 3 to 4: 240 gives 320 and 480 gives 640. A derived
        // fixture has to set screenWidth before this runs.
        StartDialog(true, gametest::BoardRectFor(screenWidth), screenWidth, screenWidth * 4 / 3);
        // The counters are made after StartDialog, since they connect to signals of the dialog it
        // creates.
        wanted = std::make_unique<SignalCounter>(dialog->KeyboardWantedSignal(), over);
        done = std::make_unique<SignalCounter>(dialog->KeyboardDoneSignal(), over);
        flow->StartPuzzle();
        flow->flow.OpenFileMode();
        // The set-up makes sounds of its own; clearing them leaves a test with the ones it causes
        // itself.
        flow->screen.m_sounds.clear();
    }
    void TearDown() override {
        // The bench is taken down while the counters still exist, so a signal fired during that
        // still finds a live handler. Resetting them first would take the handlers away from a
        // dialog that may still use them.
        FlowDialogBench::TearDown();
        wanted.reset();
        done.reset();
    }

    // Writes the "Save" value that SaveFolder reads. The assertions leave this helper but not the
    // calling test, which goes on with the value as it was.
    void SetSaveValue(const std::u16string& value) {
        RegistryKey key;
        ASSERT_EQ(RegistryKey::Result::Ok,
                  key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath,
                             RegistryKey::Access::ReadWrite));
        ASSERT_EQ(RegistryKey::Result::Ok, key.SetString(u"Save", value));
    }
    // The folder used when the registry names none. It stays this path even after SetSaveValue has
    // named another folder.
    fs::path Puzzles() const { return folders.Data() / "Puzzles"; }
    void OpenFor(bool load) {
        // Open prepares the list, the name field and the title while the dialog is still hidden,
        // and the keyboard is asked for at that point. Showing it first would change what
        // shownAtFire records.
        dialog->Open(flow->board, load);
        dialog->SetVisible(true);
        Settle();
    }
    // Letters only, as key codes.
    void Type(const std::string& letters) {
        for (char c : letters) {
            // Letter keys have the codes of the capitals, so 'b' (98) becomes 98 - 97 + 65 = 66,
            // which is 'B'. A digit would come out as some unrelated key.
            PressKey(c - 'a' + 'A');
        }
    }
    // Sets the text without key presses, so a name can hold characters that Type cannot produce,
    // such as a backslash or a tab.
    void Name(const char16_t* name) { dialog->NameField()->SetText(String(name)); }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog->FileList()->Count(); ++i) {
            rows.push_back(RecordingScreen::Narrow(dialog->FileList()->Items().GetAt(i)->Text()));
        }
        return rows;
    }
    // Picks the row by its whole text. If there is none, a failure is recorded but the test goes
    // on with the selection unchanged, so later failures may follow from this one.
    void Select(const std::string& row) {
        const std::vector<std::string> rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == row) {
                dialog->FileList()->SelectAt(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no row " << row;
    }
    // Read in SetUp and by the drawing helpers below, which scale their expectations by it.
    int screenWidth = 240;
    // The cast is unchecked: it relies on the dialog's message child being a CVxFrameMessage.
    CVxFrameMessage* Box() { return static_cast<CVxFrameMessage*>(dialog->MessageChild()); }
    // A hidden box gives an empty text, even if it still holds the message of an earlier error. A
    // stale message thus cannot pass for a new one.
    std::string BoxText() {
        return Box()->IsVisible() ? RecordingScreen::Narrow(Box()->TextFrame()->GetSourceText())
                                  : std::string();
    }
    std::vector<std::string> Files(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        // With the error code a folder that cannot be opened gives an empty list in place of an
        // exception. Subfolders are listed like files.
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            names.push_back(entry.path().filename().string());
        }
        // The order of a directory's entries is unspecified, so they are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Constructed before SetUp and destroyed after TearDown, so the application starts and ends
    // while the scratch folders exist.
    ScratchFolders folders;
    std::unique_ptr<SignalCounter> wanted;
    std::unique_ptr<SignalCounter> done;
};

TEST_F(PuzzleFileDialogTest, TheSaveFolderComesFromTheRegistryEndingInOneSeparator) {
    const struct {
        const char* name;
        bool set;
        std::u16string value;
        const char16_t* folder;
        const char* created;
    } cases[] = {
        {"missing value", false, u"", u"\\Puzzles\\", "Puzzles"},
        {"empty value", true, u"", u"\\Puzzles\\", "Puzzles"},
        {"one backslash", true, u"\\Mine\\", u"\\Mine\\", "Mine"},
        {"two backslashes", true, u"\\Twice\\\\", u"\\Twice\\", "Twice"},
        {"no backslash", true, u"\\Bare", u"\\Bare\\", "Bare"},
        {"deep and forward", true, u"Deep/Down/Here/", u"Deep/Down/Here\\", "Deep/Down/Here"},
        {"longer than the buffer", true, std::u16string(200, u'x'), u"\\Puzzles\\", "Puzzles"},
    };
    // The rows share one registry, and nothing removes the value again. The row without a value
    // therefore has to be the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.set) {
            SetSaveValue(c.value);
        }
        String folder;
        dialog->SaveFolder(folder);
        // The expected folder ends in one backslash whatever the value ended in: two are cut to
        // one, a missing one is added and a final slash is replaced. A value of 200 characters
        // takes 400 bytes, more than the buffer's 255, and the default folder is used.
        EXPECT_EQ(RecordingScreen::Narrow(String(c.folder)), RecordingScreen::Narrow(folder));
        // SaveFolder makes the folder it returns, nested ones included. "Puzzles" is made in the
        // first row, so the later rows that fall back to it find it there already.
        EXPECT_TRUE(fs::is_directory(folders.Data() / c.created)) << "the folder was not made";
    }
}

// The start-up sweep looks in the save folder the registry names at that moment, and makes none.
TEST_F(PuzzleFileDialogTest, TheStartUpSweepClearsTheSaveFolderItNames) {
    // One leftover goes into each of two folders, but the sweep takes just the one the registry
    // leads to. The count of 1 shows that the other was not touched, until the value names it.
    ScratchFolders::Write(Puzzles() / ".orv-11-1.tmp", "");
    ScratchFolders::Write(folders.Data() / "Mine" / ".orv-12-1.tmp", "");
    EXPECT_EQ(1, PuzzleFileDialog::RemoveStaleTemporaries());
    EXPECT_FALSE(fs::exists(Puzzles() / ".orv-11-1.tmp"));
    EXPECT_TRUE(fs::exists(folders.Data() / "Mine" / ".orv-12-1.tmp"));
    SetSaveValue(u"\\Mine\\");
    EXPECT_EQ(1, PuzzleFileDialog::RemoveStaleTemporaries());
    EXPECT_FALSE(fs::exists(folders.Data() / "Mine" / ".orv-12-1.tmp"));
    SetSaveValue(u"\\Missing\\");
    // Unlike SaveFolder, the sweep must not create a folder that does not exist; it reports
    // nothing removed.
    EXPECT_EQ(0, PuzzleFileDialog::RemoveStaleTemporaries());
    EXPECT_FALSE(fs::exists(folders.Data() / "Missing"));
}

// A value that fills the buffer has no terminator of its own: it is read up to the buffer.
TEST_F(PuzzleFileDialogTest, AValueThatFillsItsBufferIsReadUpToIt) {
    // One backslash and 126 letters are 127 characters, or 254 bytes. The single byte added below
    // brings them to 255, the size of the buffer, with no room left for a terminator.
    std::u16string value = u"\\" + std::u16string(126, u'f');
    std::vector<std::uint8_t> bytes;
    for (char16_t c : value) {
        // Each character is stored low byte first, the UTF-16 order of registry strings.
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    // Half a character: it fills the buffer but must not turn up in the folder's name.
    bytes.push_back('x');
    ASSERT_EQ(std::size_t{PuzzleFileDialog::kSaveValueBytes}, bytes.size());
    RegistryKey key;
    key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::ReadWrite);
    // The bytes go in raw through Set, because the test depends on the value having no terminator
    // and an odd length.
    ASSERT_EQ(RegistryKey::Result::Ok, key.Set(u"Save", RegistryKey::kTypeString, bytes));
    String folder;
    dialog->SaveFolder(folder);
    // 127 characters from the value and the separator added at the end. A stray character from the
    // last byte would make it longer.
    EXPECT_EQ(128, folder.Length());
    EXPECT_TRUE(fs::is_directory(folders.Data() / std::string(126, 'f')));
}

TEST_F(PuzzleFileDialogTest, ListsAndSavesTheVariantsFilesUnderTheirPattern) {
    // The folder holds files of both variants and one of neither, so each row shows that the
    // pattern filters: "c.txt" is in no expected list.
    ScratchFolders::Write(Puzzles() / "b.sdk", "x");
    ScratchFolders::Write(Puzzles() / "a.mvn", "x");
    ScratchFolders::Write(Puzzles() / "c.txt", "x");
    ScratchFolders::Write(Puzzles() / "A.sdk", "x");
    const struct {
        const char* name;
        uint8_t greaterLess;
        uint8_t seedName;
        const char16_t* typed;
        std::vector<std::string> rows;
        const char* saved;
    } cases[] = {
        {"plain", 0, 0, u"mine", {"A.sdk", "b.sdk"}, "mine.sdk"},
        {"greater/less", 1, 0, u"mine", {"a.mvn"}, "mine.mvn"},
        {"extension replaced", 0, 0, u"my.puzzle.txt", {"A.sdk", "b.sdk"}, "my.sdk"},
        {"seed as name", 0, 1, nullptr, {"A.sdk", "b.sdk"}, "000042HSP.sdk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow->options.m_greaterLess = c.greaterLess;
        flow->options.m_saveNameIsSeed = c.seedName;
        PuzzleDescriptor& descriptor = flow->board.Descriptor();
        // The descriptor is set afresh in each row so that its name is known: the seed 42 padded
        // to six digits, followed by three letters. It is the offered file name in the last row
        // and is found inside the saved file in all four.
        descriptor = PuzzleDescriptor{};
        descriptor.m_seed = 42;
        descriptor.m_level = PuzzleDescriptor::kHard;
        descriptor.m_point = 1;
        descriptor.m_pure = 1;
        OpenFor(false);
        EXPECT_EQ(c.rows, Rows());
        if (c.typed != nullptr) {
            Name(c.typed);
        } else {
            EXPECT_EQ("000042HSP", RecordingScreen::Narrow(dialog->NameField()->GetText()));
        }
        // The extension comes from the variant and not from what was typed. "my.puzzle.txt" is cut
        // at its first dot and becomes "my.sdk".
        TapOn(dialog->OkButton());
        EXPECT_FALSE(dialog->IsVisible()) << BoxText();
        EXPECT_TRUE(fs::is_regular_file(Puzzles() / c.saved));
        EXPECT_NE(std::string::npos, ReadFile(Puzzles() / c.saved).find("000042HSP"));
        // The saved file would otherwise appear among the rows the next case expects.
        fs::remove(Puzzles() / c.saved);
        // A successful save leaves File mode, so it is entered again for the next row.
        flow->flow.OpenFileMode();
    }
}

TEST_F(PuzzleFileDialogTest, ARefusedNameShowsTheErrorAndWritesNothing) {
    ScratchFolders::Write(Puzzles() / "kept.sdk", "old");
    // A folder that bears the name the file would get: "taken" is completed to "taken.sdk". It
    // also shows up in the list of Files below.
    fs::create_directories(Puzzles() / "taken.sdk");
    const struct {
        const char* name;
        const char16_t* typed;
    } cases[] = {
        {"empty", u""},
        {"a folder of the name", u"taken"},
        {"backslash", u"sub\\name"},
        {"slash", u"../escape"},
        {"dot dot", u".."},
        {"colon", u"a:b"},
        {"question mark", u"what?"},
        {"control character", u"tab\tname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFor(false);
        Name(c.typed);
        TapOn(dialog->OkButton());
        EXPECT_EQ("\r\r\r\rError creating file.\rThe filename may be invalid.", BoxText());
        EXPECT_TRUE(dialog->IsVisible());
        // The dialog stays open for another try, so the keyboard must not be sent away by the
        // error.
        EXPECT_EQ(0, done->count) << "the keyboard went away";
        EXPECT_EQ(kFileMode, flow->play.m_mode);
        EXPECT_EQ((std::vector<std::string>{"kept.sdk", "taken.sdk"}), Files(Puzzles()));
        EXPECT_EQ("old", ReadFile(Puzzles() / "kept.sdk"));
        TapOn(Box()->OkButton());
        EXPECT_FALSE(Box()->IsVisible());
        EXPECT_TRUE(dialog->IsVisible());
        TapOn(dialog->CancelButton());
        // Cancel has just fired the signal; without the reset the next row would count it as its
        // own.
        done->count = 0;
    }
    // The level above the data folder holds the two scratch folders; a third entry would have come
    // from a save that left the data folder.
    EXPECT_EQ((std::vector<std::string>{"data", "program"}), Files(folders.Data().parent_path()))
        << "something was written outside the data folder";
}

// A save the host refuses for a reason that is not the name says that reason in place of the
// name's line; the file of that name stays whole and nothing else is left in its folder.
TEST_F(PuzzleFileDialogTest, ASaveTheHostRefusesSaysWhyAndKeepsTheOldFile) {
    using Step = ReplacementFile::Step;
    fs::create_directories(Puzzles());
    // Three obstacles for the rows below: a plain file named Blocked, a link named Gone whose
    // target's parent does not exist, and a folder named Locked in which nothing may be created.
    ScratchFolders::Write(folders.Data() / "Blocked", "in the way");
    fs::create_directory_symlink(folders.Data() / "nowhere" / "below", folders.Data() / "Gone");
    fs::create_directory(folders.Data() / "Locked");
    fs::permissions(folders.Data() / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* name;
        const char16_t* folder; // the save value
        Step step = Step::Create;
        // With 0 no step is made to fail, and the refusal has to come from the host itself: the
        // folder's mode, the size limit or the obstacles above.
        int error = 0; // what the step fails with; 0: it runs
        // One row lowers it to 100 bytes, less than a saved puzzle takes, so the write itself runs
        // into the limit.
        rlim_t largestFile = RLIM_INFINITY;
        mode_t folderMode = 0755;
        const char* told = nullptr;
        const char* dataFolder = nullptr; // where the data folder is moved, below the scratch one
    } cases[] = {
        {"a full disk while writing", u"\\Puzzles\\", Step::Sync, ENOSPC, RLIM_INFINITY, 0755,
         "The disk is full."},
        {"a full disk", u"\\Puzzles\\", Step::Create, ENOSPC, RLIM_INFINITY, 0755,
         "The disk is full."},
        {"a file-size limit", u"\\Puzzles\\", Step::Create, 0, 100, 0755,
         "The file would pass its size limit."},
        {"a used-up disk quota", u"\\Puzzles\\", Step::Create, EDQUOT, RLIM_INFINITY, 0755,
         "Its disk quota is used up."},
        {"a folder that may not be written", u"\\Puzzles\\", Step::Create, 0, RLIM_INFINITY, 0555,
         "Its folder may not be written."},
        {"a read-only file system", u"\\Puzzles\\", Step::Create, EROFS, RLIM_INFINITY, 0755,
         "Its folder may not be written."},
        {"a folder the host forbids", u"\\Puzzles\\", Step::Create, EPERM, RLIM_INFINITY, 0755,
         "Its folder may not be written."},
        {"a read-only file system under the file", u"\\Puzzles\\", Step::Check, EROFS,
         RLIM_INFINITY, 0755, "Its folder may not be written."},
        {"a file that may not be written", u"\\Puzzles\\", Step::Check, EACCES, RLIM_INFINITY, 0755,
         "The filename may be invalid."},
        {"a file where the folder belongs", u"\\Blocked\\", Step::Create, 0, RLIM_INFINITY, 0755,
         "A file stands where its folder belongs."},
        {"a folder that cannot be made", u"\\Gone\\", Step::Create, 0, RLIM_INFINITY, 0755,
         "Its folder is missing."},
        {"a failing disk", u"\\Puzzles\\", Step::Replace, EIO, RLIM_INFINITY, 0755,
         "Its folder cannot be written (Input/output error)."},
        {"a name the host refuses", u"\\Puzzles\\", Step::Create, ENAMETOOLONG, RLIM_INFINITY, 0755,
         "The filename may be invalid."},
        {"a name the file system cannot take", u"\\Puzzles\\", Step::Create, EINVAL, RLIM_INFINITY,
         0755, "The filename may be invalid."},
        {"a name that is a folder's", u"\\Puzzles\\", Step::Create, EISDIR, RLIM_INFINITY, 0755,
         "The filename may be invalid."},
        {"a name in no encoding of the host", u"\\Puzzles\\", Step::Create, EILSEQ, RLIM_INFINITY,
         0755, "The filename may be invalid."},
        {"a file where the data folder belongs", u"\\Puzzles\\", Step::Create, 0, RLIM_INFINITY,
         0755, "A file stands where its folder belongs.", "Blocked"},
        {"a data folder below a file", u"\\Puzzles\\", Step::Create, 0, RLIM_INFINITY, 0755,
         "A file stands where its folder belongs.", "Blocked/data"},
        {"a data folder that may not be made", u"\\Puzzles\\", Step::Create, 0, RLIM_INFINITY, 0755,
         "Its folder may not be written.", "Locked/data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSaveValue(c.folder);
        // Written to the default folder in each row, even when the save value names another one.
        // In those rows the later checks show that a refused save did not fall back to "Puzzles"
        // either.
        ScratchFolders::Write(Puzzles() / "kept.sdk", "old");
        OpenFor(false);
        Name(u"kept");
        // The mode changes after the old file is written and the dialog is open, because both need
        // the folder as it normally is.
        ASSERT_EQ(0, ::chmod(Puzzles().c_str(), c.folderMode));
        {
            // Rows without a data folder keep the present one, so setting the variable changes
            // nothing for them.
            const fs::path moved = c.dataFolder ? folders.Data() / c.dataFolder : folders.Data();
            const EnvironmentValue dataFolder(UserDataFolder::kVariable, moved.c_str());
            // The host lets the superuser write past a folder's mode, so the rows that rely on a
            // mode need the permissions honoured during the save.
            PermissionsHonoured honoured;
            FileSizeLimit limit(c.largestFile);
            // The conditions hold for the tap alone. They end with this block, in reverse order,
            // before the checks read the disk and before the next row writes to it.
            const FailingStep<ReplacementFile> failing(c.step, c.error);
            TapOn(dialog->OkButton());
        }
        // Writing is allowed again, or the next row could not put its "kept.sdk" in place.
        ASSERT_EQ(0, ::chmod(Puzzles().c_str(), 0755));
        EXPECT_EQ(std::string("\r\r\r\rError creating file.\r") + c.told, BoxText());
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_EQ(0, done->count) << "the keyboard went away";
        EXPECT_EQ(kFileMode, flow->play.m_mode);
        EXPECT_EQ("old", ReadFile(Puzzles() / "kept.sdk"));
        // The old file is the sole entry, so neither a temporary nor a partly written file was
        // left beside it.
        EXPECT_EQ(std::vector<std::string>{"kept.sdk"}, Files(Puzzles()));
        EXPECT_EQ("in the way", ReadFile(folders.Data() / "Blocked"));
        // Making the folder through the link must not create the link's target on the way.
        EXPECT_FALSE(fs::exists(folders.Data() / "nowhere"));
        EXPECT_TRUE(fs::is_empty(folders.Data() / "Locked"));
        TapOn(Box()->OkButton());
        TapOn(dialog->CancelButton());
        done->count = 0;
    }
}

TEST_F(PuzzleFileDialogTest, ASaveThenLoadThroughTheDialogRestoresTheBoard) {
    ASSERT_EQ(1, flow->flow.PlaceNumber(2, 0, 4));
    // The pencil marks of the cell with index 10 get nine bits with bit 1 cleared: 511 - 2 = 509.
    // Such a pattern cannot be mistaken for a cell with all its bits set.
    flow->board.Grid().m_pencil[1 * 9 + 1] = static_cast<uint16_t>(511 & ~(1 << 1));
    const std::string values = gametest::Rows(flow->board.Grid().m_values);
    flow->flow.OpenFileMode();
    OpenFor(false);
    EXPECT_EQ(1, wanted->count);
    Name(u"trip");
    TapOn(dialog->OkButton());
    ASSERT_FALSE(dialog->IsVisible()) << BoxText();
    EXPECT_EQ(1, done->count);
    EXPECT_EQ(kPlayMode, flow->play.m_mode) << "saving did not leave File mode";

    // The board is given other contents before the load. Without this a load that did nothing
    // would still find the saved values in place.
    flow->flow.EnterSetupMode();
    gametest::LoadPuzzle(flow->board.Grid());
    flow->board.Grid().m_values[0] = 0;
    // The value above was written straight into the grid, so the masks derived from the values
    // have to be rebuilt by hand.
    flow->board.Grid().RebuildMasks();
    flow->flow.OpenFileMode();
    OpenFor(true);
    EXPECT_EQ((std::vector<std::string>{"trip.sdk"}), Rows());
    Select("trip.sdk");
    // Cleared after the row is selected, so that the check below sees the sounds of the OK tap
    // alone: one click.
    flow->screen.m_sounds.clear();
    TapOn(dialog->OkButton());
    EXPECT_FALSE(dialog->IsVisible()) << BoxText();
    EXPECT_EQ(values, gametest::Rows(flow->board.Grid().m_values));
    EXPECT_EQ(511 & ~(1 << 1), flow->board.Grid().m_pencil[1 * 9 + 1]);
    EXPECT_EQ(kPlayMode, flow->play.m_mode);
    EXPECT_EQ(std::vector<GameSound>{GameSound::kClick}, flow->screen.m_sounds);
}

// A damaged file is told invalid; a well-formed greater/less board whose solution the search
// cannot settle is told too hard to check, as the count says of such a board.
TEST_F(PuzzleFileDialogTest, ARefusedFileLeavesTheDialogOpenWithItsListAndTheBoard) {
    // Three digits are far too few for a board. "other.sdk" is not loaded; it is there to show
    // that the list keeps its rows after the error.
    ScratchFolders::Write(Puzzles() / "bad.sdk", "123\r\n");
    ScratchFolders::Write(Puzzles() / "other.sdk", "x");
    ScratchFolders::Write(Puzzles() / "bad.mvn", "123\r\n");
    fs::copy_file(ORV_TEST_DATA_DIR "/crafted-exhausting.mvn", Puzzles() / "hard.mvn");
    const struct {
        const char* row;
        uint8_t greaterLess;
        std::vector<std::string> rows;
        const char* text;
    } cases[] = {
        {"bad.sdk", 0, {"bad.sdk", "other.sdk"}, "\r\r\r\rThe file is invalid."},
        {"bad.mvn", 1, {"bad.mvn", "hard.mvn"}, "\r\r\r\rThe file is invalid."},
        {"hard.mvn", 1, {"bad.mvn", "hard.mvn"}, "\r\r\r\rThis board is too hard\rto check."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The variant decides which files are listed, so it has to be set before the dialog is
        // opened for the row.
        flow->options.m_greaterLess = c.greaterLess;
        const std::string values = gametest::Rows(flow->board.Grid().m_values);
        OpenFor(true);
        Select(c.row);
        TapOn(dialog->OkButton());
        EXPECT_EQ(c.text, BoxText());
        EXPECT_TRUE(dialog->IsVisible());
        // Compared with a copy taken before the load: a refused file must not leave part of its
        // contents on the board.
        EXPECT_EQ(values, gametest::Rows(flow->board.Grid().m_values));
        TapOn(Box()->OkButton());
        EXPECT_FALSE(Box()->IsVisible());
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_EQ(c.rows, Rows());
        EXPECT_EQ(kFileMode, flow->play.m_mode);
    }
}

// A row that is no regular file shows the load error at once, never waiting on a FIFO, and a
// stop signal that came just before a load ends the game once the load is done.
TEST_F(PuzzleFileDialogTest, WhatIsNotARegularFileShowsTheErrorAtOnce) {
    fs::create_directories(Puzzles());
    const fs::path fifo = Puzzles() / "fifo.sdk";
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Here nobody
    // does, so a careless load would hang the game.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // The first link is relative and resolves within its own folder. The second leads to a device
    // that never reaches an end of file, so reading until the end would not finish.
    fs::create_symlink("fifo.sdk", Puzzles() / "to-fifo.sdk");
    fs::create_symlink("/dev/zero", Puzzles() / "to-device.sdk");
    const std::string values = gametest::Rows(flow->board.Grid().m_values);
    OpenFor(true);
    for (const char* row : {"fifo.sdk", "to-fifo.sdk", "to-device.sdk"}) {
        SCOPED_TRACE(row);
        Select(row);
        // A new guard watches each load. It has to exist before the tap, since a load that waits
        // would not return to make one.
        FifoGuard guard(fifo);
        TapOn(dialog->OkButton());
        EXPECT_FALSE(guard.Released()) << "waited on the FIFO";
        EXPECT_EQ("\r\r\r\rThe file is invalid.", BoxText());
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_EQ(values, gametest::Rows(flow->board.Grid().m_values));
        TapOn(Box()->OkButton());
    }

    Select("fifo.sdk");
    // The signal is raised before the load, and OnOk is then called directly and not through a
    // tap. No events are handled in between, so the signal is still pending when the load starts.
    std::raise(SIGTERM);
    {
        FifoGuard guard(fifo);
        dialog->OnOk();
        EXPECT_FALSE(guard.Released()) << "waited on the FIFO";
    }
    // Now the application handles its events and acts on the signal. A load that swallowed it
    // would leave the game running.
    Settle();
    EXPECT_FALSE(app->IsRunning()) << "the signal was kept through the load";
}

// A file far past the bound shows the load error at once and one that keeps growing ends the
// load all the same; a stop signal during such a load ends the game once it is done.
TEST_F(PuzzleFileDialogTest, AHugeOrGrowingFileEndsTheLoadAtOnce) {
    const std::string grid = "530070000\r\n600195000\r\n098000060\r\n800060003\r\n400803001\r\n"
                             "700020006\r\n060000280\r\n000419005\r\n000080079\r\n";
    // A grid that would load, were the rest not there: its reading ends at the note.
    ScratchFolders::Write(Puzzles() / "huge.sdk", grid + "notes\r\n");
    // The file grows to 2^30 bytes, 1 GiB, but the added part is a hole that takes hardly any disk
    // space. As the text in front would load by itself, the refusal comes from the size.
    fs::resize_file(Puzzles() / "huge.sdk", std::uintmax_t{1} << 30); // sparse
    const std::string values = gametest::Rows(flow->board.Grid().m_values);
    OpenFor(true);
    Select("huge.sdk");
    {
        // Bounds the time of the tap alone; its block ends before the results are checked.
        const Watchdog watchdog("loading a file of 1 GiB");
        TapOn(dialog->OkButton());
    }
    EXPECT_EQ("\r\r\r\rThe file is invalid.", BoxText());
    EXPECT_EQ(values, gametest::Rows(flow->board.Grid().m_values));
    TapOn(Box()->OkButton());

    {
        // Started before the dialog opens, so the file is there to be listed. It is declared
        // before the watchdog and thus goes after it: the file is still growing during the whole
        // load.
        const GrowingFile growing(Puzzles() / "growing.sdk", grid, ' ');
        OpenFor(true);
        Select("growing.sdk");
        const Watchdog watchdog("loading a growing file");
        TapOn(dialog->OkButton());
    }
    // Whether the load saw the file past the bound depends on how far it had grown.
    if (dialog->IsVisible()) {
        // Both outcomes are accepted, but neither may be half done: a refusal leaves the board as
        // it was, and a load closes the dialog and returns to play.
        EXPECT_EQ("\r\r\r\rThe file is invalid.", BoxText());
        EXPECT_EQ(values, gametest::Rows(flow->board.Grid().m_values));
        TapOn(Box()->OkButton());
    } else {
        EXPECT_EQ(kPlayMode, flow->play.m_mode);
        // The load succeeded and left File mode, which the last part of the test needs again.
        flow->flow.OpenFileMode();
    }

    OpenFor(true);
    Select("huge.sdk");
    std::raise(SIGTERM);
    {
        const Watchdog watchdog("loading a file of 1 GiB after a stop signal");
        // Called directly, as with the FIFO, so that the load begins while the signal is still
        // waiting to be handled.
        dialog->OnOk();
    }
    Settle();
    EXPECT_FALSE(app->IsRunning()) << "the signal was kept through the load";
}

TEST_F(PuzzleFileDialogTest, OkAndDeleteWithNoRowDoNothingAndDeleteAsksNothing) {
    ScratchFolders::Write(Puzzles() / "a.sdk", "x");
    ScratchFolders::Write(Puzzles() / "b.sdk", "x");
    ScratchFolders::Write(Puzzles() / "c.sdk", "x");
    OpenFor(true);
    // Nothing has been selected since the dialog opened, so both buttons are tapped without a row
    // to act on.
    TapOn(dialog->OkButton());
    TapOn(dialog->DeleteButton());
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(3, dialog->FileList()->Count());

    Select("b.sdk");
    TapOn(dialog->DeleteButton());
    EXPECT_FALSE(Box()->IsVisible()) << "delete asked a question";
    EXPECT_EQ((std::vector<std::string>{"a.sdk", "c.sdk"}), Rows());
    EXPECT_EQ((std::vector<std::string>{"a.sdk", "c.sdk"}), Files(Puzzles()));
    // With the selection empty, another tap on Delete does nothing, as the first half of the test
    // shows. Moving on to the next row would let a double tap delete two files without a question.
    EXPECT_EQ(nullptr, dialog->FileList()->SelectedItem()) << "the next row was selected";
}

// Opening for saving clears the placeholder "Enter file name" before the edit begins, so the
// first keys typed make the whole name and are not added to the placeholder.
TEST_F(PuzzleFileDialogTest, TypingAfterOpeningReplacesThePlaceholder) {
    // With the seed as name the field would be filled in by Open, and there would be no
    // placeholder to replace.
    flow->options.m_saveNameIsSeed = 0;
    OpenFor(false);
    // The focus is on Cancel although the name field is being edited: typed keys go to the edit
    // first, wherever the focus is.
    EXPECT_EQ(CVxFrame::Focused(), dialog->CancelButton());
    Type("ab");
    // The typed keys are part of a running edit; it is committed before the field's stored text is
    // read.
    dialog->NameField()->CommitText();
    EXPECT_EQ("ab", RecordingScreen::Narrow(dialog->NameField()->GetSourceText()));
    // While the name is edited, Enter saves, even though the focused button is Cancel.
    PressKey(HardwareKeys::kEnter);
    EXPECT_FALSE(dialog->IsVisible()) << "Enter in the name field did not save";
    EXPECT_TRUE(fs::is_regular_file(Puzzles() / "ab.sdk"));

    flow->flow.OpenFileMode();
    OpenFor(false);
    EXPECT_EQ("ab", RecordingScreen::Narrow(dialog->NameField()->GetText()))
        << "the last name was not kept";
}

TEST_F(PuzzleFileDialogTest, TheKeyboardIsWantedBeforeShowingAndDoneOnEveryClose) {
    OpenFor(false);
    // One fire, and the dialog was not yet shown at that moment. The comparison covers the number
    // of fires as well as their timing.
    EXPECT_EQ(std::vector<bool>{false}, wanted->shownAtFire);
    TapOn(dialog->CancelButton());
    EXPECT_EQ(1, done->count);
    OpenFor(true);
    // Loading has no name field to type in, so the count stays at the 1 from the save.
    EXPECT_EQ(1, wanted->count) << "loading asked for the keyboard";
    TapOn(dialog->CancelButton());
    EXPECT_EQ(2, done->count) << "cancelling a load did not give the keyboard back";
}

TEST_F(PuzzleFileDialogTest, IsModalAndGivesBackTheFocusAndTheKeys) {
    for (bool load : {true, false}) {
        SCOPED_TRACE(load ? "load" : "save");
        OpenFor(load);
        EXPECT_EQ(dialog->CancelButton(), CVxFrame::Focused());
        // The point lies below the buttons, which end at 253, so it hits none of them. The same
        // tap after closing must reach the screen below, which shows that the dialog was what held
        // it back.
        Tap(120, 300);
        EXPECT_EQ(0, below->m_downs) << "a tap reached the screen below the dialog";
        if (load) {
            // With no name being edited, Enter goes to the focused button, which is Cancel. When
            // saving, it would save instead, so that round taps Cancel.
            PressKey(HardwareKeys::kEnter);
            EXPECT_FALSE(dialog->IsVisible()) << "the action key did not press Cancel";
        } else {
            TapOn(dialog->CancelButton());
        }
        EXPECT_EQ(below, CVxFrame::Focused()) << "the focus did not come back";
        EXPECT_EQ(nullptr, StylusState::Instance().ActiveText()) << "the name field still edits";
        Tap(120, 300);
        EXPECT_EQ(1, below->m_downs);
        below->m_downs = 0;
    }
}

TEST_F(PuzzleFileDialogTest, TheActionKeyAnswersAnErrorAndTheEditGoesOn) {
    OpenFor(false);
    // An empty name is the simplest one to be refused, and it leaves the field empty for the
    // typing further down.
    Name(u"");
    PressKey(HardwareKeys::kEnter);
    ASSERT_TRUE(Box()->IsVisible());
    // The same key now means something else: the box is on top and takes it as its OK. Were it to
    // reach the name field, it would try to save again.
    PressKey(HardwareKeys::kEnter);
    EXPECT_FALSE(Box()->IsVisible()) << "the action key did not answer the box";
    EXPECT_TRUE(dialog->IsVisible());
    // Typed without tapping the field first, so the edit must have survived the error box.
    Type("ok");
    TapOn(dialog->OkButton());
    EXPECT_TRUE(fs::is_regular_file(Puzzles() / "ok.sdk"));
}

// Widens the 16-bit pixel's channels to eight bits and adds them up: white gives 248 + 252 + 248 =
// 748, black 0. Dark means an average below 100, which leaves out light backgrounds and the pale
// edges of smoothed glyphs.
bool DarkInk(PuzzleFileDialogTest& bench, int x, int y) {
    const std::uint16_t p = bench.Pixel(x, y);
    const int grey = ((p >> 11) << 3) + (((p >> 5) & 0x3F) << 2) + ((p & 0x1F) << 3);
    return grey < 3 * 100;
}

// Dark ink in columns first to last (exclusive) inside a frame's border rows.
bool InkInColumns(PuzzleFileDialogTest& bench, const Rect& r, int first, int last) {
    for (int x = first; x < last; ++x) {
        // The top and bottom rows are the frame's border and would count as ink in each column.
        for (int y = r.top + 1; y < r.bottom - 1; ++y) {
            if (DarkInk(bench, x, y)) {
                return true;
            }
        }
    }
    return false;
}

// Dark ink in the columns just inside a frame's left border: the text runs up to it.
bool InkBesideTheLeftBorder(PuzzleFileDialogTest& bench, const Rect& r, int margin) {
    // Column r.left is the border itself. With a left of 10 and a margin of 3 the columns 11 to 13
    // are searched.
    return InkInColumns(bench, r, r.left + 1, r.left + 1 + margin);
}

bool InkBesideTheRightBorder(PuzzleFileDialogTest& bench, const Rect& r, int margin) {
    // The right edge is exclusive, so the border is column r.right - 1. With a right of 231 and a
    // margin of 3 the columns 227 to 229 are searched.
    return InkInColumns(bench, r, r.right - 1 - margin, r.right - 1);
}

// Whether the row's ink ends in three dots: its last three runs of inked columns are each no
// taller than a third of the row and stand on one line.
bool EndsInThreeDots(PuzzleFileDialogTest& bench, const Rect& r) {
    struct Run {
        int top;
        int bottom;
    };
    std::vector<Run> runs;
    bool inRun = false;
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        // Starting with the top below the bottom marks a column without ink; the first dark pixel
        // puts the two in order.
        int top = r.bottom;
        int bottom = r.top - 1;
        for (int y = r.top + 1; y < r.bottom - 1; ++y) {
            if (DarkInk(bench, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const bool inked = bottom >= top;
        if (inked && !inRun) {
            // A run starts at the first inked column after an empty one. Further columns widen its
            // vertical extent, so a run covers a whole glyph, or several that touch.
            runs.push_back({top, bottom});
        } else if (inked) {
            runs.back() = {std::min(runs.back().top, top), std::max(runs.back().bottom, bottom)};
        }
        inRun = inked;
    }
    if (runs.size() < 3) {
        return false;
    }
    const int tallest = (r.bottom - r.top) / 3;
    // The dots are compared with the bottom of the last run. Letters before them are too tall, or
    // end on another line, to be taken for a dot.
    const int line = runs.back().bottom;
    return std::all_of(runs.end() - 3, runs.end(), [&](const Run& run) {
        return run.bottom - run.top < tallest && run.bottom == line;
    });
}

// The list's rows and the name field's text keep the theme's margin from their left borders.
void ExpectTextsClearOfTheirLeftBorders(PuzzleFileDialogTest& bench) {
    fs::create_directories(bench.Puzzles());
    std::ofstream(bench.Puzzles() / "bad.sdk") << "junk\n";
    // Opened for saving, because that is when the list and the name field are both visible.
    bench.OpenFor(false);
    bench.Name(u"bad");
    bench.Paint();
    PuzzleFileDialog* dialog = bench.dialog;
    const int margin = CVxTheme::Instance()->TextMargin();
    // The first row is read next, so an empty list has to end the helper here.
    ASSERT_GT(dialog->FileList()->Count(), 0);
    EXPECT_FALSE(
        InkBesideTheLeftBorder(bench, dialog->FileList()->Items().GetAt(0)->GetRect(), margin))
        << "the first row";
    // The field's text starts 2 pixels inside it, on hi-res screens too, and its glyphs'
    // bearing keeps the margin only on the small screens.
    if (bench.screenWidth == 240) {
        EXPECT_FALSE(InkBesideTheLeftBorder(bench, dialog->NameField()->GetRect(), margin))
            << "the name field";
    }
}

// A name longer than its row is drawn ending in "..." the theme's margin inside the right
// border while the row keeps the whole name; a name that fits is drawn whole.
void ExpectLongNamesShortenedClearOfTheRightBorder(PuzzleFileDialogTest& bench) {
    const struct {
        const char* name;
        bool fits;
    } cases[] = {
        {"crafted-count-bottom-right-of-a-board-with-a-very-long-name-indeed.sdk", false},
        {"short.sdk", true},
    };
    fs::create_directories(bench.Puzzles());
    for (const auto& c : cases) {
        // The stream is a temporary, so the file is closed and written by the end of the
        // statement. The files exist before the list is opened.
        std::ofstream(bench.Puzzles() / c.name) << "junk\n";
    }
    bench.OpenFor(true);
    bench.Paint();
    const int margin = CVxTheme::Instance()->TextMargin();
    CVxFrameFileList* list = bench.dialog->FileList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVxFrameListitem* row = nullptr;
        for (int i = 0; i < list->Count(); ++i) {
            // Found by the whole name, which shows that shortening happens in the drawing and not
            // in the row's text.
            if (RecordingScreen::Narrow(list->Items().GetAt(i)->Text()) == c.name) {
                row = list->Items().GetAt(i);
            }
        }
        ASSERT_NE(nullptr, row) << "the row does not hold the whole name";
        const Rect& r = row->GetRect();
        // The width is measured with the row's own font, to make sure the cases are what they
        // claim: the short name takes less than half the row and the long one more than all of it.
        const int width = row->Style().m_font.TextWidth(row->Text());
        if (c.fits) {
            ASSERT_LT(width, (r.right - r.left) / 2);
        } else {
            ASSERT_GT(width, r.right - r.left);
        }
        EXPECT_FALSE(InkBesideTheRightBorder(bench, r, margin)) << "the text runs into the border";
        // Checked both ways: the long name must end in dots and the short one must not.
        EXPECT_EQ(!c.fits, EndsInThreeDots(bench, r)) << "whether the row ends in \"...\"";
    }
}

// The rows from the highest to the lowest of the dark ink in r (ends exclusive), or 0.
int InkRows(PuzzleFileDialogTest& bench, const Rect& r) {
    // The limits start crossed over, so a frame without ink gives a negative height, which is
    // raised to 0. The bottom is exclusive: ink in rows 12 to 20 gives 21 - 12 = 9.
    int top = r.bottom;
    int bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (DarkInk(bench, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return std::max(0, bottom - top);
}

// The field keeps its 17 pixels (34 on hi-res), less than the text font's line: a typed name
// shows inside its border as high as the font draws it with room to spare, descenders and all
// ("very" does not read "verv").
void ExpectTheTypedNameWhole(PuzzleFileDialogTest& bench) {
    bench.flow->options.m_saveNameIsSeed = 0;
    bench.OpenFor(false);
    CVxFrameText* field = bench.dialog->NameField();
    // Sizes double on the wide screen; s scales the expected height as well as the drawing area
    // and the threshold below.
    const int s = bench.screenWidth >= 480 ? 2 : 1;
    ASSERT_EQ(17 * s, field->GetRect().Height());
    // The first name as the player types it, the others set.
    bench.Type("averyverylongpuzzle");
    for (const std::string name : {"averyverylongpuzzle", "gjpqy", "bdfhkl"}) {
        SCOPED_TRACE(name);
        // Widens the name character by character, which holds for plain ASCII names like these.
        field->SetText(String(std::u16string(name.begin(), name.end()).c_str()));
        bench.Paint();
        const Rect& r = field->GetRect();
        // One pixel is left out on each side, so the field's border does not count as ink.
        const int shown = InkRows(bench, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
        // The same text drawn by the field's font where nothing clips it.
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        const Rect free{0, 0, bench.screenWidth, 40 * s};
        // Drawn straight into the screen image, with the field's font and background, in an area
        // 40 rows high where the field has 17. The next round's Paint comes before its
        // measurement, so this drawing does not stand in for the field's.
        screen->FillRect(free, 255, free.left, free.top, free.right, free.bottom,
                         field->Style().m_backgroundColour);
        CVxTextPainter painter;
        painter.SetFont(field->Style().m_font.Font());
        painter.DrawText(String(std::u16string(name.begin(), name.end()).c_str()), free, 255, 5 * s,
                         5 * s, free.right, free.bottom, 0, 0, CVxTheme::ScratchText(), screen,
                         false, false);
        const int whole = InkRows(bench, free);
        // Makes sure that the comparison drawing shows real text. Without it, two blank areas
        // would agree at 0 rows.
        EXPECT_GT(whole, 8 * s);
        EXPECT_EQ(whole, shown) << "rows of the name are cut off";
    }
}

TEST_F(PuzzleFileDialogTest, TheTypedNameShowsWholeInItsField) {
    ExpectTheTypedNameWhole(*this);
}

TEST_F(PuzzleFileDialogTest, TextsStayClearOfTheirLeftBorders) {
    ExpectTextsClearOfTheirLeftBorders(*this);
}

TEST_F(PuzzleFileDialogTest, ALongNameEndsInAnEllipsisClearOfTheRightBorder) {
    ExpectLongNamesShortenedClearOfTheRightBorder(*this);
}

// Repeats the drawing checks on a screen of 480 by 640, where the name field is 34 pixels high and
// not 17.
class PuzzleFileDialogHiResTest : public PuzzleFileDialogTest {
public:
    void SetUp() override {
        // Set before the base's SetUp, which already reads it to start the dialog.
        screenWidth = 480;
        PuzzleFileDialogTest::SetUp();
    }
};

TEST_F(PuzzleFileDialogHiResTest, TheTypedNameShowsWholeInItsField) {
    ExpectTheTypedNameWhole(*this);
}

TEST_F(PuzzleFileDialogHiResTest, TextsStayClearOfTheirLeftBorders) {
    ExpectTextsClearOfTheirLeftBorders(*this);
}

TEST_F(PuzzleFileDialogHiResTest, ALongNameEndsInAnEllipsisClearOfTheRightBorder) {
    ExpectLongNamesShortenedClearOfTheRightBorder(*this);
}

TEST_F(PuzzleFileDialogTest, LaysOutForLoadingAndSaving) {
    const struct {
        const char* name;
        bool load;
        // The frame is fetched through a function, since the table is built once while the
        // fixture's dialog is known only when the row runs. The lambdas capture nothing, so they
        // convert to plain pointers.
        CVxFrame* (*frame)(PuzzleFileDialog&);
        Rect rect;
    } cases[] = {
        {"title",
         true,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.TitleLabel(); },
         {0, 20, 241, 37}},
        {"list loading",
         true,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.FileList(); },
         {10, 38, 231, 228}},
        {"list saving",
         false,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.FileList(); },
         {10, 38, 231, 211}},
        {"name field",
         false,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.NameField(); },
         {10, 211, 231, 228}},
        {"Cancel",
         true,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.CancelButton(); },
         {7, 228, 77, 253}},
        {"Delete",
         true,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.DeleteButton(); },
         {84, 228, 154, 253}},
        {"OK",
         true,
         [](PuzzleFileDialog& d) -> CVxFrame* { return d.OkButton(); },
         {161, 228, 231, 253}},
    };
    // The list gives up its lowest 17 pixels when saving: it ends at 211, where the name field
    // starts, and the field ends at 228 like the longer list. The buttons are 70 wide with gaps of
    // 7, at 7, 84 and 161.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFor(c.load);
        EXPECT_EQ(c.rect, c.frame(*dialog)->GetRect());
        EXPECT_EQ(c.load ? "Load Puzzle" : "Save Puzzle",
                  RecordingScreen::Narrow(dialog->TitleLabel()->Text()));
        EXPECT_EQ(!c.load, dialog->NameField()->IsVisible());
        // Closes the dialog so that the next row opens it anew in its own mode.
        TapOn(dialog->CancelButton());
    }
}

} // namespace
