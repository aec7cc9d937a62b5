// ChildProcess: a program run by a test, with extra environment variables, its standard output
// and error read back through pipes (merged or not), its exit code and a way to signal it. Lines
// are read, and the child waited for, with a time limit, so that a child that hangs fails the
// test instead of stalling it.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class ChildProcess {
public:
    // program and its arguments; env adds NAME=VALUE pairs to this process's environment (an
    // empty value unsets the variable). With honourPermissions the child is held to file
    // permissions even when the tests run as root (it loses the power to override them), so
    // that a read-only folder is read-only to it.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::pair<std::string, std::string>>& env = {},
                 bool honourPermissions = false) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        m_pid = ::fork();
        if (m_pid < 0) {
            throw std::runtime_error("fork");
        }
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (const auto& [name, value] : env) {
                if (value.empty()) {
                    ::unsetenv(name.c_str());
                } else {
                    ::setenv(name.c_str(), value.c_str(), 1);
                }
            }
            if (honourPermissions && ::geteuid() == 0) {
                for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
                    if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
                        ::_exit(126);
                    }
                }
            }
            std::vector<char*> args;
            for (const std::string& a : argv) {
                args.push_back(const_cast<char*>(a.c_str()));
            }
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (!m_status) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        ::close(m_out);
        if (m_err >= 0) {
            ::close(m_err);
        }
    }

    // The next line of standard output without its newline; nullopt at its end or after the
    // time limit.
    std::optional<std::string>
    ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return NextLine(m_out, m_outBuffer, limit);
    }
    // The same for standard error.
    std::optional<std::string>
    ReadErrorLine(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return NextLine(m_err, m_errBuffer, limit);
    }

    void Signal(int signal) { ::kill(m_pid, signal); }
    pid_t Pid() const { return m_pid; }

    // Whether the child has ended, without waiting; Wait() then answers at once.
    bool HasEnded() {
        if (!m_status) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
                return false;
            }
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return true;
    }

    // Waits for the end; the exit code, or 128 + the signal that ended it. A child that has not
    // ended within the limit is killed, and kNeverEnded is the answer. What the child writes
    // meanwhile is read, so that a full pipe cannot hold up its end, and stays to be read.
    static constexpr int kNeverEnded = -1;
    int Wait(std::chrono::milliseconds limit = std::chrono::minutes(2)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!HasEnded()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(m_pid, SIGKILL);
                int status = 0;
                ::waitpid(m_pid, &status, 0);
                m_status = kNeverEnded;
                break;
            }
            TakeWaitingOutput();
            ::usleep(2000);
        }
        return *m_status;
    }

    // Everything still to come on standard output, or on standard error, until the child ends
    // (or, for a child that goes on writing, until the limit).
    std::string RestOfOutput() { return Drain(m_out, m_outBuffer); }
    std::string Errors() { return Drain(m_err, m_errBuffer); }
    // Reads what is already waiting on both pipes, without waiting, so that a child that writes
    // much while the test looks elsewhere is not held up by a full pipe. Lines read stay to be
    // read.
    void TakeWaitingOutput() {
        while (m_out >= 0 && Fill(m_out, m_outBuffer, 0)) {
        }
        while (m_err >= 0 && Fill(m_err, m_errBuffer, 0)) {
        }
    }
    // Stops reading standard error, as a terminal that goes away does: the child's later writes
    // there fail, or end it by SIGPIPE unless it ignores that. Errors() is empty from then on.
    void CloseErrors() { ::close(std::exchange(m_err, -1)); }

private:
    static std::optional<std::string> NextLine(int fd, std::string& buffer,
                                               std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t newline = buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer.substr(0, newline);
                buffer.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (fd < 0 || left.count() <= 0 || !Fill(fd, buffer, static_cast<int>(left.count()))) {
                return std::nullopt;
            }
        }
    }
    static bool Fill(int fd, std::string& buffer, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    static std::string Drain(int fd, std::string& buffer) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (fd >= 0 && std::chrono::steady_clock::now() < deadline && Fill(fd, buffer, 20000)) {
        }
        return std::exchange(buffer, std::string());
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_outBuffer;
    std::string m_errBuffer;
    std::optional<int> m_status;
};
