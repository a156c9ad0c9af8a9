// The data-source picker's query path (design-time query text, the rows
// read through CDataSQL, the binding's sample rows made of them) for 100
// and 1,000 rows, measured against fetching the same rows with libmariadb
// directly; and the markup stripping of text values on 1 KB, 100 KB and
// 1 MB against copying the same text. All against the tests' private
// MariaDB server.
#include "dynamic/BindingPreviewRows.h"
#include "dynamic/ProjectDatabase.h"
#include "model/CDataSourceBinding.h"
#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

#include "support/MariaDbServer.h"

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The fixture inserts this many rows, so it is also the upper bound for the row counts passed to
// the benchmarks: BM_PickerQueryPath treats a result of any other size than it asked for as a
// failure.
constexpr int kTableRows = 1000;

// A null server means there is nothing to measure against, and database then stays empty; callers
// test server before using the rest.
struct Fixture {
    tavrotest::MariaDbServer* server = nullptr;
    std::wstring database;
};

// The server, its filled "news" table and the project that declares it,
// made once for every benchmark.
const Fixture& SharedFixture()
{
    // The lambda runs on the first call only, and both callers make that call ahead of their timed
    // loop, so creating and filling the table is not measured.
    static const Fixture fixture = [] {
        Fixture made;
        made.server = tavrotest::MariaDbServer::Shared();
        if (!made.server)
            return made;
        made.database = made.server->NewDatabase();
        made.server->Execute(made.database,
                             "CREATE TABLE `news` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `title` VARCHAR(100), "
                             "`body` LONGTEXT) DEFAULT CHARSET=utf8mb4");
        // seq_1_to_1000 is a virtual table of MariaDB's Sequence engine with one row per number,
        // so a single statement fills the table: seq 1 gives the title '标题 1', seq 1000 the last
        // one.
        made.server->Execute(made.database,
                             "INSERT INTO `news` (`title`, `body`) SELECT CONCAT('标题 ', seq), "
                             "CONCAT('<p>第一段 ', seq, '</p><p><b>second</b> paragraph</p>') FROM seq_1_to_" +
                                 std::to_string(kTableRows));
        auto project = std::make_unique<CProjectModel>();
        project->kind = kProjectPhp;
        project->connection = {made.server->Server(), made.server->User(), made.server->Password(), made.database};
        CDataTableInfo& news = project->GetTables()[L"news"];
        news.name = L"news";
        news.fields = {{.name = L"title", .type = kFieldString, .length = 100}, {.name = L"body", .type = kFieldText}};
        // Ownership passes to the application object, so the project outlives this lambda and
        // stays current for the benchmarks.
        TheApp().SetCurrentProject(std::move(project));
        return made;
    }();
    return fixture;
}

// The row limit is the same number the benchmark later compares with the size of the result.
CDataSourceBinding NewsBinding(int rows)
{
    CDataSourceBinding binding;
    binding.script.tableName = L"news";
    binding.script.columns = {L"id", L"title", L"body"};
    binding.script.rowLimit = rows;
    binding.script.queryType = 3;
    return binding;
}

