/*
 * Builds a small website project on disk whose boxes have known places, so that the designer's
 * drawing and the browser's page can be compared box by box. The constructor makes the project
 * current, writes the picture, the master page and the template, and then the pages that use them;
 * BuildAll() turns the result into HTML. Each page is put together in a PageBuild, which marks its
 * boxes by name and saves them to the BIN folder. The current project is application-wide state,
 * held from construction until the destructor clears it.
 */
#include "support/FidelitySite.h"
#include "support/Lengths.h"
#include "support/RowedPage.h"

#include "canvas/CPageView.h"
#include "model/CBoxSides.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFontStyle.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CRadiusStyle.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/TemplateFields.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"

#include <chrono>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace tavrotest {

namespace {

const wchar_t kLatinFont[] = L"DejaVu Sans";
const wchar_t kCjkFont[] = L"Noto Sans CJK SC";
const wchar_t kMasterFile[] = L"site.mqel";
const wchar_t kTemplateFile[] = L"card.tqel";
const wchar_t kPicture[] = L"images/photo.png";
// The bitmap and the photo box on the index page share this size, so the picture is shown
// unscaled.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;

CColorRGBA Rgb(int r, int g, int b, int a = 255)
{
    return CColorRGBA::FromRGBA(r, g, b, a);
}

void Fill(CElemeBaseAttrModel& e, const CColorRGBA& color)
{
    e.GetStyleTable(true)->backgroundColor = color;
}

// Gives all four sides the same solid line. Box sizes on these pages include the border: the 300
// wide table with a border of 1 has 298 left for its rows.
void Border(CElemeBaseAttrModel& e, float width, const CColorRGBA& color)
{
    CBorderStyle& border = e.GetStyleTable(true)->border;
    border.defaultBorder = 0;
    border.allSides = 1;
    for (CBorderSide* side : {&border.top, &border.right, &border.bottom, &border.left}) {
        side->width = Px(width);
        side->style = BorderLine::Solid;
        side->color = color;
    }
}

// Replaces the element's whole font, so family, size and colour are given together each time.
void Font(CElemeBaseAttrModel& e, const wchar_t* family, int size, const CColorRGBA& color)
{
    auto font = std::make_unique<CFontStyle>();
    font->family = family;
    font->size = size;
    font->color = color;
    e.SetFont(std::move(font));
}

// One page of the site being built, its boxes marked for the probe.
class PageBuild : public tavrotest::RowedPage {
public:
    PageBuild(const std::wstring& path, const std::wstring& name, int type, int height)
    {
        CPageData& page = Page();
        page.filePath = path;
        page.name = name;
        page.pageType = type;
        page.width = FidelitySite::kPageWidth;
        page.height = height;
        page.guid = NewGuid(name);
    }

    // A box at page coordinates in its own layout row, inside parent or at
    // the top level, marked with its name.
    CElemeBaseAttrModel* Add(const wchar_t* name, int kind, int left, int top, int width, int height,
                             CElemeBaseAttrModel* parent = nullptr)
    {
        CElemeBaseAttrModel* e = RowedPage::Add(kind, left, top, width, height, parent);
        e->attributes[FidelitySite::kMarker] = name;
        return e;
    }

