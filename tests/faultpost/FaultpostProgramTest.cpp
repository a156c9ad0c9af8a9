// The crash-report sender as the designer starts it, on a machine without a
// desktop display or with one named that is not there (a crash at log-out):
// it says so in one line and ends promptly, the dump kept.
#include "platform/os/ProcessSpawn.h"
#include "support/ProcessorTimes.h"
#include "support/SilentXServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The leak suppressions every test program carries (support/lsan): SDL's
// session bus on a display that is not there is among them.
extern "C" const char* __lsan_default_suppressions();

namespace {

struct SenderRun {
    int status = -1;
    std::string output;
    std::chrono::steady_clock::duration took{};
    tavrotest::ProcessorTimes times;
};

SenderRun RunSender(const fs::path& program, const std::vector<std::string>& environment)
{
    SenderRun run;
    os::SpawnOptions options;
    options.environment = environment;
    options.captureStdout = true;
    options.mergeStderr = true;
    const auto started = std::chrono::steady_clock::now();
    auto process = os::SpawnProcess({program.string(), "bug\\ExceptionDump1.dmp"}, options);
    if (!process)
        return run;
    // Waited for longer than allowed, so that a slow end is told apart from
    // one that never comes.
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        pollfd readable{process->stdoutFd, POLLIN, 0};
        if (poll(&readable, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t got = read(process->stdoutFd, buffer, sizeof buffer);
            if (got > 0)
                run.output.append(buffer, std::size_t(got));
        }
        if (const std::optional<tavrotest::ProcessorTimes> times = tavrotest::EndedChildProcessorTimes(process->pid)) {
            run.times = *times;
            waitpid(process->pid, &run.status, 0);
            break;
        }
    }
    run.took = std::chrono::steady_clock::now() - started;
    if (run.status == -1) {
        kill(process->pid, SIGKILL);
        waitpid(process->pid, nullptr, 0);
    }
    for (char buffer[4096]; ;) {
        const ssize_t got = read(process->stdoutFd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.output.append(buffer, std::size_t(got));
    }
    close(process->stdoutFd);
    return run;
}

}

TEST(FaultpostProgram, WithoutADisplayItSaysSoInOneLineAndKeepsTheDump)
{
    // The test program sits in tests/ of the build tree, the sender at its top.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "faultpost";
    ASSERT_TRUE(fs::exists(program)) << program;
    for (const char* display : {"", ":199"}) {
        SCOPED_TRACE(std::string("DISPLAY=") + display);
        tavrotest::TempDir data;
        fs::create_directories(data / "TavroSoft" / "bug");
        const fs::path dump = data / "TavroSoft" / "bug" / "ExceptionDump1.dmp";
        tavrotest::WriteFileBytes(dump, std::string("MDMP\x93\xA7", 6) + "rest of the dump");
        const fs::path suppressions = data / "leak-suppressions";
        tavrotest::WriteFileBytes(suppressions, __lsan_default_suppressions());

        const SenderRun run = RunSender(program, {std::string("DISPLAY=") + display, "WAYLAND_DISPLAY=", "TAVRO_VIDEO=sdl",
                                            "TAVRO_DATA_DIR=" + (data / "TavroSoft").string(),
                                            "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions.string()});
        ASSERT_NE(run.status, -1) << "still running after 30 s";
        // Its own waits and its own work, apart from the time a busy
        // machine kept it from a processor.
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        const std::string spent = std::to_string(seconds(run.took)) + " s: " + std::to_string(seconds(run.times.running))
                                  + " s running, " + std::to_string(seconds(run.times.waitingForProcessor))
                                  + " s waiting for a processor";
        EXPECT_LT(run.took - run.times.running - run.times.waitingForProcessor, std::chrono::seconds(1)) << spent;
        EXPECT_LT(run.times.running, std::chrono::seconds(2)) << spent;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find("Faultpost needs a desktop display"), std::string::npos) << run.output;
        EXPECT_TRUE(fs::exists(dump));
    }
}

// A display whose server never answers (hung at log-out) ends the sender as
// one that is not there does, only after the time it waits for the answer.
TEST(FaultpostProgram, ADisplayThatNeverAnswersIsSaidSoInOneLine)
{
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "faultpost";
    ASSERT_TRUE(fs::exists(program)) << program;
    tavrotest::SilentXServer silent;
    ASSERT_TRUE(silent.Listening()) << "no display port free on the loopback";
    tavrotest::TempDir data;
    fs::create_directories(data / "TavroSoft" / "bug");
    const fs::path dump = data / "TavroSoft" / "bug" / "ExceptionDump1.dmp";
    tavrotest::WriteFileBytes(dump, std::string("MDMP\x93\xA7", 6) + "rest of the dump");
    const fs::path suppressions = data / "leak-suppressions";
    tavrotest::WriteFileBytes(suppressions, __lsan_default_suppressions());

    const SenderRun run = RunSender(program, {"DISPLAY=" + silent.Name(), "WAYLAND_DISPLAY=", "TAVRO_VIDEO=sdl",
                                              "TAVRO_DATA_DIR=" + (data / "TavroSoft").string(),
                                              "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions.string()});
    ASSERT_NE(run.status, -1) << "still running after 30 s";
    EXPECT_LT(run.took, std::chrono::seconds(10));
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("Faultpost needs a desktop display"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dump));
}