void BM_PickerQueryPath(benchmark::State& state)
{
    if (!SharedFixture().server) {
        state.SkipWithError(tavrotest::MariaDbServer::kNotInstalled);
        return;
    }
    const int rows = int(state.range(0));
    // Opened once before the loop, so the iterations share one handle and opening it is not timed;
    // the handle's deleter releases it on every way out.
    const SqlHandle sql(OpenProjectDatabase(), &CDataSQL::DeleteSQL);
    CDataSourceBinding binding = NewsBinding(rows);
    const std::set<std::wstring> names(binding.script.columns.begin(), binding.script.columns.end());
    for (auto _ : state) {
        const std::wstring query = sql->GetSQLScript(binding.script, 0, 0);
        SQLRows* result = sql->GetTables(query);
        // A short result would make the path look faster than it is, so it ends the run instead of
        // being timed.
        if (!result || result->size() != std::size_t(rows)) {
            state.SkipWithError("the query failed");
            // result is a plain pointer, so this early return has to hand it back itself.
            CDataSQL::DeleteTable(result);
            return;
        }
        FillBindingPreviewRows(result, binding, names);
        CDataSQL::DeleteTable(result);
        benchmark::DoNotOptimize(binding.sampleRows.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
// Much of the work happens in the server process, which this thread's CPU time would leave out,
// hence wall-clock time.
BENCHMARK(BM_PickerQueryPath)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: the same rows read with libmariadb into strings.
void BM_LibmariadbFetch(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!fixture.server) {
        state.SkipWithError(tavrotest::MariaDbServer::kNotInstalled);
        return;
    }
    const int rows = int(state.range(0));
    const std::string server = os::ToUtf8(fixture.server->Server());
    // The server text has the form host:port; "localhost:3307" has its last colon at 9, giving the
    // host from characters 0 to 8 and port 3307 from 10 on.
    const std::size_t colon = server.rfind(':');
    MYSQL* db = mysql_init(nullptr);
    // Has to come before the connect, which is when the option takes effect.
    mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(db, server.substr(0, colon).c_str(), os::ToUtf8(fixture.server->User()).c_str(),
                            os::ToUtf8(fixture.server->Password()).c_str(), os::ToUtf8(fixture.database).c_str(),
                            unsigned(std::stoul(server.substr(colon + 1))), nullptr, 0)) {
        // The message belongs to the handle, so it is read before mysql_close, which is needed
        // even after a failed connect.
        state.SkipWithError(mysql_error(db));
        mysql_close(db);
        return;
    }
    const std::string query = "SELECT `id`, `title`, `body` FROM `news` LIMIT " + std::to_string(rows);
    std::vector<std::vector<std::string>> copied;
    for (auto _ : state) {
        copied.clear();
        if (mysql_query(db, query.c_str()) != 0) {
            state.SkipWithError(mysql_error(db));
            // Leaves the loop rather than the function so that the connection is still closed
            // below.
            break;
        }
        // Brings the whole result to the client at once; the row loop then reads from memory.
        MYSQL_RES* result = mysql_store_result(db);
        const unsigned fields = mysql_num_fields(result);
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            const unsigned long* lengths = mysql_fetch_lengths(result);
            std::vector<std::string>& out = copied.emplace_back();
            // Lengths are passed explicitly because values are counted bytes that may contain
            // zeros; a NULL column becomes an empty string.
            for (unsigned i = 0; i < fields; ++i)
                out.emplace_back(row[i] ? row[i] : "", row[i] ? lengths[i] : 0);
        }
        mysql_free_result(result);
        benchmark::DoNotOptimize(copied.data());
    }
    mysql_close(db);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LibmariadbFetch)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A text value of about that many characters: paragraphs with inline tags.
std::wstring MarkedUpText(std::size_t bytes)
{
    // The unit is 55 characters and only whole units are added, so the text can overshoot: 1,024
    // asked for gives 19 units, 1,045 characters.
    const std::wstring unit = L"<p>Some <b>bold</b> and <i>italic</i> text, 中文 too.</p>";
    std::wstring text;
    while (text.size() < bytes)
        text += unit;
    return text;
}

void BM_DataValueToText(benchmark::State& state)
{
    const SQLValue value(MarkedUpText(std::size_t(state.range(0))));
    CDataFieldInfo column;
    column.type = kFieldText;
    for (auto _ : state) {
        std::wstring text = DataValueToText(&value, &column);
        benchmark::DoNotOptimize(text.data());
    }
    // Counts the requested size, one per wide character; BM_CopyText counts the same way, so the
    // two rates compare directly.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DataValueToText)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The reference: copying the same text.
void BM_CopyText(benchmark::State& state)
{
    const std::wstring source = MarkedUpText(std::size_t(state.range(0)));
    for (auto _ : state) {
        // Allocation and release of the copy fall inside the timing, as they do for the string
        // returned in BM_DataValueToText.
        std::wstring text = source;
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyText)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}
