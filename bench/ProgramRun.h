#pragma once
// One run of a program on a watched screen with its own data folder,
// killed with the object (how a program ends is not measured).
#include "platform/os/ProcessSpawn.h"

#include "WatchedScreen.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

class ProgramRun {
public:
    ProgramRun(const WatchedScreen& screen, const std::string& program, const std::string& dataFolder)
        : screen_(screen)
    {
        os::SpawnOptions options;
        options.silenceStderr = true;
        options.environment = {"DISPLAY=" + screen.Name(), "TAVRO_DATA_DIR=" + dataFolder};
        options.program = program;
        started_ = WatchedScreen::Clock::now();
        if (auto process = os::SpawnProcess({options.program}, options))
            pid_ = process->pid;
    }
    ~ProgramRun()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        os::WaitForProcess(pid_);
        screen_.WaitForRoot();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return pid_ > 0; }
    // Ends the program as the desktop does at log-out (SIGTERM), letting it
    // save what it saves then; true when it exited by itself, not by the
    // signal.
    bool EndAsSessionEnds()
    {
        if (pid_ <= 0)
            return false;
        kill(pid_, SIGTERM);
        const int status = os::WaitForProcess(pid_);
        pid_ = -1;
        screen_.WaitForRoot();
        return status >= 0;
    }
    WatchedScreen::Clock::time_point StartedAt() const { return started_; }
    double ResidentMegabytes() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stod(line.substr(6)) / 1024.0;
        }
        return 0;
    }
    // User plus system time the program has used, all its threads.
    double CpuSeconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command name, which ends at the last ')'.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        constexpr int kUserTimeField = 12;  // utime, counted from the state field
        for (int i = 0; i < kUserTimeField - 1 && fields >> field; ++i) {
        }
        long userTicks = 0;
        long systemTicks = 0;
        fields >> userTicks >> systemTicks;
        return double(userTicks + systemTicks) / double(sysconf(_SC_CLK_TCK));
    }

private:
    const WatchedScreen& screen_;
    pid_t pid_ = -1;
    WatchedScreen::Clock::time_point started_;
};
