/*
 * Measures one page twice, in Chromium and on the application's own canvas, and compares the two
 * results. Both sides end up as a ShownPage, keyed by an element's data-fx name, so a test can
 * look up the same box in each. ProbeInChromium adds a script to a copy of the page and parses
 * what it wrote from the dumped DOM, while ShowOnCanvas loads and paints the page and then reads
 * the element tree. CompareAndJoin takes the two pictures and a set of boxes, and ExpectSameLines
 * takes one box from each side. Text from both sides passes through Folded, so differences in
 * blanks do not count.
 */
#include "FidelityProbe.h"

#include "canvas/CGDIWorkView.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "canvas/draw/LineBreakRules.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageExportSettings.h"
#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "support/CanvasFixture.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace fidelity {

namespace fidelity_probe {

// Every element with a fixture name: its box, its computed background and
// the text of each line it shows (characters grouped by the top of their
// boxes), written into a <pre> that --dump-dom gives back.
const char kProbe[] = R"(<script>
(function () {
  function lines(el) {
    var out = [], lastTop = null, range = document.createRange();
    var walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      for (var i = 0; i < node.data.length; i++) {
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        var boxes = range.getClientRects();
        if (!boxes.length) continue;
        var top = Math.round(boxes[0].top);
        if (lastTop === null || Math.abs(top - lastTop) > 2) { out.push(''); lastTop = top; }
        out[out.length - 1] += node.data[i];
      }
    }
    return out.map(encodeURIComponent).join('~');
  }
  var out = [];
  document.querySelectorAll('[data-fx]').forEach(function (e) {
    var r = e.getBoundingClientRect();
    out.push([e.getAttribute('data-fx'), r.left, r.top, r.right, r.bottom,
              getComputedStyle(e).backgroundColor.replace(/ /g, ''), lines(e),
              parseFloat(getComputedStyle(e).lineHeight) || 0].join('|'));
  });
  var pre = document.createElement('pre');
  pre.id = 'fidelity-probe';
  pre.textContent = out.join('\n');
  document.body.appendChild(pre);
})();
</script>
)";

// Reverses the encodeURIComponent of the probe. The escapes are gathered as bytes and converted
// from UTF-8 only at the end, because one character can span several of them: %C3%A9 is two bytes
// but one letter.
std::wstring DecodeUri(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return os::FromUtf8(bytes);
}

