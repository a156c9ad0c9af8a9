// Generated PHP pages run for real: php -l accepts every file the writer
// makes, and php -S serves the pages on the framework of the shipped
// skeleton, requested with libcurl and pictured by chromium.
#include "generate/CPHPWrite.h"
#include "generate/CPageWrite.h"

#include "ShippedSkeleton.h"
#include "support/SiteFixture.h"
#include "support/SitePicture.h"
#include "model/CImageAttr.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "store/MasterPageEntry.h"
#include "support/LoopbackClient.h"
#include "support/NewsTable.h"

#include <gtest/gtest.h>
#include <regex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace php_site_test {

// Runs generated pages through the tools that use them. PhpProject prepares a site with the news
// table, the unpacked framework and a fixed News class, so no database is needed; BuildListPage
// fills a page and Write() saves it where the page writer expects it. One test checks syntax and
// reads values back through PHP, one requests the pages from a server started after all of them
// are written, and the last makes a save fail and compares the file with its earlier content.
constexpr const wchar_t* kNewsGuid = tavrotest::kNewsTableGuid;
// Holds the characters that can end or change a PHP string: both quotes, the dollar sign and the
// backslash. Reading it back unchanged proves the escaping, which a syntax check alone would not.
constexpr const wchar_t* kDesignerText = L"say \"hi\", it's $5 \\o/";
// The picture compared with php-news-list.png is taken at this size, so a change here calls for a
// new stored picture.
constexpr int kShotWidth = 320;
constexpr int kShotHeight = 200;

// Three rows for any list, a distinct row for a single record.
constexpr const char* kNewsFixture = R"(<?php
namespace BLL;

class News
{
    private static function Rows()
    {
        return array(
            array('id' => 1, 'title' => 'Alpha'),
            array('id' => 2, 'title' => 'Beta'),
            array('id' => 3, 'title' => 'Gamma'),
        );
    }

    public static function GetInfo($id = 0)
    {
        return array('id' => 9, 'title' => 'Headline');
    }

    public static function __callStatic($name, $arguments)
    {
        return substr($name, -5) === '_List' ? self::Rows() : self::GetInfo();
    }
}
)";

// The mode decides whether the page asks for one record or for rows. The News class above answers
// method names ending in "_List" with three rows and others with the single Headline record, so
// the two kinds of binding can be told apart in the output.
CDataSourceBinding NewsBinding(const wchar_t* key, int mode)
{
    CDataSourceBinding list;
    list.guid = key;
    list.mode = mode;
    list.script.tableName = L"news";
    list.script.tableId = kNewsGuid;
    list.script.columns = {L"title"};
    return list;
}

struct PhpProject {
    PhpProject()
    {
        CProjectModel& project = site.Project();
        tavrotest::AddNewsTable(project);
        // The picture names an installed face (scripts/packages.txt), so it
        // does not depend on the machine's fallback fonts.
        project.defaultFont.family = L"Noto Sans CJK SC";
        project.defaultFont.size = 12;
        for (const wchar_t* folder : {L"HTML", L"HTML\\config", L"HTML\\AppCode", L"HTML\\AppCode\\BLL"})
            EnsureFolderPath(project.folder, folder);
        // The ASSERT macros of gtest cannot be used in a constructor, so a failed unpack is
        // recorded and the test continues.
        EXPECT_TRUE(sitetest::UnpackSkeleton(2, site.Resolve("HTML")));
        // Written after the skeleton is unpacked, so this class is the one that stays, whatever
        // the skeleton brings.
        tavrotest::WriteFileBytes(site.Resolve("HTML/AppCode/BLL") / "News.php", kNewsFixture);
    }

    // Path and type must be set before Write(), which derives the output file from them. Pages
    // named here share one guid.
    void Name(sitetest::TestPage& page, const std::wstring& binRelative, int pageType)
    {
        page.data.filePath = site.PagePath(binRelative);
        page.data.name = GetFileNameOfPath(binRelative);
        page.data.pageType = pageType;
        page.data.guid = L"5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A";
    }

