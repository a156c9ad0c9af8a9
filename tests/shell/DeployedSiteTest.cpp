// Generated sites as users deploy them. A project is made by the designer's
// own jobs (new project, data-source tables), its pages saved and the whole
// site built; nginx then serves it from this case-sensitive disk (a PHP site
// through php-fpm against a private MariaDB), a crawler asks for every
// address its pages give, the admin back end's included, and the Nu HTML
// checker judges every page it was served.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "shell/CNDialogLoading.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "generate/CLanBaseWrite.h"
#include "model/helpers/PathHelpers.h"
#include "packwell/CZipUtils.h"
#include "platform/os/WinPath.h"
#include "store/CProjectSerializer.h"
#include "store/CConfigStore.h"
#include "store/CDataTableInfo.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"

#include "PhpAdminSignIn.h"
#include "support/AspNetSiteHost.h"
#include "support/CurlSession.h"
#include "support/MariaDbServer.h"
#include "support/NewsTable.h"
#include "support/NginxServer.h"
#include "support/NuChecker.h"
#include "support/ScriptedPrompts.h"
#include "support/SiteCrawler.h"
#include "support/SiteFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace deployed_site_test {

// This guid sits in both the table record AddTables makes and the bindings NewsBinding makes. The
// two must stay equal, since the bindings name their table by it.
constexpr const wchar_t* kNewsGuid = L"4E4557534E4557534E4557534E455753";
constexpr const wchar_t* kAboutGuid = L"41424F555441424F555441424F555441";
// The binding keys are used twice: as the key in the project's dataLists map, and inside the
// binding a page carries. WritePages builds its bindings from the same constants as AddTables, so
// a page's binding and the project's entry match.
constexpr const wchar_t* kListKey = L"list00dddddddddddddddddddddddddd";
constexpr const wchar_t* kRecordKey = L"record0eeeeeeeeeeeeeeeeeeeeeeeee";
// The site kinds as stored in CProjectModel::kind. The kind also picks the way Create works, the
// extension PageAddresses looks for, and whether WritePages adds the pages that read records.
constexpr int kHtml = 0;
constexpr int kAspNet = 1;
constexpr int kPhp = 2;

// An empty list gives an empty string, so a test can compare the result with "" and a failure
// prints the entries one to a line.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Fields accept null unless told otherwise. In AddTables the news title alone passes 0.
CDataFieldInfo Field(const wchar_t* name, int type, int length = 0, int nullAllowed = 1)
{
    return tavrotest::TableField(name, type, length, nullAllowed);
}

// Both modes bind to the news table. List is used for the box that repeats its row, Source for the
// page that shows one record.
CDataSourceBinding NewsBinding(const wchar_t* key, int mode)
{
    return tavrotest::NewsTitleBinding(key, mode, kNewsGuid);
}

// One page being put together: boxes in rows of their own, saved as the
// canvas saves a page.
class PageBuilder {
public:
    // The page lives in memory until Save; the constructor makes just its folder, so a page such
    // as News\Item.qel can be saved into a subfolder that did not exist.
    PageBuilder(const fs::path& folder, const std::wstring& relative, const std::wstring& title)
    {
        CPageData& page = view_.GetPageData();
        // Takes the part after the last backslash: "News\Item.qel" gives "Item.qel". With no
        // backslash rfind returns npos, and npos + 1 wraps to 0, so "index.qel" is kept whole.
        page.name = relative.substr(relative.rfind(L'\\') + 1);
        page.title = title;
        page.width = 600;
        // The model holds a Windows path with backslashes. It goes through ResolveWinPath before
        // std::filesystem sees it, because a backslash is an ordinary character in a file name on
        // this disk.
        page.filePath = folder.wstring() + L"\\BIN\\" + relative;
        fs::create_directories(os::ResolveWinPath(page.filePath).parent_path());
    }

    CPageData& Page() { return view_.GetPageData(); }

    // Makes an element, gives it a row of its own and hands it to its parent, or to the page's
    // top-level list when there is none. The returned pointer is for setting further attributes
    // before Save; callers must not delete it.
    CElemeBaseAttrModel* Add(int kind, const std::wstring& text, CElemeBaseAttrModel* parent = nullptr)
    {
        auto* element = new CElemeBaseAttrModel();
        element->kind = kind;
        element->text = text;
        // Boxes are 30 high and start 40 apart, so they do not overlap: the first spans 0 to 30,
        // the second 40 to 70. A child takes its place from the same running count, not from its
        // parent's top.
        element->SetRect(0, top_, 300, top_ + 30);
        top_ += 40;
        const std::wstring row = L"r" + std::to_wstring(++rows_);
        element->rowId = row;
        // The row entry must name the element by its elementId, as its member and as its last
        // element, and the element must carry the same rowId. The ids run r1, r2 and so on within
        // one page.
        CRowIdEntry entry;
        entry.rowId = row;
        entry.members[element->elementId] = {};
        entry.lastElement = element->elementId;
        view_.GetDocument().GetRows().InsertRow(row, entry);
        // A child is reached through its parent and is not put in the top-level list as well, so
        // it stands in the page's tree once.
        if (parent)
            element->AttachAsChild(parent);
        else
            view_.GetElements().push_back(element);
        return element;
    }

    // The address is stored just as typed, with its letter case, backslashes, query and fragment.
    // Turning it into a working address is left to the build, which is what the tests look at.
    CElemeBaseAttrModel* Link(const std::wstring& text, const std::wstring& href)
    {
        CElemeBaseAttrModel* link = Add(ElemeKind::Link, text);
        link->attributes[L"href"] = href;
        return link;
    }

    // ASSERT_TRUE needs a function returning void, and it leaves this function alone: a failed
    // save marks the test as failed while WritePages goes on to the next page.
    void Save() { ASSERT_TRUE(CPageLoader(&view_).SavePage()); }

private:
    CPageView view_;
    int top_ = 0;
    int rows_ = 0;
};

