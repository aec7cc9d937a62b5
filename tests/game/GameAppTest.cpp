// GameApp on the headless backend: what building it clears away and keeps, the title, frame
// rate and orientation, the daily-boards value, a start and orderly end, the writes of a game
// left aside or under the splash, and the ends of a window destroyed elsewhere and of a lost
// display.
#include "game/GameApp.h"

#include "foundation/GameClock.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/SignalRegistry.h"
#include "framework/CVxFrameMainWindow.h"
#include "game/GameState.h"
#include "game/PlayState.h"
#include "game/screens/AppFrame.h"
#include "game/screens/GamePlay.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/ScreenInfo.h"
#include "platform/HeadlessBackend.h"
#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"
#include "platform/ProgramResources.h"
#include "platform/RegistryKey.h"
#include "tests/game/StateBlob.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr auto kMachine = RegistryRoot::LocalMachine;

void MakeKey(std::u16string_view path, std::u16string_view value) {
    RegistryKey key;
    ASSERT_EQ(RegistryKey::Result::Ok, key.Create(kMachine, path, RegistryKey::Access::ReadWrite));
    ASSERT_EQ(RegistryKey::Result::Ok, key.SetString(value, u"kept"));
}

bool KeyExists(std::u16string_view path) {
    RegistryKey key;
    return key.Open(kMachine, path, RegistryKey::Access::Read) == RegistryKey::Result::Ok;
}

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
    }
    void TearDown() override {
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        CVxApplication::SetFrameRate(30);
    }

    ScratchFolders folders;
    HeadlessBackend backend;
};

TEST_F(GameAppTest, BuildingRemovesTheObsoleteKeysAndTheHelpScreenshotOnly) {
    MakeKey(u"SOFTWARE\\Tessandrel\\Pellimor", u"Old");
    MakeKey(u"SOFTWARE\\Tessandrel\\Pellimor\\Below", u"Older");
    MakeKey(u"SOFTWARE\\Tessandrel\\Orvilane!", u"Old");
    MakeKey(u"SOFTWARE\\Tessandrel\\Orvilane", u"V108_State");
    MakeKey(u"SOFTWARE\\Tessandrel\\Other", u"Value");
    ScratchFolders::Write(folders.Program() / "image001_sm.jpg", "old help");
    ScratchFolders::Write(folders.Program() / "image001.jpg", "another picture");
    ScratchFolders::Write(folders.Program() / "fonts.vfs", "archive");
    ScratchFolders::Write(folders.Data() / "image001_sm.jpg", "the player's own");

    GameApp app;

    EXPECT_FALSE(KeyExists(u"SOFTWARE\\Tessandrel\\Pellimor"));
    EXPECT_FALSE(KeyExists(u"SOFTWARE\\Tessandrel\\Orvilane!"));
    EXPECT_TRUE(KeyExists(u"SOFTWARE\\Tessandrel\\Orvilane"));
    EXPECT_TRUE(KeyExists(u"SOFTWARE\\Tessandrel\\Other"));
    EXPECT_FALSE(std::filesystem::exists(folders.Program() / "image001_sm.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folders.Program() / "image001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folders.Program() / "fonts.vfs"));
    EXPECT_TRUE(std::filesystem::exists(folders.Data() / "image001_sm.jpg"));
    EXPECT_TRUE(app.RemoveObsoleteKeys()) << "nothing left to remove is no failure";
    EXPECT_TRUE(app.RemoveHelpScreenshot());
}

// The device read the module's name into 256 characters; a deeper program folder must not
// stop the clean-up.
TEST_F(GameAppTest, TheHelpScreenshotGoesFromAProgramFolderOfAnyDepth) {
    std::filesystem::path deep = folders.Program();
    for (int i = 0; i < 8; ++i) {
        deep /= std::string(40, static_cast<char>('a' + i));
    }
    ScratchFolders::Write(deep / "image001_sm.jpg", "old help");
    DeviceFiles::SetProgramHostFolder(deep);
    ASSERT_GT(deep.string().size(), 320u);

    GameApp app;
    EXPECT_FALSE(std::filesystem::exists(deep / "image001_sm.jpg"));
}

