// From a crash of the designer to the upload: the designer's crash handler
// writes the dump and names it to the sender, and the sender's dialog checks
// and uploads exactly that file.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "faultpost/CFaultpostDlg.h"
#include "faultpost/FaultpostSettings.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace crash_to_upload_test {

// Stores to an address in the unmapped first page, which raises SIGSEGV. The volatile access keeps
// the store from being optimised away, and the attributes keep a sanitizer from turning it into a
// report of its own.
__attribute__((noinline, no_sanitize("address", "undefined"))) void Fault()
{
    *reinterpret_cast<volatile int*>(0x10) = 1;
}

// What the crash handler handed to the sender, once the sender has run.
std::string WaitForSenderArgument(const fs::path& file)
{
    // The sender may still be running when the crashed child has been reaped, so its file is
    // polled for up to 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = fs::exists(file) ? tavrotest::ReadFileBytes(file) : "";
        // The shell creates the file empty before printf writes, so only a closing newline shows
        // that the argument is complete.
        if (!text.empty() && text.back() == '\n')
            return text.substr(0, text.size() - 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

TEST(CrashToUpload, TheDumpOfACrashIsAcceptedAndUploaded)
{
    tavrotest::TempDir root;
    const fs::path data = root / "user";
    const fs::path program = root / "program";
    fs::create_directories(program / "data");
    tavrotest::WriteFileBytes(program / "data" / "faultpost",
        "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + (root / "argument").string() + "'\n");
    fs::permissions(program / "data" / "faultpost", fs::perms::owner_all);

    // The crash happens in a forked child: the signal kills that process and the environment
    // changes stay out of the test's own.
    const pid_t child = fork();
    if (child == 0) {
        setenv("TAVRO_DATA_DIR", data.c_str(), 1);
        setenv("TAVRO_PROGRAM_DIR", program.c_str(), 1);
        CTAVROSoftApp app;
        app.InstallCrashHandler();
        Fault();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Fails if the child reached _exit or the handler ended it normally instead of letting the
    // signal kill it.
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string argument = WaitForSenderArgument(root / "argument");
    ASSERT_EQ(argument.rfind("bug\\ExceptionDump", 0), 0u) << argument;

    // Cuts the four characters of "bug\", because a backslash does not separate directories here.
    const fs::path dump = data / "bug" / argument.substr(4);
    ASSERT_TRUE(fs::is_regular_file(dump));
    // Read now, because the file is gone after the upload.
    const std::string bytes = tavrotest::ReadFileBytes(dump);

    os::TestHarness harness({640, 400});
    tavrotest::ScriptedPrompts prompts;
    tavrotest::LoopbackHttpServer server;
    FaultpostSettings settings;
    settings.endpoint = os::FromUtf8(server.Url("/Accept.aspx"));
    CFaultpostDlg dialog(settings, data, os::FromUtf8(argument));
    ASSERT_TRUE(dialog.Create(CFaultpostDlg::kIdd, nullptr));
    dialog.ShowWindow(os::SW_SHOW);
    harness.Pump();
    const os::HWND ok = harness.FindById(dialog.m_hWnd, os::IDOK);
    harness.Click(ok);
    // OK is disabled while the upload runs, so the checks wait until it is enabled again.
    harness.System().RunLoopWhile([&] { return !os::IsWindowEnabled(ok); });

    EXPECT_TRUE(prompts.Texts().empty());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find(bytes), std::string::npos) << "the whole dump is in the body";
    EXPECT_FALSE(fs::exists(dump));
}

}
