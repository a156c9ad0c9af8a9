// The template actions without a window, on a window-less template page
// "card.tqel" of a project: what registering writes (the preview, the
// project file, the page file) and what exporting packs; and that a refused
// action, or a full disk at any one write, leaves the project, its files and
// the page as they were.
#include "generate/TemplateActions.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "generate/CBuildPage.h"
#include "generate/CLanBaseWrite.h"
#include "generate/CSiteServices.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/helpers/Catalogues.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/CPackageFile.h"
#include "store/CPageLoader.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CTemplateRecord.h"
#include "support/FailNthFileOp.h"
#include "support/PackageFixtures.h"
#include "support/ScriptedPrompts.h"
#include "support/StoreTestSupport.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"
#include "support/ZipFixture.h"

namespace template_actions_test {

namespace fs = std::filesystem;

const std::wstring kPageId = L"ABCDEF0123456789abcdef0123456789";
const std::string kPageIdText = os::ToUtf8(kPageId);
const std::wstring kKey = L"card.tqel";
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
using Texts = std::vector<std::wstring>;

std::vector<std::uint8_t> Png(int width, int height, std::uint32_t argb)
{
    const std::string bytes = tavrotest::PngBytes(width, height, argb);
    return {bytes.begin(), bytes.end()};
}

// The payload's entries of a package, by name.
std::map<std::string, std::string> PackageEntries(const fs::path& package, const fs::path& scratch)
{
    std::wstring header;
    std::int32_t headerLength = 0;
    std::map<std::string, std::string> entries;
    const std::wstring packagePath = os::FromUtf8(package.string());
    if (!CPackageFile::ReadHeader(packagePath, header, headerLength) || header != kPageId ||
        !CPackageFile::ExtractPayload(packagePath, os::FromUtf8(scratch.string()), headerLength))
        return entries;
    int error = 0;
    zip_t* zip = zip_open(scratch.c_str(), ZIP_RDONLY, &error);
    for (zip_int64_t i = 0; zip && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 || std::string(stat.name).back() == '/')
            continue;
        std::string data(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        entries[stat.name] = data;
    }
    if (zip)
        zip_discard(zip);
    fs::remove(scratch);
    return entries;
}

class TemplateActionsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        tavrotest::TestDataFolder();
        Arrange(kProjectPhp);
    }
    void TearDown() override
    {
        page_.reset();
        SiteServices().SetCurrentProject(nullptr);
    }

    // A project of the kind in a folder of its own with its file written;
    // its news source, listnews event and site files; the page saved: one
    // box with a background, a JavaScript event's files, a binding to news
    // and calls of listnews and of an event the project does not know,
    // holding an image. For export, the preview beside the page file and
    // the template's server code where the writer keeps it.
    void Arrange(int kind)
    {
        page_.reset();
        SiteServices().SetCurrentProject(nullptr);
        dir_ = std::make_unique<tavrotest::TempDir>();
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_->Path().string());
        model->projectFilePath = model->folder + L"\\site.tpro";
        model->kind = kind;
        model->GetTables()[L"news"] = tavrotest::NewsSource();
        model->GetServerEvents()[L"listnews"] = tavrotest::PackagedEvent(L"listnews", L"News", 'a');
        project_ = model.get();
        SiteServices().SetCurrentProject(std::move(model));
        ASSERT_TRUE(CProjectSerializer().WriteProject(*project_));
        for (const char* file : {"Images/a.png", "Images/bg.png", "Images/sub/b.png", "styles/e.css", "scripts/e.js"}) {
            fs::create_directories((Site() / file).parent_path());
            tavrotest::WriteFileBytes(Site() / file, file);
        }
        MakePage();
        ASSERT_TRUE(CPageLoader(page_.get()).SavePage());
        tavrotest::WriteFileBytes(Folder() / "BIN" / "card.png", tavrotest::PngBytes(16, 6, kRed));
        WriteTemplateCode("<?php\nclass " + os::ToUtf8(OldClass()) + " {\n}\n");
    }

    void MakePage()
    {
        page_ = std::make_unique<CBuildPage>();
        page_->GetDocument().SharePageData(std::make_shared<CPageData>());
        CPageData& page = Data();
        page.filePath = project_->folder + L"\\BIN\\card.tqel";
        page.name = L"card.tqel";
        page.pageType = PageType::Template;
        page.guid = kPageId;
        page.title = L"卡片";
        page.description = L"旧的";
        page.referencedFiles = {L"/images/A.PNG", L"../../secret.txt"};
        auto* root = new CElemeBaseAttrModel;
        root->elementId = L"root";
        root->kind = ElemeKind::Div;
        root->style = std::make_unique<CStyleTable>();
        root->style->backgroundImage = L"/Images/bg.png";
        root->jsEvents[L"onclick"].stylesheets = {L"/styles/e.css"};
        root->jsEvents[L"onclick"].scripts = {L"/scripts/e.js"};
        root->dataBinding = std::make_unique<CDataSourceBinding>();
        root->dataBinding->script.tableName = L"news";
        root->eventProperties = {{L"call1", L"listnews", L"", {}}, {L"call2", L"gone", L"", {}}};
        auto* image = new CElemeBaseAttrModel;
        image->elementId = L"picture";
        image->kind = ElemeKind::Image;
        image->imageAttr = std::make_unique<CImageAttr>();
        image->imageAttr->path = L"/Images/a.png";
        image->AttachToParent(root);
        page_->GetDocument().GetViewElements().push_back(root);
    }

    std::wstring OldClass()
    {
        auto writer = CLanBaseWrite::Create(project_);
        writer->BeginPage(&Data());
        return writer->PathToClassName(Data().filePath) + L"TemplatePage";
    }
    // Where the writer keeps the template's code; none for plain HTML.
    fs::path CodePath()
    {
        fs::create_directories(Site() / "AppCode" / "Pages");
        auto writer = CLanBaseWrite::Create(project_);
        writer->BeginPage(&Data());
        const std::wstring path = writer->WriteTemplatePageFile();
        return path.empty() ? fs::path() : os::ResolveWinPath(path);
    }
    void WriteTemplateCode(const std::string& code)
    {
        const fs::path path = CodePath();
        if (!path.empty())
            tavrotest::WriteFileBytes(path, code);
    }

    TemplateResult Register(const std::vector<std::uint8_t>& png)
    {
        CPageLoader loader(page_.get());
        return RegisterTemplatePage(*project_, loader, {kKey, Data().name, page_->GetDocument().GetSharedPageData(), png});
    }
    TemplateResult Export(const TemplatePackageChoices& choices = {})
    {
        return ExportTemplatePackage(*project_, Data(), page_->GetDocument().GetViewElements(), choices);
    }

    CPageData& Data() { return *page_->GetDocument().GetPageData(); }
    fs::path Folder() const { return dir_->Path(); }
    fs::path Site() const { return Folder() / "HTML"; }
    fs::path Package() const { return Folder() / "Export" / (kPageIdText + ".exmqel"); }

    // What an action may change: every file and folder of the project, its
    // templates (key, name, record key, picture width) and the page's
    // description.
    struct State {
        std::map<std::string, std::string> files;
        std::vector<std::tuple<std::wstring, std::wstring, std::wstring, int>> templates;
        std::wstring description;
        bool operator==(const State&) const = default;
    };
    State Snapshot()
    {
        State state{tavrotest::ReadTree(Folder()), {}, Data().description};
        for (const auto& [key, record] : project_->GetTemplates())
            state.templates.emplace_back(key, record->name, record->key,
                                         record->thumbnail ? record->thumbnail->Width() : -1);
        return state;
    }

    // Runs the action with the 1st, 2nd, ... write failing until one run
    // succeeds; each failed run must leave the snapshot as it was. The
    // failed runs' outcomes, in order.
    std::vector<TemplateOutcome> FailEachWrite(const std::function<TemplateResult()>& action)
    {
        std::vector<TemplateOutcome> outcomes;
        for (int nth = 1; nth < 50; ++nth) {
            SCOPED_TRACE(nth);
            const State before = Snapshot();
            TemplateResult result;
            {
                recordtest::FailNthFileOp fullDisk(os::FileOp::Write, nth);
                result = action();
            }
            if (result.outcome == TemplateOutcome::Done)
                return outcomes;
            outcomes.push_back(result.outcome);
            EXPECT_TRUE(Snapshot() == before);
        }
        ADD_FAILURE() << "the action never succeeded";
        return outcomes;
    }

    std::unique_ptr<tavrotest::TempDir> dir_;
    CProjectModel* project_ = nullptr;
    std::unique_ptr<CBuildPage> page_;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(TemplateActionsTest, ARegistrationWritesThePreviewTheProjectAndThePageAndASecondReplacesIt)
{
    const std::vector<std::uint8_t> red = Png(160, 60, kRed);
    fs::remove(Folder() / "BIN" / "card.png");
    const TemplateResult first = Register(red);
    EXPECT_EQ(first.outcome, TemplateOutcome::Done);
    EXPECT_EQ(first.message, L"保存模板成功！");
    EXPECT_FALSE(first.replaced);
    const CTemplateRecord* record = project_->FindTemplate(kKey);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, L"card");
    EXPECT_EQ(record->key, kKey);
    EXPECT_EQ(record->pageData, page_->GetDocument().GetSharedPageData());
    ASSERT_TRUE(record->thumbnail);
    EXPECT_EQ(record->thumbnail->Width(), 160);
    EXPECT_EQ(record->thumbnail->GetPixel(10, 10) | 0xFF000000u, kRed);
    EXPECT_EQ(tavrotest::ReadFileBytes(Folder() / "BIN" / "card.png"), std::string(red.begin(), red.end()));
    CProjectModel readBack;
    readBack.projectFilePath = project_->projectFilePath;
    ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project_->folder));
    EXPECT_NE(readBack.FindTemplate(kKey), nullptr) << "the project file lists the template";

    const std::string projectFile = tavrotest::ReadFileBytes(Folder() / "site.tpro");
    const std::vector<std::uint8_t> blue = Png(120, 40, kBlue);
    const TemplateResult second = Register(blue);
    EXPECT_EQ(second.outcome, TemplateOutcome::Done);
    EXPECT_TRUE(second.replaced);
    EXPECT_EQ(record->thumbnail->GetPixel(10, 10) | 0xFF000000u, kBlue);
    EXPECT_EQ(tavrotest::ReadFileBytes(Folder() / "BIN" / "card.png"), std::string(blue.begin(), blue.end()));
    EXPECT_EQ(tavrotest::ReadFileBytes(Folder() / "site.tpro"), projectFile) << "the list did not change";
}

