// Small pages drawn the way a user draws them (a creation tool dragged on
// the canvas; the canvas decides rows, floats and margins), saved with the
// canvas's own save, which writes the page's HTML, and shown by headless
// Chromium: every box sits where the canvas shows it.
#include "FidelityProbe.h"

#include "canvas/CPageView.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CBoxSides.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CTemplateRecord.h"
#include "support/CanvasFixture.h"
#include "support/ExternalTools.h"
#include "support/NginxServer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace drawn_page_fidelity_test {

// A box may be this far off on each edge.
constexpr double kBoxTolerance = 1.0;
// The canvas, the Chromium probe and the reopened page are all given this size, so that the three
// lay out the same area. The random pages keep their boxes within 560 by 480 and so inside it.
constexpr int kPageWidth = 600;
constexpr int kPageHeight = 520;

// Canvas tools.
constexpr int kDivTool = 2;
// These numbers go straight to the canvas's ChooseTool, so they have to stay equal to the canvas's
// own tool numbers.
constexpr int kImageTool = 3;
constexpr int kLinkTool = 4;
constexpr int kPositionedDivTool = 5;
constexpr int kTextInputTool = 6;
constexpr int kRadioTool = 7;
constexpr int kCheckboxTool = 8;
constexpr int kTextAreaTool = 9;
constexpr int kButtonTool = 10;
constexpr int kSelectTool = 13;

// Describe uses the value as an index into its list of names, so a new action needs a name at the
// same position there.
enum class Action { Draw, Text, Delete, Move, Paste, Border, Padding, Resize, Container, Font, Fill, Tag, Undo, Redo };

// One step of the user's drawing: a box dragged with a tool from its
// top-left corner, text given to a drawn box, a drawn box deleted, dragged
// by (width, height), copied and pasted (the copy is named by text), or
// given a border or padding of `width` pixels on every side through the
// style editor's calls, or resized by (width, height) at its bottom-right
// handle, or made the container of a master page, or given a font face
// (text) of `width` pixels, or a background colour (0xRRGGBB in `width`),
// through the style editor's calls, or given a tag of its own (text) as the
// element-name dialog gives it, or the last change undone or redone as
// Ctrl+Z and Ctrl+Y do. A move grabs the box where none of its children
// lies. A random edit names a box that an earlier undo may have taken away:
// it is then left out, and its resize may be bounded by the canvas.
struct Step {
    // The builders below fill this struct by position, so the order of the fields matters:
    // swapping two int fields would still compile and would quietly turn a size into a place.
    Action action;
    std::string name;
    int tool = 0;
    int left = 0, top = 0, width = 0, height = 0;
    // Not owned. The steps point at literals and static arrays, which outlive them; the buffer of
    // a temporary string would not.
    const wchar_t* text = nullptr;
    std::string copyName;
    bool ifPresent = false;
};

Step Draw(const std::string& name, int tool, int left, int top, int width, int height)
{
    return {Action::Draw, name, tool, left, top, width, height};
}

// The five zeros stand for tool, left, top, width and height, which a text step does not use.
Step Text(const std::string& name, const wchar_t* text)
{
    return {Action::Text, name, 0, 0, 0, 0, 0, text};
}

Step Delete(const std::string& name)
{
    return {Action::Delete, name};
}

// The offsets travel in width and height, and a negative one moves left or up: Move("second", 0,
// -120) takes a box from y 200 to y 80.
Step Move(const std::string& name, int dx, int dy)
{
    return {Action::Move, name, 0, 0, 0, dx, dy};
}

Step Resize(const std::string& name, int dw, int dh)
{
    return {Action::Resize, name, 0, 0, 0, dw, dh};
}

// copyName lies behind text in the struct, so it is set by name instead of by a row of zeros.
Step Paste(const std::string& name, const std::string& copyName)
{
    Step step{Action::Paste, name};
    step.copyName = copyName;
    return step;
}

// The size travels in width and the face in text; Run reads them back from there.
Step Font(const char* name, const wchar_t* face, int size)
{
    return {Action::Font, name, 0, 0, 0, size, 0, face};
}

// The colour is packed into width as 0xRRGGBB, and Run takes it apart again.
Step Fill(const char* name, int rgb)
{
    return {Action::Fill, name, 0, 0, 0, rgb};
}

Step Tag(const std::string& name, const wchar_t* tag)
{
    return {Action::Tag, name, 0, 0, 0, 0, 0, tag};
}

Step Undo()
{
    return {Action::Undo, ""};
}

Step Redo()
{
    return {Action::Redo, ""};
}

Step Container(const std::string& name)
{
    return {Action::Container, name};
}

Step Border(const std::string& name, int width)
{
    return {Action::Border, name, 0, 0, 0, width};
}

Step Padding(const std::string& name, int width)
{
    return {Action::Padding, name, 0, 0, 0, width};
}

// All the number fields are set to the same length, so that it does not matter which of them a
// reader uses: Px(3) has 3 in pixel, value and intPart.
CUnitValue Px(int pixels)
{
    CUnitValue length;
    length.pixel = length.value = static_cast<float>(pixels);
    length.intPart = pixels;
    length.unit = UnitCode::Px;
    return length;
}

