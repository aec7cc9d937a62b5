// CVxFrame: the tree, invalidation, visibility, geometry, the paint walk, the message child and
// the frame lists. The input walks and the focus are in CVxFrameInput.cpp.
#include "framework/CVxFrame.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/DeferredCall.h"
#include "foundation/String.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxMessageBox.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"

namespace {

// The focus outline's colour while no theme exists.
constexpr std::uint32_t kFocusColour = 0x64FF64;

// Rises through NotePaintChange and never falls; CVxApplication compares it across a paint.
uint64_t g_paintChanges = 0;

// A plain function for CallbackDelegate, which hands the frame back as void*. The cast is valid
// because HandlerA passes this as a CVxFrame pointer; a pointer to another base would not do.
void CallHandlerA(void* frame, const EventArgs& args) {
    static_cast<CVxFrame*>(frame)->OnHandlerA(args);
}

void CallHandlerB(void* frame, const EventArgs& args) {
    static_cast<CVxFrame*>(frame)->OnHandlerB(args);
}

// A frame that never joined the list is passed over, so the destructor can call this for each list
// without asking.
void Leave(ItemRefArray<CVxFrame>& list, const CVxFrame* frame) {
    const int index = list.IndexOfObject(frame);
    if (index >= 0) {
        list.RemoveAt(index);
    }
}

} // namespace

// The frame keeps its own clone of the record, so the caller may drop or reuse the one passed in.
// The calls name CVxFrame outright because a derived class's overrides cannot run before that
// class is constructed.
CVxFrame::CVxFrame(const CVxFrameParams& params) : m_params(params.Clone()) {
    if (m_params->m_animated) {
        AnimatedList().AddRef(this);
    }
    if (m_params->m_ticking) {
        CVxFrame::SetTicking(true);
    }
    CVxFrame::SetRepaintFrames(m_params->m_repaintFrames);
    m_messageChild = CVxFrame::CreateMessageChild();
}

CVxFrame::~CVxFrame() {
    // Must run while m_params and the child list still exist, as must ForgetEverywhere, which
    // finds the parent through m_params.
    ReleaseClientParent(m_client);
    Leave(AnimatedList(), this);
    Leave(RepaintList(), this);
    Leave(TickList(), this);
    Leave(OutsideList(), this);
    ForgetEverywhere();
    delete m_params;
    m_params = nullptr;
    m_messageChild = nullptr;
    m_messageBox = nullptr;
    // Last, because each child's destructor comes back here through its parent pointer. It reads
    // only m_client and m_messageChild, which are still valid although the parameter record is
    // gone.
    m_children.DeleteAll();
}

// Everything outside the frame that may name it. The parent is told too: a frame deleted while
// it is shown as a client, or while it is the message child, leaves no dangling pointer there.
// That relies on a parent pointer always naming a live frame, which ReleaseClientParent keeps.
void CVxFrame::ForgetEverywhere() {
    ForgetInputState(this);
    PlainPtrArray<DeferredCall>& calls = DeferredCalls();
    // Walked backwards, so that removing an entry does not shift one still to be looked at.
    for (int i = calls.Count() - 1; i >= 0; --i) {
        const DeferredCall* call = calls.GetAt(i);
        if (call->m_target == this || call->m_object == this) {
            calls.RemoveAt(i);
        }
    }
    if (CVxFrame* parent = m_params->m_parent) {
        if (parent->m_client == this) {
            parent->m_client = nullptr;
        }
        if (parent->m_messageChild == this) {
            parent->m_messageChild = nullptr;
            parent->m_messageBox = nullptr;
        }
    }
}

// The child goes to the end of the list, where Paint reaches it last and so draws it in front of
// its siblings.
void CVxFrame::AddChild(CVxFrame* child) {
    m_children.Add(child);
    child->SetParent(this);
}

// Index 0 is painted first, so the child lies behind its siblings.
void CVxFrame::AddChildAtBack(CVxFrame* child) {
    InsertChild(child, 0);
}

