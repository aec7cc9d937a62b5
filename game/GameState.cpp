// GameState: the registry value, and the transfer of the state through the memory archive.
//
// Layout of version 11: version (0), options (2..86), score (88), last score change (92),
// timing (96), scoring (97), Scramble (98), game clock (99..105), mode (106), level statistics
// (108..247), game board (248..). Version 10 has no timing byte, version 9 none of the three
// flags; the archive's alignment puts every later field at the same offset in all three.
//
// Loading reads the records in order into a copy, stopping at the first that is damaged, and
// then applies those read whole (the score, running flags, clock and mode only with the board
// they belong to) in the order that saved states rely on: the options before the
// board (they say whether the board has greater/less fields), and the mode entry before the
// statistics and the board, so that what Setup does to the board acts on the board that is
// about to be replaced. Without a board the game is the empty Custom board in Setup.
#include "game/GameState.h"

#include <memory>
#include <span>
#include <vector>

#include "foundation/GameClock.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameScreen.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/WriteFailure.h"
#include "media/SoundManager.h"
#include "platform/EndDeadline.h"
#include "platform/InstanceLock.h"
#include "platform/RegistryKey.h"
#include "platform/UserDataFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// A whole state is well below this; the buffer a state is saved into.
constexpr size_t kSaveCapacity = 4096;

GameState::WriteBlock g_writeBlock = GameState::WriteBlock::kNone;
const InstanceLock* g_lock = nullptr;
std::string g_saveFailure;
// The value's file as this run last read or wrote it in the data folder it read from: from the
// first Load on, every write there finds that very file (none when none was read) or writes
// nothing.
RegistryKey::Stamp g_stamp;
std::optional<std::filesystem::path> g_stampFolder;

// The stamp the next write must find, when this run knows one for the data folder.
RegistryKey::Stamp* ExpectedStamp() {
    return g_stampFolder && g_stampFolder == UserDataFolder::Path() ? &g_stamp : nullptr;
}

constexpr const char* kLockLostText =
    "its lock file was removed or replaced, so another copy of the game may be running";
constexpr const char* kChangedText =
    "its saved game was changed outside this game, so another copy of the game may be running";
constexpr const char* kNoLockText = "no lock could be made in its data folder";
constexpr const char* kUnseenText = "a saved game may be there unseen";
// What stopped a change of the game's key when it was not the host: the value's file was not
// the one this run last read or wrote.
constexpr int kChangedElsewhere = -1;

// How far a stored state was read whole, in the order of its records.
enum class Stage {
    kNothing,
    kOptions,
    kScore, // score, last change and the running flags
    kClock,
    kMode,
    kStatistics,
    kBoard,
    kHistory,
};

// Everything a stored state holds, read before any of it is applied.
struct StoredState {
    uint16_t m_version = 0;
    Options m_options;
    int32_t m_score = 0;
    int32_t m_lastScoreDelta = 0;
    uint8_t m_timing = 0;
    uint8_t m_scoring = 0;
    uint8_t m_scramble = 0;
    GameClock m_clock;
    int16_t m_mode = kSetupMode;
    LevelStatsTable m_stats;
    GameBoard::Record m_board;
};

// The host's error number of a failed registry call; EIO where the host gave none.
int ErrorOf(const RegistryKey& key) {
    return key.LastError() != 0 ? key.LastError() : EIO;
}

// 0 when change succeeded on the game's key (made when missing), kChangedElsewhere, or the
// host's error number.
template <typename Change>
int ChangeGameKey(Change change) {
    RegistryKey key;
    if (key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath,
                   RegistryKey::Access::ReadWrite) != RegistryKey::Result::Ok) {
        return ErrorOf(key);
    }
    switch (change(key)) {
    case RegistryKey::Result::Ok:
        return 0;
    case RegistryKey::Result::Changed:
        return kChangedElsewhere;
    default:
        return ErrorOf(key);
    }
}

// Writes the state over the file this run last read or wrote (when it knows one); 0 when
// written, else as ChangeGameKey.
int WriteState(std::span<const uint8_t> data) {
    RegistryKey::Stamp written;
    RegistryKey::Stamp* expected = ExpectedStamp();
    const int error = ChangeGameKey([&](RegistryKey& key) {
        return key.Set(GameState::kValueName, RegistryKey::kTypeBinary, data, expected, &written);
    });
    if (error == 0 && expected != nullptr) {
        *expected = written;
    }
    return error;
}

