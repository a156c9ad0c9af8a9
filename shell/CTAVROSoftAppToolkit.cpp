// The application object's answers to the toolkit and to the canvas: text
// measuring, data files, a guide pulled from a ruler, the element menu and
// the preview browser and the element dialogs.
#include "shell/CTAVROSoftApp.h"

#include "canvas/CPageView.h"
#include "canvas/CRulerDragRecord.h"
#include "editors/dialogs/CNDialogEelemAttr.h"
#include "editors/dialogs/CNDialogImageObject.h"
#include "editors/dialogs/CNDialogInsertChildEleme.h"
#include "editors/dialogs/CNDialogSetValue.h"
#include "editors/dialogs/CNDialogSplit.h"
#include "editors/dialogs/CUIDialogText.h"
#include "editors/dynamic/CNDialogTempleteSetData.h"
#include "model/NotifyIds.h"
#include "shell/CIISExpressHost.h"
#include "shell/CMenuTools.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"

// The class name in the call matters: unqualified, this method would call itself without end. The
// same holds for MeasureText.
int CTAVROSoftApp::MeasureTextF(os::HWND hwnd, const std::wstring& text, const std::wstring& face, float size,
                                float* width, float* height, bool useCache, bool bold)
{
    return CCanvasServices::MeasureTextF(hwnd, text, face, size, width, height, useCache, bold);
}

int CTAVROSoftApp::MeasureText(os::HWND hwnd, const std::wstring& text, const std::wstring& face, int size,
                               os::SIZE* out, bool useCache, bool bold)
{
    return CCanvasServices::MeasureText(hwnd, text, face, size, out, useCache, bold);
}

// The record's ownership goes with the notice; nothing is kept here.
void CTAVROSoftApp::PullGuide(int rulerKind)
{
    Notify<kNotifyDragToCanvas>(std::make_unique<CRulerDragRecord>(rulerKind));
}

void CTAVROSoftApp::ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected)
{
    GetMenuTools().ShowElementMenu(owner, client, selected);
}

void CTAVROSoftApp::OpenPageInBrowser(CPageView* view)
{
    CIISExpressHost::OpenPageInBrowser(view);
}

// Each dialog is modal, so the call returns once it has closed, and its answer is not passed on.
// The braces around each case are needed because a switch may not jump past a dialog's
// construction into a later case.
void CTAVROSoftApp::OpenElementDialog(ElementDialog which, CPageView& view)
{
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
    case ElementDialog::Attributes: {
        // The attributes dialog works on the last selected element, while the image and template
        // dialogs take the first: with a, b and c selected in that order, this one gets c and the
        // others a.
        CNDialogEelemAttr dialog(view.GetSelection().GetLast());
        dialog.RunModal(true);
        break;
    }
    case ElementDialog::ImageObject: {
        CNDialogImageObject dialog(view.GetSelection().GetFirst());
        dialog.RunModal(true);
        break;
    }
    case ElementDialog::TemplateData: {
        CNDialogTempleteSetData dialog(&view, view.GetSelection().GetFirst());
        dialog.RunModal(true);
        break;
    }
    }
}

// The text goes in as the dialog's starting value and comes back changed only on OK. On any other
// answer the caller's string is untouched and the result is false.
bool CTAVROSoftApp::AskText(std::wstring& text)
{
    CUIDialogText dialog(text);
    if (dialog.RunModal(true) != os::IDOK)
        return false;
    text = dialog.GetText();
    return true;
}

// Follows the same rule as AskText: value is replaced only when the dialog ends with OK, so a
// caller may pass its current value and ignore it on false.
bool CTAVROSoftApp::AskValue(const std::wstring& caption, const std::wstring& label, std::wstring& value)
{
    CNDialogSetValue dialog(caption, label, value, CUIEdit::kText);
    if (dialog.RunModal(true) != os::IDOK)
        return false;
    value = dialog.GetValue();
    return true;
}
