// ASP.NET server events and site configuration: the request handler, the
// merged "common" class, the event editor's code checks, Web.config from the
// shipped template, the image-object list and the version-script folder.
#include "generate/CAspNetWrite.h"

#include "AspNetFixture.h"
#include "generate/CSiteServices.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/ServerEventRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace asp_net_events_config_test {

// Gives each event Run as its main function, whatever methods its script holds. That is enough
// here, since these tests compare generated text and flags and do not compile the result.
ServerEventRecord Event(const wchar_t* id, const wchar_t* className, int kind, const wchar_t* logic)
{
    ServerEventRecord event;
    event.identifier = id;
    event.className = className;
    event.mainFunction = L"Run";
    event.requestType = kind;
    event.logicScript = logic;
    return event;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AspNetEvents, HandlerOfLoadEventsOnlyReturnsItsResult)
{
    aspnettest::AspNetSite s;
    // A Load event gets no case in the request handler, yet its presence alone is enough for
    // servers.ashx to be written.
    s.site.Project().serverEvents[L"a"] = Event(L"ABCDEF0001", L"Loader", EventMethod::Load, L"");
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    const std::string handler = s.site.Read("HTML/servers.ashx");
    EXPECT_EQ(handler.substr(0, 3), "\xEF\xBB\xBF");
    // With nothing to dispatch, the switch is left out and GetAsyn goes straight from its null
    // result to the return.
    EXPECT_FALSE(Has(handler, "switch"));
    EXPECT_TRUE(Has(handler, "    protected override object GetAsyn(HttpContext context, string action, out SYSBLL outBLL) {\r\n"
                             "        outBLL = null;\r\n        object resultValue = null;\r\n"
                             "        return resultValue;\r\n    }\r\n"));
}

TEST(AspNetEvents, NoEventsNoHandler)
{
    aspnettest::AspNetSite s;
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    // An empty event map yields no handler file at all, rather than one with empty methods.
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/servers.ashx")));
}

TEST(AspNetEvents, CommonEventsShareOneClass)
{
    aspnettest::AspNetSite s;
    // Held by reference, so the loop at the end sees the flags the writer leaves on the project's
    // own records.
    auto& events = s.site.Project().serverEvents;
    // The class names common and Common differ only in case and must end up in one class spelled
    // Common. The two scripts are bare methods, which the writer wraps in that class, A before B
    // like their keys a and b.
    events[L"a"] = Event(L"AAAAAA0001", L"common", EventMethod::Get, L"        public object A() { return 1; }\r\n");
    events[L"b"] = Event(L"BBBBBB0002", L"Common", EventMethod::Load, L"        public object B() { return 2; }\r\n");
    events[L"c"] = Event(L"CCCCCC0003", L"DataOnly", EventMethod::Post, L"");
    // This event has an empty logic script, so it must produce the data class under DAL and no
    // logic class under BLL.
    events[L"c"].dataScript = L"namespace QVServers.DALEvents { public class DataOnly {} }";
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    const std::string common = s.site.Read("HTML/App_Code/BLL/Events/Common.cs");
    EXPECT_TRUE(Has(common, "    public class Common : SYSBLL {\r\n        \r\n"
                            "        public object A() { return 1; }\r\n        \r\n"
                            "        public object B() { return 2; }\r\n        \r\n    }\r\n}\r\n"));
    // The variable takes the first six characters of the identifier, AAAAAA0001 giving e_AAAAAA.
    // The class is the merged Common, although the event itself says common.
    EXPECT_TRUE(Has(s.site.Read("HTML/servers.ashx"), "                var e_AAAAAA = new QVServers.BLLEvents.Common();\r\n"));
    EXPECT_TRUE(fs::exists(s.site.Resolve("HTML/App_Code/DAL/Events/DataOnly.cs")));
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/App_Code/BLL/Events/DataOnly.cs")));
    // The flag must be 0 for the merged events too, not just for the one with a file of its own.
    for (const auto& [key, event] : events)
        EXPECT_EQ(event.regenerate, 0) << os::ToUtf8(key);
}