struct PageCase {
    // It serves as the test's name and as the page's file name, so it must be unique and hold only
    // letters, digits and underscores, which is what GoogleTest accepts.
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by the argument's namespace and prints the case by name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const PageCase& page, std::ostream* out)
{
    *out << page.name;
}

const wchar_t kLongLatin[] = L"A box of text that is long enough to wrap over several lines of its box.";
const wchar_t kLongCjk[] = L"画布上画出的盒子在浏览器里也在同一处，文字换行的位置相同，用的字体也相同。";

// The steps run in order and their coordinates are those of the page, also for a box inside
// another: in "nested" the inner box at 60,80 lies in the outer one, which spans 20,20 to 420,320.
// In "table_of_two_rows" the border of 1 puts the first row at 21,21, the second starts at 21 + 40
// = 61, and the second cell of a row at 21 + 150 = 171. The order of the drawing is part of a
// case, since several of them draw a later box above or to the left of an earlier one.
const PageCase kPages[] = {
    {"positioned_on_div", {Draw("div", kDivTool, 20, 20, 300, 200), Draw("pos", kPositionedDivTool, 60, 60, 100, 50)}},
    {"positioned_on_page",
        {Draw("div", kDivTool, 20, 20, 200, 100), Draw("pos", kPositionedDivTool, 300, 60, 120, 60)}},
    {"second_drawn_above", {Draw("low", kDivTool, 40, 300, 200, 80), Draw("high", kDivTool, 40, 60, 200, 80)}},
    {"second_drawn_left", {Draw("right", kDivTool, 300, 40, 150, 80), Draw("left", kDivTool, 40, 40, 150, 80)}},
    {"between_two",
        {Draw("top", kDivTool, 20, 20, 200, 60), Draw("bottom", kDivTool, 20, 300, 200, 60),
            Draw("middle", kDivTool, 20, 150, 200, 60)}},
    {"deleted_first",
        {Draw("first", kDivTool, 20, 20, 200, 60), Draw("second", kDivTool, 20, 120, 200, 60), Delete("first")}},
    {"joins_row_in_front",
        {Draw("b", kDivTool, 260, 40, 150, 100), Draw("a", kDivTool, 40, 40, 150, 100),
            Draw("under", kDivTool, 40, 220, 200, 60)}},
    {"div_image_then_text",
        {Draw("red", kDivTool, 20, 20, 240, 160), Draw("img", kImageTool, 300, 20, 160, 120),
            Draw("text", kDivTool, 20, 240, 300, 80), Text("text", kLongLatin)}},
    {"images_stacked", {Draw("img1", kImageTool, 20, 20, 120, 90), Draw("img2", kImageTool, 20, 140, 120, 90)}},
    {"buttons_stacked", {Draw("b1", kButtonTool, 20, 20, 100, 30), Draw("b2", kButtonTool, 20, 80, 100, 30)}},
    {"controls_stacked",
        {Draw("input", kTextInputTool, 20, 20, 160, 24), Draw("area", kTextAreaTool, 20, 60, 200, 60),
            Draw("select", kSelectTool, 20, 140, 120, 24)}},
    {"moved_above",
        {Draw("first", kDivTool, 20, 20, 200, 60), Draw("second", kDivTool, 20, 200, 200, 60),
            Move("second", 0, -120)}},
    {"moved_beside",
        {Draw("first", kDivTool, 20, 20, 200, 60), Draw("second", kDivTool, 20, 200, 200, 60),
            Draw("third", kDivTool, 20, 320, 200, 60), Move("third", 260, -300)}},
    {"pasted",
        {Draw("first", kDivTool, 20, 20, 150, 60), Draw("second", kDivTool, 20, 120, 150, 60), Paste("first", "copy")}},
    {"bordered",
        {Draw("framed", kDivTool, 20, 20, 300, 220), Border("framed", 2), Draw("below", kDivTool, 20, 300, 200, 60)}},
    {"padded",
        {Draw("padded", kDivTool, 20, 20, 300, 120), Padding("padded", 10), Draw("below", kDivTool, 20, 200, 200, 60)}},
    {"bordered_row",
        {Draw("a", kDivTool, 20, 20, 150, 100), Draw("b", kDivTool, 200, 20, 150, 100), Border("a", 3),
            Draw("below", kDivTool, 20, 200, 200, 60)}},
    {"nested",
        {Draw("outer", kDivTool, 20, 20, 400, 300), Draw("inner", kDivTool, 60, 80, 120, 60),
            Draw("after", kDivTool, 20, 360, 200, 60)}},
    {"nested_row",
        {Draw("outer", kDivTool, 20, 20, 460, 300), Draw("left", kDivTool, 40, 40, 120, 80),
            Draw("right", kDivTool, 200, 50, 120, 80), Draw("lone", kDivTool, 40, 180, 200, 60)}},
    {"nested_bordered",
        {Draw("outer", kDivTool, 20, 20, 400, 260), Border("outer", 4), Draw("inner", kDivTool, 60, 80, 120, 60)}},
    {"bordered_image_and_button",
        {Draw("img", kImageTool, 20, 20, 120, 90), Border("img", 5), Draw("button", kButtonTool, 20, 160, 100, 30),
            Border("button", 3), Padding("button", 4), Draw("below", kDivTool, 20, 240, 100, 30)}},
    {"links_in_divs",
        {Draw("box1", kDivTool, 20, 20, 300, 80), Draw("link1", kLinkTool, 40, 40, 160, 22),
            Text("link1", L"A link whose text is far longer than its box is wide"),
            Draw("box2", kDivTool, 20, 120, 300, 80), Draw("link2", kLinkTool, 40, 140, 160, 22),
            Text("link2", L"Another link whose text is far longer than its box"),
            Draw("link3", kLinkTool, 20, 220, 160, 22),
            Text("link3", L"A third link whose text is far longer than its box")}},
    {"link_then_box_above",
        {Draw("outer", kDivTool, 20, 20, 400, 240), Draw("link", kLinkTool, 40, 140, 160, 22),
            Text("link", L"A link whose text is far longer than its box is wide"),
            Draw("above", kDivTool, 40, 40, 200, 60)}},
    {"resized_above",
        {Draw("first", kDivTool, 20, 20, 200, 60), Draw("second", kDivTool, 20, 200, 200, 60),
            Resize("first", 40, 60)}},
    {"resized_beside",
        {Draw("first", kDivTool, 20, 20, 150, 60), Draw("second", kDivTool, 240, 20, 150, 60),
            Draw("under", kDivTool, 20, 200, 200, 60), Resize("first", 30, 80)}},
    {"float_pulled_back_in_a_row",
        {Draw("first", kDivTool, 18, 259, 220, 139), Draw("pulled", kDivTool, 153, 254, 78, 128),
            Draw("next", kDivTool, 317, 244, 60, 84)}},
    {"row_after_a_box_pulled_up",
        {Draw("tall", kDivTool, 92, 301, 124, 85), Draw("short", kDivTool, 355, 335, 76, 66),
            Draw("up", kDivTool, 61, 322, 153, 56), Draw("beside", kDivTool, 400, 266, 96, 96),
            Draw("below", kDivTool, 12, 391, 144, 75)}},
    {"boxes_in_a_button",
        {Draw("button", kButtonTool, 20, 20, 300, 200), Draw("left", kDivTool, 40, 40, 80, 50),
            Draw("right", kDivTool, 160, 60, 80, 50), Draw("under", kDivTool, 50, 140, 200, 40)}},
    {"row_is_all_a_button_holds",
        {Draw("button", kButtonTool, 20, 20, 300, 120), Draw("left", kDivTool, 40, 40, 80, 50),
            Draw("right", kDivTool, 160, 60, 80, 50)}},
    {"link_drawn_in_a_link",
        {Draw("outer", kLinkTool, 20, 20, 400, 200), Draw("inner", kLinkTool, 40, 40, 150, 40),
            Draw("after", kDivTool, 40, 120, 150, 40)}},
    {"chosen_faces",
        {Draw("serif", kDivTool, 20, 20, 260, 120), Text("serif", kLongCjk), Font("serif", L"宋体", 16),
            Draw("missing", kDivTool, 300, 20, 260, 120), Text("missing", kLongLatin),
            Font("missing", L"A Face Nobody Installed", 15), Draw("sans", kDivTool, 20, 180, 260, 120),
            Text("sans", kLongLatin), Font("sans", L"微软雅黑", 14)}},
    {"long_link",
        {Draw("link", kLinkTool, 20, 20, 160, 22),
            Text("link", L"A link whose text is far longer than its box is wide"),
            Draw("after", kDivTool, 20, 80, 160, 40)}},
    {"child_in_parent_border_then_beside",
        {Draw("framed", kDivTool, 281, 329, 250, 100), Border("framed", 3),
            Draw("in_border", kDivTool, 283, 340, 51, 40), Draw("beside", kDivTool, 345, 340, 60, 40),
            Draw("below", kDivTool, 281, 460, 200, 40)}},
    {"table_of_two_rows",
        {Draw("table", kDivTool, 20, 20, 300, 80), Border("table", 1), Draw("tr1", kDivTool, 21, 21, 300, 40),
            Draw("tr2", kDivTool, 21, 61, 300, 40), Draw("td12", kDivTool, 171, 21, 150, 40),
            Draw("td11", kDivTool, 21, 21, 150, 40), Draw("td21", kDivTool, 21, 61, 150, 40),
            Draw("td22", kDivTool, 171, 61, 150, 40), Tag("table", L"TABLE"), Tag("tr1", L"TR"), Tag("tr2", L"TR"),
            Tag("td11", L"TD"), Tag("td12", L"TD"), Tag("td21", L"TD"), Tag("td22", L"TD"),
            Draw("below", kDivTool, 20, 160, 200, 40)}},
    {"pasted_positioned",
        {Draw("pos", kPositionedDivTool, 100, 60, 120, 60), Paste("pos", "copy"),
            Draw("below", kDivTool, 20, 300, 200, 40)}},
    {"pasted_box_holding_a_row",
        {Draw("box", kDivTool, 20, 20, 200, 150), Draw("left", kDivTool, 30, 30, 60, 40),
            Draw("right", kDivTool, 110, 40, 60, 40), Draw("under", kDivTool, 30, 100, 100, 30), Paste("box", "copy")}},
    {"box_with_a_child_moved_past_its_neighbour",
        {Draw("first", kDivTool, 20, 40, 150, 120), Draw("child", kDivTool, 40, 60, 80, 40),
            Draw("beside", kDivTool, 260, 40, 150, 120), Move("first", 420, 0)}},
    {"box_with_a_child_moved_past_its_neighbour_and_back",
        {Draw("first", kDivTool, 20, 40, 150, 120), Draw("child", kDivTool, 40, 60, 80, 40),
            Draw("beside", kDivTool, 260, 40, 150, 120), Move("first", 420, 0), Undo()}},
    {"children_moved_to_overlap_then_parent_narrower",
        {Draw("parent", kDivTool, 20, 20, 400, 200), Draw("a", kDivTool, 40, 40, 100, 60),
            Draw("b", kDivTool, 200, 40, 100, 60), Move("b", -120, 20), Resize("parent", -150, 0)}},
    {"bar_at_parent_top",
        {Draw("box", kDivTool, 20, 20, 300, 200), Draw("bar", kDivTool, 40, 24, 200, 8),
            Draw("next", kDivTool, 40, 60, 200, 60), Draw("below", kDivTool, 20, 260, 200, 40)}},
};

fs::path BuildDir()
{
    const char* dir = std::getenv("TAVRO_TEST_BUILD_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

// SetUp copies a picture from below this folder, so without the variable the tests have to be
// started in the source root; otherwise the copy throws and the test fails before it draws.
fs::path SourceDir()
{
    const char* dir = std::getenv("TAVRO_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

// The fields are printed as they are stored, whatever the action uses them for: a Fill with
// 0xFFF4D0 shows up as size 16774352x0. The text and the name of a copy are not printed.
std::string Describe(const std::vector<Step>& steps)
{
    const char* const actions[] = {"draw", "text", "delete", "move", "paste", "border", "padding", "resize",
        "container", "font", "fill", "tag", "undo", "redo"};
    std::ostringstream out;
    for (const Step& step : steps)
        out << "  " << actions[static_cast<int>(step.action)] << " " << step.name << " tool " << step.tool << " at "
            << step.left << "," << step.top << " size " << step.width << "x" << step.height << "\n";
    return out.str();
}

// Compare checks two of these strings for equality, so what is printed here, the names and the
// four edges, is what makes a reopened page the same page. Text lines are left out.
std::string Describe(const fidelity::ShownPage& page)
{
    std::ostringstream out;
    for (const auto& [name, box] : page)
        out << "  " << name << " " << box.left << "," << box.top << "-" << box.right << "," << box.bottom << "\n";
    return out.str();
}

// Shared ground of the suites below. SetUp makes a scratch site with a current project; a test
// then opens a page, which fills canvas_, runs its steps against that canvas as user input and
// saves it. Drawn boxes are known by a data-fx attribute that is set on the element and is saved
// with it, and this name is what links a box on the canvas to the same box in Chromium and on the
// reopened page.
class DrawnPageFixture : public tavrotest::CanvasFixture {
protected:
    void SetUp() override
    {
        // The variable is set before the project is made and is held by a member, so it lasts for
        // the whole test and user data goes to the scratch folder.
        dataEnv_ = std::make_unique<tavrotest::ScopedEnv>("TAVRO_DATA_DIR", (scratch_.Path() / "user").string());
        site_ = scratch_.Path() / "site";
        fs::create_directories(site_ / "BIN");
        // Every new project gets the picture an image without one shows.
        fs::create_directories(site_ / "html" / "images");
        fs::copy_file(SourceDir() / "data" / "default.png", site_ / "html" / "images" / "default.png");
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(site_.string());
        project->kind = 0;
        project->charset = L"utf-8";
        project->name = L"drawn";
        project->projectFileName = L"drawn.qpro";
        // The font is named here so that text without a face of its own does not hang on some
        // other default; wrapping and line positions depend on it.
        project->defaultFont.family = L"DejaVu Sans";
        project->defaultFont.size = 14;
        // The project belongs to the application from here on, and TearDown gives it up again by
        // setting none.
        TheApp().SetCurrentProject(std::move(project));
    }
    void TearDown() override
    {
        // There is no canvas when a test was skipped before it opened a page, or after
        // CloseCanvas. The view is taken out before the project goes.
        if (canvas_)
            TheApp().RemoveView(canvas_->GetPageView());
        TheApp().SetCurrentProject(nullptr);
    }

    // The page view leaves the open views before it goes, as closing its
    // tab does: nothing may reach it through them afterwards.
    void CloseCanvas()
    {
        if (canvas_)
            TheApp().RemoveView(canvas_->GetPageView());
        canvas_.reset();
    }

    std::wstring PagePath(const std::wstring& file) const
    {
        // The project's paths use backslashes below the site folder, so the file part is joined on
        // by hand and not through fs::path.
        return os::FromUtf8(site_.string()) + L"\\BIN\\" + file;
    }

    // The type picks the extension, and the name also decides where the output is looked for:
    // OpenPage("bordered") edits BIN\bordered.qel, and Compare later reads html/bordered.html and
    // html/styles/bordered.css.
    void OpenPage(const std::string& name, int pageType = PageType::Normal)
    {
        const wchar_t* extension = pageType == PageType::Master ? L".mqel"
            : pageType == PageType::Template                   ? L".tqel"
                                                               : L".qel";
        const std::wstring file = os::FromUtf8(name) + extension;
        Open(kPageWidth, kPageHeight, 100, [&] {
            // The page gets its path, name and type while the canvas is being opened, because a
            // later SavePage writes to this path.
            CPageData& page = *canvas_->GetPageData();
            page.filePath = PagePath(file);
            page.name = file;
            page.pageType = pageType;
        });
        TheApp().SetActiveView(canvas_->GetPageView());
    }

    // A new page on the master page, made as the add-page dialog makes it
    // (its file first) and opened from its file.
    void OpenNewPageOnMaster(const std::string& name, const std::string& master)
    {
        const std::wstring file = os::FromUtf8(name) + L".qel";
        CPageData created;
        // The braces hold the page's name instead of a real GUID; it is distinct as long as the
        // names are.
        created.guid = L"{" + os::FromUtf8(name) + L"}";
        created.name = file;
        created.filePath = PagePath(file);
        created.pageType = PageType::Normal;
        created.width = kPageWidth;
        created.height = kPageHeight;
        // The path is relative to BIN, where OpenPage puts the master: "site" becomes \site.mqel.
        // The master has to be saved under that name before this is called.
        created.masterPagePath = L"\\" + os::FromUtf8(master) + L".mqel";
        // A failed ASSERT leaves only this function, so callers must ask HasFatalFailure before
        // they go on.
        ASSERT_TRUE(CProjectSerializer().CreatePageFile(created));
        CloseCanvas();
        // The entries point at elements of the canvas just closed, so they must not outlive it.
        drawn_.clear();
        Open(kPageWidth, kPageHeight, 100, [&] {
            CPageData* page = canvas_->GetPageData();
            page->filePath = created.filePath;
            page->pageType = PageType::Normal;
            CPageLoader(canvas_->GetPageView()).LoadPage(&page);
        });
        TheApp().SetActiveView(canvas_->GetPageView());
    }

    // The open template page registered as the project registers its
    // templates: by opening their pages.
    const CTemplateRecord* RegisterTemplate()
    {
        // The template is read from its file, so the page must have been saved first. The view is
        // a local one used just for loading, and its elements are deleted here by hand. The record
        // returned belongs to the project and not to this view, which is why callers can go on
        // using it after CloseCanvas.
        CPageView view;
        CPageData* opened = &view.GetPageData();
        opened->filePath = canvas_->GetPageData()->filePath;
        opened->pageType = PageType::Template;
        CPageLoader(&view).LoadPage(&opened);
        DeleteElementList(&view.GetElements(), false);
        CProjectModel* project = TheApp().GetCurrentProject();
        return project->FindTemplate(CPageLoader::RegistryKeyOf(*project, canvas_->GetPageData()->filePath));
    }

    // An instance of the template dropped from the component pane with its
    // top-left corner at the page point, named "instance".
    CElemeBaseAttrModel* DropInstance(const CTemplateRecord& record, int left, int top)
    {
        // The canvas takes window coordinates, while the callers think in page coordinates.
        const os::POINT at = WindowOf(left, top);
        canvas_->CreateTemplateInstanceAt(record, false, at.x, at.y);
        // The drop leaves the new instance selected, so the last selected element is the one just
        // made; none means that the drop made nothing.
        CElemeBaseAttrModel* instance = Selection().GetLast();
        if (!instance)
            return nullptr;
        // The instance is marked but not entered in drawn_. A later Run picks it up there when it
        // gathers the names again.
        instance->attributes[L"data-fx"] = L"instance";
        canvas_->ClearSelection();
        canvas_->InvalidatePage();
        harness_.Pump();
        return instance;
    }

    // Gives null for an unknown name; the steps assert on that, while CollectNamed uses it to find
    // a free name. The pointer is good only until the page changes, so it should not be kept
    // across steps.
    CElemeBaseAttrModel* Named(const std::string& name)
    {
        for (auto& [known, element] : drawn_)
            if (known == name)
                return element;
        return nullptr;
    }

    // Plays one step against the canvas and then brings the fixture up to date with the page.
    // Where an ASSERT fails, Run returns at once and skips that last part, so RunSteps stops at
    // the first fatal failure.
    void Run(const Step& step)
    {
        // Undo and Redo carry no name, so the test for an empty one lets them through.
        if (step.ifPresent && !step.name.empty() && !Named(step.name))
            return;
        switch (step.action) {
        case Action::Draw: {
            canvas_->ChooseTool(step.tool);
            DragPage(step.left, step.top, step.width, step.height);
            // A tool leaves the box it made selected, which is how the new element is found; the
            // place alone would not do, as the canvas may have put the box into another one.
            CElemeBaseAttrModel* made = Selection().GetLast();
            ASSERT_NE(made, nullptr) << step.name;
            made->attributes[L"data-fx"] = os::FromUtf8(step.name);
            drawn_.emplace_back(step.name, made);
            canvas_->ClearSelection();
            break;
        }
        case Action::Text: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            // As the text command gives a box its text.
            e->SetText(step.text);
            // The old text layout is dropped before the relayout below, which would otherwise be
            // free to work with the lines of the former text. An element may have no draw object
            // yet.
            if (CElementDraw* draw = e->GetDrawObject())
                draw->InvalidateTextLayout();
            CElementResizer(e, canvas_->GetPageView()).RelayoutAndRedraw(false, true);
            break;
        }
        case Action::Move: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            // A press on a child would drag the child and leave this box in place, so the starting
            // point has to be searched for.
            const std::optional<os::POINT> grab = GrabPoint(*e);
            if (!grab) {
                ASSERT_TRUE(step.ifPresent) << step.name << " has no place to grab";
                break;
            }
            DragPage(grab->x, grab->y, step.width, step.height, 6);
            canvas_->ClearSelection();
            break;
        }
        case Action::Resize: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            // Taken before the drag, because the rectangle gives both the handle's place and the
            // width to compare with.
            const CIntRect before = e->GetRect();
            Selection().Add(e, false);
            // The handles come with the selection, so the canvas is redrawn and its messages run
            // before the press at the corner.
            canvas_->InvalidatePage();
            harness_.Pump();
            DragPage(before.right, before.bottom, step.width, step.height, 6);
            const CIntRect after = e->GetRect();
            // This shows that the handle was really caught, since a miss would leave the width as
            // it was. In "resized_above" 200 has to become 240. Only the width is checked.
            if (!step.ifPresent)
                ASSERT_EQ(after.right - after.left, before.right - before.left + step.width) << step.name;
            canvas_->ClearSelection();
            break;
        }
        // Undo and redo may remove or replace elements, so after either of them the pointers in
        // drawn_ are stale until NameAfresh runs below.
        case Action::Undo:
            canvas_->Undo();
            break;
        case Action::Redo:
            canvas_->Redo();
            break;
        case Action::Paste: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            Selection().Add(e, false);
            canvas_->Copy();
            // The original is deselected before the paste, so that the last selected element
            // afterwards is the copy; the check against e catches a paste that made nothing new.
            canvas_->ClearSelection();
            canvas_->Paste();
            CElemeBaseAttrModel* copy = Selection().GetLast();
            ASSERT_TRUE(copy != nullptr && copy != e) << step.name;
            // The copy arrives with the original's name and gets its own here. Its children keep
            // theirs until NameAfresh settles the doubles.
            copy->attributes[L"data-fx"] = os::FromUtf8(step.copyName);
            drawn_.emplace_back(step.copyName, copy);
            canvas_->ClearSelection();
            break;
        }
        case Action::Font: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            CStyleModelHandle handle;
            handle.BindPage(e, canvas_->GetPageView());
            CFontStyle font;
            font.family = step.text;
            font.size = step.width;
            handle.SetFont(&font);
            break;
        }
        case Action::Fill: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            CStyleModelHandle handle;
            handle.BindPage(e, canvas_->GetPageView());
            CStyleTable style;
            // Each channel is shifted down and masked: 0xFFF4D0 gives 255, 244 and 208. The alpha
            // of 255 makes the fill opaque.
            style.backgroundColor
                = CColorRGBA::FromRGBA((step.width >> 16) & 0xFF, (step.width >> 8) & 0xFF, step.width & 0xFF, 255);
            handle.SetStyleRecord(&style, nullptr);
            break;
        }
        case Action::Border:
        case Action::Padding: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            CStyleModelHandle handle;
            handle.BindPage(e, canvas_->GetPageView());
            if (step.action == Action::Border) {
                CBorderStyle border;
                border.defaultBorder = 0;
                border.allSides = 1;
                // The four sides get the same solid black line, in keeping with the allSides flag
                // set above.
                for (CBorderSide* side : {&border.top, &border.right, &border.bottom, &border.left}) {
                    side->width = Px(step.width);
                    side->style = BorderLine::Solid;
                    side->color = CColorRGBA::FromRGBA(0, 0, 0, 255);
                }
                handle.SetBorder(&border);
            } else {
                CBoxSides padding;
                padding.left = padding.top = padding.right = padding.bottom = Px(step.width);
                handle.SetPadding(&padding);
            }
            break;
        }
        case Action::Tag: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            // The tag is written to the element directly and not through the style handle, so the
            // page view is told separately.
            e->customTag = step.text;
            canvas_->GetPageView()->MarkTitle();
            break;
        }
        case Action::Container: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            ASSERT_TRUE(canvas_->GetPageView()->SetContainer(*e, true)) << step.name;
            break;
        }
        case Action::Delete: {
            CElemeBaseAttrModel* e = Named(step.name);
            ASSERT_NE(e, nullptr) << step.name;
            Selection().Add(e, false);
            // Deletion goes through the key, as a user does it. After this line e may be gone and
            // must not be used.
            CanvasKey(os::VK_DELETE);
            break;
        }
        }
        // Every step ends in the same state: the page redrawn, its messages handled, nothing
        // selected and the names gathered anew. The next step builds on that: a selection left
        // over could take part in its drag or key, and an old entry in drawn_ could point at a
        // deleted element.
        canvas_->InvalidatePage();
        harness_.Pump();
        canvas_->ClearSelection();
        NameAfresh();
    }

    // The named boxes as the page holds them now: a delete or an undo takes
    // boxes away and a redo may bring back another element for one, and a
    // pasted box's children or a redone paste carry their original's name,
    // which the later box gives up for a name of its own.
    void NameAfresh()
    {
        // The list has to be empty first, because CollectNamed treats a name found in it as taken
        // and would rename every box.
        drawn_.clear();
        CollectNamed(Elements());
    }

    // Walks the tree with a parent before its children, so the first box met keeps a shared name
    // and later ones get _2, _3 and so on. The new name is written back to the element, so the
    // saved page has it too and the three views of the page agree on it. When "box" is pasted with
    // its row, a second box called left becomes left_2.
    void CollectNamed(CElementList& list)
    {
        for (CElemeBaseAttrModel* e : list) {
            auto marker = e->attributes.find(L"data-fx");
            if (marker != e->attributes.end()) {
                std::string name = os::ToUtf8(marker->second);
                if (Named(name)) {
                    int again = 2;
                    // Counts up until a name is free, because an earlier paste may already have
                    // taken the lower numbers.
                    while (Named(name + "_" + std::to_string(again)))
                        ++again;
                    name += "_" + std::to_string(again);
                    marker->second = os::FromUtf8(name);
                }
                drawn_.emplace_back(name, e);
            }
            CollectNamed(e->children);
        }
    }

    // A point of the box where no other box lies, so that a press there
    // takes the box itself: its middle where that is free.
    std::optional<os::POINT> GrabPoint(const CElemeBaseAttrModel& e)
    {
        const CIntRect box = e.GetRect();
        std::vector<CIntRect> others;
        CollectOtherRects(Elements(), e, others);
        // Points closer to the edge than this are passed over, so that the press stays clear of
        // it. A box less than 8 pixels wide or high therefore has no point at all; one of exactly
        // 8 has just its middle line.
        constexpr int kInset = 4;
        // The middle is tried first, then a grid of 7 by 7 points at the eighths of the box. For a
        // box at 20,40 of 150x120 with a child at 40,60 of 80x40, the middle 95,100 lies on the
        // child's lower edge and is refused; the first grid point, 38,55, is free and is taken.
        std::vector<os::POINT> tries{{(box.left + box.right) / 2, (box.top + box.bottom) / 2}};
        for (int fy = 1; fy < 8; ++fy)
            for (int fx = 1; fx < 8; ++fx)
                tries.push_back({box.left + (box.right - box.left) * fx / 8, box.top + (box.bottom - box.top) * fy / 8});
        for (const os::POINT p : tries) {
            if (p.x < box.left + kInset || p.x > box.right - kInset || p.y < box.top + kInset || p.y > box.bottom - kInset)
                continue;
            // Other boxes count as one pixel larger on each side, so a press right beside an edge
            // is not taken for a free place.
            const bool covered = std::any_of(others.begin(), others.end(), [&](const CIntRect& r) {
                return p.x >= r.left - 1 && p.x <= r.right + 1 && p.y >= r.top - 1 && p.y <= r.bottom + 1;
            });
            if (!covered)
                return p;
        }
        // The box is wholly covered or too small. Run then fails the test, unless the step was
        // marked ifPresent.
        return std::nullopt;
    }

    // Every box but e and those that hold it.
    static void CollectOtherRects(const CElementList& list, const CElemeBaseAttrModel& e, std::vector<CIntRect>& rects)
    {
        for (const CElemeBaseAttrModel* other : list) {
            // Any point of e also lies in the boxes that hold it, so counting those would leave no
            // free point in a nested box. Its own children do count, since they would take the
            // press.
            bool holds = false;
            for (const CElemeBaseAttrModel* up = e.parent; up; up = up->parent)
                holds = holds || up == other;
            if (other != &e && !holds)
                rects.push_back(other->GetRect());
            CollectOtherRects(other->children, e, rects);
        }
    }

    void RunSteps(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            Run(step);
            // Later steps name boxes that the failed one should have made or moved, so going on
            // would only add failures that hide the first.
            if (HasFatalFailure())
                return;
        }
    }

    // The steps on a new page, saved as Ctrl+S saves it; every drawn box
    // in Chromium within the tolerance of the canvas's box, and the same
    // boxes when the saved page is opened again.
    void DrawSaveAndCompare(const std::string& name, const std::vector<Step>& steps)
    {
        // Made before the page is opened, so that a prompt during the drawing or the saving is
        // recorded too. SaveAndCompare then expects that there was none.
        tavrotest::ScriptedPrompts prompts;
        OpenPage(name);
        RunSteps(steps);
        if (!HasFatalFailure())
            SaveAndCompare(name, Describe(steps), prompts);
    }

    // The open page saved as Ctrl+S saves it and compared box by box.
    void SaveAndCompare(const std::string& name, const std::string& drawn, const tavrotest::ScriptedPrompts& prompts)
    {
        ASSERT_TRUE(canvas_->SavePage());
        // The message is built only when the check fails, which means that there is a first text;
        // front is never called on an empty list.
        EXPECT_TRUE(prompts.Texts().empty()) << os::ToUtf8(prompts.Texts().front());
        Compare(name, drawn);
    }

    // The open page's boxes on the canvas against its generated page in
    // Chromium and against the saved page opened again; a box named in
    // elsewhere is expected in Chromium there instead (a template's box is
    // shown by its instance where the template's canvas shows it, moved).
    void Compare(const std::string& name, const std::string& drawn, const fidelity::ShownPage& elsewhere = {});

    tavrotest::TempDir scratch_;
    // Declared after scratch_ and so destroyed before it: the variable is let go before the folder
    // it names.
    std::unique_ptr<tavrotest::ScopedEnv> dataEnv_;
    fs::path site_;
    // The pointers are not owned; the elements belong to the page. The list is valid for the page
    // now open, so it has to be cleared or gathered anew whenever that page or its elements
    // change.
    std::vector<std::pair<std::string, CElemeBaseAttrModel*>> drawn_;
};

