// Template instances in a real browser: two instances of one template land
// at the rectangles the canvas gave them.
#include "generate/CPageWrite.h"

#include "support/SiteFixture.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TemplateFields.h"
#include "platform/os/CodePage.h"
#include "store/CTemplateRecord.h"
#include "store/MasterPageEntry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

using sitetest::Px;
using sitetest::Rgb;

namespace fs = std::filesystem;

namespace template_browser_test {

const char kProbe[] = R"(<script type="text/javascript">
var out = [];
document.querySelectorAll('[data-probe]').forEach(function (e) {
  var r = e.getBoundingClientRect();
  out.push(e.getAttribute('data-probe') + ':' + [r.left, r.top, r.right, r.bottom].join(','));
});
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';');
document.body.appendChild(pre);
</script>
)";

std::map<std::string, std::vector<double>> ParseProbe(const std::string& dom)
{
    std::map<std::string, std::vector<double>> rects;
    std::smatch pre;
    if (!std::regex_search(dom, pre, std::regex("<pre id=\"probe\">([^<]*)</pre>")))
        return rects;
    const std::string text = pre[1];
    const std::regex item("([A-Z]):([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)");
    for (std::sregex_iterator m(text.begin(), text.end(), item), end; m != end; ++m)
        rects[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]), std::stod((*m)[5])};
    return rects;
}

void Place(CElemeBaseAttrModel& e, int left, int top)
{
    e.positioned = 1;
    e.position = std::make_unique<CBoxSides>();
    e.position->left = Px(static_cast<float>(left));
    e.position->top = Px(static_cast<float>(top));
}

TEST(TemplateBrowser, TwoInstancesLandAtTheirModelRectangles)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    sitetest::SiteFixture site;

    // The template: a 120 x 60 box with a coloured background.
    auto record = std::make_unique<CTemplateRecord>();
    record->name = L"card";
    record->pageData = std::make_shared<CPageData>();
    record->pageData->pageType = PageType::Template;
    record->pageData->name = L"card.tqel";
    record->pageData->guid = L"C0FFEE00C0FFEE00C0FFEE00C0FFEE00";
    record->pageData->filePath = site.PagePath(L"card.tqel");
    sitetest::TestPage templatePage;
    CElemeBaseAttrModel* root = templatePage.Add(ElemeKind::Div, 0, 0, 120, 60, L"r");
    root->GetStyleTable(true)->backgroundColor = Rgb(200, 40, 40);
    record->elements.swap(templatePage.elements);
    record->rows = templatePage.rows;
    site.Project().SetTemplate(L"card", std::move(record));

    sitetest::TestPage page;
    page.data.filePath = site.PagePath(L"index.qel");
    page.data.name = L"index.qel";
    page.data.width = 400;
    page.data.height = 300;
    struct Placed {
        const char* probe;
        int left, top, width, height;
    };
    const Placed placed[] = {{"A", 10, 20, 120, 60}, {"B", 200, 150, 120, 60}};
    for (const Placed& p : placed) {
        CElemeBaseAttrModel* e = page.Add(ElemeKind::Template, p.left, p.top, p.width, p.height,
                                          L"i" + os::FromUtf8(p.probe));
        TemplateNameOf(*e) = L"card";
        e->serialName = L"inst" + os::FromUtf8(p.probe);
        e->attributes[L"data-probe"] = os::FromUtf8(p.probe);
        Place(*e, p.left, p.top);
    }
    EnsureFolderPath(site.WinFolder(), L"HTML");
    CPageWrite writer(&page.elements, &page.data, nullptr);
    writer.SetRowMap(&page.rows);
    writer.Run(site.WinFolder() + L"\\HTML\\index.html");

    const fs::path htmlFolder = site.Resolve("HTML");
    std::string probed = site.Read("HTML/index.html");
    ASSERT_NE(probed.rfind("</body>"), std::string::npos) << probed;
    probed.insert(probed.rfind("</body>"), kProbe);
    tavrotest::WriteFileBytes(htmlFolder / "probe.html", probed);
    sitetest::PhpServer server(htmlFolder);
    ASSERT_TRUE(server.Ready());
    const auto rects = ParseProbe(sitetest::RunChromium(site.Folder(), "--window-size=400,300 --dump-dom",
                                                        server.Url("/probe.html")));
    ASSERT_EQ(rects.size(), 2u) << probed;
    for (const Placed& p : placed) {
        const std::vector<double>& r = rects.at(p.probe);
        EXPECT_NEAR(r[0], p.left, 1.0) << p.probe << "\n" << probed;
        EXPECT_NEAR(r[1], p.top, 1.0) << p.probe;
        EXPECT_NEAR(r[2], p.left + p.width, 1.0) << p.probe;
        EXPECT_NEAR(r[3], p.top + p.height, 1.0) << p.probe;
    }
}

