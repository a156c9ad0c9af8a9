// Generated ASP.NET pages: the fixture project's pages written by the page
// writer with inline page code on and off, their directives, classes, data
// loading, event calls and markup expressions, and a compile with mcs of
// every class and every code snippet of the markup against the framework
// of the shipped skeleton.
#include "generate/CAspNetWrite.h"
#include "ShippedSkeleton.h"
#include "generate/CPageWrite.h"

#include "AspNetFixture.h"
#include "generate/CSiteServices.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TemplateFields.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CConfigStore.h"
#include "store/CTemplateRecord.h"
#include "store/MasterPageEntry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>

namespace fs = std::filesystem;
using aspnettest::NewsBinding;

namespace asp_net_page_test {

// Quotes and backslashes of designer texts must reach C# escaped.
constexpr const wchar_t* kDesignerText = L"say \"hi\" C:\\x\\";
// The first ten characters, in upper case, give _C0FFEE0011_tmp, the name under which pages hold
// the card.
constexpr const wchar_t* kCardGuid = L"c0ffee00112233445566778899aabbcc";
// Both the registered master page and the page that uses it refer to this key, so it must stay the
// same in the two places.
constexpr const wchar_t* kMasterKey = L"\\site\\main.mqel";

ServerEventRecord Event(const wchar_t* className, const wchar_t* function, std::vector<EventParamRecord> parameters)
{
    ServerEventRecord event;
    event.className = className;
    event.mainFunction = function;
    event.parameters = std::move(parameters);
    return event;
}

EventPropertyRecord Call(const wchar_t* id, const wchar_t* eventKey, std::vector<NamedValue> values = {})
{
    EventPropertyRecord call;
    call.identifier = id;
    // This is the key in serverEvents. The identifier above names the generated variable by its
    // first ten characters, callaaaaaa01 giving event_CALLAAAAAA.
    call.name = eventKey;
    call.values = std::move(values);
    return call;
}

CDataSourceBinding AboutBinding()
{
    // Starts as a news binding, so the table name, id and columns must all be replaced to point it
    // at the single-record table.
    CDataSourceBinding about = NewsBinding(L"aboutb0001", BindingMode::Single);
    about.script.tableName = L"about";
    about.script.tableId = L"about-guid";
    about.script.columns = {L"text"};
    return about;
}

void Bound(CElemeBaseAttrModel* e, const wchar_t* text)
{
    // The sample text and the template differ, so a page showing sample would mean that the field
    // references were not used.
    e->text = L"sample";
    e->dataTextTemplate = text;
}

// A complete small site for the page tests. The constructor sets the code placement, registers the
// events and writes the master page and the card; index and news are written later by the tests,
// since they build on both.
struct Pages {
    explicit Pages(int inlineCode)
    {
        // The setting lives in the shared site services and outlasts this object, so it is set
        // before anything is written and again for each new Pages.
        SiteServices().GetConfig().iisExpress.pageCodePlacement = inlineCode;
        CProjectModel& project = s.site.Project();
        // A required string read from the query, with the designer text as its default. The quotes
        // and backslashes have to survive into the generated call as C# escapes.
        EventParamRecord to{L"To", WhereSource::QueryString, kDesignerText, 1, L"", 1};
        EventParamRecord count{L"count", WhereSource::None, L"", 0, L"", 0};
        ServerEventRecord mailer = Event(L"Mailer", L"Send", {to, count});
        // Send takes a string and an int to match the two parameters, so the generated calls
        // compile against this class.
        mailer.logicScript = L"using QVServers.Pages;\r\n"
                             L"namespace QVServers.BLLEvents {\r\n"
                             L"    public class Mailer : SYSBLL {\r\n"
                             L"        public object Send(string to, int count) { return to; }\r\n"
                             L"    }\r\n"
                             L"}\r\n";
        mailer.dataScript = L"namespace QVServers.DALEvents {\r\n    public class Mailer {}\r\n}\r\n";
        // servers.ashx uses the whole identifier in lower case as its case label and the first six
        // characters in the variable e_AB12CD.
        mailer.identifier = L"AB12CD34EF56AB12CD34EF56AB12CD34";
        project.serverEvents[L"mailer"] = mailer;
        // The script is only a method, without a namespace or class. As the class is common, the
        // writer has to supply the surrounding Common class.
        ServerEventRecord ping = Event(L"common", L"Ping", {});
        ping.identifier = L"C0440000000000000000000000000001";
        ping.logicScript = L"        public object Ping() { return 1; }\r\n";
        project.serverEvents[L"ping"] = ping;
        // There is no class and x is not a built-in function, so a page calling this event gets a
        // WriteError line and no event object.
        project.serverEvents[L"missing"] = Event(L"", L"x", {});
        project.serverEvents[L"missing"].identifier = L"0000000000000000000000000000000A";
        EventParamRecord low{L"low", WhereSource::None, L"1", 0, L"", 0};
        EventParamRecord high{L"high", WhereSource::None, L"9", 0, L"", 0};
        // There is no class here either, but sys_random is built in, so the call goes to SysEvent
        // with the constants 1 and 9.
        project.serverEvents[L"random"] = Event(L"", L"sys_random", {low, high});
        // This differs from the event above only in its last character, so the case label needs
        // the whole identifier to tell the two apart.
        project.serverEvents[L"random"].identifier = L"0000000000000000000000000000000B";
        // Post moves the event into PostAsyn, which otherwise would have no case to show.
        project.serverEvents[L"random"].requestType = EventMethod::Post;
        AddMaster();
        AddCard();
    }

