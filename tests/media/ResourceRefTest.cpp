// References, slots and the resource set over image resources: each reference holds once, a
// failed acquire takes no other holder's count, and everything goes in its stated order.
#include "media/ResourceRef.h"
#include "ProbeResource.h"
#include "media/GameResourceSet.h"
#include "media/ImageSet.h"
#include "media/PlainImage.h"
#include "media/ResourceSlot.h"
#include "media/SkinImage.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Checks who holds an image and when it is unloaded. A reference is bound to a resource directly
// or through a slot, takes one count at its first Get, or at once when the bind's second argument
// is true, and gives it back on release, rebinding or destruction; the last count returned unloads
// the image. Results are read from the resource's count and from a log that the probes write to in
// their destructors, so the log is declared before them and outlives them. A slot owns the
// resource passed to Set, hence the use of new there, while resources on the stack are bound
// directly.
TEST(ResourceRefTest, EachReferenceHoldsOnce) {
    Log log;
    ResourceSlot slot;
    auto* resource = new ProbeResource("r", log);
    slot.Set(resource);
    ResourceRef first, second;
    first.BindTo(slot, false);
    second.BindTo(slot, false);
    EXPECT_EQ(0, resource->References()) << "binding acquires nothing";
    for (int i = 0; i < 10; ++i) {
        first.Get();
    }
    EXPECT_EQ(1, resource->References()) << "asked ten times, held once";
    second.Get();
    EXPECT_EQ(2, resource->References());
    first.Release();
    EXPECT_TRUE(resource->IsLoaded());
    first.Release();
    EXPECT_EQ(1, resource->References()) << "a second release of one reference does nothing";
    second.Release();
    EXPECT_FALSE(resource->IsLoaded());
    EXPECT_EQ(1, Unloads(log));
}

// The failed Get must leave both the count and the reference's held state untouched. Then holder
// brings the count to 1, early's retry to 2, and early's release back to 1, which keeps the image
// loaded.
TEST(ResourceRefTest, FailedAcquireNeverTakesAnotherHoldersCount) {
    Log log;
    ProbeResource resource("r", log);
    // Declared after the resource, so they are destroyed before it: holder still has its count at
    // the end of the test and gives it back while the resource exists.
    ResourceRef early, holder;
    early.Bind(&resource, false);
    holder.Bind(&resource, false);
    resource.failing = true;
    EXPECT_EQ(nullptr, early.Get());
    EXPECT_FALSE(early.IsHeld());
    resource.failing = false;
    EXPECT_NE(nullptr, holder.Get());
    EXPECT_NE(nullptr, early.Get()) << "the next get tries again";
    EXPECT_EQ(2, resource.References());
    early.Release();
    EXPECT_TRUE(resource.IsLoaded()) << "the holder's image stays loaded";
    EXPECT_EQ(0, Unloads(log));
}

// The result of Bind tells whether the target changed. Binding to b without acquiring takes a from
// 1 to 0 and leaves b at 0 until Get is called.
TEST(ResourceRefTest, BindingMovesTheHold) {
    Log log;
    ProbeResource a("a", log), b("b", log);
    ResourceRef ref;
    EXPECT_TRUE(ref.Bind(&a, true));
    EXPECT_EQ(1, a.References());
    EXPECT_FALSE(ref.Bind(&a, true)) << "the same target again changes nothing";
    EXPECT_EQ(1, a.References());
    EXPECT_TRUE(ref.Bind(&b, false));
    EXPECT_EQ(0, a.References()) << "the old target's hold goes first";
    EXPECT_EQ(0, b.References());
    ref.Get();
    // Unbind gives back the hold and also forgets the target, so the Get below has nothing to
    // load. Release, by contrast, keeps the target for a later Get.
    ref.Unbind();
    EXPECT_EQ(0, b.References());
    EXPECT_EQ(nullptr, ref.GetTarget());
    EXPECT_EQ(nullptr, ref.Get());
}

// SetFrom, the copy constructor and assignment all pass on the target but not the hold. If a copy
// took over the held state without adding a count, its release would give back the original's
// count.
TEST(ResourceRefTest, CopiesNameTheTargetWithoutHoldingIt) {
    Log log;
    ProbeResource resource("r", log);
    ResourceRef original;
    original.Bind(&resource, true);
    ResourceRef set;
    set.SetFrom(original);
    const ResourceRef copied(original);
    ResourceRef assigned;
    assigned = original;
    for (const ResourceRef* r :
         std::initializer_list<const ResourceRef*>{&set, &copied, &assigned}) {
        EXPECT_EQ(&resource, r->GetTarget());
        EXPECT_FALSE(r->IsHeld());
    }
    // The one count is the original's, taken by its bind.
    EXPECT_EQ(1, resource.References());
    set.Get();
    EXPECT_EQ(2, resource.References()) << "a copy acquires on its first get";
}

// Even with an immediate acquire requested, binding to an empty slot reports no change. Get then
// gives null, and Release has no effect.
TEST(ResourceRefTest, EmptySlotGivesNothing) {
    ResourceSlot empty;
    ResourceRef ref;
    EXPECT_FALSE(ref.BindTo(empty, true)) << "an empty slot has no target to bind";
    EXPECT_EQ(nullptr, ref.Get());
    ref.Release();
    EXPECT_FALSE(empty.IsDefined());
    // An undefined slot has no reference object at all, so code that goes through Reference() must
    // check for null first.
    EXPECT_EQ(nullptr, empty.Reference());
}

