// CommandLine: the options the program understands, checked before anything starts:
// "--screen WxH" (or "--screen=WxH"), "--scale N" (or "--scale=N"), "--help" and "--version".
// The screen and scale may also come from ORVILANE_SCREEN and ORVILANE_SCALE, and are checked
// alike. Anything else is an error that the program reports on standard error, exiting with 2.
#pragma once

#include <string>
#include <vector>

class CommandLine {
public:
    enum class Action { Run, Help, Version, Error };
    static constexpr int kErrorExitCode = 2;

    // args excludes the program name; either environment value may be null.
    static CommandLine Parse(const std::vector<std::string>& args, const char* screenEnv,
                             const char* scaleEnv);
    static const char* Usage();
    static const char* VersionText();

    Action GetAction() const { return m_action; }
    // The first problem found, for Error; empty otherwise.
    const std::string& Problem() const { return m_problem; }

private:
    Action m_action = Action::Run;
    std::string m_problem;
};
