// CVxFrameStrip: every child gets the strip's rectangle.
#include "framework/CVxFrameStrip.h"

CVxFrameStrip::~CVxFrameStrip() = default;

void CVxFrameStrip::LayoutChildren(int left, int top, int right, int bottom) {
    for (int i = 0; i < Children().Count(); ++i) {
        Children().GetAt(i)->SetBounds(left, top, right, bottom);
    }
}
