#pragma once
// Stores the data binding the user chose: its query runs on the project's
// database for fresh sample rows, and only a binding whose query ran
// reaches the target.
#include <set>
#include <string>

#include "model/CDataSourceBinding.h"

class CDataSQL;

enum class BindingCommitOutcome {
    Stored,
    NoDatabase,   // no database object for the project
    QueryFailed,  // the query could not be made or did not run
};

struct BindingCommitResult {
    BindingCommitOutcome outcome = BindingCommitOutcome::Stored;
    std::wstring message;  // what to tell the user; empty when stored or given up
};

// chosen: the binding as the dialog gathered it (source, columns, query
// shape); columns: the names its sample rows keep. A binding that is not a
// list keeps one row. The query runs behind the wait (DatabaseWait.h). On
// failure the target is left as it was.
BindingCommitResult CommitBinding(CDataSQL* database, CDataSourceBinding chosen,
                                  const std::set<std::wstring>& columns, CDataSourceBinding& target);
