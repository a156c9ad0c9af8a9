/*
 * Ties a page's element list to its master content, its rows and its pending changes. The
 * constructor binds the list, without which an attached master would not be cloned; the destructor
 * takes the holders out of the tree before it deletes the remaining elements.
 */
#include "model/CPageDocument.h"

#include <set>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"

namespace {

void CollectIds(const CElementList& list, std::set<std::wstring>& ids)
{
    for (const CElemeBaseAttrModel* element : list) {
        ids.insert(element->GetId());
        CollectIds(element->children, ids);
    }
}

}

CPageDocument::CPageDocument()
{
    masterContent_.BindPageElements(&viewElements_);
}

CPageDocument::~CPageDocument()
{
    // Holders sit in the tree among the clones; they are freed as holders.
    masterContent_.Detach();
    DeleteElementList(&viewElements_, false);
}

void CPageDocument::DropEmptyRows()
{
    std::set<std::wstring> ids;
    CollectIds(viewElements_, ids);
    // Parked holders are not in the tree but still count, so rows of their content outlive a
    // container that is gone for now.
    CollectIds(masterContent_.GetSavedHolders(), ids);
    std::vector<std::wstring> empty;
    for (const auto& [rowId, row] : rows_.GetEntries()) {
        bool held = false;
        // One member still present keeps the row; a row without members is dropped.
        for (const auto& member : row.members)
            held = held || ids.count(member.first) != 0;
        if (!held)
            empty.push_back(rowId);
    }
    // Erased only now, since erasing in the loop above would change the entries being walked.
    for (const std::wstring& rowId : empty)
        rows_.EraseRow(rowId);
}

void CPageDocument::AddPendingChange(int operation, const CImageAttr& image)
{
    pendingImages_.push_back({operation, image});
}

void CPageDocument::AddPendingDataSourceChange(const std::wstring& name, const CDataSourceBinding& binding,
                                               int operation)
{
    pendingDataSources_.push_back({operation, name, binding});
}

void CPageDocument::SharePageData(std::shared_ptr<CPageData> page)
{
    // Read before the move below empties page.
    pageData_ = page.get();
    sharedPageData_ = std::move(page);
}

void CPageDocument::AttachMasterPage(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                                     CElementList* content, const CFontStyle* projectFont)
{
    // Given a master, Attach takes the former holders out of the tree before TakeHolders deletes
    // them; the new ones get their places at the next Rebuild.
    masterContent_.Attach(std::move(master), masterElements, projectFont);
    if (content)
        masterContent_.TakeHolders(*content);
}
