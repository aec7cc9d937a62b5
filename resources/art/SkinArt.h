// The skin images of the framework and the game, drawn with cairo at 1x and 2x.
#pragma once

class ArtOutput;

void MakeSkins(ArtOutput& out);
// The two halves of it: varnix.vfs and plindor.vfs; pkgs.vfs and pkgst.vfs.
void MakeFrameworkSkins(ArtOutput& out);
void MakeGameSkins(ArtOutput& out);
