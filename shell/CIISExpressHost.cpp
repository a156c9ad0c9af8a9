/*
 * Serves the project's HTML folder as a site in an IIS Express process. StartSite drives the work:
 * it ends the earlier instance, checks the settings, finds or adds the site in
 * applicationhost.config, launches the program with the site's id and records the port in the
 * project. The process id lives in one lock-guarded variable shared by all host objects. A start
 * counts as successful once the program writes its first output. FindProcess stands apart and
 * searches the running processes by name.
 */
#include "shell/CIISExpressHost.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/WinPath.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSitesPath[] = "configuration/system.applicationHost/sites";
constexpr char kProgramName[] = "iisexpress.exe";
constexpr auto kGracePeriod = std::chrono::seconds(2);
constexpr auto kReapPoll = std::chrono::milliseconds(10);
constexpr std::size_t kCommNameLimit = 15;

std::chrono::milliseconds firstOutputTimeout{10000};

// The instance started last, for the whole process.
std::mutex instanceLock;
pid_t instancePid = 0;

std::string Utf8(const std::wstring& text)
{
    return os::ToUtf8(text);
}

std::wstring Wide(const char* text)
{
    return os::FromUtf8(text ? text : "");
}

// The port of a binding text "*:<port>:<host>": the digits between the
// first colon followed by digits and a colon.
bool PortOfBinding(const std::string& binding, int& port)
{
    // Colons that do not fit are passed over, so "[::1]:8080:" yields 8080: the first is followed
    // by a colon, the second by 1 and a bracket, the third fits.
    for (std::size_t colon = binding.find(':'); colon != std::string::npos; colon = binding.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < binding.size() && binding[end] >= '0' && binding[end] <= '9')
            ++end;
        // Nine digits at most keep the number below 2147483647, so std::stoi cannot go out of
        // range.
        if (end > colon + 1 && end < binding.size() && binding[end] == ':' && end - colon - 1 <= 9) {
            port = std::stoi(binding.substr(colon + 1, end - colon - 1));
            return true;
        }
    }
    return false;
}

// Accepts plain digits only; a missing text, a sign, a space or more than nine digits gives false
// and leaves value unchanged.
bool ParseWholeNumber(const char* text, int& value)
{
    const std::string digits = text ? text : "";
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(digits);
    return true;
}

// The user's Documents folder: XDG_DOCUMENTS_DIR, else the user-dirs file,
// else ~/Documents.
fs::path DocumentsFolder()
{
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
        return documents;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path dirsFile = fs::path(configHome && *configHome ? configHome : std::string(home) + "/.config") / "user-dirs.dirs";
    std::ifstream dirs(dirsFile);
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // A value of $HOME/Docs with HOME=/home/u becomes /home/u/Docs; a value that is still not
        // absolute is ignored and the search goes on.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return fs::path(home) / "Documents";
}

// Reads and throws away the program's output until it closes the pipe, so
// it never blocks on a full pipe.
void DrainOutput(int fd)
{
    // The detached thread owns fd from here on and closes it at end of file or on a read error; an
    // interrupted read is tried again.
    std::thread([fd] {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0 || (got < 0 && errno == EINTR))
                continue;
            break;
        }
        close(fd);
    }).detach();
}

// False on a timeout, a failed poll, or a pipe closed before a byte came; the bytes read are
// dropped, since only their arrival matters.
bool WaitForFirstOutput(int fd)
{
    pollfd wanted{fd, POLLIN, 0};
    const int ready = poll(&wanted, 1, int(firstOutputTimeout.count()));
    if (ready <= 0 || !(wanted.revents & POLLIN))
        return false;
    char buffer[4096];
    return read(fd, buffer, sizeof buffer) > 0;
}

// Starts the program with its output in one pipe and waits for its first
// output; 1 when it came, else the instance is ended and 0.
int StartInstance(const std::string& program, const std::vector<std::string>& argv)
{
    os::SpawnOptions options;
    options.program = program;
    options.captureStdout = true;
    options.mergeStderr = true;
    options.closeOtherFds = true;
    const auto process = os::SpawnProcess(argv, options);
    if (!process)
        return 0;
    {
        // Recorded before the wait so that CloseEarlierInstance can end a program that stays
        // silent. The lock must be released by then, because that call takes the same mutex.
        std::lock_guard lock(instanceLock);
        instancePid = process->pid;
    }
    if (!WaitForFirstOutput(process->stdoutFd)) {
        close(process->stdoutFd);
        CIISExpressHost::CloseEarlierInstance();
        return 0;
    }
    DrainOutput(process->stdoutFd);
    return 1;
}

// waitpid with WNOHANG returns 0 while the child still runs. ECHILD means there is no such child
// left to wait for, which also counts as gone, so the caller's loop ends.
bool Reaped(pid_t pid)
{
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
}

// Reads to the end of the stream, as files under /proc report no useful size; an unreadable file
// gives an empty text.
std::string ReadSmallFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

}

