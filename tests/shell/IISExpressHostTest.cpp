// IIS Express registration and process control against configuration
// fixtures and a stand-in program built by the test (IIS Express itself does
// not run here), and the preview address of pages.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "model/CPageData.h"
#include "platform/os/ProcessSpawn.h"
#include "shell/CIISExpressHost.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using tavrotest::ReadFileBytes;
using tavrotest::ScopedEnv;
using tavrotest::TempDir;
using tavrotest::WriteFileBytes;

namespace iis_express_host_test {

// Records its arguments, its pid and its open descriptors, then behaves by
// STANDIN_MODE: "line" prints one line and waits, "silent" prints nothing,
// "chatty" prints without end, counting its lines. Run without arguments it
// writes an empty configuration at STANDIN_CONFIG, as the real program does.
constexpr char kStandInSource[] = R"C(
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
int main(int argc, char** argv) {
    char open_fds[4096] = "";
    DIR* fds = opendir("/proc/self/fd");
    for (struct dirent* e; (e = readdir(fds));)
        if (e->d_name[0] != '.' && atoi(e->d_name) != dirfd(fds))
            snprintf(open_fds + strlen(open_fds), sizeof open_fds - strlen(open_fds), "fd %s\n", e->d_name);
    closedir(fds);
    FILE* log = fopen(getenv("STANDIN_LOG"), "a");
    fprintf(log, "pid %d\n", (int)getpid());
    for (int i = 0; i < argc; ++i) fprintf(log, "arg %s\n", argv[i]);
    fputs(open_fds, log);
    fclose(log);
    const char* mode = getenv("STANDIN_MODE");
    if (argc == 1 && getenv("STANDIN_CONFIG")) {
        FILE* config = fopen(getenv("STANDIN_CONFIG"), "w");
        fputs("<configuration><system.applicationHost><sites></sites></system.applicationHost></configuration>", config);
        fclose(config);
    }
    if (mode && strcmp(mode, "chatty") == 0) {
        char line[1024];
        memset(line, 'x', sizeof line - 2);
        line[sizeof line - 2] = '\n';
        line[sizeof line - 1] = 0;
        for (long n = 1;; ++n) {
            fputs(line, stdout);
            fflush(stdout);
            if (n % 100 == 0) {
                FILE* count = fopen(getenv("STANDIN_COUNT"), "w");
                fprintf(count, "%ld", n);
                fclose(count);
            }
        }
    }
    if (!mode || strcmp(mode, "silent") != 0) {
        puts("Successfully registered URL");
        fflush(stdout);
    }
    for (;;) pause();
}
)C";

// Builds the stand-in once per test program.
const fs::path& StandInFolder()
{
    // Declared before the flag because the lambda below writes into it. Being static, the folder
    // lasts until the program exits, so the returned reference stays valid.
    static TempDir folder;
    // A static initializer runs once, so later calls reuse the program and its result.
    static bool built = [] {
        WriteFileBytes(folder / "standin.c", kStandInSource);
        // The output carries the name iisexpress.exe because the host starts that name from its
        // folder and the process search looks for it.
        const auto result = os::RunAndCapture(
            {"cc", "-O0", "-o", (folder / "iisexpress.exe").string(), (folder / "standin.c").string()});
        return result && result->first == 0;
    }();
    EXPECT_TRUE(built) << "the C compiler could not build the stand-in";
    return folder.Path();
}

// The declaration and the comment lie outside the sites, so finding them again after a
// registration shows that the rest of the file survives the rewrite.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kComment[] = "<!-- kept by the designer -->\n";

// Builds one site element. Site("A", 1, 58120, "/a") gets the binding *:58120:localhost; the host
// name localhost sets these fixtures apart from sites the host writes, which use 127.0.0.1.
// Nothing is escaped, so name and path must be free of XML special characters.
std::string Site(const std::string& name, int id, int port, const std::string& path)
{
    return "<site name=\"" + name + "\" id=\"" + std::to_string(id) + "\"><application path=\"/\">"
        + "<virtualDirectory path=\"/\" physicalPath=\"" + path + "\" /></application><bindings>"
        + "<binding protocol=\"http\" bindingInformation=\"*:" + std::to_string(port) + ":localhost\" />"
        + "</bindings></site>";
}

// An empty argument gives an empty sites element, which is a valid start for a registration.
std::string Config(const std::string& sites)
{
    return std::string(kDeclaration) + kComment
        + "<configuration>\n<system.applicationHost>\n<sites>" + sites + "</sites>\n</system.applicationHost>\n</configuration>\n";
}

std::vector<std::string> LogLines(const fs::path& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(log));
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

bool ProcessGone(pid_t pid)
{
    // Signal 0 delivers nothing and just checks that the process exists. An ended child that was
    // not yet waited for still exists, so this also requires reaping. With pid 0 the call
    // addresses the test's own process group and succeeds, so a start that never logged a pid is
    // not mistaken for an ended process.
    return kill(pid, 0) != 0;
}