    void Write(sitetest::TestPage& page)
    {
        // The page type shapes the file name: news.qel becomes HTML/news.php, while the template
        // card.tqel becomes card_tmp.php.
        const std::wstring output = CPageWrite::GetOutputPath(site.WinFolder(),
            site.Project().MakeBinRelativePath(page.data.filePath), page.data.pageType, 2);
        EnsureParentFolder(output);
        CPageWrite writer(&page.elements, &page.data, nullptr);
        // Run() does the writing, so the row map has to be in place before it.
        writer.SetRowMap(&page.rows);
        writer.Run(output);
    }

    sitetest::SiteFixture site{2};
};

// A page-level record, a system value and a list of news with row numbers;
// the list reads a condition value holding every quoting character.
void BuildListPage(PhpProject& p, sitetest::TestPage& page)
{
    p.Name(page, L"news.qel", PageType::Normal);
    page.data.dataLists.push_back(NewsBinding(L"1111110000", BindingMode::Single));
    CElemeBaseAttrModel* record = page.Add(ElemeKind::Span, 0, 0, 300, 20, L"r1");
    record->text = L"record";
    // This element lies outside the list, so @title is answered by the page-level record and the
    // page shows [Headline].
    record->dataTextTemplate = L"[@title]";
    CElemeBaseAttrModel* ip = page.Add(ElemeKind::Span, 0, 20, 300, 20, L"r2");
    ip->text = L"ip";
    ip->dataTextTemplate = L"ip @sys_ip";
    CElemeBaseAttrModel* list = page.Add(ElemeKind::Div, 0, 40, 300, 120, L"r3");
    list->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(L"2222220000", BindingMode::List));
    SQLWhere where;
    where.column = L"title";
    where.source = WhereSource::QueryString;
    where.op = WhereOperator::Like;
    where.value = L"q";
    where.defaultValue = kDesignerText;
    where.columnType = 1;
    // The requests in these tests send no q, so the default text applies. The News class ignores
    // its arguments, so the filter does not change the three rows; what matters is that the text
    // survives in the generated code.
    list->dataBinding->script.where = {where};
    // Being a child of the list makes this element repeat with each row.
    CElemeBaseAttrModel* row = page.Add(ElemeKind::Div, 0, 40, 300, 20, L"r4", list);
    row->text = L"row";
    // Row numbers start at 1, so the first row reads <1:Alpha>. The angle brackets may reach the
    // browser escaped.
    row->dataTextTemplate = L"<@f_index:@title>";
}

