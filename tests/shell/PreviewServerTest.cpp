// The preview server against real clients on loopback: libcurl for ordinary
// requests, raw sockets for malformed ones.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <curl/curl.h>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "shell/CPreviewHttpServer.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/PreviewServerControl.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/LoopbackClient.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using tavrotest::TempDir;
using tavrotest::WriteFileBytes;
using namespace std::string_literals;

namespace preview_server_test {

// Sends the bytes as they are and reads the reply to the end.
std::string RawRequest(int port, const std::string& bytes)
{
    int client = tavrotest::ConnectLoopback(port);
    // A failed connection comes back as text, since a helper that returns a string cannot use
    // ASSERT. Summary finds no blank line in it and turns it into "no reply: connect failed",
    // which then shows in the failed comparison.
    if (client < 0)
        return "connect failed";
    // Without MSG_NOSIGNAL, writing to a connection the server has already closed would raise
    // SIGPIPE and end the whole test program.
    send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[65536];
    // recv returns 0 once the server has closed its side and a negative value on an error. The end
    // of the reply is thus the end of the connection, and a server that kept it open would leave
    // this loop waiting.
    for (ssize_t got; (got = recv(client, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, std::size_t(got));
    close(client);
    return reply;
}

// A GET by libcurl with the path sent as written; the status and the body.
std::pair<long, std::string> CurlGet(int port, const std::string& path)
{
    return tavrotest::CurlGet("http://127.0.0.1:" + std::to_string(port) + path);
}

// What a reply says: the status line, the headers a browser reads, the
// body; a reply that does not end its body where it announced keeps the
// difference visible in the body.
std::string Summary(const std::string& reply)
{
    const std::size_t headEnd = reply.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return "no reply: " + reply.substr(0, 40);
    // The extra two characters keep the line break of the last header, so the search for a line
    // end below succeeds for that header too.
    std::string head = reply.substr(0, headEnd + 2);
    std::string summary = head.substr(0, head.find("\r\n"));
    // The order of this list, not the order on the wire, sets the order in the summary. Headers
    // outside the list are dropped, and a listed header that is absent adds nothing, so an
    // unexpected Content-Range or Content-Type makes a comparison fail.
    for (const char* name : {"Cache-Control", "Content-Type", "Content-Length", "Content-Range", "Connection"}) {
        // The leading line break lets a name match only at the start of a line. For
        // "Content-Length: 13" the key is 18 characters long; the value starts at at + 18, the
        // next line break is at at + 20, and the difference gives the two characters "13". The
        // search starts at at + 2 to step over the key's own line break.
        const std::string key = std::string("\r\n") + name + ": ";
        const std::size_t at = head.find(key);
        if (at != std::string::npos)
            summary += " | " + std::string(name) + ": " + head.substr(at + key.size(), head.find("\r\n", at + 2) - at - key.size());
    }
    return summary + " | " + reply.substr(headEnd + 4);
}

// A charset only for text types.
std::string Ok(const std::string& type, const std::string& charset, const std::string& body)
{
    // The length is counted from the expected body in bytes, so a reply must both announce and
    // deliver exactly that many. The text must follow Summary's format and header order to the
    // letter.
    return "HTTP/1.1 200 OK | Cache-Control: private | Content-Type: " + type
        + (charset.empty() ? "" : "; charset=" + charset) + " | Content-Length: " + std::to_string(body.size())
        + " | Connection: close | " + body;
}

const std::string kNotFound = "HTTP/1.1 404 Not Found | Cache-Control: private | Content-Type: text/html; "
                              "charset=utf-8 | Content-Length: 13 | Connection: close | 404 Not Found";

const std::string kIndex = "<p>index</p>";
const std::string kPng = "\x89PNG-bytes";
// The literal is split because a hex escape takes in as many hex digits as follow: written in one
// piece, the "b" of "body" would become part of the last escape.
const std::string kBomCss = "\xEF\xBB\xBF" "body{}";
const std::string kChinese = "<p>中文</p>";

// A site folder with the files the cases ask for, plus a secret beside it.
class PreviewSite {
public:
    PreviewSite()
    {
        fs::create_directories(Html() / "a");
        // A directory whose name ends like a page, for the case that asks for it as a file.
        fs::create_directories(Html() / "d.html");
        WriteFileBytes(Html() / "index.html", kIndex);
        WriteFileBytes(Html() / "a" / "b.png", kPng);
        WriteFileBytes(Html() / "bom.css", kBomCss);
        WriteFileBytes(Html() / "one.js", "x");
        WriteFileBytes(Html() / "noext", "plain");
        WriteFileBytes(Html() / "中文.html", kChinese);
        WriteFileBytes(Html() / "News.HTML", "case");
        WriteFileBytes(dir_ / "s", "secret");
        // Two links lead out of the served folder, this one to a file and the one below to a
        // directory, so that both the last part of a path and a part in its middle can leave the
        // site.
        fs::create_symlink(dir_ / "s", Html() / "out.html");
        fs::create_directories(dir_ / "outside");
        WriteFileBytes(dir_ / "outside" / "s.html", "secret");
        fs::create_symlink(dir_ / "outside", Html() / "outdir");
        // A named pipe with no writer: an ordinary blocking open for reading would wait on it
        // without end, so a server that treated it as a page would hang instead of answering.
        mkfifo((Html() / "pipe.html").c_str(), 0600);
    }
    fs::path Html() const { return dir_ / "HTML"; }
    fs::path Beside(const std::string& name) const { return dir_ / name; }
    std::wstring Folder() const { return dir_.Path().wstring(); }

private:
    TempDir dir_;
};

// Runs a server on a thread of its own for the length of one test, on a port that was free just
// before. No root is set here; a test that wants files served calls SetRoot itself, and one test
// relies on its absence.
class PreviewServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<CPreviewHttpServer>(tavrotest::FreeLoopbackPort());
        thread_ = std::thread([this] { server_->Run(); });
        // Run works on the other thread, so the port is read, and the test body begins, only after
        // the server reports that it is listening.
        ASSERT_TRUE(server_->WaitUntilListening());
        port_ = server_->GetPort();
    }
    void TearDown() override
    {
        // Stop has to come before join, because the thread ends only when Run returns. Leaving out
        // the join would destroy a joinable std::thread, which terminates the program.
        server_->Stop(false);
        thread_.join();
    }
    std::string Get(const std::string& target, const std::string& host = "")
    {
        // By default the Host line names the address and port really used; a test passes its own
        // host to see a foreign one turned down.
        const std::string hostLine = host.empty() ? "127.0.0.1:" + std::to_string(port_) : host;
        return Summary(RawRequest(port_, "GET " + target + " HTTP/1.1\r\nHost: " + hostLine + "\r\n\r\n"));
    }

    PreviewSite site_;
    std::unique_ptr<CPreviewHttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(PreviewServer, RepliesWithTheFileItsTypeAndItsCharsetOrNotFound)
{
    server_->SetRoot(site_.Html().string());
    const std::string port = std::to_string(port_);
    // Most of these requests carry no Host line and are still served, so a missing Host is
    // accepted. The requests with a raw NUL need the s suffix: a std::string made from a plain
    // literal would end at the NUL and cut the request short.
    struct Case {
        std::string request;
        std::string reply;
    } cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", Ok("text/html", "utf-8", kIndex)},
        {"GET /a/b.png?x=1 HTTP/1.1\r\n\r\n", Ok("image/png", "", kPng)},
        {"GET /bom.css HTTP/1.1\r\n\r\n", Ok("text/css", "utf-8", kBomCss)},
        {"GET /one.js HTTP/1.1\r\n\r\n", Ok("text/javascript", "utf-8", "x")},
        {"GET /%E4%B8%AD%E6%96%87.html HTTP/1.1\r\n\r\n", Ok("text/html", "utf-8", kChinese)},
        // Letter case is matched as on Windows.
        {"GET /news.html HTTP/1.1\r\n\r\n", Ok("text/html", "utf-8", "case")},
        {"GET /INDEX.HTML HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n", Ok("text/html", "utf-8", kIndex)},
        {"GET /index.html HTTP/1.1\r\nX-Long: " + std::string(2000, 'a') + "\r\n\r\n", Ok("text/html", "utf-8", kIndex)},
        // A browser with a full cookie jar.
        {"GET /index.html HTTP/1.1\r\nCookie: " + std::string(5000, 'c') + "\r\n\r\n", Ok("text/html", "utf-8", kIndex)},
        {"POST /index.html HTTP/1.1\r\n\r\n", kNotFound},
        {"get /index.html HTTP/1.1\r\n\r\n", kNotFound},
        {"GET /noext HTTP/1.1\r\n\r\n", kNotFound},
        {"GET /missing.html HTTP/1.1\r\n\r\n", kNotFound},
        // A raw NUL in the target: the file named before it is not what was
        // asked for.
        {"GET /index.html\0.js HTTP/1.1\r\n\r\n"s, kNotFound},
        {"GET /index.html\0 HTTP/1.1\r\n\r\n"s, kNotFound},
        {"GET /index.html?a=\0 HTTP/1.1\r\n\r\n"s, kNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Summary(RawRequest(port_, c.request)), c.reply) << c.request.substr(0, 60);
    // A request line without a version is not served.
    EXPECT_EQ(RawRequest(port_, "GET /index.html\r\n\r\n").find(kIndex), std::string::npos);
}

// Every type the server knows, as a browser expects it: a charset only on
// text, read from the bytes.
TEST_F(PreviewServer, EveryTypeGoesOutAsBrowsersExpectIt)
{
    server_->SetRoot(site_.Html().string());
    const std::map<std::string, std::string> expected = {
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".gif", "image/gif"}, {".svg", "image/svg+xml"},
        {".css", "text/css"}, {".js", "text/javascript"}, {".html", "text/html"}, {".woff2", "font/woff2"},
        {".mp4", "video/mp4"},
    };
    // Goes through the server's own table, so a type added there is fetched here without a change
    // to the test. The map above pins the names of some types independently, since the table alone
    // would only be compared with itself.
    for (const CPreviewHttpServer::ContentType& type : CPreviewHttpServer::ContentTypes()) {
        const std::string name = std::string("file") + type.extension;
        WriteFileBytes(site_.Html() / name, "x");
        EXPECT_EQ(Get("/" + name), Ok(type.type, type.text ? "utf-8" : "", "x")) << name;
        if (const auto found = expected.find(type.extension); found != expected.end())
            EXPECT_EQ(type.type, found->second);
    }
    // Asks again from the side of the map: an extension removed from the table would not come up
    // in the loop above and would pass unnoticed there.
    for (const auto& [extension, type] : expected)
        EXPECT_EQ(CPreviewHttpServer::ContentTypeOf("a" + extension).type, std::string(type)) << extension;

    // The long entries are about a 65536-byte mark. After 70000 letters the GBK bytes lie wholly
    // beyond it, so looking at the first 64 KiB alone would give utf-8. After 65535 letters the
    // three-byte character fills offsets 65535 to 65537 and straddles the mark, yet must still
    // count as whole. A character cut off by the end of the file, as in the last entry, does not
    // count as UTF-8.
    struct Text {
        std::string bytes;
        const char* charset;
    } texts[] = {
        {"plain ascii", "utf-8"},
        {"\xEF\xBB\xBF" "bom", "utf-8"},
        {"\xFE\xFF\x00x", "utf-16be"},
        {"\xFF\xFEx\x00", "utf-16le"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "utf-8"},
        // GBK's 中文, and a file whose UTF-8 only breaks past the first block.
        {"\xD6\xD0\xCE\xC4", "gb18030"},
        {std::string(70000, 'a') + "\xD6\xD0", "gb18030"},
        {std::string(65535, 'a') + "\xE4\xB8\xAD", "utf-8"},
        {"cut \xE4\xB8", "gb18030"},
    };
    for (const Text& text : texts) {
        // The same name is rewritten for each text, so a charset remembered by path from an
        // earlier request would give the wrong answer.
        WriteFileBytes(site_.Html() / "text.html", text.bytes);
        EXPECT_EQ(Get("/text.html"), Ok("text/html", text.charset, text.bytes)) << text.charset;
    }
    // An extension the table does not know is plain text.
    WriteFileBytes(site_.Html() / "notes.unknown", "x");
    // An unknown extension is served as text, whereas "/noext" in the test above, with no
    // extension at all, is not found.
    EXPECT_EQ(Get("/notes.unknown"), Ok("text/plain", "utf-8", "x"));
}

// A part of a file, as a paused video asks for it when it goes on.
TEST_F(PreviewServer, RangeRequestsGetTheirPart)
{
    server_->SetRoot(site_.Html().string());
    std::string media(1000, '\0');
    // Seven is odd, so the byte pattern repeats only after 256 bytes; a part that starts a few
    // bytes off does not match.
    for (std::size_t i = 0; i < media.size(); ++i)
        media[i] = static_cast<char>(i * 7);
    WriteFileBytes(site_.Html() / "clip.mp4", media);
    const auto ranged = [&](const std::string& range) {
        return Summary(RawRequest(port_, "GET /clip.mp4 HTTP/1.1\r\nRange: " + range + "\r\n\r\n"));
    };
    // Both ends are inclusive, as in the Range header: 100 to 199 is 199 - 100 + 1 = 100 bytes.
    const auto partial = [&](std::size_t first, std::size_t last) {
        return "HTTP/1.1 206 Partial Content | Cache-Control: private | Content-Type: video/mp4"
               " | Content-Length: " + std::to_string(last - first + 1) + " | Content-Range: bytes "
            + std::to_string(first) + "-" + std::to_string(last) + "/1000 | Connection: close | "
            + media.substr(first, last - first + 1);
    };
    EXPECT_EQ(ranged("bytes=100-199"), partial(100, 199));
    EXPECT_EQ(ranged("bytes=990-"), partial(990, 999));
    // A range without a first number counts from the end: the last 10 of 1000 bytes are 990 to
    // 999. In the next case the end lies past the file and is drawn back to 999.
    EXPECT_EQ(ranged("bytes=-10"), partial(990, 999));
    EXPECT_EQ(ranged("bytes=900-5000"), partial(900, 999));
    // Offset 1000 is the first one past a 1000-byte file, so nothing can be sent. This reply has
    // no Content-Type, and its Content-Range gives just the size.
    EXPECT_EQ(ranged("bytes=1000-"), "HTTP/1.1 416 Range Not Satisfiable | Cache-Control: private | Content-Length: 0"
                                     " | Content-Range: bytes */1000 | Connection: close | ");
    // Several parts, or none that can be read, get the whole file.
    for (const char* whole : {"bytes=1-2,5-6", "bytes=5-1", "lines=1-2"})
        EXPECT_EQ(ranged(whole), Ok("video/mp4", "", media)) << whole;
    EXPECT_EQ(Get("/missing.mp4"), kNotFound);
}

TEST_F(PreviewServer, RefusesEverythingOutsideTheSiteAndKeepsServing)
{
    server_->SetRoot(site_.Html().string());
    // The list covers parent steps written plainly and as escapes, backslashes, an escaped NUL, a
    // broken escape, bytes that are not UTF-8, links leading out, the pipe and the directory.
    // "/./index.html" is refused although it would name a file inside the site: such a path is
    // turned down, not tidied up.
    const std::string refused[] = {"/../s", "/%2e%2e/s", "/a/..%2f..%2fs", "/..%5cs", "/x%00.html", "/%zz.html",
        "/%ff%fe.html", "//etc/passwd", "/out.html", "/outdir/s.html", "/pipe.html", "/d.html", "/./index.html", "/a\\b.png"};
    for (const std::string& path : refused) {
        EXPECT_EQ(Get(path), kNotFound) << path;
        // An ordinary request after each refusal ties a hung or stopped server to the path that
        // caused it.
        EXPECT_EQ(Get("/index.html"), Ok("text/html", "utf-8", kIndex)) << "after " << path;
    }
    // The first Host has the right port with a foreign name, the second the right address with
    // another port, so both halves have to match.
    EXPECT_EQ(Get("/index.html", "evil.example:" + std::to_string(port_)), kNotFound);
    EXPECT_EQ(Get("/index.html", "127.0.0.1:1"), kNotFound);
}

TEST_F(PreviewServer, ServesThroughLinksThatStayInsideTheSite)
{
    fs::create_symlink(site_.Html() / "index.html", site_.Html() / "again.html");
    // This target is relative and is resolved from the folder that holds the link, not from the
    // server's working directory.
    fs::create_symlink("index.html", site_.Html() / "near.html");
    fs::create_symlink(site_.Html() / "a", site_.Html() / "pictures");
    // Here the root itself is reached through a link. Comparing a file's resolved path with the
    // unresolved root would then refuse the whole site, so the second round expects the same
    // replies as the first.
    fs::create_symlink(site_.Html(), site_.Beside("linked-site"));
    for (const fs::path& root : {site_.Html(), site_.Beside("linked-site")}) {
        server_->SetRoot(root.string());
        struct Case {
            const char* path;
            std::string reply;
        } cases[] = {
            {"/again.html", Ok("text/html", "utf-8", kIndex)},
            {"/near.html", Ok("text/html", "utf-8", kIndex)},
            {"/pictures/b.png", Ok("image/png", "", kPng)},
            {"/PICTURES/B.PNG", Ok("image/png", "", kPng)},
            {"/a/b.png", Ok("image/png", "", kPng)},
            {"/out.html", kNotFound},
            {"/outdir/s.html", kNotFound},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Get(c.path), c.reply) << root << c.path;
    }
}

TEST_F(PreviewServer, ServesNothingBeforeARootIsSetAndListensOnLoopbackOnly)
{
    EXPECT_EQ(Get("/etc/passwd"), kNotFound);
    EXPECT_EQ(Get("/index.html"), kNotFound);

    int client = tavrotest::ConnectLoopback(port_);
    ASSERT_GE(client, 0);
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    getpeername(client, reinterpret_cast<sockaddr*>(&peer), &length);
    close(client);
    // s_addr is in network byte order and INADDR_LOOPBACK in host order, hence the conversion.
    EXPECT_EQ(ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
}

TEST_F(PreviewServer, StripsTheVirtualDirectory)
{
    server_->SetRoot(site_.Html().string());
    server_->SetVirtualPath("/site");
    EXPECT_EQ(Get("/site/a/b.png"), Ok("image/png", "", kPng));
    // With the virtual directory taken off, "/" is left, which gives the index page. The case
    // below shares the first five characters with "/site" but is not served, as the name goes on
    // after them.
    EXPECT_EQ(Get("/site/"), Ok("text/html", "utf-8", kIndex));
    EXPECT_EQ(Get("/siteX/index.html"), kNotFound);
}

TEST_F(PreviewServer, IdleConnectionsDoNotHoldUpOtherClients)
{
    server_->SetRoot(site_.Html().string());
    // Both connections are opened before the clock starts, send nothing and stay open until after
    // the check, so the clients below compete with them throughout.
    const int idle[2] = {tavrotest::ConnectLoopback(port_), tavrotest::ConnectLoopback(port_)};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    std::vector<std::string> bodies(8);
    // The vector has its full size before a thread starts, so each thread writes an element of its
    // own without a lock. The index is captured by value because the loop goes on changing it.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        clients.emplace_back([&, i] { bodies[i] = CurlGet(port_, "/index.html").second; });
    for (std::thread& client : clients)
        client.join();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    for (const std::string& body : bodies)
        EXPECT_EQ(body, kIndex);
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    close(idle[0]);
    close(idle[1]);
}

TEST_F(PreviewServer, StreamsALargeFileWhole)
{
    server_->SetRoot(site_.Html().string());
    std::string big(64 << 20, '\0');
    // The multiplication scatters the byte values, so that a block lost, repeated or swapped on
    // the way shows in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteFileBytes(site_.Html() / "big.mp4", big);
    const auto [status, body] = CurlGet(port_, "/big.mp4");
    EXPECT_EQ(status, 200);
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing two 64 MiB strings.
    EXPECT_TRUE(body == big);
}

TEST(PreviewServerPort, ATakenPortMovesToTheNextOne)
{
    const int taken = tavrotest::FreeLoopbackPort();
    int blocker = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(taken));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    listen(blocker, 1);

    CConfigStore config;
    config.previewPort = taken;
    // The callback returns no project, so Restart has to manage without one.
    PreviewServerControl control(config, [] { return nullptr; });
    control.Restart(taken);
    // The check asks for a higher port, not for taken + 1, because the next port may be in use by
    // another program.
    EXPECT_GT(control.GetPort(), taken);
    EXPECT_TRUE(control.GetServer()->IsRunning());
    close(blocker);
}

TEST(PreviewServerPort, RestartWithAcceptBlockedReturnsAtOnce)
{
    CConfigStore config;
    PreviewServerControl control(config, [] { return nullptr; });
    control.Restart(tavrotest::FreeLoopbackPort());
    const auto start = std::chrono::steady_clock::now();
    // No client has connected, so the first server is still waiting for one when the second
    // Restart has to end it. The time measured also includes Shutdown.
    control.Restart(tavrotest::FreeLoopbackPort());
    control.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(PreviewServerControlTest, UpdateFollowsTheProjectAndTheSettings)
{
    PreviewSite site;
    CConfigStore config;
    config.previewPort = tavrotest::FreeLoopbackPort();
    CProjectModel project;
    project.folder = site.Folder();
    // The callback hands out the local project by address, so a change to its kind below is seen
    // at the next Update.
    PreviewServerControl control(config, [&] { return &project; });

    // The service is off: nothing starts.
    config.startPreviewService = 0;
    control.Update();
    EXPECT_EQ(control.GetServer(), nullptr);
    // IIS Express serves plain-HTML projects: nothing starts either.
    config.startPreviewService = 1;
    config.iisExpress.htmlHandling = 1;
    control.Update();
    EXPECT_EQ(control.GetServer(), nullptr);

    config.iisExpress.htmlHandling = 0;
    control.Update();
    ASSERT_NE(control.GetServer(), nullptr);
    // The folder passed is the project's, while the page lies in its HTML subfolder; the fetch
    // below shows that the subfolder is what gets served.
    control.SetRootFromProject(project.folder);
    EXPECT_EQ(CurlGet(control.GetPort(), "/index.html").second, kIndex);

    project.kind = kProjectPhp;
    // Update stops the server for a PHP project but keeps the object, so the old pointer can be
    // compared and asked afterwards. With the server stopped, GetPort falls back to the configured
    // port.
    CPreviewHttpServer* stopped = control.GetServer();
    control.Update();
    EXPECT_EQ(control.GetServer(), stopped);
    EXPECT_FALSE(stopped->IsRunning());
    EXPECT_EQ(control.GetPort(), config.previewPort);

    project.kind = kProjectHtml;
    control.Update();
    ASSERT_TRUE(control.GetServer()->IsRunning());
    EXPECT_EQ(control.GetServer()->GetPort(), config.previewPort);
}

TEST(PreviewServerParsing, DecodesPathsAsThePreviewAddressWritesThem)
{
    // A plus sign stays a plus, as this is a path and not form data. A cut-off escape stays as
    // written after a plain character, as in "/x%4", but straight after a decoded one its percent
    // sign goes: "/%41%4" gives "/A4".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a%20b.html", "/a b.html"},
        {"/%E4%B8%AD.html", "/\xE4\xB8\xAD.html"},
        {"/a+b", "/a+b"},
        {"/100%", "/100%"},
        {"/x%4", "/x%4"},
        {"/%41%4", "/A4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPreviewHttpServer::DecodeUrlPath(c.in), c.out) << c.in;
    std::string path;
    // The query is cut off before the path is handed back, so its "%41" leaves no trace. The
    // method is compared with its letter case.
    EXPECT_TRUE(CPreviewHttpServer::HandleRequest("GET", "/a%20b.html?q=%41", path));
    EXPECT_EQ(path, "/a b.html");
    EXPECT_FALSE(CPreviewHttpServer::HandleRequest("get", "/a.html", path));
    EXPECT_FALSE(CPreviewHttpServer::HandleRequest("POST", "/a.html", path));
}


TEST(PreviewServerExit, EndingWithTheServerRunningLeavesNoCrashDump)
{
    TempDir root;
    // The application runs in a child process, so that a crash while it ends can be seen from here
    // without taking the test program down, and the environment set below stays the child's own.
    const pid_t child = fork();
    if (child == 0) {
        setenv("TAVRO_DATA_DIR", (root / "user").c_str(), 1);
        setenv("TAVRO_PROGRAM_DIR", (root / "program").c_str(), 1);
        {
            // The inner block makes the application's destructor run while the server is still up,
            // which is the case under test; _exit alone would skip it.
            CTAVROSoftApp app;
            app.InstallCrashHandler();
            app.GetPreview().Restart(tavrotest::FreeLoopbackPort());
            if (!app.GetPreview().GetServer()->IsRunning())
                _exit(2);
        }
        // _exit ends the child here, without the exit handlers it inherited and without going on
        // to run the remaining tests a second time. Status 2 above marks a server that did not
        // start.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WIFEXITED is false when a signal ended the child, so a crash is told apart from a bad exit
    // status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(root / "user" / "bug") && !fs::is_empty(root / "user" / "bug"));
}

}