TEST_F(GameAppTest, TitleAndFrameRate) {
    CVxApplication::SetFrameRate(15);
    GameApp app;
    EXPECT_EQ("Orvilane! V2.00", app.Config().title);
    EXPECT_EQ(30, CVxApplication::FrameRate());
    EXPECT_EQ(33, CVxApplication::FramePeriod());
}

TEST(GameAppOrientation, OnlyATurnedLandscapeScreenSwapsAndTurnsTheKit) {
    struct Case {
        const char* name;
        int width, height, reported; // the rotation query's answer
        int wantWidth, wantHeight, wantOrientation;
    };
    const Case cases[] = {
        {"landscape at 90", 320, 240, ScreenInfo::kOrientation90, 240, 320, 1},
        {"landscape at 270", 640, 480, ScreenInfo::kOrientation270, 480, 640, 3},
        {"wide screen upright", 320, 240, 0, 320, 240, 0},
        {"landscape at 180", 320, 240, ScreenInfo::kOrientation180, 320, 240, 0},
        {"portrait at 90", 240, 320, ScreenInfo::kOrientation90, 240, 320, 0},
        {"square 240 at 90", 240, 240, ScreenInfo::kOrientation90, 240, 240, 0},
        {"square 320 counts as landscape", 320, 320, ScreenInfo::kOrientation270, 320, 320, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenInfo screen;
        screen.Detect(c.width, c.height, c.reported);
        GameConfig config;
        config.width = c.width;
        config.height = c.height;
        GameApp::OrientForScreen(screen, config);
        EXPECT_EQ(c.wantWidth, config.width);
        EXPECT_EQ(c.wantHeight, config.height);
        EXPECT_EQ(c.wantOrientation, config.orientation);
    }
}

TEST_F(GameAppTest, DailyBoardsAreOfferedWheneverTheValueExists) {
    struct Case {
        const char* name;
        bool present;
        std::uint32_t type;
        Bytes data;
        bool offered;
    };
    const Case cases[] = {
        {"absent", false, 0, {}, false},
        {"string", true, RegistryKey::kTypeString, {'h', 0, 0, 0}, true},
        {"empty binary", true, RegistryKey::kTypeBinary, {}, true},
        {"number", true, RegistryKey::kTypeDword, {1, 0, 0, 0}, true},
        {"longer than the buffer", true, RegistryKey::kTypeBinary, Bytes(600, 7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryKey key;
        ASSERT_EQ(RegistryKey::Result::Ok,
                  key.Create(kMachine, GameApp::kKeyPath, RegistryKey::Access::ReadWrite));
        key.DeleteValue(u"HTML");
        if (c.present) {
            ASSERT_EQ(RegistryKey::Result::Ok, key.Set(u"HTML", c.type, c.data));
        }
        EXPECT_EQ(c.offered, GameApp::DailyBoardsOffered());
    }
    ASSERT_EQ(RegistryKey::Result::Ok, RegistryKey::DeleteKey(kMachine, GameApp::kKeyPath));
    EXPECT_FALSE(GameApp::DailyBoardsOffered()) << "no key at all";
}

// The start resets the play state and then sets its daily flag from the registry.
TEST_F(GameAppTest, TheStartSetsTheDailyFlagOnlyWhenTheValueExists) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "present" : "absent");
        RegistryKey key;
        ASSERT_EQ(RegistryKey::Result::Ok,
                  key.Create(kMachine, GameApp::kKeyPath, RegistryKey::Access::ReadWrite));
        key.DeleteValue(u"HTML");
        if (present) {
            ASSERT_EQ(RegistryKey::Result::Ok, key.SetString(u"HTML", u"any"));
        }
        PlayState::Instance().m_dailyAvailable = 1;
        PlayState::Instance().m_score = 99;
        GameApp app;
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(present ? 1 : 0, PlayState::Instance().m_dailyAvailable);
        EXPECT_EQ(0, PlayState::Instance().m_score) << "reset first";
        app.Shutdown();
    }
}

