#pragma once
// Starting other programs: always an argument vector through posix_spawn,
// never a shell command line, so no argument is ever interpreted.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace os {

struct SpawnOptions {
    // Descriptors the child keeps (every other one is closed on exec when
    // opened that way).
    std::vector<int> inheritFds;
    // NAME=value entries added to (or replacing) the parent's environment.
    std::vector<std::string> environment;
    bool captureStdout = false;
    bool silenceStderr = false;
    // Standard error goes into the standard-output pipe (with captureStdout).
    bool mergeStderr = false;
    // Every descriptor above standard error is closed in the child, whether
    // or not it was opened close-on-exec.
    bool closeOtherFds = false;
    // The program file to run; empty looks argv[0] up through PATH.
    std::string program;
};

struct SpawnedProcess {
    pid_t pid = -1;
    int stdoutFd = -1;  // read end when captureStdout
};

// argv[0] is looked up through PATH. Nothing when the program cannot start.
std::optional<SpawnedProcess> SpawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options = {});
// The exit code, or -1 when the child was killed or cannot be waited for.
int WaitForProcess(pid_t pid);
bool TerminateProcess(pid_t pid);
// Runs to the end and returns the exit code and standard output.
std::optional<std::pair<int, std::string>> RunAndCapture(const std::vector<std::string>& argv);

}
