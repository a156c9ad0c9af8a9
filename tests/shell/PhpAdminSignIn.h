#pragma once
// The administrator's first sign-in to a generated PHP site, as a person
// does it through the site's login page: the set-up code the site wrote, a
// name and a password.
#include <filesystem>
#include <string>

#include "support/CurlSession.h"

namespace phpadmin {

constexpr const char* kPassword = "correct horse 9";

// The set-up code in the site's App_Data.
std::string SetupCode(const std::filesystem::path& html);
// The form token a page carries.
std::string TokenIn(const std::string& page);
// Signs the session in at the site's origin ("http://127.0.0.1:<port>");
// the admin default page's token.
std::string SignIn(tavrotest::CurlSession& browser, const std::string& origin, const std::filesystem::path& html);

}
