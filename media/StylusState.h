// The global stylus state that the application fills from stylus messages and frames read: the
// kind of the event being delivered, its positions, whether the stylus is pressed, the frame
// that captured it, the one text frame that edits, and the stylus auto-repeat that a held
// control may ask for (first repeat 21 frames after the request, then every interval + 1).
// Positions are screen pixels; the game class never delivers one outside the screen.
#pragma once

class CVxFrame;

class StylusState {
public:
    static constexpr int kFirstRepeatPeriod = 20;

    static StylusState& Instance();

    StylusState() = default;
    virtual ~StylusState();
    StylusState(const StylusState&) = delete;
    StylusState& operator=(const StylusState&) = delete;

    // The application's record of each event before it is offered to the frames; each leaves
    // the event unhandled. A move while not pressed records nothing and answers false.
    void RecordDown(int x, int y);
    bool RecordMove(int x, int y);
    void RecordUp(int x, int y);
    // A second tap at (x, y), not pressed; nothing on the desktop delivers one.
    void RecordSecondTap(int x, int y);

    // A control that wants repeats while it is held asks on each of its stylus events. The
    // repeat belongs to the press: a request while the stylus is up is ignored.
    void RequestRepeat(CVxFrame* control, int interval);
    // Ends any repeat: nothing enabled, no repeater, nothing due.
    void CancelRepeat();
    // Withdraws the request but keeps the repeater and its timing, so that the control under
    // the stylus can ask again on the repeated event and carry on where it was.
    void ClearRepeatRequest() { m_repeatEnabled = false; }
    // One frame step of the repeat counting.
    void StepRepeat();
    bool RepeatDue() const { return m_repeatDue; }
    void ClearRepeatDue() { m_repeatDue = false; }

    bool IsDown() const { return m_down; }
    bool IsUp() const { return m_up; }
    bool IsSecondTap() const { return m_secondTap; }
    bool IsMove() const { return m_move; }
    int CurrentX() const { return m_currentX; }
    int CurrentY() const { return m_currentY; }
    int DeltaX() const { return m_deltaX; }
    int DeltaY() const { return m_deltaY; }
    int LastX() const { return m_lastX; }
    int LastY() const { return m_lastY; }
    int PreviousX() const { return m_previousX; }
    int PreviousY() const { return m_previousY; }
    int DownX() const { return m_downX; }
    int DownY() const { return m_downY; }
    bool Pressed() const { return m_pressed; }
    bool RepeatEnabled() const { return m_repeatEnabled; }
    CVxFrame* Repeater() const { return m_repeater; }
    int RepeatCount() const { return m_repeatCount; }
    int RepeatInterval() const { return m_repeatInterval; }
    int RepeatPeriod() const { return m_repeatPeriod; }

    bool Handled() const { return m_handled; }
    void SetHandled(bool handled) { m_handled = handled; }
    CVxFrame* Capture() const { return m_capture; }
    void SetCapture(CVxFrame* frame) { m_capture = frame; }
    void ReleaseCapture() { m_capture = nullptr; }
    CVxFrame* ActiveText() const { return m_activeText; }
    void SetActiveText(CVxFrame* frame) { m_activeText = frame; }

private:
    void SetKind(bool down, bool up, bool move);

    bool m_down = false;
    bool m_up = false;
    bool m_secondTap = false;
    bool m_move = false;
    int m_currentX = 0;
    int m_currentY = 0;
    int m_deltaX = 0;
    int m_deltaY = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_previousX = 0;
    int m_previousY = 0;
    int m_downX = 0;
    int m_downY = 0;
    bool m_pressed = false;
    bool m_repeatEnabled = false;
    CVxFrame* m_repeater = nullptr;
    bool m_repeatDue = false;
    int m_repeatCount = 0;
    int m_repeatInterval = 0;
    int m_repeatPeriod = 0;
    bool m_handled = true;
    CVxFrame* m_capture = nullptr;
    CVxFrame* m_activeText = nullptr;
};
