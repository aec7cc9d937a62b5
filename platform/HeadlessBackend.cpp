// The headless backend's bookkeeping.
#include "platform/HeadlessBackend.h"

#include "platform/TickCount.h"

#include <algorithm>
#include <optional>

// Stands in for a real window by keeping everything in memory. Input goes through Queue to the
// back of one queue, and PollEvent hands it out from the front, one message per call. In the other
// direction, Present and the message calls store what the game showed, for reading back later.
// Time is a counter that moves only through Advance, which Sleep also uses.
HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight)
    : m_width(screenWidth), m_height(screenHeight) {}

void HeadlessBackend::SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void HeadlessBackend::Queue(PlatformEvent::Kind kind, int x, int y, int key) {
    PlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    m_events.push_back(e);
}

bool HeadlessBackend::OpenWindow(const WindowSettings& settings) {
    // A failure reason works once: it moves to m_error, where ErrorText finds it, and the next
    // open succeeds. An empty reason does not fail the open.
    if (!m_failReason.empty()) {
        m_error = m_failReason;
        m_failReason.clear();
        return false;
    }
    m_settings = settings;
    m_windowOpen = true;
    m_minimised = false;
    return true;
}

void HeadlessBackend::CloseWindow() {
    if (m_windowOpen) {
        m_windowOpen = false;
        ++m_windowsClosed;
    }
}

bool HeadlessBackend::PollEvent(PlatformEvent& event) {
    // Messages queued while the window is closed are kept and come out after the next open.
    if (!m_windowOpen || m_events.empty()) {
        return false;
    }
    event = m_events.front();
    m_events.pop_front();
    return true;
}

bool HeadlessBackend::CloseRequested() {
    // Only looks through the queue, so the close message stays there for PollEvent to deliver in
    // its turn.
    return m_windowOpen &&
           std::any_of(m_events.begin(), m_events.end(), [](const PlatformEvent& e) {
               return e.kind == PlatformEvent::Kind::Quit ||
                      e.kind == PlatformEvent::Kind::WindowLost;
           });
}

void HeadlessBackend::Present(const Surface& backBuffer) {
    ++m_presented;
    m_frameWidth = backBuffer.Width();
    m_frameHeight = backBuffer.Height();
    m_frame.assign(static_cast<std::size_t>(backBuffer.Width()) * backBuffer.Height(), 0);
    for (int y = 0; y < backBuffer.Height(); ++y) {
        const std::uint16_t* row = backBuffer.Row(y);
        // Rows are copied one at a time through Row and packed without gaps, so pixel (x, y) lands
        // at y * width + x, which FramePixel relies on.
        std::copy(row, row + backBuffer.Width(),
                  m_frame.begin() + static_cast<std::ptrdiff_t>(y) * backBuffer.Width());
    }
}

std::uint16_t HeadlessBackend::FramePixel(int x, int y) const {
    // Before the first frame both sizes are 0, so every position counts as outside and reads 0.
    if (x < 0 || y < 0 || x >= m_frameWidth || y >= m_frameHeight) {
        return 0;
    }
    return m_frame[static_cast<std::size_t>(y) * m_frameWidth + x];
}

void HeadlessBackend::ShowFatalError(std::string_view title, std::string_view text) {
    m_fatalErrors.push_back(std::string(title) + ": " + std::string(text));
}

bool HeadlessBackend::ShowMessage(std::string_view title, std::string_view text) {
    m_messages.push_back(std::string(title) + ": " + std::string(text));
    return true;
}

void HeadlessBackend::Sleep(std::uint32_t milliseconds) {
    m_slept += milliseconds;
    Advance(milliseconds);
}

void HeadlessBackend::Advance(std::uint32_t milliseconds) {
    m_ticks += milliseconds;
    // The counter moves even while inactive, but the shared tick count is touched only by the
    // active backend; OnActivated pins the current value later.
    if (m_active) {
        SetFixedTickCount(m_ticks);
    }
}

void HeadlessBackend::OnActivated(bool active) {
    m_active = active;
    SetFixedTickCount(active ? std::optional<std::uint32_t>(m_ticks) : std::nullopt);
}
