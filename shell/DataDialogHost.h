#pragma once
// Opens the data-source dialogs of the application's commands.
#include <string>

// The database connection of the current project: on OK the record is
// stored, the site's database configuration and the project file written.
void EditProjectConnection();

// The data-source editor on the current project: a new data source for an
// empty key, else the one stored under the key (nothing when it is not
// there). The dialog's result.
int EditDataSource(const std::wstring& key);

// The back-end display settings of the current project's data source of
// that name. The dialog's result.
int EditAdminShowFields(const std::wstring& name);

// The data-source list of the current project in browse mode: sources are
// made, edited, deleted and shown, no binding is touched.
void BrowseDataSources();

