// Named events: firing through links in order, connecting and disconnecting, the registries'
// lookups, and what an owner's destruction removes. Every test leaves both registries as empty
// as it found them.
#include "foundation/CallbackDelegate.h"
#include "foundation/DeferredCall.h"
#include "foundation/EventOwner.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/MemberDelegate.h"
#include "foundation/SignalRegistry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Holds copies of the argument values, since the EventArgs reference is only used during the call
// and the checks come after it.
struct Seen {
    std::string receiver;
    int32_t value;
    intptr_t data;
    void* sender;
    intptr_t data2;
};

// Receives through member delegates and logs what arrives, shared by every receiver of a test.
class Receiver : public EventOwner {
public:
    // The log belongs to the test and is only pointed to, so several receivers can write into one
    // sequence and their order can be compared.
    Receiver(std::string name, std::vector<Seen>* log) : m_name(std::move(name)), m_log(log) {}

    void OnEvent(const EventArgs& args) {
        m_log->push_back({m_name, args.Value(), args.Data(), args.Sender(), args.Data2()});
    }

    // The new delegate is handed over to the handler, which frees it when it is removed. The
    // handler in turn belongs to this owner and goes when the owner is destroyed, so callers never
    // delete the result. The names default to empty for tests that link by pointer.
    Handler* Listen(const char16_t* source = u"", const char16_t* event = u"") {
        return CreateHandler(source, event, new MemberDelegate<Receiver>(this, &Receiver::OnEvent));
    }

private:
    std::string m_name;
    std::vector<Seen>* m_log;
};

// Tells when it is freed.
class TrackedDelegate : public Delegate {
public:
    explicit TrackedDelegate(bool* freed) : m_freed(freed) {}
    // The flag lies outside the object, so a test can still read it once the delegate is gone.
    ~TrackedDelegate() override { *m_freed = true; }
    void Invoke(const EventArgs&) override {}
    // A clone shares the flag, so freeing either copy sets it.
    Delegate* Clone() const override { return new TrackedDelegate(m_freed); }

private:
    bool* m_freed;
};

// The registries are shared by the whole process, so a signal or handler left behind by one test
// could be found by the next. The fixture checks the counts on both sides of each test.
class EventTest : public testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so a leftover is reported by
    // itself and not as a confusing failure later on.
    void SetUp() override {
        ASSERT_EQ(SignalRegistry::Instance().Count(), 0);
        ASSERT_EQ(HandlerRegistry::Instance().Items().Count(), 0);
    }
    // Runs after the local variables of the test body are gone, so owners declared there have
    // already removed what they created.
    void TearDown() override {
        EXPECT_EQ(SignalRegistry::Instance().Count(), 0) << "signals left registered";
        EXPECT_EQ(HandlerRegistry::Instance().Items().Count(), 0) << "handlers left registered";
    }

    // Joins the receivers' names in the order of arrival. With names of one letter, a string such
    // as "bab" shows both the order and the number of calls.
    std::string Receivers() const {
        std::string names;
        for (const Seen& seen : m_log) {
            names += seen.receiver;
        }
        return names;
    }

    std::vector<Seen> m_log;
};

TEST_F(EventTest, FireHandsItsArgumentsInOrder) {
    Receiver owner("o", &m_log);
    Signal* signal = owner.CreateSignal(u"", u"");
    signal->Connect(owner.Listen());
    // Only the address of this variable matters; it serves as a sender that can be recognised.
    int sender = 0;
    signal->Fire(1, 2, &sender, 3);
    signal->FireEmpty();
    // This delegate lives on the stack and is never given to a handler, so it is called without
    // any signal and no registry has to release it.
    MemberDelegate<Receiver> direct(&owner, &Receiver::OnEvent);
    direct.Fire(4, 5, &sender, 6);
    direct.InvokeEmpty();
    ASSERT_EQ(m_log.size(), 4u);
    // All the numbers differ, so two arguments passed in the wrong order would show. The empty
    // forms must deliver zeros and a null sender, not values left from the call before.
    const struct {
        const char* name;
        int32_t value;
        intptr_t data;
        void* sender;
        intptr_t data2;
    } expected[] = {
        {"signal Fire", 1, 2, &sender, 3},
        {"signal FireEmpty", 0, 0, nullptr, 0},
        {"delegate Fire", 4, 5, &sender, 6},
        {"delegate InvokeEmpty", 0, 0, nullptr, 0},
    };
    for (size_t i = 0; i < m_log.size(); ++i) {
        EXPECT_EQ(m_log[i].value, expected[i].value) << expected[i].name;
        EXPECT_EQ(m_log[i].data, expected[i].data) << expected[i].name;
        EXPECT_EQ(m_log[i].sender, expected[i].sender) << expected[i].name;
        EXPECT_EQ(m_log[i].data2, expected[i].data2) << expected[i].name;
    }
}

