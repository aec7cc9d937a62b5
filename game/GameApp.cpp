// GameApp: construction, start-up and the game's frames.
#include "game/GameApp.h"

#include "engine/LogicSolver.h"
#include "foundation/GameClock.h"
#include "framework/CVxFrameMainWindow.h"
#include "game/GameSkin.h"
#include "game/GameState.h"
#include "game/PlayState.h"
#include "game/StaticObjects.h"
#include "game/screens/AppFrame.h"
#include "game/screens/GamePlay.h"
#include "media/Graphics.h"
#include "media/SoundManager.h"
#include "platform/DeviceFiles.h"
#include "platform/RegistryKey.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

// The "HTML" value is read into a buffer of this size; only whether it exists matters.
constexpr std::size_t kDailyValueBuffer = 512;

// Stops the clock again at the end of a save for which a waiting clock was let run
// (GameApp::RunWaitingClock).
class WaitingClockRun {
public:
    explicit WaitingClockRun(bool let) : m_let(let) {}
    WaitingClockRun(const WaitingClockRun&) = delete;
    WaitingClockRun& operator=(const WaitingClockRun&) = delete;
    ~WaitingClockRun() {
        if (m_let) {
            GameClock::Instance().SetRunning(false);
        }
    }

private:
    bool m_let;
};

// The skin opens the archives of the screen variant, so it is built once the window exists, and
// lives until the program's globals go.
std::unique_ptr<GameSkin> g_gameSkin;

void LoadGameSkin() {
    if (!g_gameSkin) {
        g_gameSkin = std::make_unique<GameSkin>();
    }
    g_gameSkin->Load();
}

// The system's message box does not wrap: the text is broken at spaces into lines of at most
// this many characters (a longer word keeps a line of its own).
constexpr std::size_t kBoxLineLength = 48;

std::string WrappedForBox(std::string text) {
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            lastSpace = i;
        }
        if (i - lineStart >= kBoxLineLength && lastSpace != std::string::npos) {
            text[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return text;
}

} // namespace

GameApp::GameApp() {
    RemoveObsoleteKeys();
    RemoveHelpScreenshot();
    SetTitle(kTitle);
    OrientForScreen(Graphics::Instance().Screen(), Config());
    SetFrameRate(kFrameRate);
}

void GameApp::OrientForScreen(const ScreenInfo& screen, GameConfig& config) {
    if (!screen.IsLandscape()) {
        return;
    }
    if (screen.Rotation() == 90) {
        config.orientation = 1;
    } else if (screen.Rotation() == 270) {
        config.orientation = 3;
    } else {
        return;
    }
    std::swap(config.width, config.height);
}

bool GameApp::DailyBoardsOffered() {
    RegistryKey key;
    if (key.Create(RegistryRoot::LocalMachine, kKeyPath, RegistryKey::Access::Read) !=
        RegistryKey::Result::Ok) {
        return false;
    }
    std::array<std::uint8_t, kDailyValueBuffer> buffer;
    std::uint32_t type = 0;
    std::size_t size = 0;
    const RegistryKey::Result read = key.Query(u"HTML", type, buffer, size);
    // A value longer than the buffer exists as surely as a short one.
    return read == RegistryKey::Result::Ok || read == RegistryKey::Result::MoreData;
}

void GameApp::ResetPlayState() {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    PlayState::Instance().Reset(screen.IsSquare(), screen.IsLandscape());
}

bool GameApp::OnInit() {
    // The effects load from the program's own resources, so there is no module to name.
    SoundManager::Instance().Init(nullptr);
    LoadGameSkin();
    StaticObjects::Solver().Pool().Init();
    ResetPlayState();
    if (DailyBoardsOffered()) {
        PlayState::Instance().m_dailyAvailable = 1;
    }
    const bool started = CVxApplication::OnInit();
    SetWindowIcon(kIconResource);
    return started;
}

void GameApp::OnEnd() {
    {
        const WaitingClockRun run(RunWaitingClock());
        CVxApplication::OnEnd();
    }
    m_ended = true;
    // Before the resource set it unloads from is gone.
    g_gameSkin.reset();
    TellUnsaved();
}

void GameApp::OnStopSignal() {
    m_stopSignalled = true;
    CVxApplication::OnStopSignal();
}

void GameApp::OnWindowLost() {
    m_windowLost = true;
    CVxApplication::OnWindowLost();
}

