// CVxFrame: the stylus walk with capture and modality, the key walk, the action key's tap and
// the keyboard focus with its search.
//
// The action key taps the focused frame only while it and every frame above it are shown and
// enabled; a hidden focused frame still starts focus moves, so the direction keys keep working.
// While a text frame is editing, Enter and the action key belong to it: they go to that frame
// and tap nothing.
#include "framework/CVxFrame.h"

#include "foundation/Signal.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"

namespace {

CVxFrame* g_focused = nullptr;
// The frame the action key is tapping, cleared when the tap's down destroys it.
CVxFrame* g_tapping = nullptr;

// The frames whose saved focus is set, so that a destroyed frame can be forgotten by them.
ItemRefArray<CVxFrame>& FocusSavers() {
    static ItemRefArray<CVxFrame> savers;
    return savers;
}

} // namespace

CVxFrame* CVxFrame::Focused() {
    return g_focused;
}

void CVxFrame::ForgetInputState(CVxFrame* frame) {
    if (g_focused == frame) {
        g_focused = nullptr;
    }
    if (g_tapping == frame) {
        g_tapping = nullptr;
    }
    TrackSavedFocus(frame, false);
    StylusState& stylus = StylusState::Instance();
    if (stylus.Capture() == frame) {
        stylus.ReleaseCapture();
    }
    if (stylus.ActiveText() == frame) {
        stylus.SetActiveText(nullptr);
    }
    if (stylus.Repeater() == frame) {
        stylus.CancelRepeat();
    }
}

void CVxFrame::SetFocused(CVxFrame* frame) {
    g_focused = frame;
}

// Saving (a saver with a saved frame) or forgetting (a frame being destroyed: as a saver and as
// the frame saved).
void CVxFrame::TrackSavedFocus(CVxFrame* frame, bool saving) {
    ItemRefArray<CVxFrame>& savers = FocusSavers();
    const int index = savers.IndexOfObject(frame);
    if (saving) {
        if (index < 0) {
            savers.AddRef(frame);
        }
        return;
    }
    if (index >= 0) {
        savers.RemoveAt(index);
    }
    for (int i = savers.Count() - 1; i >= 0; --i) {
        CVxFrame* saver = savers.GetAt(i)->Get();
        if (saver->m_savedFocus == frame) {
            saver->m_savedFocus = nullptr;
            savers.RemoveAt(i);
        }
    }
}

void CVxFrame::OnStylus() {}

void CVxFrame::DispatchStylus() {
    if (!IsEnabled() || !IsVisible()) {
        return;
    }
    StylusState& stylus = StylusState::Instance();
    if (!stylus.Handled() &&
        (!m_params->m_clipsChildren || m_rect.Contains(stylus.LastX(), stylus.LastY()))) {
        DispatchStylusToChildren();
    }
    if (!stylus.Handled()) {
        DispatchStylusToClient();
    }
    if (stylus.Handled()) {
        return;
    }
    CVxFrame* capture = stylus.Capture();
    const bool hit =
        capture == this || (capture == nullptr && m_rect.Contains(stylus.LastX(), stylus.LastY()));
    if (hit && !m_params->m_notStylusTarget) {
        stylus.SetHandled(true);
        OnStylus();
    }
}

// A shown, enabled modal child takes every event that reaches it, wherever its point lies.
void CVxFrame::DispatchStylusToChildren() {
    StylusState& stylus = StylusState::Instance();
    for (int i = m_children.Count() - 1; i >= 0 && !stylus.Handled(); --i) {
        CVxFrame* child = m_children.GetAt(i);
        child->DispatchStylus();
        // The walk may have removed children; the index stays within the array.
        if (i >= m_children.Count() || m_children.GetAt(i) != child) {
            continue;
        }
        if (child->IsModal() && child->IsVisible() && child->IsEnabled()) {
            if (stylus.IsDown()) {
                child->StylusDownSignal()->FireEmpty();
            } else if (stylus.IsUp()) {
                child->StylusUpSignal()->FireEmpty();
            }
            stylus.SetHandled(true);
        }
    }
}

void CVxFrame::DispatchStylusToClient() {
    if (m_client != nullptr) {
        m_client->DispatchStylus();
    }
}

void CVxFrame::DispatchKey() {
    Keyboard& keyboard = Keyboard::Instance();
    if (keyboard.Consumed()) {
        return;
    }
    for (int i = m_children.Count() - 1; i >= 0 && !keyboard.Consumed(); --i) {
        CVxFrame* child = m_children.GetAt(i);
        if (child->IsEnabled()) {
            child->DispatchKey();
        }
    }
    if (!keyboard.Consumed() && m_client != nullptr && m_client->IsEnabled()) {
        m_client->DispatchKey();
    }
}