// 0 when a value of length bytes could be stored now, else the host's error number.
int CheckWritable(size_t length) {
    return ChangeGameKey([&](RegistryKey& key) { return key.CheckWritable(length); });
}

// Why the state could not be written, for the player.
std::string WriteProblem(int error) {
    return error == kChangedElsewhere ? kChangedText : WriteFailure(error);
}

// The value's bytes; Ok for a binary value of at most kMaxLength, Cut for one whose file ends
// early (bytes holds what it has). stamp := the file read; searchError := the host's error
// number when a folder on the way could not be listed, so a value may be there unseen.
RegistryKey::Result ReadValue(std::vector<uint8_t>& bytes, RegistryKey::Stamp& stamp,
                              int& searchError) {
    stamp = {};
    searchError = 0;
    RegistryKey key;
    RegistryKey::Result result =
        key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read);
    if (result != RegistryKey::Result::Ok) {
        // A key that cannot be made (a data folder that cannot be written) may still be there.
        result =
            key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read);
        if (result != RegistryKey::Result::Ok) {
            searchError = result == RegistryKey::Result::Failed ? key.LastError() : 0;
            return result;
        }
    }
    uint32_t type = 0;
    size_t size = 0;
    bytes.assign(GameState::kMaxLength, 0);
    result = key.Query(GameState::kValueName, type, bytes, size, stamp);
    searchError = result == RegistryKey::Result::Failed ? key.LastError() : 0;
    const bool taken = result == RegistryKey::Result::Ok || result == RegistryKey::Result::Cut;
    bytes.resize(taken ? size : 0);
    if (taken && type != RegistryKey::kTypeBinary) {
        return RegistryKey::Result::Failed;
    }
    return result;
}

// Whether this run may write under its lock now; why := the reason when not. A lock file lost
// blocks every later write; one that cannot be looked at stops this write only.
bool LockStillHeld(std::string& why) {
    if (g_writeBlock == GameState::WriteBlock::kNone && g_lock != nullptr) {
        int error = 0;
        switch (g_lock->CheckStillHeld(error)) {
        case NamedMutex::Standing::Held:
            break;
        case NamedMutex::Standing::Lost:
            g_writeBlock = GameState::WriteBlock::kLockLost;
            break;
        case NamedMutex::Standing::Unknown:
            why = std::string("its lock file could not be checked (") + std::strerror(error) + ")";
            return false;
        }
    }
    if (g_writeBlock == GameState::WriteBlock::kLockLost) {
        why = kLockLostText;
        return false;
    }
    return true;
}

std::string HostReason(int error) {
    return error > 0 ? std::string(" (") + std::strerror(error) + ")" : std::string();
}

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// What of a value not read whole was kept, for the player.
std::string KeptText(const GameState::LoadReport& report) {
    if (!report.m_options) {
        return "Nothing in it could be used.";
    }
    std::string text = "Kept: options";
    if (report.m_statistics) {
        text += ", statistics";
    }
    if (report.m_board) {
        text += report.m_history ? ", the board" : ", the board without its undo history";
    }
    return text + ".";
}

} // namespace

void GameState::BlockWriting(WriteBlock why) {
    g_writeBlock = why;
}

GameState::WriteBlock GameState::WritingBlocked() {
    return g_writeBlock;
}

void GameState::GuardWith(const InstanceLock* lock) {
    g_lock = lock;
}

const std::string& GameState::SaveFailure() {
    return g_saveFailure;
}

bool IsStoredGameMode(int32_t mode) {
    return mode == kSetupMode || mode == kPlayMode;
}

int32_t ValidateGameMode(int32_t mode) {
    return IsStoredGameMode(mode) ? mode : kSetupMode;
}

GameState::GameState(GameFlow& flow, LevelStatsTable& stats, GameClock& clock)
    : m_flow(flow), m_stats(stats), m_clock(clock) {}

