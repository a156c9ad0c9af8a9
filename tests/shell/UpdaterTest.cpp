// The updater against a loopback HTTP server and a key pair made here: the
// update answer, the download through a temporary file, the checks of digest
// and signature, and the one place an installer is opened.
#include "support/MainWindowRun.h"
#include "MenuScene.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "model/helpers/Md5Helpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/HttpClient.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/TestHarness.h"
#include "shell/CDownUpdate.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIToolBar.h"
#include "shell/CUIUpdateWnd.h"
#include "shell/CUpdateInfo.h"
#include "store/CConfigStore.h"
#include "support/LoopbackClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenPicture.h"
#include "support/TempDir.h"
#include "uikit/base/CUIResourceManager.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <unistd.h>

#include <chrono>
#include <thread>
#include <cstdio>
#include <memory>

namespace fs = std::filesystem;

namespace updater_test {

// Answers in these tests are judged against this value: 2.013 and 2.014 are newer, 2.012 is equal
// and 2.0 is lower.
constexpr float kProgramVersion = 2.012f;
// Serves both as the path scripted on the server and as the target InstallerRequests counts, so
// the two must stay the same text.
const std::string kInstallerTarget = "/Tavro_Install2.013.exe";

std::string Base64(const std::vector<unsigned char>& bytes)
{
    // Base64 gives four characters for each started group of three bytes, and EVP_EncodeBlock adds
    // a terminating NUL, hence the extra one. A 64-byte signature needs 4 * 22 + 1 = 89.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    // The returned length leaves out the NUL, so this cuts it off: 89 becomes 88.
    out.resize(size_t(written));
    return out;
}

// An Ed25519 key pair: the public half written as PEM, the private half
// signing test installers.
class SigningKey {
public:
    // Makes a new key on each construction, so a signature from one SigningKey does not verify
    // under another's PEM. The folder of publicPem must exist. The file is closed before the
    // constructor returns, so its path can be handed to an updater straight away.
    explicit SigningKey(const fs::path& publicPem)
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key_);
        EVP_PKEY_CTX_free(context);
        std::FILE* file = std::fopen(publicPem.c_str(), "wb");
        PEM_write_PUBKEY(file, key_);
        std::fclose(file);
    }
    ~SigningKey() { EVP_PKEY_free(key_); }
    // The destructor frees key_, so a copy would free the same key twice.
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    std::vector<unsigned char> Sign(const std::string& message) const
    {
        // An Ed25519 signature is 64 bytes long. The length goes in as the room available and
        // comes back as the bytes written.
        std::vector<unsigned char> signature(64);
        size_t length = signature.size();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // The digest stays null because Ed25519 does its own hashing. For the same reason the
        // message is signed in one EVP_DigestSign call instead of being fed in pieces.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size());
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    // Has to start as null: EVP_PKEY_keygen allocates a key only when the pointer it is given is
    // null.
    EVP_PKEY* key_ = nullptr;
};

// What a release's signature covers: the installer's name with its
// version, a line feed, the installer's bytes.
std::string Release(const std::string& version, const std::string& installer)
{
    // Having the name in the signed text ties the bytes to one version. The same installer signed
    // as 2.013 does not verify when it is announced as 2.014.
    return "Tavro_Install" + version + ".exe\n" + installer;
}

std::string Md5Of(const tavrotest::TempDir& dir, const std::string& bytes)
{
    // Md5OfFile takes a path, so the bytes go through a scratch file, which stays in the caller's
    // folder.
    const fs::path file = dir / "md5-source";
    tavrotest::WriteFileBytes(file, bytes);
    return os::ToUtf8(Md5OfFile(os::FromUtf8(file.string())));
}

// Builds the text CUpdateInfo::Parse reads: four header lines, a blank line, then the notes.
// Nothing is checked here, so tests can pass empty or malformed fields on purpose.
std::string Answer(const std::string& version, const std::string& installer, const std::string& md5,
                   const std::string& signature, const std::string& notes)
{
    return "version: " + version + "\r\ninstaller: " + installer + "\r\nmd5: " + md5 + "\r\nsignature: " + signature
        + "\r\n\r\n" + notes;
}

