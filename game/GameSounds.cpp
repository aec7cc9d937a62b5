// The game's sound functions.
#include "game/GameSounds.h"

#include "game/GameSkin.h"
#include "media/HssSound.h"
#include "media/SoundManager.h"

namespace {

// Every function below ends here. The skin is looked up afresh on each call, so no pointer
// outlives a destroyed skin, and it is tested for null before its effect is asked for, which is
// itself null until the skin's Load has created the sounds.
void PlayEffect(GameSkin::SoundEffect effect, int starts) {
    SoundManager& sounds = SoundManager::Instance();
    GameSkin* skin = GameSkin::Instance();
    if (sounds.IsSoundOff() || skin == nullptr || skin->Effect(effect) == nullptr) {
        return;
    }
    // Each pass starts the same effect object again, so a count of 2 gives two starts of one
    // sound.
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

// The start counts repeat those of the single functions above (entry and tier expired 2, click and
// error 1), so a change to one must be made in both. With no default case, a role added to
// GameSound stays silent until it gets a case here.
void PlayGameSound(GameSound sound) {
    switch (sound) {
    case GameSound::kClick:
        PlayEffect(GameSkin::kClickSound, 1);
        break;
    case GameSound::kChime:
        PlayEffect(GameSkin::kChimeSound, 1);
        break;
    case GameSound::kEntry:
        PlayEffect(GameSkin::kEntrySound, 2);
        break;
    case GameSound::kGameStart:
        PlayEffect(GameSkin::kGameStartSound, 1);
        break;
    case GameSound::kTierHighlight:
        PlayEffect(GameSkin::kTierHighlightSound, 1);
        break;
    case GameSound::kTierExpired:
        PlayEffect(GameSkin::kTierExpiredSound, 2);
        break;
    case GameSound::kError:
        PlayEffect(GameSkin::kErrorSound, 1);
        break;
    }
}
