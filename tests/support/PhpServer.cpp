#include "PhpServer.h"

#include "LoopbackClient.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrotest {

namespace {

// A server that lost its port to another started at the same moment exits;
// it is started again on another.
constexpr int kLaunches = 3;

}

PhpServer::PhpServer(const std::filesystem::path& root)
{
    for (int launch = 0; launch < kLaunches && !ready_; ++launch)
        ready_ = Launch(root);
}

PhpServer::~PhpServer()
{
    Stop();
}

bool PhpServer::Launch(const std::filesystem::path& root)
{
    Stop();
    port_ = FreeLoopbackPort();
    const std::string listen = "127.0.0.1:" + std::to_string(port_);
    const std::string docroot = root.string();
    pid_ = fork();
    if (pid_ == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("php", "php", "-S", listen.c_str(), "-t", docroot.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The server is up within a moment; give up after five seconds.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (ListensOn(pid_, port_))
            return true;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        usleep(10000);
    }
    return false;
}

void PhpServer::Stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

std::string PhpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}