void DrawnPageFixture::Compare(const std::string& name, const std::string& drawn, const fidelity::ShownPage& elsewhere)
{
    const fidelity::ShownPage canvas = fidelity::ShownOnCanvas(*canvas_->GetElements());
    // Starts as a copy of the canvas, and the boxes named in elsewhere replace theirs. The canvas
    // itself stays untouched, as the reopened page is compared with it below.
    fidelity::ShownPage expected = canvas;
    for (const auto& [box, shown] : elsewhere)
        expected[box] = shown;
    const fs::path picture = BuildDir() / "test-pictures" / "fidelity" / (name + ".drawn.png");
    const fidelity::ShownPage browser = fidelity::ProbeInChromium(
        site_ / "html", name, kPageWidth, kPageHeight, picture);
    // The page's source is read only for the report, so that a failure in a log can be understood
    // without the scratch folder.
    const std::string html = tavrotest::ReadFileBytes(site_ / "html" / (name + ".html"));
    const std::string css = tavrotest::ReadFileBytes(site_ / "html" / "styles" / (name + ".css"));
    fidelity::ShownPage reopened;
    {
        // The reopened page gets a harness of its own that ends with this block, apart from the
        // one that runs the canvas under test.
        os::TestHarness reopening;
        reopened = fidelity::ShowOnCanvas(canvas_->GetPageData()->filePath, kPageWidth, kPageHeight,
            picture.parent_path() / (name + ".reopened.png"));
    }
    // Reopening brings in another view, so the canvas under test is made the active one again
    // before the test goes on with it.
    TheApp().SetActiveView(canvas_->GetPageView());
    const std::string report = "drawn:\n" + drawn + "canvas:\n" + Describe(canvas) + "reopened:\n"
        + Describe(reopened) + (elsewhere.empty() ? "" : "expected in chromium:\n" + Describe(expected))
        + "chromium:\n" + Describe(browser)
        + "html:\n" + html + "\ncss:\n" + css;
    // The loop goes over the expected boxes, so each of them must be in the browser, while a box
    // that only the browser has is not reported.
    for (const auto& [name, shown] : expected) {
        auto found = browser.find(name);
        if (found == browser.end()) {
            ADD_FAILURE() << name << " is on the canvas but not in the page\n" << report;
            // The search result is the end of the map here, so it must not be read below.
            continue;
        }
        const fidelity::ShownBox& b = found->second;
        // The largest miss of the four edges decides, not their sum: a box shifted by 1 both right
        // and down passes, while one edge off by 1.5 fails.
        const double error = std::max({std::abs(b.left - shown.left), std::abs(b.top - shown.top),
            std::abs(b.right - shown.right), std::abs(b.bottom - shown.bottom)});
        EXPECT_LE(error, kBoxTolerance) << name << "\n" << report;
        fidelity::ExpectSameLines(name, shown, b);
    }
    // There is no tolerance here. Both sides come from the canvas, so a saved and reopened page
    // has to give the very same numbers.
    EXPECT_EQ(Describe(reopened), Describe(canvas)) << "the saved page shows other boxes when opened again\n" << report;
}

