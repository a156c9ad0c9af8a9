/*
 * Opens the style dialogs modally once the page or project they work on is known to exist.
 */
#include "shell/StyleEditorOpeners.h"

#include "canvas/CPageView.h"
#include "editors/style/CNDialogPublicStyle.h"
#include "editors/style/CNDialogStyle.h"
#include "model/CPageData.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"

void OpenStyleEditor(int mode, int targetKind)
{
    if (!TheApp().GetCurrentView())
        return;
    CNDialogStyle dialog(mode);
    dialog.SetTargetKind(targetKind);
    dialog.RunModal(true);
}

void OpenPublicStyle(bool projectScope)
{
    // The shared-font handle changes and refreshes through the open page.
    CPageView* view = TheApp().GetCurrentView();
    CProjectModel* project = TheApp().GetCurrentProject();
    // A missing project matters only in project scope; with an open page and no project the page's
    // own fonts can still be edited.
    if (!view || (projectScope && !project))
        return;
    // Both pointers lead to maps of the same owner, project or page, and not to copies, so that
    // owner must stay alive while the dialog runs.
    CNDialogPublicStyle::FontMap* load = projectScope ? &project->GetPublicFonts() : &view->GetPageData().pageFonts;
    CNDialogPublicStyle::FontMap* hover =
        projectScope ? &project->GetPublicStyles() : &view->GetPageData().pageStyles;
    CNDialogPublicStyle dialog(load, hover);
    if (projectScope)
        dialog.SetProjectScope();
    dialog.RunModal(true);
}
