#include "support/ProcessorTimes.h"

#include <fstream>
#include <string>
#include <sys/wait.h>

namespace tavrotest {

std::optional<ProcessorTimes> EndedChildProcessorTimes(pid_t pid)
{
    siginfo_t exited{};
    if (waitid(P_PID, id_t(pid), &exited, WEXITED | WNOHANG | WNOWAIT) != 0 || exited.si_pid != pid)
        return std::nullopt;
    // /proc/<pid>/schedstat: nanoseconds running, nanoseconds runnable in a
    // run queue, time slices.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long running = 0;
    long long waiting = 0;
    ProcessorTimes times;
    if (stat >> running >> waiting)
        times = {std::chrono::nanoseconds(running), std::chrono::nanoseconds(waiting)};
    return times;
}

}