    std::wstring BinPath(const std::wstring& relative) const { return s.site.PagePath(relative); }

    void Name(sitetest::TestPage& page, const std::wstring& relative, int type, const std::wstring& guid)
    {
        page.data.filePath = BinPath(relative);
        page.data.name = GetFileNameOfPath(relative);
        page.data.pageType = type;
        page.data.guid = guid;
    }

    void Write(const CElementList& elements, CPageData& data, std::map<std::wstring, CRowIdEntry>& rows)
    {
        // The path is taken relative to the page folder first and then turned into the output path
        // for the page type, which is how card.tqel ends up as card_tmp.aspx.
        const std::wstring output = CPageWrite::GetOutputPath(
            s.site.WinFolder(), s.site.Project().MakeBinRelativePath(data.filePath), data.pageType, 1);
        // Pages such as sub\news.qel go into folders that need not exist yet.
        EnsureParentFolder(output);
        CPageWrite writer(&elements, &data, nullptr);
        // The row map has to be set before Run, which lays out the elements by their rows.
        writer.SetRowMap(&rows);
        writer.Run(output);
    }

    void Write(sitetest::TestPage& page) { Write(page.elements, page.data, page.rows); }

    void AddMaster()
    {
        auto master = std::make_unique<MasterPageEntry>();
        master->pageData = std::make_shared<CPageData>();
        master->pageData->guid = L"FEDCBA9876543210FEDCBA9876543210";
        master->pageData->filePath = BinPath(L"site\\main.mqel");
        master->pageData->name = L"main.mqel";
        master->pageData->pageType = PageType::Master;
        // This binding makes the master class load the page record itself, so its OnInit sets the
        // data source name to News.
        master->pageData->dataLists.push_back(NewsBinding(aspnettest::kPageRecordId, BindingMode::Source));
        auto* container = new CElemeBaseAttrModel;
        container->masterContainer = 1;
        container->width = sitetest::Px(300);
        container->height = sitetest::Px(100);
        container->rowId = L"m1";
        // The container is listed in row m1 as well as in the element list; its rowId and this
        // entry have to agree.
        master->rows[L"m1"].members[container->GetId()] = {};
        master->elements.push_back(container);
        // Remembered before the entry is handed over, because WriteNews needs the id to place
        // content in this container.
        masterContainer = container->GetId();
        // Written while the entry is still owned here; the next line moves it into the project.
        Write(master->elements, *master->pageData, master->rows);
        s.site.Project().SetMasterPage(kMasterKey, std::move(master));
    }

    // A template whose own page lists news; its markup for instances is
    // cached.
    void AddCard()
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->name = L"card";
        record->pageData = std::make_shared<CPageData>();
        record->pageData->pageType = PageType::Template;
        record->pageData->guid = kCardGuid;
        record->pageData->filePath = BinPath(L"card.tqel");
        record->pageData->name = L"card.tqel";
        auto entry = std::make_unique<TemplateCacheEntry>();
        // Pages that use the card take this cached markup, while the card's own page below is
        // built from its elements.
        entry->th = L"<div class=\"card\">card</div>";
        s.site.Project().SetTemplateCode(kCardGuid, std::move(entry));