// A project of the kind made by the new-project job, its pages, and the
// whole site built.
class DeployedProject {
public:
    // Must be constructed inside a running test, as current_test_info is null elsewhere. The
    // environment variables, harness and prompts are members and so are already in place when this
    // body first calls TheApp(). A null server means a site without a database.
    DeployedProject(int kind, tavrotest::MariaDbServer* server) : kind_(kind), server_(server)
    {
        TheApp().CreateDataFolders();
        TheApp().GetConfig().startPreviewService = 0;
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the suite and the test, so tests do not share one, and it
        // stays on disk after the run for a look at the result. A second DeployedProject in the
        // same test would wipe the first.
        folder_ = sitetest::BuildDir() / "generated-sites" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(folder_);
        // As the new-project dialog makes the folder tree.
        for (const char* sub : {"BIN", "Cache", "HTML/images", "HTML/scripts", "HTML/styles"})
            fs::create_directories(folder_ / sub);
        if (server_)
            database_ = server_->NewDatabase();
    }
    // Lets go of the current project while the harness, the prompts and the environment still
    // exist; members are destroyed after this body has run.
    ~DeployedProject() { TheApp().SetCurrentProject(nullptr); }

    fs::path Html() const { return folder_ / "HTML"; }

    // Call this first: AddTables dereferences the app's current project, which exists once this
    // has succeeded. The PHP and HTML sites go through the real new-project job, the ASP.NET site
    // through CreateWithoutDatabase.
    bool Create()
    {
        std::unique_ptr<CProjectModel> model = NewModel();
        if (kind_ == kAspNet)
            return CreateWithoutDatabase(std::move(model));
        CNDialogLoading dialog;
        // The dialog gets a plain pointer, so the unique_ptr keeps the model until the job reports
        // success. If the job fails, the early return deletes it.
        dialog.SetCreateProject(model.get());
        if (dialog.RunModal(true) != os::IDOK)
            return false;
        // The project lives on as the app's current one, where AddTables finds it, so the pointer
        // is given up without deleting the object.
        model.release();
        return true;
    }

    // As the new-project job lays out an ASP.NET site, but for the database
    // set-up: no SQL Server is reachable here.
    bool CreateWithoutDatabase(std::unique_ptr<CProjectModel> model)
    {
        CZipUtils::Limits limits;
        // Letter-case folding is turned off for the unpacking, as two spellings of a name are two
        // different files on this disk.
        limits.foldLetterCase = false;
        CZipUtils zip(limits);
        std::wstring archive = os::ResolveWinPath(GetAppFilePath(L"Data\\Lan1.zip")).wstring();
        std::wstring target = Html().wstring();
        if (!zip.Zip_UnPackFiles(archive, target, ""))
            return false;
        // WriteDbConfig writes these settings into the site, so some must be there. The ASP.NET
        // tests do not need a server to answer: they sign in through a page of their own.
        model->connection = {L"127.0.0.1,1", L"site", L"sa", L"not-used"};
        std::wstring error;
        CLanBaseWrite::Create(model.get())->WriteDbConfig(error, model.get());
        CNDialogLoading::CopyShippedFile(L"Data\\jquery.min.js", L"\\HTML\\scripts\\jquery.min.js", model->folder);
        CNDialogLoading::CopyShippedFile(L"Data\\default.png", L"\\HTML\\images\\default.png", model->folder);
        // The move leaves model empty, so everything that uses model.get() or model->folder has to
        // come before it, and the serializer goes through the app's current project. If writing
        // the settings failed, the project is still made current, but its file is not written and
        // the result is false.
        TheApp().SetCurrentProject(std::move(model));
        return error.empty() && CProjectSerializer().WriteProject(*TheApp().GetCurrentProject());
    }

    // Fills in the parts both ways of creating a site share. The connection is set only when there
    // is a server; CreateWithoutDatabase puts in its own.
    std::unique_ptr<CProjectModel> NewModel()
    {
        auto model = std::make_unique<CProjectModel>();
        model->name = L"site";
        model->title = L"site";
        model->kind = kind_;
        model->charset = L"utf-8";
        model->folder = folder_.wstring();
        model->projectFileName = L"site.snx";
        model->projectFilePath = (folder_ / "site.snx").wstring();
        model->referencedFiles.push_back(L"/scripts/jquery.min.js");
        if (server_)
            model->connection = {server_->Server(), server_->User(), server_->Password(), database_};
        return model;
    }

    // A list table with a field of every type and a single-record table,
    // created on the database by the upgrade job.
    bool AddTables()
    {
        // The reference is to the app's current project, so the tables and bindings added here are
        // the ones the later build works from.
        CProjectModel& project = *TheApp().GetCurrentProject();
        CDataTableInfo news;
        news.name = L"news";
        news.alias = L"新闻";
        news.guid = kNewsGuid;
        // The category sets the two tables apart: for this one the PHP test looks for a list page
        // and an edit page in the admin back end (news.php and news_option.php), for the
        // single-record table with category 0 just for about.php.
        news.category = 1;
        news.fields = {Field(L"title", 1, 100, 0), Field(L"hits", 0), Field(L"added", 2), Field(L"price", 3),
                       Field(L"recommend", 4), Field(L"hot", 5), Field(L"pic", 6, 200), Field(L"body", 7),
                       Field(L"pics", 8, 3), Field(L"status", 9), Field(L"count", 10)};
        project.GetTables()[L"news"] = news;
        CDataTableInfo about;
        about.name = L"about";
        about.alias = L"关于";
        about.guid = kAboutGuid;
        about.category = 0;
        about.fields = {Field(L"title", 1, 100), Field(L"body", 7)};
        project.GetTables()[L"about"] = about;
        // The bindings are registered with the project under their keys, apart from the copies
        // that WritePages puts on the list and detail pages.
        project.dataLists[kListKey] = NewsBinding(kListKey, BindingMode::List);
        project.dataLists[kRecordKey] = NewsBinding(kRecordKey, BindingMode::Source);
        // Without a server the tables exist in the project alone. That is enough for the build to
        // write the admin pages the ASP.NET tests open.
        if (!server_)
            return true;
        // A copy on the stack that outlives the job, as the dialog is given its address.
        const CDBConnectInfo connection = project.connection;
        CNDialogLoading dialog;
        dialog.SetUpgradeConnection(&connection);
        return dialog.RunModal(true) == os::IDOK;
    }

