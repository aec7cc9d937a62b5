// The game's sound functions.
#include "game/GameSounds.h"

#include "game/GameSkin.h"
#include "media/HssSound.h"
#include "media/SoundManager.h"

namespace {

void PlayEffect(GameSkin::SoundEffect effect, int starts) {
    SoundManager& sounds = SoundManager::Instance();
    GameSkin* skin = GameSkin::Instance();
    if (sounds.IsSoundOff() || skin == nullptr || skin->Effect(effect) == nullptr) {
        return;
    }
    for (int i = 0; i < starts; ++i) {
        sounds.PlaySound(*skin->Effect(effect));
    }
}

} // namespace

void PlayClickSound() {
    PlayEffect(GameSkin::kClickSound, 1);
}

void PlayEntrySound() {
    PlayEffect(GameSkin::kEntrySound, 2);
}

void PlayTierExpiredSound() {
    PlayEffect(GameSkin::kTierExpiredSound, 2);
}

void PlayErrorSound() {
    PlayEffect(GameSkin::kErrorSound, 1);
}
