/*
 * Starts child programs through posix_spawn, and collects their output and exit codes.
 * SpawnProcess hands back the pid and, when stdout is captured, the read end of a pipe; the caller
 * has to close that descriptor and reap the pid with WaitForProcess. RunAndCapture does the whole
 * round: spawn, read to the end, close, wait.
 */
#include "platform/os/ProcessSpawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os {
namespace {

// Names are compared whole, up to the first '=': an extra "PATH=/x" drops the inherited
// "PATH=/bin" but leaves "PATHS=1".
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || e.substr(0, e.find('=')) == name;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into the given strings, which must stay alive and unchanged while they are
// used. The null at the end marks where the array stops.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}

std::optional<SpawnedProcess> SpawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options)
{
    if (argv.empty() || argv[0].empty())
        return std::nullopt;
    int out[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that dup2 makes
    // does not carry the flag and stays open.
    if (options.captureStdout && pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.captureStdout)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (options.captureStdout && options.mergeStderr)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // The actions run in the order they are added, so the pipe must be duplicated before this
    // closes its original descriptor.
    if (options.closeOtherFds)
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Coming last, this wins over mergeStderr when both are set.
    if (options.silenceStderr)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (int fd : options.inheritFds) {
        int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
    }
    std::vector<std::string> args(argv);
    std::vector<std::string> env = MergedEnvironment(options.environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    pid_t pid = -1;
    // Without a program, argv[0] is searched for in PATH; with one, that path is run and argv[0]
    // is only the name the child sees.
    int error = options.program.empty()
        ? posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argPointers.data(), envPointers.data())
        : posix_spawn(&pid, options.program.c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, a reader of out[0] would never reach the end of the
    // output.
    if (options.captureStdout)
        close(out[1]);
    if (error != 0) {
        if (options.captureStdout)
            close(out[0]);
        return std::nullopt;
    }
    return SpawnedProcess{pid, options.captureStdout ? out[0] : -1};
}

int WaitForProcess(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // An exit code of 3 gives 3; a child ended by a signal gives -1, as does a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TerminateProcess(pid_t pid)
{
    // Zero or a negative pid would make kill signal a whole group of processes.
    return pid > 0 && kill(pid, SIGTERM) == 0;
}

std::optional<std::pair<int, std::string>> RunAndCapture(const std::vector<std::string>& argv)
{
    SpawnOptions options;
    options.captureStdout = true;
    auto process = SpawnProcess(argv, options);
    if (!process)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // would never exit.
    for (;;) {
        ssize_t n = read(process->stdoutFd, buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(process->stdoutFd);
    return std::make_pair(WaitForProcess(process->pid), output);
}

}
