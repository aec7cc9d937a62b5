// CVxFrame: the base of every widget and screen, one node of the single frame tree that the
// application paints and feeds with input. A frame owns its children (index order is paint
// order, so events go from the last child to the first), shows at most one client frame that
// it does not own, and keeps its state flags in its copy of the creation record.
//
// Framework-wide state lives here too: the one focused frame, the animated, repaint-countdown,
// tick and outside lists, and the count of paints that changed their own frame. A destroyed
// frame is forgotten by the lists, by every saved focus, by the stylus capture, the editing text
// frame and the stylus auto-repeat, and by the deferred calls that name it, so nothing ever
// reaches a deleted frame.
//
// The 65 virtual operations keep their order; derived classes append theirs after them.
#pragma once

#include "foundation/EventOwner.h"
#include "foundation/ItemRefArray.h"
#include "foundation/PtrArray.h"
#include "framework/CVxFrameParams.h"
#include "platform/Rect.h"

#include <cstdint>

class CVxMessageBox;
class EventArgs;
class Handler;
class Image;
class ResourceRef;
class Signal;
class String;

class CVxFrame : public EventOwner {
public:
    // One record of a focus search: the best candidate so far and where it lies.
    struct FocusSearch {
        static constexpr int32_t kNoDistance = 1000000;

        FocusSearch(int x, int y) : m_refX(x), m_refY(y), m_bestX(x), m_bestY(y) {}
        void Drop() {
            m_best = nullptr;
            m_bestDistance = kNoDistance;
        }

        CVxFrame* m_best = nullptr;
        int m_refX;
        int m_refY;
        int m_bestX;
        int m_bestY;
        int32_t m_bestDistance = kNoDistance;
        bool m_stop = false;
    };

    explicit CVxFrame(const CVxFrameParams& params);
    CVxFrame(const CVxFrame&) = delete;
    CVxFrame& operator=(const CVxFrame&) = delete;
    ~CVxFrame() override;

    // The tree. The frame owns a child from AddChild on.
    virtual void AddChild(CVxFrame* child);
    virtual void AddChildAtBack(CVxFrame* child);
    virtual void InsertChild(CVxFrame* child, int index);
    virtual void RequestLayout();
    // Queues the removal of object from target (or, without a target, its deletion) for the end
    // of the frame step; the frame this is called on plays no part.
    virtual void DeleteLater(CVxFrame* target, Object* object);
    // Deletes the child; does nothing for a frame that is not a child.
    virtual void RemoveChild(CVxFrame* child);
    virtual void DeleteChildren();

    // Tag 0 for a change, 1 for the 250 ms tick.
    virtual void InvalidateTagged(int tag);
    virtual void Invalidate();
    virtual void SetTicking(bool ticking);
    virtual void SetRepaintFrames(int32_t count);

    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled();
    virtual void OnEnabledChange(bool enabled);
    virtual int SetVisible(bool visible);
    virtual bool IsVisible();
    virtual int OnVisibleChange(bool visible);

    virtual void SetClient(CVxFrame* client);
    virtual CVxFrame* GetClient();
    virtual void DetachClient();
    virtual void BringToFront(CVxFrame* child);
    virtual int GetHeight();
    virtual int GetWidth();
    virtual CVxFrame* GetParent();
    virtual const Rect& GetRect();

    // Created on first request and owned through the event-owner part.
    virtual Signal* StylusUpSignal();
    virtual Signal* StylusDownSignal();
    virtual Handler* HandlerA();
    virtual Handler* HandlerB();

    // Input: the key walk, a key press on the top frame, and the stylus walk.
    virtual void DispatchKey();
    virtual void KeyDown();
    virtual void OnStylus();
    virtual void DispatchStylus();
    virtual void DispatchStylusToChildren();
    virtual void DispatchStylusToClient();

    // The message box; each does nothing on a frame without one.
    virtual void ShowMessage(const char16_t* text, bool withCancel);
    virtual void ShowMessageString(const String& text, bool withCancel);
    virtual void ShowMessageStyled(int32_t colour, ResourceRef* font, const char16_t* text,
                                   bool withCancel);
    virtual void ShowMessageStyledString(int32_t colour, ResourceRef* font, const String& text,
                                         bool withCancel);
    // 0x00BBGGRR, -1 for the theme's default.
    virtual void SetMessageColour(int32_t colour);
    virtual void SetMessageFont(ResourceRef* font);

    // Drops cached images and font references down the whole subtree; holders reload lazily.
    virtual void ReleaseResources();
    virtual void OnReleaseResources();

    // Painting. Clip bounds all drawing (screen pixels); alpha is what the parent computed for
    // this frame, already including the frame's own alpha.
    virtual void PaintSelf(Image* image, const Rect& clip, int alpha);
    virtual void Paint(Image* image, const Rect& clip, int alpha);
    virtual void PaintOverlay(Image* image, const Rect& clip, int alpha);
    virtual void PaintFocus(Image* image, const Rect& clip, int alpha);