GameState::LoadReport GameState::Load() {
    m_flow.Play().m_pencilCleared = 0;
    if (g_writeBlock == WriteBlock::kOriginalInPlace) {
        g_writeBlock = WriteBlock::kNone;
    }
    g_saveFailure.clear();
    std::vector<uint8_t> bytes;
    int searchError = 0;
    const RegistryKey::Result read = ReadValue(bytes, g_stamp, searchError);
    g_stampFolder = UserDataFolder::Path();
    LoadReport report;
    std::string message;
    // Why this game will not be saved, when this start finds it.
    std::string unsaved;
    if (read == RegistryKey::Result::NotFound) {
        Save();
        report.m_result = LoadResult::kCreated;
    } else if (searchError != 0) {
        // Neither read nor known to be missing: nothing may be written where it may be.
        report.m_result = LoadResult::kUnseen;
        message = "The folder of the saved game cannot be listed" + HostReason(searchError) + ".";
        if (g_writeBlock == WriteBlock::kNone) {
            g_writeBlock = WriteBlock::kOriginalInPlace;
            unsaved = kUnseenText;
        }
    } else {
        if (read == RegistryKey::Result::Ok || read == RegistryKey::Result::Cut) {
            MemoryArchive archive;
            archive.BeginLoad(bytes.data(), bytes.size());
            Read(archive, report);
            // Every record whole in a value cut short is kept, but the value is not whole.
            if (read == RegistryKey::Result::Cut && report.m_result == LoadResult::kRestored) {
                report.m_result = LoadResult::kPartial;
            }
        } else {
            report.m_result = LoadResult::kRejected;
        }
        if (report.m_result != LoadResult::kRestored) {
            message = "The saved game could not be read whole.\r" + KeptText(report) + "\r";
            if (g_writeBlock == WriteBlock::kNone && LockStillHeld(unsaved)) {
                message += KeepAside(report, unsaved);
            } else {
                message += "The original stays as it was.";
            }
        }
    }
    // Make sure that the closing save can be made, whatever it will hold: a save smaller than
    // the largest may still be made when this fails.
    bool mayBeSaved = false;
    if (unsaved.empty() && g_saveFailure.empty() && g_writeBlock == WriteBlock::kNone &&
        LockStillHeld(unsaved)) {
        if (const int error = CheckWritable(kLargestLength); error != 0) {
            g_saveFailure = WriteProblem(error);
            mayBeSaved = true;
        }
    }
    if (unsaved.empty()) {
        switch (g_writeBlock) {
        case WriteBlock::kNoLock:
            unsaved = kNoLockText;
            break;
        case WriteBlock::kLockLost:
            unsaved = kLockLostText;
            break;
        case WriteBlock::kStateChanged:
            unsaved = kChangedText;
            break;
        case WriteBlock::kNone:
        case WriteBlock::kOriginalInPlace:
            unsaved = g_saveFailure;
            break;
        }
    }
    // Carriage returns centre a short message in the box; two messages fill it.
    const char* lead = "\r\r\r";
    if (!unsaved.empty()) {
        if (!message.empty()) {
            message += "\r\r";
            lead = "\r";
        }
        message += (mayBeSaved ? "This game may not be saved: " : "This game will not be saved: ") +
                   unsaved + ".";
    }
    if (!message.empty()) {
        report.m_message = lead;
        report.m_message += message;
        m_flow.Screen().ShowMessage(kErrorColour, WidenAscii(report.m_message.c_str()));
    }
    m_flow.RefreshScrambleCells();
    m_flow.RefreshBoard();
    return report;
}

