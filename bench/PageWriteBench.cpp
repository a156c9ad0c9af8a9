// Saving a page's generated site (the page file, project.css and the page's
// sheet) for 10 to 2,000 styled elements, measured against writing the same
// bytes with WriteUtf8File. The 500-element run is the save latency a user
// feels. The same page in a PHP project, with two bound lists, measures what
// the page code adds.
#include "generate/CPageWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/FileHelpers.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

#include "BenchElements.h"
#include "ScratchFiles.h"
#include "support/NewsTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A page of styled flow elements, one per row, each with a text child.
struct BenchPage {
    explicit BenchPage(int count)
    {
        // Sizes and margins vary with the index so that the boxes do not share one style: box 57
        // is 107 px wide (100 + 57 % 50) with a top margin of 1 px (57 % 7).
        for (int i = 0; i < count; ++i) {
            auto* e = new CElemeBaseAttrModel;
            e->serialName = L"b" + std::to_wstring(i);
            e->width = Px(float(100 + i % 50));
            e->height = Px(40);
            e->margins.top = Px(float(i % 7));
            e->margins.left = Px(10);
            e->margins.right = Px(0);
            e->margins.bottom = Px(0);
            CStyleTable* style = e->GetStyleTable(true);
            style->backgroundColor = CColorRGBA::FromRGBA(i, i * 3, i * 7, 255);
            style->border.allSides = 1;
            style->border.top.width = Px(1);
            style->border.top.style = 0;
            style->border.top.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
            e->font = std::make_unique<CFontStyle>();
            e->font->size = 12 + i % 5;
            // Each box is alone in its row. The row id on the element and the key in the map must
            // match, and the entry lists the element by the id GetId() gives it.
            e->rowId = L"row" + std::to_wstring(i);
            CRowIdEntry& row = rows[e->rowId];
            row.members[e->GetId()] = {};
            row.lastElement = e->GetId();
            auto* text = new CElemeBaseAttrModel;
            text->kind = ElemeKind::Span;
            text->text = L"元素 " + std::to_wstring(i);
            text->rowId = L"text" + std::to_wstring(i);
            // The text child gets a row of its own under a separate prefix, so box 3 takes row3
            // and text3 and the two keys never meet. Here lastElement keeps its default.
            rows[text->rowId].members[text->GetId()] = {};
            // The tree is linked by hand in both directions, and only the box goes into the top
            // list; the text is reached through its parent's children.
            text->parent = e;
            e->children.push_back(text);
            elements.push_back(e);
        }
    }
    // The boxes come from plain new and are given back here in one call on the top list.
    ~BenchPage() { DeleteElementList(&elements, false); }

    CElementList elements;
    // Run hands the writer the address of this map and of the element list, so the page must
    // outlive each writer made for it.
    std::map<std::wstring, CRowIdEntry> rows;
};

// Compared with the project's kind in Output to choose between a .php and an .html page.
constexpr int kProjectPhp = 2;
constexpr const wchar_t* kNewsGuid = tavrotest::kNewsTableGuid;

// The first two boxes list the rows of a news table; their texts show a
// row's title.
void BindTwoLists(BenchPage& content, CProjectModel& project)
{
    // The table is added first because the bindings below point at it by name and by guid.
    tavrotest::AddNewsTable(project);
    int bound = 0;
    // Two boxes at most are bound, however long the page is, so the extra work of lists and
    // queries stays the same from 10 to 2,000 elements.
    for (CElemeBaseAttrModel* e : content.elements) {
        if (bound == 2)
            break;
        e->dataBinding = std::make_unique<CDataSourceBinding>();
        // The two lists differ only in this key; their table and column are the same.
        e->dataBinding->guid = bound == 0 ? L"AAAAAA" : L"BBBBBB";
        e->dataBinding->script.tableName = L"news";
        e->dataBinding->script.tableId = kNewsGuid;
        e->dataBinding->script.columns = {L"title"};
        // Relies on BenchPage giving each box exactly one text child; a box without children would
        // make front() undefined.
        e->children.front()->dataTextTemplate = L"@title";
        ++bound;
    }
}

