// HeadlessScript: the strict reader of headless input scripts.
#include "platform/HeadlessScript.h"

#include "platform/HardwareKeys.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <utility>

namespace {

// Turns the text of a script into steps sorted by frame, or into one message about the first bad
// line. Load reads the file in chunks and hands the whole text to Parse, which cuts it into lines;
// ParseLine appends the steps of each line or reports through Fail. The lines must be parsed from
// top to bottom, because m_lastFrame carries the frame of one line into the check of the next. A
// failing line empties the step list, so a caller gets the whole script or none of it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimmedLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    text = TrimmedLeft(text);
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The next blank-separated word; text keeps what follows it.
std::string_view NextWord(std::string_view& text) {
    // Leading blanks go first, so an empty word can only mean that nothing is left. ParseLine's
    // loop over the arguments ends on that.
    text = TrimmedLeft(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// Plain decimal digits up to limit: no sign, no spaces, nothing after.
std::optional<int> Number(std::string_view word, int limit) {
    // Nine digits give at most 999999999, which fits an int, so the sum below cannot overflow.
    // Leading zeros count towards the nine.
    if (word.empty() || word.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > limit) {
        return std::nullopt;
    }
    return value;
}

std::string Quoted(std::string_view word) {
    std::string quoted;
    quoted.reserve(word.size() + 2);
    quoted.append(1, '"').append(word).append(1, '"');
    return quoted;
}

} // namespace

int HeadlessScript::KeyCode(std::string_view name) {
    // Names compare exactly, so "Up" is not a key. The lookups below run only when no entry here
    // matches.
    static constexpr std::array<std::pair<std::string_view, int>, 13> kNamed = {{
        {"up", HardwareKeys::kUp},
        {"down", HardwareKeys::kDown},
        {"left", HardwareKeys::kLeft},
        {"right", HardwareKeys::kRight},
        {"enter", HardwareKeys::kEnter},
        {"escape", HardwareKeys::kEscape},
        {"tab", HardwareKeys::kTab},
        {"pause", HardwareKeys::kPause},
        {"backspace", HardwareKeys::kBackspace},
        {"delete", HardwareKeys::kDelete},
        {"shift", HardwareKeys::kShift},
        {"ctrl", HardwareKeys::kCtrl},
        {"space", HardwareKeys::kSpace},
    }};
    for (const auto& [known, code] : kNamed) {
        if (name == known) {
            return code;
        }
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // A letter's code is its ASCII capital: 'c' gives 'A' + 2, which is 'C'.
        return 'A' + (name[0] - 'a');
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return name[0];
    }
    if (name.size() == 2 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
        // Relies on the function key codes being consecutive: "f3" gives kF1 + 2. "f10" has three
        // characters and falls through to 0.
        return HardwareKeys::kF1 + (name[1] - '1');
    }
    if (name.size() == 6 && name.substr(0, 5) == "spare" && name[5] >= '1' && name[5] <= '8') {
        return HardwareKeys::kSpareButton1 + (name[5] - '1');
    }
    return 0;
}

bool HeadlessScript::Load(const std::string& path, int screenWidth, int screenHeight) {
    // Cleared before the file is opened, so a failed Load does not leave the steps of an earlier
    // script behind.
    m_steps.clear();
    m_problem.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_problem = "cannot read the script " + Quoted(path);
        return false;
    }
    std::string text;
    char chunk[65536];
    // The last chunk is usually short, which makes read report failure; gcount still tells how
    // many bytes came, and they must be kept. The next read brings none and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so the text outgrows the limit by at most one chunk before it
        // is refused.
        if (text.size() > kMaxBytes) {
            m_problem = "the script " + Quoted(path) + " is larger than " +
                        std::to_string(kMaxBytes) + " bytes";
            return false;
        }
    }
    return Parse(text, screenWidth, screenHeight);
}

bool HeadlessScript::Parse(std::string_view text, int screenWidth, int screenHeight) {
    m_steps.clear();
    m_problem.clear();
    m_lastFrame = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        // Without a newline the position is npos and substr takes all that is left, so the last
        // line needs no line end.
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!ParseLine(line, lineNumber, screenWidth, screenHeight)) {
            m_steps.clear();
            return false;
        }
    }
    // A tap's up lands one frame after the lines of its own frame.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

bool HeadlessScript::Fail(int lineNumber, const std::string& problem) {
    m_problem = "line " + std::to_string(lineNumber) + ": " + problem;
    return false;
}

