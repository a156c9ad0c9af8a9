// The database connection dialog on the tests' private MariaDB server: the
// database list, creating a database, the checks of OK, and its two
// openers in the running designer (command 41 and the new-project dialog).
#include "editors/dynamic/CNDialogDataDBSourceSetting.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CTAVROSoftDlg.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CConfigStore.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "storelink/CSqlServerDataSQL.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Setting = CNDialogDataDBSourceSetting;

namespace database_connection_dialog_test {

// Moves the harness clock on before each click, past the usual double-click time of 500 ms, so
// that repeated presses of one button stay single clicks.
constexpr std::uint64_t kApartMs = 1000;
// The texts the dialog is expected to prompt with, compared whole against what prompts_ recorded.
const wchar_t kNoConnection[] = L"无法连接到数据库";
const wchar_t kBadName[] = L"数据库名称必须为数字+字母组合(大于3个字符)";
const wchar_t kChangeQuestion[] = L"确定要修改数据源？";
const wchar_t kInitialiseQuestion[] = L"确定要初始化数据源？数据源一旦初始化将不能恢复！";

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A file that cannot be opened gives an empty string, so a search in the result fails the check
// instead of throwing.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dialog that tells whether OK or Cancel ended it already (its window
// stays shown until its loop returns).
struct ProbeSetting : Setting {
    using Setting::Setting;
    // Read within a step, where window visibility cannot tell an ended dialog from an open one.
    bool Ended() const { return ended_; }
};

// Drives the connection dialog through real clicks. Most tests build a ProbeSetting and pass it to
// Run with a step that fills fields and presses buttons; the last two reach the dialog through the
// designer's own openers.
class DatabaseConnectionDialogTest : public tavrotest::MainWindowFixture {
protected:
    void SetUp() override
    {
        server_ = tavrotest::MariaDbServer::Shared();
        if (!server_)
            GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
        // The dialog lists the server's databases; the pictures show only
        // the test's own.
        server_->DropTestDatabases();
        // Set before a test starts the main window, so the run goes without the preview service.
        TheApp().GetConfig().startPreviewService = 0;
    }

    // Connections the server has accepted so far; reading it is one more.
    long Connections() const
    {
        // The counter belongs to the whole server and includes the connection that reads it. If
        // one reading gives 10 and the next 11, nothing else connected between them, so the tests
        // compute later - before - 1, here 0. The empty database name works because the query
        // names its schema itself.
        return std::stol(server_->QueryValue(
            L"", "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'CONNECTIONS'")
                             .value());
    }

    // Writes all four fields on every call; leaving out the database clears a name typed earlier.
    // The password is a parameter so that a test can give one the server refuses.
    void Fill(Setting& dialog, const std::wstring& password, const std::wstring& database = L"")
    {
        dialog.GetEdit(Setting::kServerId)->SetText(server_->Server(), true);
        dialog.GetEdit(Setting::kUserId)->SetText(server_->User(), true);
        dialog.GetEdit(Setting::kPasswordId)->SetText(password, true);
        dialog.GetEdit(Setting::kDatabaseId)->SetText(database, true);
    }

    // Presses the drop button of the database field as a user does; an open
    // list is closed again by a click beside it.
    void OpenDatabaseList(Setting& dialog)
    {
        CUIEdit& list = *dialog.GetEdit(Setting::kDatabaseId);
        os::RECT client{};
        os::GetClientRect(list.m_hWnd, &client);
        harness.Advance(kApartMs);
        // Six pixels inside the right edge at half height, where the field has its drop button.
        // The client rectangle starts at 0, so right and bottom are the width and height.
        harness.Click(list.m_hWnd, os::POINT{client.right - 6, client.bottom / 2});
    }

    void CloseDatabaseList(Setting& dialog)
    {
        // Without an open list there is nothing to close, and the click would land on the dialog
        // for no purpose.
        if (!dialog.GetEdit(Setting::kDatabaseId)->OpenList())
            return;
        harness.Advance(kApartMs);
        harness.Click(dialog.m_hWnd, os::POINT{200, 330});
    }

    // Reads the field's options and not the popup, so it also works while the list is closed.
    std::vector<std::wstring> ListedNames(Setting& dialog)
    {
        std::vector<std::wstring> names;
        for (const CUIDropOption& option : dialog.GetEdit(Setting::kDatabaseId)->GetOptions())
            names.push_back(option.text);
        return names;
    }

