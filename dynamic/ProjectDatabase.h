#pragma once
// The way every data-source feature reaches the current project's database.
#include <cstdint>

#include "storelink/CDataSQL.h"

// SQL Server for ASP.NET projects, MySQL for every other kind.
std::int32_t ProjectKindToSQLType(std::int32_t kind);
// A database object for the current project's kind, connected with its
// connection texts; a failed connection shows only through GetErrorMsg.
// Released with CDataSQL::DeleteSQL. Null without a current project.
CDataSQL* OpenProjectDatabase();