bool HeadlessScript::ParseLine(std::string_view line, int lineNumber, int screenWidth,
                               int screenHeight) {
    // Carriage return counts as a blank, so lines ending in CR LF read the same as those ending in
    // LF.
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') {
        return true;
    }
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
    // control characters. A carriage return inside the line is refused here, although NextWord
    // would treat it as a blank.
    if (std::any_of(content.begin(), content.end(), [](char c) {
            return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        })) {
        return Fail(lineNumber, "control character in the line");
    }
    std::string_view rest = content;
    const std::string_view frameWord = NextWord(rest);
    const std::optional<int> frame = Number(frameWord, kMaxFrame);
    if (!frame) {
        return Fail(lineNumber, "the frame " + Quoted(frameWord) + " is not a number from 0 to " +
                                    std::to_string(kMaxFrame));
    }
    // An equal frame is allowed, so several instructions can share one.
    if (*frame < m_lastFrame) {
        return Fail(lineNumber, "frame " + std::to_string(*frame) + " goes back from frame " +
                                    std::to_string(m_lastFrame) + " above");
    }
    m_lastFrame = *frame;

    Step step;
    step.frame = *frame;
    const std::string_view command = NextWord(rest);
    if (command == "screenshot") {
        // Handled before the rest is split into words, because a file name may contain spaces.
        // Five characters is the minimum, so ".bmp" alone is refused.
        const std::string_view path = Trimmed(rest);
        if (path.size() < 5 || path.substr(path.size() - 4) != ".bmp") {
            return Fail(lineNumber, "a screenshot needs a file name ending in .bmp");
        }
        step.kind = Step::Kind::Screenshot;
        step.path = std::string(path);
        m_steps.push_back(std::move(step));
        return true;
    }

    std::vector<std::string_view> words;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        words.push_back(word);
    }
    // True when the count fits; otherwise Fail stores the usage text and its false is passed on,
    // so callers only have to return.
    const auto expect = [&](std::size_t count, const char* usage) {
        return words.size() == count ||
               Fail(lineNumber, std::string("expected \"<frame> ") + usage + "\"");
    };

    if (command == "down" || command == "move" || command == "up" || command == "tap") {
        if (!expect(2, (std::string(command) + " <x> <y>").c_str())) {
            return false;
        }
        // The limit is the last pixel, not the size: a width of 320 accepts 0 to 319.
        const std::optional<int> x = Number(words[0], screenWidth - 1);
        const std::optional<int> y = Number(words[1], screenHeight - 1);
        if (!x || !y) {
            return Fail(lineNumber, "the point " + std::string(words[0]) + " " +
                                        std::string(words[1]) + " is not on the " +
                                        std::to_string(screenWidth) + "x" +
                                        std::to_string(screenHeight) + " screen");
        }
        step.x = *x;
        step.y = *y;
        // The down is pushed here as a copy, since step is reused; the up, one frame later, goes
        // through the shared push at the end. m_lastFrame stays at the tap's own frame, so the
        // next line may still name it.
        if (command == "tap") {
            step.kind = Step::Kind::StylusDown;
            m_steps.push_back(step);
            step.kind = Step::Kind::StylusUp;
            ++step.frame;
        } else {
            step.kind = command == "down"   ? Step::Kind::StylusDown
                        : command == "move" ? Step::Kind::StylusMove
                                            : Step::Kind::StylusUp;
        }
    } else if (command == "key") {
        if (!expect(2, "key <name> down|up")) {
            return false;
        }
        step.key = KeyCode(words[0]);
        if (step.key == 0) {
            return Fail(lineNumber, "unknown key " + Quoted(words[0]));
        }
        if (words[1] != "down" && words[1] != "up") {
            return Fail(lineNumber, "a key goes down or up, not " + Quoted(words[1]));
        }
        step.kind = words[1] == "down" ? Step::Kind::KeyDown : Step::Kind::KeyUp;
    } else if (command == "print-rss") {
        if (!expect(0, "print-rss")) {
            return false;
        }
        step.kind = Step::Kind::PrintRss;
    } else if (command == "restore") {
        if (!expect(0, "restore")) {
            return false;
        }
        step.kind = Step::Kind::Restore;
    } else {
        return Fail(lineNumber, "unknown instruction " + Quoted(command));
    }
    m_steps.push_back(std::move(step));
    return true;
}
