#pragma once
// The element dialogs live above the canvas; the canvas opens them through
// this hook, which the shell installs at start-up. Without it the commands
// do nothing.
#include <functional>

class CPageView;

enum class ElementDialog { Split, InsertChild, Attributes };

using ElementDialogOpener = std::function<void(ElementDialog which, CPageView& view)>;

void InstallElementDialogOpener(ElementDialogOpener opener);
void OpenElementDialog(ElementDialog which, CPageView& view);
