// The crash sender's dialog driven as a user would: the dump checks and
// their messages, the upload to a loopback server, the countdown, Cancel
// while sending, and the picture of the dialog.
#include "faultpost/CDumpFile.h"
#include "faultpost/CFaultpostDlg.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace faultpost_dlg_test {

using tavrotest::LoopbackHttpServer;
using tavrotest::ScriptedPrompts;
using tavrotest::TempDir;

// Plays a user's session with the dialog: a test puts dumps in a temporary data folder, opens the
// dialog with a command tail, clicks its buttons and reads back the texts, prompts and files. Open
// creates the dialog modeless, so the test itself pumps messages and moves the clock. Uploads go
// to a server on the loopback that records the requests, and ScriptedPrompts takes the place of
// the message boxes. The OK button doubles as the state signal, since it is disabled for as long
// as an upload runs. The order is therefore dump, server, Open, click, WaitForUpload, then the
// checks.
const std::string kSignature = "MDMP\x93\xA7";
// The explicit length of 4 keeps the zero byte in the middle; without it the string would stop
// after two bytes. The upload tests thus also show that a zero does not cut the body short.
const std::string kDump = kSignature + std::string("\x01\x02\0\x03", 4);
const wchar_t kMissing[] = L"BUG 文件已经丢失，无法提交！";
const wchar_t kInvalid[] = L"无效BUG文件！";

// A dump as the designer's crash handler leaves it: a minidump header.
void WriteDump(const std::filesystem::path& path, const std::string& bytes = kDump)
{
    std::filesystem::create_directories(path.parent_path());
    tavrotest::WriteFileBytes(path, bytes);
}

// Builds the whole multipart body byte for byte, so any change in field order, headers or line
// ends fails the comparison. The boundary is A300x: delimiters put two dashes before it, and the
// closing one adds two more after it. Names are expected already converted to the ANSI code page.
std::string ExpectedBody(const std::string& userName, const std::string& fileName, const std::string& dump)
{
    return "--A300x\r\nContent-Disposition: form-data; name=\"userName\"\r\n\r\n" + userName + "\r\n"
           "--A300x\r\nContent-Disposition: form-data; name=\"BUGFile\"; filename=\"" + fileName + "\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n" + dump + "\r\n--A300x--\r\n";
}

class FaultpostDlgTest : public ::testing::Test {
protected:
    FaultpostDlgTest() : harness({640, 400}) {}

    // Shows the dialog (modeless, so the test can drive the clock).
    void Open(const std::wstring& commandTail, const std::string& endpoint = "")
    {
        FaultpostSettings settings;
        settings.endpoint = os::FromUtf8(endpoint);
        settings.userName = L"张";
        dialog = std::make_unique<CFaultpostDlg>(settings, data.Path(), commandTail);
        ASSERT_TRUE(dialog->Create(CFaultpostDlg::kIdd, nullptr));
        // Shortens the wait for an answer to 2 seconds, so that a server that says nothing can't
        // hold up a test for long.
        dialog->Uploader().SetTimeouts(CHttpUpload::kConnectTimeoutMs, 2000);
        dialog->ShowWindow(os::SW_SHOW);
        harness.Pump();
    }

    os::HWND Item(int id) const { return harness.FindById(dialog->m_hWnd, id); }
    std::wstring Text(int id) const { return os::GetWindowText(Item(id)); }
    bool Sending() const { return !os::IsWindowEnabled(Item(os::IDOK)); }

    void ClickOk() { harness.Click(Item(os::IDOK)); }
    // Runs the dialog's loop until the upload has reported back.
    void WaitForUpload()
    {
        // Returns when OK is enabled again, which happens after success and failure alike; the
        // caller has to check which it was.
        harness.System().RunLoopWhile([this] { return Sending(); });
    }

