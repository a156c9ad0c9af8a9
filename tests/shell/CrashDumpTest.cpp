// Crashes run in a forked child below a supervisor that adopts orphans, so
// the test knows when every sender the crash started has finished.
#include "platform/os/MinidumpWriter.h"
#include "shell/CTAVROSoftApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <barrier>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace crash_dump_test {

// 14:05:09 on 3 March 2021, UTC.
constexpr std::int64_t kCrashTime = 1614780309;
// Nothing is mapped this low, so a store here faults; being nonzero, the address can be told from
// a dump field left empty.
constexpr std::uintptr_t kFaultAddress = 0x10;
// The digits at the end are the fixed crash time without padding: 2021, 3, 3, 14, 5, 9 give
// 2021331459.
const char* const kDumpName = "ExceptionDump2.0120002021331459.dmp";

std::int64_t FixedClock()
{
    return kCrashTime;
}

// Kept out of line so that the fault lies inside a function whose address the test can compare,
// and free of sanitizer checks so that the plain store itself raises the signal.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteToLowAddress()
{
    *reinterpret_cast<volatile int*>(kFaultAddress) = 1;
}

// Volatile, so the compiler cannot take the recursion as endless and reshape it.
volatile bool keepRecursing = true;

// Each frame keeps a kilobyte until the stack runs out.
__attribute__((noinline, no_sanitize("address", "undefined"))) int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    // Reading the frame after the call keeps this from becoming a tail call, which would reuse one
    // frame and never exhaust the stack.
    return keepRecursing ? Recurse(depth + 1) + frame[0] : 0;
}

// A worker thread records its id, then faults.
void CrashOnWorker(const fs::path& tidFile)
{
    std::thread worker([&] {
        FILE* out = std::fopen(tidFile.c_str(), "w");
        std::fprintf(out, "%ld", long(syscall(SYS_gettid)));
        // The id must be on disk before the fault, as nothing after the store runs.
        std::fclose(out);
        WriteToLowAddress();
    });
    worker.join();
}

// One of the two fields tells the ending: a signal leaves the exit code at -1, a normal exit
// leaves the signal at 0.
struct Outcome {
    int signal = 0;       // the crashing child's ending signal, 0 when it exited
    int exitCode = -1;
};

