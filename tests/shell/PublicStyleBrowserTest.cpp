// Project public styles and an element font set in the running designer,
// the page saved as the user saves it, and the generated site judged by
// Chromium: the tag rules reach every SPAN, the element's own font its DIV.
#include "support/MainWindowRun.h"
#include "PlacedBox.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "canvas/CPageView.h"
#include "editors/style/CNDialogPublicStyle.h"
#include "editors/style/CNTabStyleFont.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUITreeCtrl.h"

namespace fs = std::filesystem;

namespace public_style_browser_test {

using PublicStyleBrowser = tavrotest::MainWindowFixture;

// Put between clicks so that two of them in a row are not paired into a double click.
constexpr std::uint64_t kApartMs = 1000;

// Integer halves: a rectangle from (10, 20) to (51, 40) gives (30, 30).
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Both elements share the left edge and size and differ in top. With tops 40 and 140 they cover y
// 40 to 100 and 140 to 200, so they do not overlap.
CElemeBaseAttrModel* AddElement(CPageView& view, int kind, const std::wstring& htmlId, int top, const wchar_t* id)
{
    return tavrotest::PlaceBox(view, {.elementId = id,
                                      .kind = kind,
                                      .left = 40,
                                      .top = top,
                                      .width = 200,
                                      .height = 60,
                                      .rowId = htmlId,
                                      .htmlId = htmlId,
                                      .text = L"Text"});
}

// An unreadable file comes back as empty text, so the checks on its contents fail instead of
// passing unnoticed.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reports each element as "id=size/weight", joined by semicolons in the order of the array; the
// final comparison depends on that exact form.
const char kProbe[] = R"(<script type="text/javascript">
var out = [];
['probeSpan', 'probeDiv'].forEach(function (id) {
  var s = getComputedStyle(document.getElementById(id));
  out.push(id + '=' + s.fontSize + '/' + s.fontWeight);
});
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';');
document.body.appendChild(pre);
</script>
)";

// Two routes to a font are tested together: the DIV gets its own through the style handle, while
// the SPAN has none and must take its size from the project's tag rule. Both sizes are 20, so the
// weight is what tells the routes apart.
TEST_F(PublicStyleBrowser, ProjectTagStylesAndAnElementFontReachTheBrowser)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("chromium");
    tavrotest::PageProject project({L"page.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        page->name = L"page.qel";
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        AddElement(view, 17, L"probeSpan", 40, L"0123456789abcdef0123456789ab4001");
        CElemeBaseAttrModel* div = AddElement(view, 1, L"probeDiv", 140, L"0123456789abcdef0123456789ab4002");
        CFontStyle font;
        font.size = 20;
        font.weight = FontWeight::Bold;
        CStyleModelHandle handle;
        // The handle has to be bound to the element and its view first, as SetFont names no target
        // of its own.
        handle.BindPage(div, &view);
        handle.SetFont(&font);

        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        // One state per run of the dialog: the SPAN's size on load, its
        // colour on hover.
        for (int state : {0, 1}) {
            // The step is queued before the command is sent, because SendMessage does not return
            // while the dialog is running. The second function holds the step back: it gives null
            // until the active window is the style dialog.
            harness.WhenIdle(
                [&] {
                    auto* dialog = dynamic_cast<CNDialogPublicStyle*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
                    ASSERT_NE(dialog, nullptr);
                    // Only the hover round switches state; the first round works in the state the
                    // dialog opens with.
                    if (state == 1) {
                        CUISelectButtom& selector = *dialog->GetStateSelector();
                        harness.Advance(kApartMs);
                        harness.Click(selector.m_hWnd, Centre(selector.GetItem(1)->rect));
                    }
                    // State and tag are chosen before a value is entered, since the value goes to
                    // whichever pair is current. Only root rows are looked at, and the tag is
                    // matched in upper case although the style sheet writes it in lower case.
                    for (TreeItem* item : dialog->GetTree()->GetRoots()) {
                        if (item->text == L"SPAN") {
                            harness.Advance(kApartMs);
                            harness.Click(dialog->GetTree()->m_hWnd, Centre(item->rowRect));
                        }
                    }
                    if (state == 0)
                        dialog->GetFontTab().SizeBox().SetText(L"20", true);
                    else
                        dialog->GetFontTab().ColorControl().SetColor(CColorRGBA::FromRGBA(255, 0, 0, 255));
                    harness.Advance(kApartMs);
                    // OK ends the dialog, which lets the SendMessage that opened it return and the
                    // next round begin.
                    harness.Click(dialog->m_hWnd, Centre(dialog->OkRect()));
                },
                [] { return dynamic_cast<CNDialogPublicStyle*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow())); });
            commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdProjectCommonStyles));
            harness.Pump();
        }
        // No steps left over means that both dialogs really opened; otherwise a command that did
        // nothing would go unnoticed here.
        EXPECT_EQ(harness.PendingSteps(), 0u);
        // Saved once, after both rounds, so the output carries the load and the hover rule
        // together.
        window.GetHead().RunCommand(kCmdSave);
        harness.Pump();
    });

    fs::path folder = project.PageFile(L"page.qel").parent_path().parent_path();
    fs::path css;
    fs::path html;
    // One walk looks for both files, since the style sheet and the page need not lie in the same
    // folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "project.css")
            css = entry.path();
        if (name == "page.html")
            html = entry.path();
    }
    ASSERT_FALSE(css.empty()) << "no project.css under " << folder;
    ASSERT_FALSE(html.empty()) << "no page.html under " << folder;
    const std::string rules = ReadText(css);
    // The selector must start a line, so a longer one that merely ends in span does not match, and
    // [^}]* keeps the search inside that one rule.
    EXPECT_TRUE(std::regex_search(rules, std::regex("(^|\\n)span \\{[^}]*font-size: ?20px"))) << rules;
    // Hover is checked in the style sheet only, as the probe reads the elements with no pointer
    // over them.
    EXPECT_TRUE(std::regex_search(rules, std::regex("(^|\\n)span:hover \\{[^}]*color"))) << rules;

    std::string probed = ReadText(html);
    ASSERT_NE(probed.rfind("</body>"), std::string::npos);
    // The script goes in at the end of the body, when both elements it looks up exist.
    probed.insert(probed.rfind("</body>"), kProbe);
    std::ofstream(html.parent_path() / "probe.html", std::ios::binary) << probed;
    tavrotest::PhpServer server(html.parent_path());
    ASSERT_TRUE(server.Ready());
    // A fixed window size will do, as fonts are compared here and not positions.
    const std::string dom = tavrotest::RunChromium(folder, "--window-size=800,600 --dump-dom", server.Url("/probe.html"));
    std::smatch found;
    ASSERT_TRUE(std::regex_search(dom, found, std::regex("<pre id=\"probe\">([^<]*)</pre>"))) << dom;
    // The SPAN has the tag rule's size at the normal weight of 400, and the DIV its own size in
    // bold, 700. A 700 on the SPAN would mean that the element's font had spread beyond it.
    EXPECT_EQ(found[1].str(), "probeSpan=20px/400;probeDiv=20px/700");
}

}
