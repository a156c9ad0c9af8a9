#pragma once
// A plain-HTML project whose pages were all open when it was last closed,
// first in the recent list of a data folder, both written by the
// designer's own writers. Each page file is written by the given writer
// (by default an empty page of 800 x 600).
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class RecentProject {
public:
    // Writes the page file at page.filePath; false when it could not.
    using PageWriter = std::function<bool(CPageData& page)>;

    explicit RecentProject(int pages, const PageWriter& writer = WriteEmptyPage, bool pagesOpen = true)
    {
        tavrotest::ScopedEnv dataEnv("TAVRO_DATA_DIR", data_.Path().string());
        TheApp().CreateDataFolders();
        const std::filesystem::path folder = site_.Path();
        for (const char* sub : {"BIN", "HTML/Images", "HTML/scripts", "HTML/styles", "Cache"})
            std::filesystem::create_directories(folder / sub);
        // The project is the program's current one while its pages are
        // written, as the page writers expect.
        TheApp().SetCurrentProject(std::make_unique<CProjectModel>());
        CProjectModel& model = *TheApp().GetCurrentProject();
        model.name = L"bench";
        model.title = model.name;
        model.folder = os::FromUtf8(folder.string());
        model.projectFileName = model.name + L".snx";
        model.projectFilePath = model.folder + L"\\" + model.projectFileName;
        for (int i = 0; i < pages; ++i) {
            CPageData page;
            page.name = L"p" + std::to_wstring(i);
            page.title = page.name;
            page.width = 800;
            page.height = 600;
            page.filePath = model.folder + L"\\BIN\\" + page.name + L".qel";
            written_ = writer(page) && written_;
            pagePaths_.push_back(page.filePath);
            if (pagesOpen)
                model.lastOpenPages.push_back(L"\\BIN\\" + page.name + L".qel");
        }
        if (!model.lastOpenPages.empty())
            model.lastActivePage = model.lastOpenPages.front();
        written_ = CProjectSerializer().WriteProject(model) && written_;
        CConfigStore config;
        config.recentProjects.push_back({model.title, model.name, model.folder, model.projectFileName, 0, 1});
        written_ = config.Save() && written_;
        TheApp().SetCurrentProject(nullptr);
    }
    bool Written() const { return written_; }
    std::string DataFolder() const { return data_.Path().string(); }
    std::filesystem::path SiteFolder() const { return site_.Path(); }
    // Each page file's path as the project names it.
    const std::vector<std::wstring>& PagePaths() const { return pagePaths_; }

    static bool WriteEmptyPage(CPageData& page) { return CProjectSerializer().CreatePageFile(page); }

private:
    tavrotest::TempDir data_;
    tavrotest::TempDir site_;
    std::vector<std::wstring> pagePaths_;
    bool written_ = true;
};
