// A plain image from an archive entry. The archive is not owned and must outlive the resource;
// without one (an archive that could not be made) the image has no surface.
#pragma once

#include "foundation/String.h"
#include "media/ImageResource.h"

class Vfs;

class VfsImageResource : public ImageResource {
public:
    VfsImageResource(Vfs* archive, const char16_t* name);

    bool Load() override;

protected:
    Vfs* Archive() const { return m_archive; }
    const String& Name() const { return m_name; }

private:
    Vfs* m_archive;
    String m_name;
};
