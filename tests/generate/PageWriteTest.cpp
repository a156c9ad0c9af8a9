/*
 * Runs the page generator on small sites built in memory and checks the files it leaves on disk. A
 * test fills a PageSite with a page name, elements and texts, calls Run, then reads the HTML, the
 * style sheets and the cache files back. Expected output is given either as golden files or as
 * fragments that must or must not occur. The project held by the fixture is shared by the runs of
 * one test, so a later run sees the master and template entries that an earlier one registered or
 * filled. Configuration reached through SiteServices outlives a test, and a change to it has to be
 * undone.
 */
#include "generate/CPageWrite.h"

#include "support/SiteFixture.h"
#include "generate/CSiteServices.h"
#include "model/CIntPair.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"

#include <gtest/gtest.h>
#include <regex>

using sitetest::Px;
using sitetest::Rgb;

namespace fs = std::filesystem;

namespace page_write_test {

// One site and the one page under test. Name has to come before Run, because Run derives the
// output path from the file path and page type that Name stores.
struct PageSite {
    explicit PageSite(int kind = 0, const std::string& charset = "utf-8") : site(kind, charset) {}
    sitetest::SiteFixture site;
    sitetest::TestPage page;

    // The path is relative to the site's BIN folder and may hold subfolders, as in news\empty.qel;
    // the page name keeps just the last part. The fixed guid is also the file name under which a
    // master's cached markup is looked up later.
    void Name(const std::wstring& binRelative, int pageType)
    {
        page.data.filePath = site.PagePath(binRelative);
        page.data.name = GetFileNameOfPath(binRelative);
        page.data.pageType = pageType;
        page.data.guid = L"0123456789ABCDEF0123456789ABCDEF";
    }
    // Writes the page once and returns the Windows path of its HTML file. It may be called again
    // after the page is changed, and the tests then read the files as the later run left them.
    std::wstring Run()
    {
        const std::wstring output = CPageWrite::GetOutputPath(site.WinFolder(),
            site.Project().MakeBinRelativePath(page.data.filePath), page.data.pageType, site.Project().kind);
        // The folders are made before the writer runs, the HTML root first and then the output's
        // own parent, such as HTML\news for a page in BIN\news.
        EnsureFolderPath(site.WinFolder(), L"HTML");
        EnsureParentFolder(output);
        // The writer is given pointers to the elements, the page data and the row map, all owned
        // by this struct, so the page must stay alive until Run returns. A new writer is made for
        // each run.
        CPageWrite writer(&page.elements, &page.data, nullptr);
        writer.SetRowMap(&page.rows);
        writer.Run(output);
        return output;
    }
};

// Turns the cache suffix on links on for the life of the object. The setting belongs to the shared
// configuration, so the destructor puts it back to 0 even when a failed ASSERT leaves the test
// early; otherwise later tests would see suffixed links.
struct CacheBuster {
    CacheBuster() { SiteServices().GetConfig().scriptCacheParameter = 1; }
    ~CacheBuster() { SiteServices().GetConfig().scriptCacheParameter = 0; }
};

// Covers a page with a title, own style and script, referenced files, script events and nested
// elements. Both its markup and its sheet are held against golden files.
TEST(PageWrite, SmallPageMatchesGoldenWithOneSuffixOnEveryLink)
{
    // Declared ahead of the site so that the setting is in force for the whole run and is restored
    // last.
    CacheBuster suffix;
    PageSite s;
    s.Name(L"index.qel", PageType::Normal);
    s.page.data.title = L"首页";
    s.page.data.stylesheetText = L".note{color:gray;}";
    s.page.data.scriptText = L"var ready = true;";
    // The script is listed twice on purpose of the count below: three sheets and one script make
    // four suffixes, and a second link to lib.js would make five.
    s.site.Project().referencedFiles = {L"/js/lib.js", L"/css/extra.css", L"/js/lib.js"};
    ScriptEventRecord greet;
    greet.identifier = L"greet";
    greet.script = L"console.log(_data.a, _data.n);";
    greet.globalScript = L"var greeted = 0;";
    s.site.Project().jsEvents[L"greet"] = greet;
    // The first usage passes two arguments to the event registered above. The second names an
    // event the project has no record of, so the run also has to cope with an unknown identifier.
    s.page.data.scriptEventUsages = {{L"greet", {{L"a", L"x", true}, {L"n", L"3", false}}}, {L"gone", {}}};

    CElemeBaseAttrModel* box = s.page.Add(ElemeKind::Div, 10, 20, 120, 60, L"r1");
    box->serialName = L"b1";
    box->positioned = 1;
    box->position = std::make_unique<CBoxSides>();
    box->position->left = Px(10);
    box->position->top = Px(20);
    box->GetStyleTable(true)->backgroundColor = Rgb(255, 204, 0);
    CElemeBaseAttrModel* text = s.page.Add(ElemeKind::Span, 10, 20, 50, 20, L"c1", box);
    text->serialName = L"b2";
    text->text = L"Hi <you>";
    // With width and height cleared the span has no size of its own, unlike the box around it,
    // which keeps 120 by 60.
    text->width.Clear();
    text->height.Clear();

    const std::wstring output = s.Run();
    const std::string html = tavrotest::ReadFileBytes(os::ResolveWinPath(output));
    // Matches a question mark, digits and the closing quote of an attribute, and captures the
    // digits. The quote keeps other question marks in the page from counting.
    const std::regex suffixPattern("\\?(\\d+)\"");
    std::smatch first;
    // An ASSERT, because the stamp taken from the first match is what the other links are compared
    // with.
    ASSERT_TRUE(std::regex_search(html, first, suffixPattern));
    const std::string stamp = first[1];
    int suffixes = 0;
    for (std::sregex_iterator m(html.begin(), html.end(), suffixPattern), end; m != end; ++m, ++suffixes)
        EXPECT_EQ((*m)[1].str(), stamp);
    EXPECT_EQ(suffixes, 4);  // extra.css, project.css, index.css, lib.js
    // The digits are replaced by the letter T before the comparison, so the golden file does not
    // depend on the value of the stamp. That all stamps agree was checked above.
    EXPECT_TRUE(sitetest::MatchesGolden("small-page.html", std::regex_replace(html, std::regex("\\?\\d+\""), "?T\"")));
    EXPECT_TRUE(sitetest::MatchesGolden("small-page.css", s.site.Read("html/styles/index.css")));
    const std::string project = s.site.Read("html/styles/project.css");
    // The shared project sheet has to equal the base sheet byte for byte; nothing of this page's
    // own style may end up in it.
    EXPECT_EQ(project, tavrotest::ReadFileBytes(sitetest::SourceDir() / "data" / "base.css"));
}

// With no elements and no style text the sheet is still created with zero bytes, since the page
// links it regardless.
TEST(PageWrite, EmptyPageGetsAnEmptySheetAndItsLink)
{
    PageSite s;
    s.Name(L"news\\empty.qel", PageType::Normal);
    const std::wstring output = s.Run();
    EXPECT_TRUE(fs::exists(s.site.Resolve("HTML/news/empty.html")));  // BIN\news -> HTML\news
    EXPECT_EQ(output, s.site.WinFolder() + L"\\HTML\\news\\empty.html");
    // The subfolder becomes part of the sheet's name: news\empty.qel gives news_empty.css directly
    // in the styles folder.
    ASSERT_TRUE(fs::exists(s.site.Resolve("html/styles/news_empty.css")));
    EXPECT_EQ(fs::file_size(s.site.Resolve("html/styles/news_empty.css")), 0u);
    const std::string html = s.site.Read("HTML/news/empty.html");
    EXPECT_NE(html.find("href=\"/styles/news_empty.css\""), std::string::npos);
    EXPECT_NE(html.find("<body>\r\n</body>\r\n</html>\r\n"), std::string::npos);
    // A page without a title of its own is titled by its file name.
    EXPECT_NE(html.find("<title>empty</title>"), std::string::npos) << html;
}

// A site made elsewhere with its folders in other letter cases: the page
// is written into them and links them as the disk spells them, so a server
// on a case-sensitive disk finds what it links.
TEST(PageWrite, LinksOfASiteMadeElsewhereFollowItsFolders)
{
    PageSite s;
    for (const char* folder : {"HTML/Styles", "HTML/Scripts"})
        fs::create_directories(s.site.Folder() / folder);
    // The script exists on disk under Scripts while the project refers to it as /scripts, so the
    // link can take its spelling from the folder found. The second reference is a full address and
    // must keep its letters as given.
    tavrotest::WriteFileBytes(s.site.Folder() / "HTML" / "Scripts" / "jquery.min.js", "");
    s.site.Project().referencedFiles = {L"/scripts/jquery.min.js", L"https://CDN.example.com/Lib.js"};
    s.Name(L"Home.qel", PageType::Normal);
    s.Run();
    // These paths are built from the folder itself with exact spelling, because the letter case on
    // disk is the point here. A second folder named styles beside Styles would mean the writer had
    // not reused the existing one.
    EXPECT_TRUE(fs::exists(s.site.Folder() / "HTML" / "Styles" / "Home.css"));
    EXPECT_FALSE(fs::exists(s.site.Folder() / "HTML" / "styles"));
    const std::string html = s.site.Read("HTML/Home.html");
    for (const char* link : {"href=\"/Styles/project.css\"", "href=\"/Styles/Home.css\"",
                             "src=\"/Scripts/jquery.min.js\"", "src=\"https://CDN.example.com/Lib.js\""})
        EXPECT_NE(html.find(link), std::string::npos) << link << "\n" << html;
}

// Project.qel would give Project.css, which differs from the shared project.css in letter case
// alone. The page's sheet therefore gets the ending _page, and neither file may overwrite the
// other.
TEST(PageWrite, PagesNamedLikeSharedSheetsWriteTheirOwn)
{
    PageSite s;
    s.Name(L"Project.qel", PageType::Normal);
    s.page.data.stylesheetText = L".mine{}";
    s.Run();
    EXPECT_EQ(s.site.Read("html/styles/Project_page.css"), ".mine{}");
    EXPECT_EQ(s.site.Read("html/styles/project.css").find(".mine"), std::string::npos);
    EXPECT_NE(s.site.Read("HTML/Project.html").find("/styles/Project_page.css"), std::string::npos);
}

// Two separate sites show what a run leaves behind for later pages: a master keeps its markup with
// markers for its containers, and a template keeps its code in a form still open to each
// instance's attributes.
TEST(PageWrite, MasterAndTemplateRunsKeepTheirCaches)
{
    PageSite master;
    master.Name(L"news\\top.mqel", PageType::Master);
    auto entry = std::make_unique<MasterPageEntry>();
    // The raw pointer is taken before ownership moves into the project. It stays usable while the
    // project holds the entry, and lets the test see what the run stores there.
    MasterPageEntry* registered = entry.get();
    master.site.Project().SetMasterPage(master.site.Project().MakeBinKey(master.page.data.filePath), std::move(entry));
    CElemeBaseAttrModel* holder = master.page.Add(ElemeKind::Div, 0, 0, 300, 100, L"r1");
    holder->serialName = L"m1";
    // This flag makes the element a container for content pages, and the cached markup then
    // carries a comment with its id in braces.
    holder->masterContainer = 1;
    master.Run();
    const std::string body = master.site.Read("Cache/Master/0123456789ABCDEF0123456789ABCDEF");
    EXPECT_NE(body.find("<!--{" + os::ToUtf8(holder->GetId()) + "}-->"), std::string::npos);
    // The cache file is UTF-8 and the entry's text is wide, so the bytes are converted before the
    // two copies are compared.
    EXPECT_EQ(os::FromUtf8(body), registered->text);
    EXPECT_TRUE(fs::exists(master.site.Resolve("HTML/news/top_master.html")));
    // A master's sheet takes a name no normal page's gives (news\top.qel would be news_top).
    EXPECT_NE(master.site.Read("HTML/news/top_master.html").find("/styles/news_top.master.css"), std::string::npos);
    EXPECT_TRUE(fs::exists(master.site.Resolve("html/styles/news_top.master.css")));

    PageSite card;
    card.Name(L"card.tqel", PageType::Template);
    card.page.data.stylesheetText = L".card-extra{}";
    CElemeBaseAttrModel* root = card.page.Add(ElemeKind::Div, 0, 0, 100, 40, L"r1");
    root->serialName = L"t1";
    // An attribute on the root element gives the run something to place at the attribute marker
    // that is checked below.
    root->attributes[L"title"] = L"card";
    card.Run();
    EXPECT_TRUE(fs::exists(card.site.Resolve("HTML/card_tmp.html")));
    EXPECT_FALSE(fs::exists(card.site.Resolve("html/styles/card.css")));  // no own sheet
    const TemplateCacheEntry* cached = card.site.Project().FindTemplateCode(card.page.data.guid);
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(cached->th.find(L"@--__ATTRSTART__"), std::wstring::npos);  // kept for the instances
    EXPECT_TRUE(cached->elements.empty());  // no pointer into the page outlives it
    EXPECT_EQ(cached->rowMap, nullptr);
    const std::string page = card.site.Read("HTML/card_tmp.html");
    // The marker belongs to the cached code alone. The written page must be free of it, while the
    // placeholder for the instance id stays.
    EXPECT_EQ(page.find("__ATTRSTART__"), std::string::npos);
    EXPECT_NE(page.find("id=\"@{__TMPSHOWID__}\""), std::string::npos);
    EXPECT_NE(page.find("/styles/template.css"), std::string::npos);
    // The template's own style text goes into the shared template sheet, which is why no card.css
    // is expected.
    const std::string sheet = card.site.Read("html/styles/template.css");
    EXPECT_NE(sheet.find(".card-extra{}"), std::string::npos);
    EXPECT_TRUE(fs::exists(card.site.Resolve("cache/templates/data.t")));
}

// Two independent cases: a page whose body is left empty for the server to fill, and a site whose
// files are written in another charset than UTF-8.
TEST(PageWrite, ServerBodyPagesAndCharsets)
{
    PageSite server;
    server.Name(L"plain.qel", PageType::Normal);
    server.page.data.outputScript = 0;  // the body comes from the server
    server.page.Add(ElemeKind::Div, 0, 0, 10, 10, L"r1")->text = L"never written";
    server.Run();
    const std::string html = server.site.Read("HTML/plain.html");
    EXPECT_EQ(html.find("never written"), std::string::npos);
    EXPECT_NE(html.find("<body>\r\n</body>"), std::string::npos);

    PageSite gbk(0, "gb2312");
    gbk.Name(L"cn.qel", PageType::Normal);
    gbk.page.data.title = L"中文";
    gbk.Run();
    const std::string page = gbk.site.Read("HTML/cn.html");
    EXPECT_NE(page.find("charset=gb2312"), std::string::npos);
    // The two characters of the title are four bytes in GB2312, where UTF-8 would take six, so
    // this compares encoded bytes and not just the charset name in the markup.
    EXPECT_NE(page.find("<title>\xD6\xD0\xCE\xC4</title>"), std::string::npos);
}

// A content page names a master, and its elements go into the master's container with the same id.
// The same page is then run again with changed settings to see that the cached master does not
// carry old content along.
TEST(PageWrite, ContentPagesFillTheirMasterContainers)
{
    PageSite s;
    CProjectModel& project = s.site.Project();
    auto master = std::make_unique<MasterPageEntry>();
    master->pageData = std::make_shared<CPageData>();
    master->pageData->guid = L"FEDCBA9876543210FEDCBA9876543210";
    master->pageData->filePath = s.site.PagePath(L"top.mqel");
    master->pageData->pageType = PageType::Master;
    auto* container = new CElemeBaseAttrModel;
    container->serialName = L"k1";
    container->masterContainer = 1;
    container->width = Px(300);
    container->height = Px(100);
    container->rowId = L"m1";
    // The container has to be known in both places, as a member of row m1 and in the element list.
    // Its id is the key that ties the two together.
    master->rows[L"m1"].members[container->GetId()] = {};
    master->elements.push_back(container);
    MasterPageEntry* registered = master.get();
    project.SetMasterPage(L"\\top.mqel", std::move(master));
    // The master's file exists on disk but holds plain words and not a page, so the container
    // expected below comes from the registered entry.
    tavrotest::WriteFileBytes(s.site.Folder() / "BIN" / "top.mqel", "page file");

    s.Name(L"news.qel", PageType::Normal);
    s.page.data.masterPagePath = L"\\top.mqel";
    CElemeBaseAttrModel* holder = s.page.Add(ElemeKind::Div, 0, 0, 300, 100, L"h1");
    // Giving the page's element the id of the container is what binds them: its children are
    // written inside that container.
    holder->elementId = container->GetId();
    CElemeBaseAttrModel* inside = s.page.Add(ElemeKind::Span, 0, 10, 50, 20, L"c1", holder);
    inside->text = L"inside";
    inside->serialName = L"c1";
    // The top margin of 10 is the number that comes back below as padding-top:10px on the
    // container.
    inside->margins = sitetest::Sides(10, 0, 0, 0);
    // The flow leaves the first child's top margin to its container.
    inside->secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, TopMarginHintMode::Carried});
    s.Run();

    // The class name uses the id from its 27th character on, so the expected name is cut from the
    // generated id in the same way.
    const std::string tail = os::ToUtf8(container->GetId().substr(26));
    const std::string html = s.site.Read("HTML/news.html");
    EXPECT_NE(html.find("<div class=\"k1 m_" + tail + "\"><span"), std::string::npos) << html;
    EXPECT_NE(html.find(">inside</span></div>"), std::string::npos) << html;
    // Under the base stylesheet's border-box the padding is inside the
    // container's own height.
    EXPECT_NE(s.site.Read("html/styles/news.css").find(".m_" + tail + "{padding-top:10px;height:100px!important;}"),
              std::string::npos);
    // The test never set this text. Running the content page filled the master's cached markup,
    // which still has the marker and not the page's content.
    EXPECT_NE(registered->text.find(L"<!--{" + container->GetId() + L"}-->"), std::wstring::npos);

    // Later runs start from the master's cached markup.
    s.Run();
    EXPECT_NE(s.site.Read("HTML/news.html").find(">inside</span></div>"), std::string::npos);
    EXPECT_NE(s.site.Read("html/styles/news.css").find(".m_" + tail + "{padding-top:10px;"), std::string::npos);

    // A child that keeps its own margin (shrunk to its content) leaves the
    // container without padding.
    inside->secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, TopMarginHintMode::InlineBlock});
    s.Run();
    EXPECT_EQ(s.site.Read("html/styles/news.css").find("padding-top"), std::string::npos);

    // No master is registered under this path. The page is still written, with a comment in the
    // markup saying that the template was not found.
    s.page.data.masterPagePath = L"\\gone.mqel";
    s.Run();
    EXPECT_NE(s.site.Read("HTML/news.html").find("<!--无法找到模板"), std::string::npos);
}

}