    // If the press ends the dialog, its window is still visible when this returns; a step has to
    // ask Ended() to know.
    void PressOk(Setting& dialog)
    {
        harness.Advance(kApartMs);
        harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
    }

    // Runs the dialog with the step while it is open; Cancel ends it when the
    // step left it open. The dialog's result.
    int Run(ProbeSetting& dialog, const std::function<void(Setting&)>& step)
    {
        // The handle is tested first because the dialog has no window until RunModal creates one.
        const auto open = [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); };
        // Queued before RunModal, which blocks until the dialog has ended.
        harness.WhenIdle(
            [&] {
                step(dialog);
                // A list left open is shut first, so that the Cancel click goes to the dialog
                // itself.
                if (dialog.IsListLoaded())
                    CloseDatabaseList(dialog);
                // An OK that succeeded in the step has already set the result, so no Cancel
                // follows. That is how callers tell the cases apart: IDOK means the step's OK was
                // accepted, IDCANCEL that the dialog was still open.
                if (dialog.Ended())
                    return;
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
            },
            open);
        return dialog.RunModal(true);
    }

    // A PHP project in a temporary folder, current while the test runs.
    void MakePhpProject()
    {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        project_->Model().kind = 2;
    }

    tavrotest::MariaDbServer* server_ = nullptr;
    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
};

// Opens the list with a wrong password, then twice with the right one. The failure leaves the list
// unloaded, so the next opening asks the server again; after a success the names are kept and no
// new connection is made.
TEST_F(DatabaseConnectionDialogTest, ListsTheServersDatabasesOnceAndAgainAfterAFailure)
{
    const std::wstring database = server_->NewDatabase();
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        // The first argument decides whether the initialise toggle is there, the second is the
        // project kind: 2 for PHP, 1 for ASP.NET.
        ProbeSetting dialog(0, 2);
        // Starts as true so that the check below fails if the step never ran.
        bool loadedAfterFailure = true;
        long madeBySecondOpening = 0;
        std::vector<std::wstring> listed;
        Run(dialog, [&](Setting& d) {
            Fill(d, server_->Password() + L"wrong");
            OpenDatabaseList(d);
            loadedAfterFailure = d.IsListLoaded();
            Fill(d, server_->Password());
            OpenDatabaseList(d);
            listed = ListedNames(d);
            CloseDatabaseList(d);
            const long before = Connections();
            OpenDatabaseList(d);
            CloseDatabaseList(d);
            // The subtracted one is the connection of this reading itself.
            madeBySecondOpening = Connections() - before - 1;
        });
        EXPECT_FALSE(loadedAfterFailure);
        // Exactly one prompt: the failed opening tells, the two good ones are silent.
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{kNoConnection});
        EXPECT_NE(std::find(listed.begin(), listed.end(), database), listed.end());
        EXPECT_EQ(madeBySecondOpening, 0);
    });
}

// A refused name must be turned down before the server is contacted, and the focus goes back to
// the name field. An accepted one is created, put into the database field and listed.
TEST_F(DatabaseConnectionDialogTest, CreatesOnlyDatabasesWithPlainNamesOfMoreThanThreeCharacters)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        ProbeSetting dialog(0, 2);
        struct Outcome {
            std::wstring said;
            long connections = 0;
            bool focused = false;
        };
        std::vector<Outcome> refused;
        std::wstring chosen;
        std::vector<std::wstring> listed;
        Run(dialog, [&](Setting& d) {
            Fill(d, server_->Password());
            // Each name fails in its own way: only three characters, a hyphen, letters outside the
            // Latin alphabet, and nothing at all. The accepted "shop_2024" shows that digits and
            // the underscore pass.
            for (const wchar_t* name : {L"abc", L"ab-cd", L"新闻数据库", L""}) {
                d.GetEdit(Setting::kNewDatabaseId)->SetText(name, true);
                const long before = Connections();
                harness.Advance(kApartMs);
                harness.Click(d.m_hWnd, Centre(d.CreateButtonRect()));
                // Taken inside the loop, because the last prompt and the focus change with the
                // next name.
                refused.push_back({prompts_.Texts().back(), Connections() - before - 1,
                                   harness.Focus() == d.GetEdit(Setting::kNewDatabaseId)->m_hWnd});
            }
            d.GetEdit(Setting::kNewDatabaseId)->SetText(L"shop_2024", true);
            harness.Advance(kApartMs);
            harness.Click(d.m_hWnd, Centre(d.CreateButtonRect()));
            chosen = d.GetEdit(Setting::kDatabaseId)->GetText();
            listed = ListedNames(d);
        });
        for (const Outcome& outcome : refused) {
            EXPECT_EQ(outcome.said, kBadName);
            EXPECT_EQ(outcome.connections, 0);
            EXPECT_TRUE(outcome.focused);
        }
        EXPECT_EQ(prompts_.Texts().back(), L"创建数据库成功");
        EXPECT_EQ(chosen, L"shop_2024");
        // The exact match also shows that the server's system databases are left out, as SetUp
        // dropped the test databases of earlier runs.
        EXPECT_EQ(listed, std::vector<std::wstring>{L"shop_2024"});
        // In a LIKE pattern a bare underscore stands for any one character; the backslash makes it
        // match only itself.
        EXPECT_EQ(server_->QueryValue(L"", "SHOW DATABASES LIKE 'shop\\_2024'"), "shop_2024");
    });
}

