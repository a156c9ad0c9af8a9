#pragma once
// The one look of the grids in dialogs: header and rows in the UI face,
// grey lines, striped even rows and a pink row under the pointer.
class CGridViewWnd;

// The data-source picker's grid sets its titles in bold.
void ApplyDialogGridStyle(CGridViewWnd& grid, bool boldHeader = false);
