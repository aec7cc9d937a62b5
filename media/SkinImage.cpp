// The holder gives its reference back when it goes.
#include "media/SkinImage.h"

SkinImage::SkinImage() = default;

SkinImage::~SkinImage() = default;