void CVxFrame::KeyDown() {
    Keyboard& keyboard = Keyboard::Instance();
    StylusState& stylus = StylusState::Instance();
    CVxFrame* focused = Focused();
    CVxFrame* editing = stylus.ActiveText();
    if (keyboard.Action() && editing != nullptr) {
        if (editing->IsEnabled()) {
            editing->DispatchKey();
        }
    } else if (focused != nullptr && keyboard.Action()) {
        if (focused->IsShownAndEnabled()) {
            const int x = CentreX(focused->m_rect);
            const int y = CentreY(focused->m_rect);
            g_tapping = focused;
            stylus.RecordDown(x, y);
            focused->OnStylus();
            stylus.RecordUp(x, y);
            if (g_tapping != nullptr) {
                g_tapping->OnStylus();
            }
            g_tapping = nullptr;
            stylus.ReleaseCapture();
            keyboard.SetConsumed(true);
        }
    } else if (focused != nullptr) {
        MoveFocus();
    }
    if (!keyboard.Consumed()) {
        DispatchKey();
    }
}

void CVxFrame::SetFocus() {
    if (!m_params->m_focusable) {
        return;
    }
    if (CVxFrame* previous = Focused()) {
        previous->m_params->m_focused = false;
        previous->Invalidate();
    }
    m_params->m_focused = true;
    SetFocused(this);
    Invalidate();
}

void CVxFrame::MoveFocus() {
    CVxFrame* focused = Focused();
    if (focused == nullptr) {
        return;
    }
    const int x = CentreX(focused->m_rect);
    const int y = CentreY(focused->m_rect);
    FocusSearch any(x, y);
    FocusSearch aligned(x, y);
    FindFocusCandidate(any, aligned);
    if (aligned.m_best != nullptr) {
        aligned.m_best->SetFocus();
    } else if (any.m_best != nullptr) {
        any.m_best->SetFocus();
    }
}

// Front to back: a frame that is a stylus target and cannot take the focus hides the candidates
// already found in front of it whose centre lies on it.
void CVxFrame::FindFocusCandidate(FocusSearch& any, FocusSearch& aligned) {
    if (IsModal() && IsVisible() && IsEnabled()) {
        any.Drop();
        aligned.Drop();
    }
    if (!m_params->m_focusable && !m_params->m_notStylusTarget) {
        for (FocusSearch* search : {&any, &aligned}) {
            if (search->m_best != nullptr && m_rect.Contains(search->m_bestX, search->m_bestY)) {
                search->Drop();
            }
        }
    }
    for (int i = m_children.Count() - 1; i >= 0 && !any.m_stop; --i) {
        CVxFrame* child = m_children.GetAt(i);
        if (child->IsEnabled() && child->IsVisible()) {
            child->FindFocusCandidate(any, aligned);
        }
    }
    if (!any.m_stop && m_client != nullptr && m_client->IsEnabled() && m_client->IsVisible()) {
        m_client->FindFocusCandidate(any, aligned);
    }
    if (any.m_stop) {
        return;
    }
    if (this != Focused() && m_params->m_focusable && IsVisible() && IsEnabled()) {
        RateFocusCandidate(any, this, m_rect, false);
        RateFocusCandidate(aligned, this, m_rect, true);
    }
    if (IsModal()) {
        any.m_stop = true;
    }
}

void CVxFrame::RateFocusCandidate(FocusSearch& search, CVxFrame* frame, const Rect& rect,
                                  bool mustAlign) {
    const int cx = CentreX(rect);
    const int cy = CentreY(rect);
    const int dx = cx - search.m_refX;
    const int dy = cy - search.m_refY;
    const int64_t distance = int64_t{dx} * dx + int64_t{dy} * dy;
    if (distance >= search.m_bestDistance) {
        return;
    }
    const Keyboard& keyboard = Keyboard::Instance();
    const int rx = search.m_refX;
    const int ry = search.m_refY;
    const bool across = rect.top < ry && ry < rect.bottom;
    const bool along = rect.left < rx && rx < rect.right;
    bool accepted;
    if (keyboard.Left()) {
        accepted = dx < 0 && (!mustAlign || across);
    } else if (keyboard.Right()) {
        accepted = dx > 0 && (!mustAlign || across);
    } else if (keyboard.Up()) {
        accepted = dy < 0 && (!mustAlign || along);
    } else if (keyboard.Down()) {
        accepted = dy > 0 && (!mustAlign || along);
    } else {
        accepted = false;
    }
    if (!accepted) {
        return;
    }
    search.m_best = frame;
    search.m_bestX = cx;
    search.m_bestY = cy;
    search.m_bestDistance = static_cast<int32_t>(distance);
}

void CVxFrame::SaveFocus() {
    m_savedFocus = Focused();
    if (m_savedFocus != nullptr) {
        TrackSavedFocus(this, true);
    }
}

void CVxFrame::SwitchFocus(CVxFrame* frame) {
    if (frame != nullptr) {
        SaveFocus();
        frame->SetFocus();
    }
}

void CVxFrame::RestoreFocus() {
    if (m_savedFocus != nullptr) {
        m_savedFocus->SetFocus();
        m_savedFocus = nullptr;
    }
}
