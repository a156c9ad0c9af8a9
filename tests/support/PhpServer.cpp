#include "PhpServer.h"

#include "LoopbackClient.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrotest {

PhpServer::PhpServer(const std::filesystem::path& root)
{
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
    for (int attempt = 0; attempt < 500 && !ready_; ++attempt) {
        const int client = ConnectLoopback(port_);
        ready_ = client >= 0;
        if (ready_)
            close(client);
        else
            usleep(10000);
    }
}

PhpServer::~PhpServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string PhpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}
