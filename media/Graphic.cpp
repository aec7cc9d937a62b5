// The do-nothing defaults of the drawing interface.
#include "media/Graphic.h"

// Gives each drawing, text, pixel and loading call a body that ignores its arguments, so a caller
// can use any image through the interface without asking first what it supports. Setters and
// loaders leave no trace, queries answer with a fixed value, and BlitScaledCentred is the one
// default that writes to an output argument. Since no call reports that it is unsupported, a class
// whose override does not match the signature falls back to these bodies silently.
Graphic::~Graphic() = default;

void Graphic::Blit(const Rect&, int, int, int, int, int, int, int, Image*) {}
void Graphic::BlitMasked(const Rect&, const int*, int, int, int, int, int, int, int, int, Image*,
                         Image*) {}
void Graphic::BlitClipped(const Rect&, int, const Rect&, int, int, Image*) {}
void Graphic::BlitEffect(const Rect&, int, const Rect&, int, int, Image*) {}
void Graphic::TileSubRect(const Rect&, int, Image*, int, int, int, int, int, int, int, int) {}
void Graphic::TileFill(const Rect&, int, Image*, int, int, int, int) {}
void Graphic::BlitRotated(const Rect&, int, int, int, Image*, float) {}
// The result is cleared even though nothing is drawn, so the caller never reads a stale rectangle.
// Image reports an undrawn placement differently, with -1 in all four edges.
void Graphic::BlitScaledCentred(Rect* result, const Rect&, int, const ScaledPlacement&) {
    if (result) {
        *result = {};
    }
}
void Graphic::StretchBlit(const Rect&, int, int, int, int, int, int, int, int, int, Image*) {}
void Graphic::DrawText(const Rect&, int, int, int, int, int, int, int, Image*, Image*, bool, bool,
                       int, int, const PlainPtrArray<Rect>&) {}
void Graphic::DrawTextClipped(const Rect&, int, int, int, int, int, int, int, Image*, Image*, bool,
                              bool, int, int, const PlainPtrArray<Rect>&, const Rect&) {}
void Graphic::DrawLine(const Rect&, int, int, int, int, int, std::uint32_t) {}
void Graphic::DrawRect(const Rect&, int, int, int, int, int, std::uint32_t) {}
void Graphic::FillRect(const Rect&, int, int, int, int, int, std::uint32_t) {}
void Graphic::FillRect565(const Rect&, int, int, int, int, int, std::uint16_t) {}
void Graphic::SetFont(const String&, int) {}
void Graphic::SetCharset(const String&) {}
int Graphic::GetWidth() const {
    return 0;
}
int Graphic::GetHeight() const {
    return 0;
}
// The glyph list is left as it came in; entries from an earlier layout stay in it.
int Graphic::LayoutText(const String&, PlainPtrArray<Rect>&) {
    return 0;
}
int Graphic::LineHeight() const {
    return 14;
}
std::uint16_t Graphic::GetPixel(int, int) const {
    return 0;
}
void Graphic::SetPixel(int, int, std::uint16_t) {}
void Graphic::FreeGlyphs() {}
void Graphic::FreeSurface() {}
void Graphic::FreeAndOwn() {}
// Callers have to test for null here and in GetGlyphs: an image that is no font has neither.
const String* Graphic::GetCharset() const {
    return nullptr;
}
const Rect* Graphic::GetGlyphs() const {
    return nullptr;
}
void Graphic::SetText(const String*) {}
void Graphic::LoadFromFile(const std::string&) {}
void Graphic::LoadFromResource(const void*, int, int) {}
void Graphic::LoadFromOwnResource(int, int) {}
void Graphic::LoadFromMemory(std::span<const std::uint8_t>) {}
void Graphic::LoadPairFromMemory(std::span<const std::uint8_t>, std::span<const std::uint8_t>) {}
void Graphic::LoadFromVfs(Vfs&, const String&) {}
void Graphic::LoadPairFromVfs(Vfs&, const String&, const String&) {}
void Graphic::Create(int, int) {}
void Graphic::ResetActiveRect() {}
// False is also what Image answers when the rectangle misses the picture.
bool Graphic::SetActiveRect(const Rect&) {
    return false;
}
void Graphic::SetColorKey(int, int, int) {}
void Graphic::SetColorKey(std::uint32_t) {}
void Graphic::Tint(std::uint32_t) {}
void Graphic::PackGlyphStrip(bool) {}
