// Where BlitScaledCentred puts an image: a source rectangle centred on a point, scaled, and cut
// to a bounds rectangle of the target.
#pragma once

#include "platform/Rect.h"

class Image;

struct ScaledPlacement {
    Rect source;
    int centreX = 0;
    int centreY = 0;
    Image* target = nullptr;
    Rect bounds;
    float scale = 1.0f;
};