    // Pages that link each other in letter cases their files do not have,
    // a picture of the project typed in another case, a form, a page in a
    // folder, a page shown in a master page.
    void WritePages()
    {
        // A picture the user put into the site; its record names the folder
        // as "Images".
        fs::copy_file(Html() / "images" / "default.png", Html() / "images" / "photo.png");
        {
            // Each page is built in a block of its own, so its view is gone before the next one
            // starts.
            PageBuilder index(folder_, L"index.qel", L"首页 © Home");
            index.Link(L"second page", L"Page2.qel");
            // A Windows separator, a query and a fragment in one address. The HTML test expects a
            // link that begins with /News/Item.html.
            index.Link(L"a story", L"News\\Item.qel?from=index#top");
            index.Link(L"another site", L"https://Example.com/Path?Q=A");
            // An image with no picture chosen. The plain site's test expects /images/default.png
            // among the linked addresses.
            index.Add(ElemeKind::Image, L"");
            CElemeBaseAttrModel* photo = index.Add(ElemeKind::Image, L"");
            photo->imageAttr = std::make_unique<CImageAttr>();
            // The folder on disk is "images". Unless the build writes the folder's real spelling,
            // nginx does not find the picture on a case-sensitive disk.
            photo->imageAttr->path = L"Images\\photo.png";
            photo->attributes[L"alt"] = L"photo";
            CElemeBaseAttrModel* form = index.Add(ElemeKind::Form, L"");
            // The page is saved below as contact.qel. No other page links it, so the test's check
            // that the contact page is linked rests on this form action.
            form->attributes[L"action"] = L"Contact.qel";
            form->attributes[L"method"] = L"get";
            index.Add(ElemeKind::TextInput, L"", form)->attributes[L"name"] = L"q";
            index.Add(ElemeKind::Button, L"send", form);
            index.Save();
        }
        {
            // The title is left empty on purpose of the check in SavePages, which wants visible
            // text in the title of every served page; the build has to supply one here.
            PageBuilder second(folder_, L"Page2.qel", L"");
            // The leading backslash starts from the top of the site's pages, as in masterPagePath
            // below.
            second.Link(L"home", L"\\index.qel");
            second.Link(L"inside the master", L"inMaster.qel");
            second.Save();
        }
        {
            PageBuilder contact(folder_, L"contact.qel", L"Contact");
            contact.Add(ElemeKind::Div, L"thanks");
            contact.Save();
        }
        {
            PageBuilder story(folder_, L"News\\Item.qel", L"A story");
            // There is no page2 beside this page in News. The one match is Page2.qel in the folder
            // above, in other letters, so both the folder and the spelling have to be worked out.
            story.Link(L"back", L"page2.qel");
            story.Save();
        }
        {
            PageBuilder master(folder_, L"site.mqel", L"");
            master.Page().pageType = PageType::Master;
            master.Add(ElemeKind::Div, L"site header");
            CElemeBaseAttrModel* slot = master.Add(ElemeKind::Div, L"");
            // Marks the box that takes in the content page; the header box above it belongs to the
            // master itself.
            slot->masterContainer = 1;
            slot->htmlId = L"main";
            master.Save();
        }
        {
            PageBuilder content(folder_, L"inMaster.qel", L"In the master");
            // The content page has no elements of its own, so what it shows comes from the master.
            content.Page().masterPagePath = L"\\site.mqel";
            content.Save();
        }
        // The list and detail pages read records while being served, and of the three kinds only
        // the PHP site has a database here.
        if (kind_ != kPhp)
            return;
        {
            PageBuilder list(folder_, L"list.qel", L"新闻");
            CElemeBaseAttrModel* box = list.Add(ElemeKind::Div, L"");
            // The box carries the binding and the span inside it is the row to repeat. The span's
            // template [@title] names the title field of the news table.
            box->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(kListKey, BindingMode::List));
            CElemeBaseAttrModel* row = list.Add(ElemeKind::Span, L"row", box);
            row->dataTextTemplate = L"[@title]";
            // The PHP test adds one record to a fresh database before it crawls, and this link
            // counts on that record having id 1.
            list.Link(L"the first story", L"detail.qel?id=1");
            list.Save();
        }
        {
            PageBuilder detail(folder_, L"detail.qel", L"Story");
            // Here the binding belongs to the page, not to a box: the whole page shows one record,
            // picked by the id in its address.
            detail.Page().dataLists.push_back(NewsBinding(kRecordKey, BindingMode::Source));
            detail.Add(ElemeKind::Span, L"title")->dataTextTemplate = L"[@title]";
            detail.Save();
        }
    }

    // Builds what has been saved so far, so WritePages has to run before it. Success is judged by
    // the list of failed pages, not by the dialog's result; tests compare it with an empty list,
    // so a failure prints the pages' names.
    std::vector<std::wstring> BuildAll()
    {
        CNDilaogBuildAllFile dialog;
        dialog.RunModal(false);
        return dialog.GetFailedPages();
    }

    // The generated pages below the site folder as addresses ("/News/Item.php").
    std::vector<std::string> PageAddresses() const
    {
        const std::string extension = kind_ == kPhp ? ".php" : kind_ == kAspNet ? ".aspx" : ".html";
        std::vector<std::string> addresses;
        for (const auto& entry : fs::recursive_directory_iterator(Html())) {
            const std::string relative = fs::relative(entry.path(), Html()).generic_string();
            // The first folder of the path, or the whole name when there is no slash, since substr
            // up to npos takes everything. "admin/pages/news.php" gives "admin" and is left out;
            // "News/Item.php" gives "News" and is kept.
            const std::string top = relative.substr(0, relative.find('/'));
            // Leaves out framework code, settings and the admin back end, which are not pages a
            // visitor opens. The admin pages need a sign-in, so the tests add those addresses
            // themselves.
            if (entry.path().extension() == extension && top != "AppCode" && top != "App_Code" && top != "admin" &&
                top != "config" && top != "App_Data" && relative != "servers.php")
                addresses.push_back("/" + relative);
        }
        return addresses;
    }

    const std::wstring& Database() const { return database_; }

private:
    int kind_;
    // Borrowed from the test and not deleted here; null for the HTML and ASP.NET sites.
    tavrotest::MariaDbServer* server_;
    std::wstring database_;
    fs::path folder_;
    // The order of these members matters. The temporary folder must exist before the variable that
    // names it, and both variables are set before the harness starts. Destruction runs the other
    // way round, so the folder goes after the variable that points to it.
    tavrotest::TempDir data_;
    tavrotest::ScopedEnv dataEnv_{"TAVRO_DATA_DIR", (data_ / "user").string()};
    tavrotest::ScopedEnv programEnv_{"TAVRO_PROGRAM_DIR", sitetest::BuildDir().string()};
    os::TestHarness harness_;
    tavrotest::ScriptedPrompts prompts_;
};