// Four dialogs run in turn over one database: a wrong password, a change, an initialisation, and
// the new-project form. The database is empty until the third, so the tables found after it come
// from the initialisation.
TEST_F(DatabaseConnectionDialogTest, OkChecksTheConnectionThenAsksBeforeChangingOrInitialising)
{
    const std::wstring database = server_->NewDatabase();
    // Holds both kinds of quote, a backslash and a semicolon, characters that quoting or splitting
    // could mangle. The server refuses it, and it must not turn up in the message.
    const std::wstring password = L"p'\"\\;x";
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakePhpProject();
        // A wrong password: the library's text, without the password.
        ProbeSetting wrong(1, 2);
        // The refused OK leaves the dialog open, so Run cancels it and the result is IDCANCEL.
        EXPECT_EQ(Run(wrong, [&](Setting& d) { Fill(d, password, database), PressOk(d); }), os::IDCANCEL);
        ASSERT_EQ(prompts_.Texts().size(), 1u);
        EXPECT_NE(prompts_.Texts()[0], kNoConnection);
        EXPECT_EQ(prompts_.Texts()[0].find(password), std::wstring::npos);

        // Unchecked: the change question; Cancel keeps the dialog open.
        ProbeSetting change(1, 2);
        // Answers only the first change question. The second OK finds no queued answer, and the
        // dialog then goes ahead, as IDOK shows.
        prompts_.Queue(os::PromptAnswer::Cancel);
        bool stayed = false;
        EXPECT_EQ(Run(change,
                      [&](Setting& d) {
                          Fill(d, server_->Password(), database);
                          PressOk(d);
                          // Has to be read between the two presses, since the second one ends the
                          // dialog.
                          stayed = !change.Ended();
                          PressOk(d);
                      }),
                  os::IDOK);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(prompts_.Texts().back(), kChangeQuestion);
        EXPECT_EQ(change.Connection(),
                  (CDBConnectInfo{server_->Server(), server_->User(), server_->Password(), database}));

        // Checked: the initialise question, then the project's scripts run.
        ProbeSetting initialise(1, 2);
        EXPECT_EQ(Run(initialise,
                      [&](Setting& d) {
                          Fill(d, server_->Password(), database);
                          harness.Advance(kApartMs);
                          harness.Click(d.GetInitialise()->m_hWnd);
                          PressOk(d);
                      }),
                  os::IDOK);
        EXPECT_EQ(prompts_.Texts().back(), kInitialiseQuestion);
        EXPECT_EQ(server_->QueryValue(database, "SHOW TABLES LIKE 'site_admin'"), "site_admin");
        // nullopt would mean the table has no row; the scripts must also have written a version.
        EXPECT_NE(server_->QueryValue(database, "SELECT version FROM site_db_version"), std::nullopt);

        // From the new-project dialog: no toggle and no question.
        const std::size_t asked = prompts_.Texts().size();
        // With 0 as the first argument the dialog has no toggle, neither as a member nor as a
        // child window. The number of prompts is compared with the one taken before, because the
        // earlier dialogs left theirs in the list.
        ProbeSetting fresh(0, 2);
        EXPECT_EQ(Run(fresh, [&](Setting& d) { Fill(d, server_->Password(), database), PressOk(d); }), os::IDOK);
        EXPECT_EQ(fresh.GetInitialise(), nullptr);
        EXPECT_EQ(os::GetDlgItem(fresh.m_hWnd, Setting::kInitialiseId), nullptr);
        EXPECT_EQ(prompts_.Texts().size(), asked);
    });
}

