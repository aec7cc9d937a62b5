// The image set's cell size.
#include "media/ImageSet.h"

ImageSet::ImageSet() = default;

ImageSet::~ImageSet() = default;

void ImageSet::SetCellSize(int width, int height) {
    m_cellWidth = width;
    m_cellHeight = height;
}
