// A recipe for one skin image or bitmap font plus the count of its holders: the first Acquire
// loads the image and the Release that brings the count back to 0 deletes it, so a picture is
// decoded only while something holds it. Loading fails only for want of memory: a missing
// archive entry still makes an image, one without a surface, which draws nothing.
#pragma once

class Graphic;

class ImageResource {
public:
    ImageResource();
    // Releases every outstanding reference, unloading the image.
    virtual ~ImageResource();
    ImageResource(const ImageResource&) = delete;
    ImageResource& operator=(const ImageResource&) = delete;

    // False when no reference is outstanding; otherwise one reference less, and the last one
    // unloads.
    virtual bool Release();
    // While a reference is outstanding.
    virtual bool IsLoaded() const;
    // The image when loaded (counting nothing), else Acquire.
    virtual Graphic* Get();
    // The image, counting one more reference; null, counting nothing, when it cannot be made.
    virtual Graphic* Acquire();
    // Reload, then every pixel but magenta turned about the hue circle by the given degrees,
    // keeping its luminance.
    virtual Graphic* ReloadWithHue(float degrees);
    // A fresh image from the recipe in place of the loaded one, the count unchanged; null when
    // none is loaded.
    virtual Graphic* Reload();
    // Makes the image from the recipe; false when it could not be made. The base has no recipe.
    virtual bool Load();
    // Deletes the image; false when there was none.
    virtual bool Unload();

    int References() const { return m_references; }
    // The loaded image, or null; loads nothing.
    Graphic* GetImage() const { return m_image; }

protected:
    // Takes the image, deleting any earlier one.
    void Store(Graphic* image);

private:
    Graphic* m_image = nullptr;
    int m_references = 0;
};