    // Placed by its offsets inside the parent's padding box (the page for a
    // top-level box).
    static void Place(CElemeBaseAttrModel& e)
    {
        // Offsets count from inside the parent's border, so the parent needs its final place and
        // border before its children are placed. A control at page x 41 in the form at 20 with a
        // border of 1 gets left = 41 - (20 + 1) = 20.
        e.positioned = 1;
        e.position = std::make_unique<CBoxSides>();
        const CElemeBaseAttrModel* parent = e.parent;
        const int left = e.GetLeft() - (parent ? parent->GetLeft() + parent->GetBorderLeftWidth() : 0);
        const int top = e.GetTop() - (parent ? parent->GetTop() + parent->GetBorderTopWidth() : 0);
        e.position->left = Px(static_cast<float>(left));
        e.position->top = Px(static_cast<float>(top));
    }

private:
    // A fixed guid per page name, so that rebuilt sites compare file by file.
    static std::wstring NewGuid(const std::wstring& name)
    {
        // Each character adds the hex digit of its low four bits, so 'i' (0x69) adds 9. The result
        // has exactly 32 digits: short names are filled up with zeros, and characters of the name
        // after the 24th no longer count.
        std::wstring guid = L"F1DE1170";
        for (wchar_t c : name)
            guid += L"0123456789ABCDEF"[static_cast<unsigned>(c) % 16];
        guid.resize(32, L'0');
        return guid;
    }
};

}

FidelitySite::FidelitySite(const fs::path& folder, int copies) : folder_(folder)
{
    // Whatever the folder held before is erased, so it must belong to the test alone.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "BIN");
    // The order matters from here on: the template is registered in the current project, and the
    // news page loads the saved master page.
    MakeProjectCurrent();
    WritePicture();
    SaveMaster();
    SaveTemplate();
    for (int copy = 0; copy < copies; ++copy) {
        // The first copy keeps the plain names and later ones get a prefix, such as c1_index.qel.
        // Master and template are written once and shared, so two copies make 2 + 2 * 3 = 8 page
        // files.
        const std::wstring prefix = copy == 0 ? std::wstring() : L"c" + std::to_wstring(copy) + L"_";
        SaveIndex(prefix + L"index.qel");
        SaveForm(prefix + L"form.qel");
        SaveNews(prefix + L"news.qel");
    }
}

// Takes up a site that an earlier object wrote and leaves its pages as they are. The project
// object is made anew, so the template has to be registered again, and the page count comes from
// the files in BIN.
FidelitySite::FidelitySite(const fs::path& folder, Reopen) : folder_(folder)
{
    MakeProjectCurrent();
    RegisterTemplate();
    for (const auto& entry : fs::directory_iterator(folder_ / "BIN"))
        pageFileCount_ += entry.is_regular_file() ? 1 : 0;
}

// Replaces whatever project was current, so two sites alive at once would share the later one's
// project.
void FidelitySite::MakeProjectCurrent()
{
    auto project = std::make_unique<CProjectModel>();
    project->folder = WinFolder();
    project->kind = 0;
    project->charset = L"utf-8";
    project->name = L"fidelity";
    project->projectFileName = L"fidelity.qpro";
    project->defaultFont.family = kLatinFont;
    project->defaultFont.size = 14;
    project->defaultFont.color = Rgb(32, 32, 32);
    TheApp().SetCurrentProject(std::move(project));
}

FidelitySite::~FidelitySite()
{
    TheApp().SetCurrentProject(nullptr);
}

std::vector<std::wstring> FidelitySite::PageFiles()
{
    // Only the first copy's pages; the prefixed copies, the master page and the template are not
    // listed.
    return {L"index.qel", L"form.qel", L"news.qel"};
}

fs::path FidelitySite::HtmlFolder() const
{
    // The project's own letter case; the writers find it whatever case they name.
    return folder_ / "html";
}

std::wstring FidelitySite::WinFolder() const
{
    return os::FromUtf8(folder_.string());
}

std::wstring FidelitySite::PagePath(const std::wstring& binRelative) const
{
    // Backslashes join the parts while the folder keeps its own separators: /tmp/site and
    // index.qel give /tmp/site\BIN\index.qel.
    return WinFolder() + L"\\BIN\\" + binRelative;
}

bool FidelitySite::BuildAll() const
{
    // The dialog is run by the program itself, and its list of failed pages is read after the run;
    // one failed page makes the result false.
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(false);
    return dialog.GetFailedPages().empty();
}

