// Loading a plain image from its archive entry.
#include "media/VfsImageResource.h"

#include "media/PlainImage.h"

#include <new>

// Makes an empty PlainImage, stores it, then reads the entry into it when there is an archive;
// only a failed allocation gives false.
VfsImageResource::VfsImageResource(Vfs* archive, const char16_t* name)
    : m_archive(archive), m_name(name) {}

bool VfsImageResource::Load() {
    PlainImage* image = new (std::nothrow) PlainImage;
    if (!image) {
        return false;
    }
    Store(image);
    if (m_archive) {
        image->LoadFromVfs(*m_archive, m_name);
    }
    return true;
}
