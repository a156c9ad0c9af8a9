#pragma once
// Gives the server-event dialogs (dynamic/) what they ask of the
// application: the open project, system functions, the author name, the
// message box, the dialog edit and the add/edit/delete popup.
class CTAVROSoftApp;

void InstallEventDialogHost(CTAVROSoftApp& app);