TEST(PhpSite, GeneratedFilesPassTheSyntaxCheck)
{
    SITE_REQUIRE_TOOL("php");
    PhpProject p;
    sitetest::TestPage page;
    BuildListPage(p, page);
    p.Write(page);

    CProjectModel& project = p.site.Project();
    // The quote and the backslash in the password test the escaping in dbconfig.php, which is read
    // back at the end.
    project.connection = {L"localhost", L"web", L"p'\\x", L"site"};
    CImageAttr image;
    image.name = kDesignerText;
    image.path = L"images/a'b.png";
    image.width = 120;
    image.height = 80;
    image.type = 2;
    project.GetImages()[L"IMG1"] = image;
    CPHPWrite writer(&project);
    std::wstring error;
    writer.WriteDbConfig(error, &project);
    writer.GenerateServerCode(nullptr);
    std::wstring versionFile, scriptFile;
    // Fills in the two paths that the next two calls write to, so it has to come first.
    writer.WriteVersionScripts(1700000000, versionFile, scriptFile);
    writer.WriteNumberValueFile(versionFile, L"1700000000");
    writer.WriteStringValueFile(scriptFile, kDesignerText);

    // Designer texts in template property values, a condition and a joined
    // attribute value.
    CPageData card;
    card.filePath = p.site.PagePath(L"card.tqel");
    card.name = L"card.tqel";
    card.guid = L"C0FFEE00112233445566778899AABBCC";
    card.pageType = PageType::Template;
    CElemeBaseAttrModel instance;
    // The same text under three value types: even where it does not fit the type, the generated
    // PHP must stay valid.
    instance.namedValues = {{L"caption", kDesignerText, 1}, {L"when", kDesignerText, 2}, {L"hot", kDesignerText, 5}};
    CPageData host;
    host.filePath = p.site.PagePath(L"host.qel");
    CPHPWrite hostWriter(&project);
    hostWriter.BeginPage(&host);
    // The template is added before the header is written, so its property values can reach
    // host.php.
    hostWriter.AddUsedTemplate(&card, &instance);
    std::wstring hostText;
    hostWriter.WritePageHeader(hostText);
    std::wstring attrs;
    hostWriter.GetAttrExpr(attrs, L"title", hostWriter.QuoteString(kDesignerText) + hostWriter.GetConcatOperator()
                                                + hostWriter.GetValueExpr(L"sys_ip", {}, 0));
    // BeginControlIf returns its text while EndControlIf appends to the string it is given.
    // Without the second call the block would stay open and the syntax check would fail.
    hostText += hostWriter.BeginControlIf(L"c", L"1", attrs);
    hostWriter.EndControlIf(hostText);
    WriteUtf8File(p.site.WinFolder() + L"\\HTML\\host.php", hostText, false);

    int checked = 0;
    // The walk takes in the framework's own PHP files as well as the generated ones.
    for (const auto& entry : fs::recursive_directory_iterator(p.site.Folder()))
        if (entry.path().extension() == ".php") {
            int status = -1;
            const std::string out = sitetest::RunTool("php -l '" + entry.path().string() + "' 2>&1", &status);
            EXPECT_EQ(status, 0) << entry.path() << "\n" << out;
            ++checked;
        }
    // Keeps the test from passing when the walk finds next to nothing.
    EXPECT_GE(checked, 5);

    const std::string version = (p.site.Folder() / "html/AppData/VersionSQL/version.php").string();
    // The version file returns its value, so echo require prints it. The path travels as an
    // argument and needs no quoting inside the PHP code.
    EXPECT_EQ(sitetest::RunTool("php -r 'echo require $argv[1];' '" + version + "'"), "1700000000");
    const std::string images = p.site.Resolve("HTML/config/ImageObject.php").string();
    // Prints name and height from the constant map; the expected text is the designer text
    // unchanged, then "|80".
    EXPECT_EQ(sitetest::RunTool("php -r 'require $argv[1]; echo ImageObjectMAP[\"IMG1\"][\"Name\"], \"|\", "
                                "ImageObjectMAP[\"IMG1\"][\"Height\"];' '" + images + "'"),
              os::ToUtf8(kDesignerText) + "|80");
    const std::string db = p.site.Resolve("HTML/config/dbconfig.php").string();
    EXPECT_EQ(sitetest::RunTool("php -r 'require $argv[1]; echo DB_PWD;' '" + db + "'"), "p'\\x");
}

