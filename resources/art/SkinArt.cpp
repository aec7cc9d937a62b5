// Skin images: the framework's and the game's; see SkinArt.h.
#include "resources/art/SkinArt.h"

void MakeSkins(ArtOutput& out) {
    MakeFrameworkSkins(out);
    MakeGameSkins(out);
}
