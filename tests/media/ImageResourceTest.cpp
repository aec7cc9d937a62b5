// Image resources: an image is loaded exactly while it is acquired, a failed load counts
// nothing, reloading keeps the count, and destruction unloads once.
#include "media/ImageResource.h"
#include "ProbeResource.h"
#include "media/PlainImage.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageResourceTest, CountsAcquiresAndReleases) {
    struct Case {
        const char* name;
        std::string steps; // A acquire, G get, R release
        bool failing;
        bool lastAnswer; // an image, or a release answered true
        int references, loads, unloads;
    };
    const Case cases[] = {
        {"the first acquire loads", "A", false, true, 1, 1, 0},
        {"a second acquire counts without loading", "AA", false, true, 2, 1, 0},
        {"two acquires and one release stay loaded", "AAR", false, true, 1, 1, 0},
        {"the second release unloads", "AARR", false, true, 0, 1, 1},
        {"a third release answers false", "AARRR", false, false, 0, 1, 1},
        {"get on an unloaded resource loads and counts", "G", false, true, 1, 1, 0},
        {"get on a loaded resource counts nothing", "AG", false, true, 1, 1, 0},
        {"an acquire after the last release loads again", "ARA", false, true, 1, 2, 1},
        {"a release without an acquire is ignored", "R", false, false, 0, 0, 0},
        {"a failed load answers null and counts nothing", "A", true, false, 0, 1, 0},
        {"every acquire tries again after a failure", "AG", true, false, 0, 2, 0},
    };
    for (const Case& c : cases) {
        Log log;
        ProbeResource resource("r", log);
        resource.failing = c.failing;
        bool answer = false;
        for (char step : c.steps) {
            answer = step == 'A'   ? resource.Acquire() != nullptr
                     : step == 'G' ? resource.Get() != nullptr
                                   : resource.Release();
        }
        EXPECT_EQ(c.lastAnswer, answer) << c.name;
        EXPECT_EQ(c.references, resource.References()) << c.name;
        EXPECT_EQ(c.references > 0, resource.IsLoaded()) << c.name;
        EXPECT_EQ(c.references > 0, resource.GetImage() != nullptr) << c.name;
        EXPECT_EQ(c.loads, resource.loads) << c.name;
        EXPECT_EQ(c.unloads, Unloads(log)) << c.name;
    }
}

TEST(ImageResourceTest, ReloadKeepsTheCountAndMakesAFreshImage) {
    Log log;
    ProbeResource resource("r", log);
    EXPECT_EQ(nullptr, resource.Reload()) << "nothing loaded, nothing reloaded";
    EXPECT_EQ(0, resource.loads);
    resource.Acquire();
    resource.Acquire();
    EXPECT_NE(nullptr, resource.Reload());
    EXPECT_EQ(2, resource.References());
    EXPECT_EQ(2, resource.loads);
    EXPECT_EQ(Log{"unload r"}, log);
}

TEST(ImageResourceTest, DestroyingWithHoldersUnloadsOnce) {
    Log log;
    {
        ProbeResource resource("r", log);
        resource.Acquire();
        resource.Acquire();
        resource.Acquire();
    }
    EXPECT_EQ((Log{"delete r", "unload r"}), log);
}

// A 3 x 1 image: red, magenta, grey.
class HueResource : public ImageResource {
public:
    bool Load() override {
        auto* image = new PlainImage;
        Store(image);
        image->Create(3, 1);
        image->SetPixel(0, 0, 0xF800);
        image->SetPixel(1, 0, 0xF81F);
        image->SetPixel(2, 0, 0x8410);
        return true;
    }
};

TEST(ImageResourceTest, HueTurnsEveryPixelButMagenta) {
    HueResource resource;
    resource.Acquire();
    Graphic* same = resource.ReloadWithHue(0.0f);
    EXPECT_EQ(0xF800, same->GetPixel(0, 0)) << "0 degrees changes nothing";
    EXPECT_EQ(0x8410, same->GetPixel(2, 0));
    Graphic* turned = resource.ReloadWithHue(120.0f);
    const std::uint32_t red = Image::FromRgb565(turned->GetPixel(0, 0));
    EXPECT_LT(red & 0xFF, (red >> 8) & 0xFF) << "red turns toward green";
    EXPECT_EQ(0xF81F, turned->GetPixel(1, 0));
    EXPECT_EQ(0x8410, turned->GetPixel(2, 0)) << "grey has no hue to turn";
    EXPECT_EQ(1, resource.References());
}

} // namespace
