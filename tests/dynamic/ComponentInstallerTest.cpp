// Merging a package's server events into a project: class renames by
// whole tokens, shared events, numbered names and clashing classes, and the
// checks that refuse a package before anything is merged.
#include "dynamic/ComponentInstaller.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectModel.h"

#include <gtest/gtest.h>

namespace component_installer_test {

// Stands for the package being installed; the tests look for it among the users of events and
// tables.
const std::wstring kTag = L"0123456789abcdef0123456789abcdef";

// Events made with the same digit share an identifier, which is how the tests below set up a
// shared event. The signature follows the name, so events with different names need it set by hand
// to match.
ServerEventRecord Event(const std::wstring& name, const std::wstring& cls, wchar_t keyDigit, int origin)
{
    ServerEventRecord event;
    event.identifier = std::wstring(32, keyDigit);
    event.name = name;
    event.className = cls;
    event.mainFunction = L"Run";
    event.origin = origin;
    event.logicScript = L"class " + cls + L" {\n public function Run() {}\n}\n";
    event.signature = L"sig-" + name;
    return event;
}

// Records what the user was told.
struct Told {
    // The handler keeps a pointer to this object, so a Told must stay where it was built. texts is
    // declared before previous and therefore exists by the time the handler is installed.
    Told()
        : previous(os::SetPromptHandler([this](const os::Prompt& p) {
              texts.push_back(p.text);
              return os::PromptAnswer::Ok;
          }))
    {
    }
    // Puts the earlier handler back before texts is destroyed, so no later prompt can write to a
    // dead object.
    ~Told() { os::SetPromptHandler(std::move(previous)); }
    std::vector<std::wstring> texts;
    os::PromptHandler previous;
};

TEST(ComponentInstaller, ClassRenamesTakeWholeTokensOfTheTwoForms)
{
    // A match is "class", the name and "{", or "public", the name and "(". Blanks between keyword
    // and name shrink to one, and those before the bracket are set anew: "public  News ( $a)"
    // becomes "public News1( $a)". Without the bracket, as in "class News" at the end of the text,
    // nothing changes.
    struct Case {
        std::wstring script, renamed;
    } cases[] = {
        {L"class News {", L"class News1 {"},
        {L"class  News\n{", L"class News1 {"},
        {L"public News($a)", L"public News1($a)"},
        {L"public  News ( $a)", L"public News1( $a)"},
        {L"class NewsX {", L"class NewsX {"},
        {L"subclass News {", L"subclass News {"},
        {L"classNews {", L"classNews {"},
        {L"new News();", L"new News();"},
        {L"public function News(", L"public function News("},
        {L"publicNews(", L"publicNews("},
        {L"class News", L"class News"},
        {L"class A.B {", L"class A.B {"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CComponentInstaller::RenameClassInScript(c.script, L"News", L"News1"), c.renamed)
            << testing::PrintToString(c.script);
    EXPECT_EQ(CComponentInstaller::RenameClassInScript(L"class A.B {", L"A.B", L"X"), L"class A.B {")
        << "a name that is no identifier matches nothing";
}

TEST(ComponentInstaller, EventsAreSharedNumberedOrGivenANewClass)
{
    Told told;
    CProjectModel project;
    // Already in use by another package, so installing must add the new tag to its users and keep
    // "other".
    ServerEventRecord shared = Event(L"list", L"Lister", 'a', EventOrigin::Component);
    shared.users = {L"other"};
    project.SetServerEvent(L"list", shared);
    project.SetServerEvent(L"getnews", Event(L"getnews", L"Own", 'b', EventOrigin::Designer));
    ServerEventRecord sameClass = Event(L"shownews", L"News", 'c', EventOrigin::Designer);
    // Holds the class News under another identifier and with different code, so the incoming News
    // cannot simply reuse it.
    sameClass.logicScript += L"// more\n";
    project.SetServerEvent(L"shownews", sameClass);

    ServerEventMap incoming;
    ServerEventRecord renamedShared = Event(L"list2", L"Lister", 'a', EventOrigin::Designer);
    // Identifier and signature decide that an event is shared, not its name. The signature still
    // matches "sig-list" despite the blanks and capitals.
    renamedShared.signature = L" SIG-list ";
    incoming[L"list2"] = renamedShared;
    // Clashes twice: its name is taken by the project's own getnews and its class by shownews, so
    // both the name and the class get a number.
    incoming[L"getnews"] = Event(L"getnews", L"News", 'd', EventOrigin::Designer);
    ServerEventRecord common = Event(L"util", L"Common", 'e', EventOrigin::Imported);
    incoming[L"util"] = common;

    CComponentInstaller installer(project);
    installer.SetOwnerTag(kTag);
    ASSERT_TRUE(installer.InstallServerEvents(incoming, false));
    EXPECT_TRUE(told.texts.empty());
    // The project's event stays in place and only gains a user; the incoming copy is dropped.
    EXPECT_EQ(project.FindServerEvent(L"list")->users, (std::set<std::wstring>{L"other", kTag}));
    EXPECT_EQ(project.FindServerEvent(L"list2"), nullptr) << "a shared event is not stored twice";
    const ServerEventRecord* added = project.FindServerEvent(L"getnews1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->className, L"News1");
    EXPECT_EQ(added->logicScript, L"class News1 {\n public function Run() {}\n}\n");
    // The event arrived as Designer but is stored as Component, while the Imported one checked
    // below keeps its origin.
    EXPECT_EQ(added->origin, EventOrigin::Component);
    EXPECT_EQ(added->users, std::set<std::wstring>{kTag});
    EXPECT_EQ(project.FindServerEvent(L"util")->origin, EventOrigin::Imported);
    // A shared event counts as a rename too: list2 maps to list, the name under which the project
    // already holds it.
    EXPECT_EQ(installer.EventRenames(), (RenameMap{{L"getnews", L"getnews1"}, {L"list2", L"list"}}));
    EXPECT_EQ(installer.ClassRenames(), (RenameMap{{L"News", L"News1"}}));

    // The same package again, told as already there: nothing more stored.
    ServerEventMap again{{L"getnews1", *added}};
    ASSERT_TRUE(installer.InstallServerEvents(again, true));
    EXPECT_EQ(told.texts, std::vector<std::wstring>{L"事件已经存在！:getnews1"});
    // list, getnews and shownews from the start, plus getnews1 and util from the first install.
    EXPECT_EQ(project.GetServerEvents().size(), 5u);
}

TEST(ComponentInstaller, AClashingClassMissingFromItsCodeRefusesTheEvents)
{
    Told told;
    CProjectModel project;
    // Same class but another identifier than the incoming event, so each case needs a class
    // rename, and that needs the class to be found in the code.
    project.SetServerEvent(L"a", Event(L"a", L"News", 'a', EventOrigin::Designer));
    struct Case {
        // The logic script is looked at before the data script, so only the last case, whose logic
        // is in order, gets as far as the data message. An empty data script is accepted, as the
        // events of the previous test have none.
        std::wstring logic, data, shown;
    } cases[] = {
        {L"  ", L"", L"无法找到逻辑脚本"},
        {L"class Other {}", L"", L"无法找到逻辑脚本中的类名称"},
        {L"class News { public function Run() {} }", L"class Data {}", L"无法找到数据脚本中的类名称"},
    };
    for (const Case& c : cases) {
        ServerEventRecord incoming = Event(L"b", L"News", 'b', EventOrigin::Designer);
        incoming.logicScript = c.logic;
        incoming.dataScript = c.data;
        ServerEventMap events{{L"b", incoming}};
        CComponentInstaller installer(project);
        EXPECT_FALSE(installer.InstallServerEvents(events, false));
        EXPECT_EQ(told.texts.back(), c.shown);
        // The project is shared by the cases, so an event stored in spite of the refusal would
        // also disturb the next one.
        EXPECT_EQ(project.FindServerEvent(L"b"), nullptr);
    }
}

TEST(ComponentInstaller, PackagesNamingUnusableKeysNamesTypesOrLengthsAreRefused)
{
    CDataTableInfo news;
    news.name = L"news";
    CDataFieldInfo title;
    title.name = L"title";
    title.type = 1;
    title.length = 50;
    news.fields = {title};
    const ServerEventRecord event = Event(L"getnews", L"News", 'a', EventOrigin::Designer);
    // The unchanged pair has to pass first; otherwise the refusals below could come from something
    // other than the one change each case makes.
    EXPECT_TRUE(CheckPackageContents({{L"news", news}}, {{L"getnews", event}}));

    struct Case {
        const char* what;
        std::function<void(CDataTableInfo&, ServerEventRecord&)> change;
    } cases[] = {
        {"table name", [](auto& t, auto&) { t.name = L"news; drop table x"; }},
        {"column name", [](auto& t, auto&) { t.fields[0].name = L"a b"; }},
        {"column type", [](auto& t, auto&) { t.fields[0].type = 99; }},
        {"column length", [](auto& t, auto&) { t.fields[0].length = -5; }},
        {"event key", [](auto&, auto& e) { e.identifier = L"../k"; }},
        {"event name", [](auto&, auto& e) { e.name = L"get news"; }},
        {"class", [](auto&, auto& e) { e.className = L"Foo("; }},
        {"function", [](auto&, auto& e) { e.mainFunction = L"Run()"; }},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so that a bad value does not stay behind and hide whether
        // the next one is noticed.
        CDataTableInfo table = news;
        ServerEventRecord changed = event;
        c.change(table, changed);
        EXPECT_FALSE(CheckPackageContents({{L"news", table}}, {{L"getnews", changed}})) << c.what;
    }
}

TEST(ComponentInstaller, ReleasingATagDropsOnlyWhatNoOtherPackageOwns)
{
    CProjectModel project;
    // Captures the project by reference and stores the table under its own name, replacing any
    // earlier one.
    auto table = [&](const std::wstring& name, std::set<std::wstring> users, int origin) {
        CDataTableInfo info;
        info.name = name;
        info.users = std::move(users);
        info.origin = origin;
        project.GetTables()[name] = info;
    };
    table(L"mine", {kTag}, TableOrigin::Imported);
    table(L"shared", {kTag, L"other"}, TableOrigin::Imported);
    table(L"own", {kTag}, TableOrigin::Project);
    // Only tables that were really removed are returned. "shared" loses the tag but still has a
    // user, and "own" belongs to the project, so it stays even though the tag was its only user.
    EXPECT_EQ(ReleaseDataSources(project, kTag), std::vector<std::wstring>{L"mine"});
    EXPECT_FALSE(project.HasTable(L"mine"));
    EXPECT_EQ(project.GetTables().at(L"shared").users, std::set<std::wstring>{L"other"});
    EXPECT_TRUE(project.HasTable(L"own"));

    ServerEventRecord event = Event(L"getnews", L"News", 'a', EventOrigin::Component);
    // The tag is the sole user of an event that came with a component, so releasing it removes the
    // event itself.
    event.users = {kTag};
    project.SetServerEvent(L"getnews", event);
    EXPECT_EQ(ReleaseServerEvents(project, kTag), std::vector<std::wstring>{L"getnews"});
    EXPECT_EQ(project.FindServerEvent(L"getnews"), nullptr);
}

}