void FidelitySite::WritePicture() const
{
    // Four coloured quarters: a misplaced or scaled picture shows at once.
    gfx::Bitmap picture(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // The picture splits at x = 80 and y = 60, so pixel (100, 20) is right but not bottom
            // and gets 0xFFE0A020.
            const bool right = x >= kPictureWidth / 2;
            const bool bottom = y >= kPictureHeight / 2;
            picture.SetPixel(x, y, right ? (bottom ? 0xFF2060C0u : 0xFFE0A020u) : (bottom ? 0xFF30A050u : 0xFFC03030u));
        }
    fs::create_directories(HtmlFolder() / "images");
    gfx::ImageFile::Save(picture, HtmlFolder() / "images" / "photo.png", "image/png");
}

// Header, container and footer stacked in the flow.
void FidelitySite::SaveMaster()
{
    PageBuild build(PagePath(kMasterFile), kMasterFile, PageType::Master, 560);
    // The three bands touch without gaps: the header covers 0 to 80, the container 80 to 440 and
    // the footer 440 to 500. SaveNews() places its boxes by these numbers, so a change of the
    // header's height must be carried over there.
    CElemeBaseAttrModel* header = build.Add(L"m-header", ElemeKind::Div, 0, 0, kPageWidth, 80);
    PageBuild::Flow(*header, 0, 0);
    Fill(*header, Rgb(40, 48, 64));
    CElemeBaseAttrModel* title = build.Add(L"m-title", ElemeKind::Div, 20, 20, 300, 40, header);
    PageBuild::Place(*title);
    title->text = L"Fidelity News";
    Font(*title, kLatinFont, 24, Rgb(255, 255, 255));
    CElemeBaseAttrModel* container = build.Add(L"m-container", ElemeKind::Div, 0, 80, kPageWidth, 360);
    PageBuild::Flow(*container, 0, 0);
    // This mark makes the box the place for a content page's own elements; SaveNews() hangs its
    // boxes into it.
    container->masterContainer = 1;
    container->htmlId = L"_container01_";
    Fill(*container, Rgb(246, 246, 240));
    CElemeBaseAttrModel* footer = build.Add(L"m-footer", ElemeKind::Div, 0, 440, kPageWidth, 60);
    PageBuild::Flow(*footer, 0, 0);
    Fill(*footer, Rgb(90, 90, 90));
    footer->text = L"Footer text of the master page";
    Font(*footer, kLatinFont, 13, Rgb(240, 240, 240));
    build.Save();
    ++pageFileCount_;
}

// A card: a coloured root with a styled title box inside.
void FidelitySite::SaveTemplate()
{
    {
        // The inner block ends the builder and its view before RegisterTemplate() reads the saved
        // file back through a view of its own.
        PageBuild build(PagePath(kTemplateFile), kTemplateFile, PageType::Template, 80);
        CElemeBaseAttrModel* root = build.Add(L"card-root", ElemeKind::Div, 0, 0, 200, 80);
        PageBuild::Flow(*root, 0, 0);
        Fill(*root, Rgb(30, 120, 200));
        CElemeBaseAttrModel* child = build.Add(L"card-title", ElemeKind::Div, 10, 10, 180, 30, root);
        PageBuild::Place(*child);
        Fill(*child, Rgb(250, 220, 80));
        child->text = L"Card title";
        Font(*child, kLatinFont, 14, Rgb(20, 20, 20));
        build.Save();
    }
    RegisterTemplate();
    ++pageFileCount_;
}

void FidelitySite::RegisterTemplate()
{
    // Opening the saved template page registers it in the project.
    CPageView view;
    // Only the path and the page type are set beforehand; the rest comes from the file. The loaded
    // elements are released at the end, since just the registration is wanted.
    CPageData* page = &view.GetPageData();
    page->filePath = PagePath(kTemplateFile);
    page->pageType = PageType::Template;
    CPageLoader(&view).LoadPage(&page);
    DeleteElementList(&view.GetElements(), false);
}

