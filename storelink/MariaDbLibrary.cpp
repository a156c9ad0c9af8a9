/*
 * Loads the client library on first use and fills one process-wide table of function pointers. Get
 * runs Load once; Load binds three groups of functions, sets the library up, and hands out the
 * table only if all of that worked. A failure is kept too: later calls get null without another
 * attempt.
 */
#include "storelink/MariaDbLibrary.h"

#include "platform/os/SharedLibrary.h"

namespace {

bool BindConnection(os::SharedLibrary& library, MariaDbLibrary& db)
{
    return library.Bind(db.serverInit, "mysql_server_init") && library.Bind(db.init, "mysql_init") &&
           library.Bind(db.options, "mysql_options") && library.Bind(db.realConnect, "mysql_real_connect") &&
           library.Bind(db.selectDb, "mysql_select_db") && library.Bind(db.close, "mysql_close") &&
           library.Bind(db.errorNumber, "mysql_errno") && library.Bind(db.error, "mysql_error");
}

bool BindQueries(os::SharedLibrary& library, MariaDbLibrary& db)
{
    return library.Bind(db.query, "mysql_query") && library.Bind(db.freeResult, "mysql_free_result") && library.Bind(db.fieldCount, "mysql_field_count") &&
           library.Bind(db.numFields, "mysql_num_fields") && library.Bind(db.fetchFields, "mysql_fetch_fields") &&
           library.Bind(db.fetchRow, "mysql_fetch_row") && library.Bind(db.fetchLengths, "mysql_fetch_lengths") &&
           library.Bind(db.threadId, "mysql_thread_id");
}

// One missing name here makes the whole library count as unavailable, even if the blocking
// functions were bound.
bool BindNonBlocking(os::SharedLibrary& library, MariaDbLibrary& db)
{
    return library.Bind(db.getSocket, "mysql_get_socket") &&
           library.Bind(db.timeoutValueMs, "mysql_get_timeout_value_ms") &&
           library.Bind(db.realConnectStart, "mysql_real_connect_start") &&
           library.Bind(db.realConnectCont, "mysql_real_connect_cont") &&
           library.Bind(db.realQueryStart, "mysql_real_query_start") &&
           library.Bind(db.realQueryCont, "mysql_real_query_cont") &&
           library.Bind(db.selectDbStart, "mysql_select_db_start") &&
           library.Bind(db.selectDbCont, "mysql_select_db_cont") &&
           library.Bind(db.storeResultStart, "mysql_store_result_start") &&
           library.Bind(db.storeResultCont, "mysql_store_result_cont") && library.Bind(db.cancel, "mariadb_cancel");
}

const MariaDbLibrary* Load()
{
    // Static, so that the library object lives on after Load returns and the pointers in db stay
    // usable.
    static os::SharedLibrary library(MariaDbLibrary::kSoname);
    static MariaDbLibrary db;
    // The order matters: serverInit is called through a pointer that BindConnection has just
    // filled. It returns 0 on success.
    if (!BindConnection(library, db) || !BindQueries(library, db) ||
        !BindNonBlocking(library, db) ||
        db.serverInit(0, nullptr, nullptr) != 0)
        return nullptr;
    return &db;
}

}

const MariaDbLibrary* MariaDbLibrary::Get()
{
    // The language runs this initialisation once even when several threads arrive together; the
    // others wait for its result.
    static const MariaDbLibrary* const db = Load();
    return db;
}