class DrawnPageFidelity : public DrawnPageFixture, public testing::WithParamInterface<PageCase> { };

TEST_P(DrawnPageFidelity, ChromiumPlacesEveryBoxWhereTheCanvasShowsIt)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    DrawSaveAndCompare(GetParam().name, GetParam().steps);
}

// In two suites, so that each runs beside the other (see the seeds below).
constexpr std::size_t kFirstHalf = std::size(kPages) / 2;
const auto kPageName = [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); };
// The two ranges share the boundary kFirstHalf, which the first excludes and the second includes,
// so an odd number of cases loses none: five would be split into two and three.
INSTANTIATE_TEST_SUITE_P(Pages, DrawnPageFidelity, testing::ValuesIn(kPages, kPages + kFirstHalf), kPageName);
INSTANTIATE_TEST_SUITE_P(MorePages, DrawnPageFidelity, testing::ValuesIn(kPages + kFirstHalf, std::end(kPages)), kPageName);

// Five small pages drawn on the canvas and shown by Chromium are the same
// picture, not only the same boxes: over the boxes' areas a pixel agrees when
// no colour channel differs by more than kPixelChannelTolerance, and at most
// the page's share of them may disagree. Text is anti-aliased by two
// renderers, and a Latin face's baseline sits a pixel higher in a browser
// line of the canvas's height; pages without text agree to the pixel.
constexpr int kPixelChannelTolerance = 64;
// Shares are fractions, not percentages: 0.055 lets 55 of 1000 pixels differ, and kFlatShare lets
// 2 of 1000.
constexpr double kTextShare = 0.055;
constexpr double kFlatShare = 0.002;