TEST_F(EventTest, EventArgsSetAndMatch) {
    int sender = 0;
    int other = 0;
    EventArgs args;
    args.Set(7, 8, &sender, 9);
    EXPECT_EQ(args.Value(), 7);
    EXPECT_EQ(args.Data(), 8);
    EXPECT_EQ(args.Data2(), 9);
    // Matches needs both the sender and the value to agree; the two checks below change one of
    // them at a time.
    EXPECT_TRUE(args.Matches(&sender, 7));
    EXPECT_FALSE(args.Matches(&sender, 8)) << "other value";
    EXPECT_FALSE(args.Matches(&other, 7)) << "other sender";
}

TEST_F(EventTest, LinksRunInOrderOncePerLink) {
    Receiver a("a", &m_log);
    Receiver b("b", &m_log);
    Signal* signal = a.CreateSignal(u"", u"");
    Handler* ha = a.Listen();
    Handler* hb = b.Listen();
    // Linked as b, a, b, against the order of creation, so the result shows that the order of
    // connecting decides.
    signal->Connect(hb);
    signal->Connect(ha);
    signal->Connect(hb);
    signal->FireEmpty();
    EXPECT_EQ(Receivers(), "bab") << "link order, a handler linked twice runs twice";

    m_log.clear();
    signal->Disconnect(hb);
    EXPECT_EQ(signal->LinkCount(), 1) << "Disconnect removes both links";
    signal->FireEmpty();
    EXPECT_EQ(Receivers(), "a");
}

TEST_F(EventTest, OneShotListenerDisconnectsItselfWhileDispatching) {
    Receiver owner("p", &m_log);
    Signal* signal = owner.CreateSignal(u"", u"");
    signal->Connect(owner.Listen());
    // The callback needs the signal and its own handler to disconnect itself. The handler does not
    // exist yet, so the field starts as null and is filled in once CreateHandler returns.
    struct OneShot {
        Signal* signal;
        Handler* handler;
        int calls;
    } once{signal, nullptr, 0};
    // The lambda captures nothing and so can be passed as a plain function pointer. Its state
    // comes through the object pointer, here the address of once, which must stay valid as long as
    // the handler can be called.
    once.handler = owner.CreateHandler(u"", u"",
                                       new CallbackDelegate(
                                           [](void* object, const EventArgs&) {
                                               auto* self = static_cast<OneShot*>(object);
                                               ++self->calls;
                                               // This takes away the link that is being dispatched
                                               // at this moment, so the dispatch must not depend on
                                               // that link after the callback returns.
                                               self->signal->Disconnect(self->handler);
                                           },
                                           &once));
    signal->Connect(once.handler);
    // The first round reaches both listeners and the second only the permanent one, which gives
    // one call here and two entries of "p" in the log.
    signal->FireEmpty();
    signal->FireEmpty();
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(Receivers(), "pp") << "the permanent listener stays";
}

TEST_F(EventTest, DisconnectingLinksStillToComeStopsTheDispatchSafely) {
    Receiver owner("q", &m_log);
    Signal* signal = owner.CreateSignal(u"", u"");
    // Carries what the callback needs to cut off another handler: the signal being fired and the
    // handler to remove from it.
    struct Cutter {
        Signal* signal;
        Handler* victim;
    } cutter{signal, owner.Listen()};
    Handler* cut = owner.CreateHandler(u"", u"",
                                       new CallbackDelegate(
                                           [](void* object, const EventArgs&) {
                                               auto* self = static_cast<Cutter*>(object);
                                               self->signal->Disconnect(self->victim);
                                           },
                                           &cutter));
    // The cutting handler is linked first and its victim twice after it. When the callback runs,
    // both the next link and the one after that vanish, so a dispatch that had noted the next link
    // beforehand would follow one that is gone.
    signal->Connect(cut);
    signal->Connect(cutter.victim);
    signal->Connect(cutter.victim);
    signal->FireEmpty();
    EXPECT_EQ(Receivers(), "") << "the removed links are not visited";
    EXPECT_EQ(signal->LinkCount(), 1);
}