// Blanks folded and trimmed: no-break spaces count as blanks.
std::wstring Folded(const std::wstring& line)
{
    std::wstring out;
    for (wchar_t c : line) {
        const bool blank = c == L' ' || c == L'\u00A0' || c == L'\t';
        if (blank) {
            // A blank is added only after a non-blank, which drops leading blanks and folds runs,
            // so at most one trailing blank is left for the loop below.
            if (!out.empty() && out.back() != L' ')
                out += L' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == L' ')
        out.pop_back();
    return out;
}

// Keeps empty parts and returns at least one part: "a||b" gives three, and an empty text gives one
// empty string. The row parser relies on this to count its fields.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Walks the tree depth first, a parent before its children. When a name occurs twice, the first
// element met keeps the entry.
void Collect(const CElementList& elements, ShownPage& page)
{
    for (const CElemeBaseAttrModel* e : elements) {
        auto marker = e->attributes.find(L"data-fx");
        if (marker != e->attributes.end() && !page.count(os::ToUtf8(marker->second))) {
            ShownBox& box = page[os::ToUtf8(marker->second)];
            const CIntRect rect = e->GetRect();
            box.left = rect.left;
            box.top = rect.top;
            box.right = rect.right;
            box.bottom = rect.bottom;
            // Lines are taken only from an element that has text, may hold it and is drawn by a
            // CPageDraw. For others the list stays empty, which makes ExpectSameLines skip them.
            if (const CPageDraw* draw = CPageDraw::Of(e->GetDrawObject()); draw && !e->text.empty() && e->CanHoldText()) {
                for (const CTextLine& line : draw->lines)
                    box.lines.push_back(Folded(line.text));
                // The step is the line height plus the offset above and below: 16 with an offset
                // of 2 gives 20. With a positive innerHeight it is not set here.
                if (draw->innerHeight <= 0.0f)
                    box.lineStep = draw->lineHeight + 2.0 * draw->textOffset;
            }
        }
        // Children are visited even when their parent has no marker, since a marked element may
        // sit at a deeper level.
        Collect(e->children, page);
    }
}

}

// Returns an empty page when the HTML has no closing body tag, the server does not start or the
// dump holds no probe result. With an empty origin it serves htmlFolder itself; otherwise the
// given origin must serve that folder, as the probed copy is written there.
ShownPage ProbeInChromium(const fs::path& htmlFolder, const std::string& page, int width, int height,
                          const fs::path& screenshot, const std::string& origin)
{
    ShownPage shown;
    std::string html = tavrotest::ReadFileBytes(htmlFolder / (page + ".html"));
    const std::size_t end = html.rfind("</body>");
    if (end == std::string::npos)
        return shown;
    const std::string size = "--window-size=" + std::to_string(width) + "," + std::to_string(height);
    // Declared at function level because both Chromium runs below load their page from it.
    std::unique_ptr<tavrotest::PhpServer> server;
    if (origin.empty()) {
        server = std::make_unique<tavrotest::PhpServer>(htmlFolder);
        if (!server->Ready())
            return shown;
    }
    const auto url = [&](const std::string& path) { return server ? server->Url(path) : origin + path; };
    // The picture of the page as written, the boxes from a probed copy.
    if (!screenshot.empty()) {
        fs::create_directories(screenshot.parent_path());
        // An earlier picture is removed first, so a run that writes nothing cannot pass off the
        // old one as its result.
        fs::remove(screenshot);
        tavrotest::RunChromium(htmlFolder.parent_path(), size + " --screenshot='" + screenshot.string() + "'",
                               url("/" + page + ".html"));
    }
    // Placed just before the closing body tag, the script runs once the elements ahead of it have
    // been parsed and can be found.
    html.insert(end, fidelity_probe::kProbe);
    tavrotest::WriteFileBytes(htmlFolder / (page + ".probe.html"), html);
    const std::string dom =
        tavrotest::RunChromium(htmlFolder.parent_path(), size + " --dump-dom", url("/" + page + ".probe.html"));
    fs::remove(htmlFolder / (page + ".probe.html"));
    std::smatch pre;
    // The pattern needs the pre tag as serialized in the DOM. The script's own source is in the
    // dump too, but does not contain the tag in that form.
    if (!std::regex_search(dom, pre, std::regex("<pre id=\"fidelity-probe\">([^<]*)</pre>")))
        return shown;
    for (const std::string& row : fidelity_probe::Split(pre[1], '\n')) {
        const std::vector<std::string> fields = fidelity_probe::Split(row, '|');
        // Eight is the number of values the probe joins per element. A page without markers yields
        // a single empty row, which has one field and is dropped here.
        if (fields.size() != 8)
            continue;
        ShownBox& box = shown[fields[0]];
        box.left = std::stod(fields[1]);
        box.top = std::stod(fields[2]);
        box.right = std::stod(fields[3]);
        box.bottom = std::stod(fields[4]);
        box.background = fields[5];
        // Zero when the computed line height is not a number, such as "normal".
        box.lineStep = std::stod(fields[7]);
        if (!fields[6].empty())
            for (const std::string& line : fidelity_probe::Split(fields[6], '~'))
                if (std::wstring folded = fidelity_probe::Folded(fidelity_probe::DecodeUri(line)); !folded.empty())
                    box.lines.push_back(folded);
    }
    return shown;
}

ShownPage ShowOnCanvas(const std::wstring& pagePath, int width, int height, const fs::path& picture)
{
    ShownPage shown;
    tavrotest::CanvasHost host(os::RECT{0, 0, width + 200, height + 200});
    auto canvas = std::make_unique<CGDIWorkView>();
    canvas->SetDraw(std::make_unique<GDIDraw>());
    if (canvas->CreateView(&host, os::RECT{0, 0, width + 200, height + 200}, nullptr) <= 0)
        return shown;
    auto owned = std::make_unique<CPageView>();
    // Ownership moves to the canvas below, so this plain pointer is valid only while the canvas
    // holds the view.
    CPageView* view = owned.get();
    view->SetDraw(canvas->GetDraw());
    canvas->BindPageView(std::move(owned));
    canvas->CreateRenderTarget();
    CPageData* data = &view->GetPageData();
    data->filePath = pagePath;
    data->pageType = PageType::Normal;
    CPageLoader(view).LoadPage(&data);
    canvas->AttachPage();
    canvas->UpdateExtents(true);
    canvas->Show(true);
    canvas->ReloadPage(0);
    TheApp().SetActiveView(view);
    // Paints until the layout queue has nothing left to move.
    for (int frame = 0; frame < 5; ++frame) {
        // Each invalidation is followed by its own UpdateWindow, since several invalidations in a
        // row could merge into one paint.
        canvas->InvalidatePage();
        os::UpdateWindow(canvas->m_hWnd);
    }
    // The picture shows the page as visitors get it: without the design
    // outlines and without the veil over a master page's own elements.
    CConfigColors& look = TheApp().GetConfig().colors;
    // The colors are a reference into the application's configuration, not a copy, so the old
    // value is kept here and put back after the export. Otherwise later users of the configuration
    // would lose their outlines.
    const std::int32_t outlines = look.outlineShown;
    look.outlineShown = 0;
    view->veil = 0;
    canvas->InvalidatePage();
    os::UpdateWindow(canvas->m_hWnd);
    CImageExportSettings options;
    options.folder = os::FromUtf8(picture.parent_path().string());
    options.fileName = os::FromUtf8(picture.stem().string());
    fs::create_directories(picture.parent_path());
    canvas->ExportPageImage(options, L"png");
    look.outlineShown = outlines;
    // Read after the paints, when the layout has had its chance to move the boxes, and before the
    // canvas goes away.
    shown = ShownOnCanvas(*canvas->GetElements());
    // The view goes away with the canvas on return, so the application must not keep it as its
    // active view.
    TheApp().SetActiveView(nullptr);
    return shown;
}

ShownPage ShownOnCanvas(const CElementList& elements)
{
    ShownPage shown;
    fidelity_probe::Collect(elements, shown);
    return shown;
}

// Returns the share of differing pixels within the boxes, from 0.0 to 1.0. It is also 1.0 when a
// picture cannot be loaded or no pixel lies in a box, so a comparison of nothing cannot look like
// a match.
double CompareAndJoin(const fs::path& canvasPng, const fs::path& browserPng, const ShownPage& boxes,
                      int channelTolerance, const fs::path& joined)
{
    const gfx::Bitmap canvas = gfx::ImageFile::Load(canvasPng);
    const gfx::Bitmap browser = gfx::ImageFile::Load(browserPng);
    if (!canvas.IsValid() || !browser.IsValid())
        return 1.0;
    // Only the area both pictures cover is compared; a difference in size does not itself add to
    // the result.
    const int width = std::min(canvas.Width(), browser.Width());
    const int height = std::min(canvas.Height(), browser.Height());
    constexpr int kGap = 8;
    gfx::Bitmap both(canvas.Width() + kGap + browser.Width(), std::max(canvas.Height(), browser.Height()));
    // This color stays visible in the gap and below the shorter picture, which sets missing area
    // apart from page content.
    both.Fill(0xFFFF00FFu);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            both.SetPixel(x, y, canvas.GetPixel(x, y));
    for (int y = 0; y < browser.Height(); ++y)
        for (int x = 0; x < browser.Width(); ++x)
            both.SetPixel(canvas.Width() + kGap + x, y, browser.GetPixel(x, y));
    gfx::ImageFile::Save(both, joined, "image/png");

    // A few pixels around each box count as well: a frame or a fill that
    // spills out of its box differs there.
    constexpr int kAround = 2;
    // A mask rather than a sum over the boxes, so a pixel in nested or overlapping boxes counts
    // once.
    std::vector<bool> area(std::size_t(width) * height, false);
    for (const auto& [name, box] : boxes)
        for (int y = std::max(0, int(box.top) - kAround); y < std::min(height, int(box.bottom) + kAround); ++y)
            for (int x = std::max(0, int(box.left) - kAround); x < std::min(width, int(box.right) + kAround); ++x)
                area[std::size_t(y) * width + x] = true;
    long inside = 0, differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!area[std::size_t(y) * width + x])
                continue;
            ++inside;
            const std::uint32_t a = canvas.GetPixel(x, y), b = browser.GetPixel(x, y);
            // Compares the three low bytes and ignores the top one. With a tolerance of 10, a
            // difference of 10 passes and 11 counts; the break keeps a pixel from counting more
            // than once.
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > channelTolerance) {
                    ++differing;
                    break;
                }
        }
    return inside == 0 ? 1.0 : double(differing) / double(inside);
}