struct PictureCase {
    const char* name;
    std::vector<Step> steps;
    // The limit belongs to the case, because one with text needs a far wider one than a flat page.
    double differingShare;
};

void PrintTo(const PictureCase& page, std::ostream* out)
{
    *out << page.name;
}

// The fills make a box stand out from the page around it, so that a shifted box shows up in the
// pixels as well. In "picture_float_row" the three boxes span 20 to 170, 200 to 350 and 380 to
// 560, with different tops and heights, and the fourth lies below them all.
const PictureCase kPictures[] = {
    {"picture_text",
        {Draw("latin", kDivTool, 20, 20, 260, 140), Fill("latin", 0xFFF4D0), Text("latin", kLongLatin),
            Draw("cjk", kDivTool, 300, 20, 260, 140), Fill("cjk", 0xD8ECFF), Text("cjk", kLongCjk)},
        kTextShare},
    {"picture_borders",
        {Draw("thin", kDivTool, 20, 20, 200, 100), Border("thin", 1), Draw("thick", kDivTool, 260, 20, 200, 100),
            Border("thick", 4), Fill("thick", 0xE0F0E0), Draw("padded", kDivTool, 20, 160, 300, 120),
            Padding("padded", 10), Border("padded", 2), Fill("padded", 0xF0E0E0)},
        kFlatShare},
    {"picture_image",
        {Draw("plain", kImageTool, 20, 20, 160, 120), Draw("framed", kImageTool, 220, 20, 200, 150),
            Border("framed", 3)},
        kFlatShare},
    {"picture_button",
        {Draw("button", kButtonTool, 20, 20, 140, 40), Draw("wide", kButtonTool, 20, 100, 300, 60),
            Draw("after", kDivTool, 20, 200, 200, 60), Fill("after", 0xC0D8F0)},
        kFlatShare},
    {"picture_float_row",
        {Draw("a", kDivTool, 20, 20, 150, 100), Fill("a", 0xE04040), Draw("b", kDivTool, 200, 40, 150, 100),
            Fill("b", 0x40A040), Draw("c", kDivTool, 380, 20, 180, 140), Fill("c", 0x4060D0),
            Draw("under", kDivTool, 20, 220, 540, 60), Fill("under", 0x808080)},
        kFlatShare},
};