        sitetest::TestPage page;
        Name(page, L"card.tqel", PageType::Template, kCardGuid);
        // The binding goes to the local page that is written now, not to the page data kept in the
        // record.
        page.data.dataLists.push_back(AboutBinding());
        Bound(page.Add(ElemeKind::Span, 0, 0, 100, 20, L"c1"), L"[@text]");
        CElemeBaseAttrModel* list = page.Add(ElemeKind::Div, 0, 20, 300, 100, L"c2");
        // The list uses the shared id that news.qel lists too, so the generated News class must
        // hold one method for both.
        list->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(aspnettest::kSharedId, BindingMode::List));
        Bound(page.Add(ElemeKind::Span, 0, 0, 100, 20, L"c3", list), L"<@title>");
        cardList = list->GetId();
        Write(page);
        // Only after the page is written are its elements handed to the template record. Swapping
        // leaves the local page with the record's empty list, so the elements are not held in two
        // places.
        record->elements.swap(page.elements);
        record->rows = page.rows;
        // Registered under the name that index.qel gives its template elements.
        s.site.Project().SetTemplate(L"card", std::move(record));
    }

    // index.qel in BIN: page records, system and page values, a paged list,
    // a list of a deleted table, a record element with its own event call,
    // the card twice and the page's event calls.
    void WriteIndex()
    {
        sitetest::TestPage page;
        Name(page, L"index.qel", PageType::Normal, L"1DEA0000111122223333444455556666");
        page.data.dataLists.push_back(NewsBinding(aspnettest::kPageRecordId, BindingMode::Source));
        // The same binding is used again by a record element below, once for the page and once for
        // a part of it.
        page.data.dataLists.push_back(aspnettest::WhereRecordBinding());
        page.data.dataLists.push_back(AboutBinding());
        // Listing title here makes the page also store it as a system value, through AddSysValue.
        page.data.globalFields = {L"title"};
        // The first call passes values, one to be escaped and one that becomes DateTime.Now. The
        // second uses the same event again and needs its own variable. The third names a missing
        // function, and the fourth a built-in one.
        page.data.eventProperties1 = {
            Call(L"callaaaaaa01", L"mailer", {{L"note", kDesignerText, 1}, {L"when", L"now", 2}}),
            Call(L"callbbbbbb02", L"mailer"), Call(L"callcccccc03", L"missing"), Call(L"calldddddd04", L"random")};
        Bound(page.Add(ElemeKind::Span, 0, 0, 300, 20, L"r1"), L"[@title] ip @sys_ip");
        CElemeBaseAttrModel* paged = page.Add(ElemeKind::Div, 0, 20, 300, 100, L"r2");
        paged->dataBinding = std::make_unique<CDataSourceBinding>(aspnettest::PagedBinding());
        Bound(page.Add(ElemeKind::Span, 0, 0, 100, 20, L"r3", paged), L"<@f_index:@title>");
        // Stays empty until this line, so tests may only build names from pagedList after
        // WriteIndex.
        pagedList = paged->GetId();
        CElemeBaseAttrModel* gone = page.Add(ElemeKind::Div, 0, 120, 300, 40, L"r4");
        gone->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(L"gone000001", BindingMode::List));
        // An id that no table has makes the writer comment the list out behind an error text.
        gone->dataBinding->script.tableId = L"deleted-guid";
        CElemeBaseAttrModel* record = page.Add(ElemeKind::Div, 0, 160, 300, 40, L"r5");
        record->dataBinding = std::make_unique<CDataSourceBinding>(aspnettest::WhereRecordBinding());
        // This call runs inside a method that returns the record, so an event that ends the script
        // has to leave with return null instead of a plain return.
        record->eventProperties = {Call(L"itemeeeeee05", L"mailer")};
        Bound(page.Add(ElemeKind::Span, 0, 0, 100, 20, L"r6", record), L"@title");
        // Two cards in separate rows share one template object. The page class may declare its
        // property only once, or it would not compile.
        for (const wchar_t* row : {L"t1", L"t2"}) {
            CElemeBaseAttrModel* card = page.Add(ElemeKind::Template, 0, 200, 200, 40, row);
            TemplateNameOf(*card) = L"card";
            // Types 1, 5 and 2 cover an escaped string, a no word that becomes 0 and a date text
            // that is converted with ToDateTime.
            card->namedValues = {{L"caption", kDesignerText, 1}, {L"hot", L"否", 5}, {L"when", L"2020-1-2", 2}};
        }
        Write(page);
    }

    // news.qel in a sub-folder on the master page, listing the binding the
    // card lists too.
    void WriteNews()
    {
        sitetest::TestPage page;
        Name(page, L"sub\\news.qel", PageType::Normal, L"2EEE0000111122223333444455556666");
        page.data.masterPagePath = kMasterKey;
        CElemeBaseAttrModel* holder = page.Add(ElemeKind::Div, 0, 0, 300, 100, L"h1");
        // Taking over the id of the master's container ties this content to its place on the
        // master page, so AddMaster must have run before.
        holder->elementId = masterContainer;
        CElemeBaseAttrModel* list = page.Add(ElemeKind::Div, 0, 0, 300, 100, L"h2", holder);
        list->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(aspnettest::kSharedId, BindingMode::List));
        Bound(page.Add(ElemeKind::Span, 0, 0, 100, 20, L"h3", list), L"@title");
        Write(page);
    }

    void WriteAll()
    {
        WriteIndex();
        WriteNews();
        CAspNetWrite writer(&s.site.Project());
        // Runs after both pages are written. The events used by the pages have their class files
        // by then, and this step must neither repeat them nor set their flags again.
        writer.GenerateServerCode(nullptr);
    }

    std::string Read(const std::string& relative) const { return s.site.Read(relative); }

    aspnettest::AspNetSite s;
    // Set by AddMaster and read by WriteNews.
    std::wstring masterContainer;
    // Set by AddCard, so it is ready as soon as the object is built.
    std::wstring cardList;
    // Filled in by WriteIndex, and again with each further call.
    std::wstring pagedList;
};

