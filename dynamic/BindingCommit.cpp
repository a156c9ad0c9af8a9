/*
 * Runs a chosen binding's query and, unless an error is reported, refreshes the sample rows and
 * moves the binding into the target. The work is done on the by-value copy and target is assigned
 * last, so the early returns leave it alone.
 */
#include "dynamic/BindingCommit.h"

#include <memory>

#include "dynamic/BindingPreviewRows.h"
#include "dynamic/DatabaseWait.h"
#include "model/helpers/Md5Helpers.h"
#include "storelink/CDataSQL.h"

namespace {

const wchar_t kNoSource[] = L"无法找到数据源";

}

BindingCommitResult CommitBinding(CDataSQL* database, CDataSourceBinding chosen,
                                  const std::set<std::wstring>& columns, CDataSourceBinding& target)
{
    if (!database)
        return {BindingCommitOutcome::NoDatabase, kNoSource};
    if (chosen.mode != BindingMode::List)
        chosen.script.rowLimit = 1;
    const std::wstring query = database->GetSQLScript(chosen.script, 0, 0);
    std::unique_ptr<SQLRows, void (*)(SQLRows*)> rows(nullptr, &CDataSQL::DeleteTable);
    if (!query.empty())
        dbwait::RunOn(*database, [&] {
            rows.reset(database->GetTables(query));
            return rows ? 1 : 0;
        });
    const std::wstring error = database->GetErrorMsg(L"");
    // A wait the user gave up needs no word.
    if (!rows && !error.empty())
        return {BindingCommitOutcome::QueryFailed, error == CDataSQL::kCancelledText ? std::wstring() : error};
    FillBindingPreviewRows(rows.get(), chosen, columns);
    // The signature is taken of the query text made after the row limit was set, and has to be
    // stored before chosen is moved from.
    chosen.scriptSignature = Md5OfText(query);
    target = std::move(chosen);
    return {};
}
