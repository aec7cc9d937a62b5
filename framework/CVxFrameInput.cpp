// CVxFrame: the input state a frame takes part in (the focus, saved focuses and what a
// destroyed frame must be forgotten by). The walks are hooks here.
#include "framework/CVxFrame.h"

#include "media/StylusState.h"

namespace {

CVxFrame* g_focused = nullptr;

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

void CVxFrame::DispatchStylus() {}

void CVxFrame::DispatchStylusToChildren() {}

void CVxFrame::DispatchStylusToClient() {
    if (m_client != nullptr) {
        m_client->DispatchStylus();
    }
}

void CVxFrame::DispatchKey() {}

void CVxFrame::KeyDown() {}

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

void CVxFrame::MoveFocus() {}

void CVxFrame::FindFocusCandidate(FocusSearch&, FocusSearch&) {}

void CVxFrame::RateFocusCandidate(FocusSearch&, CVxFrame*, const Rect&, bool) {}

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
