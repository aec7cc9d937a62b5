// The text image's font and text; see GdiTextImage.h for why it measures nothing.
#include "media/GdiTextImage.h"

GdiTextImage::GdiTextImage() = default;

void GdiTextImage::MeasureText(int& width, int& height) const {
    width = 0;
    height = 0;
}

void GdiTextImage::SetFont(const String& face, int size) {
    m_face = face;
    m_size = size;
}

void GdiTextImage::SetText(const String* text) {
    m_text = text;
}

int GdiTextImage::LayoutText(const String&, PlainPtrArray<Rect>& glyphs) {
    glyphs.DeleteAll();
    int width = 0, height = 0;
    MeasureText(width, height);
    return width;
}

int GdiTextImage::LineHeight() const {
    int width = 0, height = 0;
    MeasureText(width, height);
    return height;
}
