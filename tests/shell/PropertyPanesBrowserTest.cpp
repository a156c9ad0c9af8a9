// What the property panes set reaches the generated page: a positioned box
// given a width, anchored right, half transparent and coloured through the
// panes of the running designer, saved as the user saves it, sits in
// Chromium where the model puts it, with that opacity and colour.
#include "support/MainWindowRun.h"
#include "PlacedBox.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "editors/panes/CUIElemeProperty.h"
#include "model/CBoxSides.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"

namespace fs = std::filesystem;

namespace property_panes_browser_test {

using PropertyPanesBrowser = tavrotest::MainWindowFixture;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the later search for the closing body tag turns into a failure.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the box's edges, opacity and background colour into a pre element as
// "left,top,right,bottom;opacity;colour", so that they can be read out of the dumped page. The
// order must match the pattern the test searches with.
const char kProbe[] = R"(<script type="text/javascript">
var e = document.getElementById('probeBox');
var r = e.getBoundingClientRect();
var s = getComputedStyle(e);
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = [r.left, r.top, r.right, r.bottom].join(',') + ';' + s.opacity + ';' + s.backgroundColor;
document.body.appendChild(pre);
</script>
)";

// Setting the text does not stand in for the user leaving the field, so the focus message follows
// it. The text must be set first, since the pane handles the message before SendMessage returns.
void Commit(CUIDockPane& pane, CUIEdit& edit, const std::wstring& text)
{
    edit.SetText(text, true);
    pane.SendMessage(ToolkitMsg::EditFocusLost, 0, os::LPARAM(&edit));
}

TEST_F(PropertyPanesBrowser, ABoxSetThroughThePanesSitsWhereTheModelPutsIt)
{
    // Both tools are asked for before any project or window is set up.
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("chromium");
    tavrotest::PageProject project({L"page.qel"});
    const fs::path folder = project.PageFile(L"page.qel").parent_path().parent_path();
    os::TestHarness harness;
    // Plain copies kept outside the run, because the box and the view belong to the window and
    // must not be used once it has ended.
    CIntRect expected;
    int pageWidth = 0;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        page->name = L"page.qel";
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // The htmlId is what the probe script looks up. The size starts at 200 by 100, so a width
        // of 120 later can only come from the pane.
        CElemeBaseAttrModel* box = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab5701",
                                                              .left = 40,
                                                              .top = 50,
                                                              .width = 200,
                                                              .height = 100,
                                                              .rowId = L"probeBox",
                                                              .htmlId = L"probeBox",
                                                              .sizeInStyle = true});
        box->positioned = 1;
        // Sides that PlaceBox has already set up are kept; new ones are made only where there are
        // none.
        if (!box->position)
            box->position = std::make_unique<CBoxSides>();
        view.GetSelection().Clear(false);
        view.GetSelection().Add(box, false);
        // The selection is changed in code, not by a click, so it has to be announced, and pumped,
        // before the panes are used.
        view.NotifySelection(CPageSide::kSelectionChanged);
        harness.Pump();

        CUIElemeProperty& host = *window.GetElemeProperty();
        CUICommonProperty& common = host.Common();
        Commit(common, common.WidthEdit(), L"120");
        // Taking away the left anchor leaves the box to be held by its right side.
        Commit(common, common.LeftEdit(), L"none");
        common.OpacitySlider().SetValue(50);
        // The value is set on the slider and sent again in the message, as the pane is told of a
        // change by message. The 50 here is the 0.5 expected from the browser.
        common.SendMessage(ToolkitMsg::SliderValue, 50, os::LPARAM(&common.OpacitySlider()));
        common.ColourButton().SetColor(CColorRGBA::FromRGBA(30, 144, 255, 255));
        common.SendMessage(ToolkitMsg::ColorChosen, 0, os::LPARAM(&common.ColourButton()));
        harness.Pump();
        // If the panes had not changed the model, comparing it with the browser would prove
        // nothing, so a failure here leaves the lambda before the save.
        ASSERT_EQ(box->width.ToCssText(), L"120px");
        ASSERT_EQ(box->position->left.unit, UnitCode::None);
        // Read after all the edits, so that the rectangle reflects the new width and anchoring.
        expected = box->GetRect();
        pageWidth = view.GetPageData().width;
        window.GetHead().RunCommand(kCmdSave);
        harness.Pump();
    });

    fs::path html;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "page.html")
            html = entry.path();
    ASSERT_FALSE(html.empty()) << "no page.html under " << folder;
    std::string probed = ReadText(html);
    ASSERT_NE(probed.rfind("</body>"), std::string::npos);
    // Placed just before the last closing body tag, so the box has already been parsed when the
    // script runs.
    probed.insert(probed.rfind("</body>"), kProbe);
    // Written beside the page under another name, so relative links still resolve and the saved
    // page stays unchanged. The temporary stream closes at the end of the statement, before the
    // server reads the file.
    std::ofstream(html.parent_path() / "probe.html", std::ios::binary) << probed;
    tavrotest::PhpServer server(html.parent_path());
    ASSERT_TRUE(server.Ready());
    // A box held by its right side depends on the width available, so the window is at least as
    // wide as the page: 1024 gives 1024, while 600 gives 800.
    const std::string size = "--window-size=" + std::to_string(std::max(pageWidth, 800)) + ",600";
    const std::string dom = tavrotest::RunChromium(folder, size + " --dump-dom", server.Url("/probe.html"));
    std::smatch found;
    // Groups 1 to 4 are the edges, 5 the opacity and 6 the colour. The script is in the dump too,
    // but it holds no literal pre tag with this id, so only its output matches.
    ASSERT_TRUE(std::regex_search(dom, found,
                                  std::regex("<pre id=\"probe\">([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+);([0-9.]+);"
                                             "([^<]*)</pre>")))
        << dom;
    // One pixel of tolerance allows for fractions in the browser's layout.
    EXPECT_NEAR(std::stod(found[1].str()), expected.left, 1.0) << dom;
    EXPECT_NEAR(std::stod(found[2].str()), expected.top, 1.0);
    EXPECT_NEAR(std::stod(found[3].str()), expected.right, 1.0);
    EXPECT_NEAR(std::stod(found[4].str()), expected.bottom, 1.0);
    EXPECT_EQ(found[5].str(), "0.5");
    // Browsers report a fully opaque colour as rgb, without an alpha part.
    EXPECT_EQ(found[6].str(), "rgb(30, 144, 255)");
}

}
