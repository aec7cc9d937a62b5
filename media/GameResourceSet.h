// The program's skin resource set: the framework's 17 slots and the game's 19. Destroyed game
// slots first, last to first.
#pragma once

#include "media/ResourceSet.h"

class GameResourceSet : public ResourceSet {
public:
    static constexpr int kGameSlots = 19;

    // Built on first use, during static construction, with every slot empty.
    static GameResourceSet& Instance();

    GameResourceSet();
    ~GameResourceSet() override;

    // index 0 to 18.
    ResourceSlot& GameSlot(int index) { return m_game[static_cast<std::size_t>(index)]; }

private:
    std::array<ResourceSlot, kGameSlots> m_game;
};
