/*
 * Holds one dialog callback for the whole process; a later install replaces it, and an empty one
 * is never called.
 */
#include "canvas/ElementDialogOpener.h"

namespace {

ElementDialogOpener& Installed()
{
    static ElementDialogOpener opener;
    return opener;
}

}

void InstallElementDialogOpener(ElementDialogOpener opener)
{
    Installed() = std::move(opener);
}

void OpenElementDialog(ElementDialog which, CPageView& view)
{
    if (Installed())
        Installed()(which, view);
}