void FidelitySite::SaveIndex(const std::wstring& file)
{
    PageBuild build(PagePath(file), file, PageType::Normal, 720);
    build.Page().title = L"Fidelity fixture";

    // The numbers given to Flow() must agree with the coordinates given to Add(), as the gap above
    // and the gap to the left. This box ends at 20 + 64 = 84 and the next starts at 96, hence its
    // 12.
    CElemeBaseAttrModel* intro = build.Add(L"intro", ElemeKind::Div, 20, 20, 300, 64);
    PageBuild::Flow(*intro, 20, 20);
    Fill(*intro, Rgb(236, 240, 248));
    intro->text = L"Every box on this page is drawn by the designer and shown by the browser in the same spot.";
    Font(*intro, kLatinFont, 15, Rgb(20, 30, 60));

    CElemeBaseAttrModel* chinese = build.Add(L"zh", ElemeKind::Div, 20, 96, 248, 72);
    PageBuild::Flow(*chinese, 12, 20);
    Fill(*chinese, Rgb(248, 240, 232));
    chinese->text = L"画布上画出的每个盒子都在同一处，浏览器里HTML页面的样子和画布上完全一样。标点不会出现在行首。";
    Font(*chinese, kCjkFont, 16, Rgb(80, 30, 20));

    // Two rows of floats: the second starts below the tallest of the first.
    const CColorRGBA rowColors[] = {Rgb(200, 60, 60), Rgb(60, 160, 80), Rgb(60, 90, 200)};
    std::vector<CElemeBaseAttrModel*> first;
    for (int i = 0; i < 3; ++i) {
        const wchar_t* names[] = {L"row1-a", L"row1-b", L"row1-c"};
        // The middle box is the tallest and ends at 184 + 60 = 244. The second row starts at 254,
        // which leaves the gap of 10 its boxes ask for.
        CElemeBaseAttrModel* e = build.Add(names[i], ElemeKind::Div, 20 + 110 * i, 184, 100, i == 1 ? 60 : 50);
        PageBuild::Flow(*e, 16, i == 0 ? 20 : 10);
        Fill(*e, rowColors[i]);
        first.push_back(e);
    }
    // The row is joined only once all its boxes exist and have their margins.
    build.FloatRow(first);
    std::vector<CElemeBaseAttrModel*> second;
    for (int i = 0; i < 2; ++i) {
        const wchar_t* names[] = {L"row2-a", L"row2-b"};
        CElemeBaseAttrModel* e = build.Add(names[i], ElemeKind::Div, 20 + 130 * i, 254, 120, 40);
        PageBuild::Flow(*e, 10, i == 0 ? 20 : 10);
        // Colours are taken from the end, so the second row is blue and then green.
        Fill(*e, rowColors[2 - i]);
        second.push_back(e);
    }
    build.FloatRow(second);

    CElemeBaseAttrModel* link = build.Add(L"link", ElemeKind::Link, 20, 306, 140, 30);
    PageBuild::Flow(*link, 12, 20);
    link->attributes[L"href"] = L"form.qel";
    link->text = L"Go to the form";
    Fill(*link, Rgb(220, 230, 250));
    Font(*link, kLatinFont, 14, Rgb(20, 60, 160));

    CElemeBaseAttrModel* card = build.Add(L"card", ElemeKind::Template, 20, 352, 200, 80);
    PageBuild::Flow(*card, 16, 20);
    // The card refers to the template by file name alone, and its box has the 200 x 80 of the
    // template's root.
    TemplateNameOf(*card) = kTemplateFile;

    CElemeBaseAttrModel* table = build.Add(L"table", ElemeKind::Div, 20, 448, 300, 80);
    PageBuild::Flow(*table, 16, 20);
    // Plain boxes become a table through their tags. Two rows of 39 and two borders of 1 fill the
    // height of 80, and two cells of 149 fill a row's 298.
    table->customTag = L"table";
    Border(*table, 1, Rgb(0, 0, 0));
    for (int r = 0; r < 2; ++r) {
        const wchar_t* rowNames[] = {L"tr1", L"tr2"};
        CElemeBaseAttrModel* tr = build.Add(rowNames[r], ElemeKind::Div, 21, 449 + 39 * r, 298, 39, table);
        PageBuild::Flow(*tr, 0, 0);
        tr->customTag = L"tr";
        std::vector<CElemeBaseAttrModel*> cells;
        for (int c = 0; c < 2; ++c) {
            const wchar_t* cellNames[2][2] = {{L"td11", L"td12"}, {L"td21", L"td22"}};
            CElemeBaseAttrModel* td = build.Add(cellNames[r][c], ElemeKind::Div, 21 + 149 * c, 449 + 39 * r, 149, 39, tr);
            PageBuild::Flow(*td, 0, 0);
            td->customTag = L"td";
            // Skipping the two letters of "td11" leaves the cell's number, so the text is "Cell
            // 11".
            td->text = std::wstring(L"Cell ") + (cellNames[r][c] + 2);
            Fill(*td, (r + c) % 2 ? Rgb(250, 250, 250) : Rgb(230, 230, 230));
            cells.push_back(td);
        }
        build.FloatRow(cells);
    }

    CElemeBaseAttrModel* photo = build.Add(L"photo", ElemeKind::Image, 400, 20, kPictureWidth, kPictureHeight);
    PageBuild::Place(*photo);
    photo->imageAttr = std::make_unique<CImageAttr>();
    photo->imageAttr->path = kPicture;

    CElemeBaseAttrModel* framed = build.Add(L"framed", ElemeKind::Div, 400, 170, 200, 100);
    PageBuild::Place(*framed);
    Fill(*framed, Rgb(255, 250, 230));
    Border(*framed, 2, Rgb(50, 50, 50));
    CStyleTable& style = *framed->GetStyleTable(true);
    style.radius = std::make_unique<CRadiusStyle>();
    style.radius->allCorners = 1;
    style.radius->topLeft = style.radius->topRight = style.radius->bottomRight = style.radius->bottomLeft = Px(12);
    style.shadow = std::make_unique<CShadowStyle>();
    style.shadow->offsetX = Px(4);
    style.shadow->offsetY = Px(4);
    style.shadow->blur = Px(6);
    style.shadow->color = Rgb(0, 0, 0, 128);

    CElemeBaseAttrModel* holder = build.Add(L"nest", ElemeKind::Div, 400, 300, 240, 140);
    PageBuild::Place(*holder);
    Fill(*holder, Rgb(225, 245, 225));
    CElemeBaseAttrModel* inner = build.Add(L"nest-child", ElemeKind::Div, 420, 320, 100, 50, holder);
    // The holder has no border, so the child's offsets are simply 420 - 400 and 320 - 300, 20 each
    // way.
    PageBuild::Place(*inner);
    Fill(*inner, Rgb(40, 140, 60));
    build.Save();
    ++pageFileCount_;
}