struct BenchSite {
    explicit BenchSite(int kind = 0)
    {
        folder = ScratchPath("-site");
        std::filesystem::create_directories(folder + "/BIN");
        std::filesystem::create_directories(folder + "/HTML");
        // One data folder for the program's life: the application keeps it.
        static const std::string data = ScratchPath("-user");
        // Set before TheApp() is called further down. The static path means a later site sets the
        // same value again, not a new one.
        setenv("TAVRO_DATA_DIR", data.c_str(), 1);
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder);
        project->kind = kind;
        // The project is handed over to the application here; from now on the benchmarks reach it
        // through GetCurrentProject().
        TheApp().SetCurrentProject(std::move(project));
        // The page and output paths given to the writer have Windows separators, while the
        // benchmarks open the same files with forward slashes.
        page.filePath = os::FromUtf8(folder) + L"\\BIN\\index.qel";
        page.name = L"index.qel";
    }
    ~BenchSite()
    {
        // The project is dropped before its folder is deleted, so no current project is left
        // pointing at a removed directory.
        TheApp().SetCurrentProject(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::wstring Output() const
    {
        // Reads the current project without a check, so it is valid only while a BenchSite holds
        // one in place.
        const bool php = TheApp().GetCurrentProject()->kind == kProjectPhp;
        return os::FromUtf8(folder) + (php ? L"\\HTML\\index.php" : L"\\HTML\\index.html");
    }
    void Run(BenchPage& content)
    {
        // A fresh writer for each call, so its construction is part of the measured time and no
        // writer state passes from one iteration to the next.
        CPageWrite writer(&content.elements, &page, nullptr);
        writer.SetRowMap(&content.rows);
        writer.Run(Output());
    }

    std::string folder;
    CPageData page;
};

void BM_PageWrite(benchmark::State& state)
{
    BenchSite site;
    BenchPage content(static_cast<int>(state.range(0)));
    for (auto _ : state)
        site.Run(content);
    // Measured once after the loop on the page file alone; the two style sheets are not in this
    // number.
    state.counters["page_bytes"] = double(std::filesystem::file_size(site.folder + "/HTML/index.html"));
}

void BM_PhpPageWrite(benchmark::State& state)
{
    BenchSite site(kProjectPhp);
    BenchPage content(static_cast<int>(state.range(0)));
    // The site must exist first, since its constructor installs the project that receives the
    // table. The binding is done before the loop and is not timed.
    BindTwoLists(content, *TheApp().GetCurrentProject());
    for (auto _ : state)
        site.Run(content);
    state.counters["page_bytes"] = double(std::filesystem::file_size(site.folder + "/HTML/index.php"));
}

// The same three files' bytes written as they are.
void BM_WriteSameBytes(benchmark::State& state)
{
    BenchSite site;
    BenchPage content(static_cast<int>(state.range(0)));
    // One untimed run puts the files on the disk so that their bytes can be read back below.
    site.Run(content);
    std::vector<std::pair<std::wstring, std::wstring>> files;
    for (const char* name : {"/HTML/index.html", "/HTML/styles/index.css", "/HTML/styles/project.css"}) {
        const std::vector<char> bytes = FileBytes(site.folder + name);
        // WriteUtf8File takes wide text, so the bytes are decoded here, outside the timed loop.
        files.emplace_back(os::FromUtf8(site.folder + name), os::FromUtf8(std::string(bytes.begin(), bytes.end())));
    }
    // One iteration writes the whole set of three, which makes it comparable with one site.Run.
    for (auto _ : state)
        for (const auto& [path, text] : files)
            WriteUtf8File(path, text, false);
}

}

// The argument counts boxes; each brings a text child, so 500 means 1,000 elements in the tree.
BENCHMARK(BM_PageWrite)->Arg(10)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhpPageWrite)->Arg(10)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
// The site here is of the default kind, so this is the reference for BM_PageWrite and not for the
// PHP run.
BENCHMARK(BM_WriteSameBytes)->Arg(10)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
