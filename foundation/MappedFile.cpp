// MappedFile: the program-folder rule over the platform's read-only mapping.
#include "foundation/MappedFile.h"

#include "platform/DeviceFiles.h"

bool MappedFile::Open(const char16_t* name) {
    return m_mapping.Open(DeviceFiles::ResolveProgramPath(name ? name : u""));
}