void FidelitySite::SaveForm(const std::wstring& file)
{
    PageBuild build(PagePath(file), file, PageType::Normal, 460);
    CElemeBaseAttrModel* form = build.Add(L"form", ElemeKind::Form, 20, 20, 520, 400);
    PageBuild::Place(*form);
    // The form's border comes before its controls, because Place() subtracts it from their
    // offsets.
    Border(*form, 1, Rgb(120, 120, 120));
    struct Control {
        const wchar_t* name;
        int kind;
        int inputType;
        int left, top, width, height;
        const wchar_t* text;
    };
    // Left and top count from inside the form's border. The loop adds 21, the form's 20 and its
    // border of 1, to get page coordinates, and Place() takes them off again: in-password goes to
    // (261, 41) and is stored as (240, 20).
    const Control controls[] = {
        {L"in-text", ElemeKind::TextInput, 1, 20, 20, 200, 28, L"Plain text"},
        {L"in-password", ElemeKind::TextInput, 9, 240, 20, 200, 28, L"secret"},
        {L"in-file", ElemeKind::TextInput, 2, 20, 64, 260, 28, nullptr},
        {L"in-button", ElemeKind::TextInput, 7, 300, 64, 100, 28, L"Input"},
        {L"in-reset", ElemeKind::TextInput, 8, 20, 108, 100, 28, L"Reset"},
        {L"in-submit", ElemeKind::TextInput, 10, 140, 108, 100, 28, L"Submit"},
        {L"in-check", ElemeKind::Checkbox, 0, 260, 114, 16, 16, nullptr},
        {L"in-radio", ElemeKind::Radio, 0, 300, 114, 16, 16, nullptr},
        {L"in-area", ElemeKind::TextArea, 0, 20, 152, 300, 80, nullptr},
        {L"bt-submit", ElemeKind::Button, 10, 20, 248, 120, 32, L"Send"},
        {L"bt-reset", ElemeKind::Button, 8, 160, 248, 120, 32, L"Clear"},
        {L"in-select", ElemeKind::Select, 0, 300, 250, 160, 28, nullptr},
    };
    for (const Control& c : controls) {
        CElemeBaseAttrModel* e = build.Add(c.name, c.kind, 21 + c.left, 21 + c.top, c.width, c.height, form);
        PageBuild::Place(*e);
        e->inputType = c.inputType;
        // A control without a text here keeps the one it was created with.
        if (c.text)
            e->text = c.text;
        Border(*e, 1, Rgb(0, 0, 0));
    }
    build.Save();
    ++pageFileCount_;
}