    os::TestHarness harness;
    TempDir data;
    ScriptedPrompts prompts;
    // Declared last and so destroyed first, while the harness, the data folder and the prompts it
    // may still use exist.
    std::unique_ptr<CFaultpostDlg> dialog;
};

// One refused dump: how to lay out the data folder, what the command line names, and the message
// expected at every click. The name becomes the test's suffix.
struct DumpCase {
    const char* name;
    std::function<void(const std::filesystem::path& data)> setUp;
    const wchar_t* commandTail;
    const wchar_t* message;
};

class DumpCheckTest : public FaultpostDlgTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpCheckTest, RefusedDumpsKeepEveryFile)
{
    const DumpCase& c = GetParam();
    c.setUp(data.Path());
    // Listed after the set-up and before the dialog opens, so that anything the dialog removes
    // shows up as missing.
    std::vector<std::filesystem::path> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path()))
        before.push_back(entry.path());
    LoopbackHttpServer server;
    Open(c.commandTail, server.Url("/Accept.aspx"));
    ClickOk();
    // The second click shows that a refusal leaves the dialog ready for another try and repeats
    // the message.
    ClickOk();
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>(2, c.message)) << "every try says so";
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Text(os::IDOK), L"提交");
    // symlink_status looks at the link itself, so a link counts as kept only if the link, and not
    // merely its target, is still there.
    for (const auto& path : before)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
}

void Nothing(const std::filesystem::path&) {}

// Apart from the missing-file cases, each row breaks one rule. FiveBytes is one byte short of the
// six-byte signature, and WrongSignature differs in its sixth byte alone. ParentInsideBug starts
// with the right folder but climbs out of it again, so checking the prefix is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, DumpCheckTest, ::testing::Values(
    DumpCase{"NoSuchFile", [](auto& d) { WriteDump(d / "bug" / "other.dmp"); }, L"bug\\none.dmp", kMissing},
    DumpCase{"NoBugFolder", Nothing, L"bug\\none.dmp", kMissing},
    DumpCase{"EmptyBugFolder", [](auto& d) { std::filesystem::create_directories(d / "bug"); }, L"", kMissing},
    DumpCase{"WrongExtension", [](auto& d) { WriteDump(d / "bug" / "x.txt"); }, L"bug\\x.txt", kInvalid},
    DumpCase{"FiveBytes", [](auto& d) { WriteDump(d / "bug" / "x.dmp", "MDMP\x93"); }, L"bug\\x.dmp", kInvalid},
    DumpCase{"WrongSignature", [](auto& d) { WriteDump(d / "bug" / "x.dmp", "MDMP\x93\xA8rest"); }, L"bug\\x.dmp",
             kInvalid},
    DumpCase{"ParentFolder", [](auto& d) { WriteDump(d / "x.dmp"); }, L"..\\x.dmp", kInvalid},
    DumpCase{"ParentInsideBug", [](auto& d) { WriteDump(d / "x.dmp"); }, L"bug\\..\\x.dmp", kInvalid},
    DumpCase{"AbsoluteName", [](auto& d) { WriteDump(d / "x.dmp"); }, L"/tmp/x.dmp", kInvalid},
    DumpCase{"LinkOut",
             [](auto& d) {
                 // The target is a valid dump with the right extension, so the only ground for
                 // refusal is that the link leads out of the bug folder.
                 WriteDump(d / "outside" / "real.dmp");
                 std::filesystem::create_directories(d / "bug");
                 std::filesystem::create_symlink(d / "outside" / "real.dmp", d / "bug" / "link.dmp");
             },
             L"bug\\link.dmp", kInvalid},
    DumpCase{"BugFolderIsALink",
             [](auto& d) {
                 WriteDump(d / "outside" / "x.dmp");
                 // Here the file itself is an ordinary one; it is the bug folder that leads
                 // elsewhere.
                 std::filesystem::create_directory_symlink(d / "outside", d / "bug");
             },
             L"bug\\x.dmp", kInvalid},
    DumpCase{"FolderNamedLikeADump", [](auto& d) { std::filesystem::create_directories(d / "bug" / "f.dmp"); },
             L"bug\\f.dmp", kInvalid},
    DumpCase{"TooLarge",
             [](auto& d) {
                 WriteDump(d / "bug" / "big.dmp");
                 // Stretches a dump with a valid header to one byte over the limit, so its size is
                 // the only thing wrong with it.
                 std::filesystem::resize_file(d / "bug" / "big.dmp", CDumpFile::kMaxBytes + 1);
             },
             L"bug\\big.dmp", L"BUG 文件太大，无法提交！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultpostDlgTest, MissingDataFolderSaysTheDumpIsLost)
{
    WriteDump(data / "bug" / "x.dmp");
    // Builds the dialog by hand, because Open passes the existing data folder and this test needs
    // one that is absent.
    FaultpostSettings settings;
    // An endpoint is set so that the refusal can't be the one for a missing address.
    settings.endpoint = L"http://127.0.0.1:1/Accept.aspx";
    dialog = std::make_unique<CFaultpostDlg>(settings, data / "absent", L"bug\\x.dmp");
    ASSERT_TRUE(dialog->Create(CFaultpostDlg::kIdd, nullptr));
    dialog->ShowWindow(os::SW_SHOW);
    ClickOk();
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kMissing});
}