std::string GameState::KeepAside(LoadReport& report, std::string& unsaved) {
    std::vector<uint8_t> buffer;
    // A clock still waiting for the splash screen is stored running, as it was read.
    const bool running = m_clock.IsRunning();
    if (report.m_board && m_clock.ResumeAfterSplash()) {
        m_clock.SetRunning(true);
    }
    const bool recorded = Record(buffer, true);
    m_clock.SetRunning(running);
    if (!recorded) {
        g_writeBlock = WriteBlock::kOriginalInPlace;
        unsaved = "the game could not be recorded";
        return "The original stays as it was.";
    }
    RegistryKey key;
    bool asideMade = false;
    RegistryKey::Stamp written;
    RegistryKey::Result result =
        key.Open(RegistryRoot::LocalMachine, kKeyPath, RegistryKey::Access::ReadWrite);
    if (result == RegistryKey::Result::Ok) {
        const EndDeadline::SaveHold hold;
        result = key.KeepAsideAndSet(kValueName, kUnreadableValueName, RegistryKey::kTypeBinary,
                                     buffer, report.m_keptAs, asideMade, ExpectedStamp(), &written);
    }
    switch (result) {
    case RegistryKey::Result::Ok:
        // From here the copy is all there is of the old value, and what was kept is stored.
        g_stamp = written;
        return "The original is kept as " + Narrow(report.m_keptAs) + ".";
    case RegistryKey::Result::NotFound:
    case RegistryKey::Result::Changed:
        // The file read is no longer there: another writer's stands in its place.
        g_writeBlock = WriteBlock::kStateChanged;
        unsaved = kChangedText;
        return "The original stays as it was.";
    default:
        g_writeBlock = WriteBlock::kOriginalInPlace;
        if (asideMade) {
            unsaved = WriteProblem(ErrorOf(key));
            return "The original stays as it was.";
        }
        return "The original could not be kept aside" + HostReason(key.LastError()) +
               ", so it stays as it was and this game will not be saved.";
    }
}

bool GameState::Save() {
    return Store(true);
}

bool GameState::SaveWithoutLeaving() {
    return Store(false);
}

// Held from the first look at the lock to the last write: the deadline of the game's end waits
// for all of it, however long the disk takes over any one call.
bool GameState::Store(bool leave) {
    EndDeadline::SaveHold hold;
    std::string why;
    if (!LockStillHeld(why)) {
        g_saveFailure = why;
        return false;
    }
    if (g_writeBlock == WriteBlock::kStateChanged) {
        g_saveFailure = kChangedText;
        return false;
    }
    if (g_writeBlock != WriteBlock::kNone) {
        return false;
    }
    std::vector<uint8_t> buffer;
    if (!Record(buffer, leave)) {
        g_saveFailure = "the game could not be recorded";
        return false;
    }
    const int error = WriteState(buffer);
    if (error == 0) {
        hold.Made();
    }
    if (error == kChangedElsewhere) {
        g_writeBlock = WriteBlock::kStateChanged;
    }
    g_saveFailure = error == 0 ? std::string() : WriteProblem(error);
    return error == 0;
}

bool GameState::Record(std::vector<uint8_t>& bytes, bool leave) {
    bytes.assign(kSaveCapacity, 0);
    MemoryArchive archive;
    archive.BeginSave(bytes.data(), bytes.size());
    if (!Write(archive, leave)) {
        return false;
    }
    bytes.resize(archive.Size());
    return true;
}

bool GameState::Transfer(MemoryArchive& archive) {
    if (!archive.IsLoading()) {
        return Write(archive, true);
    }
    LoadReport report;
    Read(archive, report);
    return report.m_result == LoadResult::kRestored;
}

bool GameState::Write(MemoryArchive& archive, bool leave) {
    PlayState& play = m_flow.Play();
    if (leave) {
        m_flow.BackOut();
    }
    // Without leaving, File and Solution are stored as the back-out would leave them: in the
    // mode before them, Solution with the player's grid from the backup.
    int32_t mode = play.m_mode;
    if (mode == kFileMode || mode == kSolutionMode) {
        mode = play.m_previousMode == kPlayMode ? kPlayMode : kSetupMode;
    }
    archive.Write16(kVersion);
    m_flow.TheOptions().Serialize(archive);
    archive.Write32(static_cast<uint32_t>(play.m_score));
    archive.Write32(static_cast<uint32_t>(play.m_lastScoreDelta));
    archive.Write8(play.m_timingActive);
    archive.Write8(play.m_scoringActive);
    archive.Write8(play.m_scrambleActive);
    // A game saved while paused comes back running.
    const bool running = m_clock.IsRunning();
    if (play.m_paused != 0) {
        m_clock.SetRunning(true);
    }
    m_clock.Serialize(archive);
    if (!leave) {
        m_clock.SetRunning(running);
    }
    archive.Write16(static_cast<uint16_t>(ValidateGameMode(mode)));
    m_stats.Serialize(archive);
    GameBoard& board = m_flow.TheBoard();
    if (leave) {
        board.Serialize(archive);
    } else {
        // Writing makes the backup a copy of the grid; both are put back as they were.
        const auto grid = std::make_unique<Board>(board.Grid());
        const auto backup = std::make_unique<Board>(board.BackupGrid());
        if (play.m_mode == kSolutionMode) {
            board.Grid() = *backup;
        }
        board.Serialize(archive);
        board.Grid() = *grid;
        board.BackupGrid() = *backup;
    }
    return !archive.Failed();
}

