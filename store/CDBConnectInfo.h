#pragma once
#include <string>

// The project's database connection, handed to the database library when
// the project's database is opened.
struct CDBConnectInfo {
    std::wstring server;
    std::wstring user;
    std::wstring password;
    std::wstring databaseName;

    bool operator==(const CDBConnectInfo&) const = default;
};
