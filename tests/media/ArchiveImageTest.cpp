// The archive recipes over a small archive written by the test: each kind of image and font
// loads from its entries, and a missing archive, a missing entry or a damaged one gives an
// image without a surface that measures 0 and draws nothing.
#include "foundation/Vfs.h"
#include "media/AlphaImage.h"
#include "media/GameResourceSet.h"
#include "media/PlainImage.h"
#include "media/ResourceRef.h"
#include "platform/ImageCodec.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/StripFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes a small archive to a scratch folder, opens it as a Vfs and loads images and fonts from it
// through resource slots. The helpers build the archive byte by byte: Compress makes an entry's
// stream, Archive frames the entries, and Bmp and Bytes supply their pictures. A test defines a
// slot with a recipe, binds the shared ref to it and examines the Graphic that comes back. Before
// a slot is defined again the ref must be unbound, which Fresh does, so a pointer from Load is
// meant for use only until the next Fresh or Unbind.
constexpr std::uint8_t kEscape = 0x7E;

// Lowest byte first, whatever the host's byte order: 0x12345678 is written as 78 56 34 12.
void PutInt(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// The length goes first and no terminator follows, so an empty string takes just four zero bytes.
void PutString(std::string& out, const std::string& s) {
    PutInt(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

// Literal bytes only, the escape byte written twice over as escape, 0.
std::string Compress(const std::vector<std::uint8_t>& bytes) {
    // The stream opens by naming its escape byte; the data follows. The bytes 41 7E become 7E 41
    // 7E 00. Without the zero, a 7E in a picture would be taken for the start of an escape
    // sequence.
    std::string out(1, static_cast<char>(kEscape));
    for (std::uint8_t b : bytes) {
        out += static_cast<char>(b);
        if (b == kEscape) {
            out += '\0';
        }
    }
    return out;
}

struct Entry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool damaged = false; // the stream claims more bytes than it holds
};

// A version-1 archive of version-1 entries.
std::string Archive(const std::vector<Entry>& entries) {
    std::string out;
    PutInt(out, 1);
    PutInt(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        const std::string stored = Compress(e.bytes);
        PutInt(out, 1);
        PutString(out, "");
        PutString(out, e.name);
        // The stored size is true even for a damaged entry; only the unpacked size after it is 100
        // too large. The archive therefore still opens as Complete, and the damage shows when the
        // entry is loaded.
        PutInt(out, static_cast<std::uint32_t>(stored.size()));
        PutInt(out, static_cast<std::uint32_t>(e.bytes.size() + (e.damaged ? 100 : 0)));
        out += stored;
    }
    return out;
}

std::vector<std::uint8_t> Bmp(int w, int h, std::uint16_t colour) {
    auto s = Surface::Create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s->SetPixel(x, y, colour);
        }
    }
    // One magenta corner gives the keyed recipe something to leave out. Tests that check the plain
    // colour read other pixels.
    s->SetPixel(0, 0, kMagenta565);
    return ImageCodec::EncodeBmp565(*s, {0, 0, w, h});
}

// Turns a strip built as an image back into file bytes, so that it can be stored as an entry. The
// image must have a surface, since it is dereferenced unchecked.
std::vector<std::uint8_t> Bytes(const PlainImage& image) {
    return ImageCodec::EncodeBmp565(*image.GetSurface(),
                                    {0, 0, image.GetWidth(), image.GetHeight()});
}

class ArchiveImageTest : public ScreenTest {
protected:
    // The base class sets up the screen first. The file has to be on disk before the Vfs is made,
    // and the state check stops a test early if the archive written here cannot be read in full.
    void SetUp() override {
        ScreenTest::SetUp();
        ScratchFolders::Write(folders.Program() / "test.vfs",
                              Archive({
                                  {"plain.bmp", Bmp(6, 4, 0x1234)},
                                  {"colour.bmp", Bmp(5, 3, 0x4321)},
                                  {"colour_A.bmp", Bmp(5, 3, 0xFFFF)},
                                  {"keyed.bmp", Bytes(*KeyedStrip({3, 5, 2}, 9))},
                                  {"alpha.bmp", AlphaStripBytes({3, 4, 2}, 6)},
                                  {"damaged.bmp", Bmp(6, 4, 0x1234), true},
                              }));
        archive = std::make_unique<Vfs>(u"test.vfs", VfsVariant{});
        ASSERT_EQ(Vfs::State::Complete, archive->GetState());
    }
    // Nothing may stay bound to a slot that is defined again.
    ResourceSlot& Fresh(ResourceSlot& slot) {
        ref.Unbind();
        return slot;
    }
    // Binds the shared ref and returns what the slot's recipe made. The ref stays bound
    // afterwards, which is why the next definition has to go through Fresh.
    Graphic* Load(ResourceSlot& slot) {
        ref.BindTo(slot, true);
        return ref.Get();
    }

    ScratchFolders folders;
    std::unique_ptr<Vfs> archive;
    // Declared before ref, so the slots outlive the reference that may still be bound to one of
    // them.
    GameResourceSet set;
    ResourceRef ref;
};