TEST(AspNetEvents, EventClassCheck)
{
    // The two texts differ in their spacing on purpose: a line break and a tab around the first
    // colon, nothing around the second. Both must be recognised as a class with its base.
    const std::wstring logic = L"namespace QVServers.BLLEvents {\n public class Foo :\tSYSBLL { }\n}";
    const std::wstring data = L"namespace QVServers.DALEvents { class Bar:DataBase {} }";
    struct Case {
        const std::wstring* code;
        const wchar_t* name;
        int logic;
        int expected;
    };
    const std::wstring empty;
    // Empty code passes whatever the name is, even x( here. Otherwise the whole class name must
    // match, so Fo is not found in Foo. The flag picks the kind: Foo passes only with 1 and Bar
    // only with 0. Names holding pattern characters, such as .* or an open bracket, must give a
    // plain 0 and neither match nor throw.
    const Case cases[] = {
        {&empty, L"x(", 1, 1},
        {&logic, L"Foo", 1, 1},
        {&logic, L"Fo", 1, 0},
        {&logic, L"Other", 1, 0},
        {&logic, L"Foo", 0, 0},
        {&data, L"Bar", 0, 1},
        {&data, L"Bar", 1, 0},
        {&logic, L"Fo(o", 1, 0},
        {&logic, L".*", 1, 0},
        {&logic, L"Foo(", 1, 0},
        {&logic, L"..\\x", 1, 0},
    };
    // The scan gets no project, so it has to work from its arguments alone.
    CAspNetWrite writer(nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(writer.ScanEventClasses(*c.code, c.name, c.logic), c.expected) << os::ToUtf8(c.name) << c.logic;
}

TEST(AspNetEvents, PublicMethodCheck)
{
    struct Case {
        const wchar_t* code;
        const wchar_t* name;
        int expected;
    };
    // Empty code passes. Otherwise the method must be public, have a word between public and its
    // name, and give each parameter both a type and a name. That is why the static method without
    // a return type passes, while Run(int) and a bare public Run() fail. The name is compared
    // literally and whole: R.n does not match Run, and Run does not match Running.
    const Case cases[] = {
        {L"", L"Run", 1},
        {L"public object Run() {}", L"Run", 1},
        {L"public object Run (string a,int b) {}", L"Run", 1},
        {L"public  static Run(int a) {}", L"Run", 1},
        {L"public object Running() {}", L"Run", 0},
        {L"private object Run() {}", L"Run", 0},
        {L"public object Run(int) {}", L"Run", 0},
        {L"public Run() {}", L"Run", 0},
        {L"public object Run() {}", L"R.n", 0},
    };
    CAspNetWrite writer(nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(writer.ScanPublicMethods(c.code, c.name), c.expected) << os::ToUtf8(c.code);
}

TEST(AspNetEvents, MethodCheckStaysLinearOnLongParameterLists)
{
    // No time is measured. A scan that backtracks or recurses once per parameter could run for
    // very long or exhaust the stack on 200000 of them, so reaching the end is part of the check.
    std::wstring code = L"public object Run(";
    for (int i = 0; i < 200000; ++i)
        code += L"int a" + std::to_wstring(i) + L",";
    // The list is left unclosed, so it can only be rejected at its very end, after every parameter
    // has been read. With the closing bracket added below, the same text must pass.
    code += L"int last";
    CAspNetWrite writer(nullptr);
    EXPECT_EQ(writer.ScanPublicMethods(code, L"Run"), 0);
    EXPECT_EQ(writer.ScanPublicMethods(code + L")", L"Run"), 1);
}

TEST(AspNetConfig, WebConfigFromTheShippedTemplate)
{
    aspnettest::AspNetSite s;
    CProjectModel& project = s.site.Project();
    // The order is server, user, password and database, as the expected connection string shows.
    // The password mixes characters that are special in XML with ones that are special in a
    // connection string.
    project.connection = {L"db;host", L"web", L"p&<\"';x", L"site"};
    CAspNetWrite writer(&project);
    std::wstring error;
    writer.WriteDbConfig(error, &project);
    EXPECT_EQ(error, L"");
    const std::string config = s.site.Read("HTML/Web.config");
    // Unlike the generated handler and image list, Web.config is written without a byte order
    // mark.
    EXPECT_NE(config.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(Has(config, "value=\"2.012000\""));
    // The escaping goes in two steps. The password is first quoted as a connection value, with its
    // inner double quote doubled, and the whole string is then escaped for the XML attribute, so
    // the doubled quote becomes two &quot; entities.
    EXPECT_TRUE(Has(config, "connectionString=\"Data Source=&quot;db;host&quot;;Initial Catalog=site;User ID=web;"
                            "Password=&quot;p&amp;&lt;&quot;&quot;&apos;;x&quot;\""));
    // The tool is asked for after the text checks, so those run whether or not xmllint is
    // installed.
    SITE_REQUIRE_TOOL("xmllint");
    // Starts at -1 so that a status that was never set does not count as success.
    int status = -1;
    const std::string checked =
        sitetest::RunTool("xmllint --noout '" + s.site.Resolve("HTML/Web.config").string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << checked;
}

TEST(AspNetConfig, ConnectionValues)
{
    struct Case {
        const wchar_t* value;
        const wchar_t* written;
    };
    // A semicolon, a leading space or a quote forces quoting; plain and empty values stay bare.
    // Double quotes are used unless the value holds only double quotes, which gets single ones.
    // With both kinds inside, double quotes win and the inner ones are doubled.
    const Case cases[] = {
        {L"plain", L"plain"},
        {L"a;b", L"\"a;b\""},
        {L" lead", L"\" lead\""},
        {L"say \"x\"", L"'say \"x\"'"},
        {L"it's", L"\"it's\""},
        {L"both\"'", L"\"both\"\"'\""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAspNetWrite::ConnectionValue(c.value), c.written);
}

TEST(AspNetConfig, ImageObjectListFollowsTheProject)
{
    aspnettest::AspNetSite s;
    CProjectModel& project = s.site.Project();
    CImageAttr image;
    image.name = L"a<b&c";
    image.path = L"img/x.png";
    image.type = 2;
    image.width = 300;
    image.height = 200;
    // The map key is what appears as Guid in the list, while type 2 is written by its name, Cut_W.
    project.GetImages()[L"IMG1"] = image;
    {
        // The first writer lives only in this block, so the second run starts from a fresh one.
        CAspNetWrite writer(&project);
        writer.GenerateServerCode(nullptr);
    }
    const std::string list = s.site.Read("HTML/App_data/ImageObject.config");
    EXPECT_EQ(list.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(Has(list, "  <ImageObjectInfo>\r\n    <Type>Cut_W</Type>\r\n    <Width>300</Width>\r\n"
                          "    <Height>200</Height>\r\n    <Name>a&lt;b&amp;c</Name>\r\n    <Guid>IMG1</Guid>\r\n"
                          "    <DefaultPath>img/x.png</DefaultPath>\r\n  </ImageObjectInfo>\r\n"));
    // A condition is used here instead of the require macro, because the removal check below needs
    // no xmllint.
    if (sitetest::HaveTool("xmllint")) {
        int status = -1;
        sitetest::RunTool("xmllint --noout '" + s.site.Resolve("HTML/App_data/ImageObject.config").string() + "'", &status);
        EXPECT_EQ(status, 0);
    }
    // Without images the list left by the first run must be deleted; a stale or empty file would
    // fail.
    project.GetImages().clear();
    CAspNetWrite writer(&project);
    writer.GenerateServerCode(nullptr);
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/App_data/ImageObject.config")));
}

TEST(AspNetConfig, CutModeNames)
{
    const std::pair<int, const wchar_t*> cases[] = {{0, L"Cut_None"}, {1, L"Cut_H"}, {2, L"Cut_W"}, {3, L"Cut_WH"},
                                                    {4, L""},         {-1, L""}};
    for (const auto& [mode, name] : cases) {
        // The old text shows that an unknown mode clears the output instead of leaving it as it
        // was.
        std::wstring out = L"old";
        CAspNetWrite::CutModeName(out, mode);
        EXPECT_EQ(out, name) << mode;
    }
}

TEST(AspNetConfig, VersionScriptFolderIsRemoved)
{
    aspnettest::AspNetSite s;
    const fs::path folder = s.site.Folder() / "HTML" / "App_Data" / "VersionSQL";
    // A subfolder and a file make the folder non-empty, so a removal that is not recursive would
    // fail.
    fs::create_directories(folder / "old");
    tavrotest::WriteFileBytes(folder / "1.sql", "x");
    CAspNetWrite writer(&s.site.Project());
    // Despite its name, this call leaves no VersionSQL folder behind; only the parent App_Data
    // remains.
    writer.CreateVersionSqlFolder();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(s.site.Folder() / "HTML" / "App_Data"));
}

TEST(AspNetConfig, TemplateProblemsLeaveTheSiteConfigAlone)
{
    aspnettest::AspNetSite s;
    CProjectModel& project = s.site.Project();
    // The template can come from two places, a copy in the data path and the shipped one. The
    // three stages below try a good copy, an unreadable copy and no template at all.
    const fs::path userCopy = os::ResolveWinPath(SiteServices().GetDataPath(L"data\\Web.config"));
    const fs::path shipped = os::ResolveWinPath(GetAppFilePath(L"data\\Web.config"));
    const fs::path site = s.site.Folder() / "HTML" / "Web.config";
    fs::create_directories(site.parent_path());
    CAspNetWrite writer(&project);
    std::wstring error;

    fs::create_directories(userCopy.parent_path());
    // The copy takes precedence over the shipped template, and text without anything to fill in
    // arrives unchanged.
    tavrotest::WriteFileBytes(userCopy, "<configuration>plain</configuration>");
    writer.WriteDbConfig(error, &project);
    EXPECT_EQ(error, L"");
    EXPECT_EQ(s.site.Read("HTML/Web.config"), "<configuration>plain</configuration>");

    tavrotest::WriteFileBytes(site, "kept");
    fs::remove(userCopy);
    // A directory under the file's name exists but cannot be read as a file. The writer must
    // report this and must not fall back to the shipped template.
    fs::create_directory(userCopy);
    writer.WriteDbConfig(error, &project);
    EXPECT_EQ(error, L"无法获取web.config文件！");
    EXPECT_EQ(s.site.Read("HTML/Web.config"), "kept");

    fs::remove(userCopy);
    const fs::path aside = shipped.string() + ".aside";
    // The shipped template is moved away, so that neither place has one.
    fs::rename(shipped, aside);
    writer.WriteDbConfig(error, &project);
    // Put back before the results are checked, because other tests read the shipped template as
    // well.
    fs::rename(aside, shipped);
    // The error string is reused, so the changed message shows that this run set it anew.
    EXPECT_EQ(error, L"无法找到web.config文件！");
    EXPECT_EQ(s.site.Read("HTML/Web.config"), "kept");
}

}