// Every file a PHP file of the site requires from the site's root
// ("ROOT . 'AppCode/...'") or from its own folder ("__DIR__ . '/...'")
// exists in exactly that spelling.
std::vector<std::string> MissingRequires(const fs::path& html)
{
    std::vector<std::string> missing;
    // The path is the text between single quotes: ROOT . 'AppCode/x.php' gives "AppCode/x.php". A
    // string with a dollar sign in it does not match and is not checked.
    const std::regex fromRoot(R"re(ROOT\s*\.\s*'([^'$]+)')re");
    const std::regex fromHere(R"re(__DIR__\s*\.\s*'([^'$]+)')re");
    for (const auto& entry : fs::recursive_directory_iterator(html)) {
        if (entry.path().extension() != ".php")
            continue;
        const std::string text = tavrotest::ReadFileBytes(entry.path());
        // The same search runs twice, each pattern with the folder its paths start from: the
        // site's root for ROOT, the file's own folder for __DIR__.
        for (const auto& [pattern, base] : {std::pair{&fromRoot, html}, std::pair{&fromHere, entry.path().parent_path()}})
            for (std::sregex_iterator m(text.begin(), text.end(), *pattern), end; m != end; ++m) {
                const std::string required = (*m)[1];
                // Folders a loop tries in turn, and the site's own settings
                // made at run time.
                if (required.back() == '/' || required.find("setup-code") != std::string::npos)
                    continue;
                // Joining a path that starts with a slash would throw the base away and look from
                // the root of the disk, so that slash is dropped: '/../x.php' is looked up as
                // base/../x.php.
                if (!fs::exists(base / required.substr(required.front() == '/' ? 1 : 0)))
                    missing.push_back(fs::relative(entry.path(), html).string() + " requires " + required);
            }
    }
    return missing;
}

// The pages a crawler was served, saved for the checker; every one has a
// title of its own.
std::vector<fs::path> SavePages(const tavrotest::SiteCrawler& crawler, const fs::path& folder)
{
    // Emptied first, so that the checker's folder holds the pages of this crawl alone.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<fs::path> saved;
    for (const auto& [address, body] : crawler.Pages()) {
        std::smatch title;
        // The pattern asks for at least one character that is not white space, so an empty or
        // blank title fails. The check does not stop the loop, and the page is still saved.
        EXPECT_TRUE(std::regex_search(body, title, std::regex("<title>([^<]*\\S[^<]*)</title>"))) << address << "\n"
                                                                                                  << body;
        // The address becomes a flat file name: "/detail.php?id=1" is saved as
        // "_detail.php_id_1.html".
        std::string name = address;
        for (char& ch : name)
            if (ch == '/' || ch == '?' || ch == '&' || ch == '=')
                ch = '_';
        saved.push_back(folder / (name + ".html"));
        tavrotest::WriteFileBytes(saved.back(), body);
    }
    return saved;
}

