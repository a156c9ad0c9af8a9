// The generated site in a real browser: boxes land where the canvas put
// them, the script block runs and parses, the markup is clean, and the
// picture matches its golden.
#include "generate/CPageWrite.h"

#include "support/SiteFixture.h"
#include "model/helpers/PathHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>
#include <regex>

using sitetest::Px;
using sitetest::Rgb;
using sitetest::Sides;

namespace fs = std::filesystem;

namespace site_browser_test {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;

// What one box must look like in the browser: the letter it is found by, the model's rectangle and
// the fill expected in the screenshot.
struct Box {
    const char* probe;
    CIntRect rect;
    CColorRGBA fill;
    bool positioned;
    bool exact;  // flow boxes may be one pixel off
};

// Gives a box the look and the mark that the checks rely on. With allSides set, the top border
// stands for all four sides; data-probe is the attribute by which the page script finds the box.
void Frame(CElemeBaseAttrModel& e, const CColorRGBA& fill, const char* probe)
{
    CStyleTable* style = e.GetStyleTable(true);
    style->backgroundColor = fill;
    style->border.allSides = 1;
    style->border.top.width = Px(2);
    style->border.top.style = BorderLine::Solid;
    style->border.top.color = Rgb(0, 0, 0);
    e.attributes[L"data-probe"] = os::FromUtf8(probe);
}

// The offsets count from the inside of the containing box's border, so a nested box needs offsets
// relative to its parent, not page coordinates.
void Place(CElemeBaseAttrModel& e, int left, int top)
{
    e.positioned = 1;
    e.position = std::make_unique<CBoxSides>();
    e.position->left = Px(static_cast<float>(left));
    e.position->top = Px(static_cast<float>(top));
}

// The test page; its boxes with the model's rectangles.
std::vector<Box> BuildPage(sitetest::TestPage& page)
{
    std::vector<Box> boxes;
    auto add = [&](const char* probe, int kind, int left, int top, int width, int height, const wchar_t* row,
                   CColorRGBA fill, CElemeBaseAttrModel* parent = nullptr) {
        CElemeBaseAttrModel* e = page.Add(kind, left, top, width, height, row, parent);
        e->serialName = L"p" + os::FromUtf8(probe);
        Frame(*e, fill, probe);
        return e;
    };
    CElemeBaseAttrModel* a = add("A", ElemeKind::Div, 10, 20, 120, 80, L"ra", Rgb(220, 40, 40));
    Place(*a, 10, 20);
    CElemeBaseAttrModel* b = add("B", ElemeKind::Div, 150, 20, 100, 80, L"rb", Rgb(40, 160, 60));
    Place(*b, 150, 20);
    b->padding = std::make_unique<CBoxSides>(Sides(5, 5, 5, 5));
    CElemeBaseAttrModel* c = add("C", ElemeKind::Div, 10, 120, 200, 100, L"rc", Rgb(40, 80, 200));
    Place(*c, 10, 120);
    // Inside C's border: 2 + 10 from C's edges.
    CElemeBaseAttrModel* child = add("D", ElemeKind::Div, 22, 132, 50, 30, L"rd", Rgb(240, 200, 0), c);
    // C starts at 10, 120; its 2 px border plus the offset of 10 gives 22, 132, the rectangle
    // passed to add above.
    Place(*child, 10, 10);
    CElemeBaseAttrModel* first = add("E", ElemeKind::Div, 10, 240, 80, 40, L"row", Rgb(120, 120, 120));
    CElemeBaseAttrModel* second = add("F", ElemeKind::Div, 100, 240, 80, 40, L"row", Rgb(150, 60, 160));
    // E and F are the flow boxes. The left margin of 10 puts E at 10 to 90, and F at 90 + 10 =
    // 100. The top margin of 240 alone sets their height on the page, because absolutely
    // positioned boxes take no room in the flow.
    for (CElemeBaseAttrModel* e : {first, second}) {
        e->floatLeft = true;
        e->margins = Sides(240, 0, 0, 10);
    }
    // The handler leaves a mark on the body, so the dumped page can show that the written event
    // code was attached and ran.
    ScriptEventRecord click;
    click.functionName = L"markClicked";
    click.script = L"document.body.setAttribute('data-clicked', 'yes');";
    first->jsEvents[L"click"] = click;
    // Letters are joined to boxes by index below, so this order must match probes. Rectangles and
    // fills are read here, after the placing and the margins are done.
    for (CElemeBaseAttrModel* e : {a, b, c, child, first, second})
        boxes.push_back({nullptr, e->GetRect(), e->style->backgroundColor, e->IsPositioned(), e->IsPositioned()});
    const char* probes[] = {"A", "B", "C", "D", "E", "F"};
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i].probe = probes[i];
    return boxes;
}

