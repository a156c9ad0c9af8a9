#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CDataSourceBinding.h"
#include "model/CElementList.h"
#include "model/CImageAttr.h"
#include "model/CMasterPageContent.h"
#include "model/CRowTable.h"
#include "platform/os/FileStamp.h"

struct CPageData;

// The data of one page: the page record, the page's top-level elements, its
// layout rows and the project changes made while the page is edited, and,
// for a page shown in a master page, the master content (clones of the
// master and the page's content holders), so that a page loaded without a
// canvas keeps them too.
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
    // The page file as this document last read or wrote it: a save checks
    // that nobody else wrote it since. None for a page never read.
    std::optional<os::FileStamp> diskStamp;

    CPageDocument();
    ~CPageDocument();
    CPageDocument(const CPageDocument&) = delete;
    CPageDocument& operator=(const CPageDocument&) = delete;

    // The page's layout rows by ROWID.
    CRowTable& GetRows() { return rows_; }
    // Removes every row none of whose members is an element of the page
    // any more (the page's elements and its content in a master page).
    void DropEmptyRows();

    // Project-level changes made while the page is edited; a save of the
    // page writes them into the project (CProjectModel::FlushPendingChanges),
    // closing the page unsaved drops them.
    void AddPendingChange(int operation, const CImageAttr& image);
    void AddPendingDataSourceChange(const std::wstring& name, const CDataSourceBinding& binding, int operation);
    const std::vector<PendingImageChange>& GetPendingChanges() const { return pendingImages_; }
    const std::vector<PendingDataSourceChange>& GetPendingDataSourceChanges() const { return pendingDataSources_; }
    // Hands the pending changes over, leaving none.
    std::vector<PendingImageChange> TakePendingChanges() { return std::exchange(pendingImages_, {}); }
    std::vector<PendingDataSourceChange> TakePendingDataSourceChanges()
    {
        return std::exchange(pendingDataSources_, {});
    }

    void SetPageData(CPageData* page) { pageData_ = page; }
    CPageData* GetPageData() const { return pageData_; }
    // Shows a page record that the project's registry shares, so that
    // replacing the registry's entry never frees the record shown here.
    void SharePageData(std::shared_ptr<CPageData> page);
    const std::shared_ptr<CPageData>& GetSharedPageData() const { return sharedPageData_; }
    // The elements at the page level, in page order; owned here.
    CElementList& GetViewElements() { return viewElements_; }

    // Shows the page in a master page: clones the master's elements into
    // the page's element list and, when a list is given, takes its elements
    // as the page's content holders, dropping those held before. The
    // project's default font (none: the built-in one) lies under the master's.
    void AttachMasterPage(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                          CElementList* content, const CFontStyle* projectFont = nullptr);
    // Null while the page has no master page.
    const std::shared_ptr<CPageData>& GetMasterPageData() const { return masterContent_.GetMasterData(); }
    // The page's content holders; a page with a master page saves these.
    CElementList& GetMasterContent() { return masterContent_.GetHolders(); }
    CMasterPageContent& GetMasterPageContent() { return masterContent_; }

private:
    CRowTable rows_;
    CPageData* pageData_ = nullptr;
    std::shared_ptr<CPageData> sharedPageData_;
    CElementList viewElements_{CElementList::Holding{}};
    CMasterPageContent masterContent_;
    std::vector<PendingImageChange> pendingImages_;
    std::vector<PendingDataSourceChange> pendingDataSources_;
};
