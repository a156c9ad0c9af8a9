#pragma once
// The way every data-source feature reaches the current project's database.
#include <cstdint>
#include <memory>

#include "storelink/CDataSQL.h"

// SQL Server for ASP.NET projects, MySQL for every other kind.
std::int32_t ProjectKindToSQLType(std::int32_t kind);
// A database object for the current project's kind, connected with its
// connection texts; a failed connection shows only through GetErrorMsg.
// Released with CDataSQL::DeleteSQL. Null without a current project.
CDataSQL* OpenProjectDatabase();

// An owned database object, released with DeleteSQL on every path.
using SqlHandle = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;
// A new, unconnected object for the project kind.
SqlHandle NewProjectKindSql(std::int32_t kind);
