/*
 * Reads a process's scheduler figures from /proc and uses them to split a span of wall time.
 */
#include "support/ProcessorTimes.h"

#include <fstream>
#include <string>
#include <sys/wait.h>

namespace tavrotest {

std::optional<ProcessorTimes> EndedChildProcessorTimes(pid_t pid)
{
    siginfo_t exited{};
    // WNOWAIT leaves the child unreaped, so its /proc entry remains. With WNOHANG the call also
    // succeeds while the child runs, leaving si_pid 0.
    if (waitid(P_PID, id_t(pid), &exited, WEXITED | WNOHANG | WNOWAIT) != 0 || exited.si_pid != pid)
        return std::nullopt;
    // Unreadable figures become zeros, because nothing would mean the child still runs.
    return ProcessorTimesOf(pid).value_or(ProcessorTimes{});
}

std::optional<ProcessorTimes> ProcessorTimesOf(pid_t pid)
{
    // /proc/<pid>/schedstat: nanoseconds running, nanoseconds runnable in a
    // run queue, time slices.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long running = 0;
    long long waiting = 0;
    if (!(stat >> running >> waiting))
        return std::nullopt;
    return ProcessorTimes{std::chrono::nanoseconds(running), std::chrono::nanoseconds(waiting)};
}

std::chrono::nanoseconds WaitedOfItsOwn(std::chrono::nanoseconds wall, const ProcessorTimes& before,
                                        const ProcessorTimes& after)
{
    // Of 100 ms, 30 running and 20 queued leave 50.
    return wall - (after.running - before.running) - (after.waitingForProcessor - before.waitingForProcessor);
}

}