TEST_F(GameAppTest, StartsWithTheGamesFramesAndEndsWithoutThem) {
    GameApp app;
    ASSERT_TRUE(app.Start());
    EXPECT_EQ("Orvilane! V2.00", backend.LastWindow().title);
    auto* top = dynamic_cast<CVxFrameMainWindow*>(app.Top());
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(app.Root(), top->GetClient());
    EXPECT_FALSE(top->ShowsBars());
    EXPECT_EQ(nullptr, top->Keyboard());
    auto* root = dynamic_cast<AppFrame*>(app.Root());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(app.Screen(), root->GamePlay());
    ASSERT_NE(nullptr, app.Screen());
    EXPECT_NE(nullptr, HandlerRegistry::FindApplicationHandler(u"Shutdown"));
    EXPECT_NE(nullptr, HandlerRegistry::FindApplicationHandler(u"Minimise"));
    app.OnFrame();
    EXPECT_EQ(app.Screen()->GetRect(), (Rect{0, 0, 480, 640})) << "no bar covers the game";

    app.Shutdown();
    EXPECT_EQ(nullptr, app.Top());
    EXPECT_EQ(nullptr, app.Root());
    EXPECT_EQ(nullptr, HandlerRegistry::FindApplicationHandler(u"Shutdown"));
    EXPECT_EQ(nullptr, HandlerRegistry::FindApplicationHandler(u"Minimise"));
    EXPECT_FALSE(backend.WindowOpen());
}

// A stop signal ends the game through the frame step's quit, so the end runs on the loop; while
// minimised, with no frame steps coming, at once.
TEST_F(GameAppTest, AStopSignalEndsTheGameTheOrderlyWay) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "shown");
        GameApp app;
        ASSERT_TRUE(app.Start());
        if (minimised) {
            app.Minimise();
        }
        std::raise(SIGTERM);
        for (int turn = 0; turn < 3 && app.IsRunning(); ++turn) {
            app.Step();
        }
        EXPECT_FALSE(app.IsRunning());
        EXPECT_EQ(nullptr, app.Root()) << "the end ran";
        EXPECT_FALSE(backend.WindowOpen());
    }
}

// The box shown as the game closes unsaved is the system's, which does not wrap: the longest
// reason, a lock that is no longer this run's, comes in lines that fit it.
TEST_F(GameAppTest, TheClosingBoxOfAnUnsavedGameComesInLinesThatFitIt) {
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(u"GameAppTest"), InstanceLock::Result::Acquired);
    GameState::GuardWith(&lock);
    {
        GameApp app;
        ASSERT_TRUE(app.Start());
        ASSERT_TRUE(std::filesystem::remove(*NamedMutex::LockPath(u"GameAppTest")));
        app.Shutdown();
    }
    GameState::GuardWith(nullptr);
    GameState::BlockWriting(GameState::WriteBlock::kNone);

    ASSERT_EQ(backend.Messages().size(), 1u);
    const std::string prefix = "Orvilane! V2.00: ";
    const std::string& shown = backend.Messages()[0];
    ASSERT_EQ(shown.rfind(prefix, 0), 0u) << shown;
    std::istringstream lines(shown.substr(prefix.size()));
    std::string joined;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(line.size(), 48u) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_GE(count, 3);
    EXPECT_EQ(joined, "This game could not be saved: its lock file was removed or replaced, so "
                      "another copy of the game may be running.");
}

// The score, the clock's elapsed time and its running byte, where version 11 stores them.
struct StoredPlay {
    std::int32_t score = -1;
    std::uint32_t elapsed = 0;
    bool running = false;
};