CIISExpressHost::CIISExpressHost() : CIISExpressHost(TheApp().GetConfig(), TheApp().GetCurrentProject()) {}

CIISExpressHost::CIISExpressHost(const CConfigStore& config, CProjectModel* project)
    : config_(config), project_(project)
{
}

CIISExpressHost::~CIISExpressHost() = default;

void CIISExpressHost::SetFirstOutputTimeout(std::chrono::milliseconds timeout)
{
    firstOutputTimeout = timeout;
}

std::string CIISExpressHost::ProgramPath() const
{
    return os::ResolveWinPath(folder_ + L"\\" + Wide(kProgramName)).string();
}

// Returns 1 when the site runs and also when the settings leave IIS Express off for this project.
// The earlier instance is closed first, so it ends even if nothing new starts.
int CIISExpressHost::StartSite()
{
    CloseEarlierInstance();
    const CIISExpressSettings& settings = config_.iisExpress;
    if (settings.enabled == 0)
        return 1;
    if (settings.folder.empty() || !project_)
        return 0;
    if ((project_->kind == kProjectAspNet && settings.aspNetHandling == 0)
        || (project_->kind == kProjectHtml && settings.htmlHandling == 0))
        return 1;
    folder_ = settings.folder;
    if (!fs::is_regular_file(ProgramPath()))
        return 0;
    CIISSiteInfo site;
    site.name = project_->name;
    site.physicalPath = os::ResolveWinPath(project_->folder + L"\\HTML").wstring();
    if (RegisterSite(site, false) == 0 || LaunchSite(site.id) == 0)
        return 0;
    project_->iisExpressPort = site.port;
    return 1;
}

// The path is returned even when the XML did not parse, so callers must test loaded. A missing
// file is sought again after running the program once.
std::wstring CIISExpressHost::GetConfigPath(bool& loaded)
{
    loaded = false;
    const fs::path documents = DocumentsFolder();
    if (documents.empty())
        return {};
    const std::wstring path = documents.wstring() + L"\\IISExpress\\config\\applicationhost.config";
    if (!fs::is_regular_file(os::ResolveWinPath(path)) && (!CreateDefaultConfig() || !fs::is_regular_file(os::ResolveWinPath(path))))
        return {};
    doc_ = std::make_unique<pugi::xml_document>();
    const std::string bytes = ReadSmallFile(os::ResolveWinPath(path));
    // Comments, the declaration and white space between elements are kept as nodes, so that
    // AddSiteNode can write the file back in its own layout.
    const unsigned options = pugi::parse_full | pugi::parse_ws_pcdata;
    loaded = bool(doc_->load_buffer(bytes.data(), bytes.size(), options));
    configPath_ = path;
    return path;
}

// Runs the program without a site id and closes it after its first output. The result says only
// that it started, so GetConfigPath tests for the file again.
bool CIISExpressHost::CreateDefaultConfig()
{
    const int started = StartInstance(ProgramPath(), {kProgramName});
    CloseEarlierInstance();
    return started != 0;
}

// Fills in the site's id and port. A site of the same name, ignoring case, and the same folder is
// reused without writing the file; another folder, or force, replaces it. If maxId ends at 3 and
// maxPort at 8085, the new site gets 4 and 8086.
int CIISExpressHost::RegisterSite(CIISSiteInfo& site, bool force)
{
    bool loaded = false;
    GetConfigPath(loaded);
    if (!loaded)
        return 0;
    pugi::xml_node sites = doc_->first_element_by_path(kSitesPath);
    if (!sites)
        return 0;
    if (!sites.child("site")) {
        site.id = kFirstSiteId;
        site.port = kFirstSitePort;
        return AddSiteNode(sites, site) ? 1 : 0;
    }
    int maxId = kFirstSiteId;
    int maxPort = kFirstSitePort;
    bool matched = false;
    bool removed = false;
    std::vector<pugi::xml_node> toRemove;
    for (pugi::xml_node node : sites.children("site")) {
        CIISSiteInfo existing;
        // One unreadable site stops the registration before anything is changed, because its id
        // and port would be missing from the maxima and could be given out twice.
        if (!ParseSiteNode(node, existing))
            return 0;
        maxId = std::max(maxId, existing.id);
        maxPort = std::max(maxPort, existing.port);
        if (!IsSameTextNoCase(existing.name, site.name))
            continue;
        matched = true;
        if (force || !IsSameTextNoCase(existing.physicalPath, site.physicalPath)) {
            // Collected first and removed after the loop, as removing a node here would break the
            // iteration over its siblings.
            toRemove.push_back(node);
            removed = true;
        } else {
            site = existing;
        }
    }
    if (matched && !removed)
        return 1;
    for (pugi::xml_node node : toRemove)
        sites.remove_child(node);
    site.id = maxId + 1;
    site.port = maxPort + 1;
    return AddSiteNode(sites, site) ? 1 : 0;
}

