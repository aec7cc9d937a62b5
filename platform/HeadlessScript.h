// HeadlessScript: the scripted input of a headless run, one instruction a line:
//   <frame> down|move|up <x> <y>     the stylus, in screen pixels
//   <frame> tap <x> <y>              down at <frame>, up one frame later
//   <frame> key <name> down|up       a device key by name (HeadlessScript::KeyCode)
//   <frame> screenshot <file.bmp>    the last presented frame as a 16-bit BMP (the rest of the
//                                    line is the host path)
//   <frame> print-rss                the resident memory on standard output
//   <frame> restore                  the window restored and given the focus, as a click on
//                                    the task bar would after the game minimised it
// A frame is the number of frame steps run before the instruction takes effect, so 0 acts
// before the first step. Frames never go down from one line to the next. Blank lines and lines
// starting with '#' are skipped. The script is outside input: any line that is not exactly one
// of these fails the whole script, and nothing in it names a command or a path other than the
// screenshot files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class HeadlessScript {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr int kMaxFrame = 100000000;

    struct Step {
        enum class Kind {
            StylusDown,
            StylusMove,
            StylusUp,
            KeyDown,
            KeyUp,
            Screenshot,
            PrintRss,
            Restore,
        };
        int frame = 0;
        Kind kind = Kind::PrintRss;
        int x = 0;
        int y = 0;
        int key = 0;      // device key code
        std::string path; // screenshot file
    };

    // Stylus positions must lie on a screen of this size.
    bool Parse(std::string_view text, int screenWidth, int screenHeight);
    bool Load(const std::string& path, int screenWidth, int screenHeight);

    // In frame order; for one frame, in the order of the lines.
    const std::vector<Step>& Steps() const { return m_steps; }
    // Empty after a successful parse; else the first fault, naming its line.
    const std::string& Problem() const { return m_problem; }

    // The device key code of a key name, or 0: up, down, left, right, enter (the action key),
    // escape, tab, pause, backspace, delete, shift, ctrl, space, f1 to f9, spare1 to spare8 (the
    // hardware keys no desktop key sends, in the order of the device's key list), a single
    // letter a to z or digit 0 to 9.
    static int KeyCode(std::string_view name);

private:
    bool ParseLine(std::string_view line, int lineNumber, int screenWidth, int screenHeight);
    bool Fail(int lineNumber, const std::string& problem);

    std::vector<Step> m_steps;
    std::string m_problem;
    int m_lastFrame = 0;
};
