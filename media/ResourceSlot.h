// One named place of the skin resource set: the resource (owned) and a reference bound to it
// without holding it (owned), which a few frames hand on as their font. Defined once it has a
// resource; defining it again deletes the old resource, to which nothing may still be bound.
#pragma once

class ImageResource;
class ResourceRef;

class ResourceSlot {
public:
    ResourceSlot();
    ~ResourceSlot();
    ResourceSlot(const ResourceSlot&) = delete;
    ResourceSlot& operator=(const ResourceSlot&) = delete;

    // Takes the resource; the old reference goes first, then the old resource.
    void Set(ImageResource* resource);
    void Clear();

    bool IsDefined() const { return m_resource != nullptr; }
    ImageResource* Resource() const { return m_resource; }
    // Null while the slot is empty.
    ResourceRef* Reference() const { return m_reference; }

private:
    ImageResource* m_resource = nullptr;
    ResourceRef* m_reference = nullptr;
};
