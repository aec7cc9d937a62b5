// A blank plain image of a fixed size: the scratch images that text and tiles are drawn into.
// Its pixels are undefined until drawn.
#pragma once

#include "media/ImageResource.h"

class BlankImageResource : public ImageResource {
public:
    BlankImageResource(int width, int height);

    bool Load() override;

private:
    int m_width;
    int m_height;
};
