// The seven sound effects of the game, each a recipe for the synthesiser in tools/.
//
// Peaks leave headroom: the device mixes up to 16 effects, and the entry and tier-expired
// effects are always started twice at once, which doubles their amplitude, so those two
// peak below half of full scale.
#pragma once

#include "tools/Synth.h"

#include <vector>

struct SoundRecipe {
    int id;           // resource id the game loads the effect by
    const char* name; // file stem
    bool vorbis;      // Ogg Vorbis instead of PCM WAVE
    double seconds;   // length of the effect
    double peak;      // largest magnitude, full scale 1.0
    Synth (*make)(const SoundRecipe&);
};

const std::vector<SoundRecipe>& SoundRecipes();

constexpr int kSoundRate = 44100;