TEST_F(TemplateActionsTest, ARegistrationWithoutAPictureOrAtAFullDiskLeavesEverythingAsItWas)
{
    const std::string message = "无法写入文件：" + os::ToUtf8(project_->folder) + "\\BIN\\card.png";
    for (const std::vector<std::uint8_t>& png : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'P', 'N', 'G'}}) {
        SCOPED_TRACE(png.size());
        const State before = Snapshot();
        const TemplateResult result = Register(png);
        EXPECT_EQ(result.outcome, TemplateOutcome::PreviewNotSaved);
        EXPECT_EQ(os::ToUtf8(result.message), message);
        EXPECT_TRUE(Snapshot() == before);
    }
    const std::vector<std::uint8_t> red = Png(160, 60, kRed);
    EXPECT_EQ(FailEachWrite([&] { return Register(red); }),
              (std::vector<TemplateOutcome>{TemplateOutcome::PreviewNotSaved, TemplateOutcome::ProjectNotSaved,
                                            TemplateOutcome::PageNotSaved}))
        << "a new template";
    EXPECT_EQ(FailEachWrite([&] { return Register(Png(120, 40, kBlue)); }),
              (std::vector<TemplateOutcome>{TemplateOutcome::PreviewNotSaved, TemplateOutcome::PageNotSaved}))
        << "a template registered before";
}