// Some page of the site links the address (with any query).
bool Linked(const tavrotest::SiteCrawler& crawler, const std::string& address)
{
    // Compares from the start of the link, so "/News/Item.html" is found in
    // "/News/Item.html?from=index". A longer path that begins with the same text counts as well.
    const auto& linked = crawler.Linked();
    return std::any_of(linked.begin(), linked.end(), [&](const auto& link) { return link.first.rfind(address, 0) == 0; });
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in,
// which has to be the test itself. With CI set to "true" a missing server fails the test, so that
// a build machine cannot pass by skipping; elsewhere the test is skipped.
#define REQUIRE_NGINX(php)                                                                                 \
    do {                                                                                                   \
        if (!tavrotest::NginxServer::Installed(php)) {                                                     \
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")                       \
                FAIL() << "nginx or php-fpm is not installed (packages nginx-light, php-fpm)";             \
            GTEST_SKIP() << "nginx or php-fpm is not installed (packages nginx-light, php-fpm)";           \
        }                                                                                                  \
    } while (0)

TEST(DeployedSite, APlainSiteServedByNginxAnswersEveryAddressItsPagesGive)
{
    REQUIRE_NGINX(false);
    SITE_REQUIRE_NU_CHECKER();
    DeployedProject project(kHtml, nullptr);
    ASSERT_TRUE(project.Create());
    project.WritePages();
    ASSERT_EQ(project.BuildAll(), std::vector<std::wstring>{});

    tavrotest::NginxServer nginx(project.Html(), false);
    ASSERT_TRUE(nginx.Ready()) << nginx.Logs();
    tavrotest::CurlSession visitor;
    tavrotest::SiteCrawler crawler(visitor, nginx.Origin());
    // The crawl starts from every generated page, so a page nobody links is still fetched. That is
    // why the loop below asks separately whether each address was linked.
    crawler.Crawl(project.PageAddresses());
    EXPECT_EQ(Joined(crawler.Failures()), "") << nginx.Logs();
    // Every page was reached, by its address and through the links.
    for (const char* page : {"/index.html", "/Page2.html", "/contact.html", "/News/Item.html", "/inMaster.html",
                             "/images/photo.png", "/images/default.png", "/styles/project.css"})
        EXPECT_TRUE(Linked(crawler, page)) << page << " was not linked";
    // Another site's address is kept as typed.
    EXPECT_NE(crawler.Pages().at("/index.html").find("href=\"https://Example.com/Path?Q=A\""), std::string::npos);
    // The copies go beside the HTML folder, not into it, so they do not become part of the site
    // being served.
    EXPECT_EQ(tavrotest::NuCheckerErrors(SavePages(crawler, project.Html().parent_path() / "served")), "");
}

TEST(DeployedSite, APhpSiteServedByNginxAndPhpFpmAnswersEveryAddressItsPagesAndItsAdminGive)
{
    REQUIRE_NGINX(true);
    SITE_REQUIRE_NU_CHECKER();
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    DeployedProject project(kPhp, server);
    ASSERT_TRUE(project.Create());
    ASSERT_TRUE(project.AddTables());
    project.WritePages();
    ASSERT_EQ(project.BuildAll(), std::vector<std::wstring>{});
    // Read from the files on disk before the server starts, so it also covers requires that no
    // crawled page would run.
    EXPECT_EQ(Joined(MissingRequires(project.Html())), "");
    // One settings folder, spelled as the framework and the writers spell it.
    EXPECT_TRUE(fs::exists(project.Html() / "config" / "dbconfig.php"));
    EXPECT_FALSE(fs::exists(project.Html() / "Config"));

    tavrotest::NginxServer nginx(project.Html(), true);
    ASSERT_TRUE(nginx.Ready()) << nginx.Logs();
    tavrotest::CurlSession admin;
    // The token goes with each admin post as __token, and the session keeps the sign-in cookie.
    // Without both, the post below would not add a record.
    const std::string token = phpadmin::SignIn(admin, nginx.Origin(), project.Html());
    ASSERT_FALSE(token.empty()) << nginx.Logs();
    // This has to come before the crawl: the list row, the detail page with id=1 and the admin's
    // edit page for that record have nothing to show until a record exists.
    const auto [added, answer] = admin.Post(nginx.Url("/admin/tools/post.php?controller=news&action=add"),
                                            {{"title", "First"}, {"hits", "1"}, {"__token", token}});
    EXPECT_EQ(answer, R"({"State":1})") << nginx.Logs();

    // The crawler uses the signed-in session, so it sees the admin pages themselves.
    tavrotest::SiteCrawler crawler(admin, nginx.Origin());
    std::vector<std::string> starts = project.PageAddresses();
    // The record page answers 404 without a record's id; the list links it
    // with one.
    std::erase(starts, "/detail.php");
    // PageAddresses leaves the admin folder out, so its start page is added by hand and the rest
    // of the back end is found through its links.
    starts.push_back("/admin/default.php");
    crawler.Crawl(starts);
    EXPECT_EQ(Joined(crawler.Failures()), "") << nginx.Logs();
    for (const char* page : {"/index.php", "/Page2.php", "/contact.php", "/News/Item.php", "/inMaster.php",
                             "/detail.php?id=1", "/images/photo.png", "/admin/pages/news.php",
                             "/admin/pages/news_option.php", "/admin/pages/about.php"})
        EXPECT_TRUE(Linked(crawler, page)) << page << " was not linked";
    // The record's edit page as the admin list opens it.
    EXPECT_TRUE(crawler.Pages().count("/admin/pages/news_option.php?option=edit&id=1"));
    EXPECT_EQ(tavrotest::NuCheckerErrors(SavePages(crawler, project.Html().parent_path() / "served")), "");
}

// A picture upload as an edit form sends it, and what must come of it.
struct PictureUpload {
    const char* what;
    bool signedIn;
    const char* token;  // "" for none; "session" for the administrator's own
    std::string name;
    std::string bytes;
    long status;
    const char* saved;  // the saved file's extension, nullptr when refused
};

// The tests compare a row's token with this constant by pointer, not by text. A row that wants the
// administrator's own token must therefore use kSessionToken itself, not a literal "session".
constexpr const char* kSessionToken = "session";
// 2 * 1024 * 1024 is 2,097,152 bytes. PictureUploads builds a file just above it.
constexpr size_t kPictureLimit = 2 * 1024 * 1024;

std::string Gif()
{
    // The length is passed because the data holds zero bytes, at which a plain string constructor
    // would stop. The literal is split before "D" because D is a hex digit and would otherwise be
    // read as part of the escape before it. Change the bytes and the 35 must change too.
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                       "\x00\x02\x02" "D\x01\x00;",
                       35);
}

// As with the GIF, the explicit length of 22 keeps the zero bytes in the string.
std::string Jpeg() { return std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9", 22); }

// The pictures, the disguises and the requests without the right to upload.
std::vector<PictureUpload> PictureUploads(const std::string& png)
{
    // The first 8 bytes are the PNG signature, so the file passes for a picture and is refused for
    // its size (413), not its type (415). Its length is 2,097,160 bytes, 8 more than the limit.
    std::string large = png.substr(0, 8) + std::string(kPictureLimit, '\0');
    // The three accepted rows show that the saved extension follows the content: a GIF sent as
    // index.php is kept as gif, and photo.jpeg becomes jpg. The refused rows differ in one thing
    // each, so the status tells which check answered: 401 for the sign-in, 403 for the token, 415
    // for the content, 413 for the size.
    return {
        {"a PNG", true, kSessionToken, "photo.png", png, 200, "png"},
        {"a GIF whose name climbs out of the folder", true, kSessionToken, "../../index.php", Gif(), 200, "gif"},
        {"a JPEG", true, kSessionToken, "photo.jpeg", Jpeg(), 200, "jpg"},
        {"no sign-in", false, kSessionToken, "photo.png", png, 401, nullptr},
        {"no token", true, "", "photo.png", png, 403, nullptr},
        {"another token", true, "0123456789abcdef", "photo.png", png, 403, nullptr},
        {"a script named as a picture", true, kSessionToken, "shell.png", "<?php echo 'run'; ?>", 415, nullptr},
        {"a file too short to be a picture", true, kSessionToken, "photo.gif", "GIF", 415, nullptr},
        {"a picture above the limit", true, kSessionToken, "large.png", large, 413, nullptr},
    };
}

// Every file below the folder, by its path there.
std::set<std::string> FilesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).generic_string());
    return files;
}

// The upload address the edit page's script posts to, and the address
// that the page's callback shows the saved picture at, both from the page.
std::pair<std::string, std::string> UploadAddresses(const fs::path& html, const std::string& page)
{
    // Read from the built file on disk, so this works before any server runs. The leading slash of
    // the page's address is cut off so that the path joins below the site folder.
    const std::string text = tavrotest::ReadFileBytes(html / page.substr(1));
    std::smatch url;
    std::smatch shown;
    EXPECT_TRUE(std::regex_search(text, url, std::regex("url: '([^']+)'")));
    EXPECT_TRUE(std::regex_search(text, shown, std::regex("attr\\('src', '([^']+)'")));
    // Both are resolved against the page, as a browser would do it. The second is a prefix: the
    // tests append the saved path to it to get the picture's address.
    return {tavrotest::SiteCrawler::Resolve(page, url[1]), tavrotest::SiteCrawler::Resolve(page, shown[1])};
}

