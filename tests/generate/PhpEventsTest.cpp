// Server events of PHP projects: the call code a page or a bound element
// gets, the argument texts, the class files with their changed flags, the
// dispatcher's cases, and the two code scans of the event editor.
#include "generate/CPHPWrite.h"

#include "support/SiteFixture.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace php_events_test {

// Checks CPHPWrite by comparing generated text, without running PHP. Event() and Call() build two
// records that belong together: the project stores a server event under a key, and a call refers
// to that key. EventSite owns a site and a page; its Calls() and Servers() each drive a new
// writer, so what carries over between steps is the project with its changed flags and the files
// on disk. The argument and scan tests need no project. In the expected code this call key appears
// as $event_ABCDEFGHIJ, its first ten letters in upper case.
constexpr const wchar_t* kCallKey = L"abcdefghijklmnop";

// The script is a PHP comment naming the function, not a class. That is enough where a test looks
// at the calls or at whether a class file exists; tests that compare a file's content set
// logicScript themselves.
ServerEventRecord Event(const wchar_t* name, int kind, const wchar_t* cls, const wchar_t* function)
{
    ServerEventRecord event;
    event.name = name;
    event.requestType = kind;
    event.className = cls;
    event.mainFunction = function;
    event.logicScript = L"<?php /* " + std::wstring(function) + L" */";
    return event;
}

// All calls share kCallKey, so several calls in one test produce the same PHP variable name. The
// event key is what tells them apart.
EventPropertyRecord Call(const wchar_t* eventKey, std::vector<NamedValue> values = {})
{
    return {kCallKey, eventKey, L"", std::move(values)};
}

bool Has(const std::string& text, const std::string& fragment)
{
    return text.find(fragment) != std::string::npos;
}

// Repeated Calls() on one instance see the same project, so an event whose class file was written
// by an earlier call has its changed flag cleared in the next one.
struct EventSite {
    EventSite() : site(2)
    {
        page.filePath = site.PagePath(L"p.qel");
        page.pageType = PageType::Normal;
    }
    // The call code of the calls, in page or item mode.
    std::string Calls(const std::vector<EventPropertyRecord>& calls, bool itemMode = false, int controls = 0)
    {
        // A new writer for each run keeps requireCode from gathering lines of earlier runs. The
        // page and the control count must be set before WriteEventCalls, since the call code
        // depends on both.
        CPHPWrite writer(&site.Project());
        writer.CreateOutputFolders();
        writer.BeginPage(&page);
        writer.SetHasBoundControls(controls);
        std::wstring out;
        writer.WriteEventCalls(calls, out, itemMode);
        // The require lines come into being while the calls are written, so they can be read only
        // afterwards.
        require = os::ToUtf8(writer.requireCode);
        return os::ToUtf8(out);
    }
    // Answers "(none)" when no dispatcher file is on disk, which lets a test tell a missing file
    // from one without cases.
    std::string Servers()
    {
        CPHPWrite writer(&site.Project());
        writer.CreateOutputFolders();
        writer.WriteServersHandler();
        return fs::exists(site.Resolve("HTML/servers.php")) ? site.Read("HTML/servers.php") : "(none)";
    }
    sitetest::SiteFixture site;
    CPageData page;
    std::string require;
};