void CVxFrame::InsertChild(CVxFrame* child, int index) {
    AddChild(child);
    m_children.Move(child, index);
}

// The request climbs from parent to parent until a frame with its own version answers it; if none
// does, nothing happens.
void CVxFrame::RequestLayout() {
    if (m_params->m_parent != nullptr) {
        m_params->m_parent->RequestLayout();
    }
}

// Lets a frame be removed from within its own handler: the deletion waits for RunDeferredDeletes
// at the end of the frame step. With a target, the object is removed as that frame's child; with
// null, it is deleted directly.
void CVxFrame::DeleteLater(CVxFrame* target, Object* object) {
    QueueDeferredCall(new DeferredCall{target, object});
}

void CVxFrame::RemoveChild(CVxFrame* child) {
    const int index = m_children.IndexOf(child);
    if (index >= 0) {
        m_children.RemoveAt(index);
    }
}

void CVxFrame::DeleteChildren() {
    m_children.DeleteAll();
    // The message child is one of the children just deleted, so both pointers to it have to go as
    // well. ShowMessage does nothing from then on.
    m_messageChild = nullptr;
    m_messageBox = nullptr;
}

void CVxFrame::InvalidateTagged(int tag) {
    CVxDirtyList::Instance().Add(m_rect, tag);
    // A frame that does not clip its children adds their rectangles too, so its own need not cover
    // them. They go through Invalidate, normally with tag 0, and so are not held back even when
    // this frame's own entry is a tick.
    if (!m_params->m_clipsChildren) {
        for (int i = 0; i < m_children.Count(); ++i) {
            m_children.GetAt(i)->Invalidate();
        }
    }
}

void CVxFrame::Invalidate() {
    InvalidateTagged(0);
}

void CVxFrame::SetTicking(bool ticking) {
    const int index = TickList().IndexOfObject(this);
    if (ticking && index < 0) {
        TickList().AddRef(this);
    } else if (!ticking && index >= 0) {
        TickList().RemoveAt(index);
    }
}

// A positive count asks for that many repaints, one per first-kind render step, and 0 ends them. A
// negative count keeps the frame listed, since StepRepaintCountdowns removes it only when the
// count stands at 1.
void CVxFrame::SetRepaintFrames(int32_t count) {
    const int index = RepaintList().IndexOfObject(this);
    if (count != 0) {
        if (index < 0) {
            RepaintList().AddRef(this);
        }
    } else if (index >= 0) {
        RepaintList().RemoveAt(index);
    }
    m_repaintCountdown = count;
}

void CVxFrame::SetEnabled(bool enabled) {
    // Called before the flag is stored, so an override can still read the old state through
    // IsEnabled.
    OnEnabledChange(enabled);
    m_params->m_enabled = enabled;
    Invalidate();
}

bool CVxFrame::IsEnabled() {
    return m_params->m_enabled;
}

void CVxFrame::OnEnabledChange(bool) {}

int CVxFrame::SetVisible(bool visible) {
    // The hook runs even when the value stays the same, and its result is what the caller gets;
    // only the repaint depends on a real change.
    const int result = OnVisibleChange(visible);
    if (visible != m_params->m_visible) {
        Invalidate();
    }
    m_params->m_visible = visible;
    return result;
}

bool CVxFrame::IsVisible() {
    return m_params->m_visible;
}

int CVxFrame::OnVisibleChange(bool) {
    return 1;
}

// A client that stops being shown here, and is not a child as well, no longer names this frame
// as its parent, so it never reaches back into a frame that may be gone.
void CVxFrame::ReleaseClientParent(CVxFrame* client) {
    if (client != nullptr && client->m_params->m_parent == this && m_children.IndexOf(client) < 0) {
        client->m_params->m_parent = nullptr;
    }
}

