// A background picture chosen in the running designer, the page saved as
// the user saves it, and the generated page judged by Chromium: the
// stylesheet names the picture beside the page and the box shows it.
#include "support/MainWindowRun.h"
#include "PlacedBox.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "canvas/CPageView.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/style/CNDialogStyle.h"
#include "editors/style/CNTabStyleBackGround.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "store/CProjectModel.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIThumbLoader.h"

namespace fs = std::filesystem;

namespace background_browser_test {

using BackgroundBrowser = tavrotest::MainWindowFixture;

// Opens in binary so the searches further down see the bytes exactly as saved, line endings
// included. A file that cannot be opened gives an empty string, so it shows up as a failed search
// and not as an exception.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Serves twice: as the condition that tells the harness the dialog is up, and to fetch that dialog
// once it is. The cast gives null while some other kind of window is active, which is why callers
// test for null before the body runs.
template <class Dialog>
Dialog* ActiveDialog()
{
    return dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
}

// Runs inside the browser and leaves its measurement in the DOM as text, where --dump-dom can
// print it. A box at 40,40 measuring 200 by 100 is written as 40,40,200,100. The script has to
// come after the box in the page, since it looks it up while the page is still being parsed.
const char kProbe[] = R"(<script type="text/javascript">
var r = document.getElementById('probeDiv').getBoundingClientRect();
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = Math.round(r.left) + ',' + Math.round(r.top) + ',' + Math.round(r.width) + ',' + Math.round(r.height);
document.body.appendChild(pre);
</script>
)";