class PictureFidelity : public DrawnPageFixture, public testing::WithParamInterface<PictureCase> { };

TEST_P(PictureFidelity, ChromiumPaintsThePageAsTheCanvasDoes)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    const std::string name = GetParam().name;
    // This call also writes the two pictures that are compared below, the .reopened.png from the
    // canvas and the .drawn.png from Chromium. The canvas's side is therefore the saved page
    // opened again and not the live canvas.
    DrawSaveAndCompare(name, GetParam().steps);
    // Without a finished comparison the pictures may be missing, so the test stops here.
    ASSERT_FALSE(HasFatalFailure());
    const fs::path pictures = BuildDir() / "test-pictures" / "fidelity";
    const double differing = fidelity::CompareAndJoin(pictures / (name + ".reopened.png"),
        pictures / (name + ".drawn.png"), fidelity::ShownOnCanvas(*canvas_->GetElements()), kPixelChannelTolerance,
        pictures / (name + ".png"));
    // Printed also when the test passes, so that a slow growth towards the limit can be seen. Only
    // the output is in percent; the check uses the fraction.
    std::cout << name << ": " << differing * 100 << "% of the boxes' pixels differ\n";
    RecordProperty("differing_pixel_share", std::to_string(differing));
    EXPECT_LE(differing, GetParam().differingShare) << "see " << (pictures / (name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFidelity, testing::ValuesIn(kPictures),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// A master page drawn with a container, and a page built on it whose
// content is drawn into the container: both published where their canvases
// show them.
struct MasterCase {
    const char* name;
    std::vector<Step> master;
    // Coordinates are those of the whole page, with the master's boxes in place, so a box has to
    // start inside the container to go into it. In "two_in_first_row" the first box, 40,110 to
    // 240,190, lies in the holder, 20,90 to 580,410.
    std::vector<Step> content;
};

void PrintTo(const MasterCase& page, std::ostream* out)
{
    *out << page.name;
}

// A Container step has to come after the Draw of the box it names. Boxes may be drawn before or
// after it, as the cases do with the footer and the side column.
const MasterCase kMasters[] = {
    {"two_in_first_row",
        {Draw("logo", kDivTool, 20, 10, 150, 60), Draw("nav", kDivTool, 200, 10, 360, 60),
            Draw("holder", kDivTool, 20, 90, 560, 320), Container("holder"), Draw("footer", kDivTool, 20, 430, 560, 60)},
        {Draw("first", kDivTool, 40, 110, 200, 80), Draw("second", kDivTool, 300, 120, 200, 60)}},
    {"first_row_drawn_right_first",
        {Draw("nav", kDivTool, 200, 41, 360, 40), Draw("logo", kDivTool, 20, 11, 150, 70),
            Draw("holder", kDivTool, 20, 100, 560, 300), Container("holder"), Draw("footer", kDivTool, 20, 421, 560, 60)},
        {Draw("first", kDivTool, 40, 120, 200, 80), Text("first", kLongLatin)}},
    {"container_in_first_row",
        {Draw("holder", kDivTool, 20, 11, 360, 380), Draw("side", kDivTool, 400, 41, 180, 200), Container("holder"),
            Draw("footer", kDivTool, 20, 421, 560, 60)},
        {Draw("first", kDivTool, 40, 30, 200, 80)}},
    {"container_in_a_row",
        {Draw("header", kDivTool, 20, 10, 560, 60), Draw("holder", kDivTool, 20, 90, 360, 320),
            Draw("side", kDivTool, 400, 90, 180, 320), Container("holder"), Draw("footer", kDivTool, 20, 430, 560, 60)},
        {Draw("first", kDivTool, 40, 110, 200, 80)}},
    {"container_alone_first_box_low",
        {Draw("holder", kDivTool, 20, 20, 560, 300), Container("holder"), Draw("footer", kDivTool, 20, 340, 560, 60)},
        {Draw("second", kDivTool, 40, 160, 200, 60), Draw("first", kDivTool, 40, 40, 200, 80)}},
};

class MasterDrawnPage : public DrawnPageFixture, public testing::WithParamInterface<MasterCase> { };

TEST_P(MasterDrawnPage, PagesOnTheMasterShowItWhereTheCanvasShowsIt)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    const MasterCase& page = GetParam();
    // The master gets a name of its own, so that its output does not fall on that of the page
    // built on it.
    const std::string master = std::string(page.name) + "_master";
    tavrotest::ScriptedPrompts prompts;
    OpenPage(master, PageType::Master);
    RunSteps(page.master);
    ASSERT_FALSE(HasFatalFailure());
    // The page that follows names its master by file, so the master has to be saved before
    // OpenNewPageOnMaster is called.
    ASSERT_TRUE(canvas_->SavePage());
    OpenNewPageOnMaster(page.name, master);
    ASSERT_FALSE(HasFatalFailure());
    RunSteps(page.content);
    ASSERT_FALSE(HasFatalFailure());
    const std::string drawn = "master:\n" + Describe(page.master) + "page:\n" + Describe(page.content);
    SaveAndCompare(page.name, drawn, prompts);
    // Build-all writes the page again, with the master as it finds it.
    CNDilaogBuildAllFile buildAll;
    buildAll.RunModal(false);
    EXPECT_TRUE(buildAll.GetFailedPages().empty());
    // Build-all may have left another view active. Compare works on this canvas, so it is made
    // active again first.
    TheApp().SetActiveView(canvas_->GetPageView());
    // The canvas has not changed since the first comparison, so a difference here comes from what
    // build-all wrote. The pictures have the same names as before and replace the earlier ones.
    Compare(page.name, "built by build-all\n" + drawn);
}

INSTANTIATE_TEST_SUITE_P(Masters, MasterDrawnPage, testing::ValuesIn(kMasters),
    [](const testing::TestParamInfo<MasterCase>& info) { return std::string(info.param.name); });

// A template drawn on its own page, and a page holding an instance of it
// dropped from the component pane: the template's boxes in Chromium where
// the template's canvas shows them, moved to the instance's place.
struct TemplateCase {
    const char* name;
    std::vector<Step> templateSteps;
    // The page point where the instance's top-left corner is dropped.
    int instanceLeft, instanceTop;
};

void PrintTo(const TemplateCase& page, std::ostream* out)
{
    *out << page.name;
}

// With the root at 0,0 and the instance at 40,60, the inner box at 20,20 is expected at 60,80 and
// reaches to 260,140.
const TemplateCase kTemplates[] = {
    {"inner_box_below_the_top",
        {Draw("root", kDivTool, 0, 0, 300, 160), Draw("inner", kDivTool, 20, 20, 200, 60)}, 40, 60},
};

class TemplateDrawnPage : public DrawnPageFixture, public testing::WithParamInterface<TemplateCase> { };

TEST_P(TemplateDrawnPage, InstancesShowTheTemplateWhereItsCanvasShowsIt)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    const TemplateCase& page = GetParam();
    tavrotest::ScriptedPrompts prompts;
    OpenPage(std::string(page.name) + "_template", PageType::Template);
    RunSteps(page.templateSteps);
    ASSERT_FALSE(HasFatalFailure());
    // RegisterTemplate loads the page from its file, so it has to be saved first.
    ASSERT_TRUE(canvas_->SavePage());
    // Taken while the template's canvas is still open; it is the measure for all that follows and
    // must stand on its own once that canvas is closed.
    const fidelity::ShownPage templateShown = fidelity::ShownOnCanvas(*canvas_->GetElements());
    const CTemplateRecord* record = RegisterTemplate();
    ASSERT_NE(record, nullptr);
    // The case has to draw a box called root, since at throws when there is none.
    const fidelity::ShownBox& root = templateShown.at("root");

    CloseCanvas();
    drawn_.clear();
    OpenPage(page.name);
    CElemeBaseAttrModel* instance = DropInstance(*record, page.instanceLeft, page.instanceTop);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(canvas_->SavePage());
    EXPECT_TRUE(prompts.Texts().empty()) << os::ToUtf8(prompts.Texts().front());
    // The instance's real place is used and not the point asked for, so a canvas that shifts the
    // drop does not count as an error of the published page.
    const CIntRect placed = instance->GetRect();
    const fidelity::ShownPage browser = fidelity::ProbeInChromium(site_ / "html", page.name, kPageWidth,
        kPageHeight, BuildDir() / "test-pictures" / "fidelity" / (std::string(page.name) + ".drawn.png"));
    const std::string report = "template canvas:\n" + Describe(templateShown) + "instance at "
        + std::to_string(placed.left) + "," + std::to_string(placed.top) + "\nchromium:\n" + Describe(browser)
        + "html:\n" + tavrotest::ReadFileBytes(site_ / "html" / (std::string(page.name) + ".html")) + "\ncss:\n"
        + tavrotest::ReadFileBytes(site_ / "html" / "styles" / (std::string(page.name) + ".css"))
        + tavrotest::ReadFileBytes(site_ / "html" / "styles" / "template.css");
    auto shownInstance = browser.find("instance");
    ASSERT_NE(shownInstance, browser.end()) << report;
    const fidelity::ShownBox& b = shownInstance->second;
    EXPECT_LE(std::max({std::abs(b.left - placed.left), std::abs(b.top - placed.top),
                  std::abs(b.right - placed.right), std::abs(b.bottom - placed.bottom)}),
        kBoxTolerance)
        << "the instance\n" << report;
    for (const auto& [name, shown] : templateShown) {
        // On the page the instance stands in for the root and has been compared above under its
        // own name.
        if (name == "root")
            continue;
        auto found = browser.find(name);
        ASSERT_NE(found, browser.end()) << name << "\n" << report;
        // The instance's place less the root's gives the shift from the template's canvas to the
        // page, here 40 and 60. It is taken off each of the four edges below, so the sizes have to
        // agree as well.
        const double dx = placed.left - root.left;
        const double dy = placed.top - root.top;
        const fidelity::ShownBox& b = found->second;
        const double error = std::max({std::abs(b.left - shown.left - dx), std::abs(b.top - shown.top - dy),
            std::abs(b.right - shown.right - dx), std::abs(b.bottom - shown.bottom - dy)});
        EXPECT_LE(error, kBoxTolerance) << name << "\n" << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateDrawnPage, testing::ValuesIn(kTemplates),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// A small site as a user makes it: a template, a master page with a
// container, and three pages on the master (one holding an instance of the
// template, one a table, one edited after drawing), built by build-all and
// served by nginx as it is deployed. Every box of every page is where the
// page's canvas shows it.
struct SitePage {
    const char* name;
    std::vector<Step> steps;
    // The instance is dropped before the page's steps are run, so those can already count on it
    // being there.
    bool withInstance;
};

class DeployedDrawnSite : public DrawnPageFixture { };

TEST_F(DeployedDrawnSite, EveryPageOfTheBuiltSiteServedByNginxShowsItsBoxesWhereItsCanvasDoes)
{
    SITE_REQUIRE_TOOL("chromium");
    if (!tavrotest::NginxServer::Installed(false)) {
        // On CI a missing server is a failure, as a skip there could go unnoticed and leave the
        // deployed site untested; elsewhere the test is just skipped.
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "nginx is not installed (package nginx-light)";
        GTEST_SKIP() << "nginx is not installed (package nginx-light)";
    }
    tavrotest::ScriptedPrompts prompts;
    OpenPage("card", PageType::Template);
    RunSteps({Draw("card", kDivTool, 0, 0, 240, 100), Border("card", 2), Draw("card_title", kDivTool, 20, 20, 120, 40)});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(canvas_->SavePage());
    // The project keeps the record, so it stays usable for the pages opened further down, after
    // this canvas is closed.
    const CTemplateRecord* card = RegisterTemplate();
    ASSERT_NE(card, nullptr);
    CloseCanvas();
    drawn_.clear();

    OpenPage("site", PageType::Master);
    RunSteps({Draw("header", kDivTool, 20, 10, 560, 50), Draw("holder", kDivTool, 20, 70, 560, 330),
        Container("holder"), Draw("footer", kDivTool, 20, 410, 560, 40)});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(canvas_->SavePage());

    // All drawing starts inside the holder, which spans 20,70 to 580,400. The aside begins at x
    // 320 and so clears the card, 240 wide and dropped at x 40. In "edited" the bar at 44,264
    // starts just inside the border of 3 of the box at 40,260.
    const SitePage pages[] = {
        {"home", {Draw("aside", kDivTool, 320, 90, 200, 80), Text("aside", kLongLatin)}, true},
        {"prices",
            {Draw("table", kDivTool, 40, 90, 300, 80), Border("table", 1), Draw("tr1", kDivTool, 41, 91, 300, 40),
                Draw("tr2", kDivTool, 41, 131, 300, 40), Draw("td12", kDivTool, 191, 91, 150, 40),
                Draw("td11", kDivTool, 41, 91, 150, 40), Draw("td21", kDivTool, 41, 131, 150, 40),
                Draw("td22", kDivTool, 191, 131, 150, 40), Tag("table", L"TABLE"), Tag("tr1", L"TR"), Tag("tr2", L"TR"),
                Tag("td11", L"TD"), Tag("td12", L"TD"), Tag("td21", L"TD"), Tag("td22", L"TD"),
                Draw("note", kDivTool, 40, 240, 200, 40)},
            false},
        {"edited",
            {Draw("first", kDivTool, 40, 90, 150, 120), Draw("child", kDivTool, 60, 110, 80, 40),
                Draw("beside", kDivTool, 260, 90, 150, 120), Move("first", 260, 0), Resize("beside", -30, 20),
                Draw("below", kDivTool, 40, 260, 200, 60), Border("below", 3), Draw("bar", kDivTool, 44, 264, 100, 8)},
            false},
    };
    for (const SitePage& page : pages) {
        // This closes the page before it, which has been saved by then. From here on each page
        // exists only as its file, to be read by build-all and by the comparison.
        OpenNewPageOnMaster(page.name, "site");
        ASSERT_FALSE(HasFatalFailure());
        if (page.withInstance)
            ASSERT_NE(DropInstance(*card, 40, 90), nullptr);
        RunSteps(page.steps);
        ASSERT_FALSE(HasFatalFailure()) << page.name;
        ASSERT_TRUE(canvas_->SavePage()) << page.name;
    }
    EXPECT_TRUE(prompts.Texts().empty()) << os::ToUtf8(prompts.Texts().front());
    // Built once after all pages are saved, so the site that is served comes from one run over the
    // template, the master and the three pages together.
    CNDilaogBuildAllFile buildAll;
    buildAll.RunModal(false);
    EXPECT_TRUE(buildAll.GetFailedPages().empty());
    CloseCanvas();

    tavrotest::NginxServer nginx(site_ / "html", false);
    // Without a running server every probe below would fail for the same reason, so the test stops
    // here and shows the server's logs.
    ASSERT_TRUE(nginx.Ready()) << nginx.Logs();
    for (const SitePage& page : pages) {
        fidelity::ShownPage canvas;
        {
            // Each page is opened in a harness that ends with the block, so that one page's canvas
            // is gone before the next is shown.
            os::TestHarness reopening;
            canvas = fidelity::ShowOnCanvas(PagePath(os::FromUtf8(page.name) + L".qel"), kPageWidth, kPageHeight,
                BuildDir() / "test-pictures" / "fidelity" / (std::string("site_") + page.name + ".png"));
        }
        // The origin given here makes Chromium ask nginx for the page. The folder is passed as
        // well, but no picture path, unlike in the other probes.
        const fidelity::ShownPage browser
            = fidelity::ProbeInChromium(site_ / "html", page.name, kPageWidth, kPageHeight, {}, nginx.Origin());
        const std::string report = std::string(page.name) + "\ncanvas:\n" + Describe(canvas) + "chromium:\n"
            + Describe(browser) + "html:\n" + tavrotest::ReadFileBytes(site_ / "html" / (std::string(page.name) + ".html"))
            + "\ncss:\n" + tavrotest::ReadFileBytes(site_ / "html" / "styles" / (std::string(page.name) + ".css"));
        // The loop below checks only what the canvas shows, so an empty or almost empty canvas
        // would pass it unnoticed. The master's three boxes and one of the page's own make four.
        EXPECT_GE(canvas.size(), 4u) << report;
        for (const auto& [name, shown] : canvas) {
            auto found = browser.find(name);
            if (found == browser.end()) {
                ADD_FAILURE() << name << " is on the canvas but not in the served page\n" << report;
                // Goes on to the next box, so that one run reports all the missing ones.
                continue;
            }
            const fidelity::ShownBox& b = found->second;
            EXPECT_LE(std::max({std::abs(b.left - shown.left), std::abs(b.top - shown.top),
                          std::abs(b.right - shown.right), std::abs(b.bottom - shown.bottom)}),
                kBoxTolerance)
                << name << "\n" << report;
        }
    }
}

// Pages drawn at random the way a user draws them: boxes of every tool at
// random places and sizes (a box that starts on a box goes into it), some
// with text long enough to wrap, a border or padding, and at most one
// positioned box.
constexpr int kMostBoxes = 8;
constexpr int kFewestBoxes = 3;
// Limits for a box's right and lower edge, not for its starting point, as the size is taken off
// before the place is picked.
constexpr int kDrawLeftLimit = 560;
constexpr int kDrawBottomLimit = 480;

const wchar_t* const kTexts[] = {
    L"Short text",
    L"Text in a box that is long enough to wrap over a few of its lines.",
    L"画布上画出的盒子在浏览器里也在同一处，文字换行的位置相同。",
};

// A seed stands for a page through the exact sequence of draws, so one pick more, one less or in
// another order gives every seed a different page, and seeds noted from earlier failures lose
// their meaning. The distribution's mapping is left to the standard library, so another library
// may draw another page from the same seed.
std::vector<Step> RandomPage(unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Step> steps;
    const int count = pick(kFewestBoxes, kMostBoxes);
    bool positioned = false;
    for (int i = 0; i < count; ++i) {
        const std::string name = "b" + std::to_string(i);
        int tool = kDivTool;
        // Ten equal chances: images, buttons, links and positioned boxes have one each, and the
        // other six give a plain div.
        switch (pick(0, 9)) {
        case 0: tool = kImageTool; break;
        case 1: tool = kButtonTool; break;
        case 2: tool = kLinkTool; break;
        case 3:
            // Only the first positioned box is let through; when the 3 comes up again the box is a
            // plain div.
            tool = positioned ? kDivTool : kPositionedDivTool;
            positioned = true;
            break;
        default: break;
        }
        const int width = pick(40, 220);
        const int height = pick(24, 140);
        // The size is picked first so that the range is never empty: even the largest box, 220 by
        // 140, still has 10 to 340 to choose from in both directions.
        const int left = pick(10, kDrawLeftLimit - width);
        const int top = pick(10, kDrawBottomLimit - height);
        steps.push_back(Draw(name, tool, left, top, width, height));
        // The chance is drawn only for a div or a link, since the condition stops early for other
        // tools. One in three of them gets a text.
        if ((tool == kDivTool || tool == kLinkTool) && pick(0, 2) == 0)
            steps.push_back(Text(name, kTexts[pick(0, static_cast<int>(std::size(kTexts)) - 1)]));
        // One div in four gets a border of 1 to 4 or a padding of 2 to 10 pixels, never both.
        if (tool == kDivTool && pick(0, 3) == 0)
            steps.push_back(pick(0, 1) == 0 ? Border(name, pick(1, 4)) : Padding(name, pick(2, 10)));
    }
    return steps;
}

// The seeds CI runs, 1 to 200 in four quarters, each a suite of its own:
// ctest then runs the quarters side by side, and no one of them nears the
// per-test limit. A failing seed prints the page, the canvas's and
// Chromium's boxes and the generated HTML and CSS.
std::vector<unsigned> CiSeeds(unsigned first, unsigned last)
{
    // Both ends are included, so 26 to 50 gives 25 seeds; a first above the last gives none.
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed <= last; ++seed)
        seeds.push_back(seed);
    return seeds;
}

class RandomDrawnPage : public DrawnPageFixture, public testing::WithParamInterface<unsigned> { };

TEST_P(RandomDrawnPage, ChromiumPlacesEveryBoxWhereTheCanvasShowsIt)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    const std::string seed = std::to_string(GetParam());
    SCOPED_TRACE("seed " + seed);
    // Printed before anything is drawn, so that the seed is in the log even if the test crashes or
    // is stopped. RecordProperty puts it into the test report as well.
    std::cout << "seed " << seed << "\n";
    RecordProperty("seed", seed);
    DrawSaveAndCompare("seed" + seed, RandomPage(GetParam()));
}

