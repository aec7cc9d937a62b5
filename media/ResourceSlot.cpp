// Defining and clearing a slot.
#include "media/ResourceSlot.h"

#include "media/ImageResource.h"
#include "media/ResourceRef.h"

// Pairs an owned resource with an owned reference to it; Set empties the slot before filling it,
// so it must not be given the resource already held.
ResourceSlot::ResourceSlot() = default;

ResourceSlot::~ResourceSlot() {
    Clear();
}

void ResourceSlot::Set(ImageResource* resource) {
    Clear();
    m_resource = resource;
    if (m_resource) {
        m_reference = new ResourceRef;
        m_reference->Bind(m_resource, false);
    }
}

void ResourceSlot::Clear() {
    // The reference goes first because its destructor may still call Release on the resource.
    delete m_reference;
    m_reference = nullptr;
    delete m_resource;
    m_resource = nullptr;
}
