/*
 * Registers one function with the canvas that turns an ElementDialog value into a modal dialog.
 * The function captures nothing, so it can be kept for as long as the canvas wants it.
 */
#include "shell/ElementDialogHost.h"

#include "canvas/CPageView.h"
#include "canvas/ElementDialogOpener.h"
#include "editors/dialogs/CNDialogEelemAttr.h"
#include "editors/dialogs/CNDialogInsertChildEleme.h"
#include "editors/dialogs/CNDialogSplit.h"

void InstallElementDialogHost()
{
    InstallElementDialogOpener([](ElementDialog which, CPageView& view) {
        switch (which) {
        case ElementDialog::Split: {
            CNDialogSplit dialog;
            dialog.RunModal(true);
            break;
        }
        case ElementDialog::InsertChild: {
            CNDialogInsertChildEleme dialog;
            dialog.RunModal(true);
            break;
        }
        // Only this dialog uses the view: it is given the last element of the selection.
        case ElementDialog::Attributes: {
            CNDialogEelemAttr dialog(view.GetSelection().GetLast());
            dialog.RunModal(true);
            break;
        }
        }
    });
}
