#pragma once
// Gives the data-source dialogs (editors/dynamic) what they ask of the
// application, registers the connection dialog with the new-project
// dialog, and opens the dialogs of the application's commands.
class CTAVROSoftApp;

void InstallDataDialogHost(CTAVROSoftApp& app);

// The database connection of the current project: on OK the record is
// stored, the site's database configuration and the project file written.
void EditProjectConnection();
