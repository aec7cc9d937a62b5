// The empty defaults.
#include "media/GraphicsBase.h"

// Answers each request with null or nothing at all, so code holding just the base must test every
// image it asks for.
Image* GraphicsBase::CreateTextImage(bool) {
    return nullptr;
}
Image* GraphicsBase::CreateImage() {
    return nullptr;
}
Image* GraphicsBase::CreateAlphaImage() {
    return nullptr;
}
Image* GraphicsBase::CreateEffectImage(bool) {
    return nullptr;
}
Image* GraphicsBase::CreateEffectAlphaImage(bool) {
    return nullptr;
}
void GraphicsBase::ResetClip() {}
PlainImage* GraphicsBase::GetScreenImage() {
    return nullptr;
}
