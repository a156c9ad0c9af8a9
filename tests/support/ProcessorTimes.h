#pragma once
// Where an ended child's main thread spent its time, read before the child
// is reaped, while its figures are still there: running on a processor, or
// ready to run but waiting for one that other programs held (the part a
// busy machine adds). The rest of its life it waited of its own accord.
#include <chrono>
#include <optional>
#include <sys/types.h>

namespace tavrotest {

struct ProcessorTimes {
    std::chrono::nanoseconds running{0};
    std::chrono::nanoseconds waitingForProcessor{0};
};

// Once the child has ended (not yet reaped): its times. Nothing while it
// runs; the caller reaps it after.
std::optional<ProcessorTimes> EndedChildProcessorTimes(pid_t pid);

// Its times so far, while it runs or once ended and not yet reaped.
std::optional<ProcessorTimes> ProcessorTimesOf(pid_t pid);

// Of a span of wall time in which the program's times went from `before` to
// `after`: the part it waited of its own accord, neither running nor kept
// from a processor by other programs.
std::chrono::nanoseconds WaitedOfItsOwn(std::chrono::nanoseconds wall, const ProcessorTimes& before,
                                        const ProcessorTimes& after);

}
