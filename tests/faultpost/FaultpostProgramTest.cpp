// The crash-report sender as the designer starts it, on a machine without a
// desktop display: it says so in one line and ends, the dump kept.
#include "platform/os/ProcessSpawn.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FaultpostProgram, WithoutADisplayItSaysSoInOneLineAndKeepsTheDump)
{
    // The test program sits in tests/ of the build tree, the sender at its top.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "faultpost";
    ASSERT_TRUE(fs::exists(program)) << program;
    tavrotest::TempDir data;
    fs::create_directories(data / "TavroSoft" / "bug");
    const fs::path dump = data / "TavroSoft" / "bug" / "ExceptionDump1.dmp";
    tavrotest::WriteFileBytes(dump, std::string("MDMP\x93\xA7", 6) + "rest of the dump");

    os::SpawnOptions options;
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "TAVRO_VIDEO=sdl",
                           "TAVRO_DATA_DIR=" + (data / "TavroSoft").string()};
    options.captureStdout = true;
    options.mergeStderr = true;
    const auto started = std::chrono::steady_clock::now();
    auto process = os::SpawnProcess({program.string(), "bug\\ExceptionDump1.dmp"}, options);
    ASSERT_TRUE(process);
    std::string output;
    int status = -1;
    // Waited for longer than allowed, so that a slow end is told apart from
    // one that never comes.
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        pollfd readable{process->stdoutFd, POLLIN, 0};
        if (poll(&readable, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t got = read(process->stdoutFd, buffer, sizeof buffer);
            if (got > 0)
                output.append(buffer, std::size_t(got));
        }
        if (waitpid(process->pid, &status, WNOHANG) == process->pid)
            break;
        status = -1;
    }
    if (status == -1) {
        kill(process->pid, SIGKILL);
        waitpid(process->pid, nullptr, 0);
    }
    for (char buffer[4096]; ;) {
        const ssize_t got = read(process->stdoutFd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, std::size_t(got));
    }
    close(process->stdoutFd);
    ASSERT_NE(status, -1) << "still running after 30 s";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("Faultpost needs a desktop display"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(dump));
}