// A private data folder, a key pair, an installer and the loopback server
// that announces and serves it; notices are recorded with their delay.
class UpdaterTest : public testing::Test {
protected:
    // Declared first because data_ and key_ build their paths from it, and so destroyed last,
    // after the members that use the folder.
    tavrotest::TempDir root_;
    tavrotest::ScopedEnv data_{"TAVRO_DATA_DIR", (root_ / "data").string()};
    os::TestHarness harness_;
    tavrotest::LoopbackHttpServer server_;
    SigningKey key_{root_ / "update-key.pem"};
    // 200,009 bytes, far more than the 1000 and 100 given for the truncated and the stalled
    // answers below.
    std::string installer_ = std::string(200000, 'i') + "installer";
    std::string md5_;
    CDownUpdate update_{kProgramVersion};
    std::vector<int> notices_;

    UpdaterTest()
    {
        // Runs after data_ has set TAVRO_DATA_DIR, so the folders belong to this test's own root.
        TheApp().CreateDataFolders();
        // The configuration belongs to the application object that tests share, so the fixture
        // sets the value it relies on.
        TheApp().GetConfig().showUpdatePage = 1;
        md5_ = Md5Of(root_, installer_);
        update_.SetPublicKeyPath(os::FromUtf8((root_ / "update-key.pem").string()));
        // Only the delay is kept. The notice itself is destroyed when the lambda returns, so no
        // tool bar is needed here.
        update_.SetNoticeSink([this](std::unique_ptr<CUINoticeContent>, int delay) { notices_.push_back(delay); });
        server_.Script(kInstallerTarget, {200, installer_});
    }

    // An answer that passes each check: a newer version, a loopback address, the digest of the
    // served bytes and a signature over the same name and bytes. Tests that expect a failure
    // change one part of this.
    std::string GoodAnswer() const
    {
        return Answer("2.013", server_.Url(kInstallerTarget), md5_, Base64(key_.Sign(Release("2.013", installer_))), "新版本");
    }

    fs::path UpdateFolder() const { return root_ / "data" / "update"; }
    fs::path InstallerFile() const { return UpdateFolder() / "Tavro_Install2.013.exe"; }

    // Counts by exact target, which lets a test tell a real download from a file that was reused.
    // Requests for the answer itself are not counted.
    int InstallerRequests() const
    {
        int count = 0;
        for (const tavrotest::RecordedRequest& request : server_.Requests())
            count += request.target == kInstallerTarget ? 1 : 0;
        return count;
    }

    // The request, the check, the work of the threads, and the notices the
    // user-interface thread was handed.
    void RunUpdate(const std::string& answer)
    {
        // The answer must be scripted before RequestInfo asks for it. The result of RequestInfo is
        // not looked at, so callers judge by the state, the files and the notices.
        server_.Script("/info", {200, answer});
        update_.RequestInfo(os::FromUtf8(server_.Url("/info")));
        update_.CheckForUpdate();
        update_.WaitForWork();
        // Comes after WaitForWork, so that notices the threads handed over are already waiting
        // when the messages are pumped.
        harness_.Pump();
    }
};

