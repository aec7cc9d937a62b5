// Skin images; see SkinArt.h.
#include "resources/art/SkinArt.h"

#include "tools/ArtOutput.h"

void MakeSkins(ArtOutput&) {}