// SQL Server is out of reach here. From the new-project dialog a failed
// check of an ASP.NET connection offers to go on without it: Cancel keeps
// the dialog as typed, OK ends it so, with the settings as typed. A PHP
// project's failed check, and the project settings', only tell.
TEST_F(DatabaseConnectionDialogTest, AFailedAspNetCheckFromTheNewProjectDialogOffersToGoOnWithoutIt)
{
    const std::wstring question = L"确定要不连接数据源创建项目？连接设置按填写保留。";
    // A port nothing listens on: the MySQL dialect is refused at once.
    const CDBConnectInfo typed{L"127.0.0.1:1", L"sa", L"secret", L"shopdata"};
    // Used in place of the fixture's Fill, which would enter the private server's address and
    // user.
    const auto fill = [&](Setting& d) {
        d.GetEdit(Setting::kServerId)->SetText(typed.server, true);
        d.GetEdit(Setting::kUserId)->SetText(typed.user, true);
        d.GetEdit(Setting::kPasswordId)->SetText(typed.password, true);
        d.GetEdit(Setting::kDatabaseId)->SetText(typed.databaseName, true);
    };
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        ProbeSetting aspnet(0, 1);
        // The answers are used in this order: Cancel for the first OK, which keeps the dialog
        // open, and Ok for the second, which ends it.
        prompts_.Queue(os::PromptAnswer::Cancel);
        prompts_.Queue(os::PromptAnswer::Ok);
        bool stayed = false;
        EXPECT_EQ(Run(aspnet,
                      [&](Setting& d) {
                          fill(d);
                          PressOk(d);
                          stayed = !aspnet.Ended();
                          PressOk(d);
                      }),
                  os::IDOK);
        // Lets the opener tell this IDOK from one after a check that succeeded.
        EXPECT_TRUE(aspnet.IsWithoutConnection());
        EXPECT_TRUE(stayed);
        // The failure and the offer come in a single prompt, the reason first and the question on
        // a new line.
        const std::wstring asked = std::wstring(CSqlServerDataSQL::kUnreachable) + L"\r\n" + question;
        EXPECT_EQ(prompts_.Texts(), (std::vector<std::wstring>{asked, asked}));
        EXPECT_EQ(aspnet.Connection(), typed);

        struct Case {
            const char* what;
            int showInitialise;
            int kind;
        };
        // Each case differs from the dialog above in one argument, kind 2 or the toggle shown. So
        // the offer depends on both: an ASP.NET project and the new-project form.
        for (const Case& c : {Case{"a new PHP project", 0, 2}, Case{"the ASP.NET project's settings", 1, 1}}) {
            SCOPED_TRACE(c.what);
            const std::size_t before = prompts_.Texts().size();
            ProbeSetting dialog(c.showInitialise, c.kind);
            // The failed check only tells and leaves the dialog open, so Run's Cancel ends it.
            EXPECT_EQ(Run(dialog, [&](Setting& d) { fill(d), PressOk(d); }), os::IDCANCEL);
            EXPECT_FALSE(dialog.IsWithoutConnection());
            ASSERT_EQ(prompts_.Texts().size(), before + 1);
            EXPECT_EQ(prompts_.Texts().back().find(question), std::wstring::npos);
        }
    });
}

