// Characters outside GBK are never lost: a text typed into a page is saved
// into the page file, read back, laid out on the canvas and published, and
// headless Chromium reads the very same characters from the published page,
// whether the project writes its pages in UTF-8 or in the Chinese code page.
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/WinPath.h"
#include "platform/os/CodePage.h"
#include "shell/CMainView.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/SiteFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace character_round_trip_test {

// Latin-1 and symbols, an emoji and a character of the second plane, and a
// no-break space.
const std::wstring kText = L"\u00A9 \u2122 \u2022 \u00AB \u00BB \U0001F600 \U00020000\u00A0end";

// Writes the text's code points into the page, as hexadecimal numbers.
const char kProbe[] = "<script>var pre = document.createElement('pre'); pre.id = 'probe';"
                      "pre.textContent = Array.from(document.querySelector('body > div').textContent)"
                      ".map(function (c) { return c.codePointAt(0).toString(16); }).join(' ');"
                      "document.body.appendChild(pre);</script>";

std::string CodePoints(const std::wstring& text)
{
    std::string points;
    for (wchar_t ch : text) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", unsigned(ch));
        points += (points.empty() ? "" : " ") + std::string(hex);
    }
    return points;
}

CPageView* OpenPage(CTAVROSoftDlg& window, const std::wstring& path)
{
    auto page = std::make_unique<CPageData>();
    page->filePath = path;
    window.GetMainView().OpenDocument(std::move(page), false);
    return window.GetMainView().GetActivePageView();
}

class CharacterRoundTripTest : public tavrotest::MainWindowFixture, public testing::WithParamInterface<const char*> {};

TEST_P(CharacterRoundTripTest, EveryCharacterComesBackFromThePageFileTheCanvasAndTheBrowser)
{
    SITE_REQUIRE_TOOL("chromium");
    tavrotest::PageProject project({L"a.qel"});
    project.Model().charset = os::FromUtf8(GetParam());
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView* view = OpenPage(window, project.PagePath(L"a.qel"));
        ASSERT_NE(view, nullptr);
        auto* box = new CElemeBaseAttrModel();
        box->kind = ElemeKind::Div;
        box->SetRect(10, 10, 700, 60);
        box->text = kText;
        box->rowId = L"row";
        CRowIdEntry row;
        row.rowId = L"row";
        row.members[box->elementId] = {};
        row.lastElement = box->elementId;
        view->GetDocument().GetRows().InsertRow(L"row", row);
        view->GetElements().push_back(box);
        view->SetModified(true);
        ASSERT_TRUE(view->GetWorkView()->SavePage());
        window.GetMainView().CloseAllDocuments();

        // Read back from the page file and laid out on the canvas.
        view = OpenPage(window, project.PagePath(L"a.qel"));
        ASSERT_EQ(view->GetElements().size(), 1u);
        CElemeBaseAttrModel& loaded = *view->GetElements().front();
        EXPECT_EQ(loaded.GetText(), kText);
        // Laid out as the canvas lays it out before drawing it, with the
        // canvas's own back-end.
        CPageDraw* draw = view->GetDrawObject(loaded);
        ASSERT_NE(draw, nullptr);
        ASSERT_NE(view->GetDraw(), nullptr);
        draw->SetDraw(view->GetDraw());
        draw->LayoutText(0, false);
        std::wstring shown;
        for (const CTextLine& line : draw->lines)
            shown += line.text;
        EXPECT_EQ(CodePoints(shown), CodePoints(kText));
        window.GetMainView().CloseAllDocuments();
    });

    const fs::path published = os::ResolveWinPath(project.Model().folder + L"\\HTML\\a.html");
    std::string page = tavrotest::ReadFileBytes(published);
    ASSERT_NE(page.find("</body>"), std::string::npos) << published;
    page.insert(page.rfind("</body>"), kProbe);
    tavrotest::WriteFileBytes(published.parent_path() / "probe.html", page);
    const std::string dom = sitetest::RunChromium(published.parent_path(), "--dump-dom",
                                                  "file://" + (published.parent_path() / "probe.html").string());
    std::smatch probe;
    ASSERT_TRUE(std::regex_search(dom, probe, std::regex("<pre id=\"probe\">([^<]*)</pre>"))) << dom;
    EXPECT_EQ(probe[1].str(), CodePoints(kText));
}

INSTANTIATE_TEST_SUITE_P(Charsets, CharacterRoundTripTest, testing::Values("utf-8", "gb2312"));

}
