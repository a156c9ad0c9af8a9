/*
 * Checks the page writer that CLanBaseWrite::Create returns, mostly through its plain string
 * results. Each test builds a SiteFixture first and then asks Create for a writer, and the
 * fixture's number goes with the language expected: with 3 the strings are joined by + and quoted
 * as @"...", with 2 they are joined by a dot and quoted for PHP. Besides literals, the tests cover
 * names and paths, the templates and sources noted for a page, progress reports, and the text made
 * for admin grids, form fields and class renames. Where quoting matters most, a real php run reads
 * the literal back.
 */
#include "generate/CLanBaseWrite.h"

#include "support/SiteFixture.h"
#include "platform/os/CWnd.h"
#include "platform/os/CodePage.h"

#include <atomic>
#include "ProgressSink.h"

#include <gtest/gtest.h>
#include <thread>

TEST(LanBaseWrite, PlainWriterGivesEmptyExpressionsButRootConcatAndLiteral)
{
    sitetest::SiteFixture site(3);
    // GetRootPathExpr(0) has to return this value unchanged, so it must be set before the checks
    // below.
    site.Project().virtualPath = L"/shop";
    std::unique_ptr<CLanBaseWrite> w = CLanBaseWrite::Create(nullptr);
    ValueBindingContext context;
    // The braced list is built in full before the first check, so all the calls run in list order
    // and one failing result doesn't stop the others from being checked.
    for (const std::wstring& text : {w->GetTypeName(0), w->GetValueExpr(L"a", context, 1), w->GetImagePathExpr(L"x", 1),
                                     w->GetPageTitleExpr(), w->GetPageKeywordExpr(), w->GetPageDescriptionExpr(),
                                     w->GetBodyScriptExpr(), w->GetTemplateOutputExpr(), w->GetHeadScriptExpr(),
                                     w->GetPageCallExpr(L"m", L"a", L"b"), w->BeginControlIf(L"c", L"1", L"2"),
                                     w->GetParamPrefix(), w->WriteTemplatePageFile()})
        EXPECT_EQ(text, L"");
    EXPECT_EQ(w->GetRootPathExpr(0), L"/shop");
    EXPECT_EQ(w->GetConcatOperator(), L"+");
    EXPECT_EQ(w->QuoteString(L"plain"), L"@\"plain\"");
    // Inside @"..." only the quote is doubled. The three quotes at the end are the doubled one
    // after hi and the closing one.
    EXPECT_EQ(w->QuoteString(L"say \"hi\""), L"@\"say \"\"hi\"\"\"");  // reads back as the text
    // With empty first arguments the two scans answer differently: 1 for the methods, 0 for the
    // event classes.
    EXPECT_EQ(w->ScanPublicMethods(L"", L"x"), 1);
    EXPECT_EQ(w->ScanEventClasses(L"", L"x", 1), 0);
}

TEST(LanBaseWrite, NamesAndPaths)
{
    sitetest::SiteFixture site;
    std::unique_ptr<CLanBaseWrite> w = CLanBaseWrite::Create(nullptr);
    // Each row is a path, then the page name and class name it must give. Only the last extension
    // is cut, so a.b.qel keeps a.b, and the class name just raises the first letter.
    const std::pair<std::wstring, std::pair<std::wstring, std::wstring>> names[] = {
        {site.PagePath(L"a.b.qel"), {L"a.b", L"A.b"}},
        {site.PagePath(L"plain"), {L"plain", L"Plain"}},
        {L"", {L"", L""}},
    };
    // One writer takes all rows in turn, so the empty path at the end also proves that the names
    // of the row before are cleared.
    for (const auto& [path, expected] : names) {
        w->SetPageName(path);
        EXPECT_EQ(w->pageName, expected.first);
        EXPECT_EQ(w->pageClassName, expected.second);
    }
    // The extension picks the form: .mqel gives a raised first letter, .qel a leading underscore,
    // and a path with no extension an empty name. The folder separator becomes an underscore.
    EXPECT_EQ(w->PathToClassName(site.PagePath(L"news\\top.mqel")), L"News_top");
    EXPECT_EQ(w->PathToClassName(site.PagePath(L"news\\list.qel")), L"_news_list");
    EXPECT_EQ(w->PathToClassName(site.PagePath(L"noext")), L"");
    EXPECT_EQ(w->GetAppCodePath(L""), site.WinFolder() + L"\\HTML\\App_Code");
    EXPECT_EQ(w->GetAppCodePath(L"BLL"), site.WinFolder() + L"\\HTML\\App_Code\\BLL");
    EXPECT_EQ(w->GetPageSubFolder(site.PagePath(L"news\\list.qel"), L"list.qel"), L"news");
    EXPECT_EQ(w->GetPageSubFolder(site.PagePath(L"list.qel"), L"list.qel"), L"");

    // Templates are keyed by name and the first use wins: the second call adds no entry and leaves
    // the stored pointer on first. The entry holds the address of that local, not a copy.
    CPageData templatePage;
    templatePage.name = L"card.tqel";
    CElemeBaseAttrModel first, second;
    w->AddUsedTemplate(&templatePage, &first);
    w->AddUsedTemplate(&templatePage, &second);
    ASSERT_EQ(w->GetUsedTemplateCount(), 1);
    EXPECT_EQ(w->usedTemplates.at(L"card.tqel").second, &first);

    CPageData page;
    page.filePath = site.PagePath(L"index.qel");
    w->usedSources = {L"kept"};
    w->BeginPage(&page);  // no data lists: the sources stay
    EXPECT_EQ(w->usedSources, (std::set<std::wstring>{L"kept"}));
}