std::string El10(const std::wstring& id) { return os::ToUtf8(CAspNetWrite::ElementShortId(id)); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The class a snippet of the page's markup runs in: the page's own class,
// or for inline page code a class made of the page's server script.
struct MarkupClasses {
    // Collects the classes of all pages added so far, to be compiled as a single source file.
    std::string code;
    // Numbers the pages, so that InlinePage0 and Markup0 of the first page do not clash with those
    // of the next.
    int next = 0;

    // Code-behind pages lead to one class, such as Markup0 derived from _index. An inline page
    // leads to two: InlinePage0 holds its server script and derives from the class in Inherits,
    // and Markup0 derives from InlinePage0. Either way the snippets can reach the protected
    // members of the page, as they do in ASP.NET.
    void Add(const std::string& aspx)
    {
        const std::smatch directive = Match(aspx, R"re(<%@ Page [^>]*Inherits="([^"]+)")re");
        std::string owner = directive[1].str();
        const size_t script = aspx.find("<script runat=\"server\">");
        const int n = next++;
        if (script != std::string::npos) {
            // Skips the rest of the line with the script tag, so that only the C# between the tags
            // is copied.
            const size_t body = aspx.find('\n', script) + 1;
            const std::string inlineClass = "InlinePage" + std::to_string(n);
            code += "public partial class " + inlineClass + " : " + owner + " {\n" +
                    aspx.substr(body, aspx.find("</script>") - body) + "}\n";
            owner = inlineClass;
        }
        code += "public class Markup" + std::to_string(n) + " : " + owner + " {\n    public void Render() {\n" +
                Snippets(aspx) + "    }\n}\n";
    }

    // The result points into the given text, which therefore has to live longer than the match.
    static std::smatch Match(const std::string& text, const char* pattern)
    {
        std::smatch m;
        std::regex_search(text, m, std::regex(pattern));
        return m;
    }

    // Output tags become writes; code blocks stay as they are; directives,
    // server comments and the server script are no markup.
    static std::string Snippets(const std::string& aspx)
    {
        std::string out;
        size_t at = 0;
        while ((at = aspx.find("<%", at)) != std::string::npos) {
            // A commented list contains ordinary blocks. Jumping to the closing mark skips them
            // together, so a list of a deleted table never reaches the compiler, where its missing
            // members would be errors.
            if (aspx.compare(at, 4, "<%--") == 0) {
                at = aspx.find("--%>", at);
                continue;
            }
            const size_t end = aspx.find("%>", at);
            const std::string block = aspx.substr(at + 2, end - at - 2);
            // Moves on before the block is judged, so that skipping a directive cannot loop
            // forever.
            at = end + 2;
            if (block.empty() || block[0] == '@')
                continue;
            // Output tags are written with a space before the equals sign. A block " = X " becomes
            // a Write call around X, while " } " is copied and closes the brace that an earlier
            // block opened.
            const size_t first = block.find_first_not_of(" ");
            if (block[first] == '=')
                out += "        Write(" + block.substr(first + 1) + ");\n";
            else
                out += "        " + block + "\n";
        }
        return out;
    }
};

// The namespaces the shipped Web.config gives every page of a site.
std::string PageNamespaces()
{
    const std::string config = tavrotest::ReadFileBytes(sitetest::SourceDir() / "data/Web.config");
    // The iterator below refers to both this pattern and the config text, so each is a named
    // variable and not a temporary.
    const std::regex name(R"re(<add namespace="([^"]+)")re");
    std::string usings = "using System;\n";
    for (auto it = std::sregex_iterator(config.begin(), config.end(), name); it != std::sregex_iterator(); ++it)
        usings += "using " + (*it)[1].str() + ";\n";
    return usings;
}

// The leading space lets the results be joined directly to a command line, and the quotes keep a
// path with spaces in one piece.
std::string Quoted(const fs::path& path) { return " '" + path.string() + "'"; }

TEST(AspNetPage, CodeBehindPagesAndTheirTexts)
{
    Pages p(0);
    p.WriteAll();
    const std::string index = p.Read("HTML/index.aspx.cs");
    // Taken after WriteAll, which sets pagedList.
    const std::string paged = El10(p.pagedList);
    struct Case {
        std::string file;
        std::string part;
    };
    // Each row is a fragment that the named file must contain. Binding ids are cut to six
    // characters in upper case, a1b2c3d4e5f6 giving Get_A1B2C3_List, while element and call ids
    // keep ten. The paged list passes its page size and a ref for the page count, then stores both
    // as system values. Its constant condition on title adds no argument.
    const Case cases[] = {
        {"HTML/index.aspx", "<%@ Page Language=\"C#\" AutoEventWireup=\"true\" CodeFile=\"index.aspx.cs\" Inherits=\"_index\" %>\r\n"},
        {"HTML/index.aspx.cs", "public partial class _index : BPage {\r\n"},
        {"HTML/index.aspx.cs", "\t\tint pages = 0;\r\n\t\tint size = 10;\r\n"},
        {"HTML/index.aspx.cs", "\t\tlist_" + paged + " = BLL.News.Get_A1B2C3_List(GetValue<int>(\"pageid\",1), size, ref pages,"
                               "GetValue<int>(\"Get\",0));\r\n\t\tthis.AddSysValue(\"pages\",pages);\r\n"
                               "\t\tthis.AddSysValue(\"size\",size);\r\n"},
        {"HTML/index.aspx.cs", "\t\tthis.SetDataSourceName(\"News\");\r\n\t\tvar _PAGEIDinfo = BLL.News.GetInfo(this._ID);\r\n"},
        {"HTML/index.aspx.cs", "\t\tvar _WHEREQinfo = BLL.News.Get_WHEREQ_Info(GetValue<int>(\"id\",0));\r\n"
                               "\t\tif(_WHEREQinfo == null) WriteError();\r\n"
                               "\t\tthis.SetPageValue(\"title\", _WHEREQinfo.title);\r\n"
                               "\t\tthis.SetPageValue(\"number\", _WHEREQinfo.number);\r\n"
                               "\t\tthis.AddSysValue(\"title\", _WHEREQinfo.title);\r\n"},
        {"HTML/index.aspx.cs", "\t\tvar _ABOUTBinfo = BLL.About.GetInfo();\r\n"},
        {"HTML/index.aspx.cs", "\tprotected CardTemplatePage _C0FFEE0011_tmp { get; private set; }\r\n"},
        {"HTML/index.aspx.cs", "\t\t_C0FFEE0011_tmp = new CardTemplatePage();\r\n\t    _C0FFEE0011_tmp.AddPage(this);\r\n"
                               "\t\t_C0FFEE0011_tmp.AddPagePropertyValue(\"caption\",\"say \\\"hi\\\" C:\\\\x\\\\\");\r\n"
                               "\t\t_C0FFEE0011_tmp.AddPagePropertyValue(\"hot\",0);\r\n"
                               "\t\t_C0FFEE0011_tmp.AddPagePropertyValue(\"when\",\"2020-1-2\".ToDateTime());\r\n"
                               "\t\t_C0FFEE0011_tmp.Exec();\r\n"},
        {"HTML/index.aspx.cs", "\t\tvar event_CALLAAAAAA = new QVServers.BLLEvents.Mailer();\r\n"
                               "\t\tevent_CALLAAAAAA.AddPage(this);\r\n"
                               "\t\tevent_CALLAAAAAA.AddPropertyValue(\"note\",\"say \\\"hi\\\" C:\\\\x\\\\\");\r\n"
                               "\t\tevent_CALLAAAAAA.AddPropertyValue(\"when\",DateTime.Now);\r\n"
                               "\t\tevent_CALLAAAAAA.Send(GetValue<string>(\"to\",\"say \\\"hi\\\" C:\\\\x\\\\\", true), 0);\r\n"
                               "\t\tif(event_CALLAAAAAA.IsEndScript) return;\r\n"
                               "\t\tvar event_CALLBBBBBB = new QVServers.BLLEvents.Mailer();\r\n"},
        {"HTML/index.aspx.cs", "\t\tWriteError(\"无法找到函数\\\"x\\\"\");\r\n"
                               "\t\tvar event_CALLDDDDDD = new QVServers.BLLEvents.SysEvent();\r\n"},
        {"HTML/index.aspx.cs", "\t\tevent_CALLDDDDDD.sys_random(1, 9);\r\n"},
        {"HTML/index.aspx.cs", "\t\tevent_ITEMEEEEEE.SetItemPageValue(info);\r\n"},
        {"HTML/index.aspx.cs", "\t\tif(event_ITEMEEEEEE.IsEndScript) return null;\r\n"},
        {"HTML/index.aspx", "<% for( var f_index_" + paged + " = 0; f_index_" + paged + " < list_" + paged +
                                ".Count; f_index_" + paged + "++) {\r\n           var info_" + paged +
                                " = this.GetInfo" + paged + "(list_" + paged + ",f_index_" + paged + ");%>\r\n"},
        {"HTML/index.aspx", "<span class=\"_sys_error\">当前列表数据源已经不存在！</span><%--"},
        {"HTML/index.aspx", "<% }%>\r\n--%>"},
        {"HTML/index.aspx", "<% = Request_UserHostAddress %>"},
        {"HTML/index.aspx", "<% = GetPageValue(\"title\") %>"},
        {"HTML/sub/news.aspx", "CodeFile=\"news.aspx.cs\" Inherits=\"_news\""},
        {"HTML/sub/news.aspx.cs", "public partial class _news : QVServers.Pages.Site_mainMasterPage {\r\n"},
        {"HTML/sub/news.aspx.cs", "BLL.News.Get_SHARED_List();\r\n"},
        {"HTML/site/main_master.aspx", "<%@ Page Language=\"C#\" AutoEventWireup=\"false\" EnableViewState=\"false\" "
                                       "Inherits=\"QVServers.Pages.Site_mainMasterPage\" %>\r\n\r\n"},
        {"HTML/App_Code/Pages/Site_mainMasterPage.cs", "public class Site_mainMasterPage : BPage {\r\n"},
        {"HTML/App_Code/Pages/Site_mainMasterPage.cs", "\t    base.OnInit(e);\r\n\t\tthis.SetDataSourceName(\"News\");\r\n"},
        {"HTML/card_tmp.aspx", "CodeFile=\"card_tmp.aspx.cs\" Inherits=\"_card_tmp\""},
        {"HTML/card_tmp.aspx", "_C0FFEE0011_tmp.list_"},
        {"HTML/card_tmp.aspx.cs", "public partial class _card_tmp : BPage {\r\n"
                                  "\tprotected CardTemplatePage _C0FFEE0011_tmp { get; private set; }\r\n"
                                  "\tprotected void Page_Load(object sender, EventArgs e) {\r\n"
                                  "\t    _C0FFEE0011_tmp = new CardTemplatePage();\r\n"
                                  "\t    _C0FFEE0011_tmp.AddPage(this);\r\n\t    _C0FFEE0011_tmp.Exec();\r\n\t}\r\n}\r\n"},
        {"HTML/App_Code/Pages/CardTemplatePage.cs", "public class CardTemplatePage : TempletePage {\r\n"},
        {"HTML/App_Code/Pages/CardTemplatePage.cs", "\tpublic List<NewsInfo> list_" + El10(p.cardList) + " { get; private set; }\r\n"},
        {"HTML/App_Code/Pages/CardTemplatePage.cs", "\t    Exec();\r\n\t}\r\n\r\n\tpublic void Exec() {\r\n"},
        {"HTML/App_Code/BLL/Events/Mailer.cs", "public class Mailer : SYSBLL"},
        {"HTML/App_Code/BLL/Events/Common.cs", "        public object Ping() { return 1; }\r\n"},
        {"HTML/servers.ashx", "                var e_C04400 = new QVServers.BLLEvents.Common();\r\n"},
        {"HTML/servers.ashx", "            case \"ab12cd34ef56ab12cd34ef56ab12cd34\":\r\n"
                              "                var e_AB12CD = new QVServers.BLLEvents.Mailer();\r\n"
                              "                outBLL = e_AB12CD;\r\n"
                              "                resultValue = e_AB12CD.Send(GetValue<string>(\"to\",\"say \\\"hi\\\" C:\\\\x\\\\\", true), 0);\r\n"
                              "                break;\r\n"},
        {"HTML/servers.ashx", "    protected override object PostAsyn(HttpContext context, string action, out SYSBLL outBLL) {\r\n"
                              "        outBLL = null;\r\n        object resultValue = null;\r\n"
                              "        switch (action) { \r\n            case \"0000000000000000000000000000000b\":\r\n"
                              "                var e_000000 = new QVServers.BLLEvents.SysEvent();\r\n"},
    };
    // The message includes the whole file, because a fragment alone would not show where the
    // generated text departs from it.
    for (const Case& c : cases)
        EXPECT_TRUE(Has(p.Read(c.file), c.part)) << c.file << " lacks\n" << c.part << "\n---\n" << p.Read(c.file);
    // The shared list belongs to the card, so the card's class loads it and the page must not load
    // it a second time.
    EXPECT_EQ(index.find("Get_SHARED_List"), std::string::npos);
    EXPECT_EQ(index.find("event_CALLCCCCCC"), std::string::npos) << "a missing function makes no event object";
    const std::string bll = p.Read("HTML/App_Code/BLL/News.cs");
    // The first and last position being equal rules out a second definition of the method.
    EXPECT_EQ(bll.find("List<NewsInfo> Get_SHARED_List("), bll.rfind("List<NewsInfo> Get_SHARED_List("))
        << "one method for the binding two pages share";
    EXPECT_EQ(p.s.site.Project().serverEvents[L"mailer"].regenerate, 0) << "the event's class is written once";

    // C# files begin with the UTF-8 mark, while the markup files checked next begin directly with
    // their directive.
    for (const char* file : {"HTML/index.aspx.cs", "HTML/App_Code/Pages/CardTemplatePage.cs", "HTML/card_tmp.aspx.cs"})
        EXPECT_EQ(p.Read(file).substr(0, 3), "\xEF\xBB\xBF") << file;
    for (const char* file : {"HTML/index.aspx", "HTML/card_tmp.aspx", "HTML/site/main_master.aspx"})
        EXPECT_EQ(p.Read(file).substr(0, 3), "<%@") << file;
}

TEST(AspNetPage, InlinePageCodeWritesNoCodeBehind)
{
    Pages p(1);
    p.WriteAll();
    const std::string index = p.Read("HTML/index.aspx");
    // There is no class file to name, so the page inherits BPage directly, and Import directives
    // take the place of the using lines.
    EXPECT_TRUE(Has(index, "<%@ Page Language=\"C#\"  Inherits=\"QVServers.Pages.BPage\" %>\r\n"
                           "<%@ Import Namespace=\"QVServers.Pages\" %>\r\n"
                           "<%@ Import Namespace=\"QVServers.Entity\" %>\r\n<script runat=\"server\">\r\n"));
    EXPECT_TRUE(Has(index, "\tprotected void Page_Load(object sender, EventArgs e) {\r\n"));
    EXPECT_FALSE(Has(index, "CodeFile"));
    // A page on a master inherits the master's class here, where index inherits BPage.
    EXPECT_TRUE(Has(p.Read("HTML/sub/news.aspx"), "Inherits=\"QVServers.Pages.Site_mainMasterPage\""));
    EXPECT_TRUE(Has(p.Read("HTML/card_tmp.aspx"), "\t    _C0FFEE0011_tmp.Exec();\r\n\t}\r\n</script>\r\n"));
    for (const char* file : {"HTML/index.aspx.cs", "HTML/card_tmp.aspx.cs", "HTML/sub/news.aspx.cs"})
        EXPECT_FALSE(fs::exists(p.s.site.Resolve(file))) << file;
    // The template and master classes stay in App_Code even with inline code, because other pages
    // use them by name.
    EXPECT_TRUE(fs::exists(p.s.site.Resolve("HTML/App_Code/Pages/CardTemplatePage.cs")));
    EXPECT_TRUE(fs::exists(p.s.site.Resolve("HTML/App_Code/Pages/Site_mainMasterPage.cs")));
}

TEST(AspNetPage, TypeErrorDuringASaveKeepsThePreviousPageFiles)
{
    for (int inlineCode : {0, 1}) {
        Pages p(inlineCode);
        p.WriteIndex();
        const std::string page = p.Read("HTML/index.aspx");
        // With inline code there is no second file, so there is nothing to keep for comparison.
        const std::string code = inlineCode ? std::string() : p.Read("HTML/index.aspx.cs");
        // Type 11 has no C# counterpart, so the writer throws while it builds the arguments of the
        // mailer call, in the middle of saving the page.
        p.s.site.Project().serverEvents[L"mailer"].parameters[0].type = 11;
        try {
            p.WriteIndex();
            // Reached only if the second save went through, which has to count as a failure.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "无法找到类型");
        }
        // The files must still hold the text of the first save. A writer that opened its output
        // before building all of the text would leave a cut or empty page.
        EXPECT_EQ(p.Read("HTML/index.aspx"), page) << inlineCode;
        if (!inlineCode) {
            EXPECT_EQ(p.Read("HTML/index.aspx.cs"), code);
        }
    }
}

TEST(AspNetPage, EveryClassAndMarkupSnippetCompiles)
{
    SITE_REQUIRE_TOOL("mcs");
    for (int inlineCode : {0, 1}) {
        Pages p(inlineCode);
        p.WriteAll();
        std::string sources;
        MarkupClasses markup;
        // Class files go to the compiler as they are. Markup files cannot, so their snippets are
        // gathered into classes first.
        for (const auto& entry : fs::recursive_directory_iterator(p.s.site.Resolve("HTML"))) {
            if (entry.path().extension() == ".cs")
                sources += Quoted(entry.path());
            else if (entry.path().extension() == ".aspx")
                markup.Add(tavrotest::ReadFileBytes(entry.path()));
        }
        // A handler's code follows its directive line.
        int handlers = 0;
        // These files open with a directive that is not C#, so only the text behind its closing
        // mark is saved as a source file.
        for (const char* file : {"HTML/servers.ashx", "HTML/admin/tools/post.ashx"}) {
            const std::string handler = p.Read(file);
            // The counter gives each handler a file name of its own outside the generated HTML
            // folder.
            const fs::path handlerFile = p.s.site.Folder() / ("handler" + std::to_string(handlers++) + ".cs");
            tavrotest::WriteFileBytes(handlerFile, handler.substr(handler.find("%>") + 2));
            sources += Quoted(handlerFile);
        }
        const fs::path markupFile = p.s.site.Folder() / "markup.cs";
        // The using lines come first, as C# requires, and stand in for the namespaces that
        // Web.config gives the markup of a real site.
        tavrotest::WriteFileBytes(markupFile, PageNamespaces() + markup.code);
        int status = -1;
        const std::string compiled = sitetest::RunTool(
            "mcs -nologo -target:library -r:System.Data.dll -r:System.Web.dll -out:'" +
                (p.s.site.Folder() / "site.dll").string() + "'" + sitetest::FrameworkReference() + sources +
                Quoted(markupFile) + " 2>&1",
            &status);
        EXPECT_EQ(status, 0) << "inline " << inlineCode << "\n" << compiled << "\n" << markup.code;
        // CS0168 and CS0219 report variables that are declared or assigned but never used. They
        // are only warnings and leave the status at 0, so the output has to be searched for them.
        EXPECT_EQ(compiled.find("CS0168"), std::string::npos) << compiled;
        EXPECT_EQ(compiled.find("CS0219"), std::string::npos) << compiled;
    }
}

TEST(AspNetPage, EmptyPageGetsAnEmptyLoadMethod)
{
    aspnettest::AspNetSite s;
    // This test does not use Pages, so it sets the placement itself instead of relying on what an
    // earlier test left.
    SiteServices().GetConfig().iisExpress.pageCodePlacement = 0;
    CPageData page;
    page.filePath = s.site.PagePath(L"plain.qel");
    page.name = L"plain.qel";
    CAspNetWrite writer(&s.site.Project());
    // The page has no bindings, elements or events. The writer must still produce a class with a
    // Page_Load method, only without a body.
    writer.BeginPage(&page);
    std::wstring header;
    writer.WritePageHeader(header);
    writer.WriteCodeBehind();
    // The file name and the class name must agree with the class file checked next, since the
    // directive is what links the two.
    EXPECT_EQ(header, L"<%@ Page Language=\"C#\" AutoEventWireup=\"true\" CodeFile=\"plain.aspx.cs\" Inherits=\"_plain\" %>\r\n\r\n");
    EXPECT_EQ(s.site.Read("HTML/plain.aspx.cs"),
              "\xEF\xBB\xBFusing System;\r\nusing System.Collections.Generic;\r\nusing System.Web;\r\nusing System.Web.UI;\r\n"
              "using System.Web.UI.WebControls;\r\nusing System.Framework.Http;\r\nusing System.Framework.Converter;\r\n"
              "using QVServers.Pages;\r\nusing QVServers.Entity;\r\n\r\n"
              "public partial class _plain : BPage {\r\n"
              "\tprotected void Page_Load(object sender, EventArgs e) {\r\n\t}\r\n}\r\n");
}

TEST(AspNetPage, TemplateClassFilePath)
{
    aspnettest::AspNetSite s;
    CPageData page;
    page.filePath = s.site.PagePath(L"parts\\card.tqel");
    page.name = L"card.tqel";
    page.pageType = PageType::Template;
    CAspNetWrite writer(&s.site.Project());
    writer.BeginPage(&page);
    // Folder and file name are joined into one class name, with the first letter in upper case:
    // parts\card.tqel gives Parts_cardTemplatePage. The returned path is in Windows form.
    EXPECT_EQ(writer.WriteTemplatePageFile(), s.site.WinFolder() + L"\\HTML\\App_Code\\Pages\\Parts_cardTemplatePage.cs");
    // The call must also leave the target folder in place, ready for the class file.
    EXPECT_TRUE(fs::is_directory(s.site.Resolve("HTML/App_Code/Pages")));
}

}
