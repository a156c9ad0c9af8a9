/*
 * Performs the administrator's first set-up over HTTP: it fetches the login page, posts the set-up
 * code read from disk along with that page's form token, then returns the token of the page behind
 * the login. Failed checks are recorded without stopping, so a caller gets an empty string when no
 * token was found.
 */
#include "PhpAdminSignIn.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace phpadmin {

std::string SetupCode(const std::filesystem::path& html)
{
    const std::string text = tavrotest::ReadFileBytes(html / "App_Data" / "setup-code.php");
    std::smatch match;
    return std::regex_search(text, match, std::regex("'([0-9a-f]+)'")) ? match[1].str() : std::string();
}

std::string TokenIn(const std::string& page)
{
    std::smatch match;
    return std::regex_search(page, match, std::regex("name=\"__token\" value=\"([0-9a-f]+)\"")) ? match[1].str()
                                                                                              : std::string();
}

std::string SignIn(tavrotest::CurlSession& browser, const std::string& origin, const std::filesystem::path& html)
{
    const auto [status, login] = browser.Get(origin + "/admin/login.php");
    EXPECT_EQ(status, 200) << login;
    EXPECT_NE(login.find("name=\"code\""), std::string::npos) << login;
    // SetupCode runs after the GET above, so a code file written while that page is served is
    // found.
    const auto [signedIn, answer] = browser.Post(origin + "/admin/login.php",
        {{"action", "setup"}, {"code", SetupCode(html)}, {"name", "owner"}, {"password", kPassword},
         {"confirm", kPassword}, {"__token", TokenIn(login)}});
    EXPECT_EQ(signedIn, 303) << answer;
    const auto [shown, frame] = browser.Get(origin + "/admin/default.php");
    EXPECT_EQ(shown, 200) << frame;
    return TokenIn(frame);
}

}