TEST(LanBaseWrite, OutputFilesReportToTheListenerInOrderFromAWorker)
{
    sitetest::SiteFixture site;
    sitetest::ProgressSink sink;

    std::unique_ptr<CLanBaseWrite> w = CLanBaseWrite::Create(nullptr);
    w->WriteOutputFile(site.WinFolder() + L"\\quiet.txt", L"q");  // no listener yet: nothing told
    w->progress = sink.Listener();
    // The lambda captures the writer and the site by reference, so both have to outlive the
    // worker's run.
    sink.RunOnWorker([&] {
        w->ReportFileCount(2);
        w->WriteOutputFile(site.WinFolder() + L"\\a.txt", L"a");
        w->WriteOutputFile(site.WinFolder() + L"\\b.txt", L"b");
    });
    // The file count travels as text, and a path is cut to five dots and the file name. The
    // comparison is exact, so an entry for quiet.txt or a swapped order would fail it.
    const std::vector<std::pair<int, std::wstring>> expected = {
        {kProgressFileCount, L"2"}, {kProgressFileWritten, L".....\\a.txt"}, {kProgressFileWritten, L".....\\b.txt"}};
    EXPECT_EQ(sink.got, expected);
    EXPECT_EQ(site.Read("quiet.txt"), "q");
}

TEST(LanBaseWrite, PhpLiteralsReadBackAsTheText)
{
    SITE_REQUIRE_TOOL("php");
    sitetest::SiteFixture site(2);
    std::unique_ptr<CLanBaseWrite> w = CLanBaseWrite::Create(nullptr);
    EXPECT_EQ(w->GetConcatOperator(), L".");
    EXPECT_EQ(w->QuoteString(L"plain text"), L"\"plain text\"");  // nothing to escape: unchanged
    // Holds what PHP would read specially between double quotes: a quote, $user, backslashes and
    // {$x}. The Chinese letters show that the UTF-8 bytes survive too.
    const std::wstring text = L"say \"hi\" to $user at C:\\dir\\ {$x} 中文";
    tavrotest::WriteFileBytes(site.Folder() / "literal.php",
                              "<?php echo " + os::ToUtf8(w->QuoteString(text)) + ";");
    EXPECT_EQ(sitetest::RunTool("php '" + (site.Folder() / "literal.php").string() + "'"), os::ToUtf8(text));
}

TEST(LanBaseWrite, AdminGridFormFieldsAndClassRenames)
{
    sitetest::SiteFixture site;
    std::unique_ptr<CLanBaseWrite> w = CLanBaseWrite::Create(nullptr);
    auto field = [](const wchar_t* name, int type, int length = 10) {
        CDataFieldInfo f;
        f.name = name;
        f.type = type;
        f.length = length;
        return f;
    };
    TableCodeContext grid;
    int counter = 0;
    // Seven fields give four columns: body has type 7, long has length 200, and late comes when
    // the counter has already reached the 4 passed as last argument.
    for (const CDataFieldInfo& f : {field(L"title", 1), field(L"body", 7), field(L"long", 1, 200), field(L"hot", 5),
                                    field(L"pic", 6), field(L"state", 9), field(L"late", 0)})
        w->AppendGridColumn(f, grid, counter, 4);
    EXPECT_EQ(grid.gridColumns, L"       tg.AItem('title', 'title');\r\n       tg.AItem('hot', 'hot', 50 , YN);\r\n"
                                L"       tg.AItem('pic', 'pic', 40 , ShowImage);\r\n"
                                L"       tg.AItem('state', 'state', 40 , FStatus);\r\n");
    // Columns count from 1 and skipped fields don't count: title 1, hot 2, pic 3, state 4,
    // although state is the sixth field.
    EXPECT_EQ(grid.statusColumn, 4);
    EXPECT_EQ(counter, 4);

    CDataFieldInfo required = field(L"name", 1);
    required.alias = L"名称";
    required.nullAllowed = 0;
    FormFieldText text;
    w->BuildValidationAttrs(required, text);
    EXPECT_EQ(text.classText, L"_must");
    EXPECT_EQ(text.attributeText, L" data-e=\"请填写有效的名称\"");
    // An error text of its own replaces the whole default message, alias included. The pattern
    // adds data-r, where quotes and ampersands are escaped for the attribute and the backslash
    // stays.
    required.errorText = L"必填";
    required.pattern = L"^\"\\w+&$";
    FormFieldText withRule;
    w->BuildValidationAttrs(required, withRule);
    EXPECT_EQ(withRule.attributeText, L" data-e=\"必填\" data-r=\"^&quot;\\w+&amp;$\"");

    // The code is changed in place. The lower-case key news matches the capitalised News in
    // BLL.News and NewsInfo and is written back as Story, while the lower-case bll.news. stays.
    // The second map applies to names after BLLEvents.
    std::wstring code = L"BLL.News.Get(); NewsInfo x; BLLEvents.Old.Run(); bll.news.";
    w->GetClassRefName(code, {{L"news", L"story"}}, {{L"Old", L"New"}});
    EXPECT_EQ(code, L"BLL.Story.Get(); StoryInfo x; BLLEvents.New.Run(); bll.news.");
}