TEST_F(TemplateActionsTest, TheElementsCarryTheirFilesDepthFirstAndTheSourcesAndEventsTheProjectKnows)
{
    Texts files;
    TemplateRecords records;
    CollectElementDependencies(*project_, page_->GetDocument().GetViewElements(), files, records);
    EXPECT_EQ(files, (Texts{L"Images/bg.png", L"styles/e.css", L"scripts/e.js", L"Images/a.png"}));
    EXPECT_EQ(records.dataSources.size(), 1u);
    EXPECT_EQ(records.dataSources.count(L"news"), 1u);
    EXPECT_EQ(records.events.size(), 1u) << "the unknown event is not carried";
    EXPECT_EQ(records.events.count(L"listnews"), 1u);
}

TEST_F(TemplateActionsTest, AnExportPacksThePageItsPreviewRenamedCodeFilesAndInfo)
{
    TemplatePackageChoices choices;
    choices.files = {L"Images\\sub\\b.png"};
    choices.version = 2.5f;
    choices.description = std::wstring(150, L'述');
    const TemplateResult result = Export(choices);
    ASSERT_EQ(result.outcome, TemplateOutcome::Done) << os::ToUtf8(result.message);
    EXPECT_EQ(result.message, L"");
    EXPECT_EQ(Data().description, std::wstring(100, L'述'));

    const std::map<std::string, std::string> entries = PackageEntries(Package(), Folder() / "payload.zip");
    std::vector<std::string> names;
    for (const auto& [name, data] : entries)
        names.push_back(name.substr(kPageIdText.size() + 1));
    EXPECT_EQ(names, (std::vector<std::string>{"Images/a.png", "Images/bg.png", "Images/sub/b.png", "card.png",
                                               "card.tqel", "info.b", "scripts/e.js", "styles/e.css", "tmp.code"}));
    const std::string id = kPageIdText + "/";
    EXPECT_EQ(entries.at(id + "card.tqel"), tavrotest::ReadFileBytes(Folder() / "BIN" / "card.tqel"));
    const std::string code = entries.at(id + "tmp.code");
    EXPECT_NE(code.find("_ABCDEF0123456789ABCDEF0123456789TemplatePage"), std::string::npos) << code;
    EXPECT_EQ(code.find(os::ToUtf8(OldClass())), std::string::npos);
    const std::vector<std::vector<std::string>> records = storetest::RecordKeys(entries.at(id + "info.b"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + 9),
              (std::vector<std::string>{"eC", "tC", "n", "t", "g", "ver", "desc", "au", "sv"}));
    EXPECT_EQ(Data().guid, kPageId) << "the page keeps its id's letter case";
    EXPECT_EQ(tavrotest::ReadTree(Folder() / "Export").size(), 1u) << "only the package is left";
}

