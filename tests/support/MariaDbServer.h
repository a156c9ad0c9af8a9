#pragma once
// A private MariaDB server for one test program: its own data folder, a
// loopback port, and a user with a password made for the run, who may make
// other users and grant them rights. Started at
// first use, stopped when the program ends.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tavrotest {

class MariaDbServer {
public:
    static constexpr const char* kNotInstalled =
        "mariadbd is not installed (package mariadb-server): database tests skipped";

    // The program's server; null when MariaDB is not installed. Throws, with
    // the server's log, when it is installed but does not start.
    static MariaDbServer* Shared();

    ~MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    std::wstring Server() const;  // "127.0.0.1:<port>"
    std::wstring User() const;
    std::wstring Password() const;

    // A new empty database whose name no test used before.
    std::wstring NewDatabase();
    // Drops every database but the server's own: a test that sees the
    // server's list sees no earlier test's databases.
    void DropTestDatabases();
    // The first field of the first row; nothing when there is no row.
    // Throws when the statement fails.
    std::optional<std::string> QueryValue(const std::wstring& database, const std::string& sql);
    void Execute(const std::wstring& database, const std::string& sql);

private:
    MariaDbServer(const std::filesystem::path& installDb, const std::filesystem::path& mariadbd);

    void Install(const std::filesystem::path& installDb);
    bool Launch(const std::filesystem::path& mariadbd);
    void Stop();

    TempDir dir_;
    std::string password_;
    unsigned port_ = 0;
    pid_t pid_ = -1;
    int databases_ = 0;
};

}

// Sets server to the program's server; without one the test is skipped,
// and fails under CI=true.
#define SITE_REQUIRE_MARIADB(server)                                       \
    do {                                                                   \
        (server) = ::tavrotest::MariaDbServer::Shared();                   \
        if (!(server)) {                                                   \
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") \
                FAIL() << ::tavrotest::MariaDbServer::kNotInstalled;       \
            GTEST_SKIP() << ::tavrotest::MariaDbServer::kNotInstalled;     \
        }                                                                  \
    } while (0)
