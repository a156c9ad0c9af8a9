#include "support/MainWindowRun.h"

#include "model/CPageData.h"
#include "platform/os/ApplicationProfile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CNTabOSProject.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"

#include <gtest/gtest.h>

namespace tavrotest {

void RunMainWindow(os::TestHarness& harness, const std::function<void(CTAVROSoftDlg&)>& body)
{
    CTAVROSoftDlg window;
    harness.WhenIdle([&] {
        os::SendMessage(harness.Active(), CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginRequestMade, 0);
    });
    harness.WhenIdle([&] {
        body(window);
        window.EndDialog(os::IDCANCEL);
    });
    window.DoModal();
    EXPECT_EQ(harness.PendingSteps(), 0u);
    for (os::HWND left : harness.System().AllWindows())
        ADD_FAILURE() << "left open: " << os::ToUtf8(os::GetClassName(left)) << " " << os::ToUtf8(os::GetWindowText(left));
}

MainWindowFixture::~MainWindowFixture()
{
    os::ResetApplicationProfile();
}

PageProject::PageProject(const std::vector<std::wstring>& pages)
{
    std::filesystem::create_directories(dir_.Path() / "BIN");
    auto model = std::make_unique<CProjectModel>();
    model->name = L"站点";
    model->folder = os::FromUtf8(dir_.Path().string());
    model->projectFileName = L"site.tpro";
    model->projectFilePath = model->folder + L"\\site.tpro";
    model_ = model.get();
    TheApp().SetCurrentProject(std::move(model));
    for (const std::wstring& name : pages) {
        CPageData page;
        page.name = name.substr(0, name.find(L'.'));
        page.width = 800;
        page.height = 500;
        page.filePath = PagePath(name);
        EXPECT_TRUE(CProjectSerializer().CreatePageFile(page));
    }
}

PageProject::~PageProject()
{
    TheApp().SetCurrentProject(nullptr);
}

std::wstring PageProject::PagePath(const std::wstring& name) const
{
    return model_->folder + L"\\BIN\\" + name;
}

std::filesystem::path PageProject::PageFile(const std::wstring& name) const
{
    return dir_.Path() / "BIN" / os::ToUtf8(name);
}

}
