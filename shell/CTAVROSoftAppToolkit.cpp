// The application object's answers to the toolkit and to the canvas: text
// measuring, data files, a guide pulled from a ruler, the element menu and
// the preview browser and the element dialogs.
#include "shell/CTAVROSoftApp.h"

#include "canvas/CRulerDragRecord.h"
#include "editors/dialogs/CNDialogImageObject.h"
#include "model/NotifyIds.h"
#include "shell/CIISExpressHost.h"
#include "shell/CMenuTools.h"
#include "uikit/base/CommandMessages.h"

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

void CTAVROSoftApp::PullGuide(int rulerKind)
{
    Notify(kNotifyDragToCanvas, new CRulerDragRecord(rulerKind));
}

void CTAVROSoftApp::ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected)
{
    GetMenuTools().ShowElementMenu(owner, client, selected);
}

void CTAVROSoftApp::OpenPageInBrowser(CPageView* view)
{
    CIISExpressHost::OpenPageInBrowser(view);
}

void CTAVROSoftApp::RunElementDialog(int commandId, CElemeBaseAttrModel* element)
{
    if (commandId == kCmdImageObject && element) {
        CNDialogImageObject dialog(element);
        dialog.RunModal(true);
    }
}
