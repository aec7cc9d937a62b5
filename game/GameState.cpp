// GameState: the registry value, and the transfer of the state through the memory archive.
//
// Layout of version 11: version (0), options (2..86), score (88), last score change (92),
// timing (96), scoring (97), Scramble (98), game clock (99..105), mode (106), level statistics
// (108..247), game board (248..). Version 10 has no timing byte, version 9 none of the three
// flags; the archive's alignment puts every later field at the same offset in all three.
//
// Loading reads every record into a copy first; only a state read whole is applied, in the
// order that saved states rely on: the options before the board (they say whether the board
// has greater/less fields), and the mode entry before the statistics and the board, so that
// what Setup does to the board acts on the board that is about to be replaced.
#include "game/GameState.h"

#include <cstdio>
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
#include "platform/RegistryKey.h"

namespace {

// A whole state is well below this; the buffer a state is saved into.
constexpr size_t kSaveCapacity = 4096;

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

bool WriteValue(const char16_t* name, std::span<const uint8_t> data) {
    RegistryKey key;
    if (key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath,
                   RegistryKey::Access::ReadWrite) != RegistryKey::Result::Ok) {
        return false;
    }
    return key.Set(name, RegistryKey::kTypeBinary, data) == RegistryKey::Result::Ok;
}

// The value's bytes, whatever their length; Ok only for a binary value of at most kMaxLength.
RegistryKey::Result ReadValue(std::vector<uint8_t>& bytes) {
    RegistryKey key;
    RegistryKey::Result result =
        key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read);
    if (result != RegistryKey::Result::Ok) {
        return result;
    }
    uint32_t type = 0;
    size_t size = 0;
    bytes.assign(GameState::kMaxLength, 0);
    result = key.Query(GameState::kValueName, type, bytes, size);
    if (result == RegistryKey::Result::MoreData) {
        // Read whole only to be kept aside.
        bytes.assign(size, 0);
        if (key.Query(GameState::kValueName, type, bytes, size) != RegistryKey::Result::Ok) {
            bytes.clear();
        }
        return RegistryKey::Result::MoreData;
    }
    bytes.resize(result == RegistryKey::Result::Ok ? size : 0);
    if (result == RegistryKey::Result::Ok && type != RegistryKey::kTypeBinary) {
        return RegistryKey::Result::Failed;
    }
    return result;
}

} // namespace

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
    return WriteValue(GameState::kValueName, std::span<const uint8_t>(data, length));
}

GameState::GameState(GameFlow& flow, LevelStatsTable& stats, GameClock& clock)
    : m_flow(flow), m_stats(stats), m_clock(clock) {}

GameState::LoadResult GameState::Load() {
    m_flow.Play().m_pencilCleared = 0;
    std::vector<uint8_t> bytes;
    const RegistryKey::Result read = ReadValue(bytes);
    LoadResult result = LoadResult::kRestored;
    if (read == RegistryKey::Result::NotFound) {
        Save();
        result = LoadResult::kCreated;
    } else {
        bool taken = false;
        if (read == RegistryKey::Result::Ok) {
            MemoryArchive archive;
            archive.BeginLoad(bytes.data(), bytes.size());
            taken = Transfer(archive);
        }
        if (!taken) {
            result = LoadResult::kRejected;
            std::fprintf(stderr, "orvilane: the saved game could not be read; it is kept as %s\n",
                         "V108_State.unreadable");
            if (!bytes.empty() && !WriteValue(kUnreadableValueName, bytes)) {
                std::fprintf(stderr, "orvilane: the unreadable saved game could not be kept\n");
            }
        }
    }
    m_flow.RefreshScrambleCells();
    m_flow.RefreshBoard();
    return result;
}

bool GameState::Save() {
    return Store(true);
}

bool GameState::SaveWithoutLeaving() {
    return Store(false);
}

bool GameState::Store(bool leave) {
    std::vector<uint8_t> buffer(kSaveCapacity, 0);
    MemoryArchive archive;
    archive.BeginSave(buffer.data(), buffer.size());
    if (!Write(archive, leave) || !WriteStateBlob(buffer.data(), archive.Size())) {
        std::fprintf(stderr, "orvilane: the game could not be saved\n");
        return false;
    }
    return true;
}

bool GameState::Transfer(MemoryArchive& archive) {
    return archive.IsLoading() ? Read(archive) : Write(archive, true);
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

bool GameState::Read(MemoryArchive& archive) {
    const auto stored = std::make_unique<StoredState>();
    StoredState& s = *stored;
    if (!archive.Read16(s.m_version) || s.m_version < kOldestVersion || s.m_version > kVersion) {
        return false;
    }
    // Reading the options sets the sound switch and the splash flag; a state refused later
    // must leave them as they were.
    SoundManager& sound = SoundManager::Instance();
    const bool soundOff = sound.IsSoundOff();
    const bool skipSplash = g_skipSplash;
    s.m_options = m_flow.TheOptions();
    s.m_stats = m_stats;
    bool valid = s.m_options.Serialize(archive);
    valid = valid && archive.Read32(s.m_score) && archive.Read32(s.m_lastScoreDelta);
    if (valid && s.m_version >= 11) {
        valid = archive.Read8(s.m_timing);
    }
    if (valid && s.m_version >= 10) {
        valid = archive.Read8(s.m_scoring) && archive.Read8(s.m_scramble);
    }
    valid = valid && s.m_clock.Serialize(archive) && archive.Read16(s.m_mode) &&
            s.m_stats.Serialize(archive) &&
            m_flow.TheBoard().ReadRecord(archive, s.m_options.m_greaterLess != 0, s.m_board);
    if (!valid) {
        sound.SetSoundOff(soundOff);
        g_skipSplash = skipSplash;
        return false;
    }

    m_flow.TheOptions() = s.m_options;
    m_flow.Screen().RebuildBoardTile();
    PlayState& play = m_flow.Play();
    play.m_score = s.m_score;
    play.m_lastScoreDelta = s.m_lastScoreDelta;
    play.m_timingActive = s.m_timing;
    play.m_scoringActive = s.m_scoring;
    play.m_scrambleActive = s.m_scramble;
    m_clock.SetElapsed(s.m_clock.Elapsed());
    m_clock.SetRunning(s.m_clock.IsRunning());
    m_clock.SetResumeAfterSplash(s.m_clock.ResumeAfterSplash());
    const int32_t mode = ValidateGameMode(s.m_mode);
    m_flow.SetMode(mode);
    if (mode == kPlayMode) {
        m_flow.EnterPlayMode();
    } else {
        m_flow.EnterSetupMode();
    }
    if (s.m_version >= 10) {
        m_flow.ShowScore();
    }
    m_stats = s.m_stats;
    m_flow.TheBoard().TakeRecord(s.m_board);
    return true;
}
