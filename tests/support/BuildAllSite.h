#pragma once
// The build-all fixture: a small project in <build>/generated-sites/<test>/
// made current, with a template, a master page with a container, a page
// shown in that master, pages with text, a link, form fields and a template
// instance, and a page in a sub-folder. Whatever builds its site, the files
// below html/ must match tests/golden/generate/build-all-<kind>/ byte for
// byte (TAVRO_REBASELINE=1 rewrites them).
#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tavrotest {

class BuildAllSite {
public:
    // kind: the project kind (0 HTML, 1 ASP.NET, 2 PHP).
    explicit BuildAllSite(int kind);
    ~BuildAllSite();
    BuildAllSite(const BuildAllSite&) = delete;
    BuildAllSite& operator=(const BuildAllSite&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // Every file below html/ against the goldens, and no golden missing.
    ::testing::AssertionResult MatchesGoldens() const;

private:
    void AddTemplate();
    void SaveMaster();
    void SavePageInMaster();
    void SavePlainPage();
    void SaveNestedPage();

    int kind_;
    std::filesystem::path folder_;
    std::unique_ptr<ScopedEnv> dataEnv_;
    std::unique_ptr<ScopedEnv> programEnv_;
};

}