StoredPlay ReadStoredPlay() {
    const Bytes bytes = ReadStateBlob();
    StoredPlay play;
    if (bytes.size() < 108) {
        return play;
    }
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                          bytes[at + 3] << 24);
    };
    play.score = static_cast<std::int32_t>(word(88));
    play.elapsed = word(100);
    play.running = bytes[104] != 0;
    return play;
}

// The globals a started game leaves behind.
void ResetPlay() {
    PlayState::Instance().m_score = 0;
    GameClock::Instance().SetRunning(false);
    GameClock::Instance().SetElapsed(0);
    GameClock::Instance().SetResumeAfterSplash(false);
    GameState::BlockWriting(GameState::WriteBlock::kNone);
}

// A game left aside is written at once, as it will go on: the clock the minimise stopped is
// stored running, and the running game keeps its clock as the minimise left it. A run that may
// not write writes nothing then either.
TEST_F(GameAppTest, AGameLeftAsideIsWrittenAsItWillGoOn) {
    const struct {
        const char* name;
        bool minimise;
        bool blocked;
        std::int32_t score;
    } cases[] = {
        {"the focus lost", false, false, 1234},
        {"minimised", true, false, 2345},
        {"minimised where writing is blocked", true, true, 3456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            GameApp app;
            ASSERT_TRUE(app.Start());
            app.Step();
            const Bytes before = ReadStateBlob();
            ASSERT_FALSE(before.empty()) << "the first start writes the defaults";
            PlayState::Instance().m_score = c.score;
            GameClock::Instance().SetElapsed(42000);
            GameClock::Instance().SetRunning(true);
            if (c.blocked) {
                GameState::BlockWriting(GameState::WriteBlock::kNoLock);
            }
            if (c.minimise) {
                app.Minimise();
            } else {
                backend.Deactivate();
                app.Step();
            }
            ASSERT_TRUE(app.IsSuspended());
            if (c.blocked) {
                EXPECT_EQ(before, ReadStateBlob());
            } else {
                const StoredPlay stored = ReadStoredPlay();
                EXPECT_EQ(c.score, stored.score);
                EXPECT_EQ(42000u, stored.elapsed);
                EXPECT_TRUE(stored.running);
                EXPECT_EQ(!c.minimise, GameClock::Instance().IsRunning());
            }
            app.Shutdown();
            if (!c.blocked) {
                EXPECT_TRUE(ReadStoredPlay().running) << "the closing save, too";
            }
        }
        ResetPlay();
    }
}

// A game stored with its clock running comes back with the clock held by the splash: a save
// made before the splash ends, left aside or closed, stores it running as it will go on; one
// stored with its clock stopped is stored stopped, the splash holding nothing.
TEST_F(GameAppTest, ASaveBeforeTheSplashEndsStoresTheClockAsItWillGoOn) {
    const struct {
        const char* name;
        bool running;
        bool close;
    } cases[] = {
        {"running, closed", true, true},
        {"running, left aside", true, false},
        {"stopped, closed", false, true},
        {"stopped, left aside", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            GameApp app;
            ASSERT_TRUE(app.Start());
            app.Step();
            // The first start's splash holds the clock too.
            GameClock::Instance().SetRunning(c.running);
            GameClock::Instance().SetResumeAfterSplash(c.running);
            app.Shutdown();
        }
        ResetPlay();
        GameApp app;
        ASSERT_TRUE(app.Start());
        app.Step();
        EXPECT_NE(nullptr, dynamic_cast<AppFrame*>(app.Root())->Splash());
        EXPECT_FALSE(GameClock::Instance().IsRunning());
        EXPECT_EQ(c.running, GameClock::Instance().ResumeAfterSplash());
        if (c.close) {
            app.Shutdown();
        } else {
            backend.Deactivate();
            app.Step();
            EXPECT_TRUE(app.IsSuspended());
            EXPECT_FALSE(GameClock::Instance().IsRunning()) << "the splash still holds it";
        }
        EXPECT_EQ(c.running, ReadStoredPlay().running);
        app.Shutdown();
        ResetPlay();
    }
}

