// The game's four sound functions over the game skin's effects. Each does nothing while sound
// is off or before the skin has loaded; otherwise it resumes the speaker and plays. The entry
// and tier-expired effects start twice in immediate succession, which makes them louder.
#pragma once

#include "game/GameScreen.h"

void PlayClickSound();
void PlayEntrySound();
void PlayTierExpiredSound();
void PlayErrorSound();
// The effect of the role, as the four functions above play theirs.
void PlayGameSound(GameSound sound);
