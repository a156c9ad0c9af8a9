#pragma once
// Runs the designer's main window modally past its start page, with a
// project of page files when a test needs one.
#include "platform/os/TestHarness.h"
#include "shell/CTAVROSoftDlg.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CProjectModel;

namespace tavrotest {

// The body runs once the start page has been left; the window then ends.
void RunMainWindow(os::TestHarness& harness, const std::function<void(CTAVROSoftDlg&)>& body);

// As a user opens a project: the start page's "打开项目(不连接数据源)" is
// clicked and the project file chosen; the body runs once the loading has
// ended and the main window shows the project.
void RunMainWindowOpening(os::TestHarness& harness, const std::wstring& projectFile,
                          const std::function<void(CTAVROSoftDlg&)>& body);

// Clicks the start page's action of that index (0 new, 1 open, 2 open
// without the data source); the start-up dialog must be the active window.
void ClickStartPageAction(os::TestHarness& harness, int index);

// A project file of a plain-HTML project in the folder (BIN, HTML and
// cache made), with the page files named under BIN (sub-folders allowed,
// "\"-separated); its full path.
std::wstring WriteHtmlProject(const std::filesystem::path& folder, const std::wstring& name,
                              const std::vector<std::wstring>& pages = {});

// A private data folder and scripted answers (OK unless queued); the
// application starts on that folder with default settings and no plug-ins,
// as a freshly started designer would, and the profile loaded from it is
// dropped afterwards.
class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    TempDir data_;
    ScopedEnv dataEnv_{"TAVRO_DATA_DIR", data_.Path().string()};
    ScriptedPrompts prompts_{os::PromptAnswer::Ok};
};

// A project in a temporary folder with empty pages under BIN, made the
// current project; closed again when it goes.
class PageProject {
public:
    explicit PageProject(const std::vector<std::wstring>& pages);
    ~PageProject();
    PageProject(const PageProject&) = delete;
    PageProject& operator=(const PageProject&) = delete;

    CProjectModel& Model() const { return *model_; }
    // folder + "\BIN\" + name, as the file pane names a page.
    std::wstring PagePath(const std::wstring& name) const;
    std::filesystem::path PageFile(const std::wstring& name) const;

private:
    TempDir dir_;
    CProjectModel* model_ = nullptr;
};

}