TEST(PhpEvents, CallArgumentsBySource)
{
    struct Case {
        std::vector<EventParamRecord> parameters;
        const char* args;
    };
    // The second value picks the source: 0 writes the default itself, 1 to 4 read from post, get,
    // session and cookies. The fourth is the type: int, string, datetime or float, with 0, an
    // empty string, time() and 0.0 as the fallbacks seen here. A last value of 1 adds true.
    // Request names are put in lower case, so {Id, 1, "", 0, "", 1} becomes
    // PostValue('int',"id",0, true). Dollar signs are escaped because PHP expands variables inside
    // double quotes.
    const Case cases[] = {
        {{}, ""},
        {{{L"Id", 1, L"", 0, L"", 1}}, "$this->PostValue('int',\"id\",0, true)"},
        {{{L"a", 0, L"", 1, L"", 0}, {L"b", 0, L"7", 0, L"", 0}}, "'', 7"},
        // A number parameter's default that is no number stays a string.
        {{{L"n", 0, L"1); evil(", 0, L"", 0}, {L"d", 0, L"-2.5", 3, L"", 0}}, "\"1); evil(\", -2.5"},
        {{{L"When", 2, L"now", 2, L"", 0}, {L"Who", 3, L"x\"$y", 1, L"", 1}, {L"c", 4, L"", 3, L"", 0}},
         "$this->GetValue('datetime',\"when\",time()), $this->SessionValue('string',\"who\",\"x\\\"\\$y\", true), "
         "$this->CookiesValue('float',\"c\",0.0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::ToUtf8(CPHPWrite::BuildEventCallArgs(c.parameters)), c.args);
}

TEST(PhpEvents, CallCodeInPageAndItemMode)
{
    EventSite s;
    ServerEventRecord save = Event(L"Save", EventMethod::Post, L"Saver", L"Run");
    // Source 0 and type 0 with default 3 give the bare argument in Run(3).
    save.parameters = {{L"n", 0, L"3", 0, L"", 0}};
    s.site.Project().SetServerEvent(L"save", save);
    const std::string page = s.Calls({Call(L"save", {{L"say", L"a\"b", 1}, {L"hot", L"否", 5}}), Call(L"gone")});
    // Page and property values are handed over before Run, so the function can use them, and
    // IsEndScript is tested after it. Value type 1 is written as a quoted string, while type 5
    // turns 否 into 0. The call to "gone" finds no event and adds no line.
    EXPECT_EQ(page,
              "\t\t$event_ABCDEFGHIJ = new QVServers\\BLLEvents\\Saver();\n"
              "\t\t$event_ABCDEFGHIJ->AddPage($this);\n"
              "\t\t$event_ABCDEFGHIJ->AddPropertyValue(\"say\",\"a\\\"b\");\n"
              "\t\t$event_ABCDEFGHIJ->AddPropertyValue(\"hot\",0);\n"
              "\t\t$event_ABCDEFGHIJ->Run(3);\n"
              "\t\tif($event_ABCDEFGHIJ->IsEndScript) return;\n");
    EXPECT_EQ(s.require, "require_once (ROOT .'AppCode/BLL/Events/Saver.php');\n");
    // The changed event's class file came with the call, once.
    EXPECT_TRUE(fs::exists(s.site.Resolve("HTML/AppCode/BLL/Events/Saver.php")));
    EXPECT_EQ(s.site.Project().FindServerEvent(L"save")->regenerate, 0);

    s.page.pageType = PageType::Template;
    // Three settings differ from the first run: the template page type, item mode and one bound
    // control. The fragments are their joint result, so a failure here does not show which setting
    // is the cause. The method names must match letter for letter.
    const std::string item = s.Calls({Call(L"save")}, true, 1);
    for (const char* fragment : {"->AddTemplagePage($this);\n", "->SetItemPageValue($resultInfo);\n",
                                 "\t\t$this->AddSysBLL($event_ABCDEFGHIJ);\n",
                                 "\t\tif($event_ABCDEFGHIJ->IsEndScript) return null;\n"})
        EXPECT_TRUE(Has(item, fragment)) << fragment << "\n" << item;
}

TEST(PhpEvents, SystemFunctionCalls)
{
    EventSite s;
    CProjectModel& project = s.site.Project();
    // An empty class name marks a system function, which is called on SysEvent instead of a class
    // of the project.
    project.SetServerEvent(L"rand", Event(L"Rand", EventMethod::Load, L"", L"sys_random"));
    project.SetServerEvent(L"now", Event(L"Now", EventMethod::Load, L"", L"sys_now"));
    project.SetServerEvent(L"none", Event(L"None", EventMethod::Load, L"", L"no\"such"));
    // Only sys_random is known here and maps to mt_rand. The other two names leave a WriteError
    // call in the generated page, so generation goes on and the message appears when the page
    // runs.
    const std::string code = s.Calls({Call(L"rand"), Call(L"now"), Call(L"none")}, false, 1);
    EXPECT_TRUE(Has(code, "\t\t$event_ABCDEFGHIJ = new QVServers\\BLLEvents\\SysEvent();\n")) << code;
    EXPECT_TRUE(Has(code, "\t\t$event_ABCDEFGHIJ->mt_rand();\n")) << code;
    // One bound control is set, yet a SysEvent object is not registered with AddSysBLL, unlike the
    // project class in item mode above.
    EXPECT_FALSE(Has(code, "AddSysBLL")) << code;
    EXPECT_TRUE(Has(code, "\t\t$this->WriteError(\"无法找到函数\\\"sys_now\\\"\");\n")) << code;
    EXPECT_TRUE(Has(code, "\t\t$this->WriteError(\"无法找到函数\\\"no\\\"such\\\"\");\n")) << code;
    // Three calls, but one require line.
    EXPECT_EQ(s.require, "require_once (ROOT .'AppCode/QVServers/SysEvent.php');\n");
}

TEST(PhpEvents, ClassNamesThatAreNoIdentifiersGetNoFileNorCall)
{
    EventSite s;
    CProjectModel& project = s.site.Project();
    // Class and function names end up in PHP code, and the class name in a file path too, so both
    // must be identifiers. The first event fails on its class, the second on its function although
    // its class is fine.
    project.SetServerEvent(L"up", Event(L"Up", EventMethod::Get, L"..\\..\\x", L"Run"));
    project.SetServerEvent(L"fn", Event(L"Fn", EventMethod::Get, L"Good", L"Run();evil"));
    // Such a call is dropped whole, without the WriteError line an unknown system function gets.
    EXPECT_EQ(s.Calls({Call(L"up"), Call(L"fn")}), "");
    const std::string servers = s.Servers();
    EXPECT_FALSE(Has(servers, "case")) << servers;
    CPHPWrite writer(&project);
    writer.WriteEventClassFiles();
    // The walk covers the whole site because "..\..\x" taken from AppCode/BLL/Events would land in
    // AppCode, outside the events folder.
    for (const auto& entry : fs::recursive_directory_iterator(s.site.Folder()))
        EXPECT_NE(entry.path().filename(), "x.php") << entry.path();
}

TEST(PhpEvents, CommonClassCollectsFirstFunctionOfEachName)
{
    EventSite s;
    CProjectModel& project = s.site.Project();
    // The three spellings differ in case and outer spaces but mean one class, Common. Of the two
    // Same bodies the one of "a" is kept; it is both added first and lowest by key, so the test
    // does not separate these two orders.
    ServerEventRecord a = Event(L"A", EventMethod::Get, L" common ", L"Same");
    a.logicScript = L"    public function Same() { return 1; }";
    ServerEventRecord b = Event(L"B", EventMethod::Get, L"COMMON", L"Same");
    b.logicScript = L"    public function Same() { return 2; }";
    ServerEventRecord c = Event(L"C", EventMethod::Load, L"Common", L"Other");
    c.logicScript = L"    public function Other() { return 3; }";
    project.SetServerEvent(L"a", a);
    project.SetServerEvent(L"b", b);
    project.SetServerEvent(L"c", c);
    CPHPWrite writer(&project);
    writer.CreateOutputFolders();
    writer.WriteEventClassFiles();
    EXPECT_EQ(s.site.Read("HTML/AppCode/BLL/Events/Common.php"),
              "<?php\nnamespace QVServers\\BLLEvents;\n"
              "require_once (ROOT . 'AppCode/QVServers/Utils.php');\n"
              "require_once (ROOT . 'AppCode/QVServers/SYSBLL.php');\n"
              "use \\QVServers\\Utils as Utils;\n"
              "class Common extends \\QVServers\\Pages\\SYSBLL{\n"
              "    public function Same() { return 1; }\n"
              "    public function Other() { return 3; }\n"
              "}\n?>");
    // The flag of "b" is cleared too, although its body was left out as a duplicate.
    for (const auto& [key, event] : project.GetServerEvents())
        EXPECT_EQ(event.regenerate, 0);
    // A call must use the same normalized class name as the file, or the require would miss it:
    // "COMMON" becomes Common.
    const std::string calls = s.Calls({Call(L"b")});
    EXPECT_TRUE(Has(calls, "new QVServers\\BLLEvents\\Common();\n")) << calls;
    EXPECT_EQ(s.require, "require_once (ROOT .'AppCode/BLL/Events/Common.php');\n");
}

TEST(PhpEvents, DispatcherCasesByKind)
{
    EventSite s;
    // With no events in the project no dispatcher is written.
    EXPECT_EQ(s.Servers(), "(none)");
    CProjectModel& project = s.site.Project();
    project.SetServerEvent(L"p", Event(L"SendMail", EventMethod::Post, L"Mail", L"Send"));
    // A load event runs with its page and is not requested by name, so it gets no case.
    project.SetServerEvent(L"q", Event(L"Load", EventMethod::Load, L"Mail", L"Load"));
    const std::string servers = s.Servers();
    // GetAsyn has no case to offer here but is still written, with its return.
    EXPECT_TRUE(Has(servers, "    public function GetAsyn($action,& $outBLL) {\n        return NULL;\n    }\n")) << servers;
    EXPECT_TRUE(Has(servers, "        switch ($action) { \n            case \"sendmail\":\n"
                             "                $outBLL = new \\QVServers\\BLLEvents\\Mail();\n"
                             "                return $outBLL->Send();\n\n        }\n        return NULL;\n"))
        << servers;
    EXPECT_FALSE(Has(servers, "Load")) << servers;
    // The case label is "sendmail", but the lower case belongs to the generated text alone; the
    // stored name keeps its spelling.
    EXPECT_EQ(project.FindServerEvent(L"p")->name, L"SendMail");
}

TEST(PhpEvents, CodeScans)
{
    // The scans work on the code and name passed in, so a null project is enough.
    CPHPWrite writer(nullptr);
    const std::wstring logic = L"<?php\nnamespace QVServers\\BLLEvents;\nclass Greeter extends \\QVServers\\Pages\\SYSBLL{}";
    // The missing space after "class" and the tab are deliberate: the class scan accepts both.
    const std::wstring data = L"namespace QVServers\\DALEvents;\nclassGreeter\textends\\QVServers\\DAL\\DBBase {";
    struct ClassCase {
        std::wstring code;
        const wchar_t* name;
        int logicLayer;
        int expected;
    };
    // Empty code counts as a match before the name is looked at. Layer 1 expects the SYSBLL base
    // and layer 0 the DBBase one, so the same class fails under the other layer. Names must match
    // whole, so Greet does not find Greeter, and the opening brace is required.
    const ClassCase classCases[] = {
        {L"", L"(", 1, 1},
        {logic, L"Greeter", 1, 1},
        {logic, L"Greeter", 0, 0},
        {data, L"Greeter", 0, 1},
        {logic, L"Greet", 1, 0},
        {logic, L"Greet(er", 1, 0},
        {L"class Greeter extends \\QVServers\\Pages\\SYSBLL", L"Greeter", 1, 0},
    };
    for (const ClassCase& c : classCases)
        EXPECT_EQ(writer.ScanEventClasses(c.code, c.name, c.logicLayer), c.expected) << os::ToUtf8(c.code);
    struct MethodCase {
        const wchar_t* code;
        const wchar_t* name;
        int expected;
    };
    // The name is matched as plain text, so the dot in "R.n" does not stand for the u of Run.
    // Unlike the class scan, this one needs white space between the keywords. A parameter needs a
    // dollar sign followed by a name.
    const MethodCase methodCases[] = {
        {L"", L"x(", 1},
        {L"public function Run() {", L"Run", 1},
        {L"public\n\tfunction  Run ( $a , $b,$c ) {", L"Run", 1},
        {L"public function Run( ) {", L"Run", 0},
        {L"publicfunction Run() {", L"Run", 0},
        {L"public function Run($a $b) {", L"Run", 1},
        {L"public function Run($) {", L"Run", 0},
        {L"public function Run(a) {", L"Run", 0},
        {L"private function Run() {", L"Run", 0},
        {L"public function Run() {", L"R.n", 0},
    };
    for (const MethodCase& c : methodCases)
        EXPECT_EQ(writer.ScanPublicMethods(c.code, c.name), c.expected) << os::ToUtf8(c.code);
    // Many parameters: no recursion, no backtracking.
    std::wstring many = L"public function Run(";
    // Builds "$p0, $p1" and so on up to $p9999.
    for (int i = 0; i < 10000; ++i)
        many += (i ? L", $p" : L"$p") + std::to_wstring(i);
    // The scan ends at the closing parenthesis, so no brace is needed; a comma without a parameter
    // after it fails.
    EXPECT_EQ(writer.ScanPublicMethods(many + L")", L"Run"), 1);
    EXPECT_EQ(writer.ScanPublicMethods(many + L", )", L"Run"), 0);
}

}