void GameState::Read(MemoryArchive& archive, LoadReport& report) {
    const auto stored = std::make_unique<StoredState>();
    StoredState& s = *stored;
    report.m_result = LoadResult::kRejected;
    if (!archive.Read16(s.m_version) || s.m_version < kOldestVersion || s.m_version > kVersion) {
        return;
    }
    // Reading the options sets the sound switch and the splash flag; options refused must
    // leave them as they were.
    SoundManager& sound = SoundManager::Instance();
    const bool soundOff = sound.IsSoundOff();
    const bool skipSplash = g_skipSplash;
    s.m_options = m_flow.TheOptions();
    s.m_stats = m_stats;
    Stage stage = Stage::kNothing;
    if (s.m_options.Serialize(archive)) {
        stage = Stage::kOptions;
    } else {
        sound.SetSoundOff(soundOff);
        g_skipSplash = skipSplash;
        return;
    }
    bool valid = archive.Read32(s.m_score) && archive.Read32(s.m_lastScoreDelta);
    if (valid && s.m_version >= 11) {
        valid = archive.Read8(s.m_timing);
    }
    if (valid && s.m_version >= 10) {
        valid = archive.Read8(s.m_scoring) && archive.Read8(s.m_scramble);
    }
    // Each record only after the one before it was read whole.
    if (valid) {
        stage = Stage::kScore;
        if (s.m_clock.Serialize(archive)) {
            stage = Stage::kClock;
            if (archive.Read16(s.m_mode)) {
                // A mode no save writes is damage to the game it belongs to; the statistics
                // after it stand where they are and keep their own checks.
                const bool knownMode = IsStoredGameMode(s.m_mode);
                stage = Stage::kMode;
                if (s.m_stats.Serialize(archive)) {
                    stage = Stage::kStatistics;
                    switch (knownMode ? m_flow.TheBoard().ReadRecord(
                                            archive, s.m_options.m_greaterLess != 0, s.m_board)
                                      : GameBoard::RecordRead::kRefused) {
                    case GameBoard::RecordRead::kRefused:
                        break;
                    case GameBoard::RecordRead::kWithoutHistory:
                        stage = Stage::kBoard;
                        break;
                    case GameBoard::RecordRead::kWhole:
                        stage = Stage::kHistory;
                        break;
                    }
                }
            }
        }
    }

    m_flow.TheOptions() = s.m_options;
    m_flow.Screen().RebuildBoardTile();
    // The score, the running flags, the clock and the mode belong to the stored game: without
    // its board they go with it.
    const bool boardRead = stage >= Stage::kBoard;
    if (boardRead) {
        PlayState& play = m_flow.Play();
        play.m_score = s.m_score;
        play.m_lastScoreDelta = s.m_lastScoreDelta;
        play.m_timingActive = s.m_timing;
        play.m_scoringActive = s.m_scoring;
        play.m_scrambleActive = s.m_scramble;
        m_clock.SetElapsed(s.m_clock.Elapsed());
        m_clock.SetRunning(s.m_clock.IsRunning());
        m_clock.SetResumeAfterSplash(s.m_clock.ResumeAfterSplash());
    }
    const int32_t mode = boardRead ? ValidateGameMode(s.m_mode) : kSetupMode;
    m_flow.SetMode(mode);
    if (mode == kPlayMode) {
        m_flow.EnterPlayMode();
    } else {
        m_flow.EnterSetupMode();
    }
    if (s.m_version >= 10 && boardRead) {
        m_flow.ShowScore();
    }
    if (stage >= Stage::kStatistics) {
        m_stats = s.m_stats;
    }
    m_flow.TheBoard().TakeRecord(boardRead ? s.m_board : GameBoard::Record::EmptyCustom());

    report.m_options = true;
    report.m_statistics = stage >= Stage::kStatistics;
    report.m_board = boardRead;
    report.m_history = stage == Stage::kHistory;
    report.m_result = stage == Stage::kHistory ? LoadResult::kRestored : LoadResult::kPartial;
}