TEST(PhpSite, PagesAnswerOnTheShippedFramework)
{
    SITE_REQUIRE_TOOL("php");
    PhpProject p;
    sitetest::TestPage listPage;
    BuildListPage(p, listPage);
    p.Write(listPage);

    sitetest::TestPage card;
    p.Name(card, L"card.tqel", PageType::Template);
    card.Add(ElemeKind::Span, 0, 0, 100, 20, L"c1")->text = L"cardbody";
    p.Write(card);

    auto master = std::make_unique<MasterPageEntry>();
    master->pageData = std::make_shared<CPageData>();
    master->pageData->guid = L"FEDCBA9876543210FEDCBA9876543210";
    master->pageData->filePath = p.site.PagePath(L"top.mqel");
    master->pageData->name = L"top.mqel";
    master->pageData->pageType = PageType::Master;
    auto* container = new CElemeBaseAttrModel;
    container->masterContainer = 1;
    container->width = sitetest::Px(300);
    container->height = sitetest::Px(100);
    container->rowId = L"m1";
    // The row map must list the container under the same row id the element carries, here "m1".
    master->rows[L"m1"].members[container->GetId()] = {};
    master->elements.push_back(container);
    {
        // The writer holds pointers into the master entry, so its scope ends before the entry is
        // moved into the project.
        CPageWrite writer(&master->elements, master->pageData.get(), nullptr);
        writer.SetRowMap(&master->rows);
        writer.Run(CPageWrite::GetOutputPath(p.site.WinFolder(), L"top.mqel", PageType::Master, 2));
    }
    // The key must equal the masterPagePath of the content page below, including the leading
    // backslash.
    p.site.Project().SetMasterPage(L"\\top.mqel", std::move(master));
    tavrotest::WriteFileBytes(p.site.Folder() / "BIN" / "top.mqel", "page file");
    sitetest::TestPage content;
    p.Name(content, L"sub.qel", PageType::Normal);
    content.data.masterPagePath = L"\\top.mqel";
    CElemeBaseAttrModel* holder = content.Add(ElemeKind::Div, 0, 0, 300, 100, L"h1");
    // The holder carries the id of the master's container, which ties its content to that place.
    // The container pointer is still usable after the move, because moving a unique_ptr leaves the
    // object where it is.
    holder->elementId = container->GetId();
    content.Add(ElemeKind::Span, 0, 10, 50, 20, L"s1", holder)->text = L"insidemaster";
    p.Write(content);

    sitetest::PhpServer server(p.site.Resolve("HTML"));
    // Stops here if the server is not up, as the requests below would all fail for the same
    // reason.
    ASSERT_TRUE(server.Ready());
    const auto [status, body] = tavrotest::CurlGet(server.Url("/news.php"));
    ASSERT_EQ(status, 200) << body;
    EXPECT_NE(body.find("[Headline]"), std::string::npos) << body;
    EXPECT_NE(body.find("ip 127.0.0.1"), std::string::npos) << body;
    // Accepts the brackets escaped or plain. Each match fills either groups 1 and 2 or groups 3
    // and 4, and unmatched groups give empty strings, so joining all four turns <2:Beta> into
    // "2Beta" in both forms.
    const std::regex rows("&lt;(\\d):(\\w+)&gt;|<(\\d):(\\w+)>");
    std::string shown;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), rows); it != std::sregex_iterator(); ++it)
        shown += (*it)[1].str() + (*it)[3].str() + (*it)[2].str() + (*it)[4].str() + " ";
    // One comparison covers the number of rows, their order and the numbering.
    EXPECT_EQ(shown, "1Alpha 2Beta 3Gamma ") << body;

    const auto [cardStatus, cardBody] = tavrotest::CurlGet(server.Url("/card_tmp.php"));
    EXPECT_EQ(cardStatus, 200) << cardBody;
    EXPECT_NE(cardBody.find("cardbody"), std::string::npos) << cardBody;
    const auto [subStatus, subBody] = tavrotest::CurlGet(server.Url("/sub.php"));
    EXPECT_EQ(subStatus, 200) << subBody;
    EXPECT_NE(subBody.find("insidemaster"), std::string::npos) << subBody;

    // The list page as a browser shows it.
    SITE_REQUIRE_TOOL("chromium");
    // Chromium is asked for only at this point, so the HTTP checks above have run even on a
    // machine without it.
    const fs::path shot = p.site.Folder() / "news.png";
    sitetest::TakeSitePicture(p.site.Folder(), server.Url("/news.php"), shot, kShotWidth, kShotHeight);
    EXPECT_TRUE(sitetest::MatchesGoldenPicture(shot, "php-news-list.png"));
}

TEST(PhpSite, TypeErrorDuringASaveKeepsThePreviousPageFile)
{
    PhpProject p;
    sitetest::TestPage page;
    BuildListPage(p, page);
    p.Write(page);
    // Read before the second save, as the reference for the comparison at the end.
    const std::string before = p.site.Read("HTML/news.php");
    // The row was added as a child of the list, so the list is the last top-level element. Adding
    // another one after it in BuildListPage would make this line pick the wrong element.
    CElemeBaseAttrModel* list = page.elements.back();
    // 11 is a column type the writer does not know, so the save fails while the condition is being
    // generated.
    list->dataBinding->script.where.front().columnType = 11;
    try {
        p.Write(page);
        // Reached only if the save goes through, which would otherwise let the test pass without
        // an error having been raised.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "无法找到类型");
    }
    // The old file must survive byte for byte, so output may replace it only once the whole page
    // has been generated.
    EXPECT_EQ(p.site.Read("HTML/news.php"), before);
}

}
