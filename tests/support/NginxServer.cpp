/*
 * Serves a site folder through a private nginx and, on request, PHP-FPM, both as child processes
 * with configuration and logs in a temporary folder. The constructor starts PHP first and nginx
 * after it, trying nginx again on a new port when a launch fails. A failed start does not throw
 * but leaves ready_ false, and Logs gathers the output that explains it. Each process id is set to
 * -1 once its process is reaped, which makes Stop harmless to repeat.
 */
#include "support/NginxServer.h"

#include "support/ExternalTools.h"
#include "support/LoopbackClient.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace tavrotest {
namespace {

using namespace std::chrono_literals;

// Also the time Stop allows between SIGTERM and SIGKILL.
constexpr auto kStartLimit = 10s;
constexpr int kLaunches = 3;

// Debian names php-fpm after its version ("php-fpm8.2").
fs::path FindPhpFpm()
{
    if (fs::path plain = FindProgram("php-fpm"); !plain.empty())
        return plain;
    for (const char* folder : {"/usr/sbin", "/usr/local/sbin"}) {
        // With an error code a folder that does not exist gives an empty loop instead of an
        // exception.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 matches only at the start, so this is a prefix test. Directory
            // order is unspecified, so with several versions present the first one listed is used.
            if (name.rfind("php-fpm", 0) == 0 && access(entry.path().c_str(), X_OK) == 0)
                return entry.path();
        }
    }
    return {};
}

// The child ends with the test program, whatever way that goes.
int Spawn(const std::vector<std::string>& arguments, const fs::path& output)
{
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Truncating means each launch starts its log afresh, so after a retry nginx.out holds
        // only the last launch.
        const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // A failed fork comes back as -1, so callers check for a positive id before they wait.
    return pid;
}

void Stop(int& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    int status = 0;
    // waitpid gives 0 only while the child runs, so the loop ends on a reaped child and also on an
    // error.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    pid = -1;
}

// A process that ended is reaped and forgotten (pid -1).
template <class Condition>
bool WaitFor(Condition&& condition, int& pid)
{
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    // On a timeout the process still runs and pid is kept, so the caller has to stop it.
    return false;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}

bool NginxServer::Installed(bool php)
{
    return !FindProgram("nginx").empty() && (!php || !FindPhpFpm().empty());
}

NginxServer::NginxServer(const fs::path& root, bool php)
{
    // PHP gets a single try: its socket is a file in this server's own folder, so there is no port
    // to lose. If it fails, the loop below is not entered.
    ready_ = !php || StartPhp();
    // An nginx that lost its port to another server started at the same
    // moment exits; it is started again on another.
    bool started = false;
    for (int launch = 0; ready_ && !started && launch < kLaunches; ++launch) {
        started = StartNginx(root, php);
        if (!started)
            Stop(nginx_);
    }
    ready_ = ready_ && started;
}

NginxServer::~NginxServer()
{
    // nginx goes first, so it does not pass requests to a PHP that is already gone. Both end
    // before the folder with their files is destroyed.
    Stop(nginx_);
    Stop(php_);
}

std::string NginxServer::Origin() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool NginxServer::StartPhp()
{
    const fs::path socket = dir_ / "php.sock";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // PHP reads it.
    std::ofstream(dir_ / "php-fpm.conf") << "[global]\n"
                                            "error_log = " << (dir_ / "php-fpm.log").string() << "\n"
                                            "daemonize = no\n"
                                            "[site]\n"
                                            "listen = " << socket.string() << "\n"
                                            "pm = static\n"
                                            "pm.max_children = 2\n"
                                            "catch_workers_output = yes\n"
                                            "php_admin_value[error_log] = " << (dir_ / "php-errors.log").string() << "\n"
                                            "php_admin_flag[log_errors] = on\n"
                                            // Room above the sites' own picture limit, so
                                            // that limit is what refuses a large picture.
                                            "php_admin_value[upload_max_filesize] = 4M\n"
                                            "php_admin_value[post_max_size] = 8M\n";
    // -R lets it run where the tests run as root; it changes nothing for
    // another user.
    php_ = Spawn({FindPhpFpm().string(), "-F", "-R", "-y", (dir_ / "php-fpm.conf").string(), "-p", dir_.Path().string()},
                 dir_ / "php-fpm.out");
    // The socket file appearing is the sign that PHP is listening. Staying in the foreground, by
    // -F and daemonize, keeps php_ the id of the real server.
    return php_ > 0 && WaitFor([&] { return fs::exists(socket); }, php_);
}

bool NginxServer::StartNginx(const fs::path& root, bool php)
{
    port_ = FreeLoopbackPort();
    const std::string run = dir_.Path().string();
    std::ofstream config(dir_ / "nginx.conf");
    // Without a daemon or a separate master, the spawned process is itself the one that listens,
    // which the check by process id at the end relies on.
    config << "daemon off;\nmaster_process off;\n"
           << "pid " << run << "/nginx.pid;\nerror_log " << run << "/nginx-error.log;\n"
           << "events { worker_connections 64; }\n"
           << "http {\n  access_log off;\n  client_max_body_size 8m;\n";
    // The built-in temporary paths may not be writable for the user running the tests, so each is
    // moved into the run folder.
    for (const char* temp : {"client_body", "fastcgi", "proxy", "uwsgi", "scgi"})
        config << "  " << temp << "_temp_path " << run << "/" << temp << ";\n";
    config << "  include /etc/nginx/mime.types;\n  default_type application/octet-stream;\n"
           << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root.string() << ";\n"
           << "    index " << (php ? "index.php " : "") << "index.html;\n";
    // try_files answers 404 for a script that does not exist instead of handing its path to PHP.
    if (php)
        config << "    location ~ \\.php$ {\n      try_files $uri =404;\n      include /etc/nginx/fastcgi_params;\n"
               << "      fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;\n"
               << "      fastcgi_pass unix:" << run << "/php.sock;\n    }\n";
    config << "  }\n}\n";
    // Writes out the buffered text; nginx would otherwise read an incomplete file.
    config.close();
    nginx_ = Spawn({FindProgram("nginx").string(), "-c", (dir_ / "nginx.conf").string(), "-p", run}, dir_ / "nginx.out");
    // Asks about this process as well as the port, so another server that took the port does not
    // count as a successful start.
    return nginx_ > 0 && WaitFor([&] { return ListensOn(nginx_, int(port_)); }, nginx_);
}

std::string NginxServer::Logs() const
{
    std::string logs;
    // Files that were not written are left out, such as the PHP logs of a server started without
    // PHP.
    for (const char* name : {"nginx.out", "nginx-error.log", "php-fpm.out", "php-fpm.log", "php-errors.log"})
        if (fs::exists(dir_ / name))
            logs += std::string("--- ") + name + "\n" + ReadText(dir_ / name);
    return logs;
}

}
