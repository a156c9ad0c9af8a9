#pragma once
// A site served as users deploy it: nginx on a free loopback port with a
// configuration of its own, and for PHP sites a private php-fpm behind it,
// both started for the object and stopped with it. The disk is case-sensitive,
// as on the servers the sites go to.
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace tavrotest {

class NginxServer {
public:
    // nginx, and php-fpm when php is set, are installed (Debian packages
    // nginx-light and php-fpm).
    static bool Installed(bool php);

    NginxServer(const std::filesystem::path& root, bool php);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    bool Ready() const { return ready_; }
    std::string Origin() const;  // "http://127.0.0.1:<port>"
    std::string Url(const std::string& path) const { return Origin() + path; }
    // What the servers wrote to their logs, to show with a failure.
    std::string Logs() const;

private:
    bool StartPhp();
    bool StartNginx(const std::filesystem::path& root, bool php);

    TempDir dir_;
    unsigned port_ = 0;
    int nginx_ = -1;
    int php_ = -1;
    bool ready_ = false;
};

}