class IISExpress : public ::testing::Test {
protected:
    // The environment is set before any host starts a program, and the child inherits it. Just the
    // configuration's folder is created here: tests write the file themselves, and one depends on
    // its absence.
    IISExpress()
        : documents_("XDG_DOCUMENTS_DIR", (dir_ / "Documents").string()),
          log_("STANDIN_LOG", (dir_ / "standin.log").string()),
          count_("STANDIN_COUNT", (dir_ / "count").string()),
          config_("STANDIN_CONFIG", ConfigFile().string())
    {
        fs::create_directories(ConfigFile().parent_path());
        settings_.iisExpress.enabled = 1;
        settings_.iisExpress.folder = StandInFolder().wstring();
        project_.name = L"Shop";
        project_.folder = (dir_ / "Shop").wstring();
        project_.kind = kProjectPhp;
        // The timeout is static and one test shortens it to 200 ms, so it is set again for each
        // test.
        CIISExpressHost::SetFirstOutputTimeout(std::chrono::milliseconds(5000));
    }
    ~IISExpress() override { CIISExpressHost::CloseEarlierInstance(); }

    fs::path ConfigFile() const { return dir_ / "Documents" / "IISExpress" / "config" / "applicationhost.config"; }
    fs::path Log() const { return dir_ / "standin.log"; }
    // The last pid in the log belongs to the most recent start; 0 means that nothing was started.
    pid_t StartedPid() const
    {
        const auto pids = LogLines(Log(), "pid ");
        return pids.empty() ? 0 : pid_t(std::stoi(pids.back()));
    }
    std::string PhysicalPath() const { return (dir_ / "Shop" / "HTML").string(); }

    // Must stay first: the environment members below build their values from this folder while
    // they are constructed.
    TempDir dir_;
    ScopedEnv documents_;
    ScopedEnv log_;
    ScopedEnv count_;
    ScopedEnv config_;
    CConfigStore settings_;
    CProjectModel project_;
};

TEST_F(IISExpress, RegistersTheProjectAmongTheSites)
{
    struct Case {
        const char* what;
        std::string sites;
        int id;
        int port;
        bool written;
    } cases[] = {
        {"no sites", "", 1, 58120, true},
        {"ids 1 and 3", Site("A", 1, 58120, "/a") + Site("B", 3, 58125, "/b"), 4, 58126, true},
        {"same name and path", Site("A", 1, 58120, "/a") + Site("Shop", 2, 58121, PhysicalPath()), 2, 58121, false},
        {"same name, other case and path", Site("shop", 2, 58122, "/old") + Site("A", 1, 58120, "/a"), 3, 58123, true},
    };
    for (const Case& c : cases) {
        // Each case starts from its own file, so sites registered by the case before do not shift
        // the numbers.
        WriteFileBytes(ConfigFile(), Config(c.sites));
        const std::string before = ReadFileBytes(ConfigFile());
        CIISSiteInfo site;
        site.name = L"Shop";
        site.physicalPath = fs::path(PhysicalPath()).wstring();
        CIISExpressHost host(settings_, &project_);
        // The site is both input and output: name and path go in, id and port come back. The
        // result is 1 even when the file needed no change.
        ASSERT_EQ(host.RegisterSite(site, false), 1) << c.what;
        EXPECT_EQ(site.id, c.id) << c.what;
        EXPECT_EQ(site.port, c.port) << c.what;
        const std::string after = ReadFileBytes(ConfigFile());
        EXPECT_EQ(after != before, c.written) << c.what;
        // The checks below look for text that a registration writes, which an untouched fixture
        // does not contain.
        if (!c.written)
            continue;
        // rfind with position 0 can match just at the start, so the declaration must still be the
        // first thing in the file.
        EXPECT_EQ(after.rfind(kDeclaration, 0), 0u) << c.what;
        EXPECT_NE(after.find(kComment), std::string::npos) << c.what;
        EXPECT_NE(after.find("bindingInformation=\"*:" + std::to_string(c.port) + ":127.0.0.1\""), std::string::npos);
        EXPECT_NE(after.find("applicationPool=\"Clr4IntegratedAppPool\""), std::string::npos);
        EXPECT_EQ(after.find("/old"), std::string::npos) << "the replaced site is gone";
    }
}

