// Reading a 50,000-row query through CDataSQL::GetTables, measured against
// the mariadb command-line client printing the same query's rows. Both run
// against the tests' private MariaDB server; the client's time includes its
// start-up, the library's its conversion of every field into a value.
#include "platform/os/CodePage.h"
#include "storelink/CDataSQL.h"
#include "support/MariaDbServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Sets the size of the filled table and is also the count both benchmarks check, so a table that
// was not filled completely ends them with an error.
constexpr int kRows = 50000;
// The client benchmark puts this text between single quotes in a shell command. They keep the
// shell from running the backquoted names as commands, so the query itself must not contain a
// single quote.
constexpr const char* kQuery = "SELECT `id`, `title`, `num`, `created`, `price` FROM `news`";

// A null server means that no MariaDB could be used; both benchmarks test for it before touching
// the other field.
struct Fixture {
    tavrotest::MariaDbServer* server = nullptr;
    std::wstring database;
};

// The server and its filled table, made once for both benchmarks.
const Fixture& SharedFixture()
{
    // The static initializer runs once, so a missing server is remembered too and not looked for
    // again.
    static const Fixture fixture = [] {
        Fixture made;
        made.server = tavrotest::MariaDbServer::Shared();
        if (!made.server)
            return made;
        made.database = made.server->NewDatabase();
        made.server->Execute(made.database,
                             "CREATE TABLE `news` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `title` VARCHAR(50), "
                             "`num` INT, `created` DATETIME, `price` DECIMAL(18,2)) DEFAULT CHARSET=utf8mb4");
        // seq_1_to_50000 is a virtual table of MariaDB's sequence engine, giving the numbers 1 to
        // 50000. Row 150, for example, gets num 150, created 2024-01-01 02:30 and price 1.50.
        made.server->Execute(made.database,
                             "INSERT INTO `news` (`title`, `num`, `created`, `price`) SELECT CONCAT('标题 ', seq), seq, "
                             "'2024-01-01' + INTERVAL seq MINUTE, seq / 100 FROM seq_1_to_" +
                                 std::to_string(kRows));
        return made;
    }();
    return fixture;
}

void BM_GetTables(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!fixture.server) {
        state.SkipWithError(tavrotest::MariaDbServer::kNotInstalled);
        return;
    }
    // The deleter hands the object back through DeleteSQL on every way out, including the early
    // return in the loop.
    std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)> sql(CDataSQL::GetInstance(SQLType::MySql),
                                                                   &CDataSQL::DeleteSQL);
    // Connecting happens before the loop and is not timed, whereas the client connects anew in
    // each round.
    sql->Connection(fixture.server->Server(), fixture.database, fixture.server->User(), fixture.server->Password(), 1);
    const std::wstring query = os::FromUtf8(kQuery);
    for (auto _ : state) {
        SQLRows* rows = sql->GetTables(query);
        if (!rows || rows->size() != kRows) {
            state.SkipWithError("the query failed");
            CDataSQL::DeleteTable(rows);
            return;
        }
        // The caller has to release the result, and doing so is inside the measured time.
        CDataSQL::DeleteTable(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Real time, because much of the work happens in the server's process, which this process's CPU
// time would miss.
BENCHMARK(BM_GetTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MariadbClient(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!fixture.server) {
        state.SkipWithError(tavrotest::MariaDbServer::kNotInstalled);
        return;
    }
    const std::string server = os::ToUtf8(fixture.server->Server());
    const std::size_t colon = server.rfind(':');
    // The password goes through the environment, not the command line.
    setenv("MYSQL_PWD", os::ToUtf8(fixture.server->Password()).c_str(), 1);
    // Batch mode escapes line breaks inside values, so one output line is one row. Without
    // --skip-column-names the header would add a line and the count would be off by one.
    const std::string command = "mariadb --batch --skip-column-names --protocol=TCP -h " + server.substr(0, colon) +
                                " -P " + server.substr(colon + 1) + " -u " + os::ToUtf8(fixture.server->User()) +
                                " " + os::ToUtf8(fixture.database) + " -e '" + kQuery + "'";
    for (auto _ : state) {
        FILE* output = popen(command.c_str(), "r");
        int lines = 0;
        char buffer[1 << 16];
        // Reads until fread returns 0, adding one for each newline. Draining the pipe also lets
        // the client finish instead of blocking on a full one.
        while (std::size_t read = std::fread(buffer, 1, sizeof buffer, output))
            for (std::size_t i = 0; i < read; ++i)
                lines += buffer[i] == '\n';
        // pclose comes first in the condition so that the client is waited for even when the line
        // count is wrong.
        if (pclose(output) != 0 || lines != kRows) {
            state.SkipWithError("the mariadb client failed");
            return;
        }
    }
    unsetenv("MYSQL_PWD");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MariadbClient)->Unit(benchmark::kMillisecond)->UseRealTime();

}
