// Remembering the pages a project had open and bringing them back when the
// project opens again.
#include "shell/CMainView.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CPageData.h"
#include "model/helpers/PathHelpers.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

// Replaces the project's remembered list with the tabs as they stand. With no project, or with the
// setting off, it returns before anything is cleared, so a list saved earlier stays.
void CMainView::SaveOpenDocumentList()
{
    CProjectModel* project = TheApp().GetCurrentProject();
    if (!project || !TheApp().GetConfig().reopenLastPages)
        return;
    project->lastOpenPages.clear();
    project->lastActivePage.clear();
    // Entries are stored without the project folder, which ReopenDocuments puts back: with the
    // folder "C:\Site\" (8 characters), the tip "C:\Site\a\index.html" is kept as "a\index.html".
    const std::size_t cut = project->folder.size();
    // A tab knows its canvas only by key, so the active canvas is first looked up in views_ for
    // its key. If none matches, lastActivePage stays empty and ReopenDocuments attaches nothing.
    auto activeEntry = views_.end();
    for (auto it = views_.begin(); it != views_.end(); ++it)
        if (it->second.get() == active_)
            activeEntry = it;
    for (int index = 0; index < tabs_.Count(); ++index) {
        const CUITabTitles::Tab* tab = tabs_.GetTab(index);
        const std::wstring relative = tab->tip.size() > cut ? tab->tip.substr(cut) : std::wstring();
        project->lastOpenPages.push_back(relative);
        if (activeEntry != views_.end() && tab->key == activeEntry->first)
            project->lastActivePage = relative;
    }
    project->Save();
}

void CMainView::PrepareDocuments(const std::vector<std::wstring>& names)
{
    // Canvases left from an earlier call are only set aside here; DestroyDiscardedCanvases
    // destroys them later. This happens even when no project is open.
    for (auto& canvas : prepared_)
        discarded_.push_back(std::move(canvas));
    prepared_.clear();
    const CProjectModel* project = TheApp().GetCurrentProject();
    if (!project)
        return;
    // The canvases are not tied to names: a missing file simply yields one canvas fewer.
    for (const std::wstring& name : names)
        if (PathExists(project->folder + name))
            prepared_.push_back(CreateCanvas(CanvasRect()));
}

// Hands the prepared canvases out to the remembered pages, then selects the page that was active.
void CMainView::ReopenDocuments()
{
    const CProjectModel* project = TheApp().GetCurrentProject();
    if (project && !project->lastActivePage.empty()) {
        // A copy, because SaveOpenDocumentList clears and refills the project's own list.
        const std::vector<std::wstring> names = project->lastOpenPages;
        const std::wstring activePath = project->folder + project->lastActivePage;
        // PrepareDocuments makes at most one canvas per name, so more canvases than names means
        // they were made for another list.
        if (names.size() >= prepared_.size() && PathExists(activePath)) {
            // New tabs go in front: attaching from the end of the list
            // gives back the strip as it was left.
            for (auto name = names.rbegin(); name != names.rend(); ++name) {
                const std::wstring path = project->folder + *name;
                // With a, b and c remembered and b's file gone, two canvases wait: c takes the
                // first, a the second, and the strip reads a, c.
                if (prepared_.empty() || !PathExists(path))
                    continue;
                auto page = std::make_unique<CPageData>();
                page->filePath = path;
                std::unique_ptr<CWorkView> canvas = std::move(prepared_.front());
                prepared_.erase(prepared_.begin());
                AttachDocument(std::move(canvas), std::move(page), true);
            }
            auto activePage = std::make_unique<CPageData>();
            activePage->filePath = activePath;
            // Falls back to a normal open when the active page got no tab in the loop.
            if (!ActivateIfOpen(*activePage, true))
                OpenDocument(std::move(activePage), false);
        }
    }
    // Runs on every path, so canvases that were not used never stay in prepared_.
    DiscardPreparedCanvases();
}

void CMainView::DiscardPreparedCanvases()
{
    for (auto& canvas : prepared_)
        discarded_.push_back(std::move(canvas));
    prepared_.clear();
}

void CMainView::DestroyDiscardedCanvases()
{
    // The list is moved out first, so a canvas discarded during the destruction lands in the
    // member and not in the vector being walked.
    std::vector<std::unique_ptr<CWorkView>> discarded = std::move(discarded_);
    discarded_.clear();
    for (auto& canvas : discarded)
        DestroyCanvas(std::move(canvas));
}
