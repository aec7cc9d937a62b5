// The game's start gives its window the program's icon, resource 103.
#include "game/GameApp.h"

#include "media/Graphics.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

namespace {

// Starts and shuts down the game on a headless backend, and compares the number of icon bytes the
// backend received with the size of the embedded resource.
TEST(GameWindowIcon, TheStartSetsTheProgramsIcon) {
    ScratchFolders folders;
    HeadlessBackend backend;
    PlatformBackend::SetActive(&backend);
    Graphics::Instance().DetectDisplay();
    ProgramResources::Install(&EmbeddedResource);
    {
        GameApp app;
        ASSERT_TRUE(app.Start());
        // Without this check, a missing resource and an icon never set would agree at 0 bytes.
        EXPECT_FALSE(EmbeddedResource(GameApp::kIconResource).empty());
        EXPECT_EQ(EmbeddedResource(GameApp::kIconResource).size(), backend.IconBytes());
        app.Shutdown();
    }
    ProgramResources::Install(nullptr);
    // The backend is a local object, so the global pointer to it must be cleared before the test
    // returns.
    PlatformBackend::SetActive(nullptr);
    Graphics::Instance().DetectDisplay();
    CVxApplication::SetFrameRate(30);
}

} // namespace
