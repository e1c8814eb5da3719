/*
 * Runs a program with both its outputs captured and waits for a child process only until a
 * deadline, killing it after that. Both pipes are polled together, because a child blocked on one
 * full pipe would never finish the other. Once they have closed or time is up, the child is reaped
 * through the same wait that tests can call for children of their own.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace wordmole::testing {

namespace {

int milliseconds_until(Deadline deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Never negative, which poll would take as waiting for ever. The upper bound keeps the value
    // within int; a longer wait just goes round the caller's loop again.
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
}

}

int wait_or_kill(pid_t pid, Deadline deadline)
{
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, which leaves room to check the deadline every 5
        // ms.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ChildGuard::~ChildGuard()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments, Deadline deadline)
{
    int out[2], err[2];
    if (::pipe(out) != 0)
        return {};
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends are closed by now; an open one would keep the reads below from ever
    // seeing the end.
    ProgramRun result;
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        const int ready = ::poll(ends, 2, milliseconds_until(deadline));
        // A poll that returns 0 after its 60 seconds is no timeout unless the deadline itself has
        // passed.
        if (ready <= 0 && std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = true;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(ends[i].fd);
                // poll skips negative descriptors, and the final clean-up does too.
                ends[i].fd = -1;
                --open;
            }
        }
    }
    for (const auto& end : ends)
        if (end.fd >= 0)
            ::close(end.fd);
    // After a timeout the deadline is now, so a child still running is killed at once. One that
    // closed its outputs but runs on gets the remaining time; if killed then, timed_out stays
    // false.
    result.exit_code = wait_or_kill(pid, result.timed_out ? std::chrono::steady_clock::now() : deadline);
    return result;
}

}
