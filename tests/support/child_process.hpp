// Child processes of a test with a deadline: one that hangs is killed, and the test fails instead of waiting
// for ctest's timeout.
#pragma once

#include "support/http_client.hpp"

#include <sys/types.h>

#include <string>
#include <vector>

namespace wordmole::testing {

// The child's exit code, or -1 when a signal ended it or it was killed at the deadline.
int wait_or_kill(pid_t pid, Deadline deadline);

// Kills and reaps the child when the test leaves early (a failed assertion), so that none outlives it;
// release() once the test has reaped it itself.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : m_pid(pid) {}
    ~ChildGuard();
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    void release() { m_pid = -1; }

private:
    pid_t m_pid;
};

struct ProgramRun {
    int exit_code = -1;
    bool timed_out = false;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`, standard input empty, reading both outputs until it ends or the deadline.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments, Deadline deadline);

}
