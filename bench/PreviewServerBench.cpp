// The preview server against a private nginx and Python's http.server on
// the same folder: one client in this program, a new connection per
// request. Requests per second with p50/p99 latency for 1 KB and 50 KB with
// 1 and 4 clients, 100 MB throughput (with this program's peak memory for
// ours), and the first byte of a request while an idle connection is held.
// BM_LoadTool: requests per second that ab (apache2-utils) measures for
// 1 KB, 10 KB and 1 MB at 1, 10 and 100 concurrent clients, nginx and ours
// back to back on each row so that both meet the same load on the machine;
// the row carries our ratio to nginx's (aim: 0.8 or more) and each
// server's CPU time per request.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <netinet/in.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/os/ProcessSpawn.h"
#include "shell/CPreviewHttpServer.h"
#include "support/LoopbackClient.h"

namespace fs = std::filesystem;

namespace {

// The values index kServerNames as well as the port and pid arrays in Servers, and the benchmarks
// pass them as arguments, so the order here and in those arrays has to stay the same.
enum Server { kOurs, kNginx, kPython };
const char* const kServerNames[] = {"ours", "nginx", "python"};

// One GET on a new connection; the bytes received, -1 on failure. With
// firstByte the time to the first reply byte is stored.
long long Fetch(int port, const std::string& file, std::chrono::nanoseconds* firstByte = nullptr)
{
    // The clock starts before the connection is made, so the first-byte time includes connecting
    // and not just the server's answer.
    const auto start = std::chrono::steady_clock::now();
    int client = tavrotest::ConnectLoopback(port);
    if (client < 0)
        return -1;
    // Asking the server to close the connection is what ends the receive loop below: recv returns
    // 0 once the reply is complete. On a connection kept open the loop would wait for more.
    const std::string request = "GET /" + file + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
        + "\r\nConnection: close\r\n\r\n";
    // With MSG_NOSIGNAL a connection already closed by the server gives an error here instead of a
    // SIGPIPE, which would end the whole benchmark program.
    send(client, request.data(), request.size(), MSG_NOSIGNAL);
    // One 1 MB buffer per thread, kept between calls, so that allocating it is not part of each
    // measured request and concurrent clients do not write into each other's data.
    static thread_local std::vector<char> buffer(1 << 20);
    long long total = 0;
    for (ssize_t got; (got = recv(client, buffer.data(), buffer.size(), 0)) > 0;) {
        // The total is still 0 only at the first chunk, so later chunks leave the stored time
        // alone.
        if (total == 0 && firstByte)
            *firstByte = std::chrono::steady_clock::now() - start;
        total += got;
    }
    close(client);
    return total;
}

// Tries up to 500 times with 10 ms between tries, so a server gets at least about 5 seconds to
// open its port. The probing connection is closed at once and sends nothing.
bool WaitForPort(int port)
{
    for (int i = 0; i < 500; ++i) {
        int client = tavrotest::ConnectLoopback(port);
        if (client >= 0) {
            close(client);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The three servers over one folder, started once for the whole run.
class Servers {
public:
    // The files are written before any server starts. Each start step returns only after its port
    // answered or was given up, so benchmarks can send requests as soon as the constructor is
    // done.
    Servers()
    {
        char pattern[] = "/tmp/tavro-preview-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        // mkdtemp makes the folder accessible to its owner alone; this lets a server process under
        // another account enter and read it.
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(folder_ / "site");
        WriteFile("1k.html", 1024);
        WriteFile("10k.html", 10 * 1024);
        WriteFile("50k.html", 50 * 1024);
        WriteFile("1m.html", 1024 * 1024);
        WriteFile("100m.mp4", 100 << 20);
        StartOurs();
        StartNginx();
        StartPython();
    }
    // Our server has to stop before its thread can be joined, since Run occupies that thread. The
    // child processes are ended and waited for before the folder goes, because they serve from it
    // and nginx keeps its logs there.
    ~Servers()
    {
        ours_->Stop(false);
        oursThread_.join();
        for (pid_t pid : children_) {
            kill(pid, SIGTERM);
            os::WaitForProcess(pid);
        }
        fs::remove_all(folder_);
    }
    int Port(Server server) const { return ports_[server]; }
    pid_t Pid(Server server) const { return pids_[server]; }
    bool Running(Server server) const { return ports_[server] > 0; }

private:
    // Writes whole 64 KB blocks and cuts the last one to what is left: 50 KB is one short write, 1
    // MB is 16 full blocks. The counter may pass the size after a short block, which just ends the
    // loop.
    void WriteFile(const std::string& name, std::size_t size)
    {
        std::ofstream out(folder_ / "site" / name, std::ios::binary);
        std::string block(64 * 1024, 'x');
        for (std::size_t written = 0; written < size; written += block.size())
            out.write(block.data(), std::streamsize(std::min(block.size(), size - written)));
    }
    // Runs the server inside this process on its own thread, which is why its memory and CPU time
    // are read from this process. A server that never listens leaves -1 as the port, and Ready
    // then skips its rows.
    void StartOurs()
    {
        ours_ = std::make_unique<CPreviewHttpServer>(tavrotest::FreeLoopbackPort());
        oursThread_ = std::thread([this] { ours_->Run(); });
        ports_[kOurs] = ours_->WaitUntilListening().value_or(-1);
        ours_->SetRoot((folder_ / "site").string());
    }
    void StartNginx()
    {
        const int port = tavrotest::FreeLoopbackPort();
        const fs::path prefix = folder_ / "nginx";
        fs::create_directories(prefix / "logs");
        // With daemon and master process off, nginx stays the one process that was spawned, so the
        // stored pid is the one to signal, to wait for and to read CPU time from. The temporary
        // paths lie under the prefix, so nginx does not depend on write access to its default
        // folders.
        std::ofstream(prefix / "nginx.conf")
            << (geteuid() == 0 ? "user root;\n" : "") << "daemon off; master_process off; worker_processes 1;\n"
            << "pid " << (prefix / "nginx.pid").string() << "; error_log " << (prefix / "logs/error.log").string() << ";\n"
            << "events { worker_connections 256; }\n"
            << "http { access_log off; keepalive_timeout 0; default_type text/html;\n"
            << "  client_body_temp_path " << prefix.string() << "/body; proxy_temp_path " << prefix.string() << "/proxy;\n"
            << "  fastcgi_temp_path " << prefix.string() << "/fcgi; uwsgi_temp_path " << prefix.string() << "/uwsgi;\n"
            << "  scgi_temp_path " << prefix.string() << "/scgi;\n"
            << "  server { listen 127.0.0.1:" << port << "; root " << (folder_ / "site").string() << "; } }\n";
        Spawn({"/usr/sbin/nginx", "-p", prefix.string(), "-c", (prefix / "nginx.conf").string()}, kNginx, port);
    }
    void StartPython()
    {
        const int port = tavrotest::FreeLoopbackPort();
        Spawn({"python3", "-m", "http.server", std::to_string(port), "--bind", "127.0.0.1", "--directory",
                  (folder_ / "site").string()},
            kPython, port);
    }
    // A program that cannot be spawned leaves its port at -1. One that starts but never answers
    // also gets -1, yet its pid is already in children_, so the destructor still ends it.
    void Spawn(const std::vector<std::string>& argv, Server server, int port)
    {
        os::SpawnOptions options;
        options.silenceStderr = true;
        const auto process = os::SpawnProcess(argv, options);
        if (!process)
            return;
        children_.push_back(process->pid);
        pids_[server] = process->pid;
        ports_[server] = WaitForPort(port) ? port : -1;
    }

    fs::path folder_;
    std::unique_ptr<CPreviewHttpServer> ours_;
    std::thread oursThread_;
    std::vector<pid_t> children_;
    // Indexed by Server; -1 means not running, which Running tests as a port above 0.
    int ports_[3] = {-1, -1, -1};
    pid_t pids_[3] = {-1, -1, -1};
};

// Everything starts at the first call. Initialization of a local static is thread-safe, so when
// four benchmark threads arrive together, one starts the servers and the others wait for it.
Servers& TheServers()
{
    static Servers servers;
    return servers;
}

// On false the row is already marked as skipped with the reason, and the caller must return
// without entering its measuring loop.
bool Ready(benchmark::State& state, Server server)
{
    if (TheServers().Running(server))
        return true;
    state.SkipWithError((std::string(kServerNames[server]) + " is not installed or did not start").c_str());
    return false;
}

// Each benchmark thread is one client with its own latency list. The byte count includes the reply
// headers, as Fetch counts all it receives.
void BM_Requests(benchmark::State& state)
{
    const Server server = Server(state.range(0));
    const std::string file = state.range(1) == 1 ? "1k.html" : "50k.html";
    if (!Ready(state, server))
        return;
    const int port = TheServers().Port(server);
    std::vector<double> latencies;
    long long bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bytes += Fetch(port, file);
        latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
    // The percentiles are picked by index from the sorted list: of 200 samples, p50 is entry 100
    // and p99 entry 198. kAvgThreads averages the threads' values, so with 4 clients p99 is the
    // mean of four p99s, not the p99 of all requests together.
    state.counters["p50_us"] = benchmark::Counter(latencies[latencies.size() / 2], benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(latencies[latencies.size() * 99 / 100], benchmark::Counter::kAvgThreads);
    state.SetLabel(kServerNames[server]);
}
// Real time is used because much of the work happens in other processes or threads, which the
// client thread's CPU time would not show.
BENCHMARK(BM_Requests)->ArgsProduct({{kOurs, kNginx, kPython}, {1, 50}})->Threads(1)->Threads(4)->UseRealTime();

// VmHWM is the highest resident size since the process started, so it covers our server together
// with this program's own buffers and all benchmarks run earlier. Returns 0 if the line is absent.
long PeakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void BM_LargeFile(benchmark::State& state)
{
    const Server server = Server(state.range(0));
    if (!Ready(state, server))
        return;
    long long bytes = 0;
    for (auto _ : state)
        bytes += Fetch(TheServers().Port(server), "100m.mp4");
    state.SetBytesProcessed(bytes);
    // The other servers are separate processes, so this process's peak says nothing about them.
    if (server == kOurs)
        state.counters["peak_rss_kb"] = double(PeakMemoryKb());
    state.SetLabel(kServerNames[server]);
}
BENCHMARK(BM_LargeFile)->Arg(kOurs)->Arg(kNginx)->Arg(kPython)->Iterations(3)->UseRealTime();

void BM_FirstByteWithIdleConnection(benchmark::State& state)
{
    const Server server = Server(state.range(0));
    if (!Ready(state, server))
        return;
    const int port = TheServers().Port(server);
    // This connection sends no request and stays open through the loop. A server that handles one
    // connection at a time would be stuck on it, and the first byte of the measured requests would
    // come late.
    const int idle = tavrotest::ConnectLoopback(port);
    double total = 0;
    for (auto _ : state) {
        std::chrono::nanoseconds firstByte{};
        Fetch(port, "1k.html", &firstByte);
        total += std::chrono::duration<double, std::micro>(firstByte).count();
    }
    close(idle);
    state.counters["first_byte_us"] = total / double(state.iterations());
    state.SetLabel(kServerNames[server]);
}
BENCHMARK(BM_FirstByteWithIdleConnection)->Arg(kOurs)->Arg(kNginx)->Arg(kPython)->Iterations(20)->UseRealTime();

// ab's requests per second, or nothing when it failed or a request failed.
std::optional<double> AbRequestsPerSecond(int port, const std::string& file, int requests, int concurrency)
{
    // The shell raises the limit on open files for up to 100 concurrent sockets, and exec then
    // replaces it with ab, so the exit status is ab's own.
    const std::string command = "ulimit -n 4096; exec ab -q -n " + std::to_string(requests) + " -c "
        + std::to_string(concurrency) + " http://127.0.0.1:" + std::to_string(port) + "/" + file;
    const auto result = os::RunAndCapture({"sh", "-c", command});
    std::smatch failed;
    std::smatch rate;
    // The checks run left to right, so failed[1] is read only after its pattern matched. A single
    // failed request discards the rate.
    if (!result || result->first != 0
        || !std::regex_search(result->second, failed, std::regex("Failed requests:\\s+(\\d+)")) || failed[1] != "0"
        || !std::regex_search(result->second, rate, std::regex("Requests per second:\\s+([0-9.]+)")))
        return std::nullopt;
    return std::stod(rate[1]);
}

// CPU seconds (user and system) a server has used so far: nginx's process,
// or this one for ours, whose benchmark thread only waits for ab meanwhile.
double CpuSeconds(Server server)
{
    if (server == kOurs) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    std::ifstream stat("/proc/" + std::to_string(TheServers().Pid(server)) + "/stat");
    std::string line;
    // The command name may itself contain spaces or brackets, so the fields are counted from the
    // last bracket. Eleven are skipped, starting with the state.
    std::getline(stat, line);
    // utime and stime are the 12th and 13th fields after the command's ")".
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 0; i < 11; ++i)
        fields >> field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    fields >> user >> system;
    // The kernel counts in clock ticks: at 100 ticks per second, 150 user and 50 system ticks make
    // 2 seconds.
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct LoadRun {
    double requestsPerSecond = 0;
    double cpuMicrosecondsPerRequest = 0;
};

// Takes the server's CPU time before and after one ab run and divides the difference by the
// requests: 2 seconds over 10,000 requests are 200 microseconds each.
std::optional<LoadRun> MeasureLoad(Server server, const std::string& file, int requests, int concurrency)
{
    const double cpuBefore = CpuSeconds(server);
    const std::optional<double> rate = AbRequestsPerSecond(TheServers().Port(server), file, requests, concurrency);
    if (!rate)
        return std::nullopt;
    return LoadRun{*rate, (CpuSeconds(server) - cpuBefore) * 1e6 / requests};
}

void BM_LoadTool(benchmark::State& state)
{
    const long kilobytes = state.range(0);
    const int concurrency = int(state.range(1));
    if (!Ready(state, kNginx) || !Ready(state, kOurs))
        return;
    if (!std::filesystem::exists("/usr/bin/ab")) {
        state.SkipWithError("ab (apache2-utils) is not installed");
        return;
    }
    const std::string file = kilobytes == 1 ? "1k.html" : kilobytes == 10 ? "10k.html" : "1m.html";
    // 1 MB files get fewer requests, as 2,000 of them already move about 2 GB.
    const int requests = kilobytes >= 1024 ? 2000 : 10000;
    LoadRun nginx;
    LoadRun ours;
    for (auto _ : state) {
        const std::optional<LoadRun> nginxRun = MeasureLoad(kNginx, file, requests, concurrency);
        const std::optional<LoadRun> oursRun = MeasureLoad(kOurs, file, requests, concurrency);
        if (!nginxRun || !oursRun) {
            state.SkipWithError("ab failed or a request failed");
            return;
        }
        nginx = *nginxRun;
        ours = *oursRun;
    }
    state.counters["nginx_per_s"] = nginx.requestsPerSecond;
    state.counters["ours_per_s"] = ours.requestsPerSecond;
    // Above 1 means ours served more: 8,000 against nginx's 10,000 requests per second gives 0.8.
    state.counters["ratio_to_nginx"] = ours.requestsPerSecond / nginx.requestsPerSecond;
    state.counters["nginx_cpu_us"] = nginx.cpuMicrosecondsPerRequest;
    state.counters["ours_cpu_us"] = ours.cpuMicrosecondsPerRequest;
}
// One iteration is already a full ab run per server, with thousands of requests.
BENCHMARK(BM_LoadTool)
    ->ArgsProduct({{1, 10, 1024}, {1, 10, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}
