// The page and element dialogs of the running main window: the page's
// properties and rename, its referenced files, its export as a picture and
// an element's image object, each opened as a user opens it.
#include "support/MainWindowRun.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/dialogs/CNDialogImageObject.h"
#include "editors/dialogs/CNDialogPageProperty.h"
#include "editors/dialogs/CNDialogPageUsing.h"
#include "editors/dialogs/CNDialogSaveImage.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/panes/CUIFileProperty.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "store/CProjectModel.h"
#include "support/ScriptedChooser.h"
#include "support/TempDir.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUIThumbLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

class ProjectDialogs : public tavrotest::MainWindowFixture {
protected:
    ~ProjectDialogs() override { CUIThumbLoader::WaitForWorkers(); }

    // Opens the page in the main window and runs the body with its view.
    void WithPage(tavrotest::PageProject& project, const std::wstring& name,
                  const std::function<void(CTAVROSoftDlg&, CPageView&)>& body)
    {
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            if (auto* pane = dynamic_cast<CUIFileProperty*>(TheApp().GetPaneById(CUIFileProperty::kPaneId)))
                pane->LoadProject(&project.Model());
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(name);
            window.GetMainView().OpenDocument(std::move(page), false);
            harness_.Pump();
            ASSERT_NE(TheApp().GetCurrentView(), nullptr);
            body(window, *TheApp().GetCurrentView());
            window.GetMainView().CloseAllDocuments();
        });
    }

    // Runs the step in the dialog of that class once it is the active window.
    template <class Dialog>
    void WhenOpen(const std::function<void(Dialog&)>& step)
    {
        auto dialog = std::make_shared<Dialog*>(nullptr);
        harness_.WhenIdle([dialog, step] { step(**dialog); },
                          [dialog] {
                              *dialog = dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
                              return *dialog != nullptr;
                          });
    }

    // The step runs in the dialog the command opens; then OK is pressed
    // when the dialog is still open and wanted.
    template <class Dialog>
    void RunCommand(int id, const std::function<void(Dialog&)>& step)
    {
        bool ran = false;
        WhenOpen<Dialog>([&](Dialog& dialog) {
            ran = true;
            step(dialog);
        });
        CUITopSysEnum().ExecuteCommand(id);
        EXPECT_TRUE(ran) << "command " << id << " opened no dialog";
        EXPECT_EQ(harness_.PendingSteps(), 0u);
    }

    static void PressOk(os::CWnd& dialog) { os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0); }
    static void Cancel(os::CDialogEx& dialog) { dialog.EndDialog(os::IDCANCEL); }

    os::TestHarness harness_;
};

void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    tavrotest::WriteFileBytes(path, "x");
}

fs::path Under(const tavrotest::PageProject& project, const std::string& relative)
{
    return project.PageFile(L"x").parent_path().parent_path() / relative;
}

}

// ---- Reachable from the main window ----

TEST_F(ProjectDialogs, TheCommandStripAndTheElementMenuOpenTheirDialogs)
{
    tavrotest::PageProject project({L"index.qel"});
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
        RunCommand<CNDialogSaveImage>(kCmdSaveAsImage, [](CNDialogSaveImage& d) { Cancel(d); });
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [](CNDialogPageProperty& d) { Cancel(d); });
        RunCommand<CNDialogPageUsing>(kCmdPageReferences, [](CNDialogPageUsing& d) { Cancel(d); });

        auto* image = new CElemeBaseAttrModel();
        image->elementId = L"ABC";
        image->kind = ElemeKind::Image;
        image->page = &view.GetPageData();
        image->SetRect(10, 10, 110, 60);
        view.GetElements().push_back(image);
        view.GetDrawObject(*image);
        view.GetSelection().Add(image, false);
        bool opened = false;
        WhenOpen<CNDialogImageObject>([&](CNDialogImageObject& d) {
            opened = true;
            Cancel(d);
        });
        os::SendMessage(window.GetMainView().GetActiveCanvas()->m_hWnd, CommandMsg::ElementMenuSecond,
                        kCmdImageObject, 0);
        EXPECT_TRUE(opened);
    });
}