// The former client is let go but not deleted. Setting the same client again skips the release,
// and a null client leaves the frame without one.
void CVxFrame::SetClient(CVxFrame* client) {
    if (client != m_client) {
        ReleaseClientParent(m_client);
    }
    if (client != nullptr) {
        client->SetParent(this);
    }
    m_client = client;
    Invalidate();
}

CVxFrame* CVxFrame::GetClient() {
    return m_client;
}

// Unlike SetClient(nullptr), this does not invalidate, so the old picture stays until something
// else causes a repaint.
void CVxFrame::DetachClient() {
    ReleaseClientParent(m_client);
    m_client = nullptr;
}

void CVxFrame::BringToFront(CVxFrame* child) {
    m_children.Move(child, m_children.Count() - 1);
}

int CVxFrame::GetHeight() {
    return m_height;
}

int CVxFrame::GetWidth() {
    return m_width;
}

CVxFrame* CVxFrame::GetParent() {
    return m_params->m_parent;
}

const Rect& CVxFrame::GetRect() {
    return m_rect;
}

// Created on first request, so a frame nobody listens to carries no signal; later calls return the
// same one.
Signal* CVxFrame::StylusUpSignal() {
    if (m_stylusUpSignal == nullptr) {
        m_stylusUpSignal = CreateSignal(u"", u"");
    }
    return m_stylusUpSignal;
}

Signal* CVxFrame::StylusDownSignal() {
    if (m_stylusDownSignal == nullptr) {
        m_stylusDownSignal = CreateSignal(u"", u"");
    }
    return m_stylusDownSignal;
}

// Made on first use, like the signals. The delegate holds this frame's address and leads back to
// OnHandlerA.
Handler* CVxFrame::HandlerA() {
    if (m_handlerA == nullptr) {
        m_handlerA = CreateHandler(u"", u"", new CallbackDelegate(CallHandlerA, this));
    }
    return m_handlerA;
}

Handler* CVxFrame::HandlerB() {
    if (m_handlerB == nullptr) {
        m_handlerB = CreateHandler(u"", u"", new CallbackDelegate(CallHandlerB, this));
    }
    return m_handlerB;
}

// Does nothing in a frame built without a message box. The box is moved to the end of the children
// first, so that it is painted over those added after it.
void CVxFrame::ShowMessage(const char16_t* text, bool withCancel) {
    if (m_messageChild == nullptr) {
        return;
    }
    BringToFront(m_messageChild);
    m_messageBox->SetMessageText(text);
    m_messageBox->SetShowCancel(withCancel);
    m_messageChild->SetVisible(true);
}

void CVxFrame::ShowMessageString(const String& text, bool withCancel) {
    // A string without a buffer is shown as empty text, so ShowMessage never receives null from
    // here.
    ShowMessage(text.Buffer() != nullptr ? text.Buffer() : u"", withCancel);
}

// The colour and font stay with the box: a later plain ShowMessage does not put the earlier ones
// back.
void CVxFrame::ShowMessageStyled(int32_t colour, ResourceRef* font, const char16_t* text,
                                 bool withCancel) {
    SetMessageColour(colour);
    SetMessageFont(font);
    ShowMessage(text, withCancel);
}

void CVxFrame::ShowMessageStyledString(int32_t colour, ResourceRef* font, const String& text,
                                       bool withCancel) {
    SetMessageColour(colour);
    SetMessageFont(font);
    ShowMessageString(text, withCancel);
}

void CVxFrame::SetMessageColour(int32_t colour) {
    if (m_messageBox != nullptr) {
        m_messageBox->SetAreaColour(colour);
    }
}

void CVxFrame::SetMessageFont(ResourceRef* font) {
    if (m_messageBox != nullptr) {
        m_messageBox->SetFont(font);
    }
}

// Covers the whole subtree, hidden or not, so one call on a hidden child also reaches everything
// below it.
void CVxFrame::ReleaseResources() {
    OnReleaseResources();
    if (m_client != nullptr) {
        m_client->ReleaseResources();
    }
    for (int i = 0; i < m_children.Count(); ++i) {
        m_children.GetAt(i)->ReleaseResources();
    }
}