// Clicks E first, so that the handler's mark is there when the text is built, then writes the
// edges of the boxes into a pre element. Box A reads A:10,20,130,100 when it lands as planned.
const char kProbe[] = R"(<script type="text/javascript">
document.querySelector('[data-probe=E]').click();
var out = [];
document.querySelectorAll('[data-probe]').forEach(function (e) {
  var r = e.getBoundingClientRect();
  out.push(e.getAttribute('data-probe') + ':' + [r.left, r.top, r.right, r.bottom].join(','));
});
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';') + ';clicked=' + document.body.getAttribute('data-clicked');
document.body.appendChild(pre);
</script>
)";

// Returns left, top, right and bottom by letter. Without the pre element the map is empty and
// clicked keeps the caller's value.
std::map<std::string, std::vector<double>> ParseProbe(const std::string& dom, std::string& clicked)
{
    std::map<std::string, std::vector<double>> rects;
    std::smatch pre;
    if (!std::regex_search(dom, pre, std::regex("<pre id=\"probe\">([^<]*)</pre>")))
        return rects;
    const std::string text = pre[1];
    const std::regex item("([A-Z]):([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)");
    for (std::sregex_iterator m(text.begin(), text.end(), item), end; m != end; ++m)
        rects[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]), std::stod((*m)[5])};
    std::smatch flag;
    // If the handler did not run, the page script writes clicked=null, which the test's comparison
    // with yes then refuses.
    if (std::regex_search(text, flag, std::regex("clicked=(\\w+)")))
        clicked = flag[1];
    return rects;
}

// The channels of a screen pixel within tolerance of the colour.
bool Near(uint32_t argb, const CColorRGBA& color, int tolerance)
{
    // The pixel is packed as alpha, red, green, blue from the top byte down; alpha takes no part
    // in the comparison.
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::abs(r - color.red) <= tolerance && std::abs(g - color.green) <= tolerance
        && std::abs(b - color.blue) <= tolerance;
}

