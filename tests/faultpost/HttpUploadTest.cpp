// The multipart body byte by byte, and the post against a loopback server.
#include "faultpost/CHttpUpload.h"
#include "platform/os/CodePage.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>

namespace http_upload_test {

using tavrotest::LoopbackHttpServer;
using tavrotest::TempDir;

// The explicit lengths keep bytes that a plain literal would lose: without the 4, the second
// string would end at its leading NUL and be empty. The ten bytes also hold CR LF, the body's own
// separator, so the dump has to be copied by length and not as text.
const std::string kDump = std::string("MDMP\x93\xA7", 6) + std::string("\0\x01\r\n", 4);

// The dialog's two parts for user "张" and dump "bug\崩溃.dmp", as GBK bytes.
const std::string kExpectedBody = std::string("--A300x\r\n")
    + "Content-Disposition: form-data; name=\"userName\"\r\n"
    + "\r\n"
    + "\xD5\xC5\r\n"
    + "--A300x\r\n"
    + "Content-Disposition: form-data; name=\"BUGFile\"; filename=\"bug\\\xB1\xC0\xC0\xA3.dmp\"\r\n"
    + "Content-Type: application/octet-stream\r\n"
    + "\r\n"
    + kDump + "\r\n"
    + "--A300x--\r\n";

std::string BodyText(const CHttpUpload& upload)
{
    return std::string(upload.Body().begin(), upload.Body().end());
}

class HttpUploadTest : public ::testing::Test {
protected:
    void SetUp() override { tavrotest::WriteFileBytes(dir / "dump.dmp", kDump); }

    void AddDialogParts(CHttpUpload& upload)
    {
        // NewBody comes first so that a reused upload starts again from nothing; the two-attempt
        // test below relies on this.
        upload.NewBody();
        upload.AddField(L"userName", L"张");
        upload.AddFile(L"BUGFile", L"bug\\崩溃.dmp", dir / "dump.dmp");
    }

    TempDir dir;
};

TEST_F(HttpUploadTest, DialogPartsMakeTheExactBody)
{
    CHttpUpload upload;
    AddDialogParts(upload);
    // The second Finish must add nothing, since the expected body holds the closing line once.
    upload.Finish();
    upload.Finish();
    EXPECT_EQ(BodyText(upload), kExpectedBody);
}

TEST_F(HttpUploadTest, EmptyFileAndForeignTextParts)
{
    tavrotest::WriteFileBytes(dir / "empty.dmp", "");
    CHttpUpload upload;
    upload.NewBody();
    upload.AddField(L"n", L"a😀b");
    upload.AddFile(L"f", L"e.dmp", dir / "empty.dmp");
    // The expected literal is split after \x36 because a following b is a hex digit and would be
    // read into the escape.
    upload.Finish();
    // The emoji in its four GB18030 bytes.
    EXPECT_EQ(BodyText(upload), "--A300x\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\na\x94\x39\xFC\x36" "b\r\n"
                                "--A300x\r\nContent-Disposition: form-data; name=\"f\"; filename=\"e.dmp\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n\r\n--A300x--\r\n");
}

TEST_F(HttpUploadTest, ServerReceivesTheBodyAndEachAttemptSendsItsOwn)
{
    LoopbackHttpServer server;
    CHttpUpload upload;
    // Finish is not called here, yet the server must receive the closing line, so Upload has to
    // close the body itself. The failed first attempt must leave nothing behind in the second
    // body.
    for (int status : {500, 200}) {
        server.SetStatus(status);
        AddDialogParts(upload);
        EXPECT_EQ(upload.Upload(os::FromUtf8(server.Url("/Accept.aspx"))), status == 200 ? 1 : 0);
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/Accept.aspx");
        EXPECT_NE(request.headers.find("Content-Type:multipart/form-data; boundary=A300x\r\n"), std::string::npos)
            << request.headers;
        EXPECT_EQ(request.body, kExpectedBody);
    }
}

TEST_F(HttpUploadTest, FailuresGiveZero)
{
    LoopbackHttpServer server;
    server.SetStatus(302);
    CHttpUpload upload;
    AddDialogParts(upload);
    EXPECT_EQ(upload.Upload(os::FromUtf8(server.Url("/Accept.aspx"))), 0) << "a redirect is not followed";
    // One request shows that the redirect's target was not asked for.
    EXPECT_EQ(server.Requests().size(), 1u);
    // In order: no URL at all, a scheme other than HTTP, a host name that cannot resolve, and a
    // port where nothing is expected to listen.
    for (const wchar_t* url : {L"not a url", L"ftp://127.0.0.1/x", L"http://example.invalid/Accept.aspx",
                               L"http://127.0.0.1:1/Accept.aspx"})
        EXPECT_EQ(upload.Upload(url), 0) << os::ToUtf8(url);
}

TEST_F(HttpUploadTest, SilentServerFailsWithinTheTimeout)
{
    LoopbackHttpServer server;
    server.SetSilent(true);
    CHttpUpload upload;
    // The second timeout is cut to 300 ms, and the bound of 5 seconds leaves a loaded machine
    // ample room.
    upload.SetTimeouts(CHttpUpload::kConnectTimeoutMs, 300);
    AddDialogParts(upload);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(upload.Upload(os::FromUtf8(server.Url("/Accept.aspx"))), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}
