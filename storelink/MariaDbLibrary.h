#pragma once
// The functions of the MariaDB client library the MySQL connection calls,
// bound when the first connection is made: the library and the TLS library
// it brings are then not loaded at the program's start.
#include <mysql.h>

struct MariaDbLibrary {
    decltype(&mysql_server_init) serverInit = nullptr;
    decltype(&mysql_init) init = nullptr;
    decltype(&mysql_options) options = nullptr;
    decltype(&mysql_real_connect) realConnect = nullptr;
    decltype(&mysql_select_db) selectDb = nullptr;
    decltype(&mysql_close) close = nullptr;
    decltype(&mysql_errno) errorNumber = nullptr;
    decltype(&mysql_error) error = nullptr;
    decltype(&mysql_query) query = nullptr;
    decltype(&mysql_free_result) freeResult = nullptr;
    decltype(&mysql_field_count) fieldCount = nullptr;
    decltype(&mysql_num_fields) numFields = nullptr;
    decltype(&mysql_fetch_fields) fetchFields = nullptr;
    decltype(&mysql_fetch_row) fetchRow = nullptr;
    decltype(&mysql_fetch_lengths) fetchLengths = nullptr;
    // The server's number of the connection's session, which another
    // session names to stop what it runs.
    decltype(&mysql_thread_id) threadId = nullptr;
    // The non-blocking forms that let a connection or a statement be given
    // up at a deadline or on the user's word, and the cut that makes every
    // later read and write of a connection fail at once.
    decltype(&mysql_get_socket) getSocket = nullptr;
    decltype(&mysql_get_timeout_value_ms) timeoutValueMs = nullptr;
    decltype(&mysql_real_connect_start) realConnectStart = nullptr;
    decltype(&mysql_real_connect_cont) realConnectCont = nullptr;
    decltype(&mysql_real_query_start) realQueryStart = nullptr;
    decltype(&mysql_real_query_cont) realQueryCont = nullptr;
    decltype(&mysql_select_db_start) selectDbStart = nullptr;
    decltype(&mysql_select_db_cont) selectDbCont = nullptr;
    decltype(&mysql_store_result_start) storeResultStart = nullptr;
    decltype(&mysql_store_result_cont) storeResultCont = nullptr;
    decltype(&mariadb_cancel) cancel = nullptr;

    // The library's file, named in the message of a connection that
    // cannot be made without it.
    static constexpr char kSoname[] = "libmariadb.so.3";

    // The bound functions, with the library set up once for the whole
    // process before any thread opens a connection; null when the library
    // cannot be loaded.
    static const MariaDbLibrary* Get();
};
