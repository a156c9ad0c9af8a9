#pragma once
#include <filesystem>
#include <string>

namespace tavrotest {

// "php -S 127.0.0.1:<free port>" serving a folder, stopped with the object.
class PhpServer {
public:
    explicit PhpServer(const std::filesystem::path& root);
    ~PhpServer();
    PhpServer(const PhpServer&) = delete;
    PhpServer& operator=(const PhpServer&) = delete;
    bool Ready() const { return ready_; }
    std::string Url(const std::string& path) const;

private:
    bool Launch(const std::filesystem::path& root);
    void Stop();

    int pid_ = -1;
    int port_ = 0;
    bool ready_ = false;
};

}
