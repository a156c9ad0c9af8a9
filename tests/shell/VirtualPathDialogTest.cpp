// The virtual-directory dialog driven as a user would: type, press OK,
// answer the question.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CNDialogVirtualPath.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/controls/CUIEdit.h"

namespace virtual_path_dialog_test {

using namespace os;

// Compared in full with the recorded prompts, so it must match the dialog's wording exactly.
const wchar_t kQuestion[] = L"确定要设置虚拟目录？";

POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class VirtualPathDialog : public testing::Test {
protected:
    VirtualPathDialog()
    {
        project_.folder = dir_.Path().wstring();
        // Only the path is set. The file does not exist until the dialog saves, so its presence
        // shows whether a save took place.
        project_.projectFilePath = project_.folder + L"\\site.snx";
        project_.name = L"site";
        project_.virtualPath = L"/site";
    }

    // Runs the dialog: the text typed over the current one, then OK, then
    // the extra step, if any, while it is still open.
    int Run(const std::wstring& typed, const std::function<void(CNDialogVirtualPath&)>& whileOpen = {})
    {
        CNDialogVirtualPath dialog(&project_);
        // Holds the queued steps back until the dialog's window exists and is visible.
        const auto open = [&] { return dialog.m_hWnd && IsWindowVisible(dialog.m_hWnd); };
        // Steps are queued before RunModal because that call returns only when the dialog has
        // closed. The extra step comes second, so it meets the dialog as the first OK left it.
        harness_.WhenIdle(
            [&] {
                dialog.GetEdit()->SetText(typed, true);
                harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            open);
        if (whileOpen)
            harness_.WhenIdle([&] { whileOpen(dialog); }, open);
        return dialog.RunModal(true);
    }

    TestHarness harness_;
    tavrotest::TempDir dir_;
    CProjectModel project_;
};

TEST(VirtualPathNormalising, TrimsBlanksAndSlashes)
{
    struct Case {
        const wchar_t* in;
        // Blanks alone give an empty path, but slashes alone give a single slash. Other text gets
        // one leading slash and no trailing one.
        const wchar_t* out;
    } cases[] = {
        {L"", L""}, {L"   ", L""}, {L"///", L"/"}, {L" site/ ", L"/site"}, {L"//a/b//", L"/a/b"}, {L"site", L"/site"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNDialogVirtualPath::NormalizeVirtualPath(c.in), c.out) << c.in;
}

TEST_F(VirtualPathDialog, TheCurrentValueWithExtraSlashesClosesWithoutAsking)
{
    tavrotest::ScriptedPrompts prompts;
    // Normalises to /site, the value already set, so there is nothing to ask or save and the
    // dialog ends with IDCANCEL.
    EXPECT_EQ(Run(L"  //site//  "), IDCANCEL);
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "site.snx"));
}

TEST_F(VirtualPathDialog, CancelToTheQuestionKeepsTheDialogAndOkSaves)
{
    tavrotest::ScriptedPrompts prompts;
    // The answers are used in order: the first OK click meets Cancel, the second meets Ok.
    prompts.Queue(PromptAnswer::Cancel);
    prompts.Queue(PromptAnswer::Ok);
    bool stillOpenAfterCancel = false;
    const int result = Run(L"shop/", [&](CNDialogVirtualPath& dialog) {
        stillOpenAfterCancel = true;
        // Later than a double click would be.
        harness_.Advance(1000);
        harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
    });
    EXPECT_TRUE(stillOpenAfterCancel);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{kQuestion, kQuestion}));
    EXPECT_EQ(project_.virtualPath, L"/shop");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "site.snx"));
}

TEST_F(VirtualPathDialog, AnEmptyTextServesFromTheRoot)
{
    tavrotest::ScriptedPrompts prompts;
    // The blanks normalise to an empty path. That differs from /site, so it counts as a change and
    // ends with IDOK.
    EXPECT_EQ(Run(L"   "), IDOK);
    EXPECT_EQ(project_.virtualPath, L"");

}

}
