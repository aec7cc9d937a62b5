// GameApp on the headless backend: what building it clears away and keeps, the title, frame
// rate and orientation, the daily-boards value, and a start and orderly end.
#include "game/GameApp.h"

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
#include "platform/RegistryKey.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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

} // namespace