// Another program destroys the window: the game ends as a close does, and one line on standard
// error says why and whether the game is saved; no box is shown.
TEST_F(GameAppTest, AWindowDestroyedElsewhereEndsTheGameAsACloseDoes) {
    const std::string why = "orvilane: the window was destroyed by another program, so the game "
                            "ended; ";
    const struct {
        const char* name;
        bool blocked;
        std::string line;
    } cases[] = {
        {"saved", false, why + "it is saved.\n"},
        {"writing blocked", true, why + "this game is not saved, as its start said.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            GameApp app;
            ASSERT_TRUE(app.Start());
            app.Step();
            const Bytes before = ReadStateBlob();
            PlayState::Instance().m_score = 321;
            if (c.blocked) {
                GameState::BlockWriting(GameState::WriteBlock::kNoLock);
            }
            backend.LoseWindow();
            ::testing::internal::CaptureStderr();
            app.Step();
            EXPECT_EQ(c.line, ::testing::internal::GetCapturedStderr());
            EXPECT_FALSE(app.IsRunning());
            EXPECT_EQ(nullptr, app.Root()) << "the end ran";
            EXPECT_FALSE(backend.WindowOpen());
            EXPECT_TRUE(backend.Messages().empty());
            if (c.blocked) {
                EXPECT_EQ(before, ReadStateBlob());
            } else {
                EXPECT_EQ(321, ReadStoredPlay().score);
            }
        }
        ResetPlay();
    }
}

using GameAppDeathTest = GameAppTest;

// The display connection is cut from inside a call, with the frames live: the process ends
// there with status 0, the game as it stands written and one line saying so, and nothing is
// destroyed, not even the globals, whose destructors would run under the live frames. Cut after
// the end (as the window goes), the line says the closing save stands.
TEST_F(GameAppDeathTest, ALostDisplayWritesTheGameAndEndsWithoutUnwinding) {
    struct Global {
        ~Global() { std::fputs("a global was destroyed\n", stderr); }
    };
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "after the end" : "while it runs");
        const std::int32_t score = ended ? 5432 : 4321;
        EXPECT_EXIT(
            {
                static Global global;
                GameApp app;
                if (!app.Start()) {
                    std::_Exit(3);
                }
                app.Step();
                PlayState::Instance().m_score = score;
                if (ended) {
                    app.Shutdown();
                }
                backend.LoseDisplay();
            },
            ::testing::ExitedWithCode(0),
            "^orvilane: the connection to the display was cut, so the game ended; it is "
            "saved\\.\n$");
        const StoredPlay stored = ReadStoredPlay();
        EXPECT_EQ(score, stored.score);
    }
}

// Memory runs out as the start ends (the window's icon is read last): the process ends there,
// with the failed start's status, and the stored game is not written again.
TEST_F(GameAppDeathTest, AStartThatRunsOutOfMemoryWritesNothing) {
    {
        GameApp app;
        ASSERT_TRUE(app.Start());
        app.Step();
        app.Shutdown();
    }
    const RegistryKey::Stamp stored = ReadStateStamp();
    ASSERT_TRUE(stored.present);
    EXPECT_EXIT(
        {
            ProgramResources::Install([](int id) -> std::span<const std::uint8_t> {
                // As operator new does when no memory is left.
                if (id == GameApp::kIconResource) {
                    if (const std::new_handler handler = std::get_new_handler()) {
                        handler();
                    }
                    throw std::bad_alloc();
                }
                return {};
            });
            GameApp app;
            app.Run();
        },
        ::testing::ExitedWithCode(Game::kStartFailedExitCode), "");
    EXPECT_EQ(stored, ReadStateStamp());
}

} // namespace
