// Fuzzes the archive reader: each input is written as an archive in a scratch program folder,
// read by Vfs, and every entry it keeps is looked up and expanded. Beyond the sanitizers'
// checks, every kept entry must lie inside the file and expand to its original size or not at
// all.
#include "foundation/Vfs.h"
#include "platform/DeviceFiles.h"
#include "platform/UserDataFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kMaxExpanded = 1u << 20;

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = (base / "orv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        ::setenv(UserDataFolder::kVariable, pattern.c_str(), 1);
        DeviceFiles::SetProgramHostFolder(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = ScratchFolder() / "fuzz.vfs";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    Check(out && std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0);

    const VfsVariant screen{size % 2 == 1, size % 3 == 1, size % 5 == 1};
    Vfs vfs(u"fuzz.vfs", screen);
    for (const VfsEntry* entry : vfs.Entries()) {
        Check(entry->DataOffset() >= 0);
        Check(static_cast<std::uint64_t>(entry->DataOffset()) + entry->StoredSize() <= size);
        Check(entry->OriginalSize() <= Vfs::kMaxOriginalSize);
        Check(entry->Name().Length() < 256);
        if (entry->Name().Buffer()) {
            Check(vfs.FindEntry(entry->Name().Buffer()) != nullptr);
        }
        // Huge entries only cost time: each would clear megabytes before its stream fails.
        if (entry->OriginalSize() > kMaxExpanded) {
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (vfs.Extract(*entry, bytes)) {
            Check(bytes.size() == entry->OriginalSize());
        } else {
            Check(bytes.empty());
        }
    }
    return 0;
}