TEST_F(EventTest, RemoveHandlerUnlinksEverywhereAndFreesTheDelegate) {
    Receiver a("a", &m_log);
    Receiver b("b", &m_log);
    Signal* first = a.CreateSignal(u"", u"");
    Signal* second = b.CreateSignal(u"", u"");
    bool freed = false;
    Handler* handler = a.CreateHandler(u"", u"", new TrackedDelegate(&freed));
    Handler* other = b.Listen();
    // The handler is linked once to its owner's signal and twice to a signal of another owner, so
    // the removal has to search all signals and must not stop at the first link it finds.
    first->Connect(handler);
    first->Connect(other);
    second->Connect(handler);
    second->Connect(handler);
    // Removal does three things: it takes the links out of every signal, takes the handler out of
    // the registry and deletes it with its delegate. The checks below cover each, and the final
    // Fire shows that the neighbouring link still works.
    HandlerRegistry::RemoveHandler(handler);
    EXPECT_TRUE(freed);
    EXPECT_EQ(first->LinkCount(), 1);
    EXPECT_EQ(second->LinkCount(), 0);
    EXPECT_EQ(HandlerRegistry::Instance().Items().IndexOf(handler), -1);
    first->FireEmpty();
    EXPECT_EQ(Receivers(), "b");
}

TEST_F(EventTest, FindSignalByExactPair) {
    EventOwner owner;
    Signal* closeShow = owner.CreateSignal(u"GamePlay", u"CloseShow");
    // The same pair is registered a second time; the lookup returns the one registered first.
    Signal* second = owner.CreateSignal(u"GamePlay", u"CloseShow");
    Signal* minimise = owner.CreateSignal(u"Scratch", u"MinimiseShow");
    // These two are never found by a lookup. Empty names match each other in Matches, yet
    // FindSignal gives null for them, so the refusal of empty names lies in the lookup.
    Signal* emptyNames = owner.CreateSignal(u"", u"");
    Signal* noNames = owner.CreateSignal(nullptr, nullptr);
    const struct {
        const char16_t* source;
        const char16_t* event;
        Signal* found;
    } cases[] = {
        {u"GamePlay", u"CloseShow", closeShow},
        {u"Scratch", u"MinimiseShow", minimise},
        {u"gameplay", u"CloseShow", nullptr},
        {u"GamePlay", u"closeshow", nullptr},
        {u"GamePlay", u"", nullptr},
        {u"", u"CloseShow", nullptr},
        {u"", u"", nullptr},
        {u"Scratch", u"CloseShow", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignalRegistry::FindSignal(c.source, c.event), c.found)
            << testing::PrintToString(std::u16string(c.source)) << ", "
            << testing::PrintToString(std::u16string(c.event));
    }
    EXPECT_NE(second, closeShow);
    EXPECT_TRUE(emptyNames->Matches(u"", u"")) << "the empty text matches the empty text";
    EXPECT_FALSE(noNames->Matches(u"", u"")) << "an absent name matches nothing";
}

TEST_F(EventTest, FindApplicationHandler) {
    EventOwner owner;
    bool freed = false;
    Handler* minimise =
        owner.CreateHandler(u"Application", u"Minimise", new TrackedDelegate(&freed));
    Handler* shutdown =
        owner.CreateHandler(u"Application", u"Shutdown", new TrackedDelegate(&freed));
    // Has another source, so a search for "Timer" must fail although a handler with that event
    // exists.
    owner.CreateHandler(u"GamePlay", u"Timer", new TrackedDelegate(&freed));
    const struct {
        const char16_t* event;
        Handler* found;
    } cases[] = {
        {u"Minimise", minimise}, {u"Shutdown", shutdown}, {u"Timer", nullptr},
        {u"minimise", nullptr},  {u"", nullptr},
    };
    // Only the event is passed in; the source "Application" is fixed inside the lookup.
    for (const auto& c : cases) {
        EXPECT_EQ(HandlerRegistry::FindApplicationHandler(c.event), c.found)
            << testing::PrintToString(std::u16string(c.event));
    }
}

TEST_F(EventTest, RegisteredDirectlyFoundByName) {
    // Made without an owner, so nothing removes this signal or the handler below by itself. The
    // test takes both out again before it ends, or TearDown would count them as left over.
    Signal* timer = new Signal(u"Application", u"Timer");
    SignalRegistry::RegisterSignal(timer);
    bool freed = false;
    Handler* minimise = new Handler(u"Application", u"Minimise", new TrackedDelegate(&freed));
    HandlerRegistry::RegisterHandler(minimise);
    EXPECT_EQ(SignalRegistry::FindSignal(u"Application", u"Timer"), timer);
    EXPECT_EQ(HandlerRegistry::FindApplicationHandler(u"Minimise"), minimise);
    HandlerRegistry::RemoveHandler(minimise);
    SignalRegistry& signals = SignalRegistry::Instance();
    signals.RemoveAt(signals.IndexOf(timer));
    EXPECT_TRUE(freed);
}

