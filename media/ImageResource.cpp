// Reference counting and reloading of image resources.
#include "media/ImageResource.h"

#include "media/Graphic.h"
#include "media/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Keeps one image alive by a count of its holders and can recolour it in place. The count leaving
// 0 calls the virtual Load, and its return to 0 calls the virtual Unload. Callers get the image
// from m_image, so a derived Load has to pass its result to Store for Acquire to return it.
constexpr std::uint16_t kMagenta565 = 0xF81F;

// The hue rotation that keeps luminance (weights 0.213, 0.715, 0.072 for red, green, blue):
// row r of the matrix gives output channel r from the input channels.
void TurnHue(Graphic& image, float degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Each row sums to 1 at any angle, so greys stay grey; at 0 degrees c is 1 and s is 0, which
    // leaves the identity.
    const double m[3][3] = {
        {0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715,
         0.072 - c * 0.072 + s * 0.928},
        {0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140,
         0.072 - c * 0.072 - s * 0.283},
        {0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715,
         0.072 + c * 0.928 + s * 0.072},
    };
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const std::uint16_t pixel = image.GetPixel(x, y);
            if (pixel == kMagenta565) {
                continue;
            }
            const std::uint32_t rgb = Image::FromRgb565(pixel);
            const double in[3] = {static_cast<double>(rgb & 0xFF),
                                  static_cast<double>((rgb >> 8) & 0xFF),
                                  static_cast<double>((rgb >> 16) & 0xFF)};
            std::uint32_t out = 0;
            for (int r = 0; r < 3; ++r) {
                const double v = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2];
                // The sums can leave 0 to 255, and an unclamped channel would spill into its
                // neighbours. Red, r = 0, goes in the lowest byte as ToRgb565 expects.
                out |= static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << (8 * r);
            }
            image.SetPixel(x, y, Image::ToRgb565(out));
        }
    }
}

} // namespace

ImageResource::ImageResource() = default;

ImageResource::~ImageResource() {
    // Virtual calls in a destructor stop at this class, so the last Release runs the Unload below,
    // not an override.
    while (m_references > 0) {
        ImageResource::Release();
    }
    // Covers an image made by calling Load directly, which has no reference to release.
    delete m_image;
}

bool ImageResource::Release() {
    if (m_references <= 0) {
        return false;
    }
    if (--m_references == 0) {
        Unload();
    }
    return true;
}

bool ImageResource::IsLoaded() const {
    return m_references > 0;
}

Graphic* ImageResource::Get() {
    return IsLoaded() ? m_image : Acquire();
}

Graphic* ImageResource::Acquire() {
    if (m_references < 0) {
        return nullptr;
    }
    // The count rises only after a successful load, so a failure leaves it at 0 and the next
    // Acquire tries again.
    if (m_references == 0 && !Load()) {
        return nullptr;
    }
    ++m_references;
    return m_image;
}

Graphic* ImageResource::ReloadWithHue(float degrees) {
    Graphic* image = Reload();
    if (image) {
        TurnHue(*image, degrees);
    }
    return image;
}

Graphic* ImageResource::Reload() {
    if (!m_image) {
        return nullptr;
    }
    // Clearing the pointer first makes a failed Load return null instead of the deleted image.
    Store(nullptr);
    Load();
    return m_image;
}

bool ImageResource::Load() {
    return false;
}

bool ImageResource::Unload() {
    if (!m_image) {
        return false;
    }
    Store(nullptr);
    return true;
}

void ImageResource::Store(Graphic* image) {
    delete m_image;
    m_image = image;
}
