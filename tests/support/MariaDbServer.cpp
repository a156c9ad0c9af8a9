/*
 * Runs a throwaway MariaDB server as a child process and gives tests SQL access to it. Shared
 * builds the one instance at first use: the constructor installs a data folder, writes an init
 * file that creates the test account, and launches the server on a free port until a login
 * succeeds. Statements then go through QueryValue, which opens a connection of its own for each,
 * so no session state carries over. The process id is the key shared state: it is positive only
 * while there is a child to stop and reap.
 */
#include "support/MariaDbServer.h"

#include <fcntl.h>
#include <mysql.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/os/CodePage.h"
#include "support/ExternalTools.h"

namespace tavrotest {

namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "tavro_test";
// A numeric host makes the client library use TCP, where "localhost" would pick the Unix socket.
// The account is created for this same host, and with name resolution off the two must match.
constexpr const char* kHost = "127.0.0.1";
// Each server has its own temporary folder: a starting server clears the
// temporary tables it finds there, those of other servers included.
// Small InnoDB files keep the data folder at about 20 MB and the start fast.
constexpr const char* kInnoDbLog = "--innodb-log-file-size=4M";
constexpr const char* kInnoDbPool = "--innodb-buffer-pool-size=8M";
// Setting up a server is not what any test here checks; on a machine running
// several times as many programs as it has cores the install alone took over
// 30 s. The limits only keep a hung server from holding the run.
constexpr auto kInstallLimit = 150s;
// Applies to each launch. Running into it throws, while a server that exits by itself leads to
// another of the kStartAttempts launches.
constexpr auto kStartLimit = 60s;
constexpr auto kStopLimit = 10s;
constexpr int kStartAttempts = 3;

struct CloseConnection {
    void operator()(MYSQL* connection) const { mysql_close(connection); }
};
using ConnectionPtr = std::unique_ptr<MYSQL, CloseConnection>;

// Yields 24 hexadecimal digits of 4 bits each, 96 bits in all. The alphabet has no quote or
// backslash, so Install can put the password into an SQL literal without escaping.
std::string RandomPassword()
{
    std::random_device random;
    std::string password;
    for (int i = 0; i < 24; ++i)
        password += "0123456789abcdef"[random() % 16];
    return password;
}

unsigned FreeLoopbackPort()
{
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in the zeroed address is 0, which asks the kernel for a free one; getsockname then
    // reads which it chose. The socket is closed before the server starts, so another process can
    // take the port in between, which is why launches are repeated.
    const bool bound = sock >= 0 && bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (sock >= 0)
        close(sock);
    if (!bound)
        throw std::runtime_error("no free loopback port for mariadbd");
    return ntohs(address.sin_port);
}

std::string LogTail(const std::filesystem::path& log)
{
    const std::string text = ReadFileBytes(log);
    return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

// Output goes to the log; the child ends with the test program.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log)
{
    // The array is built before the fork, since a child forked from a program with threads may not
    // allocate safely. Its pointers borrow the strings in args, which outlive the call to execv.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Appending keeps the output of earlier launches, so the log in an error message can cover
    // several attempts.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = out >= 0 && in >= 0 ? fork() : -1;
    if (pid == 0) {
        // Linux sends this signal when the thread that forked ends, so the server should first be
        // requested from a thread that lasts as long as the server is needed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The copies made by dup2 do not inherit O_CLOEXEC, so they stay open across execv while
        // the original descriptors close.
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test program; the parent sees the failure as exit status 127.
        _exit(127);
    }
    if (out >= 0)
        close(out);
    if (in >= 0)
        close(in);
    if (pid < 0)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// The wait status, or nothing when the process still runs at the limit.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // With WNOHANG waitpid returns 0 while the child runs. Checking before the time means a
        // child that has already ended is reaped even at the limit.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

void Kill(pid_t pid)
{
    kill(pid, SIGKILL);
    // Without this wait the killed child would stay behind as a zombie.
    waitpid(pid, nullptr, 0);
}

// Gives null for every failure alike, so Launch can poll with it while the server is still
// starting. An empty database name connects without a default database.
ConnectionPtr TryConnect(unsigned port, const std::string& password, const std::string& database)
{
    ConnectionPtr connection(mysql_init(nullptr));
    const unsigned timeout = 2;
    mysql_options(connection.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (!mysql_real_connect(connection.get(), kHost, kUser, password.c_str(),
                            database.empty() ? nullptr : database.c_str(), port, nullptr, 0))
        return nullptr;
    return connection;
}

}

MariaDbServer* MariaDbServer::Shared()
{
    static std::unique_ptr<MariaDbServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failed start is not repeated: later calls throw the stored
        // message again instead of waiting through another install. When the programs are not
        // found, later calls return the still empty pointer.
        tried = true;
        const std::filesystem::path installDb = FindProgram("mariadb-install-db");
        const std::filesystem::path mariadbd = FindProgram("mariadbd");
        if (installDb.empty() || mariadbd.empty())
            return nullptr;
        try {
            // The constructor is private, so std::make_unique could not call it.
            server.reset(new MariaDbServer(installDb, mariadbd));
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    if (!failure.empty())
        throw std::runtime_error(failure);
    return server.get();
}

MariaDbServer::MariaDbServer(const std::filesystem::path& installDb, const std::filesystem::path& mariadbd)
    : password_(RandomPassword())
{
    Install(installDb);
    // Launch returns false only after reaping a server that exited, and stops the server before it
    // throws on a timeout. That matters because the destructor does not run when a constructor
    // throws.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (Launch(mariadbd))
            return;
    }
    throw std::runtime_error("mariadbd exited before accepting connections:\n" + LogTail(dir_ / "server.log"));
}

MariaDbServer::~MariaDbServer()
{
    // Stops the server while dir_ still exists; members are destroyed after this body.
    Stop();
}

std::wstring MariaDbServer::Server() const
{
    return os::FromUtf8(std::string(kHost) + ":" + std::to_string(port_));
}

std::wstring MariaDbServer::User() const
{
    return os::FromUtf8(kUser);
}

std::wstring MariaDbServer::Password() const
{
    return os::FromUtf8(password_);
}

std::wstring MariaDbServer::NewDatabase()
{
    // The counter is not reset by DropTestDatabases, so the names go on from test_1 to test_2 and
    // so forth even after a drop.
    const std::string name = "test_" + std::to_string(++databases_);
    Execute(L"", "CREATE DATABASE `" + name + "`");
    return os::FromUtf8(name);
}

void MariaDbServer::DropTestDatabases()
{
    // GROUP_CONCAT over no rows is SQL NULL, which QueryValue returns as the text "NULL". IFNULL
    // turns it into an empty string, so the loop ends at once instead of dropping a database of
    // that name.
    const std::string names =
        QueryValue(L"", "SELECT IFNULL(GROUP_CONCAT(SCHEMA_NAME SEPARATOR '/'), '') FROM information_schema.SCHEMATA "
                        "WHERE SCHEMA_NAME NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')")
            .value_or("");
    std::size_t start = 0;
    while (start < names.size()) {
        // For "test_1/shop" the first end is 6 and the next start 7; then find gives npos, min
        // makes it the size 11, and start 12 ends the loop.
        const std::size_t end = std::min(names.find('/', start), names.size());
        // A backtick inside a quoted name is written twice, so a`b becomes a``b between the outer
        // backticks.
        std::string quoted;
        for (char c : names.substr(start, end - start))
            quoted += c == '`' ? std::string("``") : std::string(1, c);
        Execute(L"", "DROP DATABASE `" + quoted + "`");
        start = end + 1;
    }
}

std::optional<std::string> MariaDbServer::QueryValue(const std::wstring& database, const std::string& sql)
{
    ConnectionPtr connection = TryConnect(port_, password_, os::ToUtf8(database));
    if (!connection || mysql_real_query(connection.get(), sql.data(), sql.size()) != 0)
        throw std::runtime_error("query failed: " + sql + ": " + (connection ? mysql_error(connection.get()) : ""));
    // Statements without a result set give a null result here, and the function then returns
    // nothing, just as for an empty set.
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> rows(mysql_store_result(connection.get()), mysql_free_result);
    MYSQL_ROW row = rows ? mysql_fetch_row(rows.get()) : nullptr;
    if (!row)
        return std::nullopt;
    // Copies the field before rows frees it. The text ends at the first zero byte, and SQL NULL
    // cannot be told from the string "NULL".
    return std::string(row[0] ? row[0] : "NULL");
}

void MariaDbServer::Execute(const std::wstring& database, const std::string& sql)
{
    QueryValue(database, sql);
}

void MariaDbServer::Install(const std::filesystem::path& installDb)
{
    // Launch passes the same tmp folder to the server, so it has to exist from here on.
    std::filesystem::create_directory(dir_ / "tmp");
    std::vector<std::string> args = {installDb.string(), "--no-defaults", "--datadir=" + (dir_ / "data").string(),
                                     "--tmpdir=" + (dir_ / "tmp").string(), "--auth-root-authentication-method=normal",
                                     "--skip-test-db", "--skip-name-resolve", kInnoDbLog, kInnoDbPool};
    // Run as root, mariadbd refuses to start unless the user is named explicitly.
    if (geteuid() == 0)
        args.push_back("--user=root");
    const pid_t pid = Spawn(args, dir_ / "install.log");
    const std::optional<int> status = WaitForExit(pid, kInstallLimit);
    if (!status)
        Kill(pid);
    // The missing status must be tested first, since the macros read *status; the exit code has
    // meaning only after WIFEXITED.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        throw std::runtime_error("mariadb-install-db failed:\n" + LogTail(dir_ / "install.log"));
    WriteFileBytes(dir_ / "init.sql", std::string("CREATE USER '") + kUser + "'@'" + kHost + "' IDENTIFIED BY '" +
                                          password_ + "';\nGRANT ALL PRIVILEGES ON *.* TO '" + kUser + "'@'" +
                                          kHost + "' WITH GRANT OPTION;\n");
}

bool MariaDbServer::Launch(const std::filesystem::path& mariadbd)
{
    // Each launch picks a new port, as the previous one may have been taken.
    port_ = FreeLoopbackPort();
    std::vector<std::string> args = {mariadbd.string(),
                                     "--no-defaults",
                                     "--datadir=" + (dir_ / "data").string(),
                                     "--tmpdir=" + (dir_ / "tmp").string(),
                                     "--socket=" + (dir_ / "sock").string(),
                                     "--port=" + std::to_string(port_),
                                     "--bind-address=" + std::string(kHost),
                                     "--skip-name-resolve",
                                     "--init-file=" + (dir_ / "init.sql").string(),
                                     kInnoDbLog,
                                     kInnoDbPool};
    if (geteuid() == 0)
        args.push_back("--user=root");
    pid_ = Spawn(args, dir_ / "server.log");
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < end) {
        // A real login is the test for readiness: it shows that the port answers and that the init
        // file has created the account. The connection closes again at once.
        if (TryConnect(port_, password_, ""))
            return true;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // The child is reaped, so its id may be reused; forgetting it keeps Stop from
            // signalling a stranger.
            pid_ = -1;
            return false;  // most likely the port was taken meanwhile
        }
        std::this_thread::sleep_for(50ms);
    }
    Stop();
    throw std::runtime_error("mariadbd did not accept connections in time:\n" + LogTail(dir_ / "server.log"));
}

void MariaDbServer::Stop()
{
    // Must precede the kill: an id of -1 would signal every process the user is allowed to signal,
    // and 0 the test program's own group.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, kStopLimit))
        Kill(pid_);
    pid_ = -1;
}

}