// The saved picture's path from the site's root in a JSON answer's field,
// as the page's callback reads it.
std::string SavedPath(const std::string& answer, const char* field)
{
    std::smatch name;
    const std::regex pattern(std::string("\"") + field + "\":\"([^\"]*)\"");
    if (!std::regex_search(answer, name, pattern))
        return {};
    // PHP's JSON writes "/" as "\/".
    return std::regex_replace(name[1].str(), std::regex(R"(\\/)"), "/");
}

// The whole name must match: "upload/", 32 lower-case hex digits, a dot and the given extension.
// So nothing of the name the browser sent can be left in it.
bool NamedByTheServer(const std::string& name, const char* extension)
{
    return std::regex_match(name, std::regex(std::string("upload/[0-9a-f]{32}\\.") + extension));
}

TEST(DeployedSite, APhpSiteTakesPicturesOnlyFromItsAdministratorAndServesThem)
{
    REQUIRE_NGINX(true);
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    DeployedProject project(kPhp, server);
    ASSERT_TRUE(project.Create());
    ASSERT_TRUE(project.AddTables());
    ASSERT_EQ(project.BuildAll(), std::vector<std::wstring>{});
    const auto [uploadUrl, shownAt] = UploadAddresses(project.Html(), "/admin/pages/news_option.php");
    EXPECT_EQ(uploadUrl, "/admin/tools/post.php?controller=adminuser&action=uploadimage");

    tavrotest::NginxServer nginx(project.Html(), true);
    ASSERT_TRUE(nginx.Ready()) << nginx.Logs();
    tavrotest::CurlSession admin;
    const std::string token = phpadmin::SignIn(admin, nginx.Origin(), project.Html());
    ASSERT_FALSE(token.empty()) << nginx.Logs();
    // A session without a sign-in. It sends the request that must get 401 and later fetches the
    // saved pictures, which shows that visitors can see them.
    tavrotest::CurlSession visitor;
    // Taken after the sign-in, so files written by signing in are not counted as uploads.
    const std::set<std::string> before = FilesBelow(project.Html());
    std::set<std::string> saved;
    for (const PictureUpload& upload : PictureUploads(tavrotest::ReadFileBytes(project.Html() / "images" / "default.png"))) {
        tavrotest::CurlSession::Fields fields;
        // A row with an empty token sends no __token field at all, which is a different case from
        // sending a wrong one.
        if (*upload.token)
            fields.push_back({"__token", upload.token == kSessionToken ? token : upload.token});
        const auto [status, answer] = (upload.signedIn ? admin : visitor)
                                          .PostFile(nginx.Url(uploadUrl), fields, {"image", upload.name, upload.bytes});
        EXPECT_EQ(status, upload.status) << upload.what << "\n" << answer << nginx.Logs();
        // The status and the answer's State must agree: a refused upload may not report success,
        // and a taken one has to.
        EXPECT_EQ(answer.find("\"State\":1") != std::string::npos, upload.saved != nullptr) << upload.what << "\n" << answer;
        if (!upload.saved)
            continue;
        const std::string name = SavedPath(answer, "Msg");
        EXPECT_TRUE(NamedByTheServer(name, upload.saved)) << upload.what << "\n" << answer;
        const auto [served, bytes] = visitor.Get(nginx.Url(shownAt + name));
        EXPECT_EQ(served, 200) << upload.what;
        // The extension and the media type are the same word except for jpg, which is served as
        // image/jpeg.
        EXPECT_EQ(visitor.LastContentType(), std::string("image/") + (upload.saved == std::string("jpg") ? "jpeg" : upload.saved))
            << upload.what;
        EXPECT_TRUE(bytes == upload.bytes) << upload.what;
        saved.insert(name);
    }
    // Only the pictures taken were written, each once, under the upload folder.
    std::set<std::string> written;
    const std::set<std::string> after = FilesBelow(project.Html());
    // set_difference needs both ranges sorted, which std::set gives. Comparing its result with the
    // answered names finds a refused file left on disk as well as a picture stored under a second
    // name.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(written, written.end()));
    EXPECT_EQ(written, saved);

    // A record keeps the path; its edit form and the list show the picture.
    ASSERT_FALSE(saved.empty());
    const std::string picture = *saved.begin();
    // The first record of this test's fresh database, so the edit form below is opened with id=1.
    const auto [added, answer] = admin.Post(nginx.Url("/admin/tools/post.php?controller=news&action=add"),
                                            {{"title", "With a picture"}, {"pic", picture}, {"__token", token}});
    EXPECT_EQ(answer, R"({"State":1})") << nginx.Logs();
    const auto [opened, form] = admin.Get(nginx.Url("/admin/pages/news_option.php?option=edit&id=1"));
    EXPECT_NE(form.find("<img src=\"../../" + picture + "\""), std::string::npos) << form;
    const auto [listed, rows] = admin.Post(nginx.Url("/admin/tools/post.php?controller=news&action=list"), {{"__token", token}});
    // The list is JSON, where PHP writes "/" as "\/", so the expected path is escaped the same
    // way: upload/a.png is looked for as upload\/a.png.
    EXPECT_NE(rows.find("\"pic\":\"" + std::regex_replace(picture, std::regex("/"), "\\/") + "\""), std::string::npos)
        << rows;
}

// A page of the test's own that signs Chromium in as the administrator,
// opens the news table's edit form in a frame, picks the picture on the
// form's picker as a person would, and shows the path the form then holds
// and the address its picture shows.
std::string UploadProbe(const std::string& png)
{
    // The raw string is closed twice to put in the Base64 picture and the password. Setting files
    // from a script fires no event, so the page sends "change" itself, then looks every 50 ms
    // until the form's input holds a path. Reaching into the frame works because probe and form
    // come from the same origin.
    return R"js(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>probe</title></head><body>
<script>
const png = ')js" + tavrotest::Base64(png) + R"js(';
function report(text) {
  const pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = text;
  document.body.appendChild(pre);
}
async function signIn() {
  const login = await (await fetch('/admin/login.php')).text();
  const token = login.match(/name="__token" value="([0-9a-f]+)"/)[1];
  await fetch('/admin/login.php', { method: 'POST', body: new URLSearchParams(
      { action: 'login', name: 'owner', password: ')js" + phpadmin::kPassword + R"js(', __token: token }) });
}
function pick(frame) {
  const page = frame.contentWindow.document;
  const files = new DataTransfer();
  files.items.add(new File([Uint8Array.from(atob(png), c => c.charCodeAt(0))], 'photo.png', { type: 'image/png' }));
  const picker = page.querySelector('input._imagePicker');
  picker.files = files.files;
  picker.dispatchEvent(new Event('change'));
  const holder = page.querySelector('.form-image');
  const wait = setInterval(() => {
    const path = holder.querySelector('input').value;
    if (path) {
      clearInterval(wait);
      report(path + ' ' + holder.querySelector('img').getAttribute('src'));
    }
  }, 50);
}
signIn().then(() => {
  const frame = document.createElement('iframe');
  frame.onload = () => pick(frame);
  frame.src = '/admin/pages/news_option.php';
  document.body.appendChild(frame);
}).catch(error => report('failed: ' + error));
</script>
</body></html>
)js";
}

