#pragma once
// A current project in <build>/generated-sites/<test>/ with the shipped data
// files in a private program folder, and builders for styled elements.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CRowIdEntry.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/ExternalTools.h"
#include "support/Lengths.h"
#include "support/PhpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sitetest {

std::filesystem::path BuildDir();
// The data and program folders (with the shipped data files) every site
// test of the program uses: the application keeps the first it is given.
const std::filesystem::path& SharedScratch();
std::filesystem::path SourceDir();
// tests/golden/generate/<name>; TAVRO_REBASELINE=1 rewrites it.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual);

using tavrotest::Px;
CUnitValue Percent(float percent);
CBoxSides Sides(float top, float right, float bottom, float left);
CColorRGBA Rgb(int r, int g, int b);

// The page's elements, owned, and its layout rows.
struct TestPage {
    TestPage();
    ~TestPage();
    CPageData data;
    CElementList elements;
    std::map<std::wstring, CRowIdEntry> rows;

    // A box of the kind at the page rectangle; rowKey names its layout row
    // (members added), parent null for a top-level element.
    CElemeBaseAttrModel* Add(int kind, int left, int top, int width, int height, const std::wstring& rowKey,
                             CElemeBaseAttrModel* parent = nullptr);
};

class SiteFixture {
public:
    // kind: project kind; the folder is emptied first.
    explicit SiteFixture(int kind = 0, const std::string& charset = "utf-8");
    ~SiteFixture();

    CProjectModel& Project();
    std::filesystem::path Folder() const { return folder_; }
    std::wstring WinFolder() const;
    std::wstring PagePath(const std::wstring& binRelative) const;
    std::string Read(const std::string& relative) const;
    std::filesystem::path Resolve(const std::string& relative) const;

private:
    std::unique_ptr<tavrotest::ScopedEnv> dataEnv_;
    std::unique_ptr<tavrotest::ScopedEnv> programEnv_;
    std::filesystem::path folder_;
    CConfigStore savedConfig_;  // settings the test changes come back after it
};

// The outside programs and the php server live with the shared test
// helpers; the site tests name them here as well.
using tavrotest::HaveTool;
using tavrotest::PhpServer;
using tavrotest::RunChromium;
using tavrotest::RunTool;

}
