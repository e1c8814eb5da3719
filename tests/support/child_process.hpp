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

struct ProgramRun {
    int exit_code = -1;
    bool timed_out = false;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`, standard input empty, reading both outputs until it ends or the deadline.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments, Deadline deadline);

}