bool CIISExpressHost::ParseSiteNode(const pugi::xml_node& node, CIISSiteInfo& site)
{
    const pugi::xml_attribute name = node.attribute("name");
    const pugi::xml_node directory = node.first_element_by_path("application/virtualDirectory");
    const pugi::xml_node binding = node.first_element_by_path("bindings/binding");
    if (!name || !directory || !directory.attribute("physicalPath") || !binding)
        return false;
    int id = 0;
    int port = 0;
    if (!ParseWholeNumber(node.attribute("id").value(), id)
        || !PortOfBinding(binding.attribute("bindingInformation").value(), port))
        return false;
    site.name = Wide(name.value());
    site.id = id;
    site.port = port;
    site.physicalPath = Wide(directory.attribute("physicalPath").value());
    return true;
}

// The sites node is a handle into doc_, so the append changes the document itself. Writing the
// whole document out also makes the removals of RegisterSite lasting.
bool CIISExpressHost::AddSiteNode(pugi::xml_node sites, const CIISSiteInfo& site)
{
    pugi::xml_node node = sites.append_child("site");
    node.append_attribute("name") = Utf8(site.name).c_str();
    node.append_attribute("id") = site.id;
    pugi::xml_node application = node.append_child("application");
    application.append_attribute("path") = "/";
    application.append_attribute("applicationPool") = "Clr4IntegratedAppPool";
    pugi::xml_node directory = application.append_child("virtualDirectory");
    directory.append_attribute("path") = "/";
    directory.append_attribute("physicalPath") = Utf8(site.physicalPath).c_str();
    pugi::xml_node binding = node.append_child("bindings").append_child("binding");
    binding.append_attribute("protocol") = "http";
    binding.append_attribute("bindingInformation") = ("*:" + std::to_string(site.port) + ":127.0.0.1").c_str();
    // Layout inside the root is kept as read; the nodes around it (the
    // declaration, comments) each stay on their own line.
    StringWriter writer;
    for (pugi::xml_node top : doc_->children()) {
        top.print(writer, "", pugi::format_raw);
        writer.text += '\n';
    }
    return os::WriteFileAtomic(os::ResolveWinPath(configPath_), writer.text);
}

int CIISExpressHost::LaunchSite(int siteId)
{
    return StartInstance(ProgramPath(), {kProgramName, "/siteid:" + std::to_string(siteId)});
}

void CIISExpressHost::CloseEarlierInstance()
{
    pid_t pid = 0;
    {
        std::lock_guard lock(instanceLock);
        // Taking the id out under the lock lets one caller alone end the process; others get 0 and
        // return, since kill with 0 would signal this program's own process group.
        std::swap(pid, instancePid);
    }
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kGracePeriod;
    // Polls every 10 ms for up to 2 seconds. SIGKILL cannot be ignored, so the blocking waitpid
    // after it collects the child and leaves no zombie.
    while (!Reaped(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(kReapPoll);
    }
}

// Returns 1 and the lowest matching process id among the current user's processes, or 0 with
// processId unchanged.
int CIISExpressHost::FindProcess(const std::wstring& name, pid_t& processId)
{
    const std::string wanted = Utf8(name);
    std::vector<pid_t> candidates;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", fs::directory_options::skip_permission_denied)) {
        const std::string id = entry.path().filename().string();
        if (!id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            candidates.push_back(pid_t(std::stol(id)));
    }
    std::sort(candidates.begin(), candidates.end());
    for (pid_t pid : candidates) {
        const fs::path folder = fs::path("/proc") / std::to_string(pid);
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || info.st_uid != getuid())
            continue;
        std::string comm = ReadSmallFile(folder / "comm");
        if (!comm.empty() && comm.back() == '\n')
            comm.pop_back();
        const std::string cmdline = ReadSmallFile(folder / "cmdline");
        // Arguments in cmdline are separated by zero bytes: /opt/iis/iisexpress.exe followed by
        // its options gives iisexpress.exe. That name has 14 characters, so comm holds it whole
        // and can be compared as well.
        const std::string first = cmdline.substr(0, cmdline.find('\0'));
        const std::string program = first.substr(first.rfind('/') == std::string::npos ? 0 : first.rfind('/') + 1);
        // The kernel keeps only the first 15 bytes of a program's name.
        if (program == wanted || (wanted.size() <= kCommNameLimit && comm == wanted)) {
            processId = pid;
            return 1;
        }
    }
    return 0;
}

// False without a project and for project kinds other than the two tested here.
bool IsIISExpressActive(const CConfigStore& config, const CProjectModel* project)
{
    const CIISExpressSettings& settings = config.iisExpress;
    if (!project || settings.enabled == 0 || settings.folder.empty())
        return false;
    return (project->kind == kProjectAspNet && settings.aspNetHandling != 0)
        || (project->kind == kProjectHtml && settings.htmlHandling != 0);
}

bool IsIISExpressActive()
{
    return IsIISExpressActive(TheApp().GetConfig(), TheApp().GetCurrentProject());
}
