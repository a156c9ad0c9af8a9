#pragma once
// Lets the canvas open the element dialogs of editors/ (split, insert
// child, attributes), which it cannot reach itself.
void InstallElementDialogHost();
