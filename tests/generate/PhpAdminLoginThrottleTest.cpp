// The shipped PHP admin login against guessing, on php -S and a private
// MariaDB with the tables the shipped script makes: repeated failures of an
// account or an address refuse further tries, the right password included,
// until they leave the window; a success starts the account's count again.
#include "generate/CPHPWrite.h"

#include "ShippedSkeleton.h"
#include "model/helpers/FileHelpers.h"
#include "platform/os/CodePage.h"
#include "storelink/CDataSQL.h"
#include "storelink/SQLType.h"
#include "support/CurlSession.h"
#include "support/MariaDbServer.h"
#include "support/SiteFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace fs = std::filesystem;

namespace php_admin_login_throttle_test {

// The administrator made during setup. Tests that need a successful login use this name and
// password.
constexpr const char* kOwner = "owner";
constexpr const char* kPassword = "correct horse 9";
// Texts the login page shows, compared with the page as served. The refusal text names fifteen
// minutes, which is the window the ageing steps below are built around.
constexpr const char* kRefused = "登录失败次数过多，请15分钟后再试";
constexpr const char* kWrong = "用户名或密码错误";

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Takes the hidden form token out of a login page. Without such a field the result is empty, and
// the following post then goes out with an empty token.
std::string TokenIn(const std::string& page)
{
    std::smatch match;
    return std::regex_search(page, match, std::regex("name=\"__token\" value=\"([0-9a-f]+)\"")) ? match[1].str()
                                                                                              : std::string();
}

// A PHP site of the shipped skeleton on its own database, set up by the
// shipped script, with its first administrator made on the login page.
class LoginSite {
public:
    // Prepares files and tables but starts no server. Failures are reported with EXPECT, because
    // the ASSERT macros return from a void function and cannot be used in a constructor.
    explicit LoginSite(tavrotest::MariaDbServer& server) : server_(server), site_(2), database_(server.NewDatabase())
    {
        CProjectModel& project = site_.Project();
        project.connection = {server.Server(), server.User(), server.Password(), database_};
        EnsureFolderPath(project.folder, L"HTML");
        // The skeleton goes in before the connection settings are written, so the settings of this
        // database are the ones that remain in the folder.
        EXPECT_TRUE(sitetest::UnpackSkeleton(2, site_.Resolve("HTML")));
        std::wstring error;
        CPHPWrite(&project).WriteDbConfig(error, &project);
        EXPECT_EQ(error, L"");
        // The object comes from a factory and has to go back through DeleteSQL, so that function
        // serves as the deleter. The connection is closed off with the constructor's scope.
        std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)> sql(CDataSQL::GetInstance(SQLType::MySql),
                                                                       &CDataSQL::DeleteSQL);
        EXPECT_EQ(sql->Connection(server.Server(), database_, server.User(), server.Password(), 0), 1);
        const std::string script = tavrotest::ReadFileBytes(sitetest::BuildDir() / "data" / "sqlscript" / "2.sql");
        EXPECT_EQ(sql->ExecSQL(os::FromUtf8(script)), 1) << os::ToUtf8(sql->GetErrorMsg(L""));
    }

    // Kept apart from the constructor so that the caller can stop on a failure. The owner is
    // created after the server reports ready, since that step already goes through the login page.
    bool Start()
    {
        php_ = std::make_unique<sitetest::PhpServer>(site_.Resolve("HTML"));
        return php_->Ready() && MakeOwner();
    }

    std::string Login() const { return php_->Url("/admin/login.php"); }

    // One try on the login form, as the browser's user makes it.
    std::pair<long, std::string> SignIn(tavrotest::CurlSession& browser, const std::string& name,
                                        const std::string& password) const
    {
        // The form is fetched first in the same session, as the token posted must belong to that
        // browser's session. The result is the status and the body of the answer.
        const std::string token = TokenIn(browser.Get(Login()).second);
        return browser.Post(Login(), {{"action", "login"}, {"name", name}, {"password", password}, {"__token", token}});
    }

    // Tests the session by asking for a page of the back end. A redirect or an error status counts
    // as not signed in.
    bool SignedIn(tavrotest::CurlSession& browser) const
    {
        return browser.Get(php_->Url("/admin/default.php")).first == 200;
    }

    // Moves every stored failure that far into the past.
    void AgeFailures(int minutes) const
    {
        // Ageing the stored rows takes the place of waiting. Calls add up: 14 minutes followed by
        // 2 puts a failure 16 minutes back.
        server_.Execute(database_, "UPDATE site_admin_failure SET failed = failed - INTERVAL " +
                                       std::to_string(minutes) + " MINUTE");
    }

    std::string Failures() const
    {
        // Returns the count as text. A query without a value gives a question mark, which equals
        // no expected number.
        return server_.QueryValue(database_, "SELECT COUNT(*) FROM site_admin_failure").value_or("?");
    }

private:
    // Creates the first administrator as a person would: open the login page, read the setup code
    // from the site's folder, send both back. Success is the redirect status 303.
    bool MakeOwner()
    {
        tavrotest::CurlSession browser;
        const std::string page = browser.Get(Login()).second;
        const std::string code = tavrotest::ReadFileBytes(site_.Resolve("HTML/App_Data/setup-code.php"));
        std::smatch match;
        // The code is the first run of hex digits in single quotes in that file. If there is none,
        // Start returns false and the test ends there.
        if (!std::regex_search(code, match, std::regex("'([0-9a-f]+)'")))
            return false;
        return browser.Post(Login(), {{"action", "setup"}, {"code", match[1].str()}, {"name", kOwner},
                                      {"password", kPassword}, {"confirm", kPassword}, {"__token", TokenIn(page)}})
                   .first == 303;
    }