// The PHP upload test posts by hand; this one runs the edit form's own script in a browser, from
// the picker to the picture shown.
TEST(DeployedSite, APhpEditFormUploadsThePictureItsAdministratorPicks)
{
    REQUIRE_NGINX(true);
    SITE_REQUIRE_TOOL("chromium");
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    DeployedProject project(kPhp, server);
    ASSERT_TRUE(project.Create());
    ASSERT_TRUE(project.AddTables());
    ASSERT_EQ(project.BuildAll(), std::vector<std::wstring>{});
    const std::string png = tavrotest::ReadFileBytes(project.Html() / "images" / "default.png");
    // Written into the site after the build, so that it is served from the same origin as the
    // admin pages and shares their sign-in cookie.
    tavrotest::WriteFileBytes(project.Html() / "upload-probe.html", UploadProbe(png));

    tavrotest::NginxServer nginx(project.Html(), true);
    ASSERT_TRUE(nginx.Ready()) << nginx.Logs();
    tavrotest::CurlSession visitor;
    // Signs in once outside the browser, so a broken login stops the test here with the server's
    // logs and not as an empty probe.
    ASSERT_FALSE(phpadmin::SignIn(visitor, nginx.Origin(), project.Html()).empty()) << nginx.Logs();
    // The virtual time budget lets the page's fetches and timers run for up to 10,000 ms of page
    // time before the DOM is printed.
    const std::string dom = tavrotest::RunChromium(project.Html().parent_path(),
                                                   "--virtual-time-budget=10000 --dump-dom", nginx.Url("/upload-probe.html"));
    std::smatch shown;
    // The first group is the path the form would store, the second the address its picture uses.
    // The form sits two folders down, so they must differ by "../../".
    ASSERT_TRUE(std::regex_search(dom, shown, std::regex("<pre id=\"probe\">(upload/[0-9a-f]{32}\\.png) ([^<]*)</pre>")))
        << dom << nginx.Logs();
    EXPECT_EQ(shown[2].str(), "../../" + shown[1].str());
    const auto [status, bytes] = visitor.Get(nginx.Url(tavrotest::SiteCrawler::Resolve("/admin/pages/news_option.php", shown[2])));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(bytes == png);
}

// Files the site wrote between two looks, but for the hosting's own (the
// host program in bin, the sign-in key in App_Data).
std::set<std::string> WrittenBySite(const std::set<std::string>& before, const std::set<std::string>& after)
{
    std::set<std::string> written;
    for (const std::string& file : after)
        if (!before.count(file) && file.rfind("bin/", 0) != 0 && file.rfind("App_Data/", 0) != 0)
            written.insert(file);
    return written;
}

TEST(DeployedSite, AnAspNetSiteTakesPicturesOnlyFromItsAdministratorAndServesThem)
{
    SITE_REQUIRE_TOOL("mcs");
    SITE_REQUIRE_TOOL("mono");
    DeployedProject project(kAspNet, nullptr);
    ASSERT_TRUE(project.Create());
    ASSERT_TRUE(project.AddTables());
    ASSERT_EQ(project.BuildAll(), std::vector<std::wstring>{});
    const auto [uploadUrl, shownAt] = UploadAddresses(project.Html(), "/admin/pages/news_option.aspx");
    EXPECT_EQ(uploadUrl, "/admin/tools/UpLoadImage.ashx");
    // There is no database to check a password against, so this page calls the site's own SignIn
    // directly and gives the browser the cookies a login would.
    tavrotest::WriteFileBytes(project.Html() / "admin" / "test-signin.aspx",
                              "<%@ Page Language=\"C#\" %><% QVServers.Security.SignIn(Context, \"owner\"); %>ok");
    // How an admin page shows stored picture paths.
    tavrotest::WriteFileBytes(project.Html() / "admin" / "pages" / "test-pictures.aspx",
                              "<%@ Page Language=\"C#\" Inherits=\"QVServers.Pages.ABPage\" %>"
                              "<% foreach (string p in new[] { \"upload/a.png\", \"/images/b.png\", \"https://x.test/c.png\","
                              " \"javascript:alert(1)\", \"\" }) Response.Write(GetImagePath(p) + \"|\"); %>");

    // The visitor's requests go before the sign-in: the host is one browser.
    const std::vector<PictureUpload> uploads =
        PictureUploads(tavrotest::ReadFileBytes(project.Html() / "images" / "default.png"));
    // Pointers into uploads, which must therefore stay alive and unchanged while this list is in
    // use. The null entry marks the place of the sign-in request.
    std::vector<const PictureUpload*> order;
    for (const PictureUpload& upload : uploads)
        if (!upload.signedIn)
            order.push_back(&upload);
    // The index of the sign-in is the number of visitor uploads before it. With the present list
    // that is 1: order[0] is the upload without a sign-in, order[1] the sign-in, and the other
    // eight uploads follow.
    const size_t signIn = order.size();
    order.push_back(nullptr);
    for (const PictureUpload& upload : uploads)
        if (upload.signedIn)
            order.push_back(&upload);
    std::vector<std::string> requests;
    for (const PictureUpload* upload : order) {
        if (!upload) {
            requests.push_back("GET /admin/test-signin.aspx");
            continue;
        }
        // All requests are put together before the host starts, when the session's token does not
        // exist yet. The row therefore names the QVToken cookie for the host to fill in.
        const std::string token = upload->token == kSessionToken ? "{cookie:QVToken}" : upload->token;
        requests.push_back(tavrotest::UploadRequest(uploadUrl, "image", upload->name, upload->bytes,
                                                    *upload->token ? "__token=" + token : ""));
    }
    // Put last, so that its answer is answers.back() and the earlier answers keep the same index
    // as order.
    requests.push_back("GET /admin/pages/test-pictures.aspx");
    // Taken after the two test pages were written, so they do not count as files the site wrote.
    const std::set<std::string> before = FilesBelow(project.Html());
    const std::vector<tavrotest::HostedAnswer> answers = tavrotest::AskAspNetSite(project.Html(), requests);
    ASSERT_EQ(answers.size(), requests.size()) << answers.back().body;
    // Five paths, each followed by "|". The relative one is rooted, the rooted and the https ones
    // stay as they are, and the javascript address and the empty path both give nothing, which
    // leaves the three bars at the end.
    EXPECT_EQ(answers.back().body, "/upload/a.png|/images/b.png|https://x.test/c.png|||");

    std::set<std::string> saved;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i == signIn)
            continue;
        const PictureUpload& upload = *order[i];
        const std::string& answer = answers[i].body;
        EXPECT_EQ(answers[i].status, upload.status) << upload.what << "\n" << answer;
        EXPECT_EQ(answer.find("\"State\":1") != std::string::npos, upload.saved != nullptr) << upload.what << "\n" << answer;
        if (!upload.saved)
            continue;
        const std::string name = SavedPath(answer, "Path");
        // Stops the test on a wrong name, before that name is used to build a path on disk.
        ASSERT_TRUE(NamedByTheServer(name, upload.saved)) << upload.what << "\n" << answer;
        // IIS serves the site's files as they are on the disk.
        EXPECT_TRUE(tavrotest::ReadFileBytes(project.Html() / (shownAt + name).substr(1)) == upload.bytes) << upload.what;
        saved.insert(name);
    }
    EXPECT_EQ(WrittenBySite(before, FilesBelow(project.Html())), saved);
}