TEST(TemplateBrowser, AContentPageChildSitsInsideTheMasterContainer)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    sitetest::SiteFixture site;
    CProjectModel& project = site.Project();
    auto master = std::make_unique<MasterPageEntry>();
    master->pageData = std::make_shared<CPageData>();
    master->pageData->guid = L"FEDCBA9876543210FEDCBA9876543210";
    master->pageData->filePath = site.PagePath(L"top.mqel");
    master->pageData->pageType = PageType::Master;
    sitetest::TestPage masterPage;
    CElemeBaseAttrModel* container = masterPage.Add(ElemeKind::Div, 50, 40, 300, 100, L"m1");
    container->serialName = L"k1";
    container->masterContainer = 1;
    Place(*container, 50, 40);
    master->elements.swap(masterPage.elements);
    master->rows = masterPage.rows;
    const std::wstring containerId = container->GetId();
    MasterPageEntry* registered = master.get();
    project.SetMasterPage(L"\\top.mqel", std::move(master));
    tavrotest::WriteFileBytes(site.Folder() / "BIN" / "top.mqel", "page file");
    EnsureFolderPath(site.WinFolder(), L"HTML");
    // The master is generated first, as build-all does: its sheet places
    // the container.
    CPageWrite masterWriter(&registered->elements, registered->pageData.get(), nullptr);
    masterWriter.SetRowMap(&registered->rows);
    masterWriter.Run(site.WinFolder() + L"\\HTML\\top_master.html");

    sitetest::TestPage page;
    page.data.filePath = site.PagePath(L"news.qel");
    page.data.name = L"news.qel";
    page.data.masterPagePath = L"\\top.mqel";
    CElemeBaseAttrModel* holder = page.Add(ElemeKind::Div, 50, 40, 300, 100, L"h1");
    holder->elementId = containerId;
    CElemeBaseAttrModel* inside = page.Add(ElemeKind::Div, 60, 50, 40, 30, L"c1", holder);
    inside->serialName = L"c1";
    inside->attributes[L"data-probe"] = L"C";
    Place(*inside, 10, 10);
    EnsureFolderPath(site.WinFolder(), L"HTML");
    CPageWrite writer(&page.elements, &page.data, nullptr);
    writer.SetRowMap(&page.rows);
    writer.Run(site.WinFolder() + L"\\HTML\\news.html");

    const fs::path htmlFolder = site.Resolve("HTML");
    std::string probed = site.Read("HTML/news.html");
    ASSERT_NE(probed.rfind("</body>"), std::string::npos) << probed;
    probed.insert(probed.rfind("</body>"), kProbe);
    tavrotest::WriteFileBytes(htmlFolder / "probe.html", probed);
    sitetest::PhpServer server(htmlFolder);
    ASSERT_TRUE(server.Ready());
    const auto rects = ParseProbe(sitetest::RunChromium(site.Folder(), "--window-size=400,300 --dump-dom",
                                                        server.Url("/probe.html")));
    ASSERT_EQ(rects.count("C"), 1u) << probed;
    const std::vector<double>& r = rects.at("C");
    EXPECT_NEAR(r[0], 60, 1.0) << probed << site.Read("HTML/styles/news.css");
    EXPECT_NEAR(r[1], 50, 1.0);
    EXPECT_NEAR(r[2], 100, 1.0);
    EXPECT_NEAR(r[3], 80, 1.0);
}

}