TEST_F(IISExpress, ASiteWithoutBindingFailsAndLeavesTheFile)
{
    // The site has an id but no bindings element, so there is no port to read from it.
    const std::string broken = "<site name=\"A\" id=\"1\"><application path=\"/\"><virtualDirectory path=\"/\" "
                               "physicalPath=\"/a\" /></application></site>";
    WriteFileBytes(ConfigFile(), Config(broken));
    const std::string before = ReadFileBytes(ConfigFile());
    CIISSiteInfo site;
    site.name = L"Shop";
    CIISExpressHost host(settings_, &project_);
    EXPECT_EQ(host.RegisterSite(site, false), 0);
    // The comparison covers the whole file, so a partial rewrite before the failure would show.
    EXPECT_EQ(ReadFileBytes(ConfigFile()), before);
}

TEST_F(IISExpress, StartsThePhpSiteWithExactlyItsArgumentsAndThePipe)
{
    WriteFileBytes(ConfigFile(), Config(""));
    // A descriptor the designer holds open must not reach the program.
    const int stray = open("/dev/null", O_RDONLY);
    CIISExpressHost host(settings_, &project_);
    EXPECT_EQ(host.StartSite(), 1);
    close(stray);
    // The port chosen at registration is handed back through the project, where the preview
    // address picks it up.
    EXPECT_EQ(project_.iisExpressPort, 58120);
    EXPECT_EQ(LogLines(Log(), "arg "), (std::vector<std::string>{"iisexpress.exe", "/siteid:1"}));
    EXPECT_EQ(LogLines(Log(), "fd "), (std::vector<std::string>{"0", "1", "2"}));

    pid_t found = 0;
    // Tests running beside this one may have stand-ins of their own (which
    // may end meanwhile): any of them is a right answer.
    EXPECT_EQ(CIISExpressHost::FindProcess(L"iisexpress.exe", found), 1);
    // The kernel keeps at most 15 characters of a name in comm; iisexpress.exe has 14 and is
    // therefore complete. The file ends in a newline.
    const std::string name = ReadFileBytes(fs::path("/proc") / std::to_string(found) / "comm");
    EXPECT_TRUE(name.empty() || name == "iisexpress.exe\n") << name;
    // The name is compared with regard to case, so this spelling finds nothing.
    EXPECT_EQ(CIISExpressHost::FindProcess(L"IISExpress.exe", found), 0);

    const pid_t pid = StartedPid();
    CIISExpressHost::CloseEarlierInstance();
    EXPECT_TRUE(ProcessGone(pid)) << "ended and reaped";
}

TEST_F(IISExpress, ASilentProgramFailsAfterTheTimeOutAndIsEnded)
{
    WriteFileBytes(ConfigFile(), Config(""));
    // Set before StartSite, since the child takes a copy of the environment when it starts.
    ScopedEnv mode("STANDIN_MODE", "silent");
    // Overrides the 5000 ms from the fixture, so the failing start takes a fraction of a second.
    CIISExpressHost::SetFirstOutputTimeout(std::chrono::milliseconds(200));
    CIISExpressHost host(settings_, &project_);
    EXPECT_EQ(host.StartSite(), 0);
    EXPECT_TRUE(ProcessGone(StartedPid()));
}

TEST_F(IISExpress, AChattyProgramKeepsRunningWhileItsOutputIsDrained)
{
    WriteFileBytes(ConfigFile(), Config(""));
    ScopedEnv mode("STANDIN_MODE", "chatty");
    CIISExpressHost host(settings_, &project_);
    ASSERT_EQ(host.StartSite(), 1);
    // Far more than a pipe holds: it would block if nobody read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long lines = 0;
    while (lines < 1000 && std::chrono::steady_clock::now() < deadline) {
        const std::string count = ReadFileBytes(dir_ / "count");
        lines = count.empty() ? 0 : std::stol(count);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The count is written every 100 lines and may have passed 1000 between two reads, hence no
    // test for equality.
    EXPECT_GE(lines, 1000);
}

TEST_F(IISExpress, DisabledStartsNothingButEndsTheEarlierInstance)
{
    WriteFileBytes(ConfigFile(), Config(""));
    {
        CIISExpressHost host(settings_, &project_);
        ASSERT_EQ(host.StartSite(), 1);
    }
    const pid_t earlier = StartedPid();
    settings_.iisExpress.enabled = 0;
    CIISExpressHost host(settings_, &project_);
    // Having nothing to start counts as success, so the result is 1 and the effect shows in the
    // earlier process.
    EXPECT_EQ(host.StartSite(), 1);
    EXPECT_TRUE(ProcessGone(earlier));
    EXPECT_EQ(StartedPid(), earlier) << "nothing new started";

    // The host created above is kept while its settings change, so it must read them at each start
    // and not at construction.
    settings_.iisExpress.enabled = 1;
    settings_.iisExpress.folder.clear();
    // Enabled but without a program folder is a failure, unlike being disabled.
    EXPECT_EQ(host.StartSite(), 0);
    project_.kind = kProjectAspNet;
    settings_.iisExpress.folder = StandInFolder().wstring();
    EXPECT_EQ(host.StartSite(), 1) << "ASP.NET handling off";
    // The latest pid in the log is still the first one, so none of the calls since has started a
    // program.
    EXPECT_EQ(StartedPid(), earlier);
}

TEST_F(IISExpress, WithoutAConfigurationTheProgramRunsOnceToMakeIt)
{
    // The fixture creates the folder alone, and this makes sure that no file has slipped in.
    ASSERT_FALSE(fs::exists(ConfigFile()));
    CIISExpressHost host(settings_, &project_);
    EXPECT_EQ(host.StartSite(), 1);
    const auto args = LogLines(Log(), "arg ");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "iisexpress.exe");
    EXPECT_EQ(args[1], "iisexpress.exe") << "the second run names the site";
    EXPECT_EQ(args[2], "/siteid:1");
    EXPECT_NE(ReadFileBytes(ConfigFile()).find("name=\"Shop\""), std::string::npos);
}

