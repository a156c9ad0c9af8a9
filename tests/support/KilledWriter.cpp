/*
 * Forks a child to run the work and waits on a pipe for its one-byte sign.
 */
#include "support/KilledWriter.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrotest {

bool KillWhenReady(const std::function<void(const std::function<void()>& ready)>& work)
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        work([&] {
            (void)!write(ready[1], "w", 1);
            pause();
        });
        // Ends the child without the parent's exit handlers or buffered output running twice.
        _exit(0);
    }
    // With the parent's write end open, read would never see the end of a silent child.
    close(ready[1]);
    char byte = 0;
    const bool said = child > 0 && read(ready[0], &byte, 1) == 1;
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(ready[0]);
    return said;
}

}