// Expects a folded line, where a plain space is the only blank. A CJK character is a word by
// itself, or ends the word before it, because such text has no spaces to stop at.
std::wstring FirstWord(const std::wstring& line)
{
    std::wstring word;
    for (wchar_t c : line) {
        if (c == L' ')
            break;
        if (IsCjkCharacter(c))
            return word.empty() ? std::wstring(1, c) : word;
        word += c;
    }
    return word;
}

// Compares where lines begin rather than their full text: if a word wraps differently, the next
// line starts with another word.
void ExpectSameLines(const std::string& name, const ShownBox& canvas, const ShownBox& browser)
{
    if (canvas.lines.empty())
        return;
    std::wostringstream table;
    for (std::size_t i = 0; i < std::max(canvas.lines.size(), browser.lines.size()); ++i)
        table << L"\n  " << (i < canvas.lines.size() ? canvas.lines[i] : L"") << L"  |  "
              << (i < browser.lines.size() ? browser.lines[i] : L"");
    const std::string lines = os::ToUtf8(table.str());
    // An ASSERT leaves this function on failure, so the loop below can index both lists by the
    // same count.
    ASSERT_EQ(canvas.lines.size(), browser.lines.size()) << name << " canvas | browser" << lines;
    for (std::size_t i = 0; i < canvas.lines.size(); ++i)
        EXPECT_EQ(FirstWord(canvas.lines[i]), FirstWord(browser.lines[i])) << name << " line " << i + 1 << lines;
    // A step of zero means the canvas side has none to compare.
    if (canvas.lineStep > 0) {
        EXPECT_NEAR(browser.lineStep, canvas.lineStep, 1.0) << name << ": lines set apart by the canvas and the browser";
    }
}

}
