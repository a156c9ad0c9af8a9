#pragma once
// The designer program started as a user starts it, for the tests that
// drive it from outside: on a given X display (or none), with its own data
// and home folders, the software SDL renderer unless asked otherwise, the
// test run's leak suppressions, and the screen map when a file is named.
// A process still running when the object goes is killed.
#include "support/ProcessorTimes.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tavrotest {

class DesignerProcess {
public:
    struct Settings {
        // ":N"; empty starts it with no display at all.
        std::string display;
        std::filesystem::path data;
        // Empty keeps the test's own HOME.
        std::filesystem::path home;
        // Empty writes no screen map.
        std::filesystem::path uiMap;
        // SDL draws without OpenGL (see SdlWithoutGl); false draws as most desktops do.
        bool softwareRenderer = true;
        // False turns the leak check at exit off (a run ended by a signal).
        bool checkLeaks = true;
        // Standard output and error are kept (Output()) instead of shared.
        bool captureOutput = false;
        bool silenceStderr = false;
        // More NAME=value entries.
        std::vector<std::string> environment;
    };

    static constexpr const char* kTitle = "TAVROSoft 2.012";

    explicit DesignerProcess(const Settings& settings);
    ~DesignerProcess();
    DesignerProcess(const DesignerProcess&) = delete;
    DesignerProcess& operator=(const DesignerProcess&) = delete;

    // The program beside the test programs' folder of the build tree.
    static std::filesystem::path Program();

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal) const;
    // The wait status once it ended within the limit, reading its output
    // meanwhile when kept.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    bool Ended() const { return ended_; }
    const std::string& Output() const { return output_; }
    // Once it ended: its main thread's time running and waiting for a
    // processor (see ProcessorTimes).
    const ProcessorTimes& Times() const { return times_; }

private:
    // What it wrote, waiting up to waitMs for the first of it.
    void ReadOutput(int waitMs);

    pid_t pid_ = -1;
    int outputFd_ = -1;
    bool ended_ = false;
    std::string output_;
    ProcessorTimes times_;
};

}
