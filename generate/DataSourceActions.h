#pragma once
// What the data-source dialogs do to the project once the user has said yes:
// create, change or delete a data source on the project's database, in the
// project and its file, and in the SQL log.
//
// A statement that cannot be taken back runs last: a new table is created
// before the project is written (a failed write drops it again), while a
// change or a delete is written to the project first and runs on the
// database only then (a refused statement puts the record back and writes
// the project again). A step that fails leaves the database, the project's
// tables, its file and the log as they were; the log gets a statement only
// after the database took it. When the log cannot be written a new table is
// dropped again (the log keeps both statements for its next write); a
// change or a delete, which the database cannot take back, stands, and its
// statement goes out with the log's next write. The statements run behind
// the wait (dynamic/DatabaseWait.h). A statement that got no answer (the
// user gave it up, it ran past the read time-out or the connection was
// lost) may have run on the server all the same, or still be running, so
// the server is asked on a fresh connection once it has stopped the
// statement's session: what it shows decides between the statement's
// success and a refusal (with nothing to tell when the user gave it up).
// When it cannot be asked, or the session cannot be stopped, the project is left as the statement would leave it, the
// log is not written, and the user is told what happened and which table to
// check.
#include <string>
#include <vector>

#include "store/CDataTableInfo.h"
#include "storelink/DBChangeField.h"

class CDataSQL;
class CProjectModel;
class CSQLVersionLog;

enum class DataSourceOutcome {
    Done,
    NameTaken,        // a new source's name is a data source already
    NoSuchSource,     // the source to change or delete is not in the project
    NoDatabase,       // no database object for the project
    DatabaseRefused,  // the database refused the statement
    ProjectNotSaved,  // the project file could not be written
    LogNotWritten,    // the SQL log could not be written (see above for what stands)
    OutcomeUnknown,   // a statement without an answer whose effect could not be checked
};

// message: what to show the user, empty for nothing (a failed project write
// has told the user already; the user gave a wait up).
struct DataSourceResult {
    DataSourceOutcome outcome = DataSourceOutcome::Done;
    std::wstring message;
    // The project holds the change (or, for a statement whose end is
    // unknown, is left as if it ran): a dialog closes as the project shows.
    bool projectChanged = false;
};

// What an action works on. database may be null.
struct DataSourceTarget {
    CProjectModel& project;
    CDataSQL* database;
    CSQLVersionLog& log;
};

// The values the data-source editor gathers. name is the key, lower case.
struct DataSourceForm {
    std::wstring name;
    std::wstring alias;
    std::int32_t category = 0;
    std::int32_t script = 0;
    std::vector<CDataFieldInfo> fields;
};

// The structure signature: MD5 of the guid, both flags and every column's
// name, type, null flag and length.
std::wstring ComputeSign(const CDataTableInfo& table);

// NameTaken, with its message, when the name is a data source already.
DataSourceResult CheckNewSourceName(const CProjectModel& project, const std::wstring& name);
// A new source with a new guid: its table, then its record.
DataSourceResult CreateDataSource(const DataSourceTarget& target, const DataSourceForm& form);
// The source under form.name takes the form's values, keeping its guid,
// origin, owners and admin fields; the columns change on the database by
// changes (nothing runs there when it is empty).
DataSourceResult ChangeDataSource(const DataSourceTarget& target, const DataSourceForm& form,
                                  const std::vector<DBChangeField>& changes);
// The source's record, then its table.
DataSourceResult DeleteDataSource(const DataSourceTarget& target, const std::wstring& name);
