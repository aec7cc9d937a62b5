// The five archives the build wrote, opened by their bare names from the program's folder the
// way the theme and the skin open them, each name expanded the way the image loaders do.
#include "BuiltArchives.h"

#include "foundation/Lz.h"
#include "platform/DeviceFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(BuiltArchives, EveryNameOpensAndExpandsOnEveryScreen) {
    DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
    const VfsVariant screens[] = {
        {false, false, false}, {false, false, true}, {false, true, false}, {false, true, true},
        {true, false, false},  {true, false, true},  {true, true, false},
    };
    int expanded = 0;
    for (const char16_t* archive :
         {u"fonts.vfs", u"plindor.vfs", u"varnix.vfs", u"pkgs.vfs", u"pkgst.vfs"}) {
        for (const VfsVariant& screen : screens) {
            Vfs vfs(archive, screen);
            ASSERT_EQ(vfs.GetState(), Vfs::State::Complete);
            ASSERT_GT(vfs.Count(), 0);
            std::set<std::u16string> names;
            for (const VfsEntry* e : vfs.Entries()) {
                names.insert(e->Name().Buffer());
            }
            for (const std::u16string& name : names) {
                std::uint32_t stored = 0;
                std::uint32_t original = 0;
                const std::uint8_t* data = vfs.OpenEntry(name.c_str(), stored, original);
                ASSERT_NE(data, nullptr);
                std::vector<std::uint8_t> buffer(original);
                EXPECT_TRUE(DecompressLz(data, buffer.data(), stored, original));
                vfs.CloseEntry();
                ++expanded;
            }
        }
    }
    EXPECT_GT(expanded, 7 * 30) << "every name the skins use, on each of the seven screens";
}

} // namespace