TEST(UpdateInfo, AnswersAreReadOrRefusedWhole)
{
    // The smallest valid fields: 32 hex digits and, below, 64 signature bytes. Parse judges only
    // their form, as neither belongs to a real installer.
    const std::string md5(32, 'a');
    const std::string signature = Base64(std::vector<unsigned char>(64, 7));
    const std::optional<CUpdateInfo> good =
        CUpdateInfo::Parse(Answer("2.013", "https://x.test/i.exe", md5, signature, "第一行\n第二行"));
    ASSERT_TRUE(good);
    EXPECT_FLOAT_EQ(good->version, 2.013f);
    EXPECT_EQ(good->installerUrl, L"https://x.test/i.exe");
    // The single line feed sent in the notes comes back as a carriage return and line feed.
    EXPECT_EQ(good->notes, L"第一行\r\n第二行");
    EXPECT_EQ(good->signature.size(), 64u);

    struct Case {
        const char* name;
        std::string answer;
    };
    // All but the last case spoil one field and keep the others valid, so a refusal can be put
    // down to that field. The letter g is the first one past the hex digits, and {1, 2, 3} is
    // proper Base64 for only three bytes.
    const Case refused[] = {
        {"no version", Answer("", "https://x.test/i.exe", md5, signature, "")},
        {"version with letters", Answer("2.0x", "https://x.test/i.exe", md5, signature, "")},
        {"no installer", Answer("2.013", "", md5, signature, "")},
        {"empty digest", Answer("2.013", "https://x.test/i.exe", "", signature, "")},
        {"short digest", Answer("2.013", "https://x.test/i.exe", std::string(31, 'a'), signature, "")},
        {"digest not hex", Answer("2.013", "https://x.test/i.exe", std::string(32, 'g'), signature, "")},
        {"short signature", Answer("2.013", "https://x.test/i.exe", md5, Base64({1, 2, 3}), "")},
        {"signature not base64", Answer("2.013", "https://x.test/i.exe", md5, "*not*", "")},
        {"header without colon", "version 2.013\r\n"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(CUpdateInfo::Parse(c.answer)) << c.name;
}

TEST(UpdateDownloads, AddressesOtherThanHttpsOrLoopbackAreRefusedBeforeAnyRequest)
{
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://updates.invalid/x",
                             "http://10.0.0.1/x", "gopher://127.0.0.1/"};
    for (const char* url : refused) {
        os::HttpGetRequest request;
        request.url = url;
        const auto started = std::chrono::steady_clock::now();
        const os::HttpGetResult result = os::HttpGet(request, [](const char*, std::size_t) { return true; });
        // A status of -1 together with an error text tells a refusal from an HTTP answer, which
        // would carry a real status code.
        EXPECT_EQ(result.status, -1) << url;
        EXPECT_FALSE(result.error.empty()) << url;
        // A name lookup or a connection attempt to an unreachable host could take far longer, so
        // the short time supports that none was made.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << url;
    }
}

TEST_F(UpdaterTest, AnAnnouncedInstallerIsFetchedThroughATemporaryFileAndOfferedOnce)
{
    RunUpdate(GoodAnswer());
    EXPECT_EQ(update_.GetState(), CDownUpdate::kReady);
    EXPECT_EQ(tavrotest::ReadFileBytes(InstallerFile()), installer_);
    // The temporary file must be gone once the installer stands under its final name.
    EXPECT_FALSE(fs::exists(InstallerFile().string() + ".tmp"));
    EXPECT_EQ(notices_, std::vector<int>{CDownUpdate::kNoticeDelaySeconds});
    EXPECT_EQ(InstallerRequests(), 1);
}

TEST_F(UpdaterTest, AnUpperCaseDigestIsAcceptedLikeALowerCaseOne)
{
    std::string upper = md5_;
    // Digits stay as they are and only a to f change. The cast matters because toupper is
    // undefined for negative char values.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    RunUpdate(Answer("2.013", server_.Url(kInstallerTarget), upper, Base64(key_.Sign(Release("2.013", installer_))), ""));
    EXPECT_EQ(update_.GetState(), CDownUpdate::kReady);
    EXPECT_TRUE(fs::exists(InstallerFile()));
}

// A lower version is never offered, however well it is signed; nor is a
// signed installer announced under another version than the one signed.
TEST_F(UpdaterTest, ALowerVersionOrAVersionOtherThanTheSignedOneIsNeverOffered)
{
    // The lower version is served, with a right digest and a valid signature, so the version alone
    // can be the reason it is not offered.
    server_.Script("/Tavro_Install2.0.exe", {200, installer_});
    RunUpdate(Answer("2.0", server_.Url("/Tavro_Install2.0.exe"), md5_, Base64(key_.Sign(Release("2.0", installer_))), ""));
    EXPECT_EQ(update_.GetState(), CDownUpdate::kIdle);
    // An exact comparison is right here: the value must still be the very float the updater was
    // built with, not one parsed from the answer.
    EXPECT_EQ(update_.serverVersion.load(), kProgramVersion);
    EXPECT_TRUE(update_.answered);
    // The one request is the one for the answer, so the installer was never asked for.
    EXPECT_TRUE(server_.Requests().size() == 1u);
    EXPECT_FALSE(fs::exists(UpdateFolder() / "Tavro_Install2.0.exe"));

    // A second updater keeps the state left by the 2.0 answer out of this half. It reports into
    // the same notices_, so the last check covers both.
    CDownUpdate update(kProgramVersion);
    update.SetPublicKeyPath(os::FromUtf8((root_ / "update-key.pem").string()));
    update.SetNoticeSink([this](std::unique_ptr<CUINoticeContent>, int delay) { notices_.push_back(delay); });
    server_.Script("/Tavro_Install2.014.exe", {200, installer_});
    // The digest is right and the signature is genuine, but it was made for the name with 2.013.
    // Verification over the name with 2.014 has to fail.
    server_.Script("/info", {200, Answer("2.014", server_.Url("/Tavro_Install2.014.exe"), md5_,
                                         Base64(key_.Sign(Release("2.013", installer_))), "")});
    ASSERT_TRUE(update.RequestInfo(os::FromUtf8(server_.Url("/info"))));
    update.CheckForUpdate();
    update.WaitForWork();
    harness_.Pump();
    EXPECT_EQ(update.GetState(), CDownUpdate::kFailed);
    EXPECT_FALSE(fs::exists(UpdateFolder() / "Tavro_Install2.014.exe"));
    EXPECT_TRUE(notices_.empty());
}

TEST_F(UpdaterTest, TheProgramsOwnVersionAsksForNothing)
{
    // Equal is not newer. The updater ends idle, not failed, since nothing went wrong.
    RunUpdate(Answer("2.012", server_.Url(kInstallerTarget), md5_, Base64(key_.Sign(Release("2.012", installer_))), ""));
    EXPECT_EQ(update_.GetState(), CDownUpdate::kIdle);
    EXPECT_EQ(InstallerRequests(), 0);
}

TEST_F(UpdaterTest, EveryFailedDownloadLeavesNoFileAndNoNotice)
{
    struct Case {
        const char* name;
        tavrotest::ScriptedAnswer served;
        bool wrongDigest;
        bool wrongSignature;
    };
    // The first two cases serve the whole installer and fail in the checks. The other three fail
    // in the transfer itself, where the announced digest and signature are right.
    const Case cases[] = {
        {"wrong digest", {200, installer_}, true, false},
        {"bad signature", {200, installer_}, false, true},
        {"404", {404, "gone"}, false, false},
        {"500", {500, "broken"}, false, false},
        {"truncated", {200, installer_, 1000}, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own updater and counter, so a kFailed or a notice from one case
        // cannot pass for the result of the next.
        CDownUpdate update(kProgramVersion);
        update.SetPublicKeyPath(os::FromUtf8((root_ / "update-key.pem").string()));
        int notices = 0;
        update.SetNoticeSink([&notices](std::unique_ptr<CUINoticeContent>, int) { ++notices; });
        server_.Script(kInstallerTarget, c.served);
        // Only the announced digest is false here; the signature still matches the served bytes.
        const std::string md5 = c.wrongDigest ? std::string(32, '0') : md5_;
        // Signing one byte more than is served gives a well-formed signature that does not verify,
        // while the digest still matches.
        const std::string signed_ = c.wrongSignature ? installer_ + "x" : installer_;
        server_.Script("/info", {200, Answer("2.013", server_.Url(kInstallerTarget), md5,
                                             Base64(key_.Sign(Release("2.013", signed_))), "")});
        ASSERT_TRUE(update.RequestInfo(os::FromUtf8(server_.Url("/info")))) << c.name;
        update.CheckForUpdate();
        update.WaitForWork();
        harness_.Pump();
        EXPECT_EQ(update.GetState(), CDownUpdate::kFailed) << c.name;
        EXPECT_FALSE(fs::exists(InstallerFile())) << c.name;
        EXPECT_FALSE(fs::exists(InstallerFile().string() + ".tmp")) << c.name;
        EXPECT_EQ(notices, 0) << c.name;
    }
}

TEST_F(UpdaterTest, AValidInstallerAlreadyThereIsNotFetchedAgain)
{
    fs::create_directories(UpdateFolder());
    // Placed under the exact name the download would use, with the announced content, so it passes
    // the checks without a request. The notice is still given.
    tavrotest::WriteFileBytes(InstallerFile(), installer_);
    RunUpdate(GoodAnswer());
    EXPECT_EQ(update_.GetState(), CDownUpdate::kReady);
    EXPECT_EQ(InstallerRequests(), 0);
    EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(UpdaterTest, AnAlteredInstallerThereIsReplacedByADownload)
{
    fs::create_directories(UpdateFolder());
    // Its digest differs from the announced one, so the file's presence alone must not count as a
    // finished download.
    tavrotest::WriteFileBytes(InstallerFile(), "tampered");
    RunUpdate(GoodAnswer());
    EXPECT_EQ(update_.GetState(), CDownUpdate::kReady);
    EXPECT_EQ(InstallerRequests(), 1);
    EXPECT_EQ(tavrotest::ReadFileBytes(InstallerFile()), installer_);
}

TEST_F(UpdaterTest, WithoutThePublicKeyNothingIsOffered)
{
    // Replaces the path set by the fixture with a file that was never written. With no key to
    // verify against, the update has to fail rather than be offered unchecked.
    update_.SetPublicKeyPath(os::FromUtf8((root_ / "missing.pem").string()));
    RunUpdate(GoodAnswer());
    EXPECT_EQ(update_.GetState(), CDownUpdate::kFailed);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(UpdaterTest, NoticesOffStillFetchTheInstallerButShowNothing)
{
    // The setting governs only the notice. The state still reaches kReady, so the installer is
    // there when it is wanted.
    TheApp().GetConfig().showUpdatePage = 0;
    RunUpdate(GoodAnswer());
    EXPECT_EQ(update_.GetState(), CDownUpdate::kReady);
    EXPECT_TRUE(notices_.empty());
    // Put back because the application object outlives this test.
    TheApp().GetConfig().showUpdatePage = 1;
}

TEST_F(UpdaterTest, AStalledDownloadFailsWithinTheLimit)
{
    CDownTask::Limits limits;
    // One second keeps the test short. The bound of ten below leaves room for a slow machine and
    // still shows that the limit ended the wait.
    limits.stallSeconds = 1;
    update_.SetDownloadLimits(limits);
    server_.Script(kInstallerTarget, {200, installer_, 100, true});
    const auto started = std::chrono::steady_clock::now();
    RunUpdate(GoodAnswer());
    EXPECT_EQ(update_.GetState(), CDownUpdate::kFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// However slowly the service answers, the request ends with the record.
TEST_F(UpdaterTest, DeletingTheUpdaterWhileTheServiceTricklesReturnsAtOnce)
{
    server_.Script("/info", {.status = 200, .body = GoodAnswer(), .trickleMs = 1000});
    auto update = std::make_unique<CDownUpdate>(kProgramVersion);
    update->StartStartupRequest(os::FromUtf8(server_.Url("/info")), nullptr);
    // Waits until the server has seen the request, so that the updater is deleted with it under
    // way and not before it began.
    while (server_.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Longer than the trickle step of 1000 ms, so the answer has begun to arrive. The clock starts
    // only afterwards and measures the deletion alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto started = std::chrono::steady_clock::now();
    update.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(UpdaterTest, TheStartupCheckWaitsForBothTheAnswerAndTheMainWindow)
{
    server_.Script("/info", {200, GoodAnswer()});
    int cleanups = 0;
    // The callback runs once when the startup request ends, even though the check for an installer
    // is still held back.
    update_.StartStartupRequest(os::FromUtf8(server_.Url("/info")), [&cleanups] { ++cleanups; });
    update_.WaitForWork();
    EXPECT_EQ(cleanups, 1);
    EXPECT_TRUE(update_.answered);
    EXPECT_EQ(InstallerRequests(), 0);
    // Supplies the second condition. The answer is already in, so this call sets off the download
    // that the zero requests above show had not started.
    update_.NoteStartupDone();
    update_.WaitForWork();
    EXPECT_EQ(update_.GetState(), CDownUpdate::kReady);
    EXPECT_EQ(InstallerRequests(), 1);
}

TEST_F(UpdaterTest, AnInstallerIsOpenedOnlyWhenItIsStillTheOneChecked)
{
    RunUpdate(GoodAnswer());
    const std::wstring path = update_.GetInstallerPathText();
    {
        // Records what would be opened while it is in scope. The second block makes a new one, so
        // its list starts empty.
        os::RecordingLauncher launcher;
        EXPECT_TRUE(update_.StartInstaller(path));
        ASSERT_EQ(launcher.Opened().size(), 1u);
    }
    // Changes the file after the updater reached kReady, so an earlier good check must not be
    // relied on when the installer is opened.
    tavrotest::WriteFileBytes(InstallerFile(), installer_ + "altered");
    {
        os::RecordingLauncher launcher;
        EXPECT_FALSE(update_.StartInstaller(path));
        // A file that has gone is refused like an altered one, and the last check covers both
        // attempts.
        fs::remove(InstallerFile());
        EXPECT_FALSE(update_.StartInstaller(path));
        EXPECT_TRUE(launcher.Opened().empty());
    }
}

// The notice as the user meets it: handed to a real tool bar, shown in its
// toast at once.
class UpdateNoticeTest : public testing::Test {
protected:
    tavrotest::TempDir root_;
    tavrotest::ScopedEnv data_{"TAVRO_DATA_DIR", (root_ / "data").string()};
    os::TestHarness harness_;
    tavrotest::RecordingWindow window_{{0, 0, 800, 600}};
    tavrotest::RecordingWindow mainView_{{0, 700, 100, 800}};
    CUIToolBar bar_;
    // Not owned: the tool bar takes the notice in Show. Click needs Show to have run first, as it
    // uses this pointer unchecked.
    CUIUpdateWnd* notice_ = nullptr;

    UpdateNoticeTest()
    {
        TheApp().CreateDataFolders();
        TheApp().GetConfig().showUpdatePage = 1;
        bar_.SetMainView(mainView_.m_hWnd);
        bar_.Create(&window_, {0, 0, 800, 30});
        harness_.Pump();
    }
    // The buttons under test change values of the shared application object, so they are reset for
    // the tests that follow.
    ~UpdateNoticeTest() override
    {
        TheApp().SetPendingInstaller(L"");
        TheApp().SetExitConfirmed(false);
        TheApp().GetConfig().showUpdatePage = 1;
    }

    void Show(const std::wstring& notes)
    {
        auto notice = std::make_unique<CUIUpdateWnd>();
        notice->SetNotes(2.013f, notes);
        // No file is created at this path. The notice only passes it on, which is what the tests
        // compare.
        notice->SetInstallerPath(L"/tmp/Tavro_Install2.013.exe");
        // Taken before the move, after which the unique_ptr is empty.
        notice_ = notice.get();
        bar_.ShowNotice(std::move(notice), 0);
        harness_.Pump();
    }

    void Click(os::UINT id)
    {
        harness_.Click(os::GetDlgItem(notice_->m_hWnd, int(id)));
        harness_.Pump();
    }

    // False before Show as well, when there is no notice to ask.
    bool NoticeOpen() const { return notice_ && os::IsWindow(notice_->m_hWnd); }
};

TEST_F(UpdateNoticeTest, EmptyNotesGiveTheSmallestNoticeAndLongNotesWrapAt350)
{
    // No window is created: SetNotes alone must settle the size.
    CUIUpdateWnd empty;
    empty.SetNotes(2.013f, L"");
    EXPECT_EQ(empty.Width(), 370);
    EXPECT_EQ(empty.Height(), 220);

    CUIUpdateWnd wrapped;
    // One run of 120 characters without a blank, so lines have to break between characters and not
    // at spaces.
    const std::wstring paragraph(120, L'新');
    wrapped.SetNotes(2.013f, L"更新说明：\r\n" + paragraph);
    ASSERT_GE(wrapped.NoteLines().size(), 3u);
    EXPECT_EQ(wrapped.NoteLines()[0], L"更新说明：");
    std::wstring joined;
    for (std::size_t i = 1; i < wrapped.NoteLines().size(); ++i) {
        os::SIZE size;
        TheApp().MeasureText(nullptr, wrapped.NoteLines()[i], TheApp().GetResourceManager().DefaultFace(), 12, &size,
                             true, false);
        // Allows one pixel beyond the wrap width of 350.
        EXPECT_LE(size.cx, 351) << "line " << i;
        joined += wrapped.NoteLines()[i];
    }
    EXPECT_EQ(joined, paragraph);
    EXPECT_GT(wrapped.Height(), 220);
}

TEST_F(UpdateNoticeTest, NoRemindSavesTheChoiceAtOnce)
{
    Show(L"");
    Click(CUIUpdateWnd::kNoRemindId);
    EXPECT_EQ(TheApp().GetConfig().showUpdatePage, 0);
    // A separate store loaded afresh shows that the choice was written out and not just changed in
    // memory.
    CConfigStore saved;
    saved.Load();
    EXPECT_EQ(saved.showUpdatePage, 0);
    // The button toggles: a second click turns the notices on again, and that is saved too.
    Click(CUIUpdateWnd::kNoRemindId);
    saved.Load();
    EXPECT_EQ(saved.showUpdatePage, 1);
}

TEST_F(UpdateNoticeTest, InstallLaterSetsThePendingInstallerAndCloses)
{
    Show(L"说明");
    Click(CUIUpdateWnd::kInstallLaterId);
    EXPECT_EQ(TheApp().GetPendingInstaller(), L"/tmp/Tavro_Install2.013.exe");
    EXPECT_FALSE(NoticeOpen());
}

TEST_F(UpdateNoticeTest, InstallNowClosesThroughTheMainWindowWithoutStartingAnything)
{
    Show(L"说明");
    os::RecordingLauncher launcher;
    Click(CUIUpdateWnd::kInstallNowId);
    EXPECT_EQ(TheApp().GetPendingInstaller(), L"/tmp/Tavro_Install2.013.exe");
    // Set so that the main window's close does not ask about unsaved pages again.
    EXPECT_TRUE(TheApp().IsExitConfirmed());
    EXPECT_FALSE(NoticeOpen());
    // Nothing starts from the notice: the installer is opened by the main
    // window's close, after a fresh check.
    EXPECT_TRUE(launcher.Opened().empty());
}

TEST_F(UpdateNoticeTest, DetailsOpenTheReleasePageOfTheVersion)
{
    Show(L"说明");
    os::RecordingLauncher launcher;
    Click(CUIUpdateWnd::kDetailsId);
    // The float nearest 2.013 is not exactly that number, so the address must carry the version
    // rounded to three decimals.
    EXPECT_EQ(launcher.Opened(), std::vector<std::wstring>{L"https://help.tavrosoft.example/help/125?v=2.013"});
}

TEST_F(UpdateNoticeTest, TheCloseBoxClosesTheNotice)
{
    Show(L"说明");
    Click(CUIUpdateWnd::kCloseBoxId);
    EXPECT_FALSE(NoticeOpen());
}

TEST_F(UpdateNoticeTest, NoticePicture)
{
    // A heading and two more lines, so the picture shows the notice with several lines of notes.
    Show(L"更新说明：\r\n修正了页面保存的问题。\r\n新增了模板的预览。");
    ASSERT_TRUE(NoticeOpen());
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "update_notice", {8, 300}, notice_->GetWindowRect()));
}

bool OpensslInstalled()
{
    // A missing result and a non-zero exit code both count as not installed.
    auto result = os::RunAndCapture({"openssl", "version"});
    return result && result->first == 0;
}

// The probe takes a port and gives it up when it goes out of scope. Nothing reserves the port
// afterwards, so callers must check who is listening on it.
int FreeLoopbackPort()
{
    tavrotest::LoopbackHttpServer probe;
    return probe.Port();
}

TEST(UpdateDownloads, AServerWithAnUntrustedCertificateIsRefused)
{
    if (!OpensslInstalled()) {
        // On a CI machine a missing tool fails the test, so that the check cannot drop out
        // unnoticed; elsewhere it is skipped.
        if (std::getenv("CI"))
            FAIL() << "openssl is not installed";
        GTEST_SKIP() << "openssl is not installed";
    }
    tavrotest::TempDir dir;
    const std::string key = (dir / "key.pem").string();
    const std::string certificate = (dir / "cert.pem").string();
    auto made = os::RunAndCapture({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                   "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", certificate,
                                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1"});
    ASSERT_TRUE(made && made->first == 0);
    const int port = FreeLoopbackPort();
    os::SpawnOptions options;
    options.silenceStderr = true;
    options.captureStdout = true;
    auto server = os::SpawnProcess({"openssl", "s_server", "-quiet", "-www", "-accept", "127.0.0.1:" + std::to_string(port),
                                    "-key", key, "-cert", certificate},
                                   options);
    ASSERT_TRUE(server);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Its own listening socket: another server may have been given the port.
    while (!tavrotest::ListensOn(server->pid, port) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(tavrotest::ListensOn(server->pid, port));

    os::HttpGetRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    std::string body;
    const os::HttpGetResult result = os::HttpGet(request, [&body](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    });
    // The server is stopped, reaped and its pipe closed before the checks, so a failing check
    // leaves no process behind.
    os::TerminateProcess(server->pid);
    os::WaitForProcess(server->pid);
    ::close(server->stdoutFd);
    EXPECT_NE(result.status, 200);
    // The error must speak of the certificate; a refused connection would also give no 200 and an
    // empty body.
    EXPECT_NE(result.error.find("certificate"), std::string::npos) << result.error;
    EXPECT_TRUE(body.empty());
}

using UpdateOnCloseTest = tavrotest::MainWindowFixture;

// "立即安装" leaves the unsaved-pages question to the notice; the main
// window's close then opens the installer once, after a fresh check.
TEST_F(UpdateOnCloseTest, AConfirmedInstallerOpensOnceWhenTheMainWindowCloses)
{
    tavrotest::TempDir dir;
    SigningKey key(dir / "key.pem");
    const std::string installer = "the installer";
    tavrotest::WriteFileBytes(dir / "Tavro_Install2.013.exe", installer);
    // The application's own updater, because the main window's close works with that one. Its
    // state is therefore put back at the end.
    CDownUpdate& update = TheApp().GetUpdate();
    update.SetPublicKeyPath(os::FromUtf8((dir / "key.pem").string()));
    // Filled in directly, without a server or a download. Digest and signature must match the
    // file, since the close checks them again.
    CUpdateInfo info;
    info.version = 2.013f;
    info.installerUrl = L"https://updates.example/Tavro_Install2.013.exe";
    info.md5 = os::FromUtf8(Md5Of(dir, installer));
    info.signature = key.Sign(Release("2.013", installer));
    update.SetInfo(info);
    const std::wstring path = os::FromUtf8((dir / "Tavro_Install2.013.exe").string());

    tavrotest::PageProject project({L"a.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"a.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        // The star in the title is what makes the page count as unsaved here.
        window.GetMainView().GetActivePageView()->SetTitle(L"a.qel*");
        os::RecordingLauncher launcher;
        TheApp().SetPendingInstaller(path);

        // Without the notice's confirmation the window asks, and Cancel
        // keeps everything, the installer unopened.
        prompts_.Queue(os::PromptAnswer::Cancel);
        EXPECT_FALSE(window.CanClose());
        EXPECT_TRUE(launcher.Opened().empty());

        // Taken after the first question, so an unchanged count below means the confirmed close
        // asked nothing more.
        const std::size_t asked = prompts_.Texts().size();
        TheApp().SetExitConfirmed(true);
        EXPECT_TRUE(window.CanClose());
        EXPECT_EQ(prompts_.Texts().size(), asked);
        EXPECT_EQ(launcher.Opened(), std::vector<std::wstring>{path});
        // Emptied once the installer is opened, so a later close has nothing left to open.
        EXPECT_TRUE(TheApp().GetPendingInstaller().empty());
        window.GetMainView().CloseAllDocuments();
    });
    TheApp().SetExitConfirmed(false);
    CUpdateInfo cleared;
    // The program's own version stands for no newer one, which undoes the 2.013 set above for
    // later tests.
    cleared.version = TheApp().GetVersion();
    update.SetInfo(cleared);
    update.answered = false;
}

}