// The test is named after its seed and not its position in the list, so a failing seed can be
// picked out with a filter.
std::string SeedName(const testing::TestParamInfo<unsigned>& info)
{
    return "seed" + std::to_string(info.param);
}

// Each run of 25 seeds is a suite of its own: a suite runs in one process
// as one test, and shorter ones keep well inside the time a test may take
// on a busy machine.
INSTANTIATE_TEST_SUITE_P(Seeds1, RandomDrawnPage, testing::ValuesIn(CiSeeds(1, 25)), SeedName);
// The ranges have to join without a gap or an overlap: each starts one above the end of the range
// before it.
INSTANTIATE_TEST_SUITE_P(Seeds26, RandomDrawnPage, testing::ValuesIn(CiSeeds(26, 50)), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds51, RandomDrawnPage, testing::ValuesIn(CiSeeds(51, 75)), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds76, RandomDrawnPage, testing::ValuesIn(CiSeeds(76, 100)), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds101, RandomDrawnPage, testing::ValuesIn(CiSeeds(101, 125)), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds126, RandomDrawnPage, testing::ValuesIn(CiSeeds(126, 150)), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds151, RandomDrawnPage, testing::ValuesIn(CiSeeds(151, 175)), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds176, RandomDrawnPage, testing::ValuesIn(CiSeeds(176, 200)), SeedName);

