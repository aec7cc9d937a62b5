// CommandLine: one pass over the arguments for their names, then the screen variant's own
// reading of the values, so that the program and the platform agree on what they mean.
#include "game/CommandLine.h"

#include "platform/ScreenVariant.h"

namespace {

// The "=" is part of the prefix, so "--scale=2" matches "--scale" but "--scaled=2" does not; an
// empty value, as in "--scale=", still matches.
bool HasValue(const std::string& arg, const char* name) {
    const std::string prefix = std::string(name) + "=";
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    return arg.rfind(prefix, 0) == 0;
}

} // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, const char* screenEnv,
                               const char* scaleEnv) {
    CommandLine line;
    bool help = false, version = false;
    // Stops at the first problem, so a later one cannot replace it.
    for (std::size_t i = 0; i < args.size() && line.m_problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--screen" || arg == "--scale") {
            if (i + 1 == args.size()) {
                line.m_problem = arg + " needs a value";
            }
            // Steps over the value without looking at it, so in "--scale --help" the second word
            // is the value and asks for no help.
            ++i;
        } else if (HasValue(arg, "--screen") || HasValue(arg, "--scale")) {
            continue;
        } else if (!arg.empty() && arg[0] == '-') {
            // An empty argument fails this test and is reported below as unexpected.
            line.m_problem = "unknown option \"" + arg + "\"";
        } else {
            line.m_problem = "unexpected argument \"" + arg + "\"";
        }
    }
    // Values are judged only once every name is accepted, so a misspelt option is reported ahead
    // of a bad size.
    if (line.m_problem.empty()) {
        line.m_problem = ScreenVariant::FromArguments(args, screenEnv, scaleEnv).Problem();
    }
    // An error outranks help, and help outranks version, whatever their order: "--help --bogus"
    // gives Error, "--version --help" gives Help. With none of them, the action keeps its default,
    // Run.
    if (!line.m_problem.empty()) {
        line.m_action = Action::Error;
    } else if (help) {
        line.m_action = Action::Help;
    } else if (version) {
        line.m_action = Action::Version;
    }
    return line;
}

const char* CommandLine::Usage() {
    return "Usage: orvilane [--screen WxH] [--scale N]\n"
           "       orvilane --help | --version\n"
           "\n"
           "Orvilane, a Sudoku game for touch screens. The mouse is the stylus; the keyboard\n"
           "stands for the device's keys.\n"
           "\n"
           "  --screen WxH  the device screen to show: 240x320, 320x240, 240x240, 320x320,\n"
           "                480x640 (the default), 640x480 or 480x480 (or ORVILANE_SCREEN)\n"
           "  --scale N     window pixels per screen pixel, 1 to 8; by default the largest\n"
           "                that fits the desktop (or ORVILANE_SCALE)\n"
           "  --help        show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "One game runs at a time: starting it again brings the running one to the front.\n"
           "The game keeps its settings and saved game in ORVILANE_DATA_DIR, else in\n"
           "$XDG_DATA_HOME/orvilane or ~/.local/share/orvilane.\n";
}

const char* CommandLine::VersionText() {
    return "Orvilane! V2.00\n";
}