// Copies the bytes because offsets in a dump need not be aligned for the type. A read past the end
// yields zero, so a truncated dump fails an expectation instead of crashing the test.
template <class T>
T ReadAt(const std::string& bytes, std::size_t at)
{
    T value {};
    if (at + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

// What the test looks at in a minidump.
struct DumpView {
    std::string bytes;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> streams;  // type -> size, rva

    explicit DumpView(std::string data) : bytes(std::move(data))
    {
        // The header holds the number of streams at 8 and the directory's offset at 12. Each
        // directory entry is 12 bytes: type, size, offset.
        auto count = ReadAt<std::uint32_t>(bytes, 8);
        auto directory = ReadAt<std::uint32_t>(bytes, 12);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t at = directory + i * 12;
            streams[ReadAt<std::uint32_t>(bytes, at)] = {ReadAt<std::uint32_t>(bytes, at + 4),
                                                         ReadAt<std::uint32_t>(bytes, at + 8)};
        }
    }
    // A missing stream makes the lookup throw, which fails the test.
    std::uint32_t Rva(std::uint32_t type) const { return streams.at(type).second; }
    std::wstring StringAt(std::uint32_t rva) const
    {
        // The length prefix counts bytes, not characters: a two-letter name has length 4, with its
        // units at offsets 4 and 6.
        auto length = ReadAt<std::uint32_t>(bytes, rva);
        std::wstring text;
        for (std::uint32_t i = 0; i < length / 2; ++i)
            text += wchar_t(ReadAt<std::uint16_t>(bytes, rva + 4 + i * 2));
        return text;
    }
};

class CrashDump : public ::testing::Test {
protected:
    // Puts a shell script in the sender's place that appends its argument count and first argument
    // to a file. The members below are already initialised when this body runs, so the paths are
    // ready.
    CrashDump()
    {
        fs::create_directories(programDir / "data");
        tavrotest::WriteFileBytes(programDir / "data" / "faultpost",
                                  "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + (root / "sent").string() + "'\n");
        fs::permissions(programDir / "data" / "faultpost", fs::perms::owner_all);
    }

    // Runs the crash in a child with the handler installed, waits for it and
    // for whatever it started.
    Outcome Crash(const std::function<void()>& crash)
    {
        pid_t supervisor = fork();
        if (supervisor == 0) {
            // A sender outlives the crashed child that started it. As subreaper, the supervisor
            // inherits such orphans and can wait for them.
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            pid_t child = fork();
            if (child == 0) {
                int err = open((root / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(err, STDERR_FILENO);
                // The dump's name is made from the time of day, so the zone is fixed to keep the
                // name the same on any machine.
                setenv("TZ", "UTC", 1);
                tzset();
                CTAVROSoftApp app;
                app.InstallCrashHandler();
                CTAVROSoftApp::SetCrashClock(FixedClock);
                crash();
                // Leaves at once, so the forked copy does not go on to run the test program's own
                // exit handlers.
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            // Collects the adopted processes until none is left; after this the sender's file is
            // complete.
            while (wait(nullptr) > 0) {
            }
            // An exit status is a single number, so signals are shifted by 100: SIGSEGV, 11,
            // travels as 111 and is turned back below.
            _exit(WIFSIGNALED(status) ? 100 + WTERMSIG(status) : WEXITSTATUS(status));
        }
        int status = 0;
        waitpid(supervisor, &status, 0);
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code >= 100 ? Outcome{code - 100, -1} : Outcome{0, code};
    }

    std::string Sent() const { return fs::exists(root / "sent") ? tavrotest::ReadFileBytes(root / "sent") : ""; }
    fs::path Dump() const { return dataDir / "bug" / kDumpName; }

    // Declared first because the paths below are built from it, and members are initialised in
    // order of declaration.
    tavrotest::TempDir root;
    fs::path dataDir = root / "user" / "TavroSoft";
    fs::path programDir = root / "program";
    // Set in the test process before the fork, so the crashing child inherits both directories.
    tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", dataDir.string()};
    tavrotest::ScopedEnv program{"TAVRO_PROGRAM_DIR", programDir.string()};
    // One argument, the dump's path relative to the data directory. The script appends, so a
    // second sender would add a second line and break the comparison.
    const std::string kSentLine = std::string("1|bug\\") + kDumpName + "\n";
};

TEST_F(CrashDump, AFaultOnAWorkerLeavesADumpOfThatThreadAndStartsTheSender)
{
    fs::path tidFile = root / "tid";
    Outcome outcome = Crash([&] { CrashOnWorker(tidFile); });
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(Sent(), kSentLine);
    ASSERT_TRUE(fs::exists(Dump()));
    // A dump holds memory contents, so just the owner may read and write it.
    EXPECT_EQ(fs::status(Dump()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    using namespace os::minidump;
    DumpView dump(tavrotest::ReadFileBytes(Dump()));
    EXPECT_EQ(ReadAt<std::uint32_t>(dump.bytes, 0), kSignature);
    // The low 16 bits are the format version; the high half is left to the writer and is not
    // compared.
    EXPECT_EQ(ReadAt<std::uint32_t>(dump.bytes, 4) & 0xFFFF, kVersion);
    auto tid = std::uint32_t(std::stol(tavrotest::ReadFileBytes(tidFile)));

    std::uint32_t exception = dump.Rva(kExceptionStream);
    // The exception stream starts with the thread id, with the exception code at 8 and the
    // faulting address at 24.
    EXPECT_EQ(ReadAt<std::uint32_t>(dump.bytes, exception), tid);
    EXPECT_EQ(ReadAt<std::uint32_t>(dump.bytes, exception + 8), std::uint32_t(SIGSEGV));
    EXPECT_EQ(ReadAt<std::uint64_t>(dump.bytes, exception + 24), kFaultAddress);

    std::uint32_t threads = dump.Rva(kThreadListStream);
    // The main thread was alive too, waiting in join, yet the dump lists the faulting thread
    // alone.
    ASSERT_EQ(ReadAt<std::uint32_t>(dump.bytes, threads), 1u);
    std::uint32_t thread = threads + 4;
    EXPECT_EQ(ReadAt<std::uint32_t>(dump.bytes, thread), tid);
    // Within the thread record, 24 is the stack's start address, 32 its size and 36 its file
    // offset; the context's size and offset follow at 40 and 44.
    auto stackStart = ReadAt<std::uint64_t>(dump.bytes, thread + 24);
    auto stackSize = ReadAt<std::uint32_t>(dump.bytes, thread + 32);
    auto stackRva = ReadAt<std::uint32_t>(dump.bytes, thread + 36);
    EXPECT_EQ(ReadAt<std::uint32_t>(dump.bytes, thread + 40), kContextAmd64Size);
    auto context = ReadAt<std::uint32_t>(dump.bytes, thread + 44);
    auto rip = ReadAt<std::uint64_t>(dump.bytes, context + kContextRipOffset);
    auto rsp = ReadAt<std::uint64_t>(dump.bytes, context + kContextRspOffset);
    // The faulting instruction is the store at the start of that function.
    auto function = reinterpret_cast<std::uintptr_t>(&WriteToLowAddress);
    // The child was forked without loading a new program, so the function has the same address
    // here as it had there.
    EXPECT_GE(rip, function);
    EXPECT_LT(rip, function + 64);
    EXPECT_GE(rsp, stackStart);
    EXPECT_LT(rsp, stackStart + stackSize);
    EXPECT_GT(stackSize, 0u);
    // Widened before adding, so a large offset cannot wrap around and pass.
    EXPECT_LE(std::size_t(stackRva) + stackSize, dump.bytes.size());

    std::uint32_t modules = dump.Rva(kModuleListStream);
    auto count = ReadAt<std::uint32_t>(dump.bytes, modules);
    // The forked child ran the same executable, so this path must be among the dumped modules.
    std::wstring self = fs::read_symlink("/proc/self/exe").wstring();
    bool found = false;
    bool ripInModule = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t module = modules + 4 + i * kModuleSize;
        auto base = ReadAt<std::uint64_t>(dump.bytes, module);
        auto size = ReadAt<std::uint32_t>(dump.bytes, module + 8);
        if (dump.StringAt(ReadAt<std::uint32_t>(dump.bytes, module + 20)) == self) {
            found = true;
            ripInModule = rip >= base && rip < base + size;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(ripInModule);

    // A debugger opens the dump as a core file and finds the failing thread.
    if (std::system("command -v lldb >/dev/null 2>&1") != 0)
        return;
    std::string command = "lldb --batch -c '" + Dump().string() + "' -o 'thread list' 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        pclose(pipe);
    }
    EXPECT_NE(output.find("tid = " + std::to_string(tid)), std::string::npos) << output;
    EXPECT_NE(output.find("stop reason = signal SIGSEGV"), std::string::npos) << output;
}

TEST_F(CrashDump, AnEscapedExceptionDumps)
{
    Outcome outcome = Crash([] {
        // An exception leaving a thread's function calls std::terminate, which aborts, hence
        // SIGABRT below.
        std::thread worker([] { throw std::runtime_error("escaped"); });
        worker.join();
    });
    EXPECT_EQ(outcome.signal, SIGABRT);
    EXPECT_TRUE(fs::exists(Dump()));
    EXPECT_EQ(Sent(), kSentLine);
}

TEST_F(CrashDump, TwoThreadsCrashingTogetherGiveOneDumpAndOneSender)
{
    Outcome outcome = Crash([] {
        std::barrier meet(2);
        auto crash = [&] {
            // Holds each thread until the other has arrived, so the two faults come as close
            // together as possible.
            meet.arrive_and_wait();
            WriteToLowAddress();
        };
        std::thread a(crash);
        std::thread b(crash);
        a.join();
        b.join();
    });
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(Sent(), kSentLine);
    // Counts directory entries, so a second dump under another name would show as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir / "bug"), fs::directory_iterator()), 1);
}

TEST_F(CrashDump, AStackOverflowStillReachesTheHandlerOnItsOwnStack)
{
    // With the stack used up there is no room for a handler's frame on it, so the handler can run
    // only on a separate signal stack.
    Outcome outcome = Crash([] { Recurse(0); });
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(Sent(), kSentLine);
    ASSERT_TRUE(fs::exists(Dump()));
    // The stack below the overflow is in the dump.
    DumpView dump(tavrotest::ReadFileBytes(Dump()));
    std::uint32_t thread = dump.Rva(os::minidump::kThreadListStream) + 4;
    EXPECT_GT(ReadAt<std::uint32_t>(dump.bytes, thread + 32), 0u);
}

TEST_F(CrashDump, ADumpOfThatNameIsKeptAndTheSenderStillStarts)
{
    fs::create_directories(dataDir / "bug");
    // The fixed clock makes the coming crash choose this very name.
    tavrotest::WriteFileBytes(Dump(), "earlier");
    Outcome outcome = Crash([] { WriteToLowAddress(); });
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(tavrotest::ReadFileBytes(Dump()), "earlier");
    EXPECT_EQ(Sent(), kSentLine);
}

TEST_F(CrashDump, WithoutTheSenderTheCrashIsToldOnStandardError)
{
    // The handler now has nothing to start, so its message must go to standard error, which the
    // child redirected to a file.
    fs::remove(programDir / "data" / "faultpost");
    Outcome outcome = Crash([] { WriteToLowAddress(); });
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_TRUE(fs::exists(Dump()));
    EXPECT_NE(tavrotest::ReadFileBytes(root / "stderr").find("应用程序已经发生了崩溃！"), std::string::npos);
}

}
