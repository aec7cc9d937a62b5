// The device's TrueType text image, which drew through the platform's GDI. Only the graphics
// object's factory makes one and nothing draws with it, so this one keeps the face, size and
// text it is given and has no renderer behind it: it measures 0 x 0 and draws nothing.
#pragma once

#include "foundation/String.h"
#include "media/Image.h"

class GdiTextImage : public Image {
public:
    GdiTextImage();

    const String& Face() const { return m_face; }
    int Size() const { return m_size; }
    const String* GetText() const { return m_text; }

    // The text's width and height in the font; they serve as layout width and line height.
    virtual void MeasureText(int& width, int& height) const;

    void SetFont(const String& face, int size) override;
    // Not owned: the caller keeps the text alive while the image refers to it.
    void SetText(const String* text) override;
    int LayoutText(const String& text, PlainPtrArray<Rect>& glyphs) override;
    int LineHeight() const override;

private:
    String m_face;
    int m_size = 0;
    const String* m_text = nullptr;
};