TEST_F(FaultpostDlgTest, EmptyCommandLinePicksTheFirstDumpByName)
{
    WriteDump(data / "bug" / "Zeta.dmp");
    WriteDump(data / "bug" / "Beta.DMP");
    // The folder Alpha and the link Aardvark.dmp both sort ahead of Beta.DMP and must be passed
    // over, as neither is a regular dump file. The name picked comes back in lower case.
    std::filesystem::create_directories(data / "bug" / "Alpha");
    std::filesystem::create_symlink(data / "bug" / "Zeta.dmp", data / "bug" / "Aardvark.dmp");
    Open(L"");
    EXPECT_EQ(dialog->RelativeName(), L"bug\\beta.dmp");
}

TEST_F(FaultpostDlgTest, WithoutEndpointNothingIsSent)
{
    WriteDump(data / "bug" / "x.dmp");
    Open(L"bug\\x.dmp");
    ClickOk();
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"没有设置BUG提交地址，无法提交！"});
    EXPECT_FALSE(Sending());
    EXPECT_TRUE(std::filesystem::exists(data / "bug" / "x.dmp"));
}

// The end-to-end path: a dump left by the crash handler (capital extension
// included) is sent, deleted on 200, and the dialog counts down and closes
// on the fifth tick.
TEST_F(FaultpostDlgTest, AcceptedDumpIsDeletedAndTheDialogClosesAfterFiveSeconds)
{
    // The name mixes capitals, a second dot and Chinese characters, and must arrive at the server
    // with its capitals kept and its characters in the ANSI code page.
    const std::wstring name = L"bug\\ExceptionDump12.500000崩溃.DMP";
    const auto path = data / "bug" / "ExceptionDump12.500000崩溃.DMP";
    WriteDump(path);
    LoopbackHttpServer server;
    Open(name, server.Url("/Accept.aspx"));
    ClickOk();
    // The click returns while the upload is still under way, so the sending state can be seen
    // before the loop runs on.
    EXPECT_TRUE(Sending());
    EXPECT_EQ(Text(os::IDOK), L"提交中.");
    EXPECT_TRUE(os::IsWindowVisible(Item(CFaultpostDlg::kIdProgress)));
    WaitForUpload();

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/Accept.aspx");
    // The two bytes are the user name "张" from Open, in the ANSI code page.
    EXPECT_EQ(requests[0].body, ExpectedBody("\xD5\xC5", os::ToAnsi(name), kDump));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Text(os::IDOK), L"关闭");
    EXPECT_FALSE(os::IsWindowVisible(Item(CFaultpostDlg::kIdProgress)));
    EXPECT_EQ(Text(CFaultpostDlg::kIdStatus), L"BUG提交完成，5 秒后自动关闭！");
    // The status starts at 5 and each tick takes one off, so four ticks show 4, 3, 2 and 1 with
    // the dialog still up. The fifth tick, after the loop, closes it.
    for (int left : {4, 3, 2, 1}) {
        harness.Advance(CFaultpostDlg::kCountdownIntervalMs);
        EXPECT_EQ(Text(CFaultpostDlg::kIdStatus), L"BUG提交完成，" + std::to_wstring(left) + L" 秒后自动关闭！");
        EXPECT_TRUE(dialog->IsWindowVisible());
    }
    harness.Advance(CFaultpostDlg::kCountdownIntervalMs);
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST_F(FaultpostDlgTest, RefusedUploadKeepsTheDumpAndAllowsAnotherTry)
{
    WriteDump(data / "bug" / "x.dmp");
    LoopbackHttpServer server;
    server.SetStatus(500);
    Open(L"bug\\x.dmp", server.Url("/Accept.aspx"));
    ClickOk();
    WaitForUpload();
    EXPECT_TRUE(std::filesystem::exists(data / "bug" / "x.dmp"));
    EXPECT_EQ(Text(os::IDOK), L"提交");
    EXPECT_TRUE(Text(CFaultpostDlg::kIdStatus).empty());

    ClickOk();
    WaitForUpload();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, ExpectedBody("\xD5\xC5", "bug\\x.dmp", kDump));
    // The body must be built anew for each try; adding to the first one would repeat its parts and
    // its closing delimiter.
    EXPECT_EQ(requests[1].body, requests[0].body) << "a fresh body with one closing delimiter";
    // A failed upload is not announced by a message box; the dialog just returns to its starting
    // state.
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(FaultpostDlgTest, CancelWhileSendingAsksAndClosesOnlyOnOk)
{
    WriteDump(data / "bug" / "x.dmp");
    LoopbackHttpServer server;
    // With no answer coming, the upload is still running when Cancel is clicked.
    server.SetSilent(true);
    Open(L"bug\\x.dmp", server.Url("/Accept.aspx"));
    ClickOk();
    ASSERT_TRUE(Sending());
    // Queued ahead of the click, because the prompt is answered while the click is being handled.
    prompts.Queue(os::PromptAnswer::Cancel);
    harness.Click(Item(os::IDCANCEL));
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"正在提交BUG，确定要 退出？"});
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(Sending());
    // No answer is queued this time, so the test counts on the prompts' default being OK.
    harness.Click(Item(os::IDCANCEL));
    EXPECT_EQ(prompts.Texts().size(), 2u);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(std::filesystem::exists(data / "bug" / "x.dmp"));
}

TEST_F(FaultpostDlgTest, SilentServerFailsWithinTheTimeOut)
{
    WriteDump(data / "bug" / "x.dmp");
    LoopbackHttpServer server;
    server.SetSilent(true);
    Open(L"bug\\x.dmp", server.Url("/Accept.aspx"));
    // Comes after Open, which sets its own 2-second limit and would overwrite this one.
    dialog->Uploader().SetTimeouts(CHttpUpload::kConnectTimeoutMs, 300);
    ClickOk();
    // Only the time-out can end this wait, since the server sends nothing.
    WaitForUpload();
    EXPECT_EQ(Text(os::IDOK), L"提交");
    EXPECT_TRUE(std::filesystem::exists(data / "bug" / "x.dmp"));
}

TEST_F(FaultpostDlgTest, LooksAsDrawn)
{
    // The named dump does not exist; the file is checked on OK, so the dialog opens without a
    // message and can be pictured.
    Open(L"bug\\x.dmp");
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("faultpost", "dialog", {16, 40}));
}

}
