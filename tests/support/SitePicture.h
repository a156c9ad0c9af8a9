#pragma once
// A page as headless chromium shows it, compared with a golden picture
// under tests/golden/generate/ (TAVRO_REBASELINE=1 rewrites it).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace sitetest {

// Takes the picture of the address into shot, width × height.
void TakeSitePicture(const std::filesystem::path& scratch, const std::string& url, const std::filesystem::path& shot,
                     int width, int height);
// Each colour channel within a small tolerance (text edges differ a little
// between font builds); at most one pixel in a hundred off.
::testing::AssertionResult MatchesGoldenPicture(const std::filesystem::path& shot, const std::string& golden);

}