TEST_F(EventTest, DestroyingAnOwnerRemovesOnlyWhatItCreated) {
    Receiver stays("s", &m_log);
    Signal* kept = stays.CreateSignal(u"Kept", u"Signal");
    Handler* keptHandler = stays.Listen(u"Kept", u"Handler");
    bool freed = false;
    {
        // Declared in an inner block so that its destruction comes before the checks, while the
        // other owner is still alive.
        Receiver goes("g", &m_log);
        goes.CreateSignal(u"Gone", u"Signal");
        Handler* goneHandler = goes.CreateHandler(u"", u"", new TrackedDelegate(&freed));
        // The handler that will go stands on both sides of the one that stays, so its removal has
        // to take out two links that are not neighbours and leave exactly the middle one.
        kept->Connect(goneHandler);
        kept->Connect(keptHandler);
        kept->Connect(goneHandler);
    }
    EXPECT_TRUE(freed) << "the owner's handler and its delegate are deleted";
    EXPECT_EQ(kept->LinkCount(), 1) << "links from other owners' signals to its handler go";
    EXPECT_EQ(SignalRegistry::FindSignal(u"Gone", u"Signal"), nullptr);
    EXPECT_EQ(SignalRegistry::FindSignal(u"Kept", u"Signal"), kept);
    // The one remaining handler is the one made by the owner that stays.
    EXPECT_EQ(HandlerRegistry::Instance().Items().Count(), 1);
    kept->FireEmpty();
    EXPECT_EQ(Receivers(), "s");
}

// At exit the registries are emptied before the globals built earlier; an owner destroyed
// after that must delete nothing a second time.
TEST_F(EventTest, OwnerOutlivingTheRegistriesDeletesNothingTwice) {
    bool freed = false;
    // Created with new so that the test can choose the moment of its destruction, after both
    // registries have been emptied.
    auto* late = new EventOwner;
    Signal* signal = late->CreateSignal(u"Late", u"Signal");
    signal->Connect(late->CreateHandler(u"", u"", new TrackedDelegate(&freed)));
    // From here on the owner's signal and handler no longer exist, although the owner was not
    // told. Its destructor must therefore not delete the things it once created without making
    // sure they are still registered.
    SignalRegistry::Instance().DeleteAll();
    HandlerRegistry::Instance().Items().DeleteAll();
    EXPECT_TRUE(freed);
    delete late;
}

TEST_F(EventTest, CloneBindsTheSameReceiver) {
    Receiver owner("c", &m_log);
    MemberDelegate<Receiver> member(&owner, &Receiver::OnEvent);
    // The clone is a separate object that belongs to the caller, but it calls the same receiver.
    // That is why the value fired through the copy arrives in the shared log.
    Delegate* copy = member.Clone();
    copy->Fire(5, 0, nullptr, 0);
    delete copy;
    int calls = 0;
    // Adding the value to the counter, and not just setting it, would also reveal a clone that
    // calls twice: the result must be exactly 3.
    CallbackDelegate callback(
        [](void* object, const EventArgs& args) { *static_cast<int*>(object) += args.Value(); },
        &calls);
    Delegate* callbackCopy = callback.Clone();
    callbackCopy->Fire(3, 0, nullptr, 0);
    delete callbackCopy;
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].value, 5);
    EXPECT_EQ(calls, 3);
}

TEST_F(EventTest, DeferredCallsQueueInOrder) {
    // The queue is shared by the whole process as well, but the fixture does not check it. The
    // test therefore asserts at the start that it is empty and clears it at the end.
    PlainPtrArray<DeferredCall>& queue = DeferredCalls();
    ASSERT_EQ(queue.Count(), 0);
    Object target;
    Object object;
    auto* withTarget = new DeferredCall{&target, &object};
    // A call without a target is queued like any other and must keep its place.
    auto* withoutTarget = new DeferredCall{nullptr, &object};
    QueueDeferredCall(withTarget);
    QueueDeferredCall(withoutTarget);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.GetAt(0), withTarget);
    EXPECT_EQ(queue.GetAt(1), withoutTarget);
    queue.DeleteAll();
}

} // namespace