TEST_F(BackgroundBrowser, APictureChosenForABoxFillsItInTheBrowser)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("chromium");
    tavrotest::PageProject project({L"page.qel"});
    // Two levels above the page file, so the search after saving covers the page's own folder and
    // its siblings. Chromium's runs and the screenshot use the same folder.
    const fs::path folder = project.PageFile(L"page.qel").parent_path().parent_path();
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        // Into the site folder the opened project uses, whatever its case.
        const fs::path images = os::ResolveWinPath(project.Model().folder + L"\\HTML") / "Images";
        fs::create_directories(images);
        // Much smaller than the 200 by 100 box on purpose: a single copy would cover only one
        // corner, so a blue far corner proves that the picture repeats.
        gfx::Bitmap blue(20, 20);
        blue.Fill(0xFF0000FFu);
        ASSERT_TRUE(gfx::ImageFile::Save(blue, images / "a.png", "image/png"));
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        page->name = L"page.qel";
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // The script in kProbe finds the box by the id probeDiv, so the ids given here and that
        // script must change together.
        CElemeBaseAttrModel* div = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab5001",
                                                              .kind = 1,
                                                              .left = 40,
                                                              .top = 40,
                                                              .width = 200,
                                                              .height = 100,
                                                              .rowId = L"probeDiv",
                                                              .htmlId = L"probeDiv",
                                                              .sizeInStyle = true});
        // The style command below is run without naming a box, so the selection is narrowed to
        // this one first.
        view.GetSelection().Clear(false);
        view.GetSelection().Add(div, false);
        bool picked = false;
        // Registered before the command runs, because the dialog keeps control in its own modal
        // loop until it closes. The same holds one level down: the picker's handler is registered
        // before the click that opens the picker.
        harness.WhenIdle(
            [&] {
                CNDialogStyle* dialog = ActiveDialog<CNDialogStyle>();
                auto& tab = dynamic_cast<CNTabStyleBackGround&>(*dialog->GetTab());
                harness.WhenIdle(
                    [&] {
                        CNDialogSelectFile* picker = ActiveDialog<CNDialogSelectFile>();
                        // Thumbnails are loaded by workers. Waiting for them and then pumping lets
                        // their results arrive before the item rectangles are read and clicked.
                        CUIThumbLoader::WaitForWorkers();
                        harness.Pump();
                        CUIImageList& list = *picker->GetList();
                        for (int i = 0; i < list.GetItemCount(); ++i) {
                            if (list.GetItem(i)->caption != L"a.png")
                                continue;
                            const os::RECT r = list.GetItem(i)->rect;
                            harness.Click(list.m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                            picked = true;
                        }
                        // Ends the picker even when a.png was not in the list; otherwise the modal
                        // loop would go on. The miss is reported later through picked.
                        picker->EndDialog(os::IDOK);
                    },
                    [] { return ActiveDialog<CNDialogSelectFile>() != nullptr; });
                harness.Click(tab.PickButton().m_hWnd);
                harness.Pump();
                // Repeating in both directions lets 20-pixel tiles fill the box: ten across and
                // five down for 200 by 100.
                tab.RepeatBox().SelectOptionByValue(BackgroundRepeat::Repeat, false);
                // Sends the command an OK button would send. SendMessage returns only after the
                // dialog has handled it.
                os::SendMessage(dialog->m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [] { return ActiveDialog<CNDialogStyle>() != nullptr; });
        window.GetHead().RunCommand(kCmdStyleBackground);
        harness.Pump();
        EXPECT_TRUE(picked);
        window.GetHead().RunCommand(kCmdSave);
        harness.Pump();
    });

    fs::path html;
    std::string rules;
    // The walk takes page.html wherever it was written and joins the text of the stylesheets it
    // meets, so the check does not depend on which sheet holds the rule.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == "page.html")
            html = entry.path();
        if (entry.path().extension() == ".css")
            rules += ReadText(entry.path());
    }
    ASSERT_FALSE(html.empty()) << "no page.html under " << folder;
    // A URL in a stylesheet is resolved from the sheet's own folder, so the path climbs one level
    // before entering Images.
    EXPECT_NE(rules.find("background-image:url('../Images/a.png');"), std::string::npos) << rules;

    std::string probed = ReadText(html);
    ASSERT_NE(probed.rfind("</body>"), std::string::npos);
    // The probe goes into a copy saved beside page.html, so relative links resolve as in the
    // original while the screenshot of page.html stays free of the added text. The last closing
    // tag is used, in case the same text occurs earlier.
    probed.insert(probed.rfind("</body>"), kProbe);
    std::ofstream(html.parent_path() / "probe.html", std::ios::binary) << probed;
    tavrotest::PhpServer server(html.parent_path());
    ASSERT_TRUE(server.Ready());
    // Both runs share one window size; otherwise the coordinates measured in the first might not
    // fit the picture taken in the second.
    const std::string size = "--window-size=800,600";
    const std::string dom = tavrotest::RunChromium(folder, size + " --dump-dom", server.Url("/probe.html"));
    std::smatch found;
    ASSERT_TRUE(std::regex_search(dom, found, std::regex("<pre id=\"probe\">(\\d+),(\\d+),(\\d+),(\\d+)</pre>")))
        << dom;
    const int left = std::stoi(found[1].str());
    const int top = std::stoi(found[2].str());
    const int width = std::stoi(found[3].str());
    const int height = std::stoi(found[4].str());
    // The samples below lie 5 pixels in from the edges. At a width of 11 they fall at offsets 5
    // and 6, still inside the box.
    ASSERT_GT(width, 10);
    ASSERT_GT(height, 10) << dom;
    const fs::path shot = folder / "shot.png";
    tavrotest::RunChromium(folder, size + " --screenshot='" + shot.string() + "'", server.Url("/page.html"));
    gfx::Bitmap picture = gfx::ImageFile::Load(shot);
    ASSERT_TRUE(picture.IsValid());
    // Centre, near top left and near bottom right. For a box at 40,40 of 200 by 100 these are
    // 140,90, then 45,45, then 235,135.
    for (const auto& [x, y] : {std::pair{left + width / 2, top + height / 2}, std::pair{left + 5, top + 5},
                               std::pair{left + width - 5, top + height - 5}}) {
        // The mask drops the alpha byte, so only red, green and blue are compared.
        const std::uint32_t pixel = picture.GetPixel(x, y);
        EXPECT_EQ(pixel & 0xFFFFFFu, 0x0000FFu) << x << "," << y << " " << std::hex << pixel;
    }
}

}