void CVxFrame::OnReleaseResources() {}

void CVxFrame::PaintSelf(Image*, const Rect&, int) {}

// The client is painted whatever its visible flag says; hidden children give their images back
// on every paint, so memory follows what is shown.
void CVxFrame::Paint(Image* image, const Rect& clip, int alpha) {
    PaintSelf(image, clip, alpha);
    if (m_client != nullptr) {
        const Rect area = m_client->m_rect.Intersect(clip);
        // A frame that lies wholly outside the clip is skipped with everything below it. Opacity
        // is combined on the way down, so a faded parent fades its contents too.
        if (!area.IsEmpty()) {
            m_client->Paint(image, area, Image::CombineOpacity(alpha, m_client->Alpha()));
        }
    }
    for (int i = 0; i < m_children.Count(); ++i) {
        CVxFrame* child = m_children.GetAt(i);
        if (!child->IsVisible()) {
            child->ReleaseResources();
            continue;
        }
        const Rect area = child->m_rect.Intersect(clip);
        if (!area.IsEmpty()) {
            child->Paint(image, area, Image::CombineOpacity(alpha, child->Alpha()));
        }
    }
    // The overlay and then the focus outline follow the children, so they lie on top of them.
    PaintOverlay(image, clip, alpha);
    PaintFocus(image, clip, alpha);
}

void CVxFrame::PaintOverlay(Image*, const Rect&, int) {}

void CVxFrame::PaintFocus(Image* image, const Rect& clip, int alpha) {
    if (!m_params->m_focused) {
        return;
    }
    const CVxTheme* theme = CVxTheme::Instance();
    const std::uint32_t colour = theme != nullptr ? theme->Focus().m_focusColour : kFocusColour;
    const Rect& r = m_rect;
    // Two nested outlines make a border two pixels thick: for 10, 10, 50, 30 the second is drawn
    // at 11, 11, 49, 29.
    image->DrawRect(clip, alpha, r.left, r.top, r.right, r.bottom, colour);
    image->DrawRect(clip, alpha, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, colour);
}

void CVxFrame::OnHandlerA(const EventArgs&) {}

void CVxFrame::OnHandlerB(const EventArgs&) {}

// Sets the upward link only; it neither adds the frame to the new parent's children nor takes it
// out of the old one's.
void CVxFrame::SetParent(CVxFrame* parent) {
    m_params->m_parent = parent;
}

// Stores the size, then the place, then lays out what is inside. Bounds of 10, 20, 110, 70 give a
// width of 100 and a height of 50, and by default the message box and the client get the same
// bounds.
void CVxFrame::SetBounds(int left, int top, int right, int bottom) {
    m_width = right - left;
    m_height = bottom - top;
    SetRect(left, top, right, bottom);
    LayoutChildren(left, top, right, bottom);
    LayoutClient(left, top, right, bottom);
}

