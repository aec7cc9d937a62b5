// Binding, acquiring and releasing a counted reference.
#include "media/ResourceRef.h"

#include "media/ImageResource.h"
#include "media/ResourceSlot.h"

// Tracks whether this reference counts as a holder of its target. Bind stores the pointer, Get
// turns it into a hold through Acquire, and Release undoes that hold once. The held flag is set
// only while there is a target, which is why Release needs no null test.
ResourceRef::ResourceRef() = default;

// m_held keeps its default false; copying a true flag would lead to two releases for one acquire.
ResourceRef::ResourceRef(const ResourceRef& other) : m_target(other.m_target) {}

ResourceRef& ResourceRef::operator=(const ResourceRef& other) {
    if (this != &other) {
        SetFrom(other);
    }
    return *this;
}

ResourceRef::~ResourceRef() {
    if (m_target && m_held) {
        m_target->Release();
    }
    m_held = false;
}

void ResourceRef::SetFrom(const ResourceRef& other) {
    Bind(other.m_target, false);
}

void ResourceRef::Release() {
    if (m_held) {
        m_target->Release();
        m_held = false;
    }
}

// Held only once the target really counted this reference: a failed acquire must not let a
// later Release take away another holder's count.
Graphic* ResourceRef::Get() {
    if (!m_target) {
        return nullptr;
    }
    if (m_held) {
        return m_target->Get();
    }
    Graphic* image = m_target->Acquire();
    m_held = image != nullptr;
    return image;
}

ImageResource* ResourceRef::GetTarget() const {
    return m_target;
}

void ResourceRef::Unbind() {
    if (m_target) {
        Release();
        m_target = nullptr;
    }
}

bool ResourceRef::BindTo(const ResourceSlot& slot, bool acquireNow) {
    return Bind(slot.Resource(), acquireNow);
}

bool ResourceRef::BindTo(const ResourceRef& other, bool acquireNow) {
    return Bind(other.m_target, acquireNow);
}

bool ResourceRef::Bind(ImageResource* target, bool acquireNow) {
    // Rebinding the same target keeps an existing hold, and acquireNow is then ignored.
    if (target == m_target) {
        return false;
    }
    // The hold belongs to the old target, so it is released before the pointer changes.
    Release();
    m_target = target;
    if (acquireNow) {
        Get();
    }
    return true;
}