TEST_F(TemplateActionsTest, ARefusedExportLeavesEverythingAsItWas)
{
    struct Case {
        const char* what;
        std::function<void(TemplateActionsTest&)> arrange;
        TemplateOutcome outcome;
        std::string message;  // its start; the whole message when exact
        bool exact;
    };
    const Case cases[] = {
        {"a plain HTML project has no server code", [](TemplateActionsTest& t) { t.Arrange(kProjectHtml); },
         TemplateOutcome::NoCode, "模板代码文件不存在：", true},
        {"the page file is missing", [](TemplateActionsTest& t) { fs::remove(t.Folder() / "BIN" / "card.tqel"); },
         TemplateOutcome::NoPageFile, "文件不存在：", false},
        {"the preview is missing", [](TemplateActionsTest& t) { fs::remove(t.Folder() / "BIN" / "card.png"); },
         TemplateOutcome::NoPreview, "图片文件不存在：", false},
        {"the code file cannot be read",
         [](TemplateActionsTest& t) {
             const fs::path code = t.CodePath();
             fs::remove(code);
             fs::create_directory(code);
         },
         TemplateOutcome::UnreadableCode, "无法读取模板代码文件：", false},
        {"the code does not hold the template's class",
         [](TemplateActionsTest& t) { t.WriteTemplateCode("<?php\nclass Other {}\n"); }, TemplateOutcome::NoClassName,
         "无效模板代码文件，无法找到对应的模板名称：", false},
        {"the page name leaves its folder", [](TemplateActionsTest& t) { t.Data().name = L"..\\card.tqel"; },
         TemplateOutcome::NotWritten, "导出文件失败！", true},
        {"the page name is only its extension", [](TemplateActionsTest& t) { t.Data().name = L".tqel"; },
         TemplateOutcome::NotWritten, "导出文件失败！", true},
        {"the page id is no package id", [](TemplateActionsTest& t) { t.Data().guid = L"..\\..\\x"; },
         TemplateOutcome::NotWritten, "导出文件失败！", true},
        {"the archive cannot be made",
         [](TemplateActionsTest& t) { fs::create_directories(t.Folder() / "Export" / (kPageIdText + ".exmqel_")); },
         TemplateOutcome::NotWritten, "导出文件失败！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(kProjectPhp);
        c.arrange(*this);
        const State before = Snapshot();
        const TemplateResult result = Export({.version = 2.0f, .description = L"新的"});
        EXPECT_EQ(result.outcome, c.outcome);
        const std::string message = os::ToUtf8(result.message);
        EXPECT_EQ(c.exact ? message : message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(IsTemplateCodeOutcome(result.outcome), message.find("代码") != std::string::npos);
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_FALSE(fs::exists(Package()));
    }
}

TEST_F(TemplateActionsTest, AnExportThatFailsAtAnyWriteLeavesTheFilesAndAnEarlierPackageAsTheyWere)
{
    // The code, the preview, the page, the four site files, the info file
    // and the package are written one by one.
    constexpr size_t kWrites = 9;
    const std::vector<TemplateOutcome> each(kWrites, TemplateOutcome::NotWritten);
    EXPECT_EQ(FailEachWrite([&] { return Export(); }), each) << "the first export";
    tavrotest::WriteFileBytes(Package(), "an earlier package");
    EXPECT_EQ(FailEachWrite([&] { return Export(); }), each) << "a package written before";
    EXPECT_NE(tavrotest::ReadFileBytes(Package()), "an earlier package");
}

}