void CVxFrame::Relayout() {
    SetBounds(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
}

// Changes only the stored number: m_rect keeps its size, and the next SetBounds overwrites the
// value.
void CVxFrame::SetHeight(int height) {
    m_height = height;
}

void CVxFrame::SetWidth(int width) {
    m_width = width;
}

// By default only the message box is placed; a frame with other children has to position them in
// its own version.
void CVxFrame::LayoutChildren(int left, int top, int right, int bottom) {
    if (m_messageChild != nullptr) {
        m_messageChild->SetBounds(left, top, right, bottom);
    }
}

void CVxFrame::LayoutClient(int left, int top, int right, int bottom) {
    if (m_client != nullptr) {
        m_client->SetBounds(left, top, right, bottom);
    }
}

void CVxFrame::SetRect(int left, int top, int right, int bottom) {
    // Invalidated before and after the move, so that both the place left behind and the new one
    // are repainted.
    Invalidate();
    m_rect = {left, top, right, bottom};
    Invalidate();
}

CVxFrame* CVxFrame::CreateMessageChild() {
    const CVxMessageBox::Factory factory = CVxMessageBox::GetFactory();
    // Without the request in the parameters, or before a factory has been set, the frame simply
    // has no message box.
    if (!m_params->m_hasMessage || factory == nullptr) {
        return nullptr;
    }
    CVxFrameParams* record = new CVxFrameParams;
    record->m_modal = true;
    CVxFrame* box = factory(*record);
    delete record;
    if (box == nullptr) {
        return nullptr;
    }
    // A second view of the same object, kept for the calls that only a message box has. The child
    // list holds it for deletion, so this pointer must not be deleted separately.
    m_messageBox = dynamic_cast<CVxMessageBox*>(box);
    CVxFrame::AddChild(box);
    box->SetVisible(false);
    return box;
}

void CVxFrame::StepRepaintCountdowns() {
    ItemRefArray<CVxFrame>& list = RepaintList();
    // Backwards, as frames leave the list during the walk.
    for (int i = list.Count() - 1; i >= 0; --i) {
        CVxFrame* frame = list.GetAt(i)->Get();
        if (!frame->IsVisible()) {
            // A hidden frame keeps its remaining count and goes on with it once it is visible
            // again.
            continue;
        }
        frame->Invalidate();
        // The old value is compared: a count of 2 gives a repaint and becomes 1, and the next
        // repaint finds 1 and takes the frame off the list.
        if (frame->m_repaintCountdown-- == 1) {
            list.RemoveAt(i);
        }
    }
}

void CVxFrame::TickFrames() {
    ItemRefArray<CVxFrame>& list = TickList();
    for (int i = 0; i < list.Count(); ++i) {
        CVxFrame* frame = list.GetAt(i)->Get();
        CVxFrame* parent = frame->GetParent();
        // The frame and its direct parent must both be visible; a frame without a parent does not
        // tick. Tag 1 lets the render step spread these repaints.
        if (frame->IsVisible() && parent != nullptr && parent->IsVisible()) {
            frame->InvalidateTagged(1);
            ++frame->m_tickCount;
        }
    }
}

// A static inside the function is built on first use, so frames created during start-up find the
// list ready. The destructor takes a frame out of each list, so no entry outlives its frame.
ItemRefArray<CVxFrame>& CVxFrame::AnimatedList() {
    static ItemRefArray<CVxFrame> list;
    return list;
}

ItemRefArray<CVxFrame>& CVxFrame::RepaintList() {
    static ItemRefArray<CVxFrame> list;
    return list;
}

ItemRefArray<CVxFrame>& CVxFrame::TickList() {
    static ItemRefArray<CVxFrame> list;
    return list;
}

ItemRefArray<CVxFrame>& CVxFrame::OutsideList() {
    static ItemRefArray<CVxFrame> list;
    return list;
}

uint64_t CVxFrame::PaintChanges() {
    return g_paintChanges;
}

void CVxFrame::NotePaintChange() {
    ++g_paintChanges;
}

// Joins once however often it is called; the frame leaves in its destructor.
void CVxFrame::JoinOutsideList() {
    if (OutsideList().IndexOfObject(this) < 0) {
        OutsideList().AddRef(this);
    }
}

// Follows the parent links to the top, so one hidden ancestor is enough for false, whereas
// IsVisible reads this frame's own flag.
bool CVxFrame::IsShown() const {
    for (const CVxFrame* frame = this; frame != nullptr; frame = frame->m_params->m_parent) {
        if (!frame->m_params->m_visible) {
            return false;
        }
    }
    return true;
}

// A disabled ancestor counts against the frame just as a hidden one does, even when its own flags
// are both set.
bool CVxFrame::IsShownAndEnabled() const {
    for (const CVxFrame* frame = this; frame != nullptr; frame = frame->m_params->m_parent) {
        if (!frame->m_params->m_visible || !frame->m_params->m_enabled) {
            return false;
        }
    }
    return true;
}