TEST(ResourceRefTest, HoldersGiveTheirHoldBackWhenTheyGo) {
    Log log;
    ProbeResource resource("r", log);
    {
        // Bound but never acquired, so its destructor has no count to give back. The inner blocks
        // end each holder's life while the resource can still be asked for its count.
        SkinImage never;
        never.Reference().Bind(&resource, false);
    }
    EXPECT_EQ(0, resource.References()) << "a holder never asked leaves the count alone";
    {
        SkinImage asked;
        asked.Reference().Bind(&resource, true);
        EXPECT_EQ(1, resource.References());
    }
    EXPECT_EQ(0, resource.References());
    EXPECT_EQ(1, Unloads(log));
}

// All four references hold, so each one's release unloads its image and leaves a line in the log,
// giving the order in which they go.
TEST(ResourceRefTest, ImageSetGivesBackFourthToFirst) {
    Log log;
    ProbeResource a("1", log), b("2", log), c("3", log), d("4", log);
    {
        ImageSet set;
        set.First().Bind(&a, true);
        set.Second().Bind(&b, true);
        set.Third().Bind(&c, true);
        set.Fourth().Bind(&d, true);
        set.SetCellSize(20, 20);
        EXPECT_EQ(20, set.CellWidth());
    }
    // The four resources outlive the set, so the log has their unload lines but no delete lines
    // yet.
    EXPECT_EQ((Log{"unload 4", "unload 3", "unload 2", "unload 1"}), log);
}

TEST(ResourceSlotTest, DefiningAgainReplacesReferenceThenResource) {
    Log log;
    ResourceSlot slot;
    auto* first = new ProbeResource("first", log);
    slot.Set(first);
    ASSERT_NE(nullptr, slot.Reference());
    EXPECT_EQ(first, slot.Reference()->GetTarget());
    EXPECT_FALSE(slot.Reference()->IsHeld());
    // The slot's own reference starts without a hold. This Get loads the image, so that replacing
    // the resource has something to unload; without it the log would have only the delete line.
    slot.Reference()->Get();
    slot.Set(new ProbeResource("second", log));
    // The reference lets go before the resource is deleted. In the other order it would release a
    // resource that no longer exists.
    EXPECT_EQ((Log{"unload first", "delete first"}), log);
    slot.Clear();
    EXPECT_FALSE(slot.IsDefined());
    EXPECT_EQ(nullptr, slot.Reference());
}

TEST(ResourceSetTest, DefinesBlankImagesLoadedOnFirstUse) {
    GameResourceSet set;
    ResourceSlot& scratch = set.FrameworkSlot(0);
    EXPECT_TRUE(set.DefineBlankKeyedImage(scratch, 1280, 20, 0xFF00FF));
    EXPECT_FALSE(scratch.Resource()->IsLoaded()) << "defining reads nothing";
    // Declared after the set, so it is destroyed first and gives back its last hold while the
    // slot's resource still exists.
    ResourceRef ref;
    ref.BindTo(scratch, true);
    auto* image = dynamic_cast<PlainImage*>(ref.Get());
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(1280, image->GetWidth());
    EXPECT_EQ(20, image->GetHeight());
    ASSERT_NE(nullptr, image->GetSurface());
    EXPECT_TRUE(image->GetSurface()->HasColorKey());
    // The key is given as 24-bit colour and stored in 5-6-5 form: red 0xFF becomes 31 << 11 =
    // 0xF800, green is 0 and blue becomes 0x1F, together 0xF81F.
    EXPECT_EQ(0xF81F, image->GetSurface()->ColorKey());
    ref.Unbind();

    EXPECT_TRUE(set.DefineBlankImage(set.GameSlot(0), 78, 78));
    ref.BindTo(set.GameSlot(0), true);
    ASSERT_NE(nullptr, ref.Get());
    EXPECT_EQ(78, ref.Get()->GetWidth());
    EXPECT_FALSE(dynamic_cast<PlainImage*>(ref.Get())->GetSurface()->HasColorKey());
}

// Slots are filled in ascending order and emptied in descending order, the game's before the
// framework's. No image was ever asked for, so the log has delete lines and no unload lines.
TEST(ResourceSetTest, GoesGameSlotsFirstThenFrameworkSlotsLastToFirst) {
    Log log;
    {
        GameResourceSet set;
        set.FrameworkSlot(0).Set(new ProbeResource("framework 0", log));
        set.FrameworkSlot(16).Set(new ProbeResource("framework 16", log));
        set.GameSlot(0).Set(new ProbeResource("game 0", log));
        set.GameSlot(18).Set(new ProbeResource("game 18", log));
    }
    EXPECT_EQ((Log{"delete game 18", "delete game 0", "delete framework 16", "delete framework 0"}),
              log);
}

// Both Instance functions must lead to the same object. The slots are empty only as long as no
// test defines any in this shared set; the tests above work on local sets.
TEST(ResourceSetTest, TheProgramHasOneSetWithEverySlotEmpty) {
    EXPECT_EQ(&ResourceSet::Instance(), &GameResourceSet::Instance());
    for (int i = 0; i < ResourceSet::kFrameworkSlots; ++i) {
        EXPECT_FALSE(ResourceSet::Instance().FrameworkSlot(i).IsDefined()) << i;
    }
    for (int i = 0; i < GameResourceSet::kGameSlots; ++i) {
        EXPECT_FALSE(GameResourceSet::Instance().GameSlot(i).IsDefined()) << i;
    }
    EXPECT_EQ(0, ResourceSet::Instance().HelpPageCount());
}

} // namespace
