// What the header bar's items and the element commands of the top command
// strip do.
#include "shell/CUIHead.h"

#include "canvas/CPageView.h"
#include "editors/animation/CNDialogAnimation.h"
#include "editors/animation/CNDialogTransition.h"
#include "editors/dynamic/CNDialogEvent.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CIISExpressHost.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/StyleEditorOpeners.h"
#include "uikit/base/CommandMessages.h"

namespace {

// These two are passed on as the hide argument of ToggleLockHide, so one method serves both items.
constexpr bool kLock = false;
constexpr bool kHide = true;
constexpr int kOnSelection = 3;
// The modes name the editor for OpenStyleEditor. The header items and the strip commands use the
// same constants, so a style item and its command open the same editor; a changed value reaches
// both switches.
constexpr int kModeFont = 3;
constexpr int kModeScript = 5;
constexpr int kModeShadow = 7;
constexpr int kModeTranslate = 11;
constexpr int kModeSkew = 12;
constexpr int kModeBorder = 4;
constexpr int kModeRadius = 8;
constexpr int kModePadding = 0;
constexpr int kModeMargin = 1;
constexpr int kModePosition = 6;
constexpr int kModeBackground = 2;
constexpr int kModeScale = 9;
constexpr int kModeRotate = 10;

}

// Takes the header's own ItemId values. The style items differ only in the mode they pass, always
// with kOnSelection, while the page actions and dialogs have methods of their own.
void CUIHead::RunItemAction(int id)
{
    switch (id) {
    case kItemSave:
        SavePage();
        break;
    case kItemPreview:
        PreviewPage();
        break;
    case kItemGenerate:
        RegenerateSite();
        break;
    case kItemLock:
        ToggleLockHide(kLock);
        break;
    case kItemHide:
        ToggleLockHide(kHide);
        break;
    case kItemFont:
        OpenStyleEditor(kModeFont, kOnSelection);
        break;
    case kItemScript:
        OpenStyleEditor(kModeScript, kOnSelection);
        break;
    case kItemEvents:
        ShowEventDialog();
        break;
    case kItemTransition:
        ShowTransitionDialog();
        break;
    case kItemAnimation:
        ShowAnimationDialog();
        break;
    case kItemShadow:
        OpenStyleEditor(kModeShadow, kOnSelection);
        break;
    case kItemTranslate:
        OpenStyleEditor(kModeTranslate, kOnSelection);
        break;
    case kItemSkew:
        OpenStyleEditor(kModeSkew, kOnSelection);
        break;
    case kItemBorder:
        OpenStyleEditor(kModeBorder, kOnSelection);
        break;
    case kItemRadius:
        OpenStyleEditor(kModeRadius, kOnSelection);
        break;
    case kItemBackground:
        OpenStyleEditor(kModeBackground, kOnSelection);
        break;
    case kItemScale:
        OpenStyleEditor(kModeScale, kOnSelection);
        break;
    case kItemRotate:
        OpenStyleEditor(kModeRotate, kOnSelection);
        break;
    case kItemPadding:
        OpenStyleEditor(kModePadding, kOnSelection);
        break;
    case kItemMargin:
        OpenStyleEditor(kModeMargin, kOnSelection);
        break;
    case kItemPosition:
        OpenStyleEditor(kModePosition, kOnSelection);
        break;
    default:
        // "新建" and "排版" open their lists on hover.
        break;
    }
}

// Takes command ids, a different set from ItemId, and maps them to the same methods and modes as
// RunItemAction. An action offered in both places needs a case in each switch. Preview, generate,
// lock, hide and events have no case here.
void CUIHead::RunCommand(int id)
{
    switch (id) {
    case kCmdSave:
        SavePage();
        break;
    case kCmdStyleFont:
        OpenStyleEditor(kModeFont, kOnSelection);
        break;
    case kCmdStyleScript:
        OpenStyleEditor(kModeScript, kOnSelection);
        break;
    case kCmdTransition:
        ShowTransitionDialog();
        break;
    case kCmdAnimation:
        ShowAnimationDialog();
        break;
    case kCmdShadow:
        OpenStyleEditor(kModeShadow, kOnSelection);
        break;
    case kCmdTranslate:
        OpenStyleEditor(kModeTranslate, kOnSelection);
        break;
    case kCmdSkew:
        OpenStyleEditor(kModeSkew, kOnSelection);
        break;
    case kCmdStyleBorder:
        OpenStyleEditor(kModeBorder, kOnSelection);
        break;
    case kCmdBorderRadius:
        OpenStyleEditor(kModeRadius, kOnSelection);
        break;
    case kCmdStyleBackground:
        OpenStyleEditor(kModeBackground, kOnSelection);
        break;
    case kCmdScale:
        OpenStyleEditor(kModeScale, kOnSelection);
        break;
    case kCmdRotate:
        OpenStyleEditor(kModeRotate, kOnSelection);
        break;
    case kCmdStylePadding:
        OpenStyleEditor(kModePadding, kOnSelection);
        break;
    case kCmdStyleMargin:
        OpenStyleEditor(kModeMargin, kOnSelection);
        break;
    case kCmdStylePosition:
        OpenStyleEditor(kModePosition, kOnSelection);
        break;
    default:
        // Not an element command.
        break;
    }
}

void CUIHead::SavePage()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view)
        return;
    // SendMessage returns only after the canvas has handled the request, so the save item is
    // switched off after that handling and not before it.
    os::SendMessage(view->GetOwnerHandle(), kSaveRequest, 0, kSaveRequestCode);
    SetItemEnabled(kItemSave, false);
    // The new state shows only once the strip is repainted; a strip without a window is left
    // alone.
    if (strips_[0].m_hWnd)
        strips_[0].Invalidate(false);
}

// Needs only an active page, not a selection, unlike the transition and animation dialogs. The
// modal dialog is a local object and is gone when the method returns.
void CUIHead::ShowEventDialog()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view)
        return;
    CNDialogEvent dialog(view);
    dialog.RunModal(true);
}

// Both the strip item and the command end here, so this check holds for either: with no page, or a
// page with nothing selected, no dialog opens. The dialog gets just the page, not the element.
void CUIHead::ShowTransitionDialog()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view || !view->GetSelection().GetLast())
        return;
    CNDialogTransition dialog(view);
    dialog.RunModal(true);
}

// Makes the same check as ShowTransitionDialog, but also hands the dialog the element selected
// last, so that pointer is known not to be null when the dialog is built.
void CUIHead::ShowAnimationDialog()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view || !view->GetSelection().GetLast())
        return;
    CNDialogAnimation dialog(view, view->GetSelection().GetLast());
    dialog.RunModal(true);
}

// Passes the current page on as it is, so OpenPageInBrowser is handed null when no page is active.
void CUIHead::PreviewPage()
{
    CIISExpressHost::OpenPageInBrowser(TheApp().GetCurrentView());
}

// Does no work on the site itself: it sends kNotifyRegenerate through the application and, unlike
// saving, asks for no active page.
void CUIHead::RegenerateSite()
{
    TheApp().Notify<kNotifyRegenerate>();
}

// True toggles hiding and false toggles locking, for the active page's ToggleHideLock. Without an
// active page nothing happens.
void CUIHead::ToggleLockHide(bool hide)
{
    if (CPageView* view = TheApp().GetCurrentView())
        view->ToggleHideLock(hide, true);
}
