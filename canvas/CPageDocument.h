#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CMasterPageContent.h"
#include "canvas/CPageAuxiliaryLines.h"
#include "model/CElementList.h"
#include "model/CImageAttr.h"
#include "model/CRowTable.h"
#include "store/CDataSourceBinding.h"

class BaseDraw;
class CImageCache;
class CProjectModel;
class CWorkView;
struct CPageData;

// The per-page data part of a page view: its canvas, the page record, the
// page's top-level elements, its layout rows and the project changes made
// while the page is edited, and, for a page shown in a master page, the
// master content (clones of the master and the page's content holders), so
// that a page loaded without a canvas keeps them too.
class CPageDocument {
public:
    // Operation codes of the pending project changes.
    static constexpr int kRemove = 0;
    static constexpr int kPut = 1;

    struct PendingImageChange {
        int operation = kPut;
        CImageAttr image;
    };
    struct PendingDataSourceChange {
        int operation = kPut;
        std::wstring name;
        CDataSourceBinding binding;
    };

    // A pending change was flushed: the next save writes the project file.
    std::int32_t projectChanged = 0;
    // The page file loaded damaged or only in part: the next save first
    // keeps it beside itself as "<name>.damaged".
    bool loadedDamaged = false;

    CPageDocument();
    ~CPageDocument();
    CPageDocument(const CPageDocument&) = delete;
    CPageDocument& operator=(const CPageDocument&) = delete;

    void SetWorkView(CWorkView* canvas) { workView_ = canvas; }
    CWorkView* GetWorkView() const { return workView_; }
    // The page's layout rows by ROWID.
    CRowTable& GetRows() { return rows_; }
    // Removes every row none of whose members is an element of the page
    // any more (the page's elements and its content in a master page).
    void DropEmptyRows();

    // Project-level changes made while the page is edited; a save of the
    // page writes them into the project, closing the page unsaved drops them.
    void AddPendingChange(int operation, const CImageAttr& image);
    void AddPendingDataSourceChange(const std::wstring& name, const CDataSourceBinding& binding, int operation);
    void FlushPendingChanges(CProjectModel& project);
    void FlushPendingDataSourceChanges(CProjectModel& project);
    const std::vector<PendingImageChange>& GetPendingChanges() const { return pendingImages_; }
    const std::vector<PendingDataSourceChange>& GetPendingDataSourceChanges() const { return pendingDataSources_; }

    void SetPageData(CPageData* page) { pageData_ = page; }
    CPageData* GetPageData() const { return pageData_; }
    // Shows a page record that the project's registry shares, so that
    // replacing the registry's entry never frees the record shown here.
    void SharePageData(std::shared_ptr<CPageData> page);
    const std::shared_ptr<CPageData>& GetSharedPageData() const { return sharedPageData_; }
    // The elements at the page level, in page order; owned here.
    CElementList& GetViewElements() { return viewElements_; }
    // The page's guide lines; the canvas paints them, the page file keeps them.
    CPageAuxiliaryLines& GetGuides() { return guides_; }

    // The canvas's renderer; new image caches of the page draw with it.
    void SetDraw(BaseDraw* draw) { draw_ = draw; }
    BaseDraw* GetDraw() const { return draw_; }
    // The page's image references; null for a page loaded without one.
    CImageCache* GetImageCache() const { return imageCache_.get(); }
    void SetImageCache(std::unique_ptr<CImageCache> cache);

    // Shows the page in a master page: clones the master's elements into
    // the page's element list and, when a list is given, takes its elements
    // as the page's content holders, dropping those held before.
    void AttachMasterPage(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                          CElementList* content);
    // Null while the page has no master page.
    const std::shared_ptr<CPageData>& GetMasterPageData() const { return masterContent_.GetMasterData(); }
    // The page's content holders; a page with a master page saves these.
    CElementList& GetMasterContent() { return masterContent_.GetHolders(); }
    CMasterPageContent& GetMasterPageContent() { return masterContent_; }

private:
    CWorkView* workView_ = nullptr;
    CRowTable rows_;
    CPageData* pageData_ = nullptr;
    std::shared_ptr<CPageData> sharedPageData_;
    CElementList viewElements_;
    CPageAuxiliaryLines guides_;
    BaseDraw* draw_ = nullptr;
    std::unique_ptr<CImageCache> imageCache_;
    CMasterPageContent masterContent_;
    std::vector<PendingImageChange> pendingImages_;
    std::vector<PendingDataSourceChange> pendingDataSources_;
};
