// The modes the saved game stores as they are, and Setup for anything else: what is written is
// what comes back when the game is read.
#include "game/GameState.h"
#include "game/PlayState.h"

#include <gtest/gtest.h>

namespace {

TEST(GameModeStoreTest, TheStoredModesComeBackAsTheyAre) {
    const struct {
        int32_t stored;
        int32_t read;
    } cases[] = {
        {kFileMode, kFileMode},
        {kPlayMode, kPlayMode},
        {kSolutionMode, kSolutionMode},
        {5, 5},
        {6, 6},
        {kSetupMode, kSetupMode},
        {0, kSetupMode},
        {7, kSetupMode},
        {-1, kSetupMode},
        {0x10005, kSetupMode},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.read, ValidateGameMode(c.stored)) << "stored " << c.stored;
    }
}

} // namespace
