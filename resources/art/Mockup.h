// Mock game screens composed from the finished entries the way the game lays them out, so
// the contact sheet shows how the art reads together and not only piece by piece.
#pragma once

class ArtOutput;

void MakeMockups(ArtOutput& out);