// One more page each run from a seed of its own, which the run prints;
// TAVRO_FIDELITY_SEED names a seed to run again, or a range of them
// ("201-800") to run once.
std::vector<unsigned> FreshSeeds()
{
    if (const char* chosen = std::getenv("TAVRO_FIDELITY_SEED")) {
        char* rest = nullptr;
        // Reading stops at the first character that is not a digit, and rest points there. For
        // "201-800" this gives 201 and leaves "-800", so the line below reads 800 and 600 seeds
        // are run. For "37" nothing is left, and 37 is both first and last.
        const unsigned first = static_cast<unsigned>(std::strtoul(chosen, &rest, 10));
        const unsigned last = *rest == '-' ? static_cast<unsigned>(std::strtoul(rest + 1, nullptr, 10)) : first;
        return CiSeeds(first, last);
    }
    // Drawn anew each time the program starts, so the name of the test changes from run to run
    // too. The printed seed is what makes such a page repeatable.
    return {std::random_device{}()};
}

// It runs the same test body as the fixed seeds. Its own prefix keeps the names apart when a
// chosen seed lies between 1 and 200.
INSTANTIATE_TEST_SUITE_P(FreshSeed, RandomDrawnPage, testing::ValuesIn(FreshSeeds()), SeedName);

} // namespace drawn_page_fidelity_test