// Follows the connection from the dialog to three places: the project in memory, the project file
// on disk and the site's dbconfig.php.
TEST_F(DatabaseConnectionDialogTest, CommandFortyOneStoresTheConnectionInTheProjectAndTheSite)
{
    const std::wstring database = server_->NewDatabase();
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakePhpProject();
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        bool opened = false;
        // SendMessage below returns only after the command is done, and the command opens the
        // dialog, so the step must already be waiting.
        harness.WhenIdle(
            [&] {
                auto* dialog = dynamic_cast<Setting*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(dialog, nullptr);
                // Checked after the command, because the expectations in this step prove nothing
                // if it never runs.
                opened = true;
                EXPECT_NE(dialog->GetInitialise(), nullptr);
                Fill(*dialog, server_->Password(), L"");
                OpenDatabaseList(*dialog);
                // Typed while the list is open, so the picture shows both the loaded list and the
                // chosen name.
                dialog->GetEdit(Setting::kDatabaseId)->SetText(database, true);
                harness.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "db-connection", {8, 500}));
                // The list is closed first so that the OK click reaches the dialog.
                CloseDatabaseList(*dialog);
                PressOk(*dialog);
            },
            [&] { return dynamic_cast<Setting*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdDatabaseConnection));
        harness.Pump();
        ASSERT_TRUE(opened);
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{kChangeQuestion});
        const CDBConnectInfo expected{server_->Server(), server_->User(), server_->Password(), database};
        EXPECT_EQ(project_->Model().connection, expected);

        // A fresh model read from disk, so the comparison cannot be met by values that exist only
        // in memory.
        CProjectModel readBack;
        readBack.projectFilePath = project_->Model().projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project_->Model().folder));
        EXPECT_EQ(readBack.connection, expected);
        const std::string config =
            ReadFile(os::ResolveWinPath(project_->Model().folder + L"\\HTML\\config\\dbconfig.php"));
        EXPECT_NE(config.find("define('DB_DataName', '" + os::ToUtf8(database) + "')"), std::string::npos) << config;
    });
}

// The connection dialog opens on top of the new-project dialog, so two steps are nested. The
// outcome is checked on the current project, its files and the server's tables.
TEST_F(DatabaseConnectionDialogTest, TheNewProjectDialogCreatesAPhpProjectOnTheServer)
{
    const std::wstring database = server_->NewDatabase();
    tavrotest::TempDir root;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        bool asked = false;
        harness.WhenIdle(
            [&] {
                auto* dialog = dynamic_cast<CNDialogNewProject*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(dialog, nullptr);
                dialog->SelectKind(2);
                dialog->GetEdit(CNDialogNewProject::kNameId)->SetText(L"shop", true);
                dialog->GetEdit(CNDialogNewProject::kTitleId)->SetText(L"商店", true);
                dialog->GetEdit(CNDialogNewProject::kPathId)->SetText(root.Path().wstring(), true);
                // Queued inside the outer step and before its OK click, because that click opens
                // the connection dialog and does not return while it is up.
                harness.WhenIdle(
                    [&] {
                        auto* setting = dynamic_cast<Setting*>(os::CWnd::FromHandlePermanent(harness.Active()));
                        ASSERT_NE(setting, nullptr);
                        asked = true;
                        EXPECT_EQ(setting->GetInitialise(), nullptr);
                        Fill(*setting, server_->Password(), database);
                        PressOk(*setting);
                    },
                    [&] { return dynamic_cast<Setting*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
                harness.Advance(kApartMs);
                harness.Click(dialog->m_hWnd, Centre(dialog->OkRect()));
            },
            [&] {
                return dynamic_cast<CNDialogNewProject*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr;
            });
        CUITopSysEnum::NewProject();
        harness.Pump();
        EXPECT_TRUE(asked);
        // The message is built only when the check fails, that is, when there is a first prompt to
        // show.
        EXPECT_TRUE(prompts_.Texts().empty()) << os::ToUtf8(prompts_.Texts().front());
        const CProjectModel* project = TheApp().GetCurrentProject();
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->kind, 2);
        EXPECT_EQ(project->connection.databaseName, database);
        // The project's folder and its .snx file both take the name typed above, "shop".
        const fs::path folder = root.Path() / "shop";
        EXPECT_TRUE(fs::exists(folder / "shop.snx"));
        EXPECT_NE(ReadFile(folder / "HTML" / "config" / "dbconfig.php").find(os::ToUtf8(database)), std::string::npos);
        // The scripts have run on the server although this way in shows no toggle and asks
        // nothing.
        EXPECT_EQ(server_->QueryValue(database, "SHOW TABLES LIKE 'site_db_version'"), "site_db_version");
        // This project was made by the dialog and is not held by project_, so the test itself
        // clears it as the current one.
        TheApp().SetCurrentProject(nullptr);
    });
}

}