TEST_F(ArchiveImageTest, EachRecipeLoadsItsEntries) {
    ResourceSlot& slot = set.FrameworkSlot(16);

    set.DefineVfsImage(Fresh(slot), archive.get(), u"plain.bmp");
    auto* plain = dynamic_cast<PlainImage*>(Load(slot));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(6, plain->GetWidth());
    EXPECT_EQ(0x1234, plain->GetPixel(5, 3));
    EXPECT_FALSE(plain->GetSurface()->HasColorKey());

    // The same entry as before, now with a key: the key comes from the recipe and not from the
    // file.
    set.DefineVfsKeyedImage(Fresh(slot), archive.get(), u"plain.bmp", 0xFF00FF);
    plain = dynamic_cast<PlainImage*>(Load(slot));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(kMagenta565, plain->GetSurface()->ColorKey());

    set.DefineVfsAlphaImage(Fresh(slot), archive.get(), u"colour.bmp", u"colour_A.bmp");
    auto* alpha = dynamic_cast<AlphaImage*>(Load(slot));
    ASSERT_NE(nullptr, alpha);
    EXPECT_FALSE(alpha->IsTintable());
    EXPECT_EQ(0x4321, alpha->GetPixel(1, 1));
    ASSERT_NE(nullptr, alpha->GetAlphaSurface());
    EXPECT_EQ(0xFFFF, alpha->GetAlphaSurface()->Pixel(1, 1));
    // Drawn at (10, 10), so screen pixel (11, 11) is source pixel (1, 1), fully covered by the
    // white second picture.
    alpha->Blit(kEverywhere, 255, 0, 0, 5, 3, 10, 10, screen);
    EXPECT_EQ(0x4321, At(11, 11));

    set.DefineVfsFont(Fresh(slot), archive.get(), u"keyed.bmp", 0xFF00FF, u"abc");
    Graphic* font = Load(slot);
    PlainPtrArray<Rect> glyphs;
    // The strip's runs are 3, 5 and 2 wide for a, b and c, so "cab" measures 2 + 3 + 5 = 10.
    EXPECT_EQ(10, font->LayoutText(String(u"cab"), glyphs));
    EXPECT_EQ(9, font->LineHeight());

    set.DefineVfsAlphaFont(Fresh(slot), archive.get(), u"alpha.bmp", u"abc");
    alpha = dynamic_cast<AlphaImage*>(Load(slot));
    ASSERT_NE(nullptr, alpha);
    EXPECT_TRUE(alpha->IsTintable());
    EXPECT_EQ(9, alpha->LayoutText(String(u"abc"), glyphs)) << "packed before the scan";
    ref.Unbind();
}

TEST_F(ArchiveImageTest, WhatCannotBeReadGivesAnEmptyImage) {
    // No such file is written, so this stands for an archive that could not be opened, as opposed
    // to a null pointer.
    Vfs missingArchive(u"absent.vfs", VfsVariant{});
    struct Case {
        const char* name;
        Vfs* archive;
        const char16_t* entry;
    };
    const Case cases[] = {
        {"a missing entry", archive.get(), u"absent.bmp"},
        {"a damaged entry", archive.get(), u"damaged.bmp"},
        {"a missing archive", &missingArchive, u"plain.bmp"},
        {"no archive at all", nullptr, u"plain.bmp"},
    };
    for (const Case& c : cases) {
        ResourceSlot& slot = set.GameSlot(3);
        set.DefineVfsKeyedImage(Fresh(slot), c.archive, c.entry, 0xFF00FF);
        Graphic* image = Load(slot);
        // Failure never shows as a null image: callers get one that measures 0 and can be used
        // without a check, as the calls below do.
        ASSERT_NE(nullptr, image) << c.name << ": an image is still made";
        EXPECT_EQ(0, image->GetWidth()) << c.name;
        image->Blit(kEverywhere, 255, 0, 0, 6, 4, 0, 0, screen);

        set.DefineVfsFont(Fresh(slot), c.archive, c.entry, 0xFF00FF, u" 0123456789");
        Graphic* font = Load(slot);
        PlainPtrArray<Rect> glyphs;
        EXPECT_EQ(0, font->LayoutText(String(u"12"), glyphs)) << c.name;
        // The layout may still hold rectangles for the characters, but they must have no height.
        for (const Rect* r : glyphs) {
            EXPECT_EQ(0, r->Height()) << c.name;
        }
        font->DrawText(kEverywhere, 255, 0, 0, 50, 20, 0, 0, scratch.get(), screen, true, true, 0,
                       0, glyphs);

        set.DefineVfsAlphaFont(Fresh(slot), c.archive, c.entry, u" 0123456789");
        EXPECT_EQ(0, Load(slot)->LineHeight()) << c.name;
        set.DefineVfsAlphaImage(Fresh(slot), c.archive, c.entry, c.entry);
        Load(slot)->Blit(kEverywhere, 255, 0, 0, 6, 4, 0, 0, screen);
        ref.Unbind();
        // The screen is not wiped between cases, so a stray pixel from one case would also fail
        // the ones after it.
        EXPECT_EQ(INT_MAX, Touched().left) << c.name << " draws nothing";
    }
}

TEST_F(ArchiveImageTest, HelpPagesTakeOneSlotPerEntry) {
    set.LoadHelpPages(*archive);
    // SetUp writes six entries, none of them a help page, and six slots come out. Check this
    // number when the entry list changes.
    ASSERT_EQ(6, set.HelpPageCount());
    ResourceRef page;
    // Pages count from 0, so slot 5 stands for help006.jpg. Its entry is absent, and the page is
    // an empty image like the others that cannot be read.
    page.BindTo(set.HelpPage(5), true);
    EXPECT_EQ(0, page.Get()->GetWidth()) << "help006.jpg is not in this archive";
    // Let go of the page before its slot is freed.
    page.Unbind();
    set.FreeHelpPages();
    EXPECT_EQ(0, set.HelpPageCount());
}

} // namespace