// The addresses a page gives that should be files of the site, resolved
// against the page and looked for on the disk in exactly that spelling.
std::vector<std::string> MissingFiles(const fs::path& html, const std::string& page, const std::string& body)
{
    std::vector<std::string> missing;
    for (const std::string& address : tavrotest::SiteCrawler::AddressesIn(body, false)) {
        const std::string resolved = tavrotest::SiteCrawler::Resolve(page, address);
        // The query is cut off before looking on disk. An empty path or one that ends in a slash
        // names no file and is passed over.
        const std::string path = resolved.substr(0, resolved.find('?'));
        if (!path.empty() && path.back() != '/' && !fs::exists(html / path.substr(1)))
            missing.push_back(path + " (from " + page + ")");
    }
    return missing;
}

// No IIS here: ASP.NET's own hosting under mono renders the pages, the
// admin pages a signed-in administrator sees without the database among
// them; their addresses name files of the site, and they validate.
TEST(DeployedSite, AnAspNetSiteRenderedByItsHostingValidatesAndLinksItsFiles)
{
    SITE_REQUIRE_TOOL("mcs");
    SITE_REQUIRE_TOOL("mono");
    SITE_REQUIRE_NU_CHECKER();
    DeployedProject project(kAspNet, nullptr);
    ASSERT_TRUE(project.Create());
    ASSERT_TRUE(project.AddTables());
    project.WritePages();
    ASSERT_EQ(project.BuildAll(), std::vector<std::wstring>{});
    // A page of the test's own signs the browser in, as the login page would
    // with a database.
    tavrotest::WriteFileBytes(project.Html() / "admin" / "test-signin.aspx",
                              "<%@ Page Language=\"C#\" %><% QVServers.Security.SignIn(Context, \"owner\"); %>ok");
    // addresses and requests run in step, and the answers come back in the same order, so the
    // three lists are read with one index. Add to one and the others must follow.
    std::vector<std::string> addresses = project.PageAddresses();
    const std::vector<std::string> admin = {"/admin/default.aspx", "/admin/pages/news.aspx",
                                            "/admin/pages/news_option.aspx"};
    std::vector<std::string> requests;
    for (const std::string& address : addresses)
        requests.push_back("GET " + address);
    // Placed after the visitor's pages and before the admin's, so the site's pages are rendered
    // for a visitor and the admin pages for a signed-in administrator.
    requests.push_back("GET /admin/test-signin.aspx");
    for (const std::string& address : admin)
        requests.push_back("GET " + address);
    const std::vector<tavrotest::HostedAnswer> answers = tavrotest::AskAspNetSite(project.Html(), requests);
    ASSERT_EQ(answers.size(), requests.size()) << answers.back().body;
    addresses.push_back("/admin/test-signin.aspx");
    addresses.insert(addresses.end(), admin.begin(), admin.end());

    const fs::path served = project.Html().parent_path() / "served";
    // No clearing is needed: the folder lies inside the project's own, which DeployedProject
    // emptied at the start.
    fs::create_directories(served);
    std::vector<fs::path> pages;
    std::vector<std::string> missing;
    for (size_t i = 0; i < answers.size(); ++i) {
        // The sign-in page answers a bare "ok" with no title, so it is left out of the checks on
        // real pages.
        if (addresses[i] == "/admin/test-signin.aspx")
            continue;
        EXPECT_EQ(answers[i].status, 200) << addresses[i] << "\n" << answers[i].body;
        EXPECT_TRUE(std::regex_search(answers[i].body, std::regex("<title>[^<]*\\S[^<]*</title>")))
            << addresses[i] << "\n" << answers[i].body;
        // Missing files are gathered over all pages and compared once at the end, so one run names
        // every broken link with the page it came from.
        const std::vector<std::string> gone = MissingFiles(project.Html(), addresses[i], answers[i].body);
        missing.insert(missing.end(), gone.begin(), gone.end());
        std::string name = addresses[i];
        std::replace(name.begin(), name.end(), '/', '_');
        pages.push_back(served / (name + ".html"));
        tavrotest::WriteFileBytes(pages.back(), answers[i].body);
    }
    EXPECT_EQ(Joined(missing), "");
    EXPECT_EQ(tavrotest::NuCheckerErrors(pages), "");
}

}
