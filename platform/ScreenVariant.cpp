// Parsing of the screen and scale options. An option that is not understood leaves the default
// standing; the program reports it.
#include "platform/ScreenVariant.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Takes one to five decimal digits and nothing else: a sign, a space or an empty text fails, and
// out is then left as it was. Leading zeros pass, so "00240" gives 240.
bool ParseInt(const std::string& text, int& out) {
    // Five digits reach 99999 at most, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Splits at the first x of either case; a second one falls into the height and fails there, as in
// "240x320x2". The width may already be set when the height fails, so the outputs count only on
// true.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    return x != std::string::npos && ParseInt(text.substr(0, x), width) &&
           ParseInt(text.substr(x + 1), height);
}

// The value of "--name value" or "--name=value", the last one given winning.
std::optional<std::string> OptionValue(const std::vector<std::string>& args,
                                       const std::string& name) {
    std::optional<std::string> value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A bare name as the last argument has no value and is passed over.
        if (args[i] == name && i + 1 < args.size()) {
            // The step past the value keeps it from being read as an option: "--screen --scale 2"
            // gives the screen the value "--scale" and sets no scale.
            value = args[++i];
        } else if (args[i].rfind(name + "=", 0) == 0) {
            // "--screen=" yields an empty value, which still counts as given: it keeps the
            // environment from being asked and ends as a problem.
            value = args[i].substr(name.size() + 1);
        }
    }
    return value;
}

std::vector<std::string> OwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string current;
    for (char c : all) {
        // The kernel ends each argument with a null byte, so an empty argument is kept as an empty
        // string.
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!args.empty()) {
        args.erase(args.begin());
    }
    return args;
}

} // namespace

bool ScreenVariant::IsSupported(int width, int height) {
    // The first pair is spelled out because the bare braces after it take their type from it.
    for (auto [w, h] : {std::pair{240, 320},
                        {320, 240},
                        {240, 240},
                        {320, 320},
                        {480, 640},
                        {640, 480},
                        {480, 480}}) {
        if (width == w && height == h) {
            return true;
        }
    }
    return false;
}

ScreenVariant ScreenVariant::FromArguments(const std::vector<std::string>& args,
                                           const char* screenEnv, const char* scaleEnv) {
    ScreenVariant v;
    std::optional<std::string> screen = OptionValue(args, "--screen");
    // An environment variable set to nothing counts as unset.
    if (!screen && screenEnv && *screenEnv) {
        screen = screenEnv;
    }
    if (screen) {
        int w = 0, h = 0;
        if (ParseSize(*screen, w, h) && IsSupported(w, h)) {
            v.m_width = w;
            v.m_height = h;
        } else {
            v.m_problem = "unknown screen size \"" + *screen +
                          "\" (use 240x320, 320x240, 240x240, 320x320, 480x640, 640x480, "
                          "or 480x480)";
        }
    }
    std::optional<std::string> scale = OptionValue(args, "--scale");
    if (!scale && scaleEnv && *scaleEnv) {
        scale = scaleEnv;
    }
    if (scale) {
        int s = 0;
        // 0, the stored default for fitting the desktop, cannot be asked for by number.
        if (ParseInt(*scale, s) && s >= 1 && s <= kMaxScale) {
            v.m_scale = s;
        } else {
            // Joined to a screen problem with "; ", so both are told.
            v.m_problem += (v.m_problem.empty() ? "" : "; ") + std::string("unknown scale \"") +
                           *scale + "\" (use 1 to 8)";
        }
    }
    return v;
}

const ScreenVariant& ScreenVariant::Chosen() {
    // Built on the first call, whichever static constructor makes it; later changes to the
    // environment have no effect.
    static const ScreenVariant chosen = FromArguments(
        OwnArguments(), std::getenv("ORVILANE_SCREEN"), std::getenv("ORVILANE_SCALE"));
    return chosen;
}