// The frames of the moment stay as they are: the save only reads them.
void GameApp::OnDisplayLost(std::string_view why) {
    if (IsRunning() && Screen() != nullptr) {
        SaveAside();
        TellEnded(why, true);
    } else {
        TellEnded(why, m_ended);
    }
}

void GameApp::OnSuspend() {
    CVxApplication::OnSuspend();
    SaveAside();
}

bool GameApp::RunWaitingClock() {
    GameClock& clock = GameClock::Instance();
    if (clock.IsRunning()) {
        return false;
    }
    const auto* root = dynamic_cast<AppFrame*>(Root());
    const bool splashHolds =
        root != nullptr && root->Splash() != nullptr && clock.ResumeAfterSplash();
    if (!ClockWasRunning() && !splashHolds) {
        return false;
    }
    clock.SetRunning(true);
    return true;
}

bool GameApp::SaveAside() {
    GamePlay* screen = Screen();
    if (screen == nullptr) {
        return false;
    }
    const WaitingClockRun run(RunWaitingClock());
    return screen->SaveRunningGame();
}

void GameApp::TellUnsaved() {
    if (m_windowLost) {
        TellEnded("the window was destroyed by another program", true);
        return;
    }
    const std::string& failure = GameState::SaveFailure();
    if (failure.empty()) {
        return;
    }
    // A stop signal that takes the box away, or one that came first, leaves the reason in one
    // line, as does a box that could not be shown or was destroyed.
    if (m_stopSignalled ||
        !ShowMessage("This game could not be saved:\n" + WrappedForBox(failure + "."))) {
        std::fprintf(stderr, "orvilane: this game could not be saved: %s.\n", failure.c_str());
    }
}

void GameApp::TellEnded(std::string_view why, bool saveMade) {
    std::string line = "orvilane: " + std::string(why) + ", so the game ended";
    if (saveMade) {
        const std::string& failure = GameState::SaveFailure();
        if (!failure.empty()) {
            line += "; this game could not be saved: " + failure;
        } else if (GameState::WritingBlocked() != GameState::WriteBlock::kNone) {
            line += "; this game is not saved, as its start said";
        } else {
            line += "; it is saved";
        }
    }
    std::fprintf(stderr, "%s.\n", line.c_str());
}

void GameApp::OnFrame() {
    GamePlay* screen = Screen();
    if (screen != nullptr && screen->StepGeneration()) {
        NoteChange();
    }
    CVxApplication::OnFrame();
}

GamePlay* GameApp::Screen() const {
    auto* root = dynamic_cast<AppFrame*>(Root());
    return root != nullptr ? dynamic_cast<GamePlay*>(root->GamePlay()) : nullptr;
}

CVxFrame* GameApp::CreateRootFrame() {
    CVxFrameParams params;
    params.m_notStylusTarget = true;
    auto* root = new AppFrame(
        params, [](const CVxFrameParams& record) -> CVxFrame* { return new GamePlay(record); });
    root->CreateContent(0);
    return root;
}

// The game draws its own application bar: the main window shows no bars and no keyboard.
CVxFrame* GameApp::CreateTopFrame() {
    CVxFrameMainWindowParams params;
    params.m_useContent = true;
    params.m_showBars = false;
    params.m_hasKeyboard = false;
    params.m_keyboardShown = false;
    params.m_content = Root();
    return new CVxFrameMainWindow(params);
}

bool GameApp::RemoveHelpScreenshot() {
    // The module's name has no length limit; its folder is everything up to the last backslash.
    std::u16string path = DeviceFiles::ModuleFileName();
    path.erase(path.rfind(u'\\') + 1);
    path += kHelpScreenshot;
    return DeviceFiles::DeleteFile(path) || !DeviceFiles::Exists(path);
}

bool GameApp::RemoveObsoleteKeys() {
    bool removed = true;
    for (const char16_t* path : kObsoleteKeys) {
        RegistryKey key;
        if (key.Open(RegistryRoot::LocalMachine, path, RegistryKey::Access::ReadWrite) !=
            RegistryKey::Result::Ok) {
            continue;
        }
        key.Close();
        removed =
            RegistryKey::DeleteKey(RegistryRoot::LocalMachine, path) == RegistryKey::Result::Ok &&
            removed;
    }
    return removed;
}