// A page in the master page: the container's content starts with a title
// whose top margin the container takes over.
void FidelitySite::SaveNews(const std::wstring& file)
{
    PageBuild build(PagePath(file), file, PageType::Normal, 560);
    build.Page().title = L"News";
    build.Page().masterPagePath = std::wstring(L"\\") + kMasterFile;
    CElementList none;
    // The master page is loaded into this page's view and its content rebuilt before the container
    // is fetched, as the boxes below need it for their parent.
    CPageLoader(&build.view).LoadMasterPage(build.Page().masterPagePath, &none);
    build.view.GetDocument().GetMasterPageContent().Rebuild();
    CElemeBaseAttrModel* holder = build.view.GetDocument().GetMasterContent().front();
    // Page coordinates again: the container starts at 80, so a top of 100 matches the margin of
    // 20. The headline ends at 140, and the body follows 16 lower at 156.
    CElemeBaseAttrModel* headline = build.Add(L"news-title", ElemeKind::Div, 20, 100, 400, 40, holder);
    PageBuild::Flow(*headline, 20, 20);
    headline->text = L"A headline inside the container";
    Font(*headline, kLatinFont, 20, Rgb(10, 10, 10));
    // Called once the headline has its margin and before the page is saved, so that the file holds
    // the result.
    UpdateFirstChildMarginHints(*headline);
    CElemeBaseAttrModel* body = build.Add(L"news-body", ElemeKind::Div, 20, 156, 360, 120, holder);
    PageBuild::Flow(*body, 16, 20);
    Fill(*body, Rgb(255, 255, 255));
    body->text = L"Content pages fill the container of their master page; the header and the footer come from "
                 L"the master.";
    Font(*body, kLatinFont, 14, Rgb(40, 40, 40));
    CElemeBaseAttrModel* aside = build.Add(L"news-aside", ElemeKind::Div, 520, 120, 200, 100, holder);
    // Placed by offsets instead of flowing: left 520 and top 120 - 80 = 40 inside the container.
    PageBuild::Place(*aside);
    Fill(*aside, Rgb(255, 230, 230));
    build.Save();
    ++pageFileCount_;
}

}
