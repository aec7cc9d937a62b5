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
#include "media/SoundManager.h"
#include "platform/InstanceLock.h"
#include "platform/RegistryKey.h"

#include <cerrno>
#include <cstring>

namespace {

// A whole state is well below this; the buffer a state is saved into.
constexpr size_t kSaveCapacity = 4096;

GameState::WriteBlock g_writeBlock = GameState::WriteBlock::kNone;
const InstanceLock* g_lock = nullptr;
std::string g_saveFailure;

constexpr const char* kLockLostText =
    "its lock file was removed or replaced, so another copy of the game may be running";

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

// 0 when change succeeded on the game's key (made when missing), else the host's error number.
template <typename Change>
int ChangeGameKey(Change change) {
    RegistryKey key;
    if (key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath,
                   RegistryKey::Access::ReadWrite) != RegistryKey::Result::Ok) {
        return ErrorOf(key);
    }
    return change(key) == RegistryKey::Result::Ok ? 0 : ErrorOf(key);
}

// 0 when written, else the host's error number.
int WriteValue(const char16_t* name, std::span<const uint8_t> data) {
    return ChangeGameKey(
        [&](RegistryKey& key) { return key.Set(name, RegistryKey::kTypeBinary, data); });
}

// 0 when a value of length bytes could be stored now, else the host's error number.
int CheckWritable(size_t length) {
    return ChangeGameKey([&](RegistryKey& key) { return key.CheckWritable(length); });
}

// Why the state could not be written, for the player.
std::string WriteProblem(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS:
        return "its folder may not be written";
    case ENOTDIR:
        return "a file stands where its folder belongs";
    default:
        return std::string("its folder cannot be written (") + std::strerror(error) + ")";
    }
}

// The value's bytes; Ok for a binary value of at most kMaxLength, Cut for one whose file ends
// early (bytes holds what it has).
RegistryKey::Result ReadValue(std::vector<uint8_t>& bytes) {
    RegistryKey key;
    RegistryKey::Result result =
        key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read);
    if (result != RegistryKey::Result::Ok) {
        // A key that cannot be made (a data folder that cannot be written) may still be there.
        result =
            key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read);
        if (result != RegistryKey::Result::Ok) {
            return result;
        }
    }
    uint32_t type = 0;
    size_t size = 0;
    bytes.assign(GameState::kMaxLength, 0);
    result = key.Query(GameState::kValueName, type, bytes, size);
    const bool taken = result == RegistryKey::Result::Ok || result == RegistryKey::Result::Cut;
    bytes.resize(taken ? size : 0);
    if (taken && type != RegistryKey::kTypeBinary) {
        return RegistryKey::Result::Failed;
    }
    return result;
}

// Moves the damaged value aside; its new name, empty when it stays where it was (missing is
// told by found).
std::u16string KeepAside(bool& found) {
    RegistryKey key;
    std::u16string keptAs;
    found = true;
    if (key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::ReadWrite) ==
        RegistryKey::Result::Ok) {
        const RegistryKey::Result result =
            key.KeepAside(GameState::kValueName, GameState::kUnreadableValueName, keptAs);
        found = result != RegistryKey::Result::NotFound;
    }
    return keptAs;
}

// Whether the lock this run writes under is still its own; a lost one blocks every later write.
bool LockStillHeld() {
    if (g_writeBlock == GameState::WriteBlock::kNone && g_lock != nullptr &&
        !g_lock->IsStillHeld()) {
        g_writeBlock = GameState::WriteBlock::kLockLost;
    }
    return g_writeBlock != GameState::WriteBlock::kLockLost;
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
    switch (mode) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
        return mode;
    default:
        return kSetupMode;
    }
}

bool WriteStateBlob(const uint8_t* data, size_t length) {
    return WriteValue(GameState::kValueName, std::span<const uint8_t>(data, length)) == 0;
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
    const RegistryKey::Result read = ReadValue(bytes);
    LoadReport report;
    std::string message;
    if (read == RegistryKey::Result::NotFound) {
        Save();
        report.m_result = LoadResult::kCreated;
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
            bool found = true;
            if (g_writeBlock == WriteBlock::kNone && LockStillHeld()) {
                report.m_keptAs = KeepAside(found);
                if (!report.m_keptAs.empty()) {
                    message += "The original is kept as " + Narrow(report.m_keptAs) + ".";
                    // Before play goes on: from here the copy is all there is of the old value.
                    StoreKept(report);
                } else if (found) {
                    g_writeBlock = WriteBlock::kOriginalInPlace;
                    message += "The original could not be kept aside, so it stays as it was "
                               "and this game will not be saved.";
                }
            } else {
                message += "The original stays as it was.";
            }
        } else if (g_writeBlock == WriteBlock::kNone) {
            // Read whole and not written now: make sure the closing save can be.
            if (const int error = CheckWritable(bytes.size()); error != 0) {
                g_saveFailure = WriteProblem(error);
            }
        }
    }
    // Carriage returns centre a short message in the box; two messages fill it.
    const char* lead = "\r\r\r";
    std::string unsaved;
    if (g_writeBlock == WriteBlock::kNoLock) {
        unsaved = "This game will not be saved: no lock could be made in its data folder.";
    } else if (g_writeBlock == WriteBlock::kLockLost) {
        unsaved = std::string("This game will not be saved: ") + kLockLostText + ".";
    } else if (!g_saveFailure.empty()) {
        unsaved = "This game will not be saved: " + g_saveFailure + ".";
    }
    if (!unsaved.empty()) {
        if (!message.empty()) {
            message += "\r\r";
            lead = "\r";
        }
        message += unsaved;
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

bool GameState::Save() {
    return Store(true);
}

bool GameState::SaveWithoutLeaving() {
    return Store(false);
}

bool GameState::Store(bool leave) {
    if (!LockStillHeld()) {
        g_saveFailure = kLockLostText;
        return false;
    }
    if (g_writeBlock != WriteBlock::kNone) {
        return false;
    }
    std::vector<uint8_t> buffer(kSaveCapacity, 0);
    MemoryArchive archive;
    archive.BeginSave(buffer.data(), buffer.size());
    if (!Write(archive, leave)) {
        g_saveFailure = "the game could not be recorded";
        return false;
    }
    const int error =
        WriteValue(kValueName, std::span<const uint8_t>(buffer.data(), archive.Size()));
    g_saveFailure = error == 0 ? std::string() : WriteProblem(error);
    return error == 0;
}

bool GameState::StoreKept(const LoadReport& report) {
    const bool running = m_clock.IsRunning();
    if (report.m_board && m_clock.ResumeAfterSplash()) {
        m_clock.SetRunning(true);
    }
    const bool stored = Store(true);
    m_clock.SetRunning(running);
    return stored;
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