    virtual void OnHandlerA(const EventArgs& args);
    virtual void OnHandlerB(const EventArgs& args);
    virtual void SetParent(CVxFrame* parent);

    // Geometry: SetBounds is the one operation that places a frame.
    virtual void SetBounds(int left, int top, int right, int bottom);
    virtual void Relayout();
    virtual void SetHeight(int height);
    virtual void SetWidth(int width);

    // Focus.
    virtual void SetFocus();
    virtual void MoveFocus();
    virtual void FindFocusCandidate(FocusSearch& any, FocusSearch& aligned);
    virtual void SaveFocus();
    virtual void SwitchFocus(CVxFrame* frame);
    virtual void RestoreFocus();

    virtual void LayoutChildren(int left, int top, int right, int bottom);
    virtual void LayoutClient(int left, int top, int right, int bottom);
    virtual void SetRect(int left, int top, int right, int bottom);
    virtual CVxFrame* CreateMessageChild();

    // The render step's walks of the frame lists.
    static void StepRepaintCountdowns();
    static void TickFrames();
    // The rating of one focus candidate, given its rectangle.
    static void RateFocusCandidate(FocusSearch& search, CVxFrame* frame, const Rect& rect,
                                   bool mustAlign);

    // Framework-wide state.
    static CVxFrame* Focused();
    static ItemRefArray<CVxFrame>& AnimatedList();
    static ItemRefArray<CVxFrame>& RepaintList();
    static ItemRefArray<CVxFrame>& TickList();
    // Frames whose paint reads something outside the tree (the time, the power supply); each
    // joins on its first paint.
    static ItemRefArray<CVxFrame>& OutsideList();
    // Whether this frame, painted now, would show other than at its last paint though nothing
    // in the tree changed: only frames of the outside list can say so.
    virtual bool ShowsNewOutsideState() { return false; }
    // Paints so far that changed their own frame (see NotePaintChange).
    static uint64_t PaintChanges();

    const CVxFrameParams& Params() const { return *m_params; }
    bool IsModal() const { return m_params->m_modal; }
    bool IsFocusable() const { return m_params->m_focusable; }
    bool HasFocus() const { return m_params->m_focused; }
    bool ClipsChildren() const { return m_params->m_clipsChildren; }
    bool IsStylusTarget() const { return !m_params->m_notStylusTarget; }
    int Alpha() const { return m_params->m_alpha; }
    void SetAlpha(int alpha) { m_params->m_alpha = alpha; }
    void SetFocusable(bool focusable) { m_params->m_focusable = focusable; }
    PtrArray<CVxFrame>& Children() { return m_children; }
    CVxFrame* MessageChild() const { return m_messageChild; }
    // The message child seen as a box: its signals and answer; null without one.
    CVxMessageBox* MessageBox() const { return m_messageBox; }
    CVxFrame* SavedFocus() const { return m_savedFocus; }
    int32_t RepaintCountdown() const { return m_repaintCountdown; }
    int32_t TickCount() const { return m_tickCount; }
    // Visible and enabled, and so is every frame above it.
    bool IsShownAndEnabled() const;
    // Visible, and so is every frame above it.
    bool IsShown() const;

protected:
    // Called as a paint reads something outside the tree.
    void JoinOutsideList();
    // Called by a paint that changes its own frame (takes a countdown a step on), so that the
    // next paint would show or do otherwise though nothing else changed: the application does
    // not leave that paint out.
    static void NotePaintChange();
    static int CentreX(const Rect& rect) { return rect.left + (rect.right - rect.left) / 2; }
    static int CentreY(const Rect& rect) { return rect.top + (rect.bottom - rect.top) / 2; }

private:
    void ForgetEverywhere();
    void ReleaseClientParent(CVxFrame* client);
    // The focus, every saved focus, the action key's tap, the stylus capture, the editing text
    // frame and the stylus repeat stop naming the frame.
    static void ForgetInputState(CVxFrame* frame);
    static void SetFocused(CVxFrame* frame);
    static void TrackSavedFocus(CVxFrame* saver, bool saving);

    Signal* m_stylusUpSignal = nullptr;
    Signal* m_stylusDownSignal = nullptr;
    Handler* m_handlerA = nullptr;
    Handler* m_handlerB = nullptr;
    CVxFrameParams* m_params;
    CVxFrame* m_savedFocus = nullptr;
    // One of the children as well; m_messageBox is the same object seen as a box.
    CVxFrame* m_messageChild = nullptr;
    CVxMessageBox* m_messageBox = nullptr;
    int32_t m_repaintCountdown = 0;
    // 250 ms ticks received while visible; frames that flash on the tick read it.
    int32_t m_tickCount = 0;
    PtrArray<CVxFrame> m_children;
    Rect m_rect;
    CVxFrame* m_client = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
