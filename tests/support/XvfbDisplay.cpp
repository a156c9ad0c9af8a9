/*
 * Starts Xvfb and learns its display from a pipe, into which the server writes the number it chose
 * and a newline once clients can connect. Without a number the name stays empty, yet a process
 * that was spawned is still ended by the destructor.
 */
#include "support/XvfbDisplay.h"

#include "platform/os/ProcessSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tavrotest {

bool XvfbDisplay::Installed()
{
    auto found = os::RunAndCapture({"sh", "-c", "command -v Xvfb"});
    return found && found->first == 0;
}

XvfbDisplay::XvfbDisplay(int width, int height)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    os::SpawnOptions options;
    options.inheritFds = {fds[1]};
    options.silenceStderr = true;
    auto process = os::SpawnProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp"},
                                    options);
    // With our write end closed, an Xvfb that dies early ends the loop below by end of file, not
    // after 10 seconds.
    close(fds[1]);
    if (process) {
        pid_ = process->pid;
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char ch = 0;
        while (poll(&wait, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        if (!number.empty())
            name_ = ":" + number;
    }
    close(fds[0]);
}

XvfbDisplay::~XvfbDisplay()
{
    if (pid_ > 0) {
        os::TerminateProcess(pid_);
        os::WaitForProcess(pid_);
    }
}

}
