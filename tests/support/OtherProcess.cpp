/*
 * Keeps a sleeping child process, with its pid as the one shared state: above 0 while there is a
 * child to end, 0 otherwise.
 */
#include "support/OtherProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tavrotest {

OtherProcess::OtherProcess()
{
    char program[] = "sleep";
    char seconds[] = "600";
    char* argv[] = {program, seconds, nullptr};
    if (posix_spawnp(&pid_, program, nullptr, nullptr, argv, environ) != 0)
        pid_ = 0;
    EXPECT_GT(pid_, 0) << "sleep could not be started";
}

OtherProcess::~OtherProcess()
{
    End();
}

os::ProcessStamp OtherProcess::Stamp() const
{
    return {pid_, os::ProcessStamp::Current().host, os::ProcessStamp::StartTicksOf(pid_).value_or(0)};
}

void OtherProcess::End()
{
    // Makes a second End, such as the destructor's, do nothing; kill with pid 0 would signal the
    // caller's own process group.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

}