    // A reference to the shared server, which has to outlive the site.
    tavrotest::MariaDbServer& server_;
    sitetest::SiteFixture site_;
    std::wstring database_;
    // Declared last, so it is destroyed first, before the folder it serves.
    std::unique_ptr<sitetest::PhpServer> php_;
};

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE have to return from the test
// itself. It also declares the local names server and site in the test, and leaves the final
// semicolon to the caller.
#define REQUIRE_LOGIN_SITE(site)                                           \
    SITE_REQUIRE_TOOL("php");                                              \
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared(); \
    if (!server)                                                           \
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;           \
    LoginSite site(*server);                                               \
    ASSERT_TRUE(site.Start())

TEST(PhpAdminLoginThrottle, TwelveWrongPasswordsRefuseTheRightOneUntilTheWindowHasPassed)
{
    REQUIRE_LOGIN_SITE(site);
    tavrotest::CurlSession guesser;
    for (int attempt = 1; attempt <= 12; ++attempt) {
        const auto [status, page] = site.SignIn(guesser, kOwner, "guess " + std::to_string(attempt));
        // Attempts 1 to 5 are answered as wrong passwords with 401; attempts 6 to 12 are refused
        // with 429.
        const bool refused = attempt > 5;
        EXPECT_EQ(status, refused ? 429 : 401) << attempt;
        EXPECT_TRUE(Has(page, refused ? kRefused : kWrong)) << attempt << page;
    }
    // Refused tries are not counted: the window runs from the fifth failure.
    EXPECT_EQ(site.Failures(), "5");

    // A new session with no cookies from the guesser, so the refusal is shown to hang on stored
    // failures and not on one browser.
    tavrotest::CurlSession owner;
    const auto [status, page] = site.SignIn(owner, kOwner, kPassword);
    EXPECT_EQ(status, 429);
    EXPECT_TRUE(Has(page, kRefused)) << page;
    EXPECT_FALSE(site.SignedIn(owner));

    // Just inside the window it still holds; past it the password works.
    site.AgeFailures(14);
    EXPECT_EQ(site.SignIn(owner, kOwner, kPassword).first, 429);
    // Together with the 14 minutes before, the failures are now 16 minutes old and outside the
    // window of 15.
    site.AgeFailures(2);
    EXPECT_EQ(site.SignIn(owner, kOwner, kPassword).first, 303);
    EXPECT_TRUE(site.SignedIn(owner));
}

TEST(PhpAdminLoginThrottle, ASuccessStartsTheAccountsCountAgain)
{
    REQUIRE_LOGIN_SITE(site);
    // Two rounds of four failures make eight, more than the five allowed. If the success did not
    // clear the count, the second try of round two would already be answered with 429.
    for (int round = 0; round < 2; ++round) {
        tavrotest::CurlSession browser;
        for (int attempt = 0; attempt < 4; ++attempt)
            EXPECT_EQ(site.SignIn(browser, kOwner, "wrong").first, 401) << round << attempt;
        EXPECT_EQ(site.SignIn(browser, kOwner, kPassword).first, 303) << round;
        EXPECT_TRUE(site.SignedIn(browser)) << round;
        // The account's failure rows are gone after the login, and not merely ignored.
        EXPECT_EQ(site.Failures(), "0") << round;
    }
}

TEST(PhpAdminLoginThrottle, AnAccountIsRefusedFromEveryAddressAndAnUnknownOneAlike)
{
    REQUIRE_LOGIN_SITE(site);
    tavrotest::CurlSession guesser;
    tavrotest::CurlSession elsewhere;
    // A second loopback address on the same machine, so that the account's limit is tested apart
    // from the address's.
    elsewhere.SetSourceAddress("127.0.0.2");
    // The guesser makes ten failures in all, below the twenty an address may have, so the refusals
    // come from the account count. The array holds kOwner itself, which is why comparing the
    // pointers below picks the right password.
    for (const char* name : {kOwner, "nobody"}) {
        for (int attempt = 0; attempt < 5; ++attempt)
            EXPECT_EQ(site.SignIn(guesser, name, "wrong").first, 401) << name;
        // The same answer whether the account exists or not.
        const auto [status, page] = site.SignIn(elsewhere, name, name == kOwner ? kPassword : "any");
        EXPECT_EQ(status, 429) << name;
        EXPECT_TRUE(Has(page, kRefused)) << name << page;
    }
    EXPECT_FALSE(site.SignedIn(elsewhere));
}

TEST(PhpAdminLoginThrottle, AnAddressTryingManyNamesIsRefusedAndOthersAreNot)
{
    REQUIRE_LOGIN_SITE(site);
    tavrotest::CurlSession sprayer;
    sprayer.SetSourceAddress("127.0.0.3");
    // Each name fails once, so no account comes near five failures. Twenty tries are answered with
    // 401, and the twenty-first is refused because of the address.
    for (int name = 0; name < 20; ++name)
        EXPECT_EQ(site.SignIn(sprayer, "user" + std::to_string(name), "wrong").first, 401) << name;
    EXPECT_EQ(site.SignIn(sprayer, "user20", "wrong").first, 429);
    // Even the correct password is refused from this address, and this try adds nothing against
    // the owner, who signs in from another address right after.
    EXPECT_EQ(site.SignIn(sprayer, kOwner, kPassword).first, 429);
    EXPECT_FALSE(site.SignedIn(sprayer));
    // The failures of that address hold nobody else back.
    tavrotest::CurlSession owner;
    EXPECT_EQ(site.SignIn(owner, kOwner, kPassword).first, 303);
    EXPECT_TRUE(site.SignedIn(owner));
}

}
