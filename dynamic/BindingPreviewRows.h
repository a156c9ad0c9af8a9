#pragma once
// The sample rows a binding keeps of its last query, as the picker and the
// data viewers make them, and the texts the design view shows of a value.
#include <set>
#include <string>

#include "storelink/CDataSQL.h"

struct CDataFieldInfo;
struct CDataSourceBinding;

// Replaces the binding's sample rows with the result's rows, each holding
// only the named columns, as text. Without a result, or when the binding's
// data source is gone from the project, the user is told and the rows stay;
// false then.
bool FillBindingPreviewRows(const SQLRows* result, CDataSourceBinding& binding, const std::set<std::wstring>& names);

// The text of a value: "" for NULL or without a column; a text column
// loses its markup ("</p>" ends a line, other tags go); other values take
// the database library's text forms.
std::wstring DataValueToText(const SQLValue* value, const CDataFieldInfo* column);

// One line of at most 200 characters for a grid cell; longer texts end in
// "...".
std::wstring ClipPreviewText(const std::wstring& text);

// A text column's value as plain text: every "</p>" ends a line (CR LF),
// every other tag "<...>" (at least one character inside) goes; one pass,
// so a huge tag costs no more than its length.
std::wstring MarkupToPlainText(const std::wstring& text);

// Runs the script's design-time query on the current project's database,
// connecting and querying behind the wait (DatabaseWait.h), and fills the
// binding's sample rows with the binding's own columns. The database's
// error text, empty on success, CDataSQL::kCancelledText when the user
// gave the wait up; the rows stay on an error.
std::wstring RequeryPreviewRows(const SQLScript& script, CDataSourceBinding& binding);
