// FilePath: folder + name, opened through the platform's device paths.
#include "foundation/FilePath.h"

#include "platform/DeviceFiles.h"

#include <string_view>

namespace {

// Joins folder and name with nothing in between and opens, tests or deletes the result through
// DeviceFiles. OpenRead and OpenWrite both close the old stream before OpenFullPath rebuilds the
// path and sets the stream and open flag together. View turns a String without a buffer into an
// empty view, because a string view cannot be built from a null pointer.
std::u16string_view View(const String& s) {
    return s.Buffer() ? std::u16string_view(s.Buffer()) : std::u16string_view();
}

} // namespace

FilePath::FilePath() = default;

FilePath::~FilePath() {
    Close();
}

void FilePath::Set(const String& name, const String& folder) {
    m_name.Assign(name);
    m_folder.Assign(folder);
    m_folderEntry = false;
}

bool FilePath::SetExtension(const String& pattern) {
    if (pattern.Length() == 0 || m_name.Length() == 0) {
        return false;
    }
    String name(m_name);
    const int dot = name.Find(u".");
    if (dot > 0) {
        name.Mid(0, dot - 1);
    }
    String extension(pattern);
    extension.Mid(1, extension.Length() - 1);
    name.Append(extension);
    // Set assigns m_folder, so it gets a copy instead of a reference to that same member. Going
    // through Set also clears the folder-entry flag.
    const String folder(m_folder);
    Set(name, folder);
    return true;
}

bool FilePath::Exists() const {
    if (m_name.Length() == 0) {
        return false;
    }
    // Joined in a local so that a mere test leaves FullPath as the last open or delete set it.
    String full(m_folder);
    full.Append(m_name);
    return DeviceFiles::Exists(View(full));
}

bool FilePath::OpenRead() {
    Close();
    if (!Exists()) {
        return false;
    }
    return OpenFullPath("r");
}

bool FilePath::OpenWrite() {
    Close();
    // No Exists test here, since "w+" creates a missing file.
    return OpenFullPath("w+");
}

void FilePath::Close() {
    if (m_stream) {
        std::fclose(m_stream);
    }
    m_stream = nullptr;
    m_open = false;
}

bool FilePath::Delete() {
    BuildFullPath();
    return DeviceFiles::DeleteFile(View(m_fullPath));
}

void FilePath::BuildFullPath() {
    m_fullPath.Assign(m_folder);
    m_fullPath.Append(m_name);
}

bool FilePath::OpenFullPath(const char* mode) {
    BuildFullPath();
    m_stream = DeviceFiles::Open(View(m_fullPath), mode);
    m_open = m_stream != nullptr;
    return m_open;
}
