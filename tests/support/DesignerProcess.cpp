/*
 * Runs the designer as a child process with an environment built from the settings, and looks
 * after its pid and output pipe until both are released. The constructor spawns it, WaitForExit
 * polls for its end while draining the pipe, and the destructor kills and reaps a child still
 * running. Once ended_ is set the child has been reaped, and its pid is not used again.
 */
#include "support/DesignerProcess.h"

#include "platform/os/ProcessSpawn.h"
#include "support/SdlWithoutGl.h"

#include <csignal>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The leak suppressions every test program carries (support/lsan); the
// designer started here is handed the same list.
extern "C" const char* __lsan_default_suppressions();

namespace tavrotest {

namespace {

constexpr int kPollStepMs = 50;

}

std::filesystem::path DesignerProcess::Program()
{
    // The designer lies one folder above the test program's own: /b/tests/t gives /b/tavrosoft.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tavrosoft";
}

DesignerProcess::DesignerProcess(const Settings& settings)
{
    const std::filesystem::path program = Program();
    const std::filesystem::path suppressions = settings.data / "leak-suppressions";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // designer starts.
    std::ofstream(suppressions) << __lsan_default_suppressions();
    os::SpawnOptions options;
    options.environment = {"TAVRO_VIDEO=sdl", "TAVRO_DATA_DIR=" + settings.data.string(),
                           "TAVRO_PROGRAM_DIR=" + program.parent_path().string(),
                           "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions.string()};
    if (settings.display.empty()) {
        options.environment.insert(options.environment.end(), {"DISPLAY=", "WAYLAND_DISPLAY="});
    } else {
        options.environment.push_back("DISPLAY=" + settings.display);
    }
    if (!settings.home.empty())
        options.environment.push_back("HOME=" + settings.home.string());
    if (!settings.uiMap.empty())
        options.environment.push_back("TAVRO_UI_MAP=" + settings.uiMap.string());
    if (settings.softwareRenderer)
        for (const std::string& entry : SdlWithoutGl::Environment())
            options.environment.push_back(entry);
    if (!settings.checkLeaks)
        options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    options.environment.insert(options.environment.end(), settings.environment.begin(), settings.environment.end());
    options.captureStdout = settings.captureOutput;
    options.mergeStderr = settings.captureOutput;
    options.silenceStderr = settings.silenceStderr;
    if (auto process = os::SpawnProcess({program.string()}, options)) {
        pid_ = process->pid;
        outputFd_ = process->stdoutFd;
    }
}

DesignerProcess::~DesignerProcess()
{
    if (pid_ > 0 && !ended_) {
        // SIGKILL can't be caught, so the waitpid after it does not hang on a stuck designer, and
        // it leaves no zombie.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outputFd_ >= 0)
        close(outputFd_);
}

void DesignerProcess::Signal(int signal) const
{
    // After the child is reaped the system may give its pid to another process, so no signal goes
    // out then.
    if (pid_ > 0 && !ended_)
        kill(pid_, signal);
}

void DesignerProcess::ReadOutput(int waitMs)
{
    if (outputFd_ < 0)
        return;
    pollfd readable{outputFd_, POLLIN, 0};
    while (poll(&readable, 1, waitMs) > 0) {
        char buffer[4096];
        const ssize_t got = read(outputFd_, buffer, sizeof buffer);
        if (got <= 0)
            return;
        output_.append(buffer, std::size_t(got));
        // Only the first poll may wait; the later ones just take what is already there.
        waitMs = 0;
    }
}

std::optional<int> DesignerProcess::WaitForExit(std::chrono::milliseconds limit)
{
    if (pid_ <= 0)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ended_) {
        // The processor times must be read before waitpid, which reaps the child and drops its
        // record.
        if (const std::optional<ProcessorTimes> times = EndedChildProcessorTimes(pid_)) {
            times_ = *times;
            int status = 0;
            waitpid(pid_, &status, 0);
            ended_ = true;
            // Output written just before the end is still in the pipe and is collected here.
            ReadOutput(0);
            // This is the raw wait status, not the exit code: exit code 1 gives 256.
            return status;
        }
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        if (outputFd_ >= 0)
            ReadOutput(kPollStepMs);
        else
            usleep(kPollStepMs * 1000);
    }
    // Reached when the child had already ended before this call, so the status is given only once.
    return std::nullopt;
}

}