TEST(SiteBrowser, BoxesLandWhereTheCanvasPutThemAndTheScriptsRun)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("node");
    SITE_REQUIRE_TOOL("tidy");
    const fs::path jquery = "/usr/share/javascript/jquery/jquery.min.js";
    if (!fs::exists(jquery))
        GTEST_SKIP() << "missing " << jquery;

    sitetest::SiteFixture site;
    site.Project().referencedFiles = {L"/scripts/jquery.min.js"};
    sitetest::TestPage page;
    page.data.filePath = site.PagePath(L"index.qel");
    page.data.name = L"index.qel";
    page.data.title = L"Boxes";
    page.data.width = kPageWidth;
    page.data.height = kPageHeight;
    const std::vector<Box> boxes = BuildPage(page);
    const std::wstring output = site.WinFolder() + L"\\HTML\\index.html";
    EnsureFolderPath(site.WinFolder(), L"HTML");
    CPageWrite writer(&page.elements, &page.data, nullptr);
    writer.SetRowMap(&page.rows);
    writer.Run(output);

    const fs::path htmlFolder = site.Resolve("HTML");
    fs::create_directories(htmlFolder / "scripts");
    // The project lists this script under /scripts, so it has to lie in the served folder before
    // the browser loads the page.
    fs::copy_file(jquery, htmlFolder / "scripts" / "jquery.min.js", fs::copy_options::overwrite_existing);
    const std::string html = site.Read("HTML/index.html");
    // The probe goes into a copy, so that index.html stays as the writer left it for the syntax
    // checks and the screenshot.
    std::string probed = html;
    probed.insert(probed.rfind("</body>"), kProbe);
    tavrotest::WriteFileBytes(htmlFolder / "probe.html", probed);

    sitetest::PhpServer server(htmlFolder);
    ASSERT_TRUE(server.Ready());
    // The window has the page's size, so screenshot pixels and model coordinates match one to one.
    const std::string size = "--window-size=" + std::to_string(kPageWidth) + "," + std::to_string(kPageHeight);
    std::string clicked;
    const auto rects = ParseProbe(
        sitetest::RunChromium(site.Folder(), size + " --dump-dom", server.Url("/probe.html")), clicked);
    // Stops here when boxes are missing, before at() below would throw for an absent letter.
    ASSERT_EQ(rects.size(), boxes.size()) << "the probe found no boxes";
    for (const Box& box : boxes) {
        const std::vector<double>& r = rects.at(box.probe);
        const double slack = box.exact ? 0.0 : 1.0;
        EXPECT_NEAR(r[0], box.rect.left, slack) << box.probe;
        EXPECT_NEAR(r[1], box.rect.top, slack) << box.probe;
        EXPECT_NEAR(r[2], box.rect.right, slack) << box.probe;
        EXPECT_NEAR(r[3], box.rect.bottom, slack) << box.probe;
    }
    EXPECT_EQ(clicked, "yes");

    // The script block parses; the markup has no errors.
    const size_t open = html.rfind("<script type=\"text/javascript\">\r\n");
    ASSERT_NE(open, std::string::npos);
    // start lies behind the opening tag and its line break, so node gets the bare script up to the
    // next closing tag.
    const size_t start = open + std::string("<script type=\"text/javascript\">\r\n").size();
    tavrotest::WriteFileBytes(site.Folder() / "block.js", html.substr(start, html.find("</script>", start) - start));
    int status = -1;
    // With --check node parses the script without running it, so the browser objects it uses need
    // not exist.
    const std::string nodeOut = sitetest::RunTool("node --check '" + (site.Folder() / "block.js").string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << nodeOut;
    const std::string tidyOut
        = sitetest::RunTool("tidy -q -e '" + site.Resolve("HTML/index.html").string() + "' 2>&1", &status);
    // tidy exits with 1 for warnings and 2 for errors, so warnings are allowed.
    EXPECT_LT(status, 2) << tidyOut;
    EXPECT_EQ(tidyOut.find("Error:"), std::string::npos) << tidyOut;

    // The picture: against its golden, and each box's fill and border.
    const fs::path shot = site.Folder() / "page.png";
    sitetest::RunChromium(site.Folder(), size + " --screenshot='" + shot.string() + "'", server.Url("/index.html"));
    gfx::Bitmap picture = gfx::ImageFile::Load(shot);
    ASSERT_EQ(picture.Width(), kPageWidth);
    ASSERT_EQ(picture.Height(), kPageHeight);
    for (const Box& box : boxes) {
        // Row top + 1 is the second of the border's two rows. For A the border is read at 70, 21
        // and the fill at 70, 60. C's fill is read at 110, 170, clear of its child D, which ends
        // at 72, 162.
        const int cx = (box.rect.left + box.rect.right) / 2;
        EXPECT_TRUE(Near(picture.GetPixel(cx, box.rect.top + 1), Rgb(0, 0, 0), 16)) << box.probe << " border";
        EXPECT_TRUE(Near(picture.GetPixel(cx, (box.rect.top + box.rect.bottom) / 2), box.fill, 16))
            << box.probe << " fill";
    }
    const fs::path golden = sitetest::SourceDir() / "tests/golden/generate/boxes.png";
    // When rebaselining, the golden is replaced before it is loaded, so the comparison below then
    // sets the new picture against itself.
    if (std::getenv("TAVRO_REBASELINE"))
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    gfx::Bitmap expected = gfx::ImageFile::Load(golden);
    ASSERT_EQ(expected.Width(), kPageWidth) << "missing " << golden << "; run with TAVRO_REBASELINE=1";
    int differing = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const uint32_t want = expected.GetPixel(x, y);
            // A pixel counts as different as soon as one channel is more than 16 off, which leaves
            // room for small rendering differences.
            differing += Near(picture.GetPixel(x, y), CColorRGBA::FromRGBA((want >> 16) & 0xFF, (want >> 8) & 0xFF,
                                                                            want & 0xFF, 255), 16) ? 0 : 1;
        }
    // 400 * 300 / 200 allows 600 differing pixels, half a percent of the picture.
    EXPECT_LE(differing, kPageWidth * kPageHeight / 200) << "pixels off the golden picture";
}

}