TEST(PreviewAddress, FollowsKindPageTypeVirtualDirectoryAndIISExpress)
{
    CConfigStore config;
    CProjectModel project;
    project.folder = L"/home/u/Site";
    project.iisExpressPort = 58130;
    // For \BIN\news\a.qel the BIN folder falls away, backslashes become slashes, and the extension
    // follows the project kind, giving /news/a.html, /news/a.aspx or /news/a.php. Templates gain
    // _tmp and master pages _master before the extension. A virtual directory goes in front of the
    // path on port 8077, but is dropped when the address uses the project's IIS Express port.
    struct Case {
        int kind;
        const wchar_t* file;
        int pageType;
        const wchar_t* vdir;
        bool iis;
        const wchar_t* address;
    } cases[] = {
        {kProjectHtml, L"\\BIN\\news\\a.qel", PageType::Normal, L"", false, L"http://127.0.0.1:8077/news/a.html"},
        {kProjectAspNet, L"\\BIN\\news\\a.qel", PageType::Normal, L"", false, L"http://127.0.0.1:8077/news/a.aspx"},
        {kProjectPhp, L"\\BIN\\news\\a.qel", PageType::Normal, L"", false, L"http://127.0.0.1:8077/news/a.php"},
        {kProjectHtml, L"\\BIN\\t.tqel", PageType::Template, L"", false, L"http://127.0.0.1:8077/t_tmp.html"},
        {kProjectPhp, L"\\BIN\\t.tqel", PageType::Template, L"", false, L"http://127.0.0.1:8077/t_tmp.php"},
        {kProjectHtml, L"\\BIN\\m.mqel", PageType::Master, L"", false, L"http://127.0.0.1:8077/m_master.html"},
        {kProjectAspNet, L"\\BIN\\m.mqel", PageType::Master, L"", false, L"http://127.0.0.1:8077/m_master.aspx"},
        {kProjectHtml, L"\\BIN\\news\\a.qel", PageType::Normal, L"/site", false, L"http://127.0.0.1:8077/site/news/a.html"},
        {kProjectHtml, L"\\BIN\\news\\a.qel", PageType::Normal, L"/site", true, L"http://127.0.0.1:58130/news/a.html"},
        {kProjectAspNet, L"\\BIN\\a.qel", PageType::Normal, L"/site", true, L"http://127.0.0.1:58130/a.aspx"},
        // PHP projects are started in IIS Express but previewed on our port.
        {kProjectPhp, L"\\BIN\\a.qel", PageType::Normal, L"/site", true, L"http://127.0.0.1:8077/site/a.php"},
    };
    for (const Case& c : cases) {
        project.kind = c.kind;
        project.virtualPath = c.vdir;
        // Reset for each case, so that settings from an earlier row cannot move the address to the
        // other port.
        config.iisExpress = {};
        if (c.iis)
            config.iisExpress = {1, L"/opt/iis", 1, 1, 1};
        CPageData page;
        page.filePath = project.folder + c.file;
        page.pageType = c.pageType;
        EXPECT_EQ(CIISExpressHost::BuildPageAddress(page, project, config, 8077), c.address) << c.file;
    }

    CPageData page;
    page.filePath = project.folder + L"\\BIN\\news\\list.qel";
    project.kind = kProjectHtml;
    project.virtualPath.clear();
    config.iisExpress = {};
    // Lists 0 and 2 both have a source and a sample record, 4 and 9, while list 1 stays at its
    // defaults. The address ends in id=9, so the later list wins and a single id is added.
    page.dataLists.resize(3);
    page.dataLists[0].mode = BindingMode::Source;
    page.dataLists[0].sampleRecordId = 4;
    page.dataLists[2].mode = BindingMode::Source;
    page.dataLists[2].sampleRecordId = 9;
    EXPECT_EQ(CIISExpressHost::BuildPageAddress(page, project, config, 8077), L"http://127.0.0.1:8077/news/list.html?id=9");
}

}
