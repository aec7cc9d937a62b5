// A frame that records what the walks do to it, for the framework's tests.
#pragma once

#include "framework/CVxFrame.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"

#include <string>
#include <vector>

// Replaces a frame's paint, overlay, stylus, key and release steps with ones that write to a
// Journal, so a test can run a real walk over the tree and then compare what was recorded. Paints
// go into their own list because their clip and alpha matter; the other steps are noted as
// strings.
struct PaintCall {
    std::string who;
    Rect clip;
    int alpha;
};

// Every probe of one test writes into the same journal, so the order across frames shows.
struct Journal {
    std::vector<std::string> events;
    std::vector<PaintCall> paints;
};

inline CVxFrameParams Record(bool visible = true, bool enabled = true) {
    CVxFrameParams params;
    params.m_visible = visible;
    params.m_enabled = enabled;
    return params;
}

class FrameProbe : public CVxFrame {
public:
    // The journal is held by reference and must outlive the probe, since even the destructor
    // writes to it.
    FrameProbe(Journal& journal, std::string name, const CVxFrameParams& params = Record())
        : CVxFrame(params), m_journal(journal), m_name(std::move(name)) {}
    ~FrameProbe() override { m_journal.events.push_back("delete " + m_name); }

    // The image is never touched, so tests may paint with a null one.
    void PaintSelf(Image*, const Rect& clip, int alpha) override {
        m_journal.paints.push_back({m_name, clip, alpha});
    }
    void PaintOverlay(Image*, const Rect&, int) override {
        m_journal.events.push_back("overlay " + m_name);
    }
    void OnReleaseResources() override { m_journal.events.push_back("release " + m_name); }
    void OnStylus() override {
        const StylusState& s = StylusState::Instance();
        const char* kind = s.IsDown() ? "down" : s.IsUp() ? "up" : s.IsMove() ? "move" : "other";
        m_journal.events.push_back(m_name + " " + kind + " " + std::to_string(s.LastX()) + "," +
                                   std::to_string(s.LastY()));
        // Capture is taken on the press only, after the event is noted.
        if (m_captures && s.IsDown()) {
            StylusState::Instance().SetCapture(this);
        }
    }
    void DispatchKey() override {
        m_journal.events.push_back("key " + m_name);
        if (m_consumesKeys) {
            // A consumed key stops here; otherwise the base class carries the dispatch on. Either
            // way the probe has already noted the key.
            Keyboard::Instance().SetConsumed(true);
            return;
        }
        CVxFrame::DispatchKey();
    }

    bool m_captures = false;
    bool m_consumesKeys = false;

private:
    Journal& m_journal;
    std::string m_name;
};
